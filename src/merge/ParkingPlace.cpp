#include "merge/ParkingPlace.h"

#include "game/GameContext.h"
#include "gfx/Canvas.h"
#include "merge/GiftBox.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergeParticle.h"
#include "merge/MergePlane.h"

namespace mr {

ParkingPlace::ParkingPlace(GameContext& ctx) : ui::Widget(ctx, "ParkingPlace") {
    size = {kSize, kSize};
    depth = 1;
    childAnchor = Add<ui::Widget>(ctx, "childAnchor");
    childAnchor->size = {0, 0};
    mergeParticle = Add<MergeParticle>(ctx);
}

Node* ParkingPlace::Occupant() const {
    // A unit merged or sold this frame is still a child until the frame ends; the place already
    // belongs to whatever comes after it (income, save, drop decisions).
    for (const auto& c : childAnchor->Children())
        if (!c->IsDestroying()) return c.get();
    return nullptr;
}

MergePlane* ParkingPlace::GetPlane() const {
    Node* n = Occupant();
    return n && n->tag == MergePlane::kTag ? static_cast<MergePlane*>(n) : nullptr;
}

GiftBox* ParkingPlace::GetBox() const {
    Node* n = Occupant();
    return n && n->tag == GiftBox::kTag ? static_cast<GiftBox*>(n) : nullptr;
}

bool ParkingPlace::IsEmpty() const {
    return childAnchor->ChildCount() == 0;
}

void ParkingPlace::CheckAutoOpenGift() {
    if (GiftBox* box = GetBox()) box->StartAutoOpen();
}

void ParkingPlace::StartMergeParticle() {
    if (!mergeParticle) return;
    if (ctx_.mergeManager && ctx_.mergeManager->mergePanel &&
        ctx_.mergeManager->mergePanel->IsAnyBoardDialogOpen())
        return;
    mergeParticle->Play();
}

void ParkingPlace::Draw(gfx::Canvas& canvas) {
    // A rounded pad with an inner shadow, so empty places read as slots.
    canvas.FillRoundRect(4, 8, kSize - 8, kSize - 8, 26, gfx::Color::Hex(0x1B2240, 150));
    canvas.FillRoundRect(4, 4, kSize - 8, kSize - 12, 26, gfx::Color::Hex(0x3A4A80, 200));
    canvas.StrokeRoundRect(4, 4, kSize - 8, kSize - 12, 26, gfx::Color::Hex(0x7C8FD0, 160), 3);
}

}  // namespace mr

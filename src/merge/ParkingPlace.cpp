#include "merge/ParkingPlace.h"

#include "game/GameContext.h"
#include "gfx/Art.h"
#include "gfx/Canvas.h"
#include "merge/GiftBox.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergeParticle.h"
#include "merge/MergePlane.h"

namespace mr {

ParkingPlace::ParkingPlace(GameContext& ctx) : ui::Widget(ctx, "ParkingPlace"), ctx_(ctx) {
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
    gfx::Art::Draw(canvas, "place", 0, 0, kSize, kSize, 1, {}, &ctx_.log);
}

}  // namespace mr

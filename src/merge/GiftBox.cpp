#include "merge/GiftBox.h"

#include <cmath>

#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "gfx/Art.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardContext.h"

namespace mr {

GiftBox::GiftBox(GameContext& ctx, BoardContext& board, GiftBoxType type)
    : BoardPiece(ctx, board, "GiftBox"), ctx_(ctx), giftBoxType(type) {
    tag = TAG;
    size = {130, 130};
    depth = 3;
}

GiftBox* GiftBox::Spawn(GameContext& ctx, BoardContext& board, GiftBoxType type, int planeIndex,
                        ParkingPlace* place) {
    if (!place) return nullptr;
    auto* box = place->childAnchor->Add<GiftBox>(ctx, board, type);
    box->localScale = Vec3::One();
    box->localPosition = {};
    box->SetUpBox(planeIndex, place);
    return box;
}

const char* GiftBox::SpriteName(GiftBoxType type) {
    switch (type) {
        case GiftBoxType::FreeBox:
            return "box_free";
        case GiftBoxType::PurchaseBox:
            return "box_purchase";
        case GiftBoxType::FlyBox:
            return "box_fly";
        case GiftBoxType::BattleBox:
            return "box_battle";
    }
    return "box_free";
}

void GiftBox::SetUpBox(int index, ParkingPlace* place) {
    planeIndex = index;
    parkPlace = place;
}

void GiftBox::OnRelease(const ui::PointerInfo& p) {
    ui::Widget::OnRelease(p);
    OnPressed(false);
}

void GiftBox::OnPressed(bool pressed) {
    if (pressed || opened || IsDestroying()) return;
    if (giftBoxType == GiftBoxType::FlyBox) {
        MergeDialogs* dialogs = board_.Dialogs();
        if (!dialogs) {
            // Without the air-drop offer there is nothing to open it into; leave it closed rather
            // than stuck half-open.
            ctx_.log.Info("air-drop box pressed with no air-drop dialog");
            return;
        }
        OpenBox();
        dialogs->ShowAdsAirDropTipPanel(this);
        return;
    }
    OpenBox();
    DelayActoin(OPEN_TO_UNIT, [this] { SpawnAndRemove(); });
}

void GiftBox::OpenBox() {
    opened = true;
    if (giftBoxType == GiftBoxType::FlyBox) {
        ctx_.Sound().PlaySound("mergeNew");
        onOpened.Invoke();
        return;
    }
    openTime_ = 0;  // the "open" trigger
    onOpened.Invoke();
    DelayActoin(OPEN_PARTICLE_DELAY, [this] {
        ctx_.Sound().PlaySound("mergeNew");
        if (parkPlace) board_.StartMergeParticle(*parkPlace);
    });
}

void GiftBox::StartAutoOpen() {
    if (giftBoxType == GiftBoxType::FlyBox || !board_.Screen().IsBoardShown()) return;
    DelayActoin(AUTO_OPEN_DELAY, [this] {
        if (opened) return;
        OpenBox();
        DelayActoin(OPEN_TO_UNIT, [this] { SpawnAndRemove(); });
    });
}

void GiftBox::DirectOpenBox() {
    if (opened) return;
    opened = true;
    SpawnAndRemove();
}

void GiftBox::SpawnAndRemove() {
    if (IsDestroying()) return;
    // Gone first, so the unit that appears is the place's occupant when the board recounts its
    // income.
    Destroy();
    if (parkPlace) MergePlane::Spawn(ctx_, board_, planeIndex, parkPlace, false);
}

void GiftBox::OnDestroy() {
    // Whoever holds on to the box (the air drop carrying it) lets go of it here.
    onGone.Invoke();
}

void GiftBox::Update(float dt) {
    idleTime_ += dt;
    if (openTime_ >= 0) openTime_ += dt;
}

void GiftBox::Draw(gfx::Canvas& canvas) {
    // A closed box sways a little; the "open" frames pop the lid for the half second before the
    // unit appears.
    const bool open = openTime_ >= 0;
    float s = 1;
    if (open) s = 1 + 0.15f * std::sin(std::fmin(openTime_ / 0.5f, 1.0f) * 3.14159f);
    const float sway = open ? 0 : 0.06f * std::sin(idleTime_ * 3.0f);
    canvas.Save();
    canvas.Translate(size.x / 2, size.y);
    canvas.Rotate(sway);
    canvas.Scale(s, s);
    const std::string sprite = std::string(SpriteName(giftBoxType)) + (open ? "_open" : "");
    gfx::Art::Draw(canvas, sprite, -size.x / 2, -size.y, size.x, size.y, 1, {}, &ctx_.log);
    canvas.Restore();
}

}  // namespace mr

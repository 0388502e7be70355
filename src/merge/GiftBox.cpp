#include "merge/GiftBox.h"

#include <cmath>

#include "game/GameContext.h"
#include "gfx/Art.h"
#include "merge/FlyBox.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/ParkingPlace.h"

namespace mr {

GiftBox::GiftBox(GameContext& ctx, GiftBoxType type)
    : ui::Widget(ctx, "GiftBox"), ctx_(ctx), giftBoxType(type) {
    tag = kTag;
    size = {130, 130};
    depth = 3;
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

MergeManager* GiftBox::Manager() const {
    return ctx_.mergeManager;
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
    MergeManager* m = Manager();
    if (giftBoxType == GiftBoxType::FlyBox) {
        MergeDialogs* dialogs = m && m->mergePanel ? m->mergePanel->dialogs : nullptr;
        if (!dialogs) {
            // Without the air-drop offer there is nothing to open it into; leave it closed rather
            // than stuck half-open.
            ctx_.log.Info("air-drop box pressed with no air-drop dialog");
            return;
        }
        OpenBox();
        if (m && m->mergePanel && m->mergePanel->flyBox && !parkPlace) m->mergePanel->flyBox->HideFly();
        dialogs->ShowAdsAirDropTipPanel(this);
        return;
    }
    OpenBox();
    DelayActoin(kOpenToUnit, [this] { SpawnAndRemove(); });
}

void GiftBox::OpenBox() {
    opened = true;
    MergeManager* m = Manager();
    if (giftBoxType == GiftBoxType::FlyBox) {
        if (m) m->PlaySound("mergeNew");
        return;
    }
    openTime_ = 0;  // the "open" trigger
    DelayActoin(0.2, [this, m] {
        if (m) m->PlaySound("mergeNew");
        if (parkPlace) parkPlace->StartMergeParticle();
    });
}

void GiftBox::StartAutoOpen() {
    MergeManager* m = Manager();
    if (giftBoxType == GiftBoxType::FlyBox || !m || !m->mergePanel || !m->mergePanel->IsShown()) return;
    DelayActoin(kAutoOpenDelay, [this] {
        if (opened) return;
        OpenBox();
        DelayActoin(kOpenToUnit, [this] { SpawnAndRemove(); });
    });
}

void GiftBox::DirectOpenBox() {
    if (opened) return;
    opened = true;
    SpawnAndRemove();
}

void GiftBox::SpawnAndRemove() {
    if (IsDestroying()) return;
    if (MergeManager* m = Manager(); m && parkPlace) m->SpawnAPlane(planeIndex, parkPlace, false);
    Destroy();
}

void GiftBox::OnDestroy() {
    // The air drop keeps a pointer to the box it carries; whoever destroys the box, it must not
    // outlive it.
    MergeManager* m = Manager();
    if (m && m->mergePanel && m->mergePanel->flyBox && m->mergePanel->flyBox->box == this)
        m->mergePanel->flyBox->box = nullptr;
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

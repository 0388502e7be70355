#include "merge/FlyBox.h"

#include <cmath>
#include <cstdlib>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "gfx/Art.h"
#include "merge/GiftBox.h"

namespace mr {

namespace {

// The aircraft that carries the box: a small drawn glider with the box hanging under it.
class Carrier : public ui::Widget {
  public:
    explicit Carrier(GameContext& ctx) : ui::Widget(ctx, "giftBoxTrans") { size = {160, 90}; }
    void Draw(gfx::Canvas& c) override {
        c.FillColor(gfx::Color::Hex(0xE8F1FF));
        c.BeginPath();
        c.Ellipse(80, 30, 62, 16);
        c.Fill();
        c.FillColor(gfx::Color::Hex(0xFF6B6B));
        const float wing[] = {60, 30, 100, 30, 84, 4, 70, 4};
        c.Polygon(wing, 4);
        c.Fill();
        c.StrokeColor(gfx::Color::Hex(0x5A6B8C));
        c.LineWidth(3);
        c.BeginPath();
        c.MoveTo(60, 44);
        c.LineTo(80, 70);
        c.MoveTo(100, 44);
        c.LineTo(80, 70);
        c.Stroke();
    }
};

}  // namespace

FlyBox::FlyBox(GameContext& ctx) : ui::Widget(ctx, "flyBox"), ctx_(ctx) {
    size = {0, 0};
    depth = 20;
    giftBoxTrans = Add<Carrier>(ctx);
    giftBoxTrans->depth = depth;  // over the board, like the box it carries
}

void FlyBox::Start() {
    if (!isFly) giftBoxTrans->SetActive(false);
}

void FlyBox::SetAirDrop(bool on) {
    ctx_.mergeData.IS_AIR_DROP_EFFECT = on;
}

void FlyBox::StartFly() {
    if (isFly) return;
    if (!board_) {
        // Built on a screen without a board: a wiring fault, not something to skip quietly.
        ctx_.log.Warn("wiring fault: the air drop was started before it was given its board");
        std::abort();
    }
    SetAirDrop(true);
    flyTime_ = 0;
    giftBoxTrans->localPosition = {START_X, 0, 0};
    giftBoxTrans->SetActive(true);
    isFly = true;
    GiftBox* carried = giftBoxTrans->Add<GiftBox>(ctx_, *board_, GiftBoxType::FlyBox);
    box = carried;
    box->localScale = Vec3::One();
    box->depth = depth + 1;
    box->anchor = {0.5f, 1.0f};
    box->localPosition = {0, 40, 0};
    boxOpened_ = carried->onOpened.Connect([this] { HideFly(); });
    boxGone_ = carried->onGone.Connect([this, carried] {
        if (box == carried) box = nullptr;
    });
    if (stopTimer_) StopTimer(stopTimer_);
    stopTimer_ = DelayActoin(FLY_TIME, [this] {
        stopTimer_ = 0;
        StopFly();
    });
}

void FlyBox::DropCarriedBox() {
    if (box && !box->IsDestroying()) box->Destroy();
    box = nullptr;
    boxOpened_.Disconnect();
    boxGone_.Disconnect();
}

void FlyBox::StopFly() {
    if (!isFly) return;
    isFly = false;
    SetAirDrop(false);
    giftBoxTrans->SetActive(false);
    DropCarriedBox();
}

void FlyBox::DirectStopFly(bool success) {
    if (!isFly) return;
    if (stopTimer_) StopTimer(stopTimer_);
    stopTimer_ = 0;
    isFly = false;
    SetAirDrop(success);
    giftBoxTrans->SetActive(false);
    DropCarriedBox();
}

void FlyBox::HideFly() {
    giftBoxTrans->SetActive(false);
}

void FlyBox::Update(float dt) {
    if (!isFly || !giftBoxTrans->ActiveSelf()) return;
    // For players who ask for less motion it waits over the middle of the board instead.
    if (ctx_.ReducedMotion()) {
        giftBoxTrans->localPosition = {0, 0, 0};
        return;
    }
    // Left to right across the board, again and again, with a gentle bob.
    flyTime_ += dt;
    const float pass = std::fmod(flyTime_, PASS_SECONDS) / PASS_SECONDS;
    giftBoxTrans->localPosition = {START_X + pass * (-2 * START_X), 18 * std::sin(flyTime_ * 2.2f), 0};
}

}  // namespace mr

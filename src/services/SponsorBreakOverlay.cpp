#include "services/SponsorBreakOverlay.h"

#include <algorithm>
#include <cmath>

#include "game/GameContext.h"
#include "game/PlayerCharacter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layers.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
constexpr float FRAME_W = 640, FRAME_H = 900;

// A line of the frame, centred, `y` pixels below its top.
ui::Layout Line(float y, float w, float h) {
    return {.at = {0, y}, .size = {w, h}, .anchor = {0.5f, 0}};
}
}  // namespace

SponsorBreakOverlay::SponsorBreakOverlay(GameContext& ctx) : ui::Panel(ctx, "SponsorBreak"), ctx_(ctx) {
    // It stops the clock and takes every press: over every screen, the pause and the loading picture
    // (a run's end opens one as the loading picture goes up), so it can always be seen and closed.
    depth = ui::layer::HOLDS_GAME + 10;
    dim = true;
    dimAlpha = 210;
    openTween = true;

    const ui::UiBuild b(*this);
    auto& frame = b.AddSprite("frame", "panel_frame_orange", {.size = {FRAME_W, FRAME_H}});
    const ui::UiBuild in = b.In(frame);
    const gfx::Color ink = gfx::Color::Hex(0x5D3A00);
    title_ = &in.AddKeyLabel("title", "LABEL_Sponsor_Title", Line(70, FRAME_W - 120, 80),
                             {.fontSize = 52, .outlineWidth = 4});
    picture_ = &in.AddSprite("picture", "char_001", Line(330, 300, 300));
    message_ = &in.AddLabel("message", Line(530, FRAME_W - 100, 60), {.fontSize = 32, .color = ink});
    bar_ = frame.Add<ui::ProgressBar>(ctx, "progress");
    ui::UiBuild::Place(*bar_, Line(620, FRAME_W - 160, 36));
    countdown_ = &in.AddLabel("countdown", Line(690, FRAME_W - 100, 50), {.fontSize = 30, .color = ink});
    close_ = &in.AddButton(
        CLOSE_BUTTON, [this] { CloseSponsorBreak(); },
        {.at = {0, -80}, .size = {300, 100}, .anchor = {0.5f, 1}},
        {.face = "btn_yellow", .captionKey = "LABEL_Sponsor_Close", .fontSize = 38, .clickSound = "button"});

    SetActive(false);
}

void SponsorBreakOverlay::PlayAd() {
    if (kind_ == Kind::None && !CanPlayAd()) {
        ctx_.log.Info("SponsorBreakOverlay: no break to show");
        Report("fail");
        return;
    }
    if (kind_ == Kind::Reward) {
        ctx_.log.Info("SponsorBreakOverlay: a break is already on screen");
        return;
    }
    // A rewarded request during an interstitial break turns it into a rewarded one, so the request
    // still gets its one answer.
    Begin(Kind::Reward);
}

void SponsorBreakOverlay::ShowInterstitialAds() {
    if (kind_ != Kind::None || !CanPlayAd()) return;
    Begin(Kind::Break);
}

void SponsorBreakOverlay::Begin(Kind kind) {
    if (kind_ == Kind::None) {
        savedTimeScale_ = ctx_.engine.TimeScale();
        ctx_.engine.SetTimeScale(0);
        Show();
    }
    kind_ = kind;
    left_ = kind == Kind::Reward ? REWARD_SECONDS : BREAK_SECONDS;
    shownFor_ = 0;
    message_->SetKey(kind == Kind::Reward ? "LABEL_Sponsor_Reward_Text" : "LABEL_Sponsor_Break_Text");
    Refresh();
}

void SponsorBreakOverlay::CloseSponsorBreak() {
    if (kind_ == Kind::Reward)
        End(left_ <= 0 ? "success" : "fail");
    else if (kind_ == Kind::Break)
        End(nullptr);
}

void SponsorBreakOverlay::End(const char* result) {
    kind_ = Kind::None;
    Hide();
    // Give the game its clock back before the reward runs, unless something else changed it.
    if (ctx_.engine.TimeScale() == 0) ctx_.engine.SetTimeScale(savedTimeScale_);
    if (result) Report(result);
}

void SponsorBreakOverlay::Update(float) {
    if (kind_ == Kind::None) return;
    // Game time is frozen behind the break; it counts real time.
    const float dt = ctx_.engine.Time().unscaledDeltaTime;
    shownFor_ += dt;
    left_ = std::max(0.0f, left_ - dt);
    Refresh();
}

void SponsorBreakOverlay::Refresh() {
    const float total = kind_ == Kind::Reward ? REWARD_SECONDS : BREAK_SECONDS;
    bar_->SetValue(total > 0 ? 1 - left_ / total : 1);
    const bool done = left_ <= 0;
    if (done)
        countdown_->SetKey(kind_ == Kind::Reward ? "LABEL_Sponsor_Reward_Done" : "LABEL_Sponsor_Break_Done");
    else
        countdown_->SetKey("LABEL_Sponsor_Countdown",
                           {{"XXX", std::to_string(static_cast<int>(std::ceil(left_)))}});
    if (close_->Caption())
        close_->Caption()->SetKey(done && kind_ == Kind::Reward ? "LABEL_Sponsor_Collect"
                                                                : "LABEL_Sponsor_Close");
    // A new character every second: the game showing off its own cast.
    const int n = 1 + static_cast<int>(shownFor_) % CHARACTER_COUNT;
    picture_->spriteName = "char_" + CharacterId(n);
}

}  // namespace mr

#include "services/SponsorBreakOverlay.h"

#include <algorithm>
#include <cmath>

#include "game/GameContext.h"
#include "game/PlayerCharacter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"

namespace mr {

namespace {
constexpr float kFrameW = 640, kFrameH = 900;
}  // namespace

SponsorBreakOverlay::SponsorBreakOverlay(GameContext& ctx) : ui::Panel(ctx, "SponsorBreak"), ctx_(ctx) {
    depth = 10000;  // above every screen and dialog
    dim = true;
    dimAlpha = 210;
    openTween = true;

    auto* frame = Add<ui::Sprite>(ctx, "frame", "panel_frame_orange");
    frame->size = {kFrameW, kFrameH};

    title_ = frame->Add<ui::Label>(ctx, "title");
    title_->size = {kFrameW - 120, 80};
    title_->anchor = {0.5f, 0};
    title_->At(0, 70);
    title_->fontSize = 52;
    title_->outlineWidth = 4;
    title_->SetKey("LABEL_Sponsor_Title");

    picture_ = frame->Add<ui::Sprite>(ctx, "picture", "char_001");
    picture_->size = {300, 300};
    picture_->anchor = {0.5f, 0};
    picture_->At(0, 330);

    message_ = frame->Add<ui::Label>(ctx, "message");
    message_->size = {kFrameW - 100, 60};
    message_->anchor = {0.5f, 0};
    message_->At(0, 530);
    message_->fontSize = 32;
    message_->color = gfx::Color::Hex(0x5D3A00);

    bar_ = frame->Add<ui::ProgressBar>(ctx, "progress");
    bar_->size = {kFrameW - 160, 36};
    bar_->anchor = {0.5f, 0};
    bar_->At(0, 620);

    countdown_ = frame->Add<ui::Label>(ctx, "countdown");
    countdown_->size = {kFrameW - 100, 50};
    countdown_->anchor = {0.5f, 0};
    countdown_->At(0, 690);
    countdown_->fontSize = 30;
    countdown_->color = gfx::Color::Hex(0x5D3A00);

    close_ = frame->Add<ui::Button>(ctx, "CloseSponsorBreak", "btn_yellow");
    close_->size = {300, 100};
    close_->anchor = {0.5f, 1};
    close_->At(0, -80);
    close_->clickSound = "button";
    close_->AddCaption("LABEL_Sponsor_Close", 38);
    close_->onClicked = [this] { CloseSponsorBreak(); };

    SetActive(false);
}

void SponsorBreakOverlay::PlayAd() {
    if (kind_ == Kind::Reward) {
        ctx_.log.Info("SponsorBreakOverlay: a break is already on screen");
        return;
    }
    // A rewarded request during an interstitial break turns it into a rewarded one, so the request
    // still gets its one answer.
    Begin(Kind::Reward);
}

void SponsorBreakOverlay::ShowInterstitialAds() {
    if (kind_ != Kind::None) return;
    Begin(Kind::Break);
}

void SponsorBreakOverlay::Begin(Kind kind) {
    if (kind_ == Kind::None) {
        savedTimeScale_ = ctx_.engine.TimeScale();
        ctx_.engine.SetTimeScale(0);
        Show();
    }
    kind_ = kind;
    left_ = kind == Kind::Reward ? kRewardSeconds : kBreakSeconds;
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
    const float total = kind_ == Kind::Reward ? kRewardSeconds : kBreakSeconds;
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
    const int n = 1 + static_cast<int>(shownFor_) % kCharacterCount;
    picture_->spriteName = "char_" + CharacterId(n);
}

}  // namespace mr

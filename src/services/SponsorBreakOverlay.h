#pragma once
#include <functional>

#include "services/RewardedVideoProvider.h"
#include "ui/Panel.h"

namespace mr {

struct GameContext;

namespace ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
}  // namespace ui

// The browser's ad plug-in: a full-screen "sponsor break" drawn by the game itself, so nothing is
// fetched from the network and a break is always available. A rewarded break counts down; closing
// it after the countdown reports "success", closing it early reports "fail". An interstitial
// break counts down too but can be closed at any time and reports nothing. While a break is on
// screen game time stands still, as it does behind a real video, and presses below are blocked;
// so it is drawn over everything, the loading picture too (ui::layer), and can always be closed.
class SponsorBreakOverlay : public ui::Panel, public RewardedVideoProvider {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    static constexpr float REWARD_SECONDS = 10;  // real time a rewarded break must run
    static constexpr float BREAK_SECONDS = 5;    // length of an interstitial break
    static constexpr const char* CLOSE_BUTTON = "CloseSponsorBreak";

    explicit SponsorBreakOverlay(GameContext& ctx);

    bool Initialize() override { return true; }
    // On the page the break needs nothing from outside and is always there; off the page the
    // simulated ad world may have none (`available`, unset: always).
    bool CanPlayAd() override { return !available || available(); }
    std::function<bool()> available;
    // Opens a rewarded break (a second request while one is open is answered by that one). With
    // no break to show it answers at once, with a failure.
    void PlayAd() override;
    void ShowInterstitialAds() override;
    // Banners have no place on the page; only the state is kept.
    void ShowBannerAds() override { bannerVisible = true; }
    void HideBannerAds() override { bannerVisible = false; }

    // The close button.
    void CloseSponsorBreak();

    bool Open() const { return kind_ != Kind::None; }
    bool RewardBreak() const { return kind_ == Kind::Reward; }
    float SecondsLeft() const { return left_; }
    bool bannerVisible = false;

    void Update(float dt) override;

  private:
    enum class Kind { None, Reward, Break };
    void Begin(Kind kind);
    void End(const char* result);
    void Refresh();

    Kind kind_ = Kind::None;
    float left_ = 0;
    float shownFor_ = 0;
    float savedTimeScale_ = 1;
    ui::Label* title_ = nullptr;
    ui::Label* message_ = nullptr;
    ui::Label* countdown_ = nullptr;
    ui::ProgressBar* bar_ = nullptr;
    ui::Sprite* picture_ = nullptr;
    ui::Button* close_ = nullptr;
};

}  // namespace mr

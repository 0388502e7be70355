#pragma once
#include "engine/Node.h"
#include "game/GameContext.h"
#include "services/RewardedVideoProvider.h"

namespace mr {

// A plug-in without a screen, for tests of the facade's routing on its own (the game itself shows
// the sponsor break everywhere). A video is ready while the device is online and the simulated ad
// world has one (SimulatedAdStatics, the driver's `ad success|fail|none`); a played video reports
// its result a short real-time moment later, like a video closing. A second request while a video
// is on screen is ignored: that video's one result answers both.
class SimulatedAdPlugin : public Node, public RewardedVideoProvider {
  public:
    // Real-time seconds from PlayAd to its result.
    static constexpr double VIDEO_SECONDS = 0.5;

    explicit SimulatedAdPlugin(GameContext& ctx);

    bool Initialize() override;
    bool CanPlayAd() override;
    void PlayAd() override;
    void ShowInterstitialAds() override;
    void ShowBannerAds() override { bannerVisible = true; }
    void HideBannerAds() override { bannerVisible = false; }

    bool Playing() const { return playing_; }
    // For tests: what the plug-in was asked to do.
    int initializeCount = 0;
    int videosPlayed = 0;
    int interstitialsShown = 0;
    bool bannerVisible = false;
    // Initialize() fails, as a plug-in missing from the build would.
    bool failInitialize = false;

  private:
    GameContext& ctx_;
    bool playing_ = false;
};

}  // namespace mr

#pragma once
#include <functional>
#include <string>

namespace mr {

// The ad plug-in the facade talks to on its plug-in path: rewarded videos, interstitials and
// banners behind six calls. Every PlayAd() leads to exactly one later result text through the
// result handler ("success" when the reward is earned, anything else when it is not).
class RewardedVideoProvider {
  public:
    using ResultHandler = std::function<void(const std::string& result)>;
    virtual ~RewardedVideoProvider() = default;

    // Sets the plug-in up; false when it cannot be created (the facade then stays without ads).
    virtual bool Initialize() = 0;
    // A rewarded video is ready now.
    virtual bool CanPlayAd() = 0;
    // Plays a rewarded video; the result arrives later.
    virtual void PlayAd() = 0;
    virtual void ShowInterstitialAds() = 0;
    virtual void ShowBannerAds() = 0;
    virtual void HideBannerAds() = 0;

    // Where results go (the facade's PlayAdCallback).
    void SetResultHandler(ResultHandler handler) { onResult_ = std::move(handler); }

  protected:
    void Report(const std::string& result) {
        if (onResult_) onResult_(result);
    }

  private:
    ResultHandler onResult_;
};

}  // namespace mr

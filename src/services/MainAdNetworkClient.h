#pragma once
#include <string>

#include "engine/Event.h"

namespace mr {

// The main ad network's client library, as far as the main back-end uses it.
class MainAdNetworkClient {
  public:
    // The network's request object; the game never targets, so it stays empty.
    struct AdRequest {};

    // The one rewarded-video object of the process.
    class RewardedVideo {
      public:
        virtual ~RewardedVideo() = default;
        virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
        virtual bool IsLoaded() const = 0;
        virtual void Show() = 0;

        Event<> OnAdLoaded;
        Event<const std::string&> OnAdFailedToLoad;  // with the network's message
        Event<> OnAdOpening;
        Event<> OnAdStarted;
        Event<double, const std::string&> OnAdRewarded;  // amount and reward type
        Event<> OnAdClosed;
        Event<> OnAdLeavingApplication;
    };

    // One interstitial ad unit.
    class Interstitial {
      public:
        virtual ~Interstitial() = default;
        virtual void LoadAd(const AdRequest& request) = 0;
        virtual bool IsLoaded() const = 0;
        virtual void Show() = 0;

        Event<> OnAdLoaded;
        Event<const std::string&> OnAdFailedToLoad;
        Event<> OnAdOpening;
        Event<> OnAdClosed;
        Event<> OnAdLeavingApplication;
    };

    virtual ~MainAdNetworkClient() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual RewardedVideo& GetRewardedVideo() = 0;
    // A new interstitial for an ad unit. The client keeps it alive as long as itself.
    virtual Interstitial& CreateInterstitial(const std::string& adUnitId) = 0;
};

}  // namespace mr

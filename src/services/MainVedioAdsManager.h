#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/GameContext.h"
#include "services/MainAdNetworkClient.h"

namespace mr {

// Rewarded videos and interstitials through the main ad network. Turns the network's events into
// one outcome text per deciding event ("success" or "fail"), delivered 0.3 s later to the stored
// callback.
class MainVedioAdsManager : public Node {
  public:
    // Ids supplied by the build.
    struct Settings {
        std::string appId = "mergeroll-main-app";
        std::string interstitialUnitId = "mergeroll-main-interstitial";
        std::string rewardedVideoUnitId = "mergeroll-main-rewarded";
    };
    // Game-clock seconds from a deciding event to its outcome.
    static constexpr double DELIVER_DELAY = 0.3;

    MainVedioAdsManager(GameContext& ctx, MainAdNetworkClient& client);
    MainVedioAdsManager(GameContext& ctx, MainAdNetworkClient& client, Settings settings);

    // Sets the network up, subscribes each video event exactly once (also when called again),
    // loads a video and an interstitial.
    void Initialise();
    bool CanPlayAd() const;
    // Stores the callback and shows the loaded video.
    void PlayAd(std::function<void(const std::string&)> callback);
    bool CanShowInterstitial() const;
    void ShowInterstitial();
    void RequestRewardedVideo();
    void InitialiseInterstitial();
    void RequestInterstitial();

    // The current video's outcome callback; it stays set after use.
    std::function<void(const std::string&)> CallBack_FinishAd;
    bool canGetGold = false;  // the current video has granted its reward
    bool closeAds = false;    // the current video has been closed

  private:
    void Subscribe();
    void Unsubscribe();
    void Deliver(const std::string& result);
    void HandleStarted();
    void HandleRewarded(double amount, const std::string& type);
    void HandleClosed();

    GameContext& ctx_;
    MainAdNetworkClient& client_;
    Settings settings_;
    // The network's objects, null until Initialise (the facade may never initialise this back-end).
    MainAdNetworkClient::RewardedVideo* video_ = nullptr;
    MainAdNetworkClient::Interstitial* interstitial_ = nullptr;
    // Our handlers on the client's events, one set per unit; dropping them unsubscribes, and they
    // go with this back-end.
    std::vector<Connection> videoConnections_, interstitialConnections_;
};

}  // namespace mr

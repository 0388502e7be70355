#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"
#include "game/GameContext.h"
#include "services/BackupAdNetworkClient.h"

namespace mr {

// Rewarded videos and interstitials through the backup ad network. It never reports a ready
// video, so the facade only falls back on it in principle; a shown placement still reports
// "success" or "fail" 0.3 s after it finished.
class BackupVedioAdsManager : public Node, public BackupAdNetworkClient::Listener {
  public:
    // Ids supplied by the build.
    struct Settings {
        std::string GameId = "mergeroll-backup-game";
        std::string InterstitialPlacementId = "video";
        std::string VideoPlacementId = "rewardedVideo";
    };
    static constexpr double kDeliverDelay = 0.3;  // game clock

    BackupVedioAdsManager(GameContext& ctx, BackupAdNetworkClient& client);
    BackupVedioAdsManager(GameContext& ctx, BackupAdNetworkClient& client, Settings settings);

    // Registers this back-end as the network's listener (once, also when called again).
    void Initialise();
    bool CanPlayAd() const { return false; }
    void PlayAd(std::function<void(const std::string&)> callback);
    bool CanShowInterstitial() const { return false; }
    void ShowInterstitial();
    // Loads the interstitial or the rewarded placement.
    void InitialiseInterstitial();
    void InitialiseRewardVideo();

    std::function<void(const std::string&)> CallBack_FinishAd;

    void OnReady(const std::string& placementId) override;
    void OnError(const std::string& message) override;
    void OnStarted(const std::string& placementId) override;
    void OnFinished(const std::string& placementId, BackupAdNetworkClient::ShowResult result) override;
    void OnDestroy() override;

  private:
    GameContext& ctx_;
    BackupAdNetworkClient& client_;
    Settings settings_;
    bool listening_ = false;
};

}  // namespace mr

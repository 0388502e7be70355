#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/GameContext.h"
#include "services/BackupAdNetworkClient.h"

namespace mr {

// Rewarded videos and interstitials through the backup ad network. It never reports a ready
// video, so the facade only falls back on it in principle; a shown placement still reports
// "success" or "fail" 0.3 s after it finished.
class BackupVedioAdsManager : public Node {
  public:
    // Ids supplied by the build.
    struct Settings {
        std::string GameId = "mergeroll-backup-game";
        std::string InterstitialPlacementId = "video";
        std::string VideoPlacementId = "rewardedVideo";
    };
    static constexpr double DELIVER_DELAY = 0.3;  // game clock

    BackupVedioAdsManager(GameContext& ctx, BackupAdNetworkClient& client);
    BackupVedioAdsManager(GameContext& ctx, BackupAdNetworkClient& client, Settings settings);

    // Subscribes this back-end to the network's outcomes (once, also when called again).
    void Initialise();
    bool CanPlayAd() const { return false; }
    void PlayAd(std::function<void(const std::string&)> callback);
    bool CanShowInterstitial() const { return false; }
    void ShowInterstitial();
    // Loads the interstitial or the rewarded placement.
    void InitialiseInterstitial();
    void InitialiseRewardVideo();

    std::function<void(const std::string&)> CallBack_FinishAd;

  private:
    // A placement ended: its outcome follows DELIVER_DELAY later (a skipped one has none).
    void HandleFinished(const std::string& placementId, BackupAdNetworkClient::ShowResult result);

    GameContext& ctx_;
    BackupAdNetworkClient& client_;
    Settings settings_;
    // The subscription to the network's outcomes; it ends with this back-end.
    Connection finished_;
};

}  // namespace mr

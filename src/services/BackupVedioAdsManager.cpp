/*
 * Passes show and load requests to the backup ad network and turns its finish events into a
 * "success" or "fail" text for the caller. PlayAd keeps the callback and HandleFinished reads it
 * later, so Initialise must have connected the event before an outcome can arrive.
 */
#include "services/BackupVedioAdsManager.h"

namespace mr {

BackupVedioAdsManager::BackupVedioAdsManager(GameContext& ctx, BackupAdNetworkClient& client)
    : BackupVedioAdsManager(ctx, client, Settings{}) {}

BackupVedioAdsManager::BackupVedioAdsManager(GameContext& ctx, BackupAdNetworkClient& client,
                                             Settings settings)
    : Node("BackupVedioAdsManager"), ctx_(ctx), client_(client), settings_(std::move(settings)) {}

void BackupVedioAdsManager::Initialise() {
    // A new connection replaces (and so ends) the one of an earlier initialisation.
    finished_ = client_.OnFinished.Connect(
        [this](const std::string& id, BackupAdNetworkClient::ShowResult r) { HandleFinished(id, r); });
}

void BackupVedioAdsManager::PlayAd(std::function<void(const std::string&)> callback) {
    // The callback is kept before Show so that it is in place however soon the network reports the
    // end.
    CallBack_FinishAd = std::move(callback);
    client_.Show(settings_.VideoPlacementId);
}

void BackupVedioAdsManager::ShowInterstitial() {
    client_.Show(settings_.InterstitialPlacementId);
}

void BackupVedioAdsManager::InitialiseInterstitial() {
    client_.Load(settings_.InterstitialPlacementId);
}

void BackupVedioAdsManager::InitialiseRewardVideo() {
    client_.Load(settings_.VideoPlacementId);
}

void BackupVedioAdsManager::HandleFinished(const std::string& placementId,
                                           BackupAdNetworkClient::ShowResult result) {
    ctx_.log.Info("BackupVedioAdsManager: placement " + placementId + " finished");
    if (!CallBack_FinishAd) return;
    const char* text = nullptr;
    if (result == BackupAdNetworkClient::ShowResult::Finished) text = "success";
    if (result == BackupAdNetworkClient::ShowResult::Failed) text = "fail";
    if (!text) return;  // skipped: no outcome
    DelayActoin(DELIVER_DELAY, [this, outcome = std::string(text)] {
        // Tested again because the callback may be cleared or replaced during the delay; whichever
        // one is held at delivery gets the outcome.
        if (CallBack_FinishAd) CallBack_FinishAd(outcome);
    });
}

}  // namespace mr

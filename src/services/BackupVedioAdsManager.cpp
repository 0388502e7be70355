#include "services/BackupVedioAdsManager.h"

namespace mr {

BackupVedioAdsManager::BackupVedioAdsManager(GameContext& ctx, BackupAdNetworkClient& client)
    : BackupVedioAdsManager(ctx, client, Settings{}) {}

BackupVedioAdsManager::BackupVedioAdsManager(GameContext& ctx, BackupAdNetworkClient& client,
                                             Settings settings)
    : Node("BackupVedioAdsManager"), ctx_(ctx), client_(client), settings_(std::move(settings)) {}

void BackupVedioAdsManager::Initialise() {
    client_.RemoveListener(this);
    client_.AddListener(this);
    listening_ = true;
}

void BackupVedioAdsManager::OnDestroy() {
    if (listening_) client_.RemoveListener(this);
    listening_ = false;
}

void BackupVedioAdsManager::PlayAd(std::function<void(const std::string&)> callback) {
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

void BackupVedioAdsManager::OnReady(const std::string&) {}
void BackupVedioAdsManager::OnError(const std::string&) {}
void BackupVedioAdsManager::OnStarted(const std::string&) {}

void BackupVedioAdsManager::OnFinished(const std::string& placementId,
                                       BackupAdNetworkClient::ShowResult result) {
    ctx_.log.Info("BackupVedioAdsManager: placement " + placementId + " finished");
    if (!CallBack_FinishAd) return;
    const char* text = nullptr;
    if (result == BackupAdNetworkClient::ShowResult::Finished) text = "success";
    if (result == BackupAdNetworkClient::ShowResult::Failed) text = "fail";
    if (!text) return;  // skipped: no outcome
    DelayActoin(kDeliverDelay, [this, outcome = std::string(text)] {
        if (CallBack_FinishAd) CallBack_FinishAd(outcome);
    });
}

}  // namespace mr

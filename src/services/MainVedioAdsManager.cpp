#include "services/MainVedioAdsManager.h"

#include <sstream>

namespace mr {

MainVedioAdsManager::MainVedioAdsManager(GameContext& ctx, MainAdNetworkClient& client)
    : MainVedioAdsManager(ctx, client, Settings{}) {}

MainVedioAdsManager::MainVedioAdsManager(GameContext& ctx, MainAdNetworkClient& client, Settings settings)
    : Node("MainVedioAdsManager"), ctx_(ctx), client_(client), settings_(std::move(settings)) {}

void MainVedioAdsManager::Initialise() {
    client_.Initialize(settings_.appId);
    video_ = &client_.GetRewardedVideo();
    // The facade may initialise again; removing before adding keeps one handler per event.
    Unsubscribe();
    Subscribe();
    RequestRewardedVideo();
    InitialiseInterstitial();
}

void MainVedioAdsManager::Subscribe() {
    if (!video_) return;
    video_->OnAdLoaded.Add(this, [this] { ctx_.log.Info("MainVedioAdsManager: rewarded video loaded"); });
    video_->OnAdFailedToLoad.Add(this, [this](const std::string& msg) {
        ctx_.log.Info("MainVedioAdsManager: rewarded video failed to load: " + msg);
    });
    video_->OnAdOpening.Add(this, [this] { ctx_.log.Info("MainVedioAdsManager: rewarded video opening"); });
    video_->OnAdStarted.Add(this, [this] { HandleStarted(); });
    video_->OnAdRewarded.Add(
        this, [this](double amount, const std::string& type) { HandleRewarded(amount, type); });
    video_->OnAdClosed.Add(this, [this] { HandleClosed(); });
    video_->OnAdLeavingApplication.Add(
        this, [this] { ctx_.log.Info("MainVedioAdsManager: leaving the application"); });
}

void MainVedioAdsManager::Unsubscribe() {
    if (!video_) return;
    video_->OnAdLoaded.Remove(this);
    video_->OnAdFailedToLoad.Remove(this);
    video_->OnAdOpening.Remove(this);
    video_->OnAdStarted.Remove(this);
    video_->OnAdRewarded.Remove(this);
    video_->OnAdClosed.Remove(this);
    video_->OnAdLeavingApplication.Remove(this);
}

void MainVedioAdsManager::OnDestroy() {
    // The client's events would otherwise keep handlers into a destroyed back-end.
    Unsubscribe();
    if (interstitial_) {
        interstitial_->OnAdLoaded.Remove(this);
        interstitial_->OnAdFailedToLoad.Remove(this);
        interstitial_->OnAdOpening.Remove(this);
        interstitial_->OnAdClosed.Remove(this);
        interstitial_->OnAdLeavingApplication.Remove(this);
    }
    video_ = nullptr;
    interstitial_ = nullptr;
}

void MainVedioAdsManager::RequestRewardedVideo() {
    if (video_) video_->LoadAd(MainAdNetworkClient::AdRequest{}, settings_.rewardedVideoUnitId);
}

void MainVedioAdsManager::InitialiseInterstitial() {
    if (interstitial_) {
        // The old unit is dropped; its events must no longer reach this back-end.
        interstitial_->OnAdLoaded.Remove(this);
        interstitial_->OnAdFailedToLoad.Remove(this);
        interstitial_->OnAdOpening.Remove(this);
        interstitial_->OnAdClosed.Remove(this);
        interstitial_->OnAdLeavingApplication.Remove(this);
    }
    interstitial_ = &client_.CreateInterstitial(settings_.interstitialUnitId);
    interstitial_->OnAdLoaded.Add(this,
                                  [this] { ctx_.log.Info("MainVedioAdsManager: interstitial loaded"); });
    interstitial_->OnAdFailedToLoad.Add(this, [this](const std::string& msg) {
        ctx_.log.Info("MainVedioAdsManager: interstitial failed to load: " + msg);
    });
    interstitial_->OnAdOpening.Add(this,
                                   [this] { ctx_.log.Info("MainVedioAdsManager: interstitial opening"); });
    interstitial_->OnAdClosed.Add(this,
                                  [this] { ctx_.log.Info("MainVedioAdsManager: interstitial closed"); });
    interstitial_->OnAdLeavingApplication.Add(
        this, [this] { ctx_.log.Info("MainVedioAdsManager: interstitial leaving the application"); });
    RequestInterstitial();
}

void MainVedioAdsManager::RequestInterstitial() {
    if (interstitial_) interstitial_->LoadAd(MainAdNetworkClient::AdRequest{});
}

bool MainVedioAdsManager::CanPlayAd() const {
    return video_ && video_->IsLoaded();
}

void MainVedioAdsManager::PlayAd(std::function<void(const std::string&)> callback) {
    CallBack_FinishAd = std::move(callback);
    if (video_) video_->Show();
}

bool MainVedioAdsManager::CanShowInterstitial() const {
    return interstitial_ && interstitial_->IsLoaded();
}

void MainVedioAdsManager::ShowInterstitial() {
    if (interstitial_) interstitial_->Show();
}

void MainVedioAdsManager::Deliver(const std::string& result) {
    DelayActoin(kDeliverDelay, [this, result] {
        if (CallBack_FinishAd) CallBack_FinishAd(result);
    });
}

void MainVedioAdsManager::HandleStarted() {
    canGetGold = false;
    closeAds = false;
}

void MainVedioAdsManager::HandleRewarded(double amount, const std::string& type) {
    std::ostringstream line;
    line << "MainVedioAdsManager: rewarded " << amount << " " << type;
    ctx_.log.Info(line.str());
    if (amount > 0) {
        canGetGold = true;
        if (closeAds && CallBack_FinishAd) Deliver("success");
    } else {
        canGetGold = false;
        if (CallBack_FinishAd) Deliver("fail");
    }
}

void MainVedioAdsManager::HandleClosed() {
    ctx_.log.Info("MainVedioAdsManager: rewarded video closed");
    closeAds = true;
    if (CallBack_FinishAd) Deliver(canGetGold ? "success" : "fail");
    RequestRewardedVideo();
}

}  // namespace mr

/*
 * Runs the rewarded video and the interstitial of one ad network and turns video events into a
 * "success" or "fail" for the caller. Initialise has to come first; until then both ad pointers
 * are null, the Can queries answer false and nothing is shown. For a video, the start event clears
 * two flags, the reward and close events set them, and whichever event decides the outcome passes
 * it to Deliver. Interstitial events are only logged.
 */
#include "services/MainVedioAdsManager.h"

#include <cstdio>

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
    // Handlers are connected before the load is requested, so an event raised during that call is
    // still heard.
    Subscribe();
    RequestRewardedVideo();
    InitialiseInterstitial();
}

void MainVedioAdsManager::Subscribe() {
    if (!video_) return;
    auto& v = *video_;
    videoConnections_.push_back(
        v.OnAdLoaded.Connect([this] { ctx_.log.Info("MainVedioAdsManager: rewarded video loaded"); }));
    videoConnections_.push_back(v.OnAdFailedToLoad.Connect([this](const std::string& msg) {
        ctx_.log.Info("MainVedioAdsManager: rewarded video failed to load: " + msg);
    }));
    videoConnections_.push_back(
        v.OnAdOpening.Connect([this] { ctx_.log.Info("MainVedioAdsManager: rewarded video opening"); }));
    videoConnections_.push_back(v.OnAdStarted.Connect([this] { HandleStarted(); }));
    videoConnections_.push_back(v.OnAdRewarded.Connect(
        [this](double amount, const std::string& type) { HandleRewarded(amount, type); }));
    videoConnections_.push_back(v.OnAdClosed.Connect([this] { HandleClosed(); }));
    videoConnections_.push_back(v.OnAdLeavingApplication.Connect(
        [this] { ctx_.log.Info("MainVedioAdsManager: leaving the application"); }));
}

void MainVedioAdsManager::Unsubscribe() {
    videoConnections_.clear();
}

void MainVedioAdsManager::RequestRewardedVideo() {
    if (video_) video_->LoadAd(MainAdNetworkClient::AdRequest{}, settings_.rewardedVideoUnitId);
}

void MainVedioAdsManager::InitialiseInterstitial() {
    // The old unit is dropped; its events must no longer reach this back-end.
    interstitialConnections_.clear();
    // The client owns the unit and keeps it for its own lifetime, so each call here adds another
    // one to the client.
    interstitial_ = &client_.CreateInterstitial(settings_.interstitialUnitId);
    auto& i = *interstitial_;
    interstitialConnections_.push_back(
        i.OnAdLoaded.Connect([this] { ctx_.log.Info("MainVedioAdsManager: interstitial loaded"); }));
    interstitialConnections_.push_back(i.OnAdFailedToLoad.Connect([this](const std::string& msg) {
        ctx_.log.Info("MainVedioAdsManager: interstitial failed to load: " + msg);
    }));
    interstitialConnections_.push_back(
        i.OnAdOpening.Connect([this] { ctx_.log.Info("MainVedioAdsManager: interstitial opening"); }));
    interstitialConnections_.push_back(
        i.OnAdClosed.Connect([this] { ctx_.log.Info("MainVedioAdsManager: interstitial closed"); }));
    interstitialConnections_.push_back(i.OnAdLeavingApplication.Connect(
        [this] { ctx_.log.Info("MainVedioAdsManager: interstitial leaving the application"); }));
    RequestInterstitial();
}

void MainVedioAdsManager::RequestInterstitial() {
    if (interstitial_) interstitial_->LoadAd(MainAdNetworkClient::AdRequest{});
}

bool MainVedioAdsManager::CanPlayAd() const {
    return video_ && video_->IsLoaded();
}

void MainVedioAdsManager::PlayAd(std::function<void(const std::string&)> callback) {
    // Stored before Show, so an event raised while the video opens already finds this callback.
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
    // The text is captured by value because the caller's string may be gone when the delay ends.
    // The callback is read only then, so it is the one stored at that moment.
    DelayActoin(DELIVER_DELAY, [this, result] {
        if (CallBack_FinishAd) CallBack_FinishAd(result);
    });
}

void MainVedioAdsManager::HandleStarted() {
    // Both flags describe a single video; left over from the last one, a granted reward would turn
    // an unrewarded close into "success".
    canGetGold = false;
    closeAds = false;
}

void MainVedioAdsManager::HandleRewarded(double amount, const std::string& type) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", amount);
    ctx_.log.Info("MainVedioAdsManager: rewarded " + std::string(shown) + " " + type);
    if (amount > 0) {
        canGetGold = true;
        // Reward and close can come in either order. Reward first only sets the flag, and
        // HandleClosed delivers "success"; after a close, the outcome has to be sent from here.
        if (closeAds && CallBack_FinishAd) Deliver("success");
    } else {
        // A zero or negative amount counts as no reward and sends "fail" without waiting for the
        // close.
        canGetGold = false;
        if (CallBack_FinishAd) Deliver("fail");
    }
}

void MainVedioAdsManager::HandleClosed() {
    ctx_.log.Info("MainVedioAdsManager: rewarded video closed");
    closeAds = true;
    // Closing without an earlier reward gives "fail"; a reward of 10 followed by the close gives
    // "success".
    if (CallBack_FinishAd) Deliver(canGetGold ? "success" : "fail");
    // The next video is requested as soon as this one closes, so CanPlayAd can become true again
    // once it has loaded.
    RequestRewardedVideo();
}

}  // namespace mr

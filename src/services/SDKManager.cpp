/*
 * Chooses who shows each ad and carries the result back to the screen that asked. InitSDK has to
 * run first: until then the plug-in counts as not ready and, unless analytics was already started
 * in this process, events are dropped. A video request goes from PlayVideoAd to the plug-in or,
 * without one, to a back-end; both return through PlayAdCallback, which matches the result to the
 * waiting request and looks up the handlers by its type. Results and interstitials share one time
 * stamp in process state, which spaces the interstitials out.
 */
#include "services/SDKManager.h"

#include "game/GameManagerStatics.h"
#include "services/BackupVedioAdsManager.h"
#include "services/MainVedioAdsManager.h"
#include "services/SimulatedAdPlugin.h"
#include "services/SimulatedAdStatics.h"
#include "services/SimulatedAdViewer.h"
#include "services/SimulatedBackupAdNetwork.h"
#include "services/SimulatedMainAdNetwork.h"
#include "services/SponsorBreakOverlay.h"

namespace mr {

SDKManager::SDKManager(GameContext& ctx) : SDKManager(ctx, Options{}) {}

SDKManager::SDKManager(GameContext& ctx, Options options)
    : Node("SDKManager"),
      ctx_(ctx),
      options_(std::move(options)),
      notifications_(&ctx.process.Get<RecordedNotifications>()) {
    ctx_.sdk = this;
    ctx_.gameSdk = this;
    // The ad networks of this build are simulated; the back-ends live beside them on this object.
    mainNetwork_ = Add<SimulatedMainAdNetwork>(ctx_);
    backupNetwork_ = Add<SimulatedBackupAdNetwork>(ctx_);
    // Both back-ends take their network by reference, so the networks have to be added before
    // them.
    backup_ = Add<BackupVedioAdsManager>(ctx_, *backupNetwork_);
    main_ = Add<MainVedioAdsManager>(ctx_, *mainNetwork_);
    simulatedPlugin_ = Add<SimulatedAdPlugin>(ctx_);
    // The game's own sponsor break stands in for the plug-in's videos, on the page and off it, so
    // every platform shows, stacks and closes them the same way.
    sponsorBreak_ = Add<SponsorBreakOverlay>(ctx_);
    SetProvider(sponsorBreak_);
    if (ctx_.platform.capabilities.adPlugin == PlatformCapabilities::AdPlugin::Simulated) {
        // Without a player in front of the screen the simulated ad world says whether there is a break (none
        // offline, as with the simulated networks), and a simulated viewer answers it.
        sponsorBreak_->available = [this] {
            const bool online = !ctx_.platform.networkReachable || ctx_.platform.networkReachable();
            return online && ctx_.process.Get<SimulatedAdStatics>().next != SimulatedAdStatics::Outcome::None;
        };
        Add<SimulatedAdViewer>(ctx_, *sponsorBreak_);
    }
}

SDKManager::~SDKManager() {
    // Cleared only while they still point here, so a facade that has since registered itself in
    // the context stays in place.
    if (ctx_.sdk == this) ctx_.sdk = nullptr;
    if (ctx_.gameSdk == this) ctx_.gameSdk = nullptr;
}

void SDKManager::Start() {
    if (!ctx_.process.Get<SdkStatics>().Inited) InitSDK();
}

// Detaches the old plug-in first, so a late result from it no longer reaches this facade. The new
// one counts as not created until InitSDK runs again; until then videos and interstitials go to
// the back-ends and banner calls do nothing.
void SDKManager::SetProvider(RewardedVideoProvider* provider) {
    if (provider_) provider_->SetResultHandler(nullptr);
    provider_ = provider;
    pluginCreated_ = false;
    if (provider_) provider_->SetResultHandler([this](const std::string& r) { PlayAdCallback(r); });
}

void SDKManager::InitSDK() {
    // Set ahead of the early returns, so a switched-off SDK or a plug-in that fails to start also
    // counts as initialised, and Start does not try again.
    ctx_.process.Get<SdkStatics>().Inited = true;
    if (!options_.DoAndroidSdk) return;
    if (options_.DoAndroidCNSdk) {
        pluginCreated_ = provider_ && provider_->Initialize();
        // A missing or failed plug-in ends the set-up here, before analytics is started and the
        // back-ends are initialised.
        if (!pluginCreated_) {
            ctx_.log.Warn("SDKManager: the ad plug-in could not be created");
            return;
        }
    }
    auto& analytics = ctx_.process.Get<AnalyticsLog>();
    analytics.started = true;
    analytics.appKey = options_.analyticsAppKey;
    analytics.channel = options_.analyticsChannel;
    // The back-ends are set up even beside a working plug-in, because CanPlayVideoAd also asks
    // them.
    backup_->Initialise();
    main_->Initialise();
}

bool SDKManager::CanPlayVideoAd() {
    if (!options_.DoAndroidSdk) return false;
    if (PluginReady() && provider_->CanPlayAd()) return true;
    return backup_->CanPlayAd() || main_->CanPlayAd();
}

void SDKManager::PlayVideoAd(int type) {
    ctx_.process.Get<SdkStatics>().showAdsType = type;
    const VideoRequest request{++lastRequestSerial_, type};
    // Drops the older request even if no new video can start. Say request 1 (type 3) is playing
    // and request 2 (type 8) finds nothing ready: the late result of video 1 then answers no one.
    // Had request 2 started, the first result to arrive would go to type 8, since results carry no
    // serial.
    waiting_.reset();
    if (!CanPlayVideoAd()) {
        ctx_.log.Info("SDKManager: no rewarded video ready for type " + std::to_string(type));
        return;
    }
    // Set before any play call, so a result reported from inside that call would still find its
    // request.
    waiting_ = request;
    if (!options_.DoAndroidSdk) return;
    // The plug-in plays even when only a back-end reported a ready video; without a plug-in the
    // back-ends play themselves rather than leave the request unanswered.
    if (PluginReady()) {
        provider_->PlayAd();
        return;
    }
    auto callback = [this](const std::string& r) { PlayAdCallback(r); };
    if (backup_->CanPlayAd())
        backup_->PlayAd(callback);
    else if (main_->CanPlayAd())
        main_->PlayAd(callback);
}

void SDKManager::PlayAdCallback(const std::string& result) {
    ctx_.process.Get<SdkStatics>().lastResult = result;
    // Stamped before the check for a waiting request, so even an ignored result restarts the
    // interstitial cool-down.
    ctx_.process.Get<GameManagerStatics>().TimeLastAdFinished = GameNow();
    if (!waiting_) {
        ctx_.log.Info("SDKManager: video result " + result + " answers no request; ignored");
        return;
    }
    // Answered now, and never again.
    const VideoRequest request = *waiting_;
    // Cleared before the handler runs: a handler may ask for another video, and clearing
    // afterwards would wipe that new request.
    waiting_.reset();
    const int type = request.type;
    ctx_.log.Info("SDKManager: video result " + result + " for type " + std::to_string(type));
    // Empties answering_ on every way out of this function, including an exception thrown by a
    // handler.
    struct Answer {
        std::optional<VideoRequest>& slot;
        ~Answer() { slot.reset(); }
    } answer{answering_};
    answering_ = request;
    const Handlers* h = Registered(type);
    if (result != "success") {
        const bool told =
            type == static_cast<int>(AdType::EndDoubleReward) || type == static_cast<int>(AdType::Revive);
        if (told && h && h->onFailure) {
            auto fn = h->onFailure;
            fn();
        }
        return;
    }
    if (!h || !h->onSuccess) {
        ctx_.log.Warn("SDKManager: no screen takes the reward of type " + std::to_string(type));
        return;
    }
    // A copy: the handler may re-register or close its screen while it runs.
    auto fn = h->onSuccess;
    fn();
}

// The result tells whether the cool-down had passed, not whether an ad appeared: it is also true
// with the SDK switched off or with no back-end ready. A call at exactly the end of the cool-down
// gets through.
bool SDKManager::ShowInterstitial() {
    auto& gm = ctx_.process.Get<GameManagerStatics>();
    const double now = GameNow();
    if (now < gm.TimeLastAdFinished + GameManagerStatics::INTERSTITIAL_COOLDOWN) return false;
    GameEvent("ShowInterstitial");
    if (!options_.DoAndroidSdk) return true;
    if (PluginReady()) {
        provider_->ShowInterstitialAds();
    } else {
        if (backup_->CanShowInterstitial())
            backup_->ShowInterstitial();
        else if (main_->CanShowInterstitial())
            main_->ShowInterstitial();
    }
    // Moved on even when neither back-end had an interstitial, so the next attempt waits a full
    // cool-down too.
    gm.TimeLastAdFinished = now;
    return true;
}

// Banners exist on the plug-in path alone, and none is shown while GameCount is still 0.
// bannerVisible_ records that the call was made, not what the plug-in did with it.
void SDKManager::ShowBanner() {
    if (ctx_.process.Get<GameManagerStatics>().GameCount > 0 && options_.DoAndroidSdk && PluginReady()) {
        provider_->ShowBannerAds();
        bannerVisible_ = true;
    }
}

void SDKManager::HideBanner() {
    if (options_.DoAndroidSdk && PluginReady()) {
        provider_->HideBannerAds();
        bannerVisible_ = false;
    }
}

std::shared_ptr<SDKManager::Handlers> SDKManager::Register(int type, std::function<void()> onSuccess,
                                                           std::function<void()> onFailure) {
    // Accepts 0 to 13; -1 or 14 would index outside handlers_.
    if (type < 0 || type >= AD_TYPE_COUNT) {
        ctx_.log.Warn("SDKManager: no ad type " + std::to_string(type));
        return nullptr;
    }
    auto h = std::make_shared<Handlers>();
    h->onSuccess = std::move(onSuccess);
    h->onFailure = std::move(onFailure);
    // The registration it replaces is over: its owner's connection simply finds it ended.
    if (auto& old = handlers_[static_cast<size_t>(type)]) old->connected = false;
    handlers_[static_cast<size_t>(type)] = h;
    return h;
}

// An ended registration stays in its slot but is reported as null, so a closed screen is not
// called. PlayVideoAd does not check its type, so the range check here also covers a result for an
// unknown code.
const SDKManager::Handlers* SDKManager::Registered(int type) const {
    if (type < 0 || type >= AD_TYPE_COUNT) return nullptr;
    const auto& h = handlers_[static_cast<size_t>(type)];
    return h && h->connected ? h.get() : nullptr;
}

Connection SDKManager::ConnectAdHandlers(int type, std::function<void()> onSuccess,
                                         std::function<void()> onFailure) {
    auto h = Register(type, std::move(onSuccess), std::move(onFailure));
    return h ? Connection(h) : Connection();
}

void SDKManager::GameEvent(const std::string& eventKey) {
    if (!options_.DoAndroidSdk) return;
    auto& analytics = ctx_.process.Get<AnalyticsLog>();
    if (!analytics.started) {
        ctx_.log.Info("SDKManager: analytics not started, event " + eventKey + " dropped");
        return;
    }
    analytics.events.push_back(eventKey);
    ctx_.log.Info("GameEvent: " + eventKey);
}

bool SDKManager::GameServerIsConnected() const {
    return leaderboard && leaderboard->IsSignedIn();
}

void SDKManager::ShowLeaderboards() {
    if (!leaderboard) {
        ctx_.log.Info("SDKManager: no leaderboard service");
        return;
    }
    if (!leaderboard->IsSignedIn()) leaderboard->SignIn();
    // Opened whatever came of the sign-in, whose outcome is not looked at here.
    leaderboard->ShowLeaderboardView();
}

void SDKManager::SendLeaderboard(const std::string& leaderboardKey, int64_t score) {
    if (leaderboard) leaderboard->ReportScore(leaderboardKey, score);
}

void SDKManager::RateGame() {
    OpenNewGame(options_.storeUrl);
}

void SDKManager::OpenNewGame(const std::string& url) {
    if (ctx_.platform.openUrl) ctx_.platform.openUrl(url);
}

bool SDKManager::IsNetworkReachable() const {
    // A platform that supplies no reachability check counts as online.
    return !ctx_.platform.networkReachable || ctx_.platform.networkReachable();
}

void SDKManager::RegisterLocalNotifications(const std::string& name, const std::string& msg,
                                            std::chrono::seconds timeSpan) {
    notifications_->SetLocalNotifications(name, msg, timeSpan);
}

void SDKManager::ClearLocalNotifications() {
    notifications_->ClearLocalNotifications();
}

double SDKManager::GameNow() const {
    // The cool-down compares game-clock times, so TimeLastAdFinished must be stamped from this
    // clock too.
    return ctx_.engine.Time().gameTime;
}

}  // namespace mr

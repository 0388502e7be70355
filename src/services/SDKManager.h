#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Node.h"
#include "game/GameContext.h"
#include "game/GameServices.h"
#include "services/AnalyticsLog.h"
#include "services/LeaderboardService.h"
#include "services/LocalNotifications.h"
#include "services/RewardedVideoProvider.h"

namespace mr {

class MainVedioAdsManager;
class BackupVedioAdsManager;
class SimulatedMainAdNetwork;
class SimulatedBackupAdNetwork;
class SimulatedAdPlugin;
class SponsorBreakOverlay;

// Rewarded-video type codes: which screen asked, and so whose reward a "success" pays.
enum class AdType : int {
    OfflineTriple = 0,    // offline-earnings dialog, triple reward
    MergeItem = 1,        // catalogue ad row
    SpeedUp = 2,          // speed-up dialog
    EndDoubleReward = 3,  // run-end screen, double reward (also told of failures)
    UpgradeChar = 4,      // ad-upgrade dialog
    GetTicket = 5,        // ticket dialog
    NewLevel = 6,         // level-up dialog
    NewPlane = 7,         // new-unit dialog
    AirDrop = 8,          // air-drop dialog
    Skill = 9,            // skill screen
    AutoMerge = 10,       // auto-merge dialog
    Revive = 11,          // revive offer (also told of failures)
    LuckyRoller = 12,     // lucky roller spin
    OpenGift = 13,        // gift reward pop-up
};
inline constexpr int AD_TYPE_COUNT = 14;

// The facade's class-level fields (process state).
struct SdkStatics {
    bool Inited = false;     // InitSDK has run at least once
    int showAdsType = 0;     // type code of the rewarded video requested last
    std::string lastResult;  // result text of the last rewarded video, empty before the first
};

// The one place through which the game shows ads, sends analytics events and reaches
// leaderboards, links and local notifications. Scene single instance (ctx.sdk, ctx.Sdk()); it
// lives in src/services with the simulated video back-ends and networks it drives.
//
// Rewarded videos: a screen calls PlayVideoAd(code); the result of the video is routed by the
// code of the latest request to the handlers registered for that code. A screen keeps the
// registration on its node, so it ends with the screen:
//
//     Keep(sdk.ConnectAdHandlers(3, [this] { PlayAdsSuccess(); }, [this] { PlayAdsFailure(); }));
//
// A code has one registration at a time (the last one wins). The success handler runs on
// "success"; the failure handler runs on any other result, and only for codes 3 (run-end double
// reward) and 11 (revive); other codes simply get no call. Handlers run on the main thread
// inside a frame.
//
// Each request is answered once: the first result after it goes to the handlers of its code and
// any further result (a video network that reports twice, a result with no request) to no one.
// A new request replaces one still waiting. While a result is delivered, Answering() names the
// request it answers, so a screen can tell a request of its own from an earlier one.
class SDKManager : public Node, public GameSdk {
  public:
    // Build settings.
    struct Options {
        bool DoAndroidSdk = true;    // ads and analytics at all
        bool DoAndroidCNSdk = true;  // ads through the plug-in rather than the two back-ends
        std::string analyticsAppKey = "mergeroll";
        std::string analyticsChannel = "web";
        std::string storeUrl = "https://mergeroll.example/";  // the game's store page
        // The game service's leaderboards: best Endless scores, best Level reached, Battle rank.
        std::string endlessLeaderboardId = "mergeroll.endless";
        std::string levelLeaderboardId = "mergeroll.level";
        std::string battleLeaderboardId = "mergeroll.battle";
    };

    explicit SDKManager(GameContext& ctx);
    SDKManager(GameContext& ctx, Options options);
    ~SDKManager() override;

    // Sets up the plug-in, analytics and both back-ends; safe to repeat.
    void InitSDK() override;
    // A rewarded video can be shown now.
    bool CanPlayVideoAd();
    // Requests a rewarded video for a type code (0 to 13). Nothing is reported when none is ready.
    void PlayVideoAd(int type);
    void PlayVideoAd(AdType type) { PlayVideoAd(static_cast<int>(type)); }
    // The result of the current rewarded video; "success" earns the reward.
    void PlayAdCallback(const std::string& result);
    // Shows an interstitial unless the last ad was less than INTERSTITIAL_COOLDOWN game seconds
    // ago. True when the cool-down let it through.
    bool ShowInterstitial();
    void ShowBanner();
    void HideBanner();
    bool BannerVisible() const { return bannerVisible_; }

    // Registers the handlers of a type code for as long as the returned connection is kept (see
    // the class comment). An unknown code is logged and gets an empty connection.
    [[nodiscard]] Connection ConnectAdHandlers(int type, std::function<void()> onSuccess,
                                               std::function<void()> onFailure = {});

    // One request of a rewarded video: numbered from 1 in the order they were made.
    struct VideoRequest {
        uint64_t serial = 0;
        int type = 0;
    };
    // The number of the latest request made (0 before the first).
    uint64_t LastRequestSerial() const { return lastRequestSerial_; }
    // The request whose result is being delivered, during the handler's call; none otherwise.
    const std::optional<VideoRequest>& Answering() const { return answering_; }
    // The request whose video is playing and has not reported back yet; none otherwise.
    const std::optional<VideoRequest>& Waiting() const { return waiting_; }
    // A video asked for with this code is still playing. Every screen that offers a video keeps
    // to one rule: while the video it asked for plays, its ways out play `buttonWrong` and leave
    // it open, so the reward always arrives at the screen that offered it.
    bool Awaits(AdType type) const { return waiting_ && waiting_->type == static_cast<int>(type); }

    // Sends one analytics event.
    void GameEvent(const std::string& eventKey);

    // Leaderboard through the game service (the social facade, SocialGameCenter, sets itself
    // here). Null where a scene has none: the board's rank button then stays locked.
    bool GameServerIsConnected() const;
    void ShowLeaderboards();
    void SendLeaderboard(const std::string& leaderboardKey, int64_t score);
    LeaderboardService* leaderboard = nullptr;

    // Opens the game's store page, or another address.
    void RateGame();
    void OpenNewGame(const std::string& url);
    // The device can reach the network.
    bool IsNetworkReachable() const;

    // Local notifications (the reminder schedule).
    void RegisterLocalNotifications(const std::string& name, const std::string& msg,
                                    std::chrono::seconds timeSpan) override;
    void ClearLocalNotifications() override;

    // Replaces the ad plug-in (the web's sponsor break, a test double); null leaves the facade
    // with the back-ends only. Not owned.
    void SetProvider(RewardedVideoProvider* provider);
    RewardedVideoProvider* Provider() const { return provider_; }
    // Replaces where notifications go (the process's recorded schedule until then). Not owned.
    void SetNotifications(LocalNotifications& n) { notifications_ = &n; }

    const Options& Settings() const { return options_; }
    MainVedioAdsManager& MainBackend() { return *main_; }
    BackupVedioAdsManager& BackupBackend() { return *backup_; }
    SimulatedMainAdNetwork& MainNetwork() { return *mainNetwork_; }
    SimulatedBackupAdNetwork& BackupNetwork() { return *backupNetwork_; }
    // A plug-in without a screen whose videos end by themselves after a moment (SetProvider it
    // where the facade's routing is tested on its own).
    SimulatedAdPlugin& SimulatedPlugin() { return *simulatedPlugin_; }
    // The sponsor break, the plug-in in use unless SetProvider replaced it (on every platform; off
    // the page a simulated viewer answers it).
    SponsorBreakOverlay* SponsorBreak() { return sponsorBreak_; }

    void Start() override;

  private:
    // One registration; a connection to it ends it by marking it disconnected.
    struct Handlers : detail::SlotBase {
        std::function<void()> onSuccess, onFailure;
    };
    // The live registration of a code, or null.
    const Handlers* Registered(int type) const;
    std::shared_ptr<Handlers> Register(int type, std::function<void()> onSuccess,
                                       std::function<void()> onFailure);
    bool PluginReady() const { return options_.DoAndroidCNSdk && provider_ && pluginCreated_; }
    double GameNow() const;

    GameContext& ctx_;
    Options options_;
    SimulatedMainAdNetwork* mainNetwork_ = nullptr;
    SimulatedBackupAdNetwork* backupNetwork_ = nullptr;
    MainVedioAdsManager* main_ = nullptr;
    BackupVedioAdsManager* backup_ = nullptr;
    SimulatedAdPlugin* simulatedPlugin_ = nullptr;
    SponsorBreakOverlay* sponsorBreak_ = nullptr;
    RewardedVideoProvider* provider_ = nullptr;  // null: no plug-in, the back-ends only
    LocalNotifications* notifications_;          // never null
    bool pluginCreated_ = false;
    bool bannerVisible_ = false;
    std::array<std::shared_ptr<Handlers>, AD_TYPE_COUNT> handlers_{};
    uint64_t lastRequestSerial_ = 0;
    std::optional<VideoRequest> waiting_, answering_;
};

}  // namespace mr

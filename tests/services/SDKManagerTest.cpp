// The ad and analytics facade: routing of video results by type code, the interstitial cool-down,
// the two ad paths, banners and analytics.
#include "services/SDKManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/TestContext.h"
#include "game/GameManagerStatics.h"
#include "services/BackupVedioAdsManager.h"
#include "services/MainVedioAdsManager.h"
#include "services/SimulatedAdPlugin.h"
#include "services/SimulatedAdStatics.h"
#include "services/SimulatedMainAdNetwork.h"

namespace mr {
namespace {

using Outcome = SimulatedAdStatics::Outcome;

// Each test gets its own TestContext, while the facade is a node under the scene root, so the
// tests only borrow `sdk`. The handlers in `screens` write into `calls`. Members are destroyed in
// reverse order, so the connections end before the vector and the context they refer to.
struct SdkTest : ::testing::Test {
    testing::TestContext t;
    SDKManager* sdk = nullptr;
    std::vector<std::string> calls;   // "success 3", "failure 11", …
    std::vector<Connection> screens;  // every code's registration, as the screens hold theirs

    // The facade on its own: the plug-in is the simulated one whose videos end by themselves (the
    // sponsor break and its viewer have tests of their own).
    void Make(SDKManager::Options options = {}) {
        sdk = t.engine.Root().Add<SDKManager>(*t.ctx, options);
        sdk->SetProvider(&sdk->SimulatedPlugin());
        // Every code gets both a success and a failure handler, so a missing entry in `calls`
        // means that the facade held the result back, not that nobody was listening.
        for (int code = 0; code < AD_TYPE_COUNT; ++code)
            screens.push_back(sdk->ConnectAdHandlers(
                code, [this, code] { calls.push_back("success " + std::to_string(code)); },
                [this, code] { calls.push_back("failure " + std::to_string(code)); }));
        t.Run(0.5);  // started: set up, and the main network has loaded a video
    }
    // The outcome stays in force until it is set again: one call makes every video of a loop end
    // the same way.
    void SetOutcome(Outcome o) { t.process.Get<SimulatedAdStatics>().next = o; }
    GameManagerStatics& Gm() { return t.process.Get<GameManagerStatics>(); }
};

TEST_F(SdkTest, EverySuccessReachesTheScreenOfItsCode) {
    Make();
    EXPECT_TRUE(t.process.Get<SdkStatics>().Inited);
    for (int code = 0; code < AD_TYPE_COUNT; ++code) {
        calls.clear();
        ASSERT_TRUE(sdk->CanPlayVideoAd());
        sdk->PlayVideoAd(code);
        EXPECT_TRUE(calls.empty()) << "the result comes when the video closes";
        // The extra tenth of a second carries the clock past the end of the video, so the result
        // has been delivered by the next check.
        t.Run(SimulatedAdPlugin::VIDEO_SECONDS + 0.1);
        // Comparing the whole vector also rules out a second delivery and a call to another code's
        // handler.
        EXPECT_EQ(calls, std::vector<std::string>{"success " + std::to_string(code)});
    }
}

TEST_F(SdkTest, OnlyTheEndScreenAndTheReviveHearOfAFailure) {
    Make();
    SetOutcome(Outcome::Fail);
    for (int code = 0; code < AD_TYPE_COUNT; ++code) {
        calls.clear();
        sdk->PlayVideoAd(code);
        t.Run(SimulatedAdPlugin::VIDEO_SECONDS + 0.1);
        // Code 3 is AdType::EndDoubleReward. For the remaining codes a failed video is silent,
        // although the fixture registered a failure handler for them too.
        if (code == 3 || code == 11)
            EXPECT_EQ(calls, std::vector<std::string>{"failure " + std::to_string(code)});
        else
            EXPECT_TRUE(calls.empty()) << "code " << code << " waits for a success that does not come";
    }
}

TEST_F(SdkTest, ASecondRequestBeforeTheResultTakesTheReward) {
    Make();
    sdk->PlayVideoAd(AdType::NewLevel);
    t.Run(0.2);
    // The second request comes 0.2 s into the first video. It starts no new video but replaces the
    // remembered code, so the single result goes to 7 and the first request gets none.
    sdk->PlayVideoAd(AdType::NewPlane);
    t.Run(1.5);
    EXPECT_EQ(calls, std::vector<std::string>{"success 7"});
    EXPECT_EQ(sdk->SimulatedPlugin().videosPlayed, 1) << "the video on screen answers both";
}

TEST_F(SdkTest, EachRequestIsAnsweredOnceAndNamedWhileItIs) {
    Make();
    std::optional<SDKManager::VideoRequest> seen;
    // This replaces the fixture's handler for code 2, so `calls` stays out of this test. The
    // connection must be held in a variable, since the registration ends with it. Answering() is
    // read inside the handler because it is empty again once delivery is over.
    Connection keep = sdk->ConnectAdHandlers(2, [&] { seen = sdk->Answering(); });
    sdk->PlayVideoAd(AdType::SpeedUp);
    // Taken right after the request, so that the serial seen during delivery can be matched to
    // this very request.
    const uint64_t asked = sdk->LastRequestSerial();
    t.Run(SimulatedAdPlugin::VIDEO_SECONDS + 0.1);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->serial, asked);
    EXPECT_EQ(seen->type, 2);
    EXPECT_FALSE(sdk->Answering()) << "only while the result is delivered";
    // Emptied so that a second delivery would show up as a new value.
    seen.reset();
    sdk->PlayAdCallback("success");  // a network that reports the same video again
    EXPECT_FALSE(seen) << "answered already";
    EXPECT_TRUE(t.log.Contains("answers no request"));

    SetOutcome(Outcome::None);
    // With nothing to show, the request is closed at once. The success reported on the next line
    // therefore finds no open request, just like the repeated report above.
    sdk->PlayVideoAd(AdType::SpeedUp);  // nothing to show: the request ends unanswered
    sdk->PlayAdCallback("success");
    EXPECT_FALSE(seen);
}

TEST_F(SdkTest, NoVideoMeansNoCallbackAtAll) {
    Make();
    SetOutcome(Outcome::None);
    EXPECT_FALSE(sdk->CanPlayVideoAd());
    sdk->PlayVideoAd(AdType::EndDoubleReward);
    t.Run(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(t.process.Get<SdkStatics>().showAdsType, 3) << "the code is remembered anyway";

    // A video is available again, so the connection alone decides the next checks.
    SetOutcome(Outcome::Success);
    t.device.online = false;
    EXPECT_FALSE(sdk->CanPlayVideoAd()) << "offline there is no video either";
    EXPECT_FALSE(sdk->IsNetworkReachable());
    t.device.online = true;
    EXPECT_TRUE(sdk->CanPlayVideoAd());
}

TEST_F(SdkTest, InterstitialsKeepSixtySecondsFromTheLastAd) {
    Make();
    EXPECT_FALSE(sdk->ShowInterstitial()) << "the first minute of the game is ad-free";
    // Make() already ran 0.5 s, so this reaches 61.5 s. The show there starts a new wait: 30 s
    // later is refused, and 61 s after that, 91 s since the last ad, is allowed.
    t.Run(61);
    EXPECT_TRUE(sdk->ShowInterstitial());
    t.Run(30);
    EXPECT_FALSE(sdk->ShowInterstitial());
    t.Run(61);
    EXPECT_TRUE(sdk->ShowInterstitial());
    EXPECT_EQ(sdk->SimulatedPlugin().interstitialsShown, 2);
    // Four attempts were made and two were shown. A refused attempt leaves no analytics event.
    EXPECT_EQ(t.process.Get<AnalyticsLog>().Count("ShowInterstitial"), 2);

    // A finished rewarded video restarts the wait.
    t.Run(61);
    // After 61 s an interstitial would be due, but the video ends within the next second and
    // starts the wait again. The final check comes 61 s after the request, so at least 60 s after
    // the video's end.
    sdk->PlayVideoAd(AdType::SpeedUp);
    t.Run(1);
    EXPECT_FALSE(sdk->ShowInterstitial());
    t.Run(60);
    EXPECT_TRUE(sdk->ShowInterstitial());
}

TEST_F(SdkTest, TheAdTimerOutlivesTheScene) {
    Make();
    t.Run(61);
    ASSERT_TRUE(sdk->ShowInterstitial());
    // The old facade goes with the scene, so `sdk` must not be used until Make() sets it again.
    // The time of the last ad is kept outside the scene; only the 0.5 s of the new start-up has
    // passed at the check.
    t.engine.ClearScene();
    Make();
    EXPECT_FALSE(sdk->ShowInterstitial()) << "a new scene must not reset the cool-down";
}

TEST_F(SdkTest, BackEndPathPlaysOnTheMainNetworkWhenOnlyItIsReady) {
    SDKManager::Options o;
    // Switching this off sends videos to the back ends instead of the plug-in, which is why the
    // plug-in's counter stays at 0 below.
    o.DoAndroidCNSdk = false;
    Make(o);
    ASSERT_TRUE(sdk->MainBackend().CanPlayAd());
    EXPECT_FALSE(sdk->BackupBackend().CanPlayAd());
    sdk->PlayVideoAd(AdType::AirDrop);
    EXPECT_EQ(sdk->MainNetwork().videoShows, 1);
    EXPECT_EQ(sdk->SimulatedPlugin().videosPlayed, 0);
    // The back end holds the result for DELIVER_DELAY after the video closes, so waiting for the
    // video's length alone would be too short.
    t.Run(SimulatedMainAdNetwork::VIDEO_SECONDS + MainVedioAdsManager::DELIVER_DELAY + 0.1);
    EXPECT_EQ(calls, std::vector<std::string>{"success 8"});
    // The close asked for the next video.
    t.Run(0.5);
    // One load was made at start-up and one after the close.
    EXPECT_EQ(sdk->MainNetwork().videoLoads, 2);
    EXPECT_TRUE(sdk->CanPlayVideoAd());
}

TEST_F(SdkTest, PluginPathFallsBackOnBackEndReadinessButPlaysThroughThePlugin) {
    Make();
    // The plug-in has nothing, the main network still holds a loaded video.
    struct NotReady : RewardedVideoProvider {
        bool Initialize() override { return true; }
        bool CanPlayAd() override { return false; }
        // Only counts the call. No video ends here, so no result ever comes back.
        void PlayAd() override { ++plays; }
        void ShowInterstitialAds() override {}
        void ShowBannerAds() override {}
        void HideBannerAds() override {}
        int plays = 0;
    } plugin;
    // The provider is swapped after start-up, when the main network already has its video, and
    // InitSDK() is run again for the new one.
    sdk->SetProvider(&plugin);
    sdk->InitSDK();
    t.Run(0.5);
    ASSERT_TRUE(sdk->MainBackend().CanPlayAd());
    // Readiness and playback take different routes: the main back end's loaded video makes the
    // answer true, yet the request goes to the plug-in and the loaded video stays unused.
    EXPECT_TRUE(sdk->CanPlayVideoAd());
    sdk->PlayVideoAd(AdType::Skill);
    EXPECT_EQ(plugin.plays, 1);
    EXPECT_EQ(sdk->MainNetwork().videoShows, 0);
    // `plugin` is a local and dies when the test returns, while the facade lives until the fixture
    // is torn down. Without this the facade would keep a dangling pointer.
    sdk->SetProvider(nullptr);
}

TEST_F(SdkTest, APluginThatCannotBeCreatedLeavesAdsAndAnalyticsOff) {
    sdk = t.engine.Root().Add<SDKManager>(*t.ctx);
    sdk->SetProvider(&sdk->SimulatedPlugin());
    // Make() is not used here because the flag must be set before the first frames run the
    // initialisation.
    sdk->SimulatedPlugin().failInitialize = true;
    t.Run(0.5);
    EXPECT_TRUE(t.log.Contains("ad plug-in could not be created"));
    EXPECT_FALSE(t.process.Get<AnalyticsLog>().started);
    // The failed plug-in stops the rest of the set-up too: the main network is never initialised
    // and later game events are dropped.
    EXPECT_EQ(sdk->MainNetwork().initializeCount, 0);
    EXPECT_FALSE(sdk->CanPlayVideoAd());
    sdk->GameEvent("Button_Endless");
    EXPECT_TRUE(t.process.Get<AnalyticsLog>().events.empty());
}

TEST_F(SdkTest, WithAdsSwitchedOffNothingIsShownOrSent) {
    SDKManager::Options o;
    o.DoAndroidSdk = false;
    Make(o);
    EXPECT_FALSE(sdk->CanPlayVideoAd());
    sdk->PlayVideoAd(AdType::OpenGift);
    t.Run(61);
    // The return value tells that the cool-down is over, not that an ad appeared: it is true here
    // while the shown count stays 0.
    EXPECT_TRUE(sdk->ShowInterstitial());
    // Past the first run a banner would normally be allowed, so its absence below comes from the
    // switch.
    Gm().GameCount = 1;
    sdk->ShowBanner();
    sdk->GameEvent("OpenGift");
    t.Run(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sdk->SimulatedPlugin().initializeCount, 0);
    EXPECT_EQ(sdk->SimulatedPlugin().interstitialsShown, 0);
    EXPECT_FALSE(sdk->BannerVisible());
    EXPECT_TRUE(t.process.Get<AnalyticsLog>().events.empty());
}

TEST_F(SdkTest, BannerOnlyAfterTheFirstRun) {
    Make();
    sdk->ShowBanner();
    EXPECT_FALSE(sdk->SimulatedPlugin().bannerVisible);
    // One counted run is enough: the same call that did nothing before now shows the banner.
    Gm().GameCount = 1;
    sdk->ShowBanner();
    EXPECT_TRUE(sdk->SimulatedPlugin().bannerVisible);
    EXPECT_TRUE(sdk->BannerVisible());
    sdk->HideBanner();
    EXPECT_FALSE(sdk->SimulatedPlugin().bannerVisible);
}

TEST_F(SdkTest, AnalyticsKeepEveryEventInOrder) {
    Make();
    // A reference to the process-wide log, so it also sees the events sent below.
    const auto& log = t.process.Get<AnalyticsLog>();
    EXPECT_TRUE(log.started);
    EXPECT_EQ(log.appKey, "mergeroll");
    sdk->GameEvent("Button_Level_12");
    sdk->GameEvent("AdsSpeedup");
    sdk->GameEvent("Button_Level_12");
    EXPECT_EQ(log.events, (std::vector<std::string>{"Button_Level_12", "AdsSpeedup", "Button_Level_12"}));
    EXPECT_EQ(log.Count("Button_Level_12"), 2);
    EXPECT_TRUE(t.log.Contains("GameEvent: AdsSpeedup"));
}

TEST_F(SdkTest, AReplacedRegistrationIsNotClearedByTheOldOwner) {
    Make();
    // Code 2 holds one registration at a time. This one displaces the fixture's handler and is
    // itself displaced by the next line, so disconnecting it later must not touch the newer one.
    Connection first = sdk->ConnectAdHandlers(2, [this] { calls.push_back("old"); });
    Connection second = sdk->ConnectAdHandlers(2, [this] { calls.push_back("new"); });
    first.Disconnect();  // the old screen goes away after the new one registered
    sdk->PlayVideoAd(AdType::SpeedUp);
    t.Run(1);
    EXPECT_EQ(calls, std::vector<std::string>{"new"});
    // Removing the current registration leaves the code empty. Earlier handlers, the fixture's
    // included, do not come back.
    second.Disconnect();
    calls.clear();
    sdk->PlayVideoAd(AdType::SpeedUp);
    t.Run(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(t.log.Contains("no screen takes the reward of type 2"));
    EXPECT_FALSE(sdk->ConnectAdHandlers(14, [] {}).Connected()) << "no such code";
}

TEST_F(SdkTest, AConnectedRegistrationLastsAsLongAsItsConnection) {
    Make();
    calls.clear();
    auto play = [this] {
        sdk->PlayVideoAd(AdType::SpeedUp);
        t.Run(1);
    };
    {
        // The inner block bounds the lifetime of both connections; leaving it ends the
        // registration without any call to Disconnect().
        Connection first = sdk->ConnectAdHandlers(2, [this] { calls.push_back("first"); });
        play();
        EXPECT_EQ(calls, std::vector<std::string>{"first"});
        // A later registration wins; the first one's owner going away afterwards leaves it alone.
        Connection second = sdk->ConnectAdHandlers(2, [this] { calls.push_back("second"); });
        // Being replaced already disconnects the old connection, so the explicit call after it has
        // nothing left to end.
        EXPECT_FALSE(first.Connected());
        first.Disconnect();
        play();
        EXPECT_EQ(calls.back(), "second");
    }
    calls.clear();
    play();
    EXPECT_TRUE(calls.empty()) << "the screen that held the connection is gone";
    EXPECT_TRUE(t.log.Contains("no screen takes the reward of type 2"));

    // Kept by a node, it ends with the node.
    auto* screen = t.engine.Root().Add<Node>("screen");
    screen->Keep(sdk->ConnectAdHandlers(2, [this] { calls.push_back("screen"); }));
    play();
    EXPECT_EQ(calls, std::vector<std::string>{"screen"});
    screen->Destroy();
    // One frame lets the engine carry out the destruction, and with it the end of the kept
    // connection.
    t.Run(1.0 / 60);
    play();
    // The one entry is from the play before the node was destroyed; the last play added nothing.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(sdk->ConnectAdHandlers(14, [] {}).Connected()) << "no such code";
}

TEST_F(SdkTest, LinksGoThroughThePlatform) {
    Make();
    sdk->RateGame();
    sdk->OpenNewGame("https://mergeroll.example/varnoly");
    EXPECT_EQ(t.device.openedUrls,
              (std::vector<std::string>{"https://mergeroll.example/", "https://mergeroll.example/varnoly"}));
}

}  // namespace
}  // namespace mr

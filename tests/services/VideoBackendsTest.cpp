// The two rewarded-video back-ends: one outcome text per deciding event, 0.3 s after it.
#include <gtest/gtest.h>

#include <sstream>

#include "data/TestContext.h"
#include "services/BackupVedioAdsManager.h"
#include "services/MainVedioAdsManager.h"
#include "services/SimulatedAdStatics.h"
#include "services/SimulatedBackupAdNetwork.h"
#include "services/SimulatedMainAdNetwork.h"

namespace mr {
namespace {

// A started back-end on the simulated network, with its first video loaded. Each outcome is
// recorded with the game time at which it arrived, so tests can check the delay as well as the
// text.
struct MainBackendTest : ::testing::Test {
    testing::TestContext t;
    SimulatedMainAdNetwork* net = nullptr;
    MainVedioAdsManager* ads = nullptr;
    std::vector<std::pair<std::string, double>> delivered;  // result, game time

    void SetUp() override {
        net = t.engine.Root().Add<SimulatedMainAdNetwork>(*t.ctx);
        ads = t.engine.Root().Add<MainVedioAdsManager>(*t.ctx, *net);
        ads->Initialise();
        // Gives the first video time to load; CanPlayAd would otherwise still be false when a test
        // begins.
        t.Run(0.3);
    }
    void Play() {
        ads->PlayAd([this](const std::string& r) { delivered.push_back({r, t.engine.Time().gameTime}); });
    }
    MainAdNetworkClient::RewardedVideo& Video() { return net->GetRewardedVideo(); }
};

TEST_F(MainBackendTest, OutcomesFollowTheOrderOfTheNetworksEvents) {
    // Stops the simulated network from raising events of its own, so the order is only what the
    // table says.
    net->autoPlay = false;
    struct Case {
        // A close after a reward adds nothing, but a close without one is a failure. So "closed
        // rewarded" fails first and still succeeds when the reward comes late, and "zero closed"
        // fails twice, as a reward of 0 does not count as one.
        const char* order;
        std::vector<std::string> expected;
    } cases[] = {
        {"rewarded closed", {"success"}},
        {"closed rewarded", {"fail", "success"}},
        {"closed", {"fail"}},
        {"zero closed", {"fail", "fail"}},
    };
    for (const auto& c : cases) {
        delivered.clear();
        // Each case ends up with a close, which loads the video that the next case plays.
        ASSERT_TRUE(ads->CanPlayAd()) << c.order;
        Play();
        std::vector<double> eventTimes;
        std::istringstream words(c.order);
        for (std::string w; words >> w;) {
            eventTimes.push_back(t.engine.Time().gameTime);
            const size_t before = delivered.size();
            if (w == "rewarded") Video().OnAdRewarded.Invoke(5, "coins");
            if (w == "zero") Video().OnAdRewarded.Invoke(0, "coins");
            if (w == "closed") Video().OnAdClosed.Invoke();
            EXPECT_EQ(delivered.size(), before) << "nothing arrives at the event itself";
            // Longer than the 0.3 s delay, so an outcome arrives before the next event is raised.
            t.Run(0.5);
        }
        std::vector<std::string> results;
        for (auto& d : delivered) results.push_back(d.first);
        EXPECT_EQ(results, c.expected) << c.order;
        // Each outcome 0.3 s after an event.
        for (size_t i = 0; i < delivered.size(); ++i) {
            // Matches the outcomes with the last events. "rewarded closed" has two events and one
            // outcome, so the index is 2 - 1 + 0 = 1: the success is timed from the close and not
            // from the reward.
            const double after = delivered[i].second - eventTimes[eventTimes.size() - delivered.size() + i];
            // Outcomes can only arrive on a frame, so one and a half frames of 1/60 s are allowed.
            EXPECT_NEAR(after, MainVedioAdsManager::DELIVER_DELAY, 1.5 / 60) << c.order;
        }
    }
}

TEST_F(MainBackendTest, AClosedVideoLoadsTheNextAndAFailedLoadWaitsForTheNextClose) {
    EXPECT_EQ(net->videoLoads, 1);
    ASSERT_TRUE(ads->CanPlayAd());
    Play();
    EXPECT_FALSE(ads->CanPlayAd()) << "the shown video is used up";
    // Long enough for the video to play and close, for the outcome to arrive and for the next
    // video to load.
    t.Run(1.2);
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_EQ(net->videoLoads, 2);
    EXPECT_TRUE(ads->CanPlayAd());

    // The network runs dry while the next video plays, so the load after its close fails.
    Play();
    // Must come after Play: the running video has already fixed its outcome, so only the load
    // after its close meets the empty network.
    t.process.Get<SimulatedAdStatics>().next = SimulatedAdStatics::Outcome::None;
    t.Run(1.2);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].first, "success") << "the video decided its outcome when it started";
    EXPECT_EQ(net->videoLoads, 3);
    EXPECT_TRUE(t.log.Contains("failed to load: No fill"));
    // The network could fill a request again from here on, so the wait below shows that none is
    // made.
    t.process.Get<SimulatedAdStatics>().next = SimulatedAdStatics::Outcome::Success;
    t.Run(5);
    EXPECT_FALSE(ads->CanPlayAd()) << "a failed load is not retried by itself";
    EXPECT_EQ(net->videoLoads, 3);
    ads->Initialise();
    t.Run(0.3);
    EXPECT_TRUE(ads->CanPlayAd());
}

TEST_F(MainBackendTest, ARepeatedInitialisationSubscribesEachEventOnce) {
    // With the call in SetUp this makes three initialisations, the number the counts below expect.
    ads->Initialise();
    ads->Initialise();
    auto& v = Video();
    for (int n :
         {v.OnAdLoaded.Count(), v.OnAdFailedToLoad.Count(), v.OnAdOpening.Count(), v.OnAdStarted.Count(),
          v.OnAdRewarded.Count(), v.OnAdClosed.Count(), v.OnAdLeavingApplication.Count()})
        EXPECT_EQ(n, 1);
    EXPECT_EQ(net->initializeCount, 3);
    // Only the newest interstitial still reaches this back-end.
    const auto& units = net->Interstitials();
    // Each initialisation makes a new interstitial unit, and the back-end lets go of the handlers
    // on the older one.
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0]->OnAdClosed.Count(), 0);
    EXPECT_EQ(units[2]->OnAdClosed.Count(), 1);
    // One closed video gives one outcome, not three.
    Play();
    t.Run(1.2);
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(MainBackendTest, TheInterstitialIsShownOncePerInitialisation) {
    ASSERT_TRUE(ads->CanShowInterstitial());
    ads->ShowInterstitial();
    t.Run(1);
    EXPECT_FALSE(ads->CanShowInterstitial());
    // The unit is used up, so this second call must not reach the network: the count of shows
    // stays at 1.
    ads->ShowInterstitial();
    EXPECT_EQ(net->interstitialShows, 1);
    ads->Initialise();
    t.Run(0.3);
    EXPECT_TRUE(ads->CanShowInterstitial());
}

TEST_F(MainBackendTest, ADestroyedBackEndLeavesNoHandlerBehind) {
    ads->Destroy();
    // Lets the engine carry out the removal before the handlers are counted.
    t.Run(0.1);
    EXPECT_EQ(Video().OnAdClosed.Count(), 0);
    Video().OnAdClosed.Invoke();  // must not reach freed memory
}

struct BackupBackendTest : ::testing::Test {
    testing::TestContext t;
    SimulatedBackupAdNetwork* net = nullptr;
    BackupVedioAdsManager* ads = nullptr;
    std::vector<std::string> delivered;
    void SetUp() override {
        net = t.engine.Root().Add<SimulatedBackupAdNetwork>(*t.ctx);
        ads = t.engine.Root().Add<BackupVedioAdsManager>(*t.ctx, *net);
        ads->Initialise();
        // The second call is deliberate: the tests start from a repeated initialisation, which
        // must leave a single subscription.
        ads->Initialise();
    }
};

TEST_F(BackupBackendTest, NeverReadyButReportsWhatAShownPlacementDid) {
    EXPECT_EQ(net->OnFinished.Count(), 1);
    EXPECT_FALSE(ads->CanPlayAd());
    EXPECT_FALSE(ads->CanShowInterstitial());
    // PlayAd shows the placement even though CanPlayAd has just answered false.
    ads->PlayAd([this](const std::string& r) { delivered.push_back(r); });
    EXPECT_EQ(net->shown, std::vector<std::string>{"rewardedVideo"});
    // 0.5 s for the simulated placement to finish, 0.3 s until the outcome is delivered and a
    // little to spare.
    t.Run(0.5 + 0.3 + 0.05);
    EXPECT_EQ(delivered, std::vector<std::string>{"success"});

    delivered.clear();
    using R = BackupAdNetworkClient::ShowResult;
    // Raised without a new PlayAd, so the callback handed over earlier still receives the outcome.
    net->RaiseFinished("rewardedVideo", R::Failed);
    net->RaiseFinished("rewardedVideo", R::Skipped);
    t.Run(0.2);
    EXPECT_TRUE(delivered.empty()) << "0.3 s after the event";
    t.Run(0.2);
    EXPECT_EQ(delivered, std::vector<std::string>{"fail"}) << "a skipped placement reports nothing";

    // Shown as well, although CanShowInterstitial answered false.
    ads->ShowInterstitial();
    ads->InitialiseRewardVideo();
    EXPECT_EQ(net->shown.back(), "video");
    // The only load is the one just asked for; neither Initialise nor PlayAd has requested any.
    EXPECT_EQ(net->loaded, std::vector<std::string>{"rewardedVideo"});
}

}  // namespace
}  // namespace mr

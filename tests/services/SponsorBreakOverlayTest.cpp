// The browser's sponsor break: a rewarded break pays only when watched to the end, game time
// stands still behind it, and its close button is a real button of the screen.
#include "services/SponsorBreakOverlay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Driver.h"
#include "services/SDKManager.h"

#include "support/GameSession.h"

namespace mr {
namespace {

// A seeded browser session that records the outcome of two ad codes as text: 3 is what
// EndDoubleReward reports under and 5 is GetTicket's. Interstitials have no entry of their own in
// the list.
struct WebGame : testing::GameSession {
    std::vector<std::string> calls;
    // Held as long as the session, because the handlers write to its call list.
    std::vector<Connection> screens;

    WebGame() : GameSession({.seed = 1, .platformKind = "web", .warmup = 0.2}) {
        for (int code : {3, 5})
            screens.push_back(Sdk().ConnectAdHandlers(
                code, [this, code] { calls.push_back("success " + std::to_string(code)); },
                [this, code] { calls.push_back("failure " + std::to_string(code)); }));
    }
    SDKManager& Sdk() { return *app->Context().sdk; }
    SponsorBreakOverlay& Break() { return *Sdk().SponsorBreak(); }
    void Run(const std::string& line) { Do(line); }
    // Opens a break and lets its pop-in finish, so its button can be pressed.
    void Request(AdType code) {
        // The wait after the request also runs on the break's own countdown, so tests that check
        // the seconds left must add 0.25 s for each Request.
        Sdk().PlayVideoAd(code);
        Run("wait 0.25");
    }
    // Searches the dialogs of the state dump, so it tells whether the break is listed as a dialog
    // and not just whether the overlay says it is open.
    bool BreakListed() {
        const auto dump = Dump();
        for (const auto& d : dump["dialogs"])
            if (d == "SponsorBreak") return true;
        return false;
    }
};

TEST(SponsorBreakTest, IsTheAdPluginOfTheBrowserAndNeedsNoNetwork) {
    WebGame g;
    ASSERT_NE(g.Sdk().SponsorBreak(), nullptr);
    EXPECT_EQ(g.Sdk().Provider(), g.Sdk().SponsorBreak());
    g.device.online = false;
    EXPECT_TRUE(g.Sdk().CanPlayVideoAd());
    // Asking whether an ad can play must not open one.
    EXPECT_FALSE(g.Break().Open());
}

TEST(SponsorBreakTest, WatchedToTheEndPaysAndClosingEarlyDoesNot) {
    WebGame g;
    // Taken before the break opens, as the value that must not move until the break is closed.
    const double gameTime = g.Dump()["gameTime"];
    g.Request(AdType::EndDoubleReward);
    EXPECT_TRUE(g.Break().Open());
    EXPECT_TRUE(g.BreakListed());
    g.Run("wait 3");
    EXPECT_EQ(g.Dump()["gameTime"], gameTime) << "game time stands still behind the break";
    // The 3 s waited here plus the 0.25 s inside Request make 3.25 s watched.
    EXPECT_NEAR(g.Break().SecondsLeft(), SponsorBreakOverlay::REWARD_SECONDS - 3.25, 0.05);
    g.Run("tap CloseSponsorBreak");
    EXPECT_EQ(g.calls, std::vector<std::string>{"failure 3"});
    EXPECT_FALSE(g.BreakListed());
    EXPECT_EQ(g.Dump()["timeScale"], 1.0);

    g.calls.clear();
    g.Request(AdType::GetTicket);
    g.Run("wait 10");
    EXPECT_TRUE(g.calls.empty()) << "the reward waits for the player to close the break";
    g.Run("tap CloseSponsorBreak");
    EXPECT_EQ(g.calls, std::vector<std::string>{"success 5"});
    g.Run("wait 0.1");
    EXPECT_GT(g.Dump()["gameTime"].get<double>(), gameTime) << "the game runs again";
}

TEST(SponsorBreakTest, ASecondRequestIsAnsweredByTheOpenBreak) {
    WebGame g;
    g.Request(AdType::GetTicket);
    g.Run("wait 3.75");
    g.Request(AdType::EndDoubleReward);
    // The first Request, the wait and the second Request add up to 0.25 + 3.75 + 0.25 = 4.25 s. A
    // restarted countdown would have lost only the last 0.25 s.
    EXPECT_NEAR(g.Break().SecondsLeft(), SponsorBreakOverlay::REWARD_SECONDS - 4.25, 0.05) << "not restarted";
    g.Run("wait 7");
    g.Run("tap CloseSponsorBreak");
    EXPECT_EQ(g.calls, std::vector<std::string>{"success 3"}) << "the later request takes the reward";
}

TEST(SponsorBreakTest, AnInterstitialBreakCanBeClosedAtOnceAndReportsNothing) {
    WebGame g;
    g.Run("wait 61");
    ASSERT_TRUE(g.Sdk().ShowInterstitial());
    g.Run("wait 0.25");
    EXPECT_TRUE(g.Break().Open());
    EXPECT_FALSE(g.Break().RewardBreak());
    g.Run("tap CloseSponsorBreak");
    EXPECT_FALSE(g.Break().Open());
    // Neither the success nor the failure handlers of the two reward codes may hear of an
    // interstitial.
    EXPECT_TRUE(g.calls.empty());
    EXPECT_EQ(g.Dump()["timeScale"], 1.0);
}

TEST(SponsorBreakTest, KeepsAPauseThatWasOnBeforeTheBreak) {
    WebGame g;
    g.app->GetEngine().SetTimeScale(0);  // the pause screen is open
    g.Request(AdType::GetTicket);
    g.Run("tap CloseSponsorBreak");
    EXPECT_EQ(g.calls, std::vector<std::string>{});
    // Closing puts back the scale found at opening and not a fixed 1; otherwise a break would set
    // a paused game running.
    EXPECT_EQ(g.Dump()["timeScale"], 0.0);
}

}  // namespace
}  // namespace mr

// Whole runs through the headless driver: started, won, lost and restarted in each mode, with the
// scene reload keeping only process state and the store.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Driver.h"
#include "game/GameManager.h"
#include "runner/PlayerController.h"
#include "services/SDKManager.h"

#include "runner/RunRunners.h"
#include "support/GameSession.h"

namespace mr {
namespace {

// Plays whole runs in the headless app, with text commands such as wait, reload and ad moving time
// and events, and direct calls standing in for buttons and runners. Results come from the dumped
// state, the process statics and the ad callbacks. Gm looks the manager up on each call because a
// reload replaces it, so a reference taken before a reload must not be used after it. The statics
// belong to the process and carry on across reloads.
struct Game : testing::GameSession {
    Game() : GameSession({.seed = 1, .warmup = 0}) {}
    void Run(const std::string& line) { Do(line); }
    GameManager& Gm() { return *app->Context().gameManager; }
    GameManagerStatics& Statics() { return app->Context().process.Get<GameManagerStatics>(); }
};

TEST(GameManagerScenario, RunsInEveryModeAreWonOrLostAndRestartTheScene) {
    struct Case {
        GameMode mode;
        bool win;  // crossing the finish line; otherwise the player's runner dies
        int levelRise;
    } cases[] = {
        {GameMode::Level, true, 1},  {GameMode::Level, false, 0},  {GameMode::Endless, false, 0},
        {GameMode::Battle, true, 1}, {GameMode::Battle, false, 0},
    };
    // One game serves all five cases, so level, scene loads and run count are compared as running
    // totals. The two wins raise the level by 2 in all, while the run count reaches 5.
    Game g;
    g.Run("wait 0.1");
    auto d = g.Dump();
    EXPECT_EQ(d["state"], "Prepare");
    EXPECT_EQ(d["mode"], "Level");
    int loads = d["sceneLoads"];
    int runs = 0;
    for (const auto& c : cases) {
        const int level = g.Dump()["gameLevel"];
        GameManager& gm = g.Gm();
        // What a mode button of the merge screen does.
        gm.ChooseMode(c.mode);
        gm.StartGame();
        // Other modes are in Playing straight after StartGame. Battle stays in Prepare until
        // GameStartPlay, so the test does the search's part itself.
        if (c.mode == GameMode::Battle) {
            EXPECT_EQ(g.Dump()["state"], "Prepare") << "the opponent search runs first";
            gm.AddPlayAI();
            gm.GameStartPlay();
        }
        g.Run("wait 1");
        d = g.Dump();
        EXPECT_EQ(d["state"], "Playing");
        EXPECT_EQ(d["mode"], GameModeName(c.mode));
        if (c.win)
            gm.GameSuccess(true);
        else
            PlayerRunner(gm.Run())->Die(false);
        // Long enough for both endings: a finish-line crossing takes two seconds to reach
        // GameOver, a death gets there sooner.
        g.Run("wait 2.1");
        d = g.Dump();
        EXPECT_EQ(d["state"], "GameOver");
        EXPECT_EQ(d["gameLevel"], level + c.levelRise);
        EXPECT_EQ(g.Statics().GameCount, ++runs);

        gm.RestartGame();
        // Outlasts the 0.2 s restart delay. The local gm belongs to the old scene from here on, so
        // the checks below fetch the manager again.
        g.Run("wait 0.3");
        d = g.Dump();
        EXPECT_EQ(d["sceneLoads"], ++loads) << "a finished run reloads the scene";
        EXPECT_EQ(d["state"], "Prepare");
        EXPECT_EQ(d["mode"], "Level") << "the mode belongs to the old scene";
        EXPECT_EQ(d["gameLevel"], level + c.levelRise) << "stored progress stays";
        EXPECT_EQ(g.Statics().GameCount, runs) << "the run counter is process state";
        EXPECT_NE(&g.Gm(), nullptr);
    }
}

TEST(GameManagerScenario, AReloadRebuildsTheSceneAndKeepsProcessStateAndStore) {
    Game g;
    g.Run("wait 61");
    GameManager* before = &g.Gm();
    before->ChooseMode(GameMode::Endless);
    before->StartGame();
    // Character 007 belongs to Snow while the default 001 gives Japan, so the theme after the
    // reload shows that the stored id was read back.
    before->SetCurrentCharacterIndex("007");
    ASSERT_TRUE(g.app->Context().sdk->ShowInterstitial());
    // Read after the interstitial has been shown, so an equal value after the reload means the
    // timer was carried over. The count of 4 below serves the same end, as a new process starts at
    // 0.
    const double lastAd = g.Statics().TimeLastAdFinished;
    g.Statics().GameCount = 4;
    g.Run("reload");
    const auto d = g.Dump();
    EXPECT_EQ(d["state"], "Prepare");
    EXPECT_EQ(d["mode"], "Level");
    EXPECT_EQ(g.Gm().Run().gameCoin, 0);
    EXPECT_EQ(g.Gm().Run().currentTheme, E_WorldTheme::Snow) << "the stored character chose the theme";
    EXPECT_EQ(g.Statics().GameCount, 4);
    EXPECT_EQ(g.Statics().TimeLastAdFinished, lastAd);
    EXPECT_FALSE(g.app->Context().sdk->ShowInterstitial()) << "the ad timer survived the reload";
    EXPECT_EQ(g.app->Context().engine.FindAllWithTag("Player").size(), 1u) << "one runner, the new scene's";
}

TEST(GameManagerScenario, VideoResultsFollowTheDriversAdCommand) {
    Game g;
    g.Run("wait 0.5");
    std::vector<std::string> calls;
    SDKManager& sdk = *g.app->Context().sdk;
    // The number is the ad type's code: 3 is EndDoubleReward, the same 3 that the dump reports as
    // the video's type. The first callback is for a finished video, the second for a failed one.
    Connection end = sdk.ConnectAdHandlers(
        3, [&] { calls.push_back("double"); }, [&] { calls.push_back("no double"); });
    Connection airDrop = sdk.ConnectAdHandlers(
        8, [&] { calls.push_back("air drop"); }, [&] { calls.push_back("air drop failed"); });

    EXPECT_TRUE(g.Dump()["video"]["result"].is_null()) << "no video has ended yet";
    g.Run("ad fail");
    sdk.PlayVideoAd(AdType::EndDoubleReward);
    g.Run("wait 1");
    EXPECT_EQ(g.Dump()["video"], (nlohmann::json{{"type", 3}, {"result", "fail"}, {"waiting", false}}));
    sdk.PlayVideoAd(AdType::AirDrop);
    g.Run("wait 1");
    // The failure handler registered for the air drop is not called, so the list still holds just
    // the entry from the first video.
    EXPECT_EQ(calls, std::vector<std::string>{"no double"}) << "a failed air-drop video changes nothing";

    g.Run("ad none");
    EXPECT_FALSE(sdk.CanPlayVideoAd());
    // With no video available the request is dropped: neither callback runs and the list keeps its
    // one entry.
    sdk.PlayVideoAd(AdType::EndDoubleReward);
    g.Run("wait 1");
    EXPECT_EQ(calls.size(), 1u);

    g.Run("ad success");
    sdk.PlayVideoAd(AdType::AirDrop);
    g.Run("wait 0.2");
    // The second request arrives 0.2 s into the first video and takes over its result. When the
    // break ends only "double" is added, and the air drop gets no callback.
    sdk.PlayVideoAd(AdType::EndDoubleReward);  // before the first video closed
    g.FinishBreak();
    EXPECT_EQ(calls, (std::vector<std::string>{"no double", "double"}));

    std::string err;
    // Execute is called directly because the test needs the result code and the error text. A
    // missing argument is refused just like an unknown one.
    EXPECT_EQ(g.driver->Execute("ad maybe", err), Driver::Result::Error);
    EXPECT_EQ(err, "ad takes success, fail or none");
    EXPECT_EQ(g.driver->Execute("ad", err), Driver::Result::Error);
}

TEST(GameManagerScenario, ARevivePaidByVideoOrLostWithIt) {
    for (const char* outcome : {"success", "fail"}) {
        // Each outcome gets a game of its own, so the run count starts at 0: a paid revive leaves
        // it there, a failed video ends the run and makes it 1.
        Game g;
        g.Run("wait 0.5");
        GameManager& gm = g.Gm();
        SDKManager& sdk = *g.app->Context().sdk;
        // What the revive offer registers for its code.
        Connection revive = sdk.ConnectAdHandlers(
            11, [&gm] { gm.ReviveOK(); }, [&gm] { gm.ReviveCancel(); });
        gm.ChooseMode(GameMode::Level);
        gm.StartGame();
        g.Run("wait 1");
        // The runner's death handling decides to offer the revive.
        gm.GameRevive();
        g.Run(std::string("ad ") + outcome);
        sdk.PlayVideoAd(AdType::Revive);
        g.FinishBreak();
        // Gives the engine frames in which to remove the replaced runner, so the tag search below
        // finds a single one.
        g.Run("wait 1");
        const bool revived = std::string(outcome) == "success";
        EXPECT_FALSE(gm.Run().isReviveShow);
        EXPECT_EQ(g.Dump()["state"], revived ? "Playing" : "GameOver") << outcome;
        EXPECT_EQ(g.Statics().GameCount, revived ? 0 : 1) << outcome;
        EXPECT_EQ(g.app->Context().engine.FindAllWithTag("Player").size(), 1u) << outcome;
    }
}

}  // namespace
}  // namespace mr

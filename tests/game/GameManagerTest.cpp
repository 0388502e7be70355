// The game manager's own rules: creation and start, state changes and the end of a run in each
// mode.
#include <gtest/gtest.h>

#include "GameManagerFixture.h"
#include "services/LocalNotifications.h"

namespace mr {
namespace {

using GameManagerTest = testing::GameManagerFixture;

// Covers the game manager's start, its state changes and the ways a run ends. Make builds the
// scene and runs its start, and StartRun resets the run and leads to Playing, except in Battle,
// which waits for GameStartPlay. A finish-line crossing and a death both count the run at once and
// show the end screen after a delay, but the crossing stays in Playing meanwhile while the death
// goes to GameOver immediately. Tests with several cases reuse one scene, so they put the state
// back to Prepare and compare counters with running values.
TEST_F(GameManagerTest, CreationAndStartOnAnEmptyStore) {
    Make();
    EXPECT_EQ(t.ctx->gameManager, gm);
    EXPECT_EQ(t.engine.targetFrameRate, 60);
    EXPECT_FALSE(t.engine.vSync);
    EXPECT_EQ(t.prefs->GetString("QIM_CURRENT_CHARACTER"), "001");
    EXPECT_EQ(gm->Run().currentTheme, E_WorldTheme::Japan);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->characterId, "001");
    EXPECT_EQ(Player()->WorldPosition(), (Vec3{2, 0.6f, -2}));
    EXPECT_FALSE(Player()->isAI);
    EXPECT_EQ(gm->GetGameState(), GameState::Prepare);
    EXPECT_TRUE(changes.empty()) << "the start sets Prepare without an event";
    EXPECT_EQ(ground.builds, 1);
    // A first start is a new day: the tickets are restored and shown.
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"merge.Show", "merge.PlayNum 3/3 5/5"}));
    EXPECT_EQ(levelData.TodayEndlessPlayNum(), 3);
    // The start also records the day, which is what keeps a second load on the same date from
    // refilling the tickets.
    EXPECT_EQ(t.Saved("GetDailyGiftDay").empty(), false);
}

TEST_F(GameManagerTest, ANewDayRestoresTheTicketsAndTheSameDayDoesNot) {
    levelData.SetTodayEndlessPlayNum(0);
    levelData.SetTodayBattlePlayNum(1);
    // With today's date already stored, the start looks like a later load on the same day, so the
    // used-up tickets 0 and 1 must stay as they are.
    t.prefs->SetString("GetDailyGiftDay", DailyTimers::FormatDate(ToCivil(t.device.clock.NowMs()).date));
    Make();
    EXPECT_EQ(levelData.TodayEndlessPlayNum(), 0);
    EXPECT_EQ(levelData.TodayBattlePlayNum(), 1);
    t.engine.ClearScene();
    // 86400000 ms is exactly 24 hours, so the date changes whatever time of day the clock shows.
    // The next start then refills to 3 and 5.
    t.device.clock.AdvanceMs(86400000);
    Make();
    EXPECT_EQ(levelData.TodayEndlessPlayNum(), 3);
    EXPECT_EQ(levelData.TodayBattlePlayNum(), 5);
}

TEST_F(GameManagerTest, TheChosenCharacterDecidesTheThemeAndAnUnknownOneFallsBack) {
    t.prefs->SetString("QIM_CURRENT_CHARACTER", "014");
    Make();
    EXPECT_EQ(gm->Run().currentTheme, E_WorldTheme::Christmas);
    EXPECT_EQ(Player()->characterId, "014");
    t.prefs->SetString("QIM_CURRENT_CHARACTER", "");
    // Calling InitPlayer directly repeats just the runner's creation, without building the scene
    // again.
    gm->InitPlayer();
    EXPECT_EQ(t.prefs->GetString("QIM_CURRENT_CHARACTER"), "001") << "an empty id is stored as 001";
    t.prefs->SetString("QIM_CURRENT_CHARACTER", "404");
    gm->InitPlayer();
    ASSERT_NE(Player(), nullptr) << "an id the build does not know still gives a runner";
    EXPECT_EQ(Player()->characterId, "001");
    EXPECT_TRUE(t.log.Contains("no runner for character \"404\""));
}

TEST_F(GameManagerTest, RemindersOnlyOnTheFirstLoadAndFromUnitLevelSix) {
    // The list is process state and outlives ClearScene, so the reference stays good across all
    // three scenes. It also has to be emptied by hand before the last load.
    auto& pending = t.process.Get<RecordedNotifications>().pending;
    // One below the limit, so even a first load registers nothing.
    mergeData.SetUnlockPlaneLevel(5);
    Make();
    EXPECT_TRUE(pending.empty());
    t.engine.ClearScene();
    mergeData.SetUnlockPlaneLevel(6);
    Make();
    EXPECT_FALSE(pending.empty());
    const size_t scheduled = pending.size();
    // The last reminder is due after 2880 minutes, which is 48 hours.
    EXPECT_EQ(pending.back().delay, std::chrono::minutes(2880));
    t.engine.ClearScene();
    t.process.Get<GameManagerStatics>().GameCount = 1;  // a run has ended since the app started
    pending.clear();
    Make();
    EXPECT_TRUE(pending.empty()) << "later loads register nothing (had " << scheduled << ")";
}

TEST_F(GameManagerTest, EveryStateChangeRaisesTheEventOnce) {
    Make();
    // Make has already left the state at Prepare, so setting it again is no change and raises
    // nothing.
    gm->SetGameState(GameState::Prepare);
    EXPECT_TRUE(changes.empty());
    gm->SetGameState(GameState::Playing);
    gm->SetGameState(GameState::Playing);
    gm->SetGameState(GameState::GameOver);
    // Each pair is the new state followed by the old one. The repeated Playing leaves no entry, so
    // three calls give two events.
    EXPECT_EQ(changes,
              (std::vector<std::pair<GameState, GameState>>{{GameState::Playing, GameState::Prepare},
                                                            {GameState::GameOver, GameState::Playing}}));
}

TEST_F(GameManagerTest, StartingARunResetsItAndShowsTheHud) {
    // Added before Make so that the fade at the scene's start is counted too.
    auto* fade = t.engine.Root().Add<testing::FakeFade>();
    Make();
    // Coins, gems, flags and a helper count are left over on purpose; otherwise the zeros checked
    // after StartRun could simply be untouched defaults.
    gm->Collect(RunPickup::Coin, 40);
    gm->Collect(RunPickup::Gem, 2);
    gm->GameRevive();
    gm->GameSuccess(true);
    gm->EnterCameraStop();
    gm->Statics().HelperCount = 3;
    IRunner* oldRunner = gm->Run().mPlayerController;
    StartRun(GameMode::Level);
    EXPECT_EQ(gm->Run().gameCoin, 0);
    EXPECT_EQ(gm->Run().gameGem, 0);
    EXPECT_FALSE(gm->Run().hasRevive || gm->Run().levelSuccess || gm->Run().levelCameraStop);
    EXPECT_EQ(gm->HelperCount(), 0);
    EXPECT_NE(gm->Run().mPlayerController, oldRunner);
    EXPECT_TRUE(oldRunner->IsDestroying());
    // The ground is built once by the start and once more for the run.
    EXPECT_EQ(ground.builds, 2);
    // StartRun empties the log before the run begins, so the start's own merge.Show is not in the
    // list.
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"merge.Hide", "hud.Show"}));
    EXPECT_EQ(gm->GetGameState(), GameState::Playing);
    EXPECT_EQ(fade->loadings, 1);
    EXPECT_EQ(fade->fades, 2) << "once at the start, once when the run begins";
}

TEST_F(GameManagerTest, BattleWaitsForTheOpponentSearch) {
    Make();
    StartRun(GameMode::Battle);
    EXPECT_EQ(gm->GetGameState(), GameState::Prepare);
    // Set for as long as the search lasts; GameStartPlay clears it when it moves the state to
    // Playing.
    EXPECT_TRUE(gm->Statics().IsConnectOtherPlayer);
    EXPECT_EQ(screens.calls.back(), "hud.StartConnect");
    // The search picks the opponent, creates it and lets the runners go.
    gm->ChooseRival("009");
    gm->AddPlayAI();
    ASSERT_NE(Opponent(), nullptr);
    EXPECT_EQ(Opponent()->characterId, "009");
    EXPECT_TRUE(Opponent()->isAI);
    EXPECT_EQ(Opponent()->WorldPosition(), (Vec3{3, 0.6f, -3}));
    gm->GameStartPlay();
    EXPECT_EQ(gm->GetGameState(), GameState::Playing);
    EXPECT_FALSE(gm->Statics().IsConnectOtherPlayer);
}

TEST_F(GameManagerTest, AFinishLineCrossingEndsTheRunTwoSecondsLater) {
    struct Case {
        GameMode mode;
        bool playerCrossed;
        const char* endScreen;
    } cases[] = {
        {GameMode::Level, true, "end.Win"},
        {GameMode::Battle, true, "end.Win"},
        {GameMode::Battle, false, "end.Loss"},  // the opponent was first: the level still rises
    };
    Make();
    int level = levelData.GameLevel();
    int count = gm->GameCount();
    for (const auto& c : cases) {
        // The previous case ended in GameOver, so the state is put back before the next run
        // starts.
        gm->SetGameState(GameState::Prepare);
        StartRun(c.mode);
        // Battle needs this call to reach Playing; a Level run is already there and is not
        // disturbed by it.
        gm->GameStartPlay();
        gm->GameSuccess(c.playerCrossed);
        EXPECT_TRUE(gm->Run().levelSuccess);
        // Level and run count rise at the crossing, not with the end screen. Three cases therefore
        // add three to each.
        EXPECT_EQ(levelData.GameLevel(), ++level);
        EXPECT_EQ(gm->GameCount(), ++count);
        // Always reports the player, so in the last case it also checks that a late crossing
        // cannot turn the loss into a win.
        gm->GameSuccess(true);  // a second runner over the line
        EXPECT_EQ(levelData.GameLevel(), level) << "one crossing per run counts";
        // The steps bracket the two-second delay: still Playing at 1.9 s, GameOver by 2.05 s.
        t.Run(1.9);
        EXPECT_EQ(gm->GetGameState(), GameState::Playing);
        t.Run(0.15);
        EXPECT_EQ(gm->GetGameState(), GameState::GameOver);
        // Compares the last two calls in order: the HUD has to be hidden before the end screen is
        // shown.
        EXPECT_EQ(std::vector<std::string>(screens.calls.end() - 2, screens.calls.end()),
                  (std::vector<std::string>{"hud.Hide", c.endScreen}));
        EXPECT_EQ(screens.Count("end.Win") + screens.Count("end.Loss"), 1);
    }
}

TEST_F(GameManagerTest, ADeathEndsTheRunHalfASecondLaterOnce) {
    struct Case {
        GameMode mode;
        bool opponentDies;
        const char* endScreen;
    } cases[] = {
        {GameMode::Level, false, "end.Loss"},
        {GameMode::Endless, false, "end.Win"},  // Endless always ends in the success form
        {GameMode::Battle, false, "end.Loss"},
        {GameMode::Battle, true, "end.Win"},
    };
    Make();
    for (const auto& c : cases) {
        gm->SetGameState(GameState::Prepare);
        StartRun(c.mode);
        // Battle needs a real opponent here, because the last case lets that runner die instead of
        // the player's.
        if (c.mode == GameMode::Battle) gm->AddPlayAI();
        gm->GameStartPlay();
        // Read after the start, so the increase seen below comes from the death alone.
        const int count = gm->GameCount();
        HeadlessRunner* dying = c.opponentDies ? Opponent() : Player();
        // The test only kills the runner; the runner's death reaches the game manager and ends the
        // run within this call.
        dying->Die();
        EXPECT_EQ(gm->GetGameState(), GameState::GameOver);
        EXPECT_EQ(gm->GameCount(), count + 1);
        gm->GameOver();  // a second end (the other side's death, a late revive answer)
        EXPECT_EQ(gm->GameCount(), count + 1);
        // The steps bracket the half-second delay: no end screen at 0.45 s, exactly one by 0.55 s
        // even though GameOver was called again.
        t.Run(0.45);
        EXPECT_EQ(screens.Count(c.endScreen), 0);
        t.Run(0.1);
        EXPECT_EQ(screens.Count("end.Win") + screens.Count("end.Loss"), 1);
        EXPECT_EQ(screens.calls.back(), c.endScreen);
    }
}

}  // namespace
}  // namespace mr

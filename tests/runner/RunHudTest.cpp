// The in-run HUD as the player sees it through the headless driver: what each mode shows, and the
// Battle opponent search's draws of the rival's character and rank.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/LevelDataManager.h"
#include "game/CoinManager.h"
#include "game/GameManager.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/screen/MergeScreenControls.h"
#include "merge/screen/TopBar.h"
#include "runner/GamePanel.h"
#include "runner/GroundManager.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "support/GameSession.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"
#include "ui/UiTween.h"

namespace mr {
namespace {

// Plays whole runs through a headless session and compares what the HUD reports with what the game
// holds. HudGame starts a session from seeded preferences and a seeded random generator. Tests
// then steer it with text commands such as "tap" and "wait", change the wallet, the runners or the
// helper count directly where playing up to that state would take long, and read the panel back
// through Shown(). Sessions are built inside the loops over modes and seeds, so nothing stored or
// drawn in one case reaches the next. The rank and character rules are also checked through
// GamePanel's static functions, apart from any session.
struct HudGame : testing::GameSession {
    explicit HudGame(PrefMap seed = {}, uint64_t rng = 5)
        : GameSession({.seedValues = std::move(seed), .seed = rng}) {}
    GameManager& Gm() { return *Ctx().gameManager; }
    GamePanel& Hud() { return *As<GamePanel>(Gm().Screens().gamePanel); }
};

TEST(RunHudTest, EachModeShowsItsOwnHud) {
    struct Case {
        const char* button;
        bool score, best, pause, progress, energy, battleRows;
    };
    // Only Level shows progress, only Endless shows the best score and the pause button, and
    // Battle gives up score and energy for its two rows.
    const Case cases[] = {
        {"ButtonPlayGameLevel", true, false, false, true, true, false},
        {"ButtonPlayEndless", true, true, true, false, true, false},
        {"ButtonPlayBattle", false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        HudGame g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
        g.Do(std::string("tap ") + c.button);
        GamePanel& hud = g.Hud();
        EXPECT_EQ(hud.Shown().scoreLabel.visible, c.score);
        EXPECT_EQ(hud.Shown().charNumObj.visible, c.score) << "the helper count goes with the score";
        EXPECT_EQ(hud.Shown().topScoreLabel.visible, c.best);
        EXPECT_EQ(hud.Shown().pauseButton.visible, c.pause);
        EXPECT_EQ(hud.Shown().levelProgress.visible, c.progress);
        EXPECT_EQ(hud.Shown().playerEnergyObj.visible, c.energy);
        // Both counters say what they count: the energy bar and the helpers have their icons.
        const GamePanel::View shown = hud.Shown();
        // Presence and sprite are required in every mode, Battle included, where the icon is
        // hidden; only visibility follows the mode.
        const ui::WidgetView energyIcon = shown.playerEnergyIcon;
        ASSERT_TRUE(energyIcon.present);
        EXPECT_EQ(energyIcon.visible, c.energy);
        EXPECT_EQ(energyIcon.spriteName, "icon_skill_fill");
        const ui::WidgetView helperIcon = shown.helperIcon;
        ASSERT_TRUE(helperIcon.present);
        EXPECT_EQ(helperIcon.visible, c.score);
        EXPECT_EQ(hud.Shown().battleScoreObj.visible, c.battleRows);
        // A separate widget from levelProgress: it stays hidden even in Level mode, where
        // levelProgress is visible.
        EXPECT_FALSE(hud.Shown().levelProgressObj.visible);
        EXPECT_EQ(hud.Shown().helperLabel.text, "0");
        if (c.battleRows) {
            EXPECT_EQ(hud.Shown().playerScoreIcon.spriteName, "char_" + g.Gm().CurrentCharacterIndex());
            // Read straight after the tap, before the search has had time to settle on a rival, so
            // the icon is still the "000" one and the score is 0.
            EXPECT_EQ(hud.Shown().otherPlayerScoreIcon.spriteName, "char_000");
            EXPECT_EQ(hud.Shown().otherPlayerBattleScore.text, "0");
            EXPECT_FALSE(hud.Shown().playerBattleFullTag.visible);
            EXPECT_FLOAT_EQ(hud.Shown().otherplayerBattleProgress.value, 0);
        }
    }
}

TEST(RunHudTest, TheBoardsCoinPanelMakesWayWhileTheHudIsUpAndComesBackAfterTheRun) {
    for (const char* button : {"ButtonPlayGameLevel", "ButtonPlayEndless", "ButtonPlayBattle"}) {
        SCOPED_TRACE(button);
        HudGame g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
        auto* controls = As<MergeScreenControls>(MergeScreenOf(g.Ctx())->Find("MergeScreenControls"));
        ASSERT_NE(controls, nullptr);
        // Held by reference across the run, so each later Shown() reads the same bar in its
        // current state.
        const TopBar& top = controls->Top();
        EXPECT_TRUE(top.Shown().coinPanel) << "on the board";
        g.Do(std::string("tap ") + button);
        EXPECT_FALSE(top.Shown().coinPanel) << "the HUD is up";
        EXPECT_FALSE(g.Ctx().Merge().Labels().coinPanelVisible);
        // Ends the run directly instead of steering the runner to its death; the wait then gives
        // the end panel time to replace the HUD.
        g.Gm().GameOver();
        g.Do("wait 0.6");
        ASSERT_TRUE(g.DialogOpen("EndPanel"));
        EXPECT_FALSE(g.DialogOpen("GamePanel"));
        EXPECT_TRUE(top.Shown().coinPanel) << "back once the HUD has gone";
    }
}

TEST(RunHudTest, HelpersPickedUpShowInTheHelperCount) {
    HudGame g;
    g.Do("tap ButtonPlayGameLevel");
    // Sets the count without a helper on the field, so this covers only the path from the manager
    // to the label, which gets a few frames to follow.
    g.Gm().SetHelperCount(2);
    g.Do("wait 0.05");
    EXPECT_EQ(g.Hud().Shown().helperLabel.text, "2");
}

TEST(RunHudTest, AHelperTakenOnTheFieldCountsInTheHudAsItJoinsTheChain) {
    HudGame g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    g.Do("tap ButtonPlayGameLevel");
    // The step target read below means something only once the runner is rolling, which the
    // Moving() check confirms.
    g.UntilRunnersGo();
    g.Do("wait 0.05");
    GamePanel& hud = g.Hud();
    ASSERT_TRUE(hud.Shown().helperLabel.visible);
    EXPECT_EQ(hud.Shown().helperLabel.text, "0");
    auto& ground = *As<GroundManager>(g.Gm().Screens().ground);
    const auto& runner = *PlayerRunner(g.Gm().Run());
    ASSERT_TRUE(runner.Moving());
    // On the tile after the one it is rolling onto (the first rows are plain tiles).
    const Vec3 cell = runner.StepTarget() + runner.NextMove();
    ASSERT_NE(ground.PutOnTile(TileThing::Helper, static_cast<int>(cell.x), static_cast<int>(cell.z)),
              nullptr);
    // Placing a helper must not count it; the number may change only when the runner reaches it.
    EXPECT_EQ(hud.Shown().helperLabel.text, "0");
    g.Do("wait 0.8");
    // Checks the chain itself first, so the label is compared with a helper that really joined.
    ASSERT_EQ(g.Gm().Run().followers.size(), 1u);
    EXPECT_EQ(hud.Shown().helperLabel.text, "1");
}

TEST(RunHudTest, TheWalletCounterPulsesOnEveryChange) {
    HudGame g;
    g.Do("tap ButtonPlayGameLevel");
    GamePanel& hud = g.Hud();
    // Lets any pulse from the HUD's opening run out, so the one seen below can only come from the
    // added coin.
    g.Do("wait 0.5");
    EXPECT_FALSE(hud.GoldLabelTween().Playing());
    const int before = g.Ctx().Coins().Coins();
    g.Ctx().Coins().AddCoins(1);
    // No frame passes between the change and this check, so the label must be updated by the
    // change itself.
    EXPECT_EQ(hud.Shown().goldLabel.text, std::to_string(before + 1));
    EXPECT_TRUE(hud.GoldLabelTween().Playing());
    g.Do("wait 0.5");
    EXPECT_FALSE(hud.GoldLabelTween().Playing());
    g.Ctx().Coins().AddCoins(1);
    EXPECT_TRUE(hud.GoldLabelTween().Playing()) << "every change pulses again";
}

// The run wallet's one counter is the HUD's: shown with the HUD, following the wallet, pulsing on
// each change unless the player asks for less motion.
TEST(RunHudTest, EveryChangeOfTheRunWalletPulsesTheCounterUnlessThePlayerAsksForLessMotion) {
    for (bool reducedMotion : {false, true}) {
        SCOPED_TRACE(reducedMotion ? "reduced motion" : "motion");
        testing::GameSession game(
            {.seedValues = {{CoinManager::KEY_COINS, "12"}}, .reducedMotion = reducedMotion});
        GameContext& ctx = game.Ctx();
        auto& hud = *As<GamePanel>(ctx.Game().Screens().gamePanel);
        EXPECT_FALSE(hud.Shown().goldLabel.visible) << "no run on the board";
        game.Do("tap ButtonPlayGameLevel");
        EXPECT_TRUE(hud.Shown().goldLabel.visible);
        EXPECT_EQ(hud.Shown().goldLabel.text, "12");
        EXPECT_FALSE(hud.GoldLabelTween().Playing());

        // From 12 the wallet goes to 13, 14 and then 9, so spending is covered as well as gaining.
        // The short wait leaves the counter still enlarged when the next change arrives.
        for (int amount : {1, 1, -5}) {
            ctx.Coins().AddCoins(amount);
            EXPECT_EQ(hud.Shown().goldLabel.text, std::to_string(ctx.Coins().Coins()));
            EXPECT_EQ(hud.GoldLabelTween().Playing(), !reducedMotion) << "restarted by the change";
            game.Do("wait 0.05");
            if (reducedMotion)
                EXPECT_EQ(hud.Shown().goldLabel.localScale.x, 1.0f);
            else
                EXPECT_GT(hud.Shown().goldLabel.localScale.x, 1.0f) << "grown, settling back";
        }
        game.Do("wait 0.5");
        // The scale must return to exactly 1, or repeated pulses would leave the label larger than
        // it started.
        EXPECT_EQ(hud.Shown().goldLabel.localScale.x, 1.0f);
        EXPECT_FALSE(hud.GoldLabelTween().Playing());
        ctx.Game().GameOver();
        game.Do("wait 0.6");
        EXPECT_FALSE(hud.Shown().goldLabel.visible);
    }
}

TEST(RunHudTest, TheOpponentsRankIsOneBelowEqualOrOneAboveInsideTheRanks) {
    struct Case {
        int rank, low, high;
    };
    // The lowest rank, the highest and one in the middle: 1 cannot go down and 21 cannot go up,
    // while 10 reaches both neighbours.
    for (const Case c : {Case{1, 1, 2}, Case{21, 20, 21}, Case{10, 9, 11}}) {
        SCOPED_TRACE(c.rank);
        std::set<int> seen;
        // The three draws cover each outcome, and the set keeps them sorted, so its first and last
        // entries are the bounds: 9, 10 and 11 for rank 10.
        for (int draw = 0; draw < 3; ++draw) seen.insert(GamePanel::OpponentRank(c.rank, draw));
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
        // And through the search itself, on a few seeds.
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            // The stored stars must fit the stored rank. The table counts from 0, so rank 21 reads
            // entry 20.
            HudGame g(
                PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "3"},
                        {LevelDataManager::KEY_BATTLE_PLAY_LEVEL, std::to_string(c.rank)},
                        {LevelDataManager::KEY_BATTLE_STAR_NUM,
                         std::to_string(LevelDataManager::LEVEL_STAR_NUM[static_cast<size_t>(c.rank - 1)])}},
                seed);
            g.Do("tap ButtonPlayBattle");
            g.Do("wait 3.6");
            const int rival = g.Ctx().levelData.OtherPlayerBattleLevel;
            // One seed gives one draw, so only the range can be required here.
            EXPECT_GE(rival, c.low);
            EXPECT_LE(rival, c.high);
            EXPECT_EQ(g.Hud().Shown().otherPlayerBattleLevel.key, LevelDataManager::BattleLevelKey(rival));
        }
    }
}

TEST(RunHudTest, TheOpponentsCharacterIsDrawnUpToTwoLevelsAboveTheBoard) {
    struct Case {
        int u, bound;
    };
    // The bound is two above up to 31, which gives 33; from 32 on it is the level itself.
    for (const Case c : {Case{1, 3}, Case{10, 12}, Case{31, 33}, Case{32, 32}, Case{35, 35}})
        EXPECT_EQ(GamePanel::OpponentCharacterBound(c.u), c.bound) << c.u;
    // A fresh board has produced only level 1: the rival is "001", "002" or "003".
    std::set<std::string> rivals;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        HudGame g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "3"}}, seed);
        g.Do("tap ButtonPlayBattle");
        g.Do("wait 3.6");
        rivals.insert(g.Gm().Run().CurrentAICharacterIndex);
    }
    for (const std::string& id : rivals) EXPECT_TRUE(id == "001" || id == "002" || id == "003") << id;
    // More than one rival over the twelve seeds shows that the character is drawn and not fixed.
    EXPECT_GT(rivals.size(), 1u);
}

// A lead runner's body can leave the field before the run ends (a runner falling through the same
// hole takes it): its energy bar empties instead of reading a runner that is gone.
TEST(RunHudTest, ABattleBarEmptiesWhenItsRunnersBodyLeavesTheField) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "player" : "rival");
        HudGame g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
        g.Do("tap ButtonPlayBattle");
        GameManager& gm = g.Gm();
        GamePanel& hud = g.Hud();
        // The search finds the rival and counts down.
        for (int i = 0; i < 100 && (hud.Connecting() || gm.GetGameState() != GameState::Playing); ++i)
            g.Do("wait 0.1");
        ASSERT_EQ(gm.GetGameState(), GameState::Playing);
        // A reference to the run's own pointer, not a copy, so the later null check sees the run
        // let go of the runner.
        IRunner* const& lead = player ? gm.Run().mPlayerController : gm.Run().otherPlayerController;
        auto* runner = As<PlayerController>(lead);
        ASSERT_NE(runner, nullptr);
        const auto bar = [&] {
            return player ? hud.Shown().playerBattleProgress : hud.Shown().otherplayerBattleProgress;
        };
        // Gives the bar a value above zero first; otherwise the empty bar at the end would prove
        // nothing.
        runner->theNumGetEnergyInBattle = 2;
        g.Do("wait 0.05");
        EXPECT_FLOAT_EQ(bar().value, 2 / LevelDataManager::theMaxGetEnergyInBattle);
        runner->Destroy();
        // The frames after Destroy let the removal take effect and the HUD redraw without the
        // runner.
        g.Do("wait 0.05");
        EXPECT_EQ(lead, nullptr);
        EXPECT_FLOAT_EQ(bar().value, 0);
        EXPECT_FALSE(
            (player ? hud.Shown().playerBattleFullTag : hud.Shown().otherPlayerBattleFullTag).visible);
    }
}

}  // namespace
}  // namespace mr

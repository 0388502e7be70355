// The end of a run as the player meets it through the headless driver: what the end card pays back
// into the board by mode (coins from the score and the board's income, gems, battle boxes and rank
// stars), the two payout controls and their one payout per card, the banner row, the revive offer
// and its count.
#include <gtest/gtest.h>

#include "gfx/Canvas.h"
#include "ui/UiRoot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "runner/EndPanel.h"
#include "runner/LevelStar.h"
#include "runner/PayoutCoinBurst.h"
#include "runner/PlayerController.h"
#include "runner/RevivePanel.h"
#include "runner/RunRunners.h"
#include "services/AnalyticsLog.h"
#include "services/SDKManager.h"
#include "support/GameSession.h"
#include "support/SharePictureCheck.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {
namespace {

// A board save with units at the given (level, place) pairs.
std::string BoardOf(const std::vector<std::pair<int, int>>& units) {
    // Builds the save text by hand, joining entries with commas. {{2, 0}, {1, 2}} becomes
    // {"listPlanes":[{"level":2,"parkingIndex":0},{"level":1,"parkingIndex":2}],"listBoxes":[]};
    // an empty list leaves listPlanes as an empty array.
    std::string s = R"({"listPlanes":[)";
    for (size_t i = 0; i < units.size(); ++i) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        if (i) s += ",";
        s += R"({"level":)" + std::to_string(units[i].first) + R"(,"parkingIndex":)" +
             std::to_string(units[i].second) + "}";
    }
    return s + R"(],"listBoxes":[]})";
}
// Five units earning 9 + 9 + 4 + 4 + 4 = 30 coins a second.
const std::string THIRTY_PER_SECOND = BoardOf({{2, 0}, {2, 1}, {1, 2}, {1, 3}, {1, 4}});

// The session the tests below share: stored values and a random seed go in through the
// constructor, the helpers then start a run, end it and read what the card did. The screen
// accessors dereference straight away, so call them only once the game has that screen.
struct EndGame : testing::GameSession {
    explicit EndGame(PrefMap seed = {}, uint64_t rng = 5, bool reducedMotion = false)
        : GameSession({.seedValues = std::move(seed), .seed = rng, .reducedMotion = reducedMotion}) {}
    GameManager& Gm() { return *Ctx().gameManager; }
    EndPanel& End() { return *As<EndPanel>(Gm().Screens().endPanel); }
    RevivePanel& Revive() { return *As<RevivePanel>(Gm().Screens().revivePanel.Get()); }
    PlayerController& Player() { return *PlayerRunner(Gm().Run()); }
    ScoreManager& Scores() { return *Ctx().scoreManager; }
    int Events(const std::string& key) { return Ctx().process.Get<AnalyticsLog>().Count(key); }
    bool Open(const std::string& name) { return DialogOpen(name); }
    // Starts a run from the board's mode button; a Battle waits out its opponent search.
    void Start(const std::string& button) {
        // Waits one frame at a time, at most 8 * 60 = 480 frames or 8 s, and stops at the first
        // frame that reads Playing. A Level or Endless run that starts sooner therefore loses no
        // play time here. A failed ASSERT leaves only this helper, not the test that called it.
        Do("tap " + button);
        // A Battle first searches for its opponent.
        for (int i = 0; i < 8 * 60 && Dump()["state"] != "Playing"; ++i) Do("wait 0.0166667");
        ASSERT_EQ(Dump()["state"], "Playing");
    }
    // The run ends as lost (or over, in Endless) and the card comes up.
    void Lose() {
        // Ends the run through the manager, so no fall has to be played out first. Every check on
        // the card counts its time from the end of this wait.
        Gm().GameOver();
        Do("wait 0.6");
        ASSERT_TRUE(Open("EndPanel"));
    }
    // The player's runner crossed the finish line; the card comes 2 s later.
    void Win() {
        // Waits 0.05 s more than the two seconds, so that the card is up whichever frame it opens
        // on.
        Gm().GameSuccess(true);
        Do("wait 2.05");
        ASSERT_TRUE(Open("EndPanel"));
    }
    // 64 bits wide because one test fills the wallet to INT64_MAX.
    int64_t Coins() { return Dump()["coins"]; }
    int Gems() { return Dump()["gems"]; }
};

// Lays the 30-a-second board over the caller's values, replacing these two keys if the caller set
// them. The five units stand on places 0 to 4, hence five places.
PrefMap WithBoard(PrefMap values = {}) {
    values["QIM_LIST_PLANES"] = THIRTY_PER_SECOND;
    values["QIM_NUMPLACE"] = "5";
    return values;
}

// ---------------------------------------------------------------- Level

TEST(RunEndTest, ALevelWinPaysAGemPerFollowerPlusOneAndALossNone) {
    // A won Level pays followers + 1 gems: 2 + 1 = 3 and 0 + 1 = 1. The lost case keeps its two
    // followers, so its 0 shows that the result decides and not the size of the chain.
    struct Case {
        bool win;
        int followers;
        const char* gems;
        const char* titleKey;
    };
    for (const Case c : {Case{true, 2, "3", "LABEL_Level_Success"}, Case{true, 0, "1", "LABEL_Level_Success"},
                         Case{false, 2, "0", "LABEL_Level_Fail"}}) {
        SCOPED_TRACE(std::to_string(c.win) + " with " + std::to_string(c.followers));
        EndGame g;
        g.Start("ButtonPlayGameLevel");
        // Followers join directly instead of being picked up on the track, which fixes their
        // number before the run ends.
        for (int i = 0; i < c.followers; ++i) g.Gm().AddPlayFollower("001", false);
        if (c.win)
            g.Win();
        else
            g.Lose();
        EndPanel& end = g.End();
        EXPECT_EQ(end.Shown().gemLabel.text, c.gems);
        EXPECT_EQ(end.Shown().gameLevelLabel.key, c.titleKey);
        {
            // The title is centred on the card, level with the close cross and clear of it.
            g.Do("wait 1");
            const ui::Rect t = end.Shown().gameLevelLabel.rect;
            const auto cross = g.Ctx().ui->TapTarget("ButtonReplay");
            // Guards the dereferences below: without a tap target for the cross there is no
            // rectangle to compare with.
            ASSERT_TRUE(cross);
            EXPECT_NEAR(t.x + t.w / 2, gfx::Canvas::WIDTH / 2.0f, 0.5f);
            EXPECT_NEAR(t.y + t.h / 2, cross->y + cross->h / 2, 4.0f);
            // The gap from the title's right edge to the cross's left edge.
            EXPECT_GE(cross->x - (t.x + t.w), 36.0f);
        }
        // A Level card explains itself with the level tip and pays in coins. The Battle test
        // further down expects the opposite of these four lines.
        EXPECT_TRUE(end.Shown().levelTipObj.visible);
        EXPECT_FALSE(end.Shown().battleTipObj.visible);
        EXPECT_TRUE(end.Shown().coinAnchor.visible);
        EXPECT_FALSE(end.Shown().giftAnchor.visible);
        EXPECT_EQ(end.Shown().successMesh.visible, c.win);
        EXPECT_EQ(end.Shown().failMesh.visible, !c.win);
        // The run's level number is part of the event key; with nothing stored, this run is level
        // 1.
        EXPECT_EQ(g.Events(c.win ? "Level_1_Success" : "Level_1_Fail"), 1);
    }
}

TEST(RunEndTest, CollectTellsAnalyticsOfAFirstRunOnlyWhileTheBoardTutorialIsUnfinished) {
    struct Case {
        const char* mergeStep;
        int events;
    };
    // Step 0 stands for an unfinished board tutorial and expects one event; step 3 counts as
    // finished and expects none.
    for (const Case c : {Case{"0", 1}, Case{"3", 0}}) {
        SCOPED_TRACE(c.mergeStep);
        EndGame g({{"TutorialMergeStep", c.mergeStep}, {LevelDataManager::KEY_GAME_LEVEL, "2"}});
        g.Start("ButtonPlayGameLevel");
        g.Lose();
        g.Do("tap ButtonGetRewardToReplay");
        EXPECT_EQ(g.Events("TutorialGameEndReplay"), c.events);
        // The payout lock also covers the analytics event, so the count must stay where the first
        // tap left it.
        g.Do("tap ButtonGetRewardToReplay");
        EXPECT_EQ(g.Events("TutorialGameEndReplay"), c.events) << "a second tap pays and tells nothing";
    }
}

TEST(RunEndTest, CollectPaysTheCoinsOfTheScoreAndTheGemsAndTheBoardHasThemAfterTheReload) {
    EndGame g(WithBoard({{LevelDataManager::KEY_GAME_LEVEL, "6"}}));
    // The reward is worked out from the board's income, so the 750 below holds only if the seeded
    // units really earn 30.
    ASSERT_EQ(g.Dump()["income"], 30);
    g.Start("ButtonPlayEndless");
    g.Scores().AddScore(250);
    g.Lose();
    EndPanel& end = g.End();
    EXPECT_EQ(end.rewardCoin, 750) << "250 points x 0.1 x 30 coins a second";
    EXPECT_EQ(end.Shown().coinLabel.text, "750");
    EXPECT_EQ(end.Shown().gemLabel.text, "2") << "an Endless run pays its gems + 2";
    EXPECT_EQ(end.Shown().highscoreLabel.text, "TOP 250");
    // Balances and load count are read just before the tap, so that what follows can be checked as
    // differences.
    const int64_t coins = g.Coins();
    const int gems = g.Gems();
    const int loads = g.Dump()["sceneLoads"];
    g.Do("tap ButtonGetRewardToReplay");
    EXPECT_EQ(g.Gems(), gems + 2);
    // The board goes on earning, so the payment can only be bounded. At 30 coins a second the
    // slack of 200 covers more than six seconds of income, yet is far too small to hide a second
    // payout of 750.
    const int64_t paid = g.Coins() - coins;
    EXPECT_GE(paid, 750);
    EXPECT_LT(paid, 750 + 200) << "only the board's own income ticks on top";
    // Taps both controls again, as they share one lock: neither may pay once the other has.
    g.Do("tap ButtonGetRewardToReplay");
    g.Do("tap ButtonAdsToReplay");
    EXPECT_EQ(g.Gems(), gems + 2) << "one payout per card";
    g.Do("wait 1.5");
    auto d = g.Dump();
    // Exactly one more load: the extra taps must not start a second reload.
    EXPECT_EQ(d["sceneLoads"], loads + 1);
    EXPECT_TRUE(g.Open("MergePanel"));
    EXPECT_GE(static_cast<int64_t>(d["coins"]), coins + 750) << "the coins are on the board after the reload";
    EXPECT_EQ(d["gems"], gems + 2);
}

TEST(RunEndTest, TheCoinSkillSetsTheShareOfTheScoresCoinsTheCardPays) {
    // Level 1 pays 100 %, and the other rows fit one more percent per level: level 51 gives 150 %,
    // 750 x 1.5 = 1125, and level 1001 gives 1100 %, 750 x 11 = 8250. From a thousand up the label
    // shortens the figure with a k, while rewardCoin keeps the exact amount.
    struct Case {
        int coinLevel;
        int64_t reward;  // 250 points x 0.1 x 30 coins a second = 750 at 100 %
        const char* shown;
    } cases[] = {{1, 750, "750"}, {51, 1125, "1.12k"}, {1001, 8250, "8.25k"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("coin level " + std::to_string(c.coinLevel));
        EndGame g(WithBoard({{LevelDataManager::KEY_GAME_LEVEL, "6"},
                             {LevelDataManager::KEY_SKILL_COIN_LEVEL, std::to_string(c.coinLevel)}}));
        g.Start("ButtonPlayEndless");
        g.Scores().AddScore(250);
        g.Lose();
        EXPECT_EQ(g.End().rewardCoin, c.reward);
        EXPECT_EQ(g.End().Shown().coinLabel.text, c.shown);
        // Read after the card is up and right before the tap, which keeps the income that gets
        // mixed into the difference small.
        const int64_t coins = g.Coins();
        g.Do("tap ButtonGetRewardToReplay");
        const int64_t paid = g.Coins() - coins;
        EXPECT_GE(paid, c.reward);
        EXPECT_LT(paid, c.reward + 200) << "only the board's own income ticks on top";
    }
}

TEST(RunEndTest, AHugeCoinBonusDoubledByTheVideoFillsTheWalletToTheTopInsteadOfWrapping) {
    // Four units of the last level earn over a trillion coins a second; the coin skill at its
    // stored top takes the reward past the 64-bit range, where it stops.
    EndGame g({{"QIM_LIST_PLANES", BoardOf({{35, 0}, {35, 1}, {35, 2}, {35, 3}})},
               {"QIM_UNLOCK_PLANE_LEVEL", "35"},
               {LevelDataManager::KEY_SKILL_COIN_LEVEL, std::to_string(INT_MAX)}});
    g.Start("ButtonPlayGameLevel");
    g.Scores().SetScore(1000);
    // Eleven coins are one more than the Collect layout takes, so the card comes up in its double
    // layout, which the check below needs.
    g.Gm().Collect(RunPickup::Coin, 11);
    g.Lose();
    // 1000 points x 0.1 x a trillion is already 10^14. The skill at INT_MAX percent multiplies
    // that by about 2 x 10^7, giving some 10^21, while 64 bits end near 9.2 x 10^18. The reward
    // has to stop at the top instead of turning negative.
    EXPECT_EQ(g.End().rewardCoin, INT64_MAX);
    ASSERT_TRUE(g.End().Shown().doubleCoinAnchor.visible);
    // The video's outcome is set before the tap that starts it. Doubling the reward and adding it
    // to the wallet would each overflow here, so both steps have to stop at the limit.
    g.Do("ad success");
    g.Do("tap ButtonAdsToReplay");
    g.FinishBreak();
    g.Do("wait 1");
    EXPECT_EQ(g.Coins(), INT64_MAX) << "the wallet stops at the top";
}

TEST(RunEndTest, TheDoubleRewardVideoPaysTwiceAndAFailedOneReleasesThePayout) {
    EndGame g(WithBoard());
    g.Start("ButtonPlayGameLevel");
    g.Scores().SetScore(250);
    g.Gm().Collect(RunPickup::Coin, 11);
    g.Lose();
    ASSERT_TRUE(g.End().Shown().doubleCoinAnchor.visible);
    // One baseline serves both attempts. The final bounds therefore also cover the income earned
    // while the failed video was waited out.
    const int64_t coins = g.Coins();
    g.Do("ad fail");
    g.Do("tap ButtonAdsToReplay");
    EXPECT_EQ(g.Events("AdsDoubleCoin"), 1);
    // getReward is set as soon as the video is asked for, not when it pays; that is what blocks
    // the other control in the meantime.
    EXPECT_TRUE(g.End().getReward);
    // The video fails: nothing paid, both controls work again.
    g.Do("wait 0.6");
    // The failure has to clear the lock again, or the player could neither retry nor collect.
    EXPECT_FALSE(g.End().getReward);
    EXPECT_LT(g.Coins() - coins, 200) << "nothing paid but the board's own income";
    // With the 0.6 s before, this makes 1.8 s since the tap, longer than the 1.5 s in which a paid
    // card gives way to the board.
    g.Do("wait 1.2");
    ASSERT_TRUE(g.Open("EndPanel")) << "a failed video does not leave the card";
    g.Do("ad success");
    g.Do("tap ButtonAdsToReplay");
    g.FinishBreak();
    EXPECT_EQ(g.Events("AdsDoubleCoinSuccess"), 1);
    // Measured from before the failed attempt: 2 x 750 = 1500 and no more than income on top, so
    // the failure added nothing late either.
    const int64_t paid = g.Coins() - coins;
    EXPECT_GE(paid, 1500) << "750 twice over";
    EXPECT_LT(paid, 1500 + 200);
    g.Do("wait 1.5");
    EXPECT_TRUE(g.Open("MergePanel"));
}

TEST(RunEndTest, TenCoinsPickedUpShowTheCollectLayoutAndElevenTheDoubleLayout) {
    // Ten and eleven sit on either side of the limit, and zero checks that an empty pick-up count
    // falls on the Collect side. Just one of the two layouts may be visible at a time.
    for (const auto& [picked, doubled] : {std::pair{10, false}, std::pair{11, true}, std::pair{0, false}}) {
        SCOPED_TRACE(picked);
        EndGame g;
        g.Start("ButtonPlayGameLevel");
        g.Gm().Collect(RunPickup::Coin, picked);
        g.Lose();
        EXPECT_EQ(g.End().Shown().addCoinAnchor.visible, !doubled);
        EXPECT_EQ(g.End().Shown().doubleCoinAnchor.visible, doubled);
    }
}

// ---------------------------------------------------------------- Battle

PrefMap Rank(int rank, int stars) {
    // Stores a Battle rank with its stars and a matching star total: the table entry for the rank
    // plus the stars held. Ranks count from 1 and the table from 0, so rank 3 reads entry 2. A
    // rank below 1 would index outside the table.
    return {{LevelDataManager::KEY_GAME_LEVEL, "3"},
            {LevelDataManager::KEY_BATTLE_PLAY_LEVEL, std::to_string(rank)},
            {LevelDataManager::KEY_BATTLE_PLAY_LEVEL_STAR, std::to_string(stars)},
            {LevelDataManager::KEY_BATTLE_STAR_NUM,
             std::to_string(LevelDataManager::LEVEL_STAR_NUM[static_cast<size_t>(rank - 1)] + stars)}};
}

TEST(RunEndTest, ABattleLossPaysTwoGemsAndTakesAStarAWinAddsAStarAndABattleBox) {
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win);
        EndGame g(Rank(3, 1));
        g.Start("ButtonPlayBattle");
        // Four gems picked up tell the two payouts apart: a win pays 4 + 2 = 6, a loss a flat 2
        // without the gems of the run.
        g.Gm().Collect(RunPickup::Gem, 4);
        if (win)
            g.Win();
        else
            g.Lose();
        EndPanel& end = g.End();
        // A reference to the live data, so the star count read through it is the one after the
        // result.
        const LevelDataManager& ld = g.Ctx().levelData;
        EXPECT_TRUE(end.Shown().battleTipObj.visible);
        EXPECT_FALSE(end.Shown().coinAnchor.visible);
        EXPECT_TRUE(end.Shown().giftAnchor.visible);
        EXPECT_EQ(end.Shown().gemLabel.text, win ? "6" : "2");
        EXPECT_EQ(end.Shown().giftLabel.text, win ? "1 x" : "0 x");
        // Starting from one star, a win makes it two and a loss none. The stored value changes
        // when the card opens, ahead of the animated row.
        EXPECT_EQ(ld.PlayerBattleLevelStarNum(), win ? 2 : 0) << "the result is applied at once";
        // The row first shows the stars before the result, then the new ones 1.5 s later.
        ASSERT_EQ(end.StarRowSize(), 3);
        EXPECT_TRUE(end.Shown().levelStars[0].lit);
        EXPECT_EQ(end.Shown().gameBattleStarLabel.text, "x 1");
        // Counted before the wait, so only a sound made by the star change itself shows up in the
        // difference.
        const int levelUps = g.device.audio.CountOf("levelUp");
        g.Do("wait 1.5");
        EXPECT_EQ(end.Shown().gameBattleStarLabel.text, win ? "x 2" : "x 0");
        // Two stars after a win light the first two places; none after a loss leaves both dark.
        EXPECT_EQ(end.Shown().levelStars[0].lit, win);
        EXPECT_EQ(end.Shown().levelStars[1].lit, win);
        EXPECT_EQ(g.device.audio.CountOf("levelUp") - levelUps, win ? 1 : 0);

        if (win) {
            EXPECT_TRUE(g.Open("NewReward")) << "a won Battle brings the gift pop-up";
            // The pop-up lies over the card and has to go before the card's own button is tapped.
            g.Do("tap ButtonClose");
        }
        // Read after the pop-up is closed: the box is added by the Collect tap, not by winning or
        // by the pop-up.
        const int boxes = g.Ctx().mergeData.DROP_BATTLE_GIFTBOX;
        const int64_t coins = g.Coins();
        g.Do("tap ButtonGetRewardToReplay");
        EXPECT_EQ(g.Ctx().mergeData.DROP_BATTLE_GIFTBOX, boxes + (win ? 1 : 0));
        EXPECT_LT(g.Coins() - coins, 100) << "a Battle pays boxes, not coins";
    }
}

TEST(RunEndTest, TheStarRowHasThreeFourOrFiveStarsByRankAndTheTopRankACount) {
    struct Case {
        int rank, stars;
        float firstX;
    };
    // The ranks sit at the edges of the bands: up to 6 three stars, 7 to 10 four, 11 to 20 five,
    // and from 21 a plain count. Each firstX fits stars 80 apart around zero: three span -80 to
    // 80, four -120 to 120, five -160 to 160.
    for (const Case c : {Case{6, 3, -80}, Case{7, 4, -120}, Case{10, 4, -120}, Case{11, 5, -160},
                         Case{20, 5, -160}, Case{21, 0, 0}}) {
        SCOPED_TRACE(c.rank);
        EndGame g(Rank(c.rank, 2));
        g.Start("ButtonPlayBattle");
        g.Lose();
        EndPanel& end = g.End();
        EXPECT_EQ(end.StarRowSize(), c.stars);
        EXPECT_EQ(end.Shown().leveStarAnchor.visible, c.stars > 0);
        // The row and the count exclude each other, so a rank without a row has to show the
        // number.
        EXPECT_EQ(end.Shown().leveStarNumAnchor.visible, c.stars == 0);
        if (c.stars > 0) {
            EXPECT_FLOAT_EQ(end.Shown().levelStars[0].star.localPosition.x, c.firstX);
            EXPECT_FLOAT_EQ(end.Shown().levelStars.back().star.localPosition.x, -c.firstX)
                << "the row is centred";
        }
        EXPECT_EQ(end.Shown().gameBattleLabel.key, LevelDataManager::BattleLevelKey(c.rank));
    }
}

TEST(RunEndTest, ComingBackFromTheGiftScreenKeepsALostBattleLost) {
    EndGame g(Rank(3, 1));
    g.Start("ButtonPlayBattle");
    g.Lose();
    // Lets the star change at 1.5 s finish first, so the values below come from the second Show
    // and not from an animation still under way.
    g.Do("wait 1.6");
    ASSERT_EQ(g.Ctx().levelData.PlayerBattleLevelStarNum(), 0);
    // The gift and prize screens return to the card with Show(true).
    g.End().Hide();
    // The argument does not mean the run was won: Success() stays false, and the reward labels
    // keep the lost result.
    g.End().Show(true);
    EXPECT_FALSE(g.End().Success());
    EXPECT_EQ(g.End().Shown().giftLabel.text, "0 x");
    EXPECT_EQ(g.End().Shown().gemLabel.text, "2");
    EXPECT_EQ(g.Ctx().levelData.PlayerBattleLevelStarNum(), 0) << "no second star change";
    EXPECT_EQ(g.End().Shown().gameBattleStarLabel.text, "x 0");
}

// ---------------------------------------------------------------- the coin burst

// The wallet's figure as a number ("850", "1.25k").
double Figure(const ui::WidgetView& label) {
    // std::stod reads the leading number and ignores what follows, so "1.25k" gives 1.25, then x
    // 1000 = 1250. It throws on text that does not start with a number. Only k is scaled, which is
    // enough for the balances of this test.
    const std::string& t = label.text;
    return std::stod(t) * (!t.empty() && t.back() == 'k' ? 1000 : 1);
}

TEST(RunEndTest, APayoutFliesItsCoinsIntoTheWalletWhichCountsUpToTheNewBalance) {
    struct Case {
        const char* button;
        int coins;     // coins of the burst
        int64_t paid;  // 250 points x 0.1 x 30 a second, once or twice
    };
    for (const Case c : {Case{"ButtonGetRewardToReplay", EndPanel::BURST_COINS, 750},
                         Case{"ButtonAdsToReplay", EndPanel::DOUBLE_BURST_COINS, 1500}}) {
        SCOPED_TRACE(c.button);
        // Starts from a small known wallet, so the count up from about 100 passes through figures
        // that differ visibly.
        EndGame g(WithBoard({{MergeDataManager::KEY_PLAYER_COIN, "100"}}));
        g.Start("ButtonPlayGameLevel");
        g.Scores().SetScore(250);
        g.Lose();
        EndPanel& end = g.End();
        ASSERT_TRUE(end.Shown().coinCounter.visible);
        EXPECT_EQ(end.Shown().walletLabel.text, std::to_string(g.Coins())) << "the board's balance";
        g.Do("ad success");
        const int before = g.Coins();
        g.Do(std::string("tap ") + c.button);
        // The video answers in a later frame.
        g.FinishBreak();
        // Stops on the first frame in which the payment shows, at most 60 frames on, so the checks
        // below still find every coin of the burst in the air.
        for (int i = 0; i < 60 && g.Coins() < before + c.paid; ++i) g.Do("wait 0.0166667");
        ASSERT_GE(g.Coins() - before, c.paid) << "paid in one go";
        EXPECT_EQ(end.Shown().coinsInFlight, c.coins);
        // The balance is already paid while the label lags behind. Subtracting the payment from
        // the current balance, not using the one from before the tap, allows for income that
        // ticked in meanwhile.
        EXPECT_EQ(end.Shown().walletLabel.text, MergeDataManager::GetPriceFormat(g.Coins() - c.paid))
            << "the figure waits for the coins";

        // Out of the reward's coin, then into the wallet's coin, counting up as they land.
        const EndPanel::View shown = end.Shown();
        ASSERT_TRUE(shown.rewardCoin.present && shown.walletCoin.present);
        // Both ends of the flight are fixed before it starts; the loop measures every coin against
        // these two points.
        const ui::Vec2 from = shown.rewardCoin.screenPosition, to = shown.walletCoin.screenPosition;
        std::vector<double> figures{Figure(shown.walletLabel)};
        float nearest = 1e9f;
        bool burstAroundTheReward = false;
        // Ends when the last coin has landed, or after 70 frames (about 1.17 s) if one does not.
        // In that case the zero check below fails instead of the test hanging.
        for (int frame = 0; frame < 70 && end.Shown().coinsInFlight > 0; ++frame) {
            g.Do("wait 0.0166667");
            const EndPanel::View now = end.Shown();
            for (const ui::Vec2 p : now.coinPositions) {
                const float dx = p.x - to.x, dy = p.y - to.y;
                nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
            }
            // Eleven frames in, about 0.18 s, the coins should still be spread around the reward
            // row. The test for an empty list matters because std::all_of is true for no elements.
            if (frame == 10) {
                const auto& at = now.coinPositions;
                burstAroundTheReward = !at.empty() && std::all_of(at.begin(), at.end(), [&](ui::Vec2 p) {
                    return std::abs(p.x - from.x) < 250 && std::abs(p.y - from.y) < 100;
                });
            }
            // Keeps a figure only when it differs from the last, so the length of the list counts
            // real changes of the label: five entries mean the start and at least four steps up.
            if (Figure(now.walletLabel) != figures.back()) figures.push_back(Figure(now.walletLabel));
        }
        EXPECT_TRUE(burstAroundTheReward) << "the coins burst out around the reward row first";
        EXPECT_LT(nearest, 130) << "the coins reach the wallet";
        EXPECT_EQ(end.Shown().coinsInFlight, 0) << "all in within " << PayoutCoinBurst::TOTAL_SECONDS << " s";
        EXPECT_TRUE(g.Open("EndPanel")) << "and before the reload";
        // Equal or rising all the way: the figure may not drop back while the coins land.
        EXPECT_TRUE(std::is_sorted(figures.begin(), figures.end()));
        EXPECT_GE(figures.size(), 5u) << "the figure counts up coin by coin";
        EXPECT_EQ(end.Shown().walletLabel.text, MergeDataManager::GetPriceFormat(g.Coins()))
            << "and ends on the balance";
        EXPECT_EQ(g.device.audio.CountOf("watchAdsToCoin"), 1);
        g.Do("wait 0.5");
        EXPECT_TRUE(g.Open("MergePanel"));
    }
}

TEST(RunEndTest, WithLessMotionNoCoinsFlyAndTheWalletShowsTheNewBalanceAtOnce) {
    // The session is told to reduce motion; the seed 5 is the constructor's default, written out
    // only to reach the third argument.
    EndGame g(WithBoard({{MergeDataManager::KEY_PLAYER_COIN, "100"}}), 5, /*reducedMotion=*/true);
    g.Start("ButtonPlayGameLevel");
    g.Scores().SetScore(250);
    g.Lose();
    EndPanel& end = g.End();
    const int before = g.Coins();
    g.Do("tap ButtonGetRewardToReplay");
    // No frames are waited between the tap and these checks: payment, label and sound all have to
    // happen within the tap.
    ASSERT_GE(g.Coins(), before + 750);
    EXPECT_EQ(end.Shown().coinsInFlight, 0);
    EXPECT_EQ(end.Shown().walletLabel.text, MergeDataManager::GetPriceFormat(g.Coins()));
    EXPECT_EQ(g.device.audio.CountOf("watchAdsToCoin"), 1) << "the payout still sounds";
}

TEST(RunEndTest, ABattlePaysNoCoinsSoNothingFliesAndNoWalletShows) {
    EndGame g(WithBoard({{LevelDataManager::KEY_GAME_LEVEL, "3"}}));
    g.Start("ButtonPlayBattle");
    // The same score and board pay 750 coins in the other modes, so the missing coins come from
    // the mode and not from an empty reward.
    g.Scores().SetScore(250);
    g.Lose();
    EndPanel& end = g.End();
    EXPECT_FALSE(end.Shown().coinCounter.visible);
    g.Do("tap ButtonGetRewardToReplay");
    EXPECT_EQ(end.Shown().coinsInFlight, 0);
}

// ---------------------------------------------------------------- share

TEST(RunEndTest, TheShareButtonComesAfterTheBannerRowAndOffersAPictureOfTheRun) {
    EndGame g(WithBoard({{LevelDataManager::KEY_GAME_LEVEL, "6"}}));
    g.Start("ButtonPlayEndless");
    g.Scores().AddScore(250);
    g.Lose();
    EndPanel& end = g.End();
    EXPECT_FALSE(end.Shown().shareUI.visible);
    g.Do("wait 1.5");
    EXPECT_EQ(g.device.audio.CountOf("banner"), 1) << "the banner row is in";
    EXPECT_FALSE(end.Shown().shareUI.visible) << EndPanel::SHARE_DELAY << " s after the banner row";
    // Until the button shows, a tap on it has to be refused, not merely do nothing.
    g.Fails("tap ButtonShareRun");
    g.Do("wait 0.3");
    ASSERT_TRUE(end.Shown().shareUI.visible);
    // A new best brings its gift pop-up over the card; the share waits under it.
    if (g.Open("NewReward")) g.Do("tap ButtonClose");
    g.Do("tap ButtonShareRun");
    EXPECT_TRUE(end.Sharing());
    g.Do("tap ButtonShareRun");  // a second tap while the first is on its way
    g.Do("wait 1.3");
    // One offer for two taps: the second one came while Sharing() was true and was dropped.
    EXPECT_EQ(g.device.share.offers, 1);
    ASSERT_TRUE(g.device.share.last);
    EXPECT_EQ(g.device.share.last->fileName, "Share.png");
    // A picture made for sharing: the game's name, the result, the character; not the card.
    const auto& texts = g.device.share.last->texts;
    for (const char* shown : {"Merge Roll", "250 points in Endless!", "Best Endless: 250"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown << " is in the picture";
    const auto buttons = testing::ButtonTexts(end);
    // Without any button texts the loop below would pass without checking a thing.
    ASSERT_FALSE(buttons.empty());
    for (const std::string& button : buttons)
        EXPECT_EQ(std::find(texts.begin(), texts.end(), button), texts.end())
            << "the card's button " << button;
    EXPECT_TRUE(testing::ShowsCharacter(g.Ctx().Camera().Picture(), 1)) << "the player's character";
    // The counter-check: another character must not be found, or the check above would prove
    // little.
    EXPECT_FALSE(testing::ShowsCharacter(g.Ctx().Camera().Picture(), 2));
    EXPECT_EQ(end.lastShare, ShareOutcome::Downloaded);
    EXPECT_EQ(g.Dump()["toast"], "LABEL_Toast_Share_Saved") << "it says where the picture went";
    EXPECT_FALSE(end.Sharing());
    EXPECT_TRUE(g.app->Log().Contains("CaptureCam.WriteCapture:Share.png path:headless/Share.png"));
    EXPECT_TRUE(g.Open("EndPanel")) << "sharing neither pays nor leaves";
    EXPECT_FALSE(end.getReward);
    // Sharing, unlike the payout, is locked only while it runs, so a later tap makes a second
    // offer.
    g.Do("tap ButtonShareRun");
    g.Do("wait 1.3");
    EXPECT_EQ(g.device.share.offers, 2) << "free again once the first ended";
}

// ---------------------------------------------------------------- banners

TEST(RunEndTest, AtMostOneBannerShowsRateBeforeGiftBeforePrize) {
    int rated = 0, gifts = 0, prizes = 0;
    // The seed decides which banner comes up, so 24 of them are tried and what each one showed is
    // added up.
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // Rich enough for a prize draw: every banner has its reason on some seeds.
        EndGame g(PrefMap{{"QIM_PLAYER_COIN", "1000"}}, seed);
        g.Start("ButtonPlayGameLevel");
        g.Lose();
        g.Do("wait 0.7");
        EndPanel& end = g.End();
        // Each flag counts as 0 or 1, so the sum is the number of banners on the card.
        const int shown = end.Shown().rateusButton.visible + end.Shown().giftButton.visible +
                          end.Shown().gachaButton.visible;
        EXPECT_EQ(shown, 1) << "a fresh player always has a free spin, so one of them shows";
        EXPECT_EQ(end.Shown().rateusButton.visible, end.showRate);
        if (end.showRate) {
            EXPECT_FALSE(end.Shown().giftButton.visible);
            EXPECT_FALSE(end.Shown().gachaButton.visible);
        }
        EXPECT_FALSE(end.Shown().shareUI.visible);
        rated += end.showRate;
        gifts += end.Shown().giftButton.visible;
        prizes += end.Shown().gachaButton.visible;
    }
    // These totals keep the loop from passing on one banner alone: rating and gift must each have
    // come up on some seed. The prize draw stays at zero although there are coins enough, since
    // the gift outranks it.
    EXPECT_GT(rated, 0);
    EXPECT_GT(gifts, 0);
    EXPECT_EQ(prizes, 0) << "the free gift comes before the prize draw";
}

TEST(RunEndTest, TheGiftBannerOpensTheGiftScreenAndRatingIsAskedOnce) {
    EndGame g;
    g.Start("ButtonPlayGameLevel");
    g.Lose();
    g.Do("wait 0.7");
    // Whether rating is offered depends on the seed. If it is, it is answered first and the card
    // shown again; on either path the gift banner has to be there afterwards.
    if (g.End().showRate) {
        g.Do("tap BtnRate");
        EXPECT_EQ(g.Get(EndPanel::APPRAISE_KEY), "1");
        EXPECT_EQ(g.Events("BtnRate"), 1);
        // Showing the card again chooses the banners anew, this time with the stored answer in
        // place.
        g.End().Show(true);
        g.Do("wait 0.7");
        EXPECT_FALSE(g.End().showRate) << "a player who rated is not asked again";
    }
    ASSERT_TRUE(g.End().Shown().giftButton.visible);
    g.Do("tap ButtonGift");
    EXPECT_FALSE(g.Open("EndPanel"));
    EXPECT_TRUE(g.Open("GiftPanel"));
}

// ---------------------------------------------------------------- revive

TEST(RunEndTest, TheReviveCountEndsTheRunSixSecondsOnAndHoldsWhileTheVideoPlays) {
    for (const bool watch : {false, true}) {
        SCOPED_TRACE(watch);
        EndGame g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "3"}});
        g.Start("ButtonPlayGameLevel");
        // Far enough into the run for a second chance; straight on, the runner soon falls.
        g.Scores().SetScore(200);
        // Plays on untouched for at most 12 * 60 = 720 frames, 12 s, until the runner dies. The
        // assert below catches a run in which it does not.
        for (int i = 0; i < 12 * 60 && !g.Player().isDie; ++i) g.Do("wait 0.0166667");
        ASSERT_TRUE(g.Player().isDie);
        ASSERT_TRUE(g.Open("RevivePanel"));
        RevivePanel& r = g.Revive();
        EXPECT_EQ(g.Dump()["state"], "Playing");
        // Six seconds are counted with five figures, so the 5 stands for the first two. The
        // samples fall at about 0.02, 1.02 and so on up to 5.02 s.
        const char* expected[] = {"5", "5", "4", "3", "2", "1"};
        g.Do("wait 0.02");
        for (int s = 0; s < 6; ++s) {
            EXPECT_EQ(r.Shown().reviveSliderTextHead.text, expected[s]) << s << " s";
            EXPECT_EQ(r.Shown().reviveSliderTextEnd.text, expected[s]);
            // The count shows once: the big figure, not again on the button.
            EXPECT_TRUE(r.Shown().reviveSliderTextHead.visible);
            EXPECT_FALSE(r.Shown().reviveSliderTextEnd.visible);
            // No wait after the last sample: the clock stands at about 5.02 s, which the timings
            // below build on.
            if (s < 5) g.Do("wait 1");
        }
        if (!watch) {
            // 5.02 + 0.93 = 5.95 s, just before the end; another 0.1 makes 6.05 s, just after it.
            g.Do("wait 0.93");
            EXPECT_TRUE(g.Open("RevivePanel"));
            g.Do("wait 0.1");
            EXPECT_FALSE(g.Open("RevivePanel"));
            EXPECT_EQ(g.Dump()["state"], "GameOver");
            EXPECT_FALSE(g.Gm().Run().isReviveShow);
            continue;
        }
        // 5.02 + 0.68 = 5.70 s, still inside the count. The 0.4 s after the tap lead to 6.10 s,
        // where the offer would be gone if the video did not hold it.
        g.Do("wait 0.68");
        // The video starts on the last second: the count holds past six seconds.
        g.Do("tap BtnRevive");
        EXPECT_EQ(g.Events("PlayAdsToRevive"), 1);
        EXPECT_TRUE(r.isReviving);
        g.Do("wait 0.4");
        EXPECT_TRUE(g.Open("RevivePanel")) << "past six seconds, held by the video";
        EXPECT_EQ(g.Dump()["state"], "Playing");
        g.FinishBreak();
        g.Do("wait 0.05");
        EXPECT_FALSE(g.Open("RevivePanel"));
        EXPECT_EQ(g.Dump()["state"], "Playing") << "revived";
        EXPECT_FALSE(g.Player().isDie);
        EXPECT_FALSE(g.Gm().Run().isReviveShow);
    }
}

TEST(RunEndTest, AReviveVideoThatNeverReportsHoldsTheCountUntilTheSkip) {
    EndGame g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "3"}});
    g.Start("ButtonPlayGameLevel");
    g.Scores().SetScore(200);
    for (int i = 0; i < 12 * 60 && !g.Player().isDie; ++i) g.Do("wait 0.0166667");
    ASSERT_TRUE(g.Open("RevivePanel"));
    g.Do("wait 2.5");
    // Set so that the video gives no answer at all, neither success nor failure.
    g.Do("ad none");
    g.Do("tap BtnRevive");
    const std::string held = g.Revive().Shown().reviveSliderTextHead.text;
    // Longer than the whole six-second count, so an unchanged figure means that the count stands
    // still and is not just slow.
    g.Do("wait 8");
    EXPECT_TRUE(g.Open("RevivePanel"));
    EXPECT_EQ(g.Revive().Shown().reviveSliderTextHead.text, held);
    EXPECT_EQ(g.Dump()["state"], "Playing");
    // Skip has to work while the video is still pending, as it is the only way out used here.
    g.Do("tap BtnSkip");
    EXPECT_FALSE(g.Open("RevivePanel"));
    EXPECT_EQ(g.Dump()["state"], "GameOver");
}

TEST(RunEndTest, SkippingTheReviveEndsTheRun) {
    EndGame g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "3"}});
    g.Start("ButtonPlayGameLevel");
    g.Scores().SetScore(200);
    for (int i = 0; i < 12 * 60 && !g.Player().isDie; ++i) g.Do("wait 0.0166667");
    ASSERT_TRUE(g.Open("RevivePanel"));
    g.Do("wait 0.4");
    g.Do("tap BtnSkip");
    EXPECT_FALSE(g.Open("RevivePanel"));
    EXPECT_EQ(g.Dump()["state"], "GameOver");
    // The same 0.6 s after which a directly ended run shows its card.
    g.Do("wait 0.6");
    EXPECT_TRUE(g.Open("EndPanel"));
}

}  // namespace
}  // namespace mr

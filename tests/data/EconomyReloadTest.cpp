/*
 * Runs whole games on the headless device and checks which figures of the economy outlive a
 * reload. A test changes state through the managers or through script lines, sends "reload", and
 * then compares the dump, the raw stored texts and the log. The data managers stay the same
 * objects across a reload, so their plain fields survive in memory, while other figures have to
 * come back from the store. Scene objects such as the score manager are therefore fetched from the
 * context again after a reload.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"

#include "support/GameSession.h"

namespace mr {
namespace {

// A whole game on the headless device, driven by script lines like mergeroll-cli.
struct Game : testing::GameSession {
    // With no warm-up asked for, the tests start from the state right after launch.
    Game() : GameSession({.warmup = 0}) {}
};

TEST(EconomyReloadTest, FreshInstallDump) {
    Game g;
    const auto d = g.Dump();
    EXPECT_EQ(d.at("gems"), 1);
    EXPECT_EQ(d.at("exp"), 0);
    EXPECT_EQ(d.at("playerLevel"), 1);
    EXPECT_EQ(d.at("unlockLevel"), 1);
    EXPECT_EQ(d.at("numPlaces"), 4);
    EXPECT_EQ(d.at("buyLevel"), 1);
    EXPECT_EQ(d.at("buyPrice"), 100);
    EXPECT_EQ(d.at("gameLevel"), 1);
    EXPECT_EQ(d.at("score"), 0);
    EXPECT_TRUE(d.contains("coins"));
}

TEST(EconomyReloadTest, StoredValuesAndProcessCountersSurviveAReload) {
    Game g;
    MergeDataManager& md = g.app->MergeData();
    md.InitPlayerCoin();
    // The sum does not fit 32 bits. Added to the 200 a new player starts with, it gives the
    // 1000000000200 expected in the store below.
    md.AddPlayerCoin(1000000000000LL);
    md.SavePlayerCoin();
    md.SetUnlockPlaneLevel(10);
    // Levels count from 1 but the price list and its keys from 0, so buying level 2 uses index 1
    // and shows up under QIM_PLANE_PRICE_1 and QIM_PLANE_PRICE_COUNT1.
    md.ApplyPurchase(2, md.GetPriceCoin(1), false);
    md.COIN_SPEED_UP = 120;
    md.SHOW_AIR_DROP_TIMES = 3;
    g.app->LevelData().SetGameLevel(7);
    g.app->LevelData().OtherPlayerBattleLevel = 9;
    g.app->Context().soundManager->ToggleMute();
    g.Do("set QIM_PLAYER_GEM 33");

    g.Do("reload");
    // The same address proves that the reload kept the manager, which is why the reference taken
    // before it may still be used.
    EXPECT_EQ(&g.app->Context().mergeData, &md);
    EXPECT_EQ(md.COIN_SPEED_UP, 120);
    EXPECT_EQ(md.SHOW_AIR_DROP_TIMES, 3);
    EXPECT_EQ(g.app->LevelData().OtherPlayerBattleLevel, 9);
    ASSERT_NE(g.app->Context().soundManager, nullptr);
    EXPECT_TRUE(g.app->Context().soundManager->IsMuted());
    ASSERT_NE(g.app->Context().scoreManager, nullptr);
    ASSERT_NE(g.app->Context().coinManager, nullptr);

    const auto d = g.Dump();
    EXPECT_EQ(d.at("gems"), 33);
    EXPECT_EQ(d.at("unlockLevel"), 10);
    EXPECT_EQ(d.at("gameLevel"), 7);
    // That is 25760 against 38400 coins, so level 2 remains the one on offer.
    EXPECT_EQ(d.at("buyLevel"), 2);  // 1610 × 16 still beats 4800 × 8
    EXPECT_EQ(d.at("buyPrice"), 1610);
    EXPECT_EQ(g.Get("QIM_PLAYER_COIN"), "1000000000200");
    EXPECT_EQ(g.Get("QIM_PLANE_PRICE_1"), "1610");
    EXPECT_EQ(g.Get("QIM_PLANE_PRICE_COUNT1"), "1");
    EXPECT_EQ(g.Get("MutePreference"), "1");
}

TEST(EconomyReloadTest, GarbageInTheStoreReadsAsDefaultsThroughTheDriver) {
    Game g;
    g.Do("set QIM_PLAYER_COIN a lot");
    g.Do("set QIM_PLANE_PRICE_0 cheap");
    g.Do("reload");
    g.app->MergeData().InitPlayerCoin();
    // 200 and the price of 100 below are the figures of a fresh install. Each unreadable text is
    // also logged under its key.
    EXPECT_EQ(g.app->MergeData().PlayerCoin(), 200);
    EXPECT_EQ(g.Dump().at("buyPrice"), 100);
    EXPECT_TRUE(g.app->Log().Contains("QIM_PLAYER_COIN"));
    EXPECT_TRUE(g.app->Log().Contains("QIM_PLANE_PRICE_0"));
}

TEST(EconomyReloadTest, AStoredPriceBelowZeroNeitherPaysForBuyingNorOverflows) {
    // Subtracting the first price would hand the player a million coins. The second is the
    // smallest 64-bit number, and subtracting it from a positive balance would overflow.
    for (const char* price : {"-1000000", "-9223372036854775808"}) {
        SCOPED_TRACE(price);
        Game g;
        g.Do(std::string("set QIM_PLANE_PRICE_0 ") + price);
        g.Do("set QIM_PLAYER_COIN 5000");
        g.Do("reload");
        const int64_t before = g.Dump().at("coins");
        g.Do("tap BuyPlaneClick");
        const auto after = g.Dump();
        EXPECT_EQ(after.at("coins").get<int64_t>(), before - 100) << "the level's first price is asked";
        // The next price grows from the level's first price, 100 to 110, and not from the stored
        // negative one.
        EXPECT_EQ(after.at("buyPrice"), 110);
        EXPECT_TRUE(g.app->Log().Contains("QIM_PLANE_PRICE_0"));
    }
}

TEST(EconomyReloadTest, BestScoreFollowsTheGameManagersModeAndOutlivesTheScene) {
    Game g;
    GameContext& ctx = g.app->Context();
    ASSERT_NE(ctx.gameManager, nullptr);
    ASSERT_NE(ctx.scoreManager, nullptr);
    // The 4 points scored in battle leave the best score at 0. They still count in the running
    // score, so 3 more in endless mode make the 7 that is stored.
    ctx.gameManager->ChooseMode(GameMode::Battle);
    ctx.scoreManager->AddScore(4);
    EXPECT_EQ(ctx.scoreManager->HighScore(), 0);
    ctx.gameManager->ChooseMode(GameMode::Endless);
    ctx.scoreManager->AddScore(3);
    EXPECT_TRUE(ctx.scoreManager->HasNewHighScore());
    EXPECT_EQ(g.Get("HIGHSCORE"), "7");

    g.Do("reload");
    ASSERT_NE(ctx.scoreManager, nullptr);
    EXPECT_EQ(ctx.scoreManager->Score(), 0);
    EXPECT_EQ(ctx.scoreManager->HighScore(), 7);
    EXPECT_EQ(g.Dump().at("score"), 0);
}

}  // namespace
}  // namespace mr

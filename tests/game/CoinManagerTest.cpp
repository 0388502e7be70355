/*
 * Checks the coin balance on a fresh test context: it is read from the store on creation, falls
 * back to the initial amount when nothing usable is stored, and every tested change stays inside
 * the int range.
 */
#include "game/CoinManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/TestContext.h"

namespace mr {
namespace {

TEST(CoinManagerTest, NewPlayerStartsWithTheInitialCoins) {
    testing::TestContext t;
    auto* coins = t.engine.Root().Add<CoinManager>(*t.ctx);
    EXPECT_EQ(t.ctx->coinManager, coins);
    EXPECT_EQ(coins->Coins(), coins->initialCoins);
    coins->initialCoins = 40;  // the scene's value applies on the next reset while nothing is stored
    coins->Reset();
    EXPECT_EQ(coins->Coins(), 40);
}

TEST(CoinManagerTest, AddingStoresAndAnnouncesTheBalance) {
    testing::TestContext t;
    t.prefs->SetInt(CoinManager::KEY_COINS, 150);
    auto* coins = t.engine.Root().Add<CoinManager>(*t.ctx);
    EXPECT_EQ(coins->Coins(), 150);
    std::vector<int> seen;
    Connection keep1 = coins->CoinsUpdated.Connect([&](int c) { seen.push_back(c); });
    coins->AddCoins(1);
    coins->AddCoins(-100);  // a prize draw
    EXPECT_EQ(seen, (std::vector<int>{151, 51}));
    EXPECT_EQ(t.Saved(CoinManager::KEY_COINS), "51");
    // Nothing may be left waiting to be written once AddCoins has returned, so the new balance
    // survives without a separate save.
    EXPECT_FALSE(t.prefs->Dirty());
}

TEST(CoinManagerTest, BalanceSaturatesAndGarbageReadsAsNew) {
    testing::TestContext t;
    // The text is rejected as a whole: 12 is not taken from its front.
    t.prefs->SetString(CoinManager::KEY_COINS, "12abc");
    auto* coins = t.engine.Root().Add<CoinManager>(*t.ctx);
    EXPECT_EQ(coins->Coins(), coins->initialCoins);
    EXPECT_TRUE(t.log.Contains(CoinManager::KEY_COINS));
    // One below the top plus 10 does not fit an int, so the sum has to stop at the limit.
    coins->SetCoins(std::numeric_limits<int>::max() - 1);
    coins->AddCoins(10);
    EXPECT_EQ(coins->Coins(), std::numeric_limits<int>::max());
    coins->SetCoins(std::numeric_limits<int>::min() + 1);
    coins->AddCoins(-10);
    EXPECT_EQ(coins->Coins(), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace mr

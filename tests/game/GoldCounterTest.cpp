// The run wallet's coin counter: shown during a run, following the wallet, pulsing on each change.
#include "game/GoldCounter.h"

#include <gtest/gtest.h>

#include "game/CoinManager.h"
#include "game/GameManager.h"
#include "support/GameSession.h"
#include "ui/Label.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

// Looks only at the direct children of the UI root, so a counter nested deeper would not be found.
// Returns null when there is none, which the caller checks.
GoldCounter* CounterOf(GameContext& ctx) {
    for (const auto& c : ctx.Ui().Children())
        if (auto* counter = dynamic_cast<GoldCounter*>(c.get())) return counter;
    return nullptr;
}

TEST(GoldCounterTest, EveryChangeOfTheRunWalletPulsesTheCounter) {
    // Each pass builds a whole new session, because the motion setting and the seeded coins are
    // given when it is created.
    for (bool reducedMotion : {false, true}) {
        SCOPED_TRACE(reducedMotion ? "reduced motion" : "motion");
        testing::GameSession game(
            {.seedValues = {{CoinManager::KEY_COINS, "12"}}, .reducedMotion = reducedMotion});
        GameContext& ctx = game.Ctx();
        GoldCounter* counter = CounterOf(ctx);
        ASSERT_NE(counter, nullptr);
        EXPECT_FALSE(counter->Visible()) << "no run on the board";
        ctx.Game().SetGameState(GameState::Playing);
        EXPECT_TRUE(counter->Visible());
        EXPECT_EQ(counter->goldLabel->Text(), "12");
        EXPECT_FALSE(counter->goldLabelTween->Playing());

        // The wallet goes from 12 to 13, 14 and then 9, so spending has to pulse the counter just
        // as earning does.
        for (int amount : {1, 1, -5}) {
            ctx.Coins().AddCoins(amount);
            EXPECT_EQ(counter->goldLabel->Text(), std::to_string(ctx.Coins().Coins()));
            EXPECT_EQ(counter->goldLabelTween->Playing(), !reducedMotion) << "restarted by the change";
            // A short wait lands inside the pulse, while the label is still larger than its normal
            // size. With reduced motion the text changes but the scale stays at 1.
            game.Do("wait 0.05");
            if (reducedMotion)
                EXPECT_EQ(counter->goldLabel->localScale.x, 1.0f);
            else
                EXPECT_GT(counter->goldLabel->localScale.x, 1.0f) << "grown, settling back";
        }
        // Half a second is longer than the pulse, so the label must be back at exactly 1.
        game.Do("wait 0.5");
        EXPECT_EQ(counter->goldLabel->localScale.x, 1.0f);
        EXPECT_FALSE(counter->goldLabelTween->Playing());
        ctx.Game().SetGameState(GameState::GameOver);
        EXPECT_FALSE(counter->Visible());
    }
}

}  // namespace
}  // namespace mr

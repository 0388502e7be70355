/*
 * Keeps the coin balance in memory, loads it from the preferences when built, and stores each
 * AddCoins result before listeners hear of it.
 */
#include "game/CoinManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace mr {

CoinManager::CoinManager(GameContext& ctx) : Node("CoinManager"), ctx_(ctx) {
    ctx_.coinManager = this;
    Reset();
}

CoinManager::~CoinManager() {
    if (ctx_.coinManager == this) ctx_.coinManager = nullptr;
}

void CoinManager::Reset() {
    coins_ = ctx_.prefs.GetInt(KEY_COINS, initialCoins);
}

void CoinManager::AddCoins(int amount) {
    // Added in 64 bits, so the sum cannot overflow before it is clamped.
    const int64_t sum = static_cast<int64_t>(coins_) + amount;
    coins_ = static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    ctx_.prefs.SetInt(KEY_COINS, coins_);
    ctx_.prefs.Flush();
    CoinsUpdated.Invoke(coins_);
}

}  // namespace mr

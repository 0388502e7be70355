#pragma once
#include "engine/Event.h"
#include "engine/Node.h"
#include "game/GameContext.h"

namespace mr {

// The scene's wallet of gold coins picked up in runs and spent on prize draws (apart from the
// merge board's coins).
class CoinManager : public Node {
  public:
    // Where the wallet is stored.
    static constexpr const char* KEY_COINS = "QIM_RUN_GOLD_COIN";

    explicit CoinManager(GameContext& ctx);
    ~CoinManager() override;

    // The balance.
    int Coins() const { return coins_; }
    // Replaces the balance in memory (AddCoins stores it).
    void SetCoins(int v) { coins_ = v; }
    // Adds (a negative amount spends), clamped to the int range; stores the balance and raises
    // CoinsUpdated, on which the game manager pulses its gold label.
    void AddCoins(int amount);
    // Start of a scene: the stored balance, or initialCoins for a new player.
    void Reset();

    // Balance of a new player.
    int initialCoins = 0;

    Event<int> CoinsUpdated;

  private:
    GameContext& ctx_;
    int coins_ = 0;
};

}  // namespace mr

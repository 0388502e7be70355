#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "ui/Geometry.h"

namespace mr {

struct GameContext;
struct BoardLabels;

class BoardContext;
class ScreenHost;

// The player's coin and gem balances, experience and level, and their labels. The stored values
// themselves live in the economy store; this is where the board changes them and where a level-up
// or a new unit level opens its dialog.
class PlayerBalances {
  public:
    PlayerBalances(GameContext& ctx, BoardContext& board, BoardLabels& labels)
        : ctx_(ctx), board_(board), labels_(labels) {}
    PlayerBalances(const PlayerBalances&) = delete;
    PlayerBalances& operator=(const PlayerBalances&) = delete;

    // The coin balance changed (by the given amount).
    Event<int64_t> onCoinChanged;
    // The gem balance changed (by the given amount).
    Event<int> onGemChanged;
    // A merge paid this much experience.
    Event<int64_t> onExpGained;
    // A merge made the first unit of a new highest level.
    Event<int> onNewHighestLevel;
    // Where on screen the coins of the change being announced came from, when it is known (an
    // income tick, a sale); read by the listeners of onCoinChanged, cleared after each change.
    std::optional<ui::Vec2> gainFrom;

    // Changes a balance (add may be negative; callers check before they spend) and its label.
    // Coins reach the store at the next board save, gems at once.
    void UpdateCoin(int64_t add);
    void UpdateGem(int add);
    // Sets the coin and gem labels from the store (the board's start, a return to the foreground).
    void RefreshBalanceLabels();
    // Sets the player-level label from the store.
    void RefreshLevelLabel();

    // Adds the experience of a merge of two `planeLevel` units; at most one player level per call.
    void AddPlayerEXP(int planeLevel);
    bool IsLevelUp() const;
    // Shows or hides the player-level panel; it stays hidden while a board dialog is open.
    void ShowLevelPanel(bool show);
    // A merge of two `mergedLevel` units produced `newLevel`: unlock it or grant the experience.
    void OnMergeProduced(int mergedLevel, int newLevel);

  private:
    // The characters and themes a merge may unlock or offer belong to the game manager. A scene
    // holding only the board (its own tests) has none; the board's rules then simply skip them.
    ScreenHost* Characters() const;
    // Makes the character of a new highest level the current one and unlocks it.
    void UnlockCharacter(const std::string& id);
    // Offers the new-theme dialog when the character of `level` belongs to a locked theme.
    void CheckNewTheme(int level);

    GameContext& ctx_;
    BoardContext& board_;
    BoardLabels& labels_;
};

}  // namespace mr

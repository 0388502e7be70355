#pragma once
// The merge screen's controls around the board, laid out for a portrait phone (720 x 1280), one
// class per row: TopBar (balances, income, player level), NavButtons (navigation and boosts),
// BuyRow (buy and catalogue buttons) and ModeButtons (Level, Endless, Battle). They live under the
// merge screen, so they show and hide with it, and follow it through its events; what they open
// they reach through BoardDialogs.
#include "ui/Widget.h"

namespace mr {

struct GameContext;

class BoardDialogs;
class BuyRow;
class MergePanel;
class ModeButtons;
class NavButtons;
class TopBar;

// Holds the four rows of controls and the backdrop behind the board.
class MergeScreenControls : public ui::Widget {
  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Widget>(this, key); }

    // Drawing depth over the board's places (a dragged unit is still drawn above).
    static constexpr int DEPTH = 1;
    // The air drop flies over the navigation row; it stays pressable above the buttons.
    static constexpr int FLY_BOX_DEPTH = DEPTH + 4;

    MergeScreenControls(GameContext& ctx, MergePanel& board, BoardDialogs& dialogs);

    // Builds the controls and the backdrop under the merge screen.
    static MergeScreenControls& Attach(GameContext& ctx, MergePanel& board, BoardDialogs& dialogs);

    TopBar& Top() const { return *top_; }
    NavButtons& Nav() const { return *nav_; }
    BuyRow& Buy() const { return *buy_; }
    ModeButtons& Modes() const { return *modes_; }

  private:
    TopBar* top_ = nullptr;
    NavButtons* nav_ = nullptr;
    BuyRow* buy_ = nullptr;
    ModeButtons* modes_ = nullptr;
};

}  // namespace mr

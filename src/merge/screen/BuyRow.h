#pragma once
#include <string>

#include "ui/Widget.h"

namespace mr {

struct GameContext;

class BoardDialogs;
class MergePanel;
namespace ui {
class Label;
class Sprite;
}  // namespace ui

// The row under the board: the buy button, which sells the unit the store offers at its coin
// price (or offers the ad upgrade on every fifth purchase), and the catalogue button.
class BuyRow : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // y of the row's centre (screen pixels).
    static constexpr float BUY_ROW_Y = 1000;

    BuyRow(GameContext& ctx, MergePanel& board, BoardDialogs& dialogs);

    // --- Button handlers
    void BuyPlaneClick();
    void ButtonShowShopPanel();

    // Refreshes the buy button: the unit, its price and the lock look.
    void UpdatePrice();

    struct View {
        std::string unit;   // the picture of the unit on sale
        std::string price;  // its coin price, short format
        bool lockLook;      // shown while the unit is not affordable
        bool unlockLook;    // shown while it is
    };
    View Shown() const;

    void Start() override;

  private:
    MergePanel& board_;
    BoardDialogs& dialogs_;
    ui::Widget* buyPlaneLock_ = nullptr;
    ui::Widget* buyPlaneUnlock_ = nullptr;
    ui::Sprite* buyPlaneIcon_ = nullptr;
    ui::Label* buyPlanePrice_ = nullptr;
};

}  // namespace mr

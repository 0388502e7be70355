#pragma once
#include <cstdint>
#include <string>

#include "ui/Button.h"

namespace mr {

struct GameContext;

class MergeDialogsPanel;
namespace ui {
class Label;
class Sprite;
}  // namespace ui

// One row of the unit catalogue: the unit's picture, number and name and, once the level is two
// below the highest level reached, its price in coins, gems or a rewarded video. Pressing the row
// (handler "BuyPlaneByShop"; widget name "PlaneItem_<level>") buys the unit as a gift box.
class UIMergePlaneItem : public ui::Button {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Row height; the catalogue's scroll rule counts rows this far apart.
    static constexpr float kRowHeight = 130;
    static constexpr float kRowWidth = 620;

    UIMergePlaneItem(GameContext& ctx, MergeDialogsPanel& owner);

    // The unit level as a number.
    ui::Label* itemIndex = nullptr;
    // The unit's picture.
    ui::Sprite* itemSprite = nullptr;
    // The unit's localised name.
    ui::Label* itemName = nullptr;
    // Price background while the row cannot be bought, and while it can.
    ui::Sprite* itemPriceBgLock = nullptr;
    ui::Sprite* itemPriceBgUnLock = nullptr;
    // The three price looks (video, coins, gems) and the look of a level not yet for sale.
    ui::Widget* adsAnchor = nullptr;
    ui::Widget* coinAnchor = nullptr;
    ui::Widget* gemAnchor = nullptr;
    ui::Widget* lockedAnchor = nullptr;
    // The coin price in the short format, and the gem price.
    ui::Label* itemCoinPrice = nullptr;
    ui::Label* itemGemPrice = nullptr;

    // The unit level of this row (1 to 35).
    int itemLevel = 1;
    // A press buys.
    bool canPurchase = false;
    // Current prices of the level.
    int gemPrice = 0;
    int64_t coinPrice = 0;
    // The row sells for gems, or for a rewarded video.
    bool useGem = false;
    bool useAds = false;

    // Binds the row to the unit of `level` whose name is the localisation key `nameKey`.
    void InitPlaneItem(int level, const std::string& nameKey);
    // Refreshes prices and looks from the player's progress and balances.
    void UpdatePlaneItem();
    // The row's press: buys, or offers the ad upgrade instead.
    void BuyPlaneByShop();

    void Draw(gfx::Canvas& canvas) override;

  private:
    // Exactly one of the price looks (or none for the locked look).
    void ShowPrice(ui::Widget* price);
    MergeDialogsPanel& owner_;
};

}  // namespace mr

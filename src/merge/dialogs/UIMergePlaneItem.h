#pragma once
#include <cstdint>
#include <string>

#include "ui/Button.h"

namespace mr {

struct GameContext;

class AdUpgradeDialog;
class UnitPurchase;
namespace ui {
class Label;
class Sprite;
}  // namespace ui

// One row of the unit catalogue: the unit's picture, number and name and, once the level is two
// below the highest level reached, its price in coins, gems or a rewarded video. Pressing the row
// (handler "BuyPlaneByShop"; widget name "PlaneItem_<level>") buys the unit as a gift box, or
// offers the ad upgrade instead.
class UIMergePlaneItem : public ui::Button {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Row height; the catalogue's scroll rule counts rows this far apart.
    static constexpr float ROW_HEIGHT = 130;
    static constexpr float ROW_WIDTH = 620;

    UIMergePlaneItem(GameContext& ctx, UnitPurchase& purchase, AdUpgradeDialog& upgrade);

    // Binds the row to the unit of `level` whose name is the localisation key `nameKey`.
    void InitPlaneItem(int level, const std::string& nameKey);
    // Refreshes prices and looks from the player's progress and balances.
    void UpdatePlaneItem();
    // The row's press: buys, or offers the ad upgrade instead.
    void BuyPlaneByShop();

    // The unit level of this row (1 to 35).
    int Level() const { return itemLevel_; }
    // A press buys.
    bool CanPurchase() const { return canPurchase_; }
    // Current prices of the level, and whether the row sells for gems or a video.
    int64_t CoinPrice() const { return coinPrice_; }

    // Which of the row's looks are shown.
    struct Looks {
        bool locked;                      // the look of a level not yet for sale
        bool coins, gems, video;          // the three price looks
        bool priceBgLock, priceBgUnlock;  // the price's background: cannot / can be bought now
    };
    Looks Shown() const;
    std::string IndexText() const;
    std::string CharacterSprite() const;
    std::string CoinPriceText() const;
    std::string GemPriceText() const;

    void Draw(gfx::Canvas& canvas) override;

  private:
    // Exactly one of the price looks (or none for the locked look).
    void ShowPrice(ui::Widget* price);
    // A price look: an icon and a figure side by side, centred in the price box.
    ui::Widget& AddPriceLook(ui::Widget& box, const std::string& name, const std::string& icon,
                             ui::Label*& figure);

    UnitPurchase& purchase_;
    AdUpgradeDialog& upgrade_;
    ui::Label* itemIndex_ = nullptr;
    ui::Sprite* itemSprite_ = nullptr;
    ui::Label* itemName_ = nullptr;
    ui::Sprite* itemPriceBgLock_ = nullptr;
    ui::Sprite* itemPriceBgUnLock_ = nullptr;
    ui::Widget* adsAnchor_ = nullptr;
    ui::Widget* coinAnchor_ = nullptr;
    ui::Widget* gemAnchor_ = nullptr;
    ui::Widget* lockedAnchor_ = nullptr;
    ui::Label* itemCoinPrice_ = nullptr;
    ui::Label* itemGemPrice_ = nullptr;

    int itemLevel_ = 1;
    bool canPurchase_ = false;
    int gemPrice_ = 0;
    int64_t coinPrice_ = 0;
    // The prices the labels show: coins change on every income tick, prices only on a purchase.
    int64_t shownCoinPrice_ = -1;
    int shownGemPrice_ = -1;
    bool useGem_ = false;
    bool useAds_ = false;
};

}  // namespace mr

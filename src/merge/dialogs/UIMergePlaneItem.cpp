/*
 * Builds and runs one row of the unit catalogue, a button showing a unit's number, picture, name
 * and price. InitPlaneItem ties the row to a level, and UpdatePlaneItem then derives everything
 * that changes from the player's balances and highest unlocked level: the kind of price, whether
 * it can be paid, and the lock. A click runs that update again before deciding, then either buys
 * the unit or opens the upgrade dialog. Drawing and the picture's grey tint both follow the lock
 * icon's active state.
 */
#include "merge/dialogs/UIMergePlaneItem.h"

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "gfx/Art.h"
#include "merge/UnitPurchase.h"
#include "merge/dialogs/AdUpgradeDialog.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
ui::TextStyle RowText(float fontSize, float outlineWidth, gfx::TextAlign align = gfx::TextAlign::Center) {
    ui::TextStyle s;
    s.fontSize = fontSize;
    s.outlineWidth = outlineWidth;
    s.align = align;
    return s;
}

// Pinned to the row's left edge, vertically centred.
ui::Layout LeftAt(float x, ui::Vec2 size) {
    return {.at = {x, 0}, .size = size, .anchor = {0, 0.5f}, .pivot = {0, 0.5f}};
}
}  // namespace

UIMergePlaneItem::UIMergePlaneItem(GameContext& ctx, UnitPurchase& purchase, AdUpgradeDialog& upgrade)
    : ui::Button(ctx, "BuyPlaneByShop", ""), ctx_(ctx), purchase_(purchase), upgrade_(upgrade) {
    size = {ROW_WIDTH, ROW_HEIGHT - 10};
    // No click sound: a row that cannot be bought stays silent, a purchase plays its own.
    onClicked = [this] { BuyPlaneByShop(); };

    const ui::UiBuild b(*this);
    itemIndex_ = &b.AddLabel("itemIndex", LeftAt(14, {60, 60}), RowText(38, 3));
    itemSprite_ = &b.AddSprite("itemSprite", "", LeftAt(80, {104, 104}));
    itemName_ = &b.AddLabel("itemName", LeftAt(196, {220, 56}), RowText(30, 0, gfx::TextAlign::Left));

    ui::Widget& priceBox =
        b.AddGroup("priceBox", {.at = {-14, 0}, .size = {190, 84}, .anchor = {1, 0.5f}, .pivot = {1, 0.5f}});
    const ui::UiBuild price = b.In(priceBox);
    // Both backgrounds fill the same box, so UpdatePlaneItem keeps exactly one of them active.
    itemPriceBgLock_ = &price.AddSprite("itemPriceBgLock", "btn_grey", {.size = priceBox.size});
    itemPriceBgUnLock_ = &price.AddSprite("itemPriceBgUnLock", "btn_green", {.size = priceBox.size});
    coinAnchor_ = &AddPriceLook(priceBox, "coinAnchor", "coin", itemCoinPrice_);
    gemAnchor_ = &AddPriceLook(priceBox, "gemAnchor", "gem", itemGemPrice_);
    // The video look has a fixed caption, so its label needs no field: it gets its key here and is
    // not written again.
    ui::Label* free = nullptr;
    adsAnchor_ = &AddPriceLook(priceBox, "adsAnchor", "icon_video", free);
    free->SetKey("Shop_Free");
    lockedAnchor_ = &price.AddSprite("lockedAnchor", "icon_lock", {.size = {56, 56}});
}

// Builds one icon with a figure beside it and hands the label back through the figure reference,
// which lets the caller change the text later. The looks lie on top of each other in the box, and
// ShowPrice picks the one to be seen.
ui::Widget& UIMergePlaneItem::AddPriceLook(ui::Widget& box, const std::string& name, const std::string& icon,
                                           ui::Label*& figure) {
    const ui::UiBuild b = ui::UiBuild(box);
    ui::Widget& look = b.AddGroup(name, {.size = box.size});
    const ui::UiBuild in = b.In(look);
    in.AddSprite("icon", icon, {.at = {-58, 0}, .size = {48, 48}});
    figure = &in.AddLabel("figure", {.at = {28, 0}, .size = {120, 50}}, RowText(32, 3));
    return look;
}

void UIMergePlaneItem::InitPlaneItem(int level, const std::string& nameKey) {
    // The level has to be stored before UpdatePlaneItem runs, as the prices and the lock are
    // looked up from it.
    itemLevel_ = level;
    name = "PlaneItem_" + std::to_string(level);
    itemIndex_->SetText(std::to_string(level));
    itemSprite_->spriteName = gfx::Art::CharacterSprite(level);
    itemName_->SetKey(nameKey);
    UpdatePlaneItem();
}

// Shows the given look and hides the other two; null matches none of them, so it hides all three.
void UIMergePlaneItem::ShowPrice(ui::Widget* price) {
    for (ui::Widget* w : {coinAnchor_, gemAnchor_, adsAnchor_}) w->SetActive(w == price);
}

void UIMergePlaneItem::UpdatePlaneItem() {
    const MergeDataManager& md = ctx_.mergeData;
    const int l = itemLevel_;
    const int u = md.UnlockPlaneLevel();
    // Prices are indexed from 0 while levels start at 1, so level 1 reads entry 0.
    gemPrice_ = md.GetPriceGem(l - 1);
    coinPrice_ = md.GetPriceCoin(l - 1);
    useGem_ = UnitPurchase::SellsForGems(l, u);
    useAds_ = UnitPurchase::IsVideoLevel(l, u);

    auto setBuyable = [this](bool can) {
        canPurchase_ = can;
        itemPriceBgUnLock_->SetActive(can);
        itemPriceBgLock_->SetActive(!can);
    };
    // Units are on sale up to two levels below the highest unlocked one: with 6 unlocked, levels 1
    // to 4 have a price and level 5 and above show the lock.
    if (l < u - 1) {
        lockedAnchor_->SetActive(false);
        // Gems are tested first, so a level that qualified for both would be sold for gems, not
        // for a video.
        if (useGem_) {
            ShowPrice(gemAnchor_);
            setBuyable(md.PlayerGem() >= gemPrice_);
        } else if (useAds_) {
            ShowPrice(adsAnchor_);
            // A video costs no balance, so there is nothing to compare.
            setBuyable(true);
        } else {
            ShowPrice(coinAnchor_);
            setBuyable(md.PlayerCoin() >= coinPrice_);
        }
    } else if (l == 1) {
        // Only while the highest level is 1 or 2: the first unit is always for sale.
        lockedAnchor_->SetActive(false);
        ShowPrice(coinAnchor_);
        setBuyable(md.PlayerCoin() >= coinPrice_);
    } else {
        ShowPrice(nullptr);
        lockedAnchor_->SetActive(true);
        itemPriceBgLock_->SetActive(true);
        itemPriceBgUnLock_->SetActive(false);
    }
    // The text is formatted again only when the price differs from the one shown, as this method
    // runs on each refresh and click.
    if (coinPrice_ != shownCoinPrice_) {
        itemCoinPrice_->SetText(MergeDataManager::GetPriceFormat(coinPrice_));
        shownCoinPrice_ = coinPrice_;
    }
    if (gemPrice_ != shownGemPrice_) {
        itemGemPrice_->SetText(std::to_string(gemPrice_));
        shownGemPrice_ = gemPrice_;
    }
    // Has to follow the branches above, which decide whether the lock is active.
    itemSprite_->grey = lockedAnchor_->ActiveSelf();
}

void UIMergePlaneItem::BuyPlaneByShop() {
    // Balances move while the catalogue is closed; decide on today's figures.
    UpdatePlaneItem();
    if (!canPurchase_) return;
    // Only rows paid in coins may lead to the upgrade offer; gem and video rows go straight to the
    // purchase.
    const bool forCoins = !useGem_ && !useAds_;
    if (forCoins && purchase_.OffersAdUpgrade(itemLevel_)) {
        upgrade_.Open(itemLevel_);
    } else {
        purchase_.CheckAndSpawnNewPlane(itemLevel_, true, false);
        // The purchase may have changed the balance: with 100 coins and a price of 60, the 40 left
        // no longer cover a second unit and the row turns grey.
        UpdatePlaneItem();
    }
    // Reached by both paths, so opening the upgrade dialog counts as well; a row refused above
    // does not.
    purchase_.CountPurchase();
}

// Read from the widgets themselves rather than from the flags behind them, so it reports what the
// player sees.
UIMergePlaneItem::Looks UIMergePlaneItem::Shown() const {
    return {.locked = lockedAnchor_->ActiveSelf(),
            .coins = coinAnchor_->ActiveSelf(),
            .gems = gemAnchor_->ActiveSelf(),
            .video = adsAnchor_->ActiveSelf(),
            .priceBgLock = itemPriceBgLock_->ActiveSelf(),
            .priceBgUnlock = itemPriceBgUnLock_->ActiveSelf()};
}

std::string UIMergePlaneItem::IndexText() const {
    return itemIndex_->Text();
}
std::string UIMergePlaneItem::CharacterSprite() const {
    return itemSprite_->spriteName;
}
std::string UIMergePlaneItem::CoinPriceText() const {
    return itemCoinPrice_->Text();
}
std::string UIMergePlaneItem::GemPriceText() const {
    return itemGemPrice_->Text();
}

void UIMergePlaneItem::Draw(gfx::Canvas& c) {
    // The row's plate; a locked row is dimmer.
    const bool locked = lockedAnchor_ && lockedAnchor_->ActiveSelf();
    c.FillRoundRect(0, 0, size.x, size.y, 18,
                    locked ? gfx::Color::Hex(0x3B3552, 220) : gfx::Color::Hex(0x5B4A8A, 235));
    // Inset by 6 on each side, so the first fill stays visible around it as a border.
    c.FillRoundRect(6, 6, size.x - 12, size.y - 12, 14,
                    locked ? gfx::Color::Hex(0x4A4463, 220) : gfx::Color::Hex(0x6F5CA8));
}

}  // namespace mr

/*
 * Builds one catalogue row and decides how its unit is sold: for coins, for gems, for a video, or
 * not yet. InitPlaneItem binds the row to a level, and UpdatePlaneItem then derives prices, sale
 * type and looks from the player's data. A press runs the same refresh first, then either opens
 * the ad-upgrade dialog or passes the purchase to the owning dialogs panel. The count that spaces
 * out the upgrade offers lives in MergeStatics, so it is shared by all rows.
 */
#include "merge/UIMergePlaneItem.h"

#include <cstdio>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "gfx/Art.h"
#include "merge/MergeDialogsPanel.h"
#include "merge/MergeManager.h"
#include "merge/MergeStatics.h"
#include "services/SDKManager.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

namespace {

// Anchor and pivot both sit at the left edge, halfway down, so x is the gap between the parent's
// left edge and the widget's own.
ui::Widget* LeftAt(ui::Widget* w, float x) {
    w->anchor = {0, 0.5f};
    w->pivot = {0, 0.5f};
    w->localPosition = {x, 0, 0};
    return w;
}

// A price look: an icon and a figure (or caption) side by side, centred in the price box.
ui::Widget* PriceLook(GameContext& ctx, ui::Widget* box, const std::string& name, const std::string& icon,
                      ui::Label** figure) {
    auto* g = box->Add<ui::Widget>(ctx, name);
    g->size = box->size;
    auto* s = g->Add<ui::Sprite>(ctx, "icon", icon);
    s->size = {48, 48};
    s->localPosition = {-58, 0, 0};
    auto* l = g->Add<ui::Label>(ctx, "figure");
    l->size = {120, 50};
    l->localPosition = {28, 0, 0};
    l->fontSize = 32;
    l->outlineWidth = 3;
    // The figure is handed back only when the caller asks for it, and the returned widget is what
    // ShowPrice switches on and off.
    if (figure) *figure = l;
    return g;
}

}  // namespace

UIMergePlaneItem::UIMergePlaneItem(GameContext& ctx, MergeDialogsPanel& owner)
    : ui::Button(ctx, "BuyPlaneByShop", ""), ctx_(ctx), owner_(owner) {
    size = {kRowWidth, kRowHeight - 10};
    // No click sound: a row that cannot be bought stays silent, a purchase plays its own.
    onClicked = [this] { BuyPlaneByShop(); };

    itemIndex = Add<ui::Label>(ctx, "itemIndex");
    itemIndex->size = {60, 60};
    itemIndex->fontSize = 38;
    itemIndex->outlineWidth = 3;
    LeftAt(itemIndex, 14);
    itemSprite = Add<ui::Sprite>(ctx, "itemSprite");
    itemSprite->size = {104, 104};
    LeftAt(itemSprite, 80);
    itemName = Add<ui::Label>(ctx, "itemName");
    itemName->size = {220, 56};
    itemName->fontSize = 30;
    itemName->align = gfx::TextAlign::Left;
    LeftAt(itemName, 196);

    auto* priceBox = Add<ui::Widget>(ctx, "priceBox");
    priceBox->size = {190, 84};
    priceBox->anchor = {1, 0.5f};
    priceBox->pivot = {1, 0.5f};
    priceBox->localPosition = {-14, 0, 0};
    itemPriceBgLock = priceBox->Add<ui::Sprite>(ctx, "itemPriceBgLock", "btn_grey");
    itemPriceBgLock->size = priceBox->size;
    itemPriceBgUnLock = priceBox->Add<ui::Sprite>(ctx, "itemPriceBgUnLock", "btn_green");
    itemPriceBgUnLock->size = priceBox->size;
    coinAnchor = PriceLook(ctx, priceBox, "coinAnchor", "coin", &itemCoinPrice);
    gemAnchor = PriceLook(ctx, priceBox, "gemAnchor", "gem", &itemGemPrice);
    // This caption never changes after its key is set, so it is kept in a local instead of a
    // field.
    ui::Label* free = nullptr;
    adsAnchor = PriceLook(ctx, priceBox, "adsAnchor", "icon_video", &free);
    free->SetKey("Shop_Free");
    lockedAnchor = priceBox->Add<ui::Sprite>(ctx, "lockedAnchor", "icon_lock");
    lockedAnchor->size = {56, 56};
}

void UIMergePlaneItem::InitPlaneItem(int level, const std::string& nameKey) {
    itemLevel = level;
    name = "PlaneItem_" + std::to_string(level);
    itemIndex->SetText(std::to_string(level));
    itemSprite->spriteName = gfx::Art::CharacterSprite(level);
    itemName->SetKey(nameKey);
    UpdatePlaneItem();
}

void UIMergePlaneItem::ShowPrice(ui::Widget* price) {
    // Passing nullptr matches none of the three, which hides every price for the locked look.
    for (ui::Widget* w : {coinAnchor, gemAnchor, adsAnchor}) w->SetActive(w == price);
}

void UIMergePlaneItem::UpdatePlaneItem() {
    const MergeDataManager& md = ctx_.mergeData;
    const int l = itemLevel;
    const int u = md.UnlockPlaneLevel();
    gemPrice = md.GetPriceGem(l - 1);
    coinPrice = md.GetPriceCoin(l - 1);
    // The sale type follows the distance from the highest level u. If u is 10 and past both
    // thresholds, levels 7 and 8 sell for gems, level 5 for a video, levels 1 to 4 and 6 for
    // coins, and 9 upwards are locked. UnitPurchase holds the same limits in SellsForGems and
    // IsVideoLevel; if the two drift apart, the row shows one price and the purchase charges
    // another.
    useGem = u >= MergeDataManager::GEM_PLANE_NEED && l >= u - 3;
    useAds = u >= MergeDataManager::GEM_PLANE_NEED + 1 && l == u - 5;

    auto setBuyable = [this](bool can) {
        canPurchase = can;
        itemPriceBgUnLock->SetActive(can);
        itemPriceBgLock->SetActive(!can);
    };
    // useGem is also true for levels from u - 1 upwards, so this test has to come first to keep a
    // gem price off locked rows.
    if (l < u - 1) {
        lockedAnchor->SetActive(false);
        if (useGem) {
            ShowPrice(gemAnchor);
            setBuyable(md.PlayerGem() >= gemPrice);
        } else if (useAds) {
            ShowPrice(adsAnchor);
            // The video row needs no balance, so it can always be pressed.
            setBuyable(true);
        } else {
            ShowPrice(coinAnchor);
            setBuyable(md.PlayerCoin() >= coinPrice);
        }
    } else if (l == 1) {
        // Only while the highest level is 1 or 2: the first unit is always for sale.
        lockedAnchor->SetActive(false);
        ShowPrice(coinAnchor);
        setBuyable(md.PlayerCoin() >= coinPrice);
    } else {
        ShowPrice(nullptr);
        lockedAnchor->SetActive(true);
        itemPriceBgLock->SetActive(true);
        itemPriceBgUnLock->SetActive(false);
    }
    // Both figures are written whichever look is active, so a hidden price is never out of date
    // when its look is switched on.
    itemCoinPrice->SetText(MergeDataManager::GetPriceFormat(coinPrice));
    itemGemPrice->SetText(std::to_string(gemPrice));
    itemSprite->grey = lockedAnchor->ActiveSelf();
}

void UIMergePlaneItem::BuyPlaneByShop() {
    GameContext& ctx = ctx_;
    // Balances move while the catalogue is closed; decide on today's figures.
    UpdatePlaneItem();
    if (!canPurchase) return;
    MergeManager* mm = ctx.mergeManager;
    if (!mm) return;
    auto& statics = ctx.process.Get<MergeStatics>();
    const int u = ctx.mergeData.UnlockPlaneLevel();
    const int gameLevel = ctx.levelData.GameLevel();
    // The offer is for coin rows only. A count of 0 also passes the test for multiples of five, so
    // the first qualifying press can already bring the offer. Levels more than six below the
    // highest are left out: with u at 12, level 6 qualifies and level 5 does not.
    const bool offer = ctx.sdk && ctx.sdk->CanPlayVideoAd() &&
                       gameLevel > LevelDataManager::VIDEO_ADS_UNLOCK_LEVEL_NUM && !useGem && !useAds &&
                       statics.showAdsUpgradeCharInt % 5 == 0 && u >= MergeDataManager::GEM_PLANE_NEED + 2 &&
                       itemLevel >= u - 6;
    if (offer) {
        owner_.ShowAdsUpgradePanel(itemLevel);
    } else {
        owner_.CheckAndSpawnNewPlane(itemLevel, true, false);
        // The purchase may have changed the balance, the price or the highest level, so the row is
        // worked out again at once.
        UpdatePlaneItem();
    }
    // The press counts even when it only opened the offer, which moves the count off the multiple
    // of five and lets the next press buy normally. With no place free the count stays where it
    // is.
    if (mm->Units().GetEmptyPlaceNum() >= 1) ++statics.showAdsUpgradeCharInt;
}

void UIMergePlaneItem::Draw(gfx::Canvas& c) {
    // The row's plate; a locked row is dimmer.
    const bool locked = lockedAnchor && lockedAnchor->ActiveSelf();
    c.FillRoundRect(0, 0, size.x, size.y, 18,
                    locked ? gfx::Color::Hex(0x3B3552, 220) : gfx::Color::Hex(0x5B4A8A, 235));
    c.FillRoundRect(6, 6, size.x - 12, size.y - 12, 14,
                    locked ? gfx::Color::Hex(0x4A4463, 220) : gfx::Color::Hex(0x6F5CA8));
}

}  // namespace mr

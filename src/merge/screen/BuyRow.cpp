/*
 * Builds the buy and catalogue buttons and keeps the buy button in step with the player's
 * progress. UpdatePrice reads the unit, price and balance afresh from MergeDataManager, so its
 * callers pass nothing: Start, the balance and board events, and a purchase all just call it.
 * Presses go on to UnitPurchase or BoardDialogs.
 */
#include "merge/screen/BuyRow.h"

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "gfx/Art.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/UnitPurchase.h"
#include "merge/dialogs/BoardDialogs.h"
#include "merge/screen/HudStyle.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

BuyRow::BuyRow(GameContext& ctx, MergePanel& board, BoardDialogs& dialogs)
    : ui::Widget(ctx, "buyRow"), ctx_(ctx), board_(board), dialogs_(dialogs) {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};
    const ui::UiBuild b(*this);

    const ui::Vec2 buySize{304, 132};
    // The button has no face of its own: the green and grey sprites below, both of its full size,
    // serve as one, and UpdatePrice shows one of them at a time.
    ui::Button& buy = b.AddButton(
        "BuyPlaneClick", [this] { BuyPlaneClick(); }, OnScreen({360, BUY_ROW_Y}, buySize), Face(""));
    const ui::UiBuild on = b.In(buy);
    buyPlaneUnlock_ = &on.AddSprite("buyPlaneUnlock", "btn_green", {.size = buySize});
    buyPlaneLock_ = &on.AddSprite("buyPlaneLock", "btn_grey", {.size = buySize});
    buyPlaneLock_->SetActive(false);
    on.AddSprite("buyPlaneIconBack", "plate", {.at = {-86, -4}, .size = {104, 104}, .depth = 1});
    buyPlaneIcon_ =
        &on.AddSprite("buyPlaneIcon", "char_001", {.at = {-86, -6}, .size = {92, 92}, .depth = 2});
    on.AddKeyLabel("buyCaption", "LABEL_Buy", {.at = {52, -24}, .size = {150, 34}, .depth = 2}, HudText(28));
    on.AddSprite("buyCoin", "coin", {.at = {-8, 20}, .size = {40, 40}, .depth = 2});
    // Left-aligned after the coin, so long figures ("143.00k") grow away from it.
    buyPlanePrice_ =
        &on.AddLabel("buyPlanePrice", {.at = {78, 20}, .size = {116, 40}, .depth = 2}, HudText(32));
    buyPlanePrice_->align = gfx::TextAlign::Left;

    ui::Button& shop = b.AddButton(
        "ButtonShowShopPanel", [this] { ButtonShowShopPanel(); }, OnScreen({626, BUY_ROW_Y}, {124, 124}),
        Face("btn_blue"));
    const ui::UiBuild catalogue = b.In(shop);
    catalogue.AddSprite("icon", "icon_catalogue", {.at = {0, -12}, .size = {76, 76}});
    catalogue.AddKeyLabel("caption", "LABEL_Button_Shop", {.at = {0, 40}, .size = {116, 28}, .depth = 2},
                          HudText(22));

    MergeManager& mm = ctx.Merge();
    Listen(mm.Balances().onCoinChanged, [this](int64_t) { UpdatePrice(); });
    Listen(mm.Balances().onGemChanged, [this](int) { UpdatePrice(); });
    Listen(board.onBoardShown, [this] { UpdatePrice(); });
}

// Replaces the placeholder picture and the empty price from the constructor; after this the
// listeners keep them current.
void BuyRow::Start() {
    UpdatePrice();
}

// Levels count from 1 and prices from 0, hence level - 1: the unit of level 1 has price index 0.
// Having exactly the price is enough, so 100 coins against a price of 100 shows the green look.
void BuyRow::UpdatePrice() {
    const MergeDataManager& d = ctx_.mergeData;
    const int level = d.GetTheCurrentBuyPlaneLevel();
    buyPlaneIcon_->spriteName = gfx::Art::CharacterSprite(level);
    buyPlanePrice_->SetText(d.GetPriceCoinFormat(level - 1));
    const bool poor = d.PlayerCoin() < d.GetPriceCoin(level - 1);
    buyPlaneLock_->SetActive(poor);
    buyPlaneUnlock_->SetActive(!poor);
}

// Reports what the widgets show, as of the last UpdatePrice, rather than working it out again from
// the balances.
BuyRow::View BuyRow::Shown() const {
    return {buyPlaneIcon_->spriteName, buyPlanePrice_->Text(), buyPlaneLock_->Visible(),
            buyPlaneUnlock_->Visible()};
}

void BuyRow::BuyPlaneClick() {
    MergeDataManager& d = ctx_.mergeData;
    const int level = d.GetTheCurrentBuyPlaneLevel();
    // The grey look does not disable the button, so a press without enough coins gets here and is
    // answered with a toast. It returns before CountPurchase and the tutorial step.
    if (d.PlayerCoin() < d.GetPriceCoin(level - 1)) {
        board_.ShowToast("LABEL_Toast_Gold_Not");
        return;
    }
    UnitPurchase& purchase = dialogs_.Purchase();
    // The level read above serves both the offer and the purchase, so either one concerns the same
    // unit. Only a direct purchase refreshes the button here; the offer just opens its panel.
    if (purchase.OffersAdUpgrade(level)) {
        dialogs_.ShowAdsUpgradePanel(level);
    } else {
        purchase.CheckAndSpawnNewPlane(level, false, false);
        UpdatePrice();
    }
    // Runs after either branch, so a press that opened the ad offer counts as well as one that
    // bought. The offer is decided before this press is counted.
    purchase.CountPurchase();
    // The tutorials are optional parts of the board (its own tests run without them).
    if (MergeTutorial* tutorial = ctx_.Merge().Context().tutorial;
        tutorial && !tutorial->IsMergeTutorialEnd()) {
        tutorial->HideMergeTutorialHand();
        tutorial->ShowMergeTutorialHand(true);
    }
}

void BuyRow::ButtonShowShopPanel() {
    // Buttons styled with Face make no click sound, so the handler plays it.
    ctx_.Sound().PlaySound("button");
    dialogs_.ShowShopPanel();
}

}  // namespace mr

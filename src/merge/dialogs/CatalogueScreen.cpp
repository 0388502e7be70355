/*
 * Lists the unit levels as rows that are built on the first opening and then kept. Each opening
 * refreshes the rows and, for players far enough along, springs the list towards their highest
 * unlocked level. Coin and gem changes refresh the rows only while the screen is shown, which is
 * enough because opening refreshes them anyway. A paid-out video puts a box on a free board place
 * and closes the screen.
 */
#include "merge/dialogs/CatalogueScreen.h"

#include <algorithm>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/PlayerCharacter.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/UnitPurchase.h"
#include "merge/dialogs/AdUpgradeDialog.h"
#include "merge/dialogs/UIMergePlaneItem.h"
#include "ui/ScrollView.h"

namespace mr {

CatalogueScreen::CatalogueScreen(GameContext& ctx, MergePanel& board, UnitPurchase& purchase,
                                 AdUpgradeDialog& upgrade)
    : DialogFrame(ctx, "shopPanel", {.size = {680, 1040}, .titleKey = "Shop_Title"}),
      board_(board),
      purchase_(purchase),
      upgrade_(upgrade) {
    AddCloseCross("ButtonCloseShopPanel", [this] { ButtonCloseShopPanel(); });
    shopScrollView_ = CardWidget().Add<ui::ScrollView>(ctx, "shopScrollView");
    ui::UiBuild::Place(*shopScrollView_,
                       {.at = {0, 50}, .size = {UIMergePlaneItem::ROW_WIDTH, ROW_STEP * ROWS_SHOWN}});
    PayOnVideo(AdType::MergeItem, [this] { UIMergePlaneItemPlayAdsSuccess(); });
    MergeManager& mm = ctx.Merge();
    Listen(mm.Balances().onCoinChanged, [this](int64_t) { RefreshIfOpen(); });
    Listen(mm.Balances().onGemChanged, [this](int) { RefreshIfOpen(); });
    // A purchase through the upgrade offer changes what the rows can buy.
    Listen(upgrade.onFinished, [this] { UpdatePlaneItems(); });
}

void CatalogueScreen::InitShop() {
    // Existing rows mean the list is already built; a second pass would add duplicates.
    if (!planeItems_.empty()) return;
    ui::Widget* content = shopScrollView_->Content();
    for (int level = 1; level <= MergePlane::PLANE_TEMPLATE_COUNT; ++level) {
        auto* row = content->Add<UIMergePlaneItem>(ctx_, purchase_, upgrade_);
        // Rows hang from the top centre of the content: level 1 at 0, level 2 at 130, level 3 at
        // 260.
        ui::UiBuild::Place(*row, {.at = {0, ROW_STEP * static_cast<float>(level - 1)},
                                  .size = row->size,
                                  .anchor = {0.5f, 0},
                                  .pivot = {0.5f, 0}});
        row->InitPlaneItem(level, "Plane_Name_" + CharacterId(level));
        planeItems_.push_back(row);
    }
    // The content is as tall as all rows together, which gives the view its scrolling range.
    content->size = {UIMergePlaneItem::ROW_WIDTH, ROW_STEP * static_cast<float>(planeItems_.size())};
}

// Before the first opening there are no rows and this does nothing, so the upgrade offer can
// finish at any time.
void CatalogueScreen::UpdatePlaneItems() {
    for (UIMergePlaneItem* row : planeItems_) row->UpdatePlaneItem();
}

void CatalogueScreen::RefreshIfOpen() {
    if (IsShown()) UpdatePlaneItems();
}

void CatalogueScreen::ButtonShowShopPanel() {
    // The rows must exist before they are refreshed and before the scroll range is asked for.
    InitShop();
    Show();
    UpdatePlaneItems();
    const int u = ctx_.mergeData.UnlockPlaneLevel();
    if (u > MergeDataManager::GEM_PLANE_NEED) {
        // Level 10 gives 10 * 130 - 737 = 563, which puts the lower edge of its row 737 down a
        // view 845 tall. Level 5 would give -87, which the clamp raises to 0.
        const float target = static_cast<float>(u) * ROW_STEP - SCROLL_BASE;
        shopScrollView_->SpringTo(std::clamp(target, 0.0f, shopScrollView_->MaxOffset()), SCROLL_SPRING);
    }
}

float CatalogueScreen::ScrollOffset() const {
    return shopScrollView_->Offset();
}

void CatalogueScreen::SetScrollOffset(float offset) {
    shopScrollView_->SetOffset(offset);
}

void CatalogueScreen::UIMergePlaneItemPlayAdsSuccess() {
    GameEvent("AdsMergeCharSuccess");
    ParkingPlace* place = board_.GetEmptyPlace();
    // The level is taken when the video pays out, and is never below 1 however low the highest
    // unlocked level is.
    const int u = ctx_.mergeData.UnlockPlaneLevel();
    if (place)
        ctx_.Merge().Units().SpawnABox(std::max(1, u - UnitPurchase::VIDEO_LEVEL_BELOW_TOP), place);
    else
        board_.ShowToast("LABEL_Toast_Full");
    ButtonCloseShopPanel();
}

}  // namespace mr

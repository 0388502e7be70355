#pragma once
#include <vector>

#include "merge/dialogs/DialogFrame.h"

namespace mr {

class AdUpgradeDialog;
class MergePanel;
class UIMergePlaneItem;
class UnitPurchase;
namespace ui {
class ScrollView;
}

// The unit catalogue (panel "shopPanel"): one UIMergePlaneItem row per unit level in a scroll
// view that opens near the highest levels reached. Its rows follow every coin and gem change
// while it is open. The video row's reward (type code 1) is a free box of that level.
class CatalogueScreen : public DialogFrame {
  public:
    // Rows this far apart; opening scrolls to U * 130 - 737 with a spring of 5.
    static constexpr float ROW_STEP = 130, SCROLL_BASE = 737, SCROLL_SPRING = 5;
    // Rows the scroll view shows at once.
    static constexpr float ROWS_SHOWN = 6.5f;

    CatalogueScreen(GameContext& ctx, MergePanel& board, UnitPurchase& purchase, AdUpgradeDialog& upgrade);

    // --- Button handlers
    // Opens the catalogue (building its rows the first time) and scrolls to the top levels.
    void ButtonShowShopPanel();
    void ButtonCloseShopPanel() { Hide(); }
    // The video row's video was watched.
    void UIMergePlaneItemPlayAdsSuccess();

    // Refreshes every row.
    void UpdatePlaneItems();

    // The rows, level 1 first (none before the catalogue first opens).
    const std::vector<UIMergePlaneItem*>& Rows() const { return planeItems_; }
    float ScrollOffset() const;
    void SetScrollOffset(float offset);

  private:
    // Builds one row per unit level; runs once.
    void InitShop();
    void RefreshIfOpen();

    MergePanel& board_;
    UnitPurchase& purchase_;
    AdUpgradeDialog& upgrade_;
    ui::ScrollView* shopScrollView_ = nullptr;
    std::vector<UIMergePlaneItem*> planeItems_;
};

}  // namespace mr

#include "merge/dialogs/BoardDialogs.h"

#include <algorithm>

#include "game/GameContext.h"
#include "game/PlayerCharacter.h"
#include "game/ScreenHost.h"
#include "gfx/Canvas.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/board/BoardIncome.h"
#include "merge/dialogs/AdUpgradeDialog.h"
#include "merge/dialogs/AirDropDialog.h"
#include "merge/dialogs/BoostDialog.h"
#include "merge/dialogs/CatalogueScreen.h"
#include "merge/dialogs/CoinBurst.h"
#include "merge/dialogs/NewLevelDialog.h"
#include "merge/dialogs/NewThemeDialog.h"
#include "merge/dialogs/NewUnitDialog.h"
#include "merge/dialogs/OfflineDialog.h"
#include "merge/dialogs/TicketDialog.h"
#include "ui/UiRoot.h"

namespace mr {

BoardDialogs::BoardDialogs(GameContext& ctx, MergePanel& board)
    : ui::Widget(ctx, "MergeDialogs"), ctx_(ctx), board_(board), purchase_(ctx, board) {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};
    depth = DEPTH;
    // Built in this order, so dialogs that open together keep the order they always had.
    coinBurst_ = Add<CoinBurst>(ctx);
    offline_ = Add<OfflineDialog>(ctx, *coinBurst_);
    ticket_ = Add<TicketDialog>(ctx, board);
    airDrop_ = Add<AirDropDialog>(ctx, board);
    adUpgrade_ = Add<AdUpgradeDialog>(ctx, purchase_);
    speedUp_ = Add<BoostDialog>(ctx, BoostDialog::SPEED_UP);
    autoMerge_ = Add<BoostDialog>(ctx, BoostDialog::AUTO_MERGE);
    newLevel_ = Add<NewLevelDialog>(ctx, board);
    newUnit_ = Add<NewUnitDialog>(ctx);
    newTheme_ = Add<NewThemeDialog>(ctx, board);
    catalogue_ = Add<CatalogueScreen>(ctx, board, purchase_, *adUpgrade_);
    // The burst lies over every dialog.
    coinBurst_->SetAsLastSibling();
    Listen(newLevel_->onFinished, [this] { CheckNewThemeOfTipPlane(); });
}

BoardDialogs::~BoardDialogs() = default;

void BoardDialogs::OnDestroy() {
    // Only here: the dialogs are the board's child, so when the board itself is deleted its
    // destructor has run before this object's, and the board is no longer there to be told.
    if (board_.dialogs == this) board_.dialogs = nullptr;
}

BoardDialogs& BoardDialogs::Attach(GameContext& ctx, MergePanel& board) {
    auto* d = board.Add<BoardDialogs>(ctx, board);
    board.dialogs = d;
    return *d;
}

bool BoardDialogs::IsAnyBoardDialogOpen() const {
    // Open means shown, also under a hidden board (a run, another screen). A panel hidden during
    // the current pointer event is still on the stack until the frame ends, hence IsShown.
    const auto& stack = ctx_.Ui().Stack();
    return std::any_of(stack.begin(), stack.end(), [](const ui::Panel* p) {
        const auto* dialog = As<const DialogFrame>(p);
        return dialog && dialog->PausesBoard() && dialog->IsShown();
    });
}

void BoardDialogs::ShowMergeNewPlaneTip(int level) {
    newUnit_->Open(level);
}

void BoardDialogs::ShowNewLevelTip(int level) {
    newLevel_->Open(level);
}

void BoardDialogs::ShowNewThemePanel(int theme) {
    newTheme_->Open(theme);
}

void BoardDialogs::ShowOfflinePanel(double minutes) {
    if (airDrop_->IsShown()) {
        // The reward is not kept for later; let the board carry on as after any offline dialog.
        ctx_.Merge().Income().isShowingOffline = false;
        return;
    }
    offline_->Open(minutes);
}

void BoardDialogs::ShowAdsAirDropTipPanel(GiftBox* box) {
    airDrop_->Open(box);
}

void BoardDialogs::UpdateSpeedUpTime() {
    speedUp_->Refresh();
}

void BoardDialogs::UpdateAotoMergeTime() {
    autoMerge_->Refresh();
}

void BoardDialogs::ShowAdsGetTicketPanel(bool isEndless) {
    ticket_->Open(isEndless);
}

void BoardDialogs::ShowAdsUpgradePanel(int itemLevel) {
    adUpgrade_->Open(itemLevel);
}

void BoardDialogs::ShowSpeedUpPanel() {
    speedUp_->Open();
}

void BoardDialogs::ShowAotoMergePanel() {
    autoMerge_->Open();
}

void BoardDialogs::ShowShopPanel() {
    catalogue_->ButtonShowShopPanel();
}

void BoardDialogs::CheckNewThemeOfTipPlane() {
    // Before the first new unit of this scene there is no character to take the world from.
    const int level = newUnit_->TipPlaneLevel();
    if (level < 1) return;
    ScreenHost& gm = ctx_.Host();
    const E_WorldTheme theme = gm.GetWorldThemeByCharID(CharacterId(level));
    if (!gm.IsThemeUnLockById(WorldThemeName(theme))) newTheme_->Open(static_cast<int>(theme));
}

}  // namespace mr

#pragma once
#include "engine/Event.h"
#include "merge/MergeHooks.h"
#include "merge/UnitPurchase.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

class AdUpgradeDialog;
class AirDropDialog;
class BoostDialog;
class CatalogueScreen;
class CoinBurst;
class MergePanel;
class NewLevelDialog;
class NewThemeDialog;
class NewUnitDialog;
class OfflineDialog;
class TicketDialog;

// The dialogs of the merge screen, built once under it: what the board rules ask of them (the
// MergeDialogs interface, handed to the merge screen as MergePanel::dialogs) and the openers the
// board's controls use. Several dialogs can be open at once, stacked in the order they opened;
// the rules that join two of them (the offline dialog waits for no air-drop offer; a level-up is
// followed by the new world of the last new unit) are kept here.
class BoardDialogs : public ui::Widget, public MergeDialogs {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Drawing depth over the board and its buttons.
    static constexpr int DEPTH = 50;

    BoardDialogs(GameContext& ctx, MergePanel& board);
    ~BoardDialogs() override;

    // Builds the dialogs under the merge screen and hands them to it.
    static BoardDialogs& Attach(GameContext& ctx, MergePanel& board);

    // --- MergeDialogs
    // A dialog that pauses the board is open: read from the UI root's panel stack.
    bool IsAnyBoardDialogOpen() const override;
    void ShowMergeNewPlaneTip(int level) override;
    void ShowNewLevelTip(int level) override;
    void ShowNewThemePanel(int theme) override;
    void ShowOfflinePanel(double minutes) override;
    void ShowAdsAirDropTipPanel(GiftBox* box) override;
    void UpdateSpeedUpTime() override;
    void UpdateAotoMergeTime() override;
    void UpdateCurrentPlane() override { onCurrentPlaneChanged.Invoke(); }

    // --- Openers for the board's controls
    void ShowAdsGetTicketPanel(bool isEndless);
    void ShowAdsUpgradePanel(int itemLevel);
    void ShowSpeedUpPanel();
    void ShowAotoMergePanel();
    void ShowShopPanel();

    // The one purchase path of a unit (the buy button's too).
    UnitPurchase& Purchase() { return purchase_; }

    // The board's character picture should follow the current character.
    Event<> onCurrentPlaneChanged;

    // --- The dialogs themselves
    OfflineDialog& Offline() const { return *offline_; }
    TicketDialog& Ticket() const { return *ticket_; }
    AirDropDialog& AirDrop() const { return *airDrop_; }
    AdUpgradeDialog& AdUpgrade() const { return *adUpgrade_; }
    BoostDialog& SpeedUp() const { return *speedUp_; }
    BoostDialog& AutoMerge() const { return *autoMerge_; }
    NewLevelDialog& NewLevel() const { return *newLevel_; }
    NewUnitDialog& NewUnit() const { return *newUnit_; }
    NewThemeDialog& NewTheme() const { return *newTheme_; }
    CatalogueScreen& Catalogue() const { return *catalogue_; }

    void OnDestroy() override;

  private:
    // Offers the new-world dialog when the character of the last new unit has a locked world.
    void CheckNewThemeOfTipPlane();

    MergePanel& board_;
    UnitPurchase purchase_;
    OfflineDialog* offline_ = nullptr;
    TicketDialog* ticket_ = nullptr;
    AirDropDialog* airDrop_ = nullptr;
    AdUpgradeDialog* adUpgrade_ = nullptr;
    BoostDialog* speedUp_ = nullptr;
    BoostDialog* autoMerge_ = nullptr;
    NewLevelDialog* newLevel_ = nullptr;
    NewUnitDialog* newUnit_ = nullptr;
    NewThemeDialog* newTheme_ = nullptr;
    CatalogueScreen* catalogue_ = nullptr;
    CoinBurst* coinBurst_ = nullptr;
};

}  // namespace mr

#pragma once
#include <string>

#include "engine/Event.h"
#include "merge/dialogs/DialogFrame.h"

namespace mr {

class UnitPurchase;

// The ad upgrade (panel "adsUpgradeCharPanel"), offered on every fifth purchase instead of buying:
// a rewarded video (type code 4) turns the unit about to be bought into a box two levels up;
// declining buys the unit plainly. The price of the chosen level is paid either way.
class AdUpgradeDialog : public DialogFrame {
  public:
    AdUpgradeDialog(GameContext& ctx, UnitPurchase& purchase);

    // Opens the offer for a purchase of `itemLevel` (ShowAdsUpgradePanel).
    void Open(int itemLevel);

    // --- Button handlers
    void ButtonAdsUpgradeChar();
    // Declined: the plain purchase.
    void HideAdsUpgradePanel();
    // The video was watched: the upgraded purchase.
    void AdsUpgradeCharSuccess();

    // A purchase through the dialog is done (the catalogue's rows follow it).
    Event<> onFinished;

    struct View {
        std::string frontChar, hindChar;    // the unit on offer and the one the video gives
        std::string frontLevel, hindLevel;  // their levels ("Lv.4")
    };
    View Shown() const;
    // The level of the pending purchase.
    int Level() const { return adsUpgradeLevel_; }

  private:
    // The two level captions, in the current language.
    void ShowLevelTexts();

    UnitPurchase& purchase_;
    ui::Sprite* upgradeFrontChar_ = nullptr;
    ui::Sprite* upgradeHindChar_ = nullptr;
    ui::Label* upgradeFrontLevel_ = nullptr;
    ui::Label* upgradeHindLevel_ = nullptr;
    int adsUpgradeLevel_ = 1;
};

}  // namespace mr

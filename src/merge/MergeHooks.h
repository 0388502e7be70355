#pragma once
#include <string>

namespace mr {

class GiftBox;

// The merge screen's dialogs as the board rules need them. The dialogs implement it and hand it to
// the merge screen (MergePanel::dialogs); until then the board runs without them.
class MergeDialogs {
  public:
    virtual ~MergeDialogs() = default;
    // One of the dialogs that pause the board is open: offline earnings, new unit, new level, shop,
    // speed-up, ad upgrade, ad ticket, air-drop offer, auto-merge.
    virtual bool IsAnyBoardDialogOpen() const = 0;
    // A merge produced a level never reached before; closing it grants that merge's experience.
    virtual void ShowMergeNewPlaneTip(int level) = 0;
    // The player reached a new level.
    virtual void ShowNewLevelTip(int playerLevel) = 0;
    // A merge reached a character whose world theme is still locked (theme as E_WorldTheme value).
    virtual void ShowNewThemePanel(int theme) = 0;
    // The player was away for this many minutes (at least one).
    virtual void ShowOfflinePanel(double minutes) = 0;
    // An air-drop box was pressed (on a place, or carried across the board).
    virtual void ShowAdsAirDropTipPanel(GiftBox* box) = 0;
    // The remaining seconds of the 2× boost changed.
    virtual void UpdateSpeedUpTime() {}
    // The remaining seconds of auto-merge changed.
    virtual void UpdateAotoMergeTime() {}
    // The current character changed after a merge unlocked a new highest level.
    virtual void UpdateCurrentPlane() {}
};

// The tutorials' part in the board. The tutorial manager implements it and hands it to the merge
// manager (MergeManager::tutorial).
class MergeTutorial {
  public:
    virtual ~MergeTutorial() = default;
    virtual bool IsMergeTutorialEnd() const = 0;
    virtual void ShowMergeTutorialHand(bool show) = 0;
    virtual void HideMergeTutorialHand() = 0;
    virtual void ShowTutorialEndless() = 0;
    virtual void ShowTutorialBattle() = 0;
};

}  // namespace mr

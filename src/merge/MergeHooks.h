#pragma once
#include <vector>

#include "engine/Cast.h"
#include "engine/Math.h"
#include "ui/Geometry.h"

// What the board's rules need from the parts around them, as interfaces the board declares and the
// others implement: the merge screen that holds the places, the dialogs over it and the tutorials.
// The board's model includes only these, never the screen's or the dialogs' own headers.

namespace mr {

class FlyBox;
class GiftBox;
class ParkingPlace;

// The merge screen's dialogs as the board rules need them. The dialogs implement it and hand it to
// the merge screen, where the board finds it (MergeBoardScreen::Dialogs); until then the board runs
// without them.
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

// The tutorials' part in the board. The tutorial manager implements it and hands it to the board
// (MergeManager::Context().tutorial).
class MergeTutorial {
  public:
    virtual ~MergeTutorial() = default;
    virtual bool IsMergeTutorialEnd() const = 0;
    virtual void ShowMergeTutorialHand(bool show) = 0;
    virtual void HideMergeTutorialHand() = 0;
    virtual void ShowTutorialEndless() = 0;
    virtual void ShowTutorialBattle() = 0;
    // A run of that mode took one of today's plays: its hint is done with.
    virtual void HideTutorialEndless() = 0;
    virtual void HideTutorialBattle() = 0;
};

// The merge screen as the board rules need it. The screen owns the places (their number, their
// layout, which one a dropped unit lands on) and the air drop that crosses it; the board asks it for
// them by index and in board order.
class MergeBoardScreen {
  public:
    virtual ~MergeBoardScreen() = default;
    // The places in board order; a place's index here is the one the board save stores.
    virtual const std::vector<ParkingPlace*>& Places() const = 0;
    // The place with this index, or none when the index is not below the number of places.
    virtual ParkingPlace* GetPlace(int index) const = 0;
    // The first place (board order) close enough to a point of the board plane, or none.
    virtual ParkingPlace* GetNearestPlace(ui::Vec2 boardPoint) const = 0;
    // A unit released at this point of the board plane is on the recycle spot.
    virtual bool NearRecycleSpot(const Vec3& boardPoint) const = 0;
    // Creates the stored number of places and lays them out (once, as the board starts).
    virtual void SpawnPlaces() = 0;
    // The air drop that crosses the screen.
    virtual FlyBox& AirDrop() const = 0;
    // The board is on screen (boxes open by themselves and auto-merge merges only then).
    virtual bool IsBoardShown() const = 0;
    // The dialogs over the board; optional, the board runs without them.
    virtual MergeDialogs* Dialogs() const = 0;
    virtual void* CastTo(CastKey key) = 0;
};
inline void* MergeBoardScreen::CastTo(CastKey key) {
    return CastRoot(this, key);
}

}  // namespace mr

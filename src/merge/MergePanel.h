#pragma once
#include <vector>

#include "game/GameScreens.h"
#include "merge/MergeHooks.h"
#include "ui/Panel.h"

namespace mr {

struct GameContext;

class ParkingPlace;
class FlyBox;
class MergeScreenControls;

// The merge screen: the board of parking places, the recycle spot and the air drop. It owns the
// places, lays them out and answers the place queries of the units and the merge manager.
class MergePanel : public ui::Panel, public IMergePanel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Places stand this many pixels apart (their anchor's local units).
    static constexpr float kPlaceSpacing = 180;
    // A dropped unit takes a place closer than this (world units, see ui::BoardSpace).
    static constexpr float kNearestPlaceDistance = 0.15f;
    // A dropped unit closer than this to the recycle spot is sold (world units).
    static constexpr float kRecycleDistance = 0.1f;
    // Screen point of the top row's centre, and of the recycle spot.
    static constexpr ui::Vec2 kBoardTop{360, 420};
    static constexpr ui::Vec2 kRecycleAt{96, 1000};

    explicit MergePanel(GameContext& ctx);
    ~MergePanel() override;

    // Parent of all places; a place's child index here is its board index.
    ui::Widget* placeAnchor = nullptr;
    // The places in creation (board) order.
    std::vector<ParkingPlace*> places;
    // Where a unit is dropped to be sold.
    ui::Widget* recycleObj = nullptr;
    // The air drop that crosses the board.
    FlyBox* flyBox = nullptr;
    // The dialogs over the board; null until they are part of the build.
    MergeDialogs* dialogs = nullptr;
    // The buttons and counters around the board; null until they are part of the build.
    MergeScreenControls* controls = nullptr;

    // Shows the board; 0.1 s later every box on it starts opening by itself.
    void Show() override;
    void Hide() override;
    // Keeps the daily ticket counts ("2/3", "5/5") for the Endless and Battle buttons.
    void SetPlayNumLabels(const std::string& endless, const std::string& battle) override;
    std::string endlessPlayNumText, battlePlayNumText;

    // Creates the stored number of places and lays them out.
    void SpawnPlaces();
    // One more place at the origin (not laid out).
    ParkingPlace* SpawnNewPlace();
    // A player level-up's new place: made, laid out and counted.
    void SpawnPlaceByLevelUp();
    // Lays the places out in centred rows of 2, 3 or 4.
    void UpdatePlacePosition();
    // The place with this index, or none when the index is not below the number of places.
    ParkingPlace* GetPlace(int index) const;
    // The first empty place, or none.
    ParkingPlace* GetEmptyPlace() const;
    // The first place whose position is closer than 0.15 world units to (x, y), or none.
    ParkingPlace* GetNearestPlace(ui::Vec2 boardPoint) const;
    // Starts the automatic opening of every box on the board (now, and 0.1 s after a show).
    void OpenGiftBoxes();
    void DelayOpenGift();
    // Sends the air drop across the board.
    void StartFlyGiftBox();

    // One of the dialogs that pause the board is open.
    bool IsAnyBoardDialogOpen() const { return dialogs && dialogs->IsAnyBoardDialogOpen(); }
    // Places per row for a number of places.
    static int ColumnsFor(int count);
    // Local position (y up) of place `i` of `count`.
    static Vec3 PlacePosition(int i, int count);
};

}  // namespace mr

#pragma once
#include <string>
#include <vector>

#include "engine/Event.h"
#include "game/GameScreens.h"
#include "merge/MergeHooks.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

struct GameContext;

class ParkingPlace;
class FlyBox;
namespace ui {
class Toast;
}

// The merge screen: the board of parking places, the recycle spot and the air drop. It owns the
// places, lays them out and answers the place queries of the units and the merge manager.
//
// What sits around the board is built on top of it and never the other way round: the dialogs
// (merge/dialogs/, coordinated by BoardDialogs, which sets `dialogs`) and the controls
// (merge/screen/, assembled by MergeScreenControls), which follow the board through onBoardShown
// and onPlayNumLabelsChanged.
class MergePanel : public ui::Panel, public IMergePanel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IMergePanel>(this, key); }

    // Places stand this many pixels apart (their anchor's local units).
    static constexpr float PLACE_SPACING = 180;
    // A dropped unit takes a place closer than this (world units, see ui::BoardSpace).
    static constexpr float NEAREST_PLACE_DISTANCE = 0.15f;
    // A dropped unit closer than this to the recycle spot is sold (world units).
    static constexpr float RECYCLE_DISTANCE = 0.1f;
    // Screen point of the top row's centre, and of the recycle spot.
    static constexpr ui::Vec2 BOARD_TOP{360, 420};
    static constexpr ui::Vec2 RECYCLE_AT{96, 1000};
    // The screen's short messages end their rise here, or lower, clear of the tray (the places'
    // box with TRAY_MARGIN around their centres) by TOAST_GAP; they rise TOAST_RISE pixels.
    static constexpr ui::Vec2 TOAST_AT{360, 760};
    static constexpr float TRAY_MARGIN = 164.0f / 2 + 14, TOAST_GAP = 8, TOAST_RISE = 60;

    explicit MergePanel(GameContext& ctx);
    ~MergePanel() override;

    // The places in creation (board) order.
    std::vector<ParkingPlace*> places;
    // The air drop that crosses the board.
    FlyBox* flyBox = nullptr;
    // The dialogs over the board as the board rules need them. Optional: a board built on its
    // own (tests of the board rules) runs without them.
    MergeDialogs* dialogs = nullptr;

    // The board was shown: whatever sits around it refreshes what it shows.
    Event<> onBoardShown;
    // The daily ticket counts changed (endlessPlayNumText, battlePlayNumText).
    Event<> onPlayNumLabelsChanged;

    // Shows the board; 0.1 s later every box on it starts opening by itself.
    void Show() override;
    void Hide() override;
    // Keeps the daily ticket counts ("2/3", "5/5") for the Endless and Battle buttons.
    void SetPlayNumLabels(const std::string& endless, const std::string& battle) override;
    std::string endlessPlayNumText, battlePlayNumText;
    // The screen's one short message by localisation key (buttons and dialogs alike).
    void ShowToast(const std::string& key, ui::Label::Replacements replace = {});
    // Screen y of the bottom of the tray drawn around the places.
    float TrayBottom() const;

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
    // Starts the automatic opening of every box on the board (0.1 s after a show).
    void DelayOpenGift();

    // One of the dialogs that pause the board is open.
    bool IsAnyBoardDialogOpen() const { return dialogs && dialogs->IsAnyBoardDialogOpen(); }
    // Places per row for a number of places.
    static int ColumnsFor(int count);
    // Rows of four would reach the screen's edges: such a board is drawn at this scale, from its
    // top row's centre, so its tray keeps a margin.
    static constexpr float FOUR_WIDE_SCALE = 0.9f;
    static float BoardScale(int count);
    // Local position (y up) of place `i` of `count`.
    static Vec3 PlacePosition(int i, int count);

    // What the screen shows of the board's frame: the places' parent and the recycle spot.
    struct View {
        ui::WidgetView placeAnchor, recycleObj;
    };
    View Shown() const;
    // A unit dropped at this board point (world units) is sold.
    bool NearRecycleSpot(const Vec3& boardPoint) const;

  private:
    // Parent of all places; a place's child index here is its board index.
    ui::Widget* placeAnchor = nullptr;
    // Where a unit is dropped to be sold.
    ui::Widget* recycleObj = nullptr;
    ui::Toast* toast_ = nullptr;
};

}  // namespace mr

/*
 * Builds the merge screen's board and answers questions about it: which place has an index, which
 * is empty, which lies near a dropped unit, and whether a drop sells. Places are children of one
 * anchor widget and are also kept in a vector, whose order is the board index. Whoever adds places
 * must then run the layout, which derives each position and the anchor's scale from the total
 * count. The recycle spot polls the same vector for pressed units, and the toast measures the
 * places to find where it may come to rest.
 */
#include "merge/MergePanel.h"

#include <algorithm>
#include <string>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/ScreenHost.h"
#include "gfx/Art.h"
#include "merge/FlyBox.h"
#include "merge/GiftBox.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "ui/Toast.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {

// The recycle spot: units dropped on it are sold back. It lights up while a dragged unit is over
// it, so the player sees the drop will sell.
class RecycleSpot : public ui::Widget {
  public:
    RecycleSpot(GameContext& ctx, const MergePanel& board) : ui::Widget(ctx, "recycleObj"), board_(board) {
        size = {120, 120};
    }
    bool Hot() const { return hot_; }
    // Recomputed from scratch on each update, so the highlight goes out once the unit is released
    // or moves away. It uses the same distance as NearRecycleSpot, so the glow and the sale agree;
    // change both together.
    void Update(float) override {
        hot_ = false;
        for (ParkingPlace* p : board_.places) {
            const MergePlane* unit = p->GetPlane();
            if (unit && unit->Pressed() &&
                Distance(unit->BoardPosition(), BoardPosition()) < MergePanel::RECYCLE_DISTANCE)
                hot_ = true;
        }
        feedbackScale = hot_ ? 1.15f : 1;
    }
    void Draw(gfx::Canvas& c) override {
        // The halo is drawn before the disc: its radii of 70 and 62 exceed the disc's 58, so it
        // stands out as a rim.
        if (hot_) {
            c.FillCircle(60, 60, 70, gfx::Color::Hex(0xFFD54A, 90));
            c.FillCircle(60, 60, 62, gfx::Color::Hex(0xFFE58A, 230));
        }
        c.FillCircle(60, 60, 58, gfx::Color::Hex(0x2A1F3D, 200));
        c.FillCircle(60, 60, 50, gfx::Color::Hex(hot_ ? 0xE74C3C : 0xC0392B));
        gfx::Art::Draw(c, "icon_recycle", 22, 22, 76, 76, 1, {}, &scene_.log);
    }

  private:
    // Held by reference, so places added after construction are seen too.
    const MergePanel& board_;
    bool hot_ = false;
};

}  // namespace

MergePanel::MergePanel(GameContext& ctx) : ui::Panel(ctx, "MergePanel", /*isDialog=*/true), ctx_(ctx) {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = {0, 0};
    pivot = {0, 0};
    const ui::UiBuild b(*this);

    placeAnchor = &b.AddGroup("placeAnchor", {.at = BOARD_TOP, .size = {0, 0}, .anchor = {0, 0}});
    // PlacePosition gives lower rows a negative y; this flag makes them run down the screen.
    placeAnchor->childrenYUp = true;

    recycleObj = Add<RecycleSpot>(ctx, *this);
    ui::UiBuild::Place(*recycleObj,
                       {.at = RECYCLE_AT, .size = recycleObj->size, .anchor = {0, 0}, .depth = 1});

    flyBox = Add<FlyBox>(ctx);
    ui::UiBuild::Place(*flyBox, {.at = {BOARD_TOP.x, BOARD_TOP.y - 170},
                                 .size = flyBox->size,
                                 .anchor = {0, 0},
                                 .depth = flyBox->depth});

    // Over the board, its controls and its dialogs alike.
    toast_ = Add<ui::Toast>(ctx, "toastTip");
    ui::UiBuild::Place(*toast_, {.at = TOAST_AT, .size = toast_->size, .anchor = {0, 0}, .depth = 200});
}

MergePanel::~MergePanel() {
    if (ctx_.screenHost) ctx_.screenHost->Leave(&ScreenSlots::mergePanel, this);
}

void MergePanel::Show() {
    ui::Panel::Show();
    onBoardShown.Invoke();
    // The boxes are looked up when the timer fires, not now.
    DelayActoin(0.1, [this] { DelayOpenGift(); });
}

void MergePanel::Hide() {
    ui::Panel::Hide();
}

// Both texts are stored before the event, so a listener reads the new pair.
void MergePanel::SetPlayNumLabels(const std::string& endless, const std::string& battle) {
    endlessPlayNumText = endless;
    battlePlayNumText = battle;
    onPlayNumLabelsChanged.Invoke();
}

void MergePanel::ShowToast(const std::string& key, ui::Label::Replacements replace) {
    toast_->ShowKey(key, std::move(replace));
    // It rises from over the buy button to just below the board's tray, whatever the board's
    // size: never over the bottom row's units and their badges.
    const float half = toast_->size.y / 2;
    // With the lowest place at y 744 the tray ends at 840, so the toast's centre stops at 848 plus
    // half its height; on a short board TOAST_AT.y wins.
    const float to = std::max(TOAST_AT.y, TrayBottom() + TOAST_GAP + half);
    ui::UiTween& rise = toast_->PositionTween();
    rise.to = {rise.to.x, to, rise.to.z};
    rise.from = {rise.from.x, to + TOAST_RISE, rise.from.z};
    rise.Restart();
}

float MergePanel::TrayBottom() const {
    float bottom = BOARD_TOP.y;
    for (ParkingPlace* p : places) bottom = std::max(bottom, p->ScreenPosition().y);
    return bottom + TRAY_MARGIN;
}

// Appends to the vector without clearing it, so a second call would add a second set of places.
void MergePanel::SpawnPlaces() {
    const int stored = ctx_.mergeData.NumOfPlaces();
    // A board never has fewer places than a fresh one nor more than the most it can grow to; a
    // stored count outside that is damage, and a huge one would build places without end.
    const int n = std::clamp(stored, MergeDataManager::BASE_PLACE_MIN, MergeDataManager::BASE_PLACE_MAX);
    if (n != stored)
        ctx_.log.Warn("stored number of places " + std::to_string(stored) + " read as " + std::to_string(n));
    for (int i = 0; i < n; ++i) SpawnNewPlace();
    UpdatePlacePosition();
}

// The anchor holds the place as its child and the vector keeps a plain pointer; both grow
// together, which keeps child order and board index equal.
ParkingPlace* MergePanel::SpawnNewPlace() {
    auto* place = placeAnchor->Add<ParkingPlace>(ctx_);
    place->localPosition = {};
    place->localRotation = {};
    place->localScale = Vec3::One();
    places.push_back(place);
    return place;
}

void MergePanel::SpawnPlaceByLevelUp() {
    if (static_cast<int>(places.size()) >= MergeDataManager::BASE_PLACE_MAX) return;
    SpawnNewPlace();
    // The whole board is laid out again, since one more place can change the columns: going from 6
    // to 7 turns rows of two into rows of three. Indices stay the same.
    UpdatePlacePosition();
    // The count the board now has: the stored one may have been out of range and read as another.
    ctx_.mergeData.SetNumOfPlaces(static_cast<int>(places.size()));
}

int MergePanel::ColumnsFor(int count) {
    return count <= 6 ? 2 : count <= 9 ? 3 : 4;
}

Vec3 MergePanel::PlacePosition(int i, int count) {
    const int n = ColumnsFor(count);
    // Division rounded up, so an incomplete last row counts as a row.
    const int rows = (count + n - 1) / n;
    const int row = i / n;
    const int j = i % n;
    // The number of places in this row, which is smaller than n just for an incomplete last row.
    // With 8 places, n is 3 and the last row holds 2, so places 6 and 7 sit at x -90 and 90, y
    // -360.
    const int k = row == rows - 1 && count % n != 0 ? count % n : n;
    return {(static_cast<float>(j) - static_cast<float>(k - 1) / 2) * PLACE_SPACING,
            -PLACE_SPACING * static_cast<float>(row), 0};
}

float MergePanel::BoardScale(int count) {
    return ColumnsFor(count) == 4 ? FOUR_WIDE_SCALE : 1.0f;
}

void MergePanel::UpdatePlacePosition() {
    const int count = static_cast<int>(places.size());
    for (int i = 0; i < count; ++i) places[static_cast<size_t>(i)]->localPosition = PlacePosition(i, count);
    // Scaling the anchor shrinks places and gaps together: four columns stand 162 pixels apart
    // instead of 180.
    const float s = BoardScale(count);
    placeAnchor->localScale = {s, s, 1};
}

ParkingPlace* MergePanel::GetPlace(int index) const {
    if (index < 0 || index >= static_cast<int>(places.size())) return nullptr;
    return places[static_cast<size_t>(index)];
}

ParkingPlace* MergePanel::GetEmptyPlace() const {
    for (ParkingPlace* p : places)
        if (p->IsEmpty()) return p;
    return nullptr;
}

ParkingPlace* MergePanel::GetNearestPlace(ui::Vec2 boardPoint) const {
    const Vec3 at{boardPoint.x, boardPoint.y, 0};
    // Takes the first match in board order, not the closest one.
    for (ParkingPlace* p : places)
        if (Distance(p->BoardPosition(), at) < NEAREST_PLACE_DISTANCE) return p;
    return nullptr;
}

void MergePanel::DelayOpenGift() {
    for (ParkingPlace* p : places)
        if (!p->IsEmpty())
            if (GiftBox* box = p->GetBox()) box->StartAutoOpen();
}

MergePanel::View MergePanel::Shown() const {
    return {ui::WidgetView::Of(placeAnchor), ui::WidgetView::Of(recycleObj)};
}

bool MergePanel::NearRecycleSpot(const Vec3& boardPoint) const {
    return recycleObj && Distance(boardPoint, recycleObj->BoardPosition()) < RECYCLE_DISTANCE;
}

}  // namespace mr

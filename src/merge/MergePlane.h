#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "merge/board/BoardPiece.h"

namespace mr {

struct GameContext;

class ParkingPlace;
namespace ui {
class Label;
class Sprite;
}  // namespace ui

// A unit on the board (levels 1..35). Earns coins on its own tick, follows a finger while dragged,
// and on release moves, swaps, merges with an equal unit or is sold on the recycle spot. What its
// income, merges and sales mean for the balances and the income figure is the board's business:
// the unit only announces them through its BoardContext.
class MergePlane : public BoardPiece {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    static constexpr const char* TAG = "Plane";
    // Number of unit templates, one per level: the highest level, and so the merge limit.
    static constexpr int PLANE_TEMPLATE_COUNT = 35;
    // Drawing depths of the picture at rest and while dragged.
    static constexpr int DEPTH_REST = 3;
    static constexpr int DEPTH_DRAGGED = 6;
    // Seconds between income ticks, and the range of the first wait (whole seconds).
    static constexpr double EARN_INTERVAL = 5;
    static constexpr int FIRST_EARN_MIN = 1, FIRST_EARN_MAX = 3;
    // The coin pop of an income tick: the coin's side, its gap to the figure, the figure's size,
    // the closest it comes to a screen edge, and where it rises from and to (above the unit's
    // centre).
    static constexpr float POP_COIN = 30, POP_GAP = 4, POP_FONT = 26, POP_MARGIN = 10;
    static constexpr float POP_RISE_FROM = -10, POP_RISE_TO = -50;
    // Seconds from a merge to its sound and burst, and to the merged unit's reveal.
    static constexpr double MERGE_PARTICLE_DELAY = 0.1, MERGE_REVEAL_DELAY = 0.3;
    // Idle life: the breath's depth (share of the height) and beat (per second), and a small hop
    // every HOP_EVERY seconds that takes HOP_SECONDS and rises HOP_PIXELS.
    static constexpr float BREATH = 0.035f, BREATH_RATE = 0.35f;
    static constexpr float HOP_EVERY = 5.5f, HOP_SECONDS = 0.42f, HOP_PIXELS = 12;
    // A dragged unit is lifted off the board by this much and grows a little over its shadow.
    static constexpr float LIFT_PIXELS = 18, LIFT_SCALE = 1.1f;

    MergePlane(GameContext& ctx, BoardContext& board, int level);
    ~MergePlane() override;

    // Makes a unit of `level` on `place` and starts its income tick (scaleUp: it pops in as a merge
    // result); none, with a warning, for a level without a template.
    static MergePlane* Spawn(GameContext& ctx, BoardContext& board, int level, ParkingPlace* place,
                             bool scaleUp);
    // The unit with this serial on any of the places, or none.
    static MergePlane* FindOnBoard(const std::vector<ParkingPlace*>& places, uint64_t serial);

    // The unit's level, fixed when it is made.
    const int level;
    // The place the unit belongs to.
    ParkingPlace* parkingPlace = nullptr;
    // The picture ("char_" + three-digit level); raised while dragged.
    ui::Sprite* sprite = nullptr;
    // The level badge and its digits.
    ui::Widget* levelTag = nullptr;
    ui::Label* levelLabel = nullptr;
    // The shadow a lifted (dragged) unit casts on the board.
    ui::Widget* dragShadow = nullptr;
    // The coin pop of the income tick and its figure.
    ui::Widget* earnObj = nullptr;
    ui::Label* earnLabel = nullptr;
    // Per-axis factor on the drag movement.
    Vec3 scale = Vec3::One();
    // Keep the dragged unit inside the screen.
    bool restrictWithinPanel = false;
    // The unit takes touches only while enabled.
    bool enabled = true;

    // Starts and stops the income tick.
    void EnableEarnCoin();
    void DisableEarnCoin();
    // One income tick: coins to the balance and the pop.
    void AddEarnCoin();
    // Touch down (true) and up (false), with the finger's point on the board plane.
    void OnPressed(bool pressed, const Vec3& boardPoint);
    // A movement of the touch that pressed the unit.
    void OnDragged(const Vec3& boardPoint);
    // Decides where a released unit goes.
    void OnMyDragOver();
    // Moves the unit onto another place.
    void MoveToPlace(ParkingPlace* newPlace);
    // Sells the unit back for its level's first price.
    void DismantlePlane();
    // Merges this unit into `other` (same level) on `target`: `other` goes at once, the next
    // level appears there and is revealed 0.3 s later, when this unit goes too.
    void MergeInto(MergePlane* other, ParkingPlace* target);
    // Plays an animation state by name ("Merge", "MergeDone").
    void PlayAnimation(const std::string& state);

    // Slides the unit by an offset (pixels, from its place) in `seconds`, then calls `done`.
    void SlideBy(ui::Vec2 offset, float seconds, std::function<void()> done);

    bool Pressed() const { return mPressed; }
    // The 0.3 s between a merge and the reveal of its result. The unit merged away still stands on
    // its former place and the result waits hidden on the target; neither takes a press, a drop or
    // a sale until the window ends.
    bool InMergeWindow() const { return mergeRole_ != MergeRole::None; }
    // The unit merged away in its window: the board as it will be no longer has it.
    bool LeavingByMerge() const { return mergeRole_ == MergeRole::Leaving; }
    // Distinguishes units even when one is made where another was freed.
    uint64_t Serial() const { return serial_; }
    // Coin figure of one income tick.
    int64_t EarnPerTick() const;

    MergePlane* AsPlane() override { return this; }
    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    // The unit is being dragged: lifted, over its shadow.
    bool Lifted() const { return mPressed && mStarted; }
    void OnDestroy() override;
    bool ReceivesPointer() const override { return true; }
    void OnPress(const ui::PointerInfo& p) override;
    void OnDrag(const ui::PointerInfo& p) override;
    void OnRelease(const ui::PointerInfo& p) override;

  private:
    // Sets the coin pop's figure and places it (see POP_*).
    void LayOutCoinPop(const std::string& text);
    // Back to the middle of its own place.
    void ReturnHome();
    void ApplyAnimation(float t);

    // Drag state.
    Vec3 mLastPos;
    bool mPressed = false;
    Vec3 mMomentum;
    float mScroll = 0;
    bool mStarted = false;

    enum class MergeRole { None, Leaving, Arriving };
    MergeRole mergeRole_ = MergeRole::None;

    ui::Sprite* earnCoin_ = nullptr;
    std::unique_ptr<Tween> earnMove_, earnFade_, anim_, slide_;
    std::string animState_;
    uint64_t serial_;
};

}  // namespace mr

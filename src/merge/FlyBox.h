#pragma once
#include "engine/Event.h"
#include "engine/Scheduler.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

class BoardContext;
class GiftBox;

// The air drop: a carrier that crosses the board with an air-drop box the player can catch. The
// merge screen places it; the board it drops for is handed to it when the board is built on the
// screen (SetBoard), before the first crossing.
class FlyBox : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Seconds a crossing lasts before the box is gone.
    static constexpr double FLY_TIME = 74;
    // Seconds of one pass from the left edge to the right; the carrier passes again until caught
    // or timed out.
    static constexpr float PASS_SECONDS = 16;
    // Where a crossing starts, in pixels from the board's centre line.
    static constexpr float START_X = -600;

    explicit FlyBox(GameContext& ctx);

    // The board whose air-drop boxes this carries.
    void SetBoard(BoardContext& board) { board_ = &board; }

    // The carrier that crosses the screen.
    ui::Widget* giftBoxTrans = nullptr;
    // The carried box while flying.
    GiftBox* box = nullptr;
    // A crossing is in progress.
    bool isFly = false;

    // Starts a crossing unless one is in progress.
    void StartFly();
    // The crossing timed out.
    void StopFly();
    // The air-drop offer ended the crossing; `success` keeps the air-drop flag set for the reward.
    void DirectStopFly(bool success);
    bool IsFlying() const { return isFly; }
    // Hides the carrier (while the offer is open).
    void HideFly();

    void Start() override;
    void Update(float dt) override;

  private:
    void SetAirDrop(bool on);
    void DropCarriedBox();

    BoardContext* board_ = nullptr;
    // The carried box's events: caught (the carrier hides) and gone (it lets go of the box).
    Connection boxOpened_, boxGone_;
    TimerId stopTimer_ = 0;
    float flyTime_ = 0;
};

}  // namespace mr

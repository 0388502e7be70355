#pragma once
#include "engine/Scheduler.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

class GiftBox;

// The air drop: a carrier that crosses the board with an air-drop box the player can catch.
class FlyBox : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Seconds a crossing lasts before the box is gone.
    static constexpr double kFlyTime = 74;
    // Seconds of one pass from the left edge to the right; the carrier passes again until caught
    // or timed out.
    static constexpr float kPassSeconds = 16;
    // Where a crossing starts, in pixels from the board's centre line.
    static constexpr float kStartX = -600;

    explicit FlyBox(GameContext& ctx);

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

    TimerId stopTimer_ = 0;
    float flyTime_ = 0;
};

}  // namespace mr

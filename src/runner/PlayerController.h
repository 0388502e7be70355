#pragma once
#include <string>

#include "engine/Math.h"
#include "game/GameContext.h"
#include "game/HeadlessRunner.h"

namespace mr {

// One rolling runner on the tile field: it steps one tile at a time along +x or +z, a tap turns
// its next step, and at every step end the player scores a point and the finish line is tested.
// Death, revive and the follower effect are the headless runner's; hazards, pick-ups, the
// opponent's steering and the follower chain are not part of this runner yet.
class PlayerController : public HeadlessRunner {
  public:
    // Direction states of a rolling step: rolling about `right` moves +z, about `back` moves +x.
    static inline const Vec3 right{1, 0, 0};
    static inline const Vec3 back{0, 0, -1};

    PlayerController(GameContext& ctx, std::string characterId);

    // A press on the field: the next step turns (once per step; a turn cannot be taken back).
    void Touch();
    // Starts one rolling step about `rolling` from the tile it stands on.
    void DoRoll(const Vec3& rolling);

    // The move of one world unit that rolling about `rolling` makes.
    static Vec3 StepOf(const Vec3& rolling);
    // The other of the two rolling directions.
    static Vec3 Other(const Vec3& rolling);

    bool startRun = false;                 // the first step has been started
    bool endMovingAndRoll = false;         // a step has ended and its step end is still to be handled
    bool touchDisable = false;             // taps are ignored
    Vec3 rollingDirection = right;         // the direction of the next step
    Vec3 tapDirection = right;             // the direction of the step in progress
    Vec3 lastPosition;                     // the tile it stands on between steps
    Vec3 currentPosition, targetPosition;  // start and end of the step in progress
    // Share of the step in progress done, 0..1 (drawing).
    float StepProgress() const { return moving_ && movingTime > 0 ? stepTime_ / movingTime : 0; }
    bool Moving() const { return moving_; }
    // Steps the edge of the field has turned it away from (the minimal field's only bounce).
    int edgeBounces = 0;
    // Taps that turned it.
    int turns = 0;

    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;

  private:
    // The decision point after a step: score, finish line, edge, next step.
    void OnAnimationEnd();
    // Seconds per step for the current mode and progress.
    float ModeMovingTime() const;
    void PlaySound(const std::string& name, float maxVolume = 1.0f);

    GameContext& ctx_;
    bool moving_ = false;
    float stepTime_ = 0;
};

}  // namespace mr

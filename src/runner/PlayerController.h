#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Scheduler.h"
#include "game/GameContext.h"
#include "game/IRunner.h"
#include "runner/FieldEffect.h"
#include "runner/FieldTypes.h"
#include "runner/RunnerLook.h"
#include "runner/RunnerRules.h"

namespace mr {

class GameManager;
class GroundManager;
class GroundTile;
class TrapController;

// How a runner's run ended.
enum class DeathCause { None, Fall, Trap, Thorn };
const char* DeathCauseName(DeathCause c);

// One runner on the tile field: the player's lead runner, the Battle rival's (isAI), or a
// follower trailing a lead runner. It steps one tile at a time (a ROLL runner rolls over its
// edge, a JUMP runner hops), a tap turns its next step, and at each step end it scores, tests the
// tile under it (a trap or a hole kills, an obstacle ahead bounces it away) and starts the next
// step. Traps, thorns, falls, invincibility and the revive placement are its too.
class PlayerController : public IRunner, public Heading, public InvincibilityState {
  public:
    void* CastTo(CastKey key) override { return CastStep<IRunner, Heading, InvincibilityState>(this, key); }

    PlayerController(GameContext& ctx, std::string characterId);

    RunEndCause DeathReason() const override;

    const std::string characterId;
    const RunnerLook look;  // kind and colours of the character

    // --- scene values
    float decreaseMovingTimeValue = 0.01f;  // Endless: shortening of each difficulty step
    float limitedMovingTime = 0.15f;        // pace while invincible; floor of the shortening
    float fallingSpeed = 10;                // units per second of a fall
    float jumpClipLength = 0.3f;            // a hop's length (JUMP runners step at this pace)
    uint32_t deathParticleColor, deathParticleOtherColor;

    // --- state
    bool startRun = false;          // the first step has been started
    bool endMovingAndRoll = false;  // a step ended; its step end is still to be handled
    bool isMoving = false;          // a hop is in progress
    bool forceTurnDirection = false;
    bool tutorialPause = false;  // this step end stopped for a tutorial hand
    bool isRollAnimationType = true;
    Vec3 followChildSpwanPos;              // the tile it left at the start of its latest step
    Vec3 lastPosition;                     // the tile it stands on between rolls
    Vec3 currentPosition, targetPosition;  // start and end of the roll in progress
    FieldEffect* effectAnchor = nullptr;   // the invincibility glow
    int stepEndCount = 0;                  // step ends of the first Level run so far (its tutorial stops)
    int turns = 0;                         // taps that turned it
    DeathCause deathCause = DeathCause::None;
    TrapType deathTrap = TrapType::DEFAULT_TRAP;  // the trap, when a trap killed it
    // A fall: off the field's edge (true) or into a hole in it (a hidden tile, a sunk trap).
    bool fellOffEdge = false;
    bool fellIntoSunkTrap = false;  // the hole was a moving trap, sunk as the runner arrived
    bool falling = false;

    // What is drawn of the body.
    struct Body {
        Vec3 axisX{1, 0, 0}, axisY{0, 1, 0}, axisZ{0, 0, 1};  // the cube's turn after its last roll
        Vec3 rollAxis{1, 0, 0};                               // axis of the roll in progress
        float rollAngle = 0;                                  // degrees of it so far
        float yaw = 0;                                        // a hopper's facing: 0 +z, 90 +x
        Vec3 scale{1, 1, 1};                                  // squash and shrink
        bool visible = true;
        uint32_t tint = 0;  // 0xRRGGBB replacing the body colour (burnt, ghost-struck), 0: none
        bool frozen = false;
        bool tornado = false;  // the whirlwind took its shape
    } theChild;

    // Share of the step in progress done, 0..1 (drawing), and whether one is in progress.
    float StepProgress() const { return step_.duration > 0 ? std::min(1.0f, step_.t / step_.duration) : 0; }
    bool Moving() const { return step_.active; }
    bool StepIsRoll() const { return step_.roll; }
    Vec3 StepMove() const { return step_.to - step_.from; }
    // Where the step in progress ends (or the last one ended), and how long it takes.
    Vec3 StepTarget() const { return step_.to; }
    float StepDuration() const { return step_.duration; }

    // --- IRunner
    void SetPlayerAI(bool ai) override { isAI = ai; }
    void PayerRevive() override;
    void PayerDie() override;
    void StartCountDownTime() override;
    void AddFollowerEffect() override;
    Vec3 FollowChildSpwanPos() const override { return followChildSpwanPos; }

    // --- movement
    // A press on the field.
    void Touch();
    // A parent's step start: starts this follower's first step (later calls do nothing).
    void StartRolling();
    // Starts one step now in its current direction.
    void DirectStartRolling();
    // A parent's step end: this follower's next step makes the same move (+x or +z), whichever
    // kind either of them is, so the chain treads only where its lead trod.
    void RepeatStep(const Vec3& move);
    // A forced turn (a follower taking the lead): at once the other way from `diedMove`, the step
    // its lead died at the end of, so it never follows it onto that tile.
    void SwitchDirection(const Vec3& diedMove);
    // One roll about `rolling` from the tile it stands on.
    void DoRoll(const Vec3& rolling);
    // One hop along `jumpingDirection`.
    void MoveParentPlayer(const Vec3& jumpingDirection);
    // The squash of a bump.
    void HitWallEffet();

    // The Battle rival's way for its next step (a rolling rival looks along the field's records).
    void PlayerAI();
    // The step ends (counted from 0) of the first Level run at which the game tutorial stops.
    static constexpr int TUTORIAL_STOPS[] = {3, 9, 13, 16};
    static bool IsTutorialStop(int stepEnds);
    // In the first Level run, once its game tutorial is over: a rolling runner facing a tile it
    // should not take, with a free one the other way, stops for the tap hand (true). A hopper is
    // turned at every step end instead.
    bool PlayerTutorialAI();

    // --- hazards
    // A death; `isThorns`: killed by a thorn (the next lead keeps its way).
    void Die(bool isThorns);
    // Sinks for as long as it exists.
    void Fall();
    // The Battle energy's invincibility.
    void StartCountDownTimeInBattle();
    // An energy chip.
    void AddEnergyShip();

    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnTriggerEnter(Collider& other) override;

  private:
    struct StepMotion {
        bool active = false;
        bool roll = true;
        float t = 0, duration = 0;
        Vec3 from, to, axis;
    };
    struct Squash {
        bool active = false;
        float t = 0;
        Vec3 from, to;
    };

    GroundManager* Ground() const;
    // The decision point after a step.
    void OnAnimationEnd();
    void AdvanceStep(float dt);
    void FinishRoll();
    void FinishHop();
    // Hands the move just made to the follower behind.
    void PassStepToChild();
    void TrapLanding(TrapController& trap);
    void FallIntoHole();
    void ThornContact(Node& thorn);
    void LightTileBelow();
    void HighlightGround(GroundTile* tile);
    void StartSquash(const Vec3& worldScale);
    // The runners of this runner's side after its lead.
    const std::vector<IRunner*>& SideFollowers() const;
    void StartFollowersSteps();
    // Lands a follower's unfinished step before its lead starts it on the next.
    void CatchUp();
    void PlaySound(const std::string& name, float maxVolume = 1.0f, bool autoScale = true);
    FieldEffect* Burst(EffectKind kind, const Vec3& at, float lifetime = 2);
    int64_t FrameNow() const;

    GameContext& ctx_;
    StepMotion step_;
    Squash squash_;
    float carry_ = 0;         // time a finished step ran past its end, handed to the next
    int64_t endFrame_ = -1;   // the frame that step ended in
    int64_t stepFrame_ = -1;  // the frame the step in progress started in
    Vec3 hopFrom_, hopTo_;
    TimerId countdown_ = 0;
};

}  // namespace mr

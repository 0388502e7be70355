// The runner's movement: its frames, steps and taps, where each step ends and which way the next
// one goes (the tutorial's stops, the rival's steering), and the tile it lights.
#include "runner/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/LevelDataManager.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "runner/FieldObjects.h"
#include "runner/GamePanel.h"
#include "runner/GroundManager.h"
#include "runner/RivalSteering.h"
#include "runner/RunRecorder.h"
#include "runner/RunTutorial.h"
#include "runner/TrapController.h"
#include "ui/Panel.h"

namespace mr {

namespace {

// A step counts as done this close to its full time, so float sums of 1/60 s frames do not add a
// frame to every step.
constexpr float STEP_SLACK = 1e-4f;

// A vector turned 90 degrees about a unit axis of the field (right, back or their opposites).
Vec3 Turned90(const Vec3& v, const Vec3& axis) {
    // Rodrigues' formula at 90 degrees: v' = (k x v) + k (k . v).
    const Vec3 cross{axis.y * v.z - axis.z * v.y, axis.z * v.x - axis.x * v.z, axis.x * v.y - axis.y * v.x};
    const float d = axis.x * v.x + axis.y * v.y + axis.z * v.z;
    const Vec3 r = cross + axis * d;
    return {std::round(r.x), std::round(r.y), std::round(r.z)};
}

// The field as the runner's rays see it.
class PhysicsFieldSense : public FieldSense {
  public:
    explicit PhysicsFieldSense(const Physics& physics) : physics_(physics) {}

    Below Down(const Vec3& from) const override {
        Below b;
        const RayHit hit = physics_.Raycast(from, dir::down, 0.6f, false);
        if (!hit || !hit.collider->owner) return b;
        b.ground = hit.collider->Tag() == "Trap" ? Ground::Trap : Ground::Tile;
        b.what = hit.collider->owner;
        b.at = b.what->WorldPosition();
        return b;
    }
    Node* ObstacleAhead(const Vec3& from, const Vec3& direction, float length) const override {
        const RayHit hit = physics_.Raycast(from, direction, length, false);
        return hit && hit.collider->Tag() == "Obstacle" ? hit.collider->owner : nullptr;
    }
    bool Hits(const Vec3& from, const Vec3& direction, float length) const override {
        return physics_.Raycast(from, direction, length, false).hit;
    }

  private:
    const Physics& physics_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Frames

void PlayerController::Update(float dt) {
    if (falling) SetWorldPosition(WorldPosition() - Vec3{0, fallingSpeed * dt, 0});
    if (squash_.active) {
        squash_.t += dt;
        constexpr float HALF = 0.05f;
        if (squash_.t < HALF) {
            theChild.scale = Lerp(squash_.from, squash_.to, squash_.t / HALF);
        } else if (squash_.t < 2 * HALF) {
            theChild.scale = Lerp(squash_.to, squash_.from, (squash_.t - HALF) / HALF);
        } else {
            theChild.scale = squash_.from;
            squash_.active = false;
        }
    }
    if (effectAnchor && effectAnchor->ActiveSelf() != effectShown) effectAnchor->SetActive(effectShown);
    GameManager& gm = ctx_.Game();
    if (!isDie && !isFollower && !startRun && gm.GetGameState() == GameState::Playing &&
        !gm.Statics().IsConnectOtherPlayer && !gm.RunnersHeld()) {
        startRun = true;
        DirectStartRolling();
        LightTileBelow();
        SoundManager& sound = ctx_.Sound();
        sound.PlayMusic(sound.background, true);
        ctx_.process.Get<RunnerEvents>().PlayerStarted.Invoke(this);
        return;  // the first step moves from the next frame on
    }
    AdvanceStep(dt);
}

void PlayerController::AdvanceStep(float dt) {
    if (!step_.active) return;
    if (isDie) {
        // Death ends the step where it is.
        if (step_.roll) lastPosition = targetPosition;
        step_.active = false;
        isMoving = false;
        return;
    }
    if (!step_.roll && ctx_.Game().GetGameState() == GameState::GameOver) {
        // A hop stops in the air when the run is over.
        step_.active = false;
        isMoving = false;
        endMovingAndRoll = true;
        return;
    }
    step_.t += dt;
    const float share = StepProgress();
    SetWorldPosition(Lerp(step_.from, step_.to, share));
    if (step_.roll) theChild.rollAngle = 90 * share;
    if (step_.t + STEP_SLACK < step_.duration) return;
    carry_ = std::max(0.0f, step_.t - step_.duration);
    endFrame_ = FrameNow();
    step_.active = false;
    SetWorldPosition(step_.to);
    if (step_.roll) {
        FinishRoll();
    } else {
        FinishHop();
        endMovingAndRoll = true;
    }
}

void PlayerController::FinishHop() {
    isMoving = false;
    PassStepToChild();
}

void PlayerController::PassStepToChild() {
    if (auto* child = As<PlayerController>(followChild); child && !isDie)
        child->RepeatStep(step_.to - step_.from);
}

void PlayerController::FinishRoll() {
    lastPosition = targetPosition;
    // The body rests square after every roll.
    theChild.axisX = Turned90(theChild.axisX, step_.axis);
    theChild.axisY = Turned90(theChild.axisY, step_.axis);
    theChild.axisZ = Turned90(theChild.axisZ, step_.axis);
    theChild.rollAngle = 0;
    if (movingTime > 0.35f) StartSquash({1.1f, 0.9f, 1.1f});
    if (forceTurnDirection) return;
    endMovingAndRoll = true;
    PassStepToChild();
}

void PlayerController::LateUpdate(float) {
    if (!endMovingAndRoll) return;
    GameManager* gm = &ctx_.Game();
    bool go = isInInvincibleMode;
    if (!go) {
        if (isAI || gm->Run().currentGameMode == GameMode::Battle) {
            const auto* end = As<const ui::Panel>(gm->Screens().endPanel);
            go = !(end && end->IsShown());
        } else {
            go = gm->GetGameState() != GameState::GameOver;
        }
    }
    if (!go) return;
    endMovingAndRoll = false;
    OnAnimationEnd();
}

// ---------------------------------------------------------------------------------------------
// Steps

void PlayerController::StartRolling() {
    if (startRun) return;
    startRun = true;
    DirectStartRolling();
}

void PlayerController::DirectStartRolling() {
    if (IsRoll())
        DoRoll(rollingDirection);
    else
        MoveParentPlayer(movingDirection);
}

void PlayerController::RepeatStep(const Vec3& move) {
    HeadFor(move);
}

void PlayerController::SwitchDirection(const Vec3& diedMove) {
    // It turns from the tile its lead left, not from partway into the next.
    CatchUp();
    forceTurnDirection = true;
    HeadFor(diedMove.x > 0.5f ? Vec3{0, 0, 1} : Vec3{1, 0, 0});
    DirectStartRolling();
}

void PlayerController::DoRoll(const Vec3& rolling) {
    forceTurnDirection = false;
    // A step that follows straight on from the last one gets the time that one ran over.
    const float t0 = endFrame_ == FrameNow() ? carry_ : 0;
    carry_ = 0;
    currentPosition = lastPosition;
    if (!isDie) {
        followChildSpwanPos = lastPosition;
        if (auto* child = As<PlayerController>(followChild)) child->StartRolling();
    }
    targetPosition = currentPosition + RollMove(rolling);
    tapDirection = rolling;
    // Followers keep their side's lead runner's pace.
    const GameManager& gm = ctx_.Game();
    if (const IRunner* lead = isAI ? gm.Run().otherPlayerController : gm.Run().mPlayerController)
        movingTime = lead->movingTime;
    SetWorldPosition(currentPosition);
    step_ = {true, true, t0, movingTime, currentPosition, targetPosition, rolling};
    stepFrame_ = FrameNow();
    theChild.rollAxis = rolling;
    theChild.rollAngle = 0;
}

void PlayerController::MoveParentPlayer(const Vec3& jumpingDirection) {
    if (isMoving) return;
    isMoving = true;
    const float t0 = endFrame_ == FrameNow() ? carry_ : 0;
    carry_ = 0;
    const Vec3 start = WorldPosition();
    const Vec3 end = start + JumpMove(jumpingDirection);
    theChild.yaw = dir::Same(jumpingDirection, dir::right) ? 90.0f : 0.0f;
    const float duration = isInInvincibleMode ? movingTime : jumpClipLength;
    // Where a new follower of a hopper appears: the tile it is leaving.
    followChildSpwanPos = start;
    hopFrom_ = start;
    hopTo_ = end;
    step_ = {true, false, t0, duration, start, end, jumpingDirection};
    stepFrame_ = FrameNow();
}

void PlayerController::Touch() {
    if (!isFollower && !isAI && ctx_.runRecorder) ctx_.runRecorder->Tap();
    GameManager* gm = &ctx_.Game();
    if (isDie || isFollower || isAI || !startRun || touchDisable || gm->Run().levelSuccess) return;
    if (gm->GetGameState() != GameState::Playing || gm->Statics().IsConnectOtherPlayer || gm->RunnersHeld())
        return;
    RunTutorial* tm = &ctx_.RunTutorials();
    if (tm->IsGameTutorialEnd()) {
        if (Tap()) ++turns;
        const bool firstLevel =
            gm->Run().currentGameMode == GameMode::Level && ctx_.levelData.GameLevel() == 1;
        if (firstLevel && tm->IsShowTutorial()) {
            // The tap the hint waited for: the runner goes on at once, turned.
            tm->HideGameTapTutorialHand();
            DirectStartRolling();
            StartFollowersSteps();
        }
        return;
    }
    // During the first-run tutorial only the tap a hint asks for counts.
    if (!(tm->IsShowTutorial() && tm->IsCanTouch())) return;
    tm->HideGameTutorialHand();
    if (Tap()) ++turns;
    DirectStartRolling();
    StartFollowersSteps();
}

void PlayerController::StartFollowersSteps() {
    for (IRunner* f : SideFollowers())
        if (auto* pc = As<PlayerController>(f)) {
            pc->CatchUp();
            // The chain keeps its lead's timing: the time the lead's step ran over goes to each.
            if (step_.active) {
                pc->carry_ = step_.t;
                pc->endFrame_ = FrameNow();
            }
            pc->DirectStartRolling();
        }
}

void PlayerController::CatchUp() {
    // A follower whose step began a frame after its lead's is not quite done when the lead moves
    // on; it lands first, so the chain never falls a step behind.
    if (!step_.active || stepFrame_ == FrameNow()) return;
    step_.active = false;
    SetWorldPosition(step_.to);
    if (step_.roll) {
        FinishRoll();
    } else {
        FinishHop();
    }
    endMovingAndRoll = false;
}

// ---------------------------------------------------------------------------------------------
// Step end

void PlayerController::OnAnimationEnd() {
    tutorialPause = false;
    if (isFollower || isDie) return;
    GameManager* gm = &ctx_.Game();
    PlaySound("jump", 0.3f);
    const Vec3 pos = WorldPosition();
    if (!isAI) {
        if (auto* hud = As<GamePanel>(gm->Screens().gamePanel)) hud->UpdateProgress(pos.x + pos.z);
    }
    if (!isAI && !isInInvincibleMode && gm->Run().currentGameMode == GameMode::Level &&
        ctx_.levelData.GameLevel() == 1) {
        // The first level's help: the hands of the game tutorial at fixed step ends of the first
        // run, and once it is over, in every run until the level is won, the tap hand wherever a
        // turn is due.
        RunTutorial& tm = ctx_.RunTutorials();
        if (!tm.IsGameTutorialEnd()) {
            if (IsTutorialStop(stepEndCount)) {
                tm.ShowGameTutorialHand();
                tutorialPause = true;
            }
        } else {
            tutorialPause = PlayerTutorialAI();
        }
        if (tutorialPause) LightTileBelow();
        ++stepEndCount;
    }
    ScoreManager& sm = ctx_.Score();
    if (isAI) {
        // Its choice is the way of the step that starts below.
        if (!isInInvincibleMode) PlayerAI();
        sm.SetAIScore(sm.AIScore() + 1);
    } else {
        sm.AddScore(1);
        if (GroundManager* g = Ground()) g->DifficultyConfig();
    }
    // Stopped for a tutorial hand: the tap it asks for starts the next step.
    if (tutorialPause) return;
    Engine* engine = GetEngine();
    if (!engine) return;
    const PhysicsFieldSense sense(engine->GetPhysics());
    const StepEndPlan plan = DecideStepEnd(*this, pos, isInInvincibleMode, sense);
    switch (plan.outcome) {
        case StepEndPlan::Outcome::TrapLanding:
            if (auto* trap = As<TrapController>(plan.below.what)) TrapLanding(*trap);
            break;
        case StepEndPlan::Outcome::Fall:
            FallIntoHole();
            break;
        case StepEndPlan::Outcome::Walk:
            if (plan.below.ground == FieldSense::Ground::Tile)
                HighlightGround(As<GroundTile>(plan.below.what));
            if (auto* obstacle = As<FieldObstacle>(plan.knock)) obstacle->Knock(plan.knockDirection);
            if (plan.bounced) {
                gm->HandheldVibrate(0);
                HitWallEffet();
            }
            DirectStartRolling();
            break;
    }
    // The chain moves on even when its lead has stopped for good.
    StartFollowersSteps();
}

bool PlayerController::IsTutorialStop(int stepEnds) {
    for (const int stop : TUTORIAL_STOPS)
        if (stepEnds == stop) return true;
    return false;
}

bool PlayerController::PlayerTutorialAI() {
    if (!IsRoll()) {
        // A hopper is turned for the player at every step end of a first-level run.
        movingDirection = OtherMoving(movingDirection);
        return false;
    }
    RunTutorial& tm = ctx_.RunTutorials();
    GroundManager* g = Ground();
    // A scene without the tap hand has nothing to stop for.
    if (!g || !tm.HasTapHand()) return false;
    const Vec3 pos = WorldPosition();
    const Vec3 tile{std::nearbyint(pos.x), 0, std::nearbyint(pos.z)};
    auto kind = [g](const Vec3& at) {
        if (const ObstacleInGround* o = g->GetObstacleInGroundByPos(at)) return o->obstacleType;
        return GroundManager::IsVectorOutGround(at) ? E_ObstacleInGroundType::OutGround
                                                    : E_ObstacleInGroundType::Null;
    };
    const bool blockedAhead = kind(tile + RollMove(rollingDirection)) != E_ObstacleInGroundType::Null;
    const bool clearAside =
        kind(tile + RollMove(OtherRolling(rollingDirection))) == E_ObstacleInGroundType::Null;
    if (!blockedAhead || !clearAside) return false;
    tm.ShowGameTapTutorialHand();
    return true;
}

void PlayerController::PlayerAI() {
    if (GroundManager* g = Ground()) ChooseRivalWay(*this, WorldPosition(), g->field, ctx_.runRandom);
}

void PlayerController::HighlightGround(GroundTile* tile) {
    if (tile) tile->highlighted = true;
}

void PlayerController::LightTileBelow() {
    Engine* engine = GetEngine();
    if (!engine) return;
    const PhysicsFieldSense sense(engine->GetPhysics());
    const FieldSense::Below b = sense.Down(WorldPosition());
    if (b.ground == FieldSense::Ground::Tile) HighlightGround(As<GroundTile>(b.what));
}

}  // namespace mr

// The runner's set-up: what it is made of, the run's pace and start direction it takes, and its
// looks (squash, follower effect). Its movement is in PlayerControllerMovement.cpp, its hazards
// and pickups in PlayerControllerHazards.cpp.
#include "runner/PlayerController.h"

#include <cmath>
#include <cstdlib>

#include "data/LevelDataManager.h"
#include "engine/Engine.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "runner/GroundManager.h"
#include "runner/RunTutorial.h"

namespace mr {

namespace {

// Edge of a runner's body and collider.
constexpr float BODY = 0.7f;

}  // namespace

const char* DeathCauseName(DeathCause c) {
    switch (c) {
        case DeathCause::Fall:
            return "fall";
        case DeathCause::Trap:
            return "trap";
        case DeathCause::Thorn:
            return "thorn";
        case DeathCause::None:
            break;
    }
    return "none";
}

// The base builds its name from id before the move empties it, and look reads characterId, so
// characterId must stay declared ahead of look.
PlayerController::PlayerController(GameContext& ctx, std::string id)
    : IRunner("Runner_" + id), characterId(std::move(id)), look(LookOfCharacter(characterId)), ctx_(ctx) {
    tag = "Player";
    animationType = look.kind;
    isRollAnimationType = look.kind == AnimationType::ROLL;
    deathParticleColor = look.body;
    deathParticleOtherColor = look.other;
    movingTime = 0.25f;
    Collider& body = AddCollider({0, 0, 0}, {BODY, BODY, BODY});
    body.dynamic = true;
}

GroundManager* PlayerController::Ground() const {
    return As<GroundManager>(ctx_.Game().Screens().ground);
}

// The lead is not in this list: Die hands the lead to its first entry, and when it is empty nobody
// can take over.
const std::vector<IRunner*>& PlayerController::SideFollowers() const {
    return ctx_.Run().Chain(isAI);
}

void PlayerController::PlaySound(const std::string& name, float maxVolume, bool autoScale) {
    ctx_.Sound().PlaySound(name, autoScale, maxVolume);
}

// Null when there is no engine, so a caller that recolours the effect, as TrapLanding does, tests
// it first.
FieldEffect* PlayerController::Burst(EffectKind kind, const Vec3& at, float lifetime) {
    Engine* e = GetEngine();
    return e ? FieldEffect::Spawn(e->Root(), kind, at, lifetime, deathParticleColor, deathParticleOtherColor)
             : nullptr;
}

// Steps match this against endFrame_ to decide whether carried time applies; that field starts at
// -1, so it cannot match by accident before a step has ended, even at frame 0.
int64_t PlayerController::FrameNow() const {
    const Engine* e = GetEngine();
    return e ? e->Time().frameCount : 0;
}

// ---------------------------------------------------------------------------------------------
// Setup

void PlayerController::Start() {
    GameManager& gm = ctx_.Game();
    const LevelDataManager& ld = ctx_.levelData;
    PaceInputs in;
    in.mode = gm.Run().currentGameMode;
    in.gameLevel = ld.GameLevel();
    in.battleStars = ld.PlayerBattleStarNum();
    in.isAI = isAI;
    in.rivalBattleLevel = ld.OtherPlayerBattleLevel;
    in.playerBattleLevel = ld.PlayerBattleLevel();
    // The pace held on entry, 0.25 from the constructor, feeds StepTime before the result
    // overwrites it.
    in.endlessMovingTime = movingTime;
    movingTime = StepTime(in);
    forceTurnDirection = false;
    theNumGetEnergyInBattle = 0;
    isRollAnimationType = IsRoll();
    // A hopper drops the StepTime result for its clip length, 0.3 by default; its hops read
    // movingTime only while it is invincible.
    if (!IsRoll()) movingTime = jumpClipLength;
    rollingDirection = ctx_.runRandom.Value() <= 0.5f ? dir::right : dir::back;
    movingDirection = ctx_.runRandom.Value() <= 0.5f ? dir::forward : dir::right;
    if (!isFollower) {
        // Never start towards an edge two tiles away.
        Vec3 ahead = WorldPosition() + RollMove(rollingDirection) * 2;
        ahead.y = 0;
        if (GroundManager::IsVectorOutGround(ahead)) rollingDirection = OtherRolling(rollingDirection);
    }
    // The tutorial's fixed start overrides both draws and the edge test, so it comes after them.
    if (!ctx_.RunTutorials().IsGameTutorialEnd()) {
        rollingDirection = dir::back;
        movingDirection = dir::forward;
    }
    // PayerRevive moves along this axis for a roller, so it needs a value even before the first
    // DoRoll.
    tapDirection = rollingDirection;
    // Every new runner sets the item invincibility from the player's chosen character and speed skill.
    const int number = std::atoi(gm.CurrentCharacterIndex().c_str());
    const float invincible = LevelDataManager::PowerTime(number, ctx_.levelData.SkillSpeedLevel());
    if (GroundManager* g = Ground()) g->invincibleTime = invincible;
    // StartCountDownTime falls back on this copy when there is no field to hold the shared time.
    theTimeToCount = invincible;
    // DoRoll starts from lastPosition, not from the node's own position, so it must be set before
    // the first step.
    lastPosition = WorldPosition();
    hopFrom_ = hopTo_ = lastPosition;
    effectAnchor = Add<FieldEffect>(EffectKind::Invincible, 0, look.body, look.other);
    effectAnchor->SetActive(false);
}

// This only records the motion: Update takes the scale to the target in 0.05 s and back in another
// 0.05 s.
void PlayerController::StartSquash(const Vec3& worldScale) {
    // A squash that starts during another springs back to where that one started.
    const Vec3 from = squash_.active ? squash_.from : theChild.scale;
    squash_ = {true, 0, from, {std::fabs(worldScale.x), std::fabs(worldScale.y), std::fabs(worldScale.z)}};
}

void PlayerController::HitWallEffet() {
    StartSquash({0.86f, 0.75f, 0.86f});
}

void PlayerController::AddFollowerEffect() {
    ctx_.Game().HandheldVibrate(0);
    HitWallEffet();
}

}  // namespace mr

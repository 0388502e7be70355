/*
 * Runs the base obstacle's update, then measures how far along the field the player and the wall
 * are, as x + z sums, until a won level allows one confetti draw.
 */
#include "runner/ProtectWall.h"

#include <cmath>

#include "game/RunState.h"
#include "runner/FieldEffect.h"

namespace mr {

ProtectWall::ProtectWall(GameContext& ctx) : FieldObstacle(ObstacleKind::Rock, true), ctx_(ctx) {}

void ProtectWall::Update(float dt) {
    FieldObstacle::Update(dt);
    const RunState& run = ctx_.Run();
    if (!run.mPlayerController) return;
    const Vec3 runner = run.mPlayerController->WorldPosition(), here = WorldPosition();
    playerPos = runner.x + runner.z;
    helperPos = here.x + here.z;
    if (!run.levelSuccess || std::fabs(playerPos - helperPos) >= NEAR || isOpenParticle) return;
    // Set before the draw, so a losing draw is final too and is not repeated next frame.
    isOpenParticle = true;
    if (ctx_.runRandom.Range(0, 10) > 2) return;
    particleShown = true;
    FieldEffect::Spawn(ctx_.engine.Root(), EffectKind::Celebrate, here + Vec3{0, 0.7f, 0}, 2.5f);
}

}  // namespace mr

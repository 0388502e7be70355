/*
 * Moves the camera along one fixed diagonal, at a speed taken from the lead runner's distance.
 * Start records the reference distance that Update divides by, so it has to run first; each Update
 * ends by copying the node's position into the view.
 */
#include "runner/CameraController.h"

#include "engine/Engine.h"
#include "game/RunState.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"

namespace mr {

CameraController::CameraController(GameContext& ctx) : Node(NAME), ctx_(ctx) {
    localPosition = START_FOCUS;
    view_.anchorX = ANCHOR_X;
    view_.anchorY = ANCHOR_Y;
    view_.pixelsPerUnit = CAMERA_PIXELS_PER_UNIT;
    view_.elevationDegrees = ELEVATION;
    view_.focus = localPosition;
}

CameraController* CameraController::Find(const Engine& engine) {
    return As<CameraController>(engine.FindByName(NAME));
}

// Projects v onto movingDirection: (1, 0.6, 2) on (1, 0, 1) gives k = 3 / 2 and a part (1.5, 0,
// 1.5), so 4.5. A zero direction yields 0 instead of a division by zero.
float CameraController::AlongSquared(const Vec3& v) const {
    const float dd = movingDirection.x * movingDirection.x + movingDirection.y * movingDirection.y +
                     movingDirection.z * movingDirection.z;
    if (dd <= 0) return 0;
    const float k = (v.x * movingDirection.x + v.y * movingDirection.y + v.z * movingDirection.z) / dd;
    const Vec3 along = movingDirection * k;
    return along.x * along.x + along.y * along.y + along.z * along.z;
}

float CameraController::ScreenYFromBottom(const Vec3& world) const {
    float x = 0, y = 0;
    view_.Project(world, x, y);
    return gfx::Canvas::HEIGHT - y;
}

void CameraController::Start() {
    const RunState* run = ctx_.runState;
    const Vec3 lead =
        run && run->mPlayerController ? run->mPlayerController->WorldPosition() : Vec3{2, 0.6f, -2};
    firstVector = lead - WorldPosition();
    movingDirection = {1, 0, 1};
    firstDistance = AlongSquared(firstVector);
    view_.focus = WorldPosition();
}

void CameraController::Update(float dt) {
    const RunState* run = ctx_.runState;
    const auto* lead = run ? PlayerRunner(*run) : nullptr;
    // Endless has no finish, so levelSuccess and levelCameraStop don't affect it.
    const bool toFinish = run && run->currentGameMode != GameMode::Endless;
    if (run && lead && lead->startRun && !(toFinish && run->levelSuccess) && !run->isReviveShow &&
        run->gameState != GameState::GameOver) {
        if (toFinish && run->levelCameraStop) {
            if (speedFactor > 0)
                speedFactor -= 1.5f * dt;
            else
                speedFactor = 0;
        } else {
            currentVector = lead->WorldPosition() - WorldPosition();
            currentDistance = AlongSquared(currentVector);
            // Twice the starting distance gives factor 4, half gives 0.25. At factor 1 the camera
            // moves one unit per second on x and on z.
            speedFactor = firstDistance > 0 ? currentDistance / firstDistance : 0;
        }
        localPosition += movingDirection * (speedFactor * dt);
    }
    view_.focus = WorldPosition();
}

}  // namespace mr

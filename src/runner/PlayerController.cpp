#include "runner/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "runner/GamePanel.h"
#include "runner/GroundManager.h"
#include "ui/Panel.h"

namespace mr {

namespace {
// A step counts as done this close to its full time, so float sums of 1/60 s frames do not add a
// frame to every step.
constexpr float STEP_SLACK = 1e-4f;

bool SameDirection(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.z - b.z) < 0.01f;
}
}  // namespace

PlayerController::PlayerController(GameContext& ctx, std::string characterId)
    : HeadlessRunner(ctx, std::move(characterId)), ctx_(ctx) {}

Vec3 PlayerController::StepOf(const Vec3& rolling) {
    return SameDirection(rolling, back) ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
}

Vec3 PlayerController::Other(const Vec3& rolling) {
    return SameDirection(rolling, right) ? back : right;
}

float PlayerController::ModeMovingTime() const {
    const GameManager* gm = ctx_.gameManager;
    const LevelDataManager* ld = &ctx_.levelData;
    if (!gm) return movingTime;
    auto paced = [](int n) {
        return std::max(
            LevelDataManager::PLAYER_MOVING_SPEED + LevelDataManager::PLAYER_MOVING_SPEED_ADD * (n - 1),
            LevelDataManager::PLAYER_MOVING_SPEED_MIN);
    };
    switch (gm->currentGameMode) {
        case GameMode::Level:
            return paced(ld->GameLevel());
        case GameMode::Battle: {
            float t = paced(ld->PlayerBattleStarNum());
            // The opponent is slower than the player only while its rank is lower.
            if (isAI) t += ld->OtherPlayerBattleLevel < ld->PlayerBattleLevel() ? 0.01f : -0.015f;
            return t;
        }
        case GameMode::Endless:
            return 0.25f;
    }
    return movingTime;
}

void PlayerController::Start() {
    movingTime = ModeMovingTime();
    rollingDirection = ctx_.random.Value() <= 0.5f ? right : back;
    // Never start towards an edge two tiles away.
    if (!isFollower && ctx_.gameManager) {
        if (auto* ground = dynamic_cast<GroundManager*>(ctx_.gameManager->ground)) {
            Vec3 ahead = WorldPosition() + StepOf(rollingDirection) * 2.0f;
            ahead.y = 0;
            if (ground->IsVectorOutGround(ahead)) rollingDirection = Other(rollingDirection);
        }
    }
    tapDirection = rollingDirection;
    lastPosition = WorldPosition();
}

void PlayerController::PlaySound(const std::string& name, float maxVolume) {
    if (ctx_.soundManager) ctx_.soundManager->PlaySound(name, true, maxVolume);
}

void PlayerController::Update(float dt) {
    GameManager* gm = ctx_.gameManager;
    if (!gm || isDie) return;
    if (!startRun && !isFollower && gm->GetGameState() == GameState::Playing &&
        !gm->Statics().IsConnectOtherPlayer) {
        startRun = true;
        DoRoll(rollingDirection);
        if (ctx_.soundManager) ctx_.soundManager->PlayMusic(ctx_.soundManager->background, true);
        ctx_.process.Get<RunnerEvents>().PlayerStarted.Invoke(this);
        return;  // the first step moves from the next frame on
    }
    if (!moving_) return;
    stepTime_ += dt;
    const float t = movingTime > 0 ? std::min(1.0f, stepTime_ / movingTime) : 1.0f;
    SetWorldPosition(currentPosition + (targetPosition - currentPosition) * t);
    if (stepTime_ + STEP_SLACK >= movingTime) {
        moving_ = false;
        stepTime_ = std::max(0.0f, stepTime_ - movingTime);  // handed on to the next step
        SetWorldPosition(targetPosition);
        lastPosition = targetPosition;
        endMovingAndRoll = true;
    }
}

void PlayerController::DoRoll(const Vec3& rolling) {
    currentPosition = lastPosition;
    targetPosition = currentPosition + StepOf(rolling);
    tapDirection = rolling;
    // Followers keep their lead runner's pace.
    if (GameManager* gm = ctx_.gameManager) {
        IRunner* lead = isAI ? gm->otherPlayerController : gm->mPlayerController;
        if (lead && lead != this) movingTime = lead->movingTime;
    }
    moving_ = true;
}

void PlayerController::Touch() {
    GameManager* gm = ctx_.gameManager;
    if (!gm || isDie || isFollower || isAI || !startRun || touchDisable || gm->levelSuccess) return;
    if (gm->GetGameState() != GameState::Playing) return;
    // Only the first tap of a step turns: the second would take the turn back.
    const Vec3 other = Other(rollingDirection);
    if (SameDirection(other, tapDirection)) return;
    rollingDirection = other;
    ++turns;
}

void PlayerController::LateUpdate(float) {
    if (!endMovingAndRoll) return;
    GameManager* gm = ctx_.gameManager;
    if (!gm) return;
    bool go;
    if (isAI || gm->currentGameMode == GameMode::Battle) {
        const auto* end = dynamic_cast<const ui::Panel*>(gm->endPanel);
        go = !(end && end->IsShown());
    } else {
        go = gm->GetGameState() != GameState::GameOver;
    }
    if (!go) return;
    endMovingAndRoll = false;
    OnAnimationEnd();
}

void PlayerController::OnAnimationEnd() {
    if (isFollower || isDie) return;
    GameManager* gm = ctx_.gameManager;
    PlaySound("jump", 0.3f);
    const Vec3 pos = WorldPosition();
    const int positionNumber = static_cast<int>(std::lround(pos.x + pos.z));
    if (!isAI) {
        if (auto* hud = dynamic_cast<GamePanel*>(gm->gamePanel))
            hud->UpdateProgress(static_cast<float>(positionNumber));
    }
    if (ScoreManager* sm = ctx_.scoreManager) {
        if (isAI)
            sm->SetAIScore(sm->AIScore() + 1);
        else
            sm->AddScore(1);
    }
    auto* ground = dynamic_cast<GroundManager*>(gm->ground);
    // The finish line lies across the whole band, so reaching its position number is crossing it.
    if (ground && ground->HasFinishLine() && !gm->levelSuccess &&
        positionNumber >= ground->FinishPositionNumber() && gm->GetGameState() == GameState::Playing) {
        gm->GameSuccess(!isAI);
        PlaySound("levelWin");
    }
    // The field's edge turns the runner back onto the band, as an obstacle would.
    if (ground) {
        Vec3 next = lastPosition + StepOf(rollingDirection);
        next.y = 0;
        if (ground->IsVectorOutGround(next)) {
            rollingDirection = Other(rollingDirection);
            ++edgeBounces;
            gm->HandheldVibrate(0);
        }
    }
    DoRoll(rollingDirection);
}

}  // namespace mr

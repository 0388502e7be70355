#include "runner/GroundManager.h"

#include <cmath>

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"

namespace mr {

GroundManager::GroundManager(GameContext& ctx) : Node("GroundManager"), ctx_(ctx) {
    if (ctx_.gameManager) ctx_.gameManager->ground = this;
}

GroundManager::~GroundManager() {
    if (ctx_.gameManager && ctx_.gameManager->ground == this) ctx_.gameManager->ground = nullptr;
}

void GroundManager::InitWorldGround() {
    targetLength_ = 0;
    GameManager* gm = ctx_.gameManager;
    const LevelDataManager* ld = &ctx_.levelData;
    if (!gm) return;
    // The theme's track is the run's music.
    if (ctx_.soundManager) ctx_.soundManager->SetBackgroundTheme(gm->currentTheme);
    switch (gm->currentGameMode) {
        case GameMode::Level:
            targetLength_ = LevelDataManager::LevelTargetLength(ld->GameLevel());
            break;
        case GameMode::Battle:
            targetLength_ = LevelDataManager::BattleTargetLength(ld->PlayerBattleStarNum());
            break;
        case GameMode::Endless:
            break;
    }
}

bool GroundManager::IsVectorOutGround(const Vec3& pos) const {
    const float x = std::round(pos.x), z = std::round(pos.z);
    const float across = x - z;
    return x + z < 0 || across < 0 || across > 2 * (groundNumberInOneRow - 1);
}

}  // namespace mr

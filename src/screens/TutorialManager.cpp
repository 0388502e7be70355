#include "screens/TutorialManager.h"

#include "data/LevelDataManager.h"

namespace mr {

TutorialManager::TutorialManager(GameContext& ctx) : Node("TutorialManager"), ctx_(ctx) {
    ctx_.tutorialManager = this;
}

TutorialManager::~TutorialManager() {
    if (ctx_.tutorialManager == this) ctx_.tutorialManager = nullptr;
}

bool TutorialManager::IsGameTutorialEnd() const {
    const int done = ctx_.prefs.GetInt(KEY_TUTORIAL_GAME_STEP, 0);
    const int level = ctx_.levelData.GameLevel();
    return done >= static_cast<int>(tutorialGameSteps.size()) || level > 1;
}

bool TutorialManager::IsCanTouch() const {
    return ctx_.engine.Time().realTime >= pauseEndTime;
}

}  // namespace mr

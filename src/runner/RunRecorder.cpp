#include "runner/RunRecorder.h"

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameScreens.h"
#include "game/RunState.h"
#include "game/ScoreManager.h"
#include "game/ScreenHost.h"
#include "runner/RunTutorial.h"

namespace mr {

uint64_t RunRecorder::RunStarting(GameContext& ctx) {
    // 53 bits, as the game manager draws it.
    const uint64_t seed = forcedSeed_ ? *forcedSeed_ : ctx.random.NextU64() >> 11;
    forcedSeed_.reset();
    ++starts;
    const RunState* run = ctx.runState;
    recording_ = false;
    if (!run || !ctx.screenHost) return seed;
    const LevelDataManager& ld = ctx.levelData;
    const bool tutorialAhead = ctx.runTutorial && !ctx.runTutorial->IsGameTutorialEnd();
    // The first level's tap hand waits on real time, which a record does not keep.
    const bool tapHandAhead = run->currentGameMode == GameMode::Level && ld.GameLevel() == 1;
    // A run started while the scene's own fade is still under way takes the fade on from where it
    // is, so its ready beat ends sooner than a replay's: such a start is played unrecorded.
    const auto* fade = As<const IBlackFade>(ctx.engine.FindByName("BlackFade"));
    const bool fadeUnderWay = fade && (fade->Covering() || fade->Fading());
    if (tutorialAhead || tapHandAhead || fadeUnderWay) return seed;
    current_ = {};
    current_.build = BuildId();
    current_.mode = run->currentGameMode;
    current_.level = ld.GameLevel();
    current_.stars = ld.PlayerBattleStarNum();
    current_.battleRank = ld.PlayerBattleLevel();
    current_.character = ctx.screenHost->CurrentCharacterIndex();
    current_.unlockLevel = ctx.mergeData.UnlockPlaneLevel();
    current_.speedSkill = ld.SkillSpeedLevel();
    current_.fillSkill = ld.SkillFillLevel();
    current_.seed = seed;
    frame_ = 0;
    recording_ = true;
    return seed;
}

void RunRecorder::Tap() {
    if (recording_) current_.taps.push_back(frame_);
}

void RunRecorder::Revive() {
    if (recording_) current_.revives.push_back(frame_);
}

void RunRecorder::AfterFrame(double step, GameContext& ctx) {
    if (!recording_) return;
    current_.AddStep(step);
    ++frame_;
    const RunState* run = ctx.runState;
    if (!run || frame_ > RunLimits::MAX_FRAMES) {
        Abandon();
        return;
    }
    if (run->gameState != GameState::GameOver) return;
    current_.score = ctx.scoreManager ? ctx.scoreManager->Score() : 0;
    recording_ = false;
    ++recorded;
    // Kept for whoever sends them on; where no one does, only the latest few.
    if (finished_.size() >= MAX_KEPT) finished_.erase(finished_.begin());
    finished_.push_back(current_);
    if (onFinished) onFinished(finished_.back());
}

void RunRecorder::Abandon() {
    recording_ = false;
    current_ = {};
}

}  // namespace mr

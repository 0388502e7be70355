#include "screens/TutorialManager.h"

#include "data/LevelDataManager.h"
#include "services/SDKManager.h"

namespace mr {

TutorialManager::TutorialManager(GameContext& ctx) : Node("TutorialManager"), ctx_(ctx) {
    ctx_.tutorialManager = this;
    ctx_.runTutorial = this;
}

TutorialManager::~TutorialManager() {
    if (ctx_.tutorialManager == this) ctx_.tutorialManager = nullptr;
    if (ctx_.runTutorial == this) ctx_.runTutorial = nullptr;
}

double TutorialManager::RealNow() const {
    return ctx_.engine.Time().realTime;
}

void TutorialManager::Event(const std::string& key) {
    ctx_.Sdk().GameEvent(key);
}

void TutorialManager::SetStored(const char* key, int value) {
    ctx_.prefs.SetInt(key, value);
    ctx_.prefs.Flush();
}

void TutorialManager::ShowOnly(const std::vector<Node*>& steps, int index) {
    for (int i = 0; i < static_cast<int>(steps.size()); ++i)
        if (steps[static_cast<size_t>(i)]) steps[static_cast<size_t>(i)]->SetActive(i == index);
}

// ---------------------------------------------------------------- merge tutorial

bool TutorialManager::IsMergeTutorialEnd() const {
    return ctx_.prefs.GetInt(KEY_TUTORIAL_MERGE_STEP, 0) >= static_cast<int>(tutorialMergeSteps.size());
}

void TutorialManager::ShowMergeTutorialHand(bool /*mergePanel*/) {
    isShowTutorial = true;
    if (mergeShow_) StopTimer(mergeShow_);
    mergeShow_ = DelayActoin(MERGE_HAND_DELAY, [this] {
        mergeShow_ = 0;
        tutorialMerge = ctx_.prefs.GetInt(KEY_TUTORIAL_MERGE_STEP, 0);
        if (tutorialMerge < 0 || tutorialMerge >= static_cast<int>(tutorialMergeSteps.size())) return;
        ShowOnly(tutorialMergeSteps, tutorialMerge);
    });
}

void TutorialManager::HideMergeTutorialHand() {
    if (!isShowTutorial) return;
    // A hand still on its way stays away: otherwise it would come up with nothing left to hide it
    // (a run started at once, a unit dragged straight after a purchase).
    if (mergeShow_) {
        StopTimer(mergeShow_);
        mergeShow_ = 0;
    }
    ShowOnly(tutorialMergeSteps, -1);
    isShowTutorial = false;
    const int done = tutorialMerge;
    SetStored(KEY_TUTORIAL_MERGE_STEP, done + 1);
    switch (done) {
        case 0:
            Event("TutorialStartRound");
            break;
        case 1:
            Event("TutorialCoinBuyChar");
            break;
        case 2:
            Event("TutorialMergeChar");
            Event("tutorial_completion");
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- game tutorial

bool TutorialManager::IsGameTutorialEnd() const {
    const int done = ctx_.prefs.GetInt(KEY_TUTORIAL_GAME_STEP, 0);
    const int level = ctx_.levelData.GameLevel();
    return done >= static_cast<int>(tutorialGameSteps.size()) || level > 1;
}

bool TutorialManager::IsCanTouch() const {
    return RealNow() >= pauseEndTime;
}

void TutorialManager::ShowGameTutorialHand() {
    isShowTutorial = true;
    // The tap that stopped nothing yet must not count either: the grace starts now, and again
    // when the hand is up.
    pauseEndTime = RealNow() + GAME_HAND_GRACE;
    if (gameShow_) StopTimer(gameShow_);
    // One frame later (real time: the wait must not depend on the time scale).
    gameShow_ = DelayActoin(
        0,
        [this] {
            gameShow_ = 0;
            tutorialGame = ctx_.prefs.GetInt(KEY_TUTORIAL_GAME_STEP, 0);
            if (tutorialGame >= 0 && tutorialGame < static_cast<int>(tutorialGameSteps.size()))
                ShowOnly(tutorialGameSteps, tutorialGame);
            pauseEndTime = RealNow() + GAME_HAND_GRACE;
            ctx_.engine.SetTimeScale(0);
        },
        ClockKind::Real);
}

void TutorialManager::HideGameTutorialHand() {
    if (RealNow() < pauseEndTime) return;
    ctx_.engine.SetTimeScale(1);
    isShowTutorial = false;
    ShowOnly(tutorialGameSteps, -1);
    const int done = tutorialGame + 1;
    SetStored(KEY_TUTORIAL_GAME_STEP, done);
    Event("TutorialGameStep_" + std::to_string(done));
}

void TutorialManager::ShowGameTapTutorialHand() {
    isShowTutorial = true;
    if (totorialGameTap) totorialGameTap->SetActive(true);
    pauseEndTime = RealNow();
    ctx_.engine.SetTimeScale(0);
}

void TutorialManager::HideGameTapTutorialHand() {
    if (!isShowTutorial || RealNow() < pauseEndTime) return;
    isShowTutorial = false;
    ctx_.engine.SetTimeScale(1);
    if (totorialGameTap) totorialGameTap->SetActive(false);
}

// ---------------------------------------------------------------- mode hints

void TutorialManager::ShowModeHint(int unlockLevel, const char* key, Node* hint, const char* eventKey) {
    if (ctx_.levelData.GameLevel() <= unlockLevel || ctx_.prefs.GetInt(key, 0) >= 1) return;
    DelayActoin(MODE_HINT_DELAY, [this, hint, key] {
        // Played in the meantime: the hint stays away.
        if (hint && ctx_.prefs.GetInt(key, 0) < 1) hint->SetActive(true);
    });
    Event(eventKey);
}

void TutorialManager::HideModeHint(const char* key, Node* hint) {
    if (hint) hint->SetActive(false);
    SetStored(key, 1);
}

void TutorialManager::ShowTutorialEndless() {
    ShowModeHint(LevelDataManager::ENDLESS_UNLOCK_LEVEL_NUM, KEY_TUTORIAL_ENDLESS, totorialEndless,
                 "level_achieved");
}

void TutorialManager::ShowTutorialBattle() {
    ShowModeHint(LevelDataManager::BATTLE_UNLOCK_LEVEL_NUM, KEY_TUTORIAL_BATTLE, totorialBattle,
                 "achievement_unlocked");
}

void TutorialManager::HideTutorialEndless() {
    HideModeHint(KEY_TUTORIAL_ENDLESS, totorialEndless);
}

void TutorialManager::HideTutorialBattle() {
    HideModeHint(KEY_TUTORIAL_BATTLE, totorialBattle);
}

}  // namespace mr

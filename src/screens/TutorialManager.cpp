#include "screens/TutorialManager.h"

#include "data/LevelDataManager.h"
#include "screens/TutorialHand.h"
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
    // Written out at once, so a finished step is not lost if the app closes soon after.
    ctx_.prefs.Flush();
}

// An index of -1 matches no step and so hides them all. Null entries are skipped but still take up
// an index.
void TutorialManager::ShowOnly(const std::vector<Node*>& steps, int index) {
    for (int i = 0; i < static_cast<int>(steps.size()); ++i)
        if (steps[static_cast<size_t>(i)]) steps[static_cast<size_t>(i)]->SetActive(i == index);
}

// ---------------------------------------------------------------- merge tutorial

bool TutorialManager::IsMergeTutorialEnd() const {
    // With three steps, a stored 3 means finished. An empty list counts as finished from the
    // start, since 0 >= 0.
    return ctx_.prefs.GetInt(KEY_TUTORIAL_MERGE_STEP, 0) >= static_cast<int>(tutorialMergeSteps.size());
}

void TutorialManager::ShowMergeTutorialHand(bool /*mergePanel*/) {
    isShowTutorial = true;
    // A repeated request restarts the wait, so at most one merge timer is pending.
    if (mergeShow_) StopTimer(mergeShow_);
    mergeShow_ = DelayActoin(MERGE_HAND_DELAY, [this] {
        mergeShow_ = 0;
        tutorialMerge = ctx_.prefs.GetInt(KEY_TUTORIAL_MERGE_STEP, 0);
        if (tutorialMerge < 0 || tutorialMerge >= static_cast<int>(tutorialMergeSteps.size())) return;
        ShowOnly(tutorialMergeSteps, tutorialMerge);
    });
}

void TutorialManager::HideMergeTutorialHand() {
    // A second hide in a row stops here, so one step is not stored and reported twice.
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
    // Finishing step 1 stores 2, the index the next show call reads.
    SetStored(KEY_TUTORIAL_MERGE_STEP, done + 1);
    // The cases are step indexes fixed here, not taken from the list's size, so reordering or
    // adding steps means changing them too.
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
            // Asked for at 10.00 and run at 10.02, the grace moves from 10.10 to 10.12.
            pauseEndTime = RealNow() + GAME_HAND_GRACE;
            ctx_.engine.SetTimeScale(0);
        },
        ClockKind::Real);
}

void TutorialManager::HideGameTutorialHand() {
    // A tap that comes too early changes nothing: the hand, the freeze and the step stay for a
    // later tap.
    if (RealNow() < pauseEndTime) return;
    ctx_.engine.SetTimeScale(1);
    isShowTutorial = false;
    ShowOnly(tutorialGameSteps, -1);
    // Index 0 stores 1 and reports "TutorialGameStep_1", so the event numbers start at one.
    const int done = tutorialGame + 1;
    SetStored(KEY_TUTORIAL_GAME_STEP, done);
    Event("TutorialGameStep_" + std::to_string(done));
}

void TutorialManager::ShowGameTapTutorialHand() {
    isShowTutorial = true;
    if (totorialGameTap) totorialGameTap->SetActive(true);
    // No grace here: the tap hand can be hidden at once.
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
    // The level must be above unlockLevel: with 5, level 5 returns and level 6 goes on.
    if (ctx_.levelData.GameLevel() <= unlockLevel || ctx_.prefs.GetInt(key, 0) >= 1) return;
    // The timer's id is not kept, so hiding cannot cancel it; the stored key is read again when it
    // fires instead.
    DelayActoin(MODE_HINT_DELAY, [this, hint, key] {
        // Played in the meantime: the hint stays away.
        if (hint && ctx_.prefs.GetInt(key, 0) < 1) hint->SetActive(true);
    });
    Event(eventKey);
}

void TutorialManager::HideModeHint(const char* key, Node* hint) {
    if (hint) hint->SetActive(false);
    // Stored even if the hint never came up, so playing the mode first also rules it out.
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

// ---------------------------------------------------------------- the board's hints

void TutorialManager::AddOneTimeHint(const char* key, Node* hand, std::function<bool()> possible) {
    if (!hand) return;
    hand->SetActive(false);
    QueuedHint h;
    h.hand = hand;
    h.key = key;
    h.possible = std::move(possible);
    hints_.push_back(std::move(h));
}

void TutorialManager::AddTurnTakingHint(Node* hand) {
    if (!hand) return;
    QueuedHint h;
    h.hand = hand;
    hints_.push_back(std::move(h));
}

bool TutorialManager::LessonUp() const {
    auto up = [](const Node* n) { return n && n->ActiveSelf(); };
    for (const Node* n : tutorialMergeSteps)
        if (up(n)) return true;
    for (const Node* n : tutorialGameSteps)
        if (up(n)) return true;
    return up(totorialGameTap);
}

bool TutorialManager::Seen(const QueuedHint& h) const {
    return h.key && ctx_.prefs.GetInt(h.key, 0) >= 1;
}

bool TutorialManager::HasTurn(const Node& hand) const {
    if (LessonUp()) return false;
    if (turn_ >= 0) return hints_[static_cast<size_t>(turn_)].hand == &hand;
    // Between turns the first hint that has had its turn and is still up keeps pointing.
    for (const QueuedHint& h : hints_)
        if (h.state == QueuedHint::State::Resting && h.hand->ActiveSelf()) return h.hand == &hand;
    return false;
}

void TutorialManager::StartTurn(QueuedHint& h) {
    turn_ = static_cast<int>(&h - hints_.data());
    turnShown_ = 0;
    h.state = QueuedHint::State::Idle;
    if (h.key) {
        // Seen from the moment it comes up: a reload never brings it back.
        SetStored(h.key, 1);
        h.hand->SetActive(true);
    } else if (auto* hand = As<TutorialHand>(h.hand)) {
        hand->Restart();
    }
}

void TutorialManager::EndTurn() {
    if (turn_ < 0) return;
    QueuedHint& h = hints_[static_cast<size_t>(turn_)];
    turn_ = -1;
    if (h.key) {
        h.hand->SetActive(false);
        h.state = QueuedHint::State::Idle;
    } else {
        h.state = h.hand->ActiveSelf() ? QueuedHint::State::Resting : QueuedHint::State::Idle;
    }
}

void TutorialManager::Update(float /*dt*/) {
    const double now = RealNow();
    const double dt = lastUpdate_ < 0 ? 0 : now - lastUpdate_;
    lastUpdate_ = now;

    // Requests: a one-time hint once what it explains can be done, a mode hint once it is up.
    const bool lessonsDone = IsMergeTutorialEnd();
    for (size_t i = 0; i < hints_.size(); ++i) {
        QueuedHint& h = hints_[i];
        if (static_cast<int>(i) == turn_) continue;
        if (h.key && h.state == QueuedHint::State::Waiting) {
            // No longer possible (the box opened by itself, the day's plays came back): it waits
            // for the next time.
            if (!h.possible || !h.possible()) h.state = QueuedHint::State::Idle;
        } else if (h.state == QueuedHint::State::Waiting) {
            continue;
        } else if (h.key) {
            if (h.state == QueuedHint::State::Idle && lessonsDone && !Seen(h) && h.possible && h.possible()) {
                h.state = QueuedHint::State::Waiting;
                h.order = ++requests_;
            }
        } else if (!h.hand->ActiveSelf()) {
            h.state = QueuedHint::State::Idle;
        } else if (h.state == QueuedHint::State::Idle) {
            h.state = QueuedHint::State::Waiting;
            h.order = ++requests_;
        }
    }
    // A mode hint played while waiting is done with.
    for (QueuedHint& h : hints_)
        if (!h.key && h.state == QueuedHint::State::Waiting && !h.hand->ActiveSelf())
            h.state = QueuedHint::State::Idle;

    // A lesson's hand has the screen to itself; the hints wait.
    if (LessonUp()) return;

    if (turn_ >= 0) {
        const QueuedHint& h = hints_[static_cast<size_t>(turn_)];
        const auto* hand = As<const TutorialHand>(h.hand);
        const bool up = h.hand->ActiveSelf();
        const bool aimed = hand && hand->Aim().has_value();
        const bool onScreen = up && aimed && hand->CanShowNow();
        if (onScreen) turnShown_ += dt;
        // Its target gone, its time up, or left for a dialog or screen after a proper look.
        if (!up || !aimed || turnShown_ >= HINT_TURN_SECONDS || (!onScreen && turnShown_ >= HINT_MIN_SECONDS))
            EndTurn();
    }
    if (turn_ >= 0) return;
    // The next turn: the longest waiting hint that can be shown now.
    QueuedHint* next = nullptr;
    for (QueuedHint& h : hints_) {
        if (h.state != QueuedHint::State::Waiting || (next && next->order < h.order)) continue;
        const auto* hand = As<const TutorialHand>(h.hand);
        if (hand && hand->CanShowNow() && hand->Aim()) next = &h;
    }
    if (next) StartTurn(*next);
}

}  // namespace mr

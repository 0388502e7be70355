#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/GameContext.h"
#include "merge/MergeHooks.h"
#include "runner/RunTutorial.h"

namespace mr {

// The first-time player's tutorials, each with its own stored progress:
//   - the merge tutorial: one hand per step on the merge screen (start a run, buy a unit, merge);
//   - the game tutorial: one hand per stop of the first Level run, each freezing the game until a
//     tap counts;
//   - the tap hand: after the game tutorial, a single hand that freezes the first Level run when a
//     turn is due;
//   - the Endless and Battle hints, shown over their mode buttons once the mode is open;
//   - the board's one-time hints (selling, gift boxes, boosts, skills, tickets), each shown the
//     first time what it explains can be done, and never again once seen.
// The hints over the board take turns: one hand at a time, none while a lesson's hand is up, the
// others waiting in the order they were asked for. A hint never holds input or freezes the game.
// The manager owns the showing, hiding, freezing and progress; the hands and hints are scene
// objects (TutorialHands builds them) and the moments they are asked for belong to the board and
// the runner. A sequence has as many steps as it has objects, so a scene without hands has none
// to show. Scene single instance (ctx.tutorialManager; ctx.runTutorial as the runner sees it).
class TutorialManager : public Node, public MergeTutorial, public RunTutorial {
  public:
    static constexpr const char* KEY_TUTORIAL_MERGE_STEP = "TutorialMergeStep";
    static constexpr const char* KEY_TUTORIAL_GAME_STEP = "TutorialGameStep";
    static constexpr const char* KEY_TUTORIAL_ENDLESS = "TutorialEndless";
    static constexpr const char* KEY_TUTORIAL_BATTLE = "TutorialBattle";
    static constexpr const char* KEY_TUTORIAL_SELL = "TutorialSell";
    static constexpr const char* KEY_TUTORIAL_GIFT_BOX = "TutorialGiftBox";
    static constexpr const char* KEY_TUTORIAL_BOOST = "TutorialBoost";
    static constexpr const char* KEY_TUTORIAL_SKILL = "TutorialSkill";
    static constexpr const char* KEY_TUTORIAL_TICKET = "TutorialTicket";
    // A board hint's turn: this long on screen (real time), or until its target goes.
    static constexpr double HINT_TURN_SECONDS = 6;
    // A turn cut short by a dialog or another screen before this long on screen goes on after it.
    static constexpr double HINT_MIN_SECONDS = 1.5;
    // A merge hand comes up this long (game time) after it is asked for.
    static constexpr double MERGE_HAND_DELAY = 0.1;
    // A tap counts only this long (real time) after a game-tutorial hand came up.
    static constexpr double GAME_HAND_GRACE = 0.1;
    // A mode hint comes up this long (game time) after it is asked for.
    static constexpr double MODE_HINT_DELAY = 0.15;

    explicit TutorialManager(GameContext& ctx);
    ~TutorialManager() override;

    std::vector<Node*> tutorialMergeSteps;  // one hand per merge-tutorial step, in step order
    std::vector<Node*> tutorialGameSteps;   // one hand per game-tutorial step, in step order
    Node* totorialGameTap = nullptr;        // the tap hand
    Node* totorialEndless = nullptr;        // the Endless hint
    Node* totorialBattle = nullptr;         // the Battle hint
    std::vector<Node*> oneTimeHints;        // the board's one-time hints
    int tutorialMerge = 0;                  // merge step shown now
    int tutorialGame = 0;                   // game step shown now
    bool isShowTutorial = false;            // a merge, game or tap hand is up
    double pauseEndTime = 0;                // real time before which a tap does not count

    // --- the merge tutorial
    // All its steps are completed.
    bool IsMergeTutorialEnd() const override;
    // Shows the hand of the next step 0.1 s from now (the argument is the caller's, unused).
    void ShowMergeTutorialHand(bool mergePanel) override;
    // Completes the step shown last: hides its hand, stores the progress and reports it.
    void HideMergeTutorialHand() override;

    // --- the game tutorial and the tap hand
    // Finished: every step was completed, or the player is past level 1.
    bool IsGameTutorialEnd() const override;
    // Shows the next step's hand and freezes the game (from the next frame).
    void ShowGameTutorialHand() override;
    // Completes the step shown: unfreezes, stores and reports it. Nothing before pauseEndTime.
    void HideGameTutorialHand() override;
    void ShowGameTapTutorialHand() override;
    void HideGameTapTutorialHand() override;
    // A tutorial hand is up.
    bool IsShowTutorial() const override { return isShowTutorial; }
    // Enough real time has passed since the hand came up for a tap to count.
    bool IsCanTouch() const override;
    bool HasTapHand() const override { return totorialGameTap != nullptr; }

    // --- the mode hints
    // Shows the hint once the mode is open and until it has been used.
    void ShowTutorialEndless() override;
    void ShowTutorialBattle() override;
    // The mode was played: the hint goes and never comes back.
    void HideTutorialEndless() override;
    void HideTutorialBattle() override;

    // --- the board's hints and their turns
    // A one-time hint: `hand` comes up once `possible` holds after the merge tutorial, and the
    // hint is stored as seen under `key` when its turn starts.
    void AddOneTimeHint(const char* key, Node* hand, std::function<bool()> possible);
    // A hint shown and hidden by its own rule (a mode hint) that takes turns with the others: once
    // it has had its turn it stays up only while no other hint is waiting.
    void AddTurnTakingHint(Node* hand);
    // The hint's turn now (the Endless and Battle hints and the one-time hints take turns).
    bool HasTurn(const Node& hand) const;
    void Update(float dt) override;

  private:
    struct QueuedHint {
        Node* hand = nullptr;
        const char* key = nullptr;       // one-time hints only
        std::function<bool()> possible;  // one-time hints only
        enum class State { Idle, Waiting, Resting } state = State::Idle;
        uint64_t order = 0;  // when it started waiting
    };
    bool LessonUp() const;
    bool Seen(const QueuedHint& h) const;
    void StartTurn(QueuedHint& h);
    void EndTurn();

    void ShowOnly(const std::vector<Node*>& steps, int index);
    void SetStored(const char* key, int value);
    void ShowModeHint(int unlockLevel, const char* key, Node* hint, const char* eventKey);
    void HideModeHint(const char* key, Node* hint);
    void Event(const std::string& key);
    double RealNow() const;

    GameContext& ctx_;
    TimerId mergeShow_ = 0;
    TimerId gameShow_ = 0;
    std::vector<QueuedHint> hints_;  // the mode hints first, then the one-time hints
    int turn_ = -1;                  // index in hints_ of the hint whose turn it is
    double turnShown_ = 0;           // real seconds the hint of this turn has been on screen
    double lastUpdate_ = -1;
    uint64_t requests_ = 0;
};

}  // namespace mr

#pragma once
#include <vector>

#include "engine/Node.h"
#include "game/GameContext.h"

namespace mr {

// The first-time player's tutorials: their stored progress and the questions the run asks of it
// (whether the first-run game tutorial is over, whether a hand is up, whether a tap may count
// yet). The hands themselves are scene objects in `tutorialGameSteps`; the game tutorial has as
// many steps as there are hands, so a build without hands has none to show. Scene single
// instance (ctx.tutorialManager).
class TutorialManager : public Node {
  public:
    static constexpr const char* KEY_TUTORIAL_MERGE_STEP = "TutorialMergeStep";
    static constexpr const char* KEY_TUTORIAL_GAME_STEP = "TutorialGameStep";
    static constexpr const char* KEY_TUTORIAL_ENDLESS = "TutorialEndless";
    static constexpr const char* KEY_TUTORIAL_BATTLE = "TutorialBattle";

    explicit TutorialManager(GameContext& ctx);
    ~TutorialManager() override;

    std::vector<Node*> tutorialGameSteps;  // one hand per game-tutorial step, in step order
    bool isShowTutorial = false;           // a hand is up
    double pauseEndTime = 0;               // real time before which a tap does not count

    // The game tutorial is finished: all its steps were completed, or the player is past level 1.
    bool IsGameTutorialEnd() const;
    // A tutorial hand is up.
    bool IsShowTutorial() const { return isShowTutorial; }
    // Enough real time has passed since the hand came up for a tap to count.
    bool IsCanTouch() const;

  private:
    GameContext& ctx_;
};

}  // namespace mr

#pragma once

namespace mr {

// The first Level run's tutorial as the runner needs it: the runner tells it where the run has got
// to (a step that ends on a tutorial stop, a tap) and asks whether a tap counts; the tutorial
// manager implements it and registers itself in the scene (GameContext::RunTutorials). The runner
// includes only this, never the tutorial screens.
class RunTutorial {
  public:
    virtual ~RunTutorial() = default;
    // Every game-tutorial step was completed, or the player is past level 1.
    virtual bool IsGameTutorialEnd() const = 0;
    // The board's tutorial is completed.
    virtual bool IsMergeTutorialEnd() const = 0;
    // The run reached a tutorial stop: show the next step's hand and freeze the game.
    virtual void ShowGameTutorialHand() = 0;
    // The tap the step's hand asked for: complete the step and go on.
    virtual void HideGameTutorialHand() = 0;
    // A turn is due on the first level after the tutorial: the tap hand freezes the run.
    virtual void ShowGameTapTutorialHand() = 0;
    virtual void HideGameTapTutorialHand() = 0;
    // A tutorial hand is up.
    virtual bool IsShowTutorial() const = 0;
    // Enough real time has passed since the hand came up for a tap to count.
    virtual bool IsCanTouch() const = 0;
    // The scene has a tap hand to show.
    virtual bool HasTapHand() const = 0;
};

}  // namespace mr

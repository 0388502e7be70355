#pragma once
#include <string>

#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "ui/Panel.h"

namespace mr {

class GameManager;

// The pause screen of a run: game time stands still while it is up; the player resumes the run
// or leaves it, which ends the run as the game manager's GameOver does. Registers as the game
// manager's `pausePanel`.
class PausePanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    PausePanel(GameContext& ctx, GameManager& game);

    // Freezes game time and shows the screen.
    void Show() override;
    // Hides the screen; game time runs again.
    void Hide() override;
    // Back to the run.
    void BtnUnPause();
    // Ends the run here.
    void ButtonLeaveRun();

    void OnDestroy() override;

  private:
    GameManager& game_;
};

}  // namespace mr

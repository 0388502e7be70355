#pragma once
#include <string>

#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "ui/Panel.h"

namespace mr {

class GameManager;

namespace ui {
class Label;
}

// The pause screen of a run: game time stands still while it is up. Resuming counts 3, 2, 1 on
// the real clock (game time is stopped) before the run moves again, so the player has their thumb
// back on the field; leaving ends the run as the game manager's GameOver does. Registers as the
// game manager's `pausePanel`.
class PausePanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IScreen>(this, key); }

    // Real seconds each number of the resume count stays up.
    static constexpr double COUNT_STEP = 1.0;

    PausePanel(GameContext& ctx, GameManager& game);

    ui::Widget* unPauseButton = nullptr;  // the resume button (with the leave button)
    ui::Label* unPauseLable = nullptr;    // the resume count

    // Freezes game time and shows the screen.
    void Show() override;
    // Hides the screen; game time runs again.
    void Hide() override;
    // Starts the resume count; the run moves again after it.
    void BtnUnPause();
    // The resume count is on screen.
    bool Counting() const { return countTimer_ != 0; }
    // Ends the run here.
    void ButtonLeaveRun();

    void OnDestroy() override;

  private:
    GameManager& game_;
    TimerId countTimer_ = 0;
};

}  // namespace mr

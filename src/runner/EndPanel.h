#pragma once
#include <string>

#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "ui/Panel.h"

namespace mr {

class GameManager;
class ScoreManager;
class SoundManager;

namespace ui {
class Button;
class Label;
}  // namespace ui

// The card at the end of a run: won or lost (Level, Battle) or the Endless result, the run's score
// and the best Endless score, and one button that takes the player back to the board (the board is
// saved and the scene reloads). Registers as the game manager's `endPanel`.
class EndPanel : public ui::Panel, public IEndPanel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    EndPanel(GameContext& ctx, GameManager& game, ScoreManager& scores, SoundManager& sound);

    ui::Label* gameLevelLabel = nullptr;  // the result's title
    ui::Label* scoreLabel = nullptr;      // the run's score
    ui::Label* highscoreLabel = nullptr;  // the best Endless score, after "TOP "
    ui::Label* newBestLabel = nullptr;    // shown when this Endless run set the best score
    ui::Button* replayButton = nullptr;   // "Continue"

    void Show() override { Show(true); }
    void Show(bool success) override;
    void Hide() override;
    // Back to the board: saves it and reloads the scene.
    void ButtonReplay();

    // The form shown last: won (true) or lost.
    bool Success() const { return success_; }

    void OnDestroy() override;

  private:
    GameManager& game_;
    ScoreManager& scores_;
    SoundManager& sound_;
    bool success_ = false;
    bool leaving_ = false;  // Continue was pressed: the reload is on its way
};

}  // namespace mr

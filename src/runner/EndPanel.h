#pragma once
#include <string>

#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "ui/MessageTarget.h"
#include "ui/Panel.h"

namespace mr {

namespace ui {
class Button;
class Label;
}  // namespace ui

// The card at the end of a run: won or lost (Level, Battle) or the Endless result, the run's score
// and the best Endless score, and one button that takes the player back to the board (the board is
// saved and the scene reloads). Held by the game manager as `endPanel`.
class EndPanel : public ui::Panel, public IEndPanel, public ui::MessageTarget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    explicit EndPanel(GameContext& ctx);
    ~EndPanel() override;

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

    bool ReceiveMessage(const std::string& method, Node* sender) override;

  private:
    bool success_ = false;
    bool leaving_ = false;  // Continue was pressed: the reload is on its way
};

}  // namespace mr

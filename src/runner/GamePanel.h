#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Scheduler.h"
#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "ui/Panel.h"

namespace mr {

class GameManager;
class GroundManager;
class ScoreManager;
class SoundManager;

namespace ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
}  // namespace ui

// The in-run HUD over the field: the score, the level (or the Battle rank) with its progress bar
// to the finish line, the best score and the pause button in Endless, and before a Battle the
// short count that lets the runners go. Registers as the game manager's `gamePanel`.
class GamePanel : public ui::Panel, public IGamePanel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Game-clock seconds each number of the Battle count stays up.
    static constexpr double COUNT_STEP = 0.6;

    GamePanel(GameContext& ctx, GameManager& game, ScoreManager& scores, SoundManager& sound,
              GroundManager& ground);

    ui::Label* scoreLabel = nullptr;           // the player's score
    ui::Label* topScoreLabel = nullptr;        // the best Endless score (Endless)
    ui::Label* levelLabel = nullptr;           // the level, the rank or the mode's name
    ui::ProgressBar* levelProgress = nullptr;  // the way to the finish line (Level, Battle)
    ui::Button* pauseButton = nullptr;         // opens the pause screen (Endless)
    ui::Widget* battleAnchor = nullptr;        // the Battle count's screen
    ui::Label* conntectTip = nullptr;          // the count's number

    void Show() override;
    void Hide() override;
    // The Battle count: 3, 2, 1, then the runners go.
    void StartConnect() override;
    // The player's runner reached position number x + z = `position`.
    void UpdateProgress(float position);
    // The pause button: shows the pause screen.
    void BtnPause();

    // The count is on screen.
    bool Connecting() const { return connectTimer_ != 0; }

    // The score service's label texts.
    void SetScoreLabel(const std::string& text);
    void SetTopScoreLabel(const std::string& text);

    void OnDestroy() override;

  private:
    GameManager& game_;
    SoundManager& sound_;
    GroundManager& ground_;
    TimerId connectTimer_ = 0;
};

}  // namespace mr

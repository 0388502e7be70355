#pragma once
#include <string>

#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "ui/Geometry.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

class ScreenHost;

namespace ui {
class Label;
}

// The pause screen of a run: game time stands still while it is up. Resuming counts 3, 2, 1 on
// the real clock (game time is stopped) before the run moves again, so the player has their thumb
// back on the field; during the count the card and the dim go and the number stands clear of the
// runner and the tiles ahead, so the player sees the way on before it moves. Leaving ends the run
// as the game manager's GameOver does. Registers as the game manager's `pausePanel`.
class PausePanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IScreen>(this, key); }

    // Real seconds each number of the resume count stays up.
    static constexpr double COUNT_STEP = 1.0;

    PausePanel(GameContext& ctx, ScreenHost& host);

    // Steps ahead of the runner whose tiles the count keeps clear of.
    static constexpr int COUNT_CLEAR_STEPS = 6;
    // Pixels around the runner's and those tiles' screen points that their pictures take.
    static constexpr float COUNT_CLEAR_MARGIN = 70;
    // Where the count may stand: below the HUD's top block, above the screen's bottom.
    static constexpr float COUNT_TOP = 430, COUNT_BOTTOM = 1240;

    // The centre of a count of `size` outside the band `keepOut` covers from top to bottom: in the
    // room above it when that room holds it, else in the room below, else at the top.
    static ui::Vec2 CountCentre(const ui::Rect& keepOut, ui::Vec2 size);
    // The screen rectangle the player's runner and the tiles of its next steps cover (empty when
    // there is no run on screen).
    ui::Rect RunnerView() const;

    // What the screen shows, widget by widget.
    struct View {
        ui::WidgetView unPauseButton;
        ui::WidgetView unPauseLable;
    };
    View Shown() const;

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
    // Opens the settings over the card; the run stays paused under them.
    void ButtonSetting();

    void OnDestroy() override;

  private:
    ui::Widget* unPauseButton = nullptr;  // the resume button (with the leave button)
    ui::Label* unPauseLable = nullptr;    // the resume count

    // Back to the card over the dimmed field.
    void ShowCard();

    ScreenHost& host_;
    ui::Widget* frame_ = nullptr;  // the card with the title and the buttons
    uint8_t cardDim_ = 0;          // the dim behind the card
    TimerId countTimer_ = 0;
};

}  // namespace mr

#pragma once
#include "ui/Widget.h"

namespace mr {

struct GameContext;

namespace ui {
class Button;
}

// "New version — tap to update": shown over the board while a newer build of the game waits in
// the shell, and only there: never during a run, never over a dialog or another screen, so an
// update never interrupts anything. A tap saves the game, then hands over to the new build.
class UpdatePrompt : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    static constexpr int DEPTH = 60;  // over the merge screen, which lies at 0 beside it

    explicit UpdatePrompt(GameContext& ctx);

    void ButtonUpdate();
    void Update(float dt) override;

    // Whether the prompt may show now: a build waits and the board is what the player sees.
    bool Wanted() const;

  private:
    ui::Button* button_ = nullptr;
    bool updating_ = false;
};

}  // namespace mr

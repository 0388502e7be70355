#pragma once
#include <vector>

#include "engine/Platform.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

namespace ui {
class Button;
class Panel;
}  // namespace ui

// Play with a keyboard (a desktop browser): Space or Enter taps the run's field, as a finger on it
// would; Escape presses the way out of the dialog on top (its close button, or the button the
// panel names: resume on the pause screen, collect on the end card), or pauses a run that can be
// paused; Tab and Shift+Tab move a focus ring over the buttons of the screen or dialog on top, in
// reading order, and Enter presses the one in focus. Every key acts through the same paths as a
// finger: a press on the field, a button's own click.
class KeyboardControl : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Widget>(this, key); }

    explicit KeyboardControl(GameContext& ctx);
    ~KeyboardControl() override;

    void OnKey(const KeyEvent& e);
    // The button in focus, or null.
    ui::Button* Focused() const;

    void Update(float dt) override;
    void Draw(gfx::Canvas& canvas) override;

  private:
    // The dialog or screen on top, as the player sees it.
    ui::Panel* TopDialog() const;
    // Its buttons a press could reach, top to bottom, left to right.
    std::vector<ui::Button*> Focusable() const;
    void MoveFocus(int step);
    // A tap on the run's field where no widget takes it; false when there is no such spot.
    bool TapField();
    bool Press(ui::Button* b);

    ui::Button* focus_ = nullptr;  // compared with Focusable() before use: it may be gone
    bool shift_ = false;
};

}  // namespace mr

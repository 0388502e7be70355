#pragma once
#include <functional>
#include <memory>

#include "gfx/Canvas.h"
#include "ui/UiTween.h"
#include "ui/Widget.h"

namespace mr::ui {

// A screen or dialog: a group of widgets shown and hidden together. A panel is its own drawing
// layer: its children are sorted by depth among themselves and drawn after what lies below it;
// of two panels at the same depth, the one shown last is on top (the dialog stack). A panel with a
// dim background covers the whole screen and takes every press, so nothing below it reacts.
class Panel : public Widget {
  public:
    Panel(SceneContext& ctx, std::string name, bool isDialog = true);
    ~Panel() override;

    bool isDialog;     // listed as an open dialog or screen (the driver's "dialogs")
    bool dim = false;  // darkens the screen behind it and blocks input below it
    uint8_t dimAlpha = 150;
    bool openTween = false;  // pops in (scale and alpha) when shown
    std::string background;  // sprite drawn over the panel's rectangle; empty for none
    // The handler of the button Escape presses on this panel (a screen whose way out is not a
    // close button: resume, collect); empty: its close button.
    std::string escapeHandler;
    // The handler of the button the first Tab on this panel lands on (its main button); empty:
    // the first in reading order.
    std::string firstFocusHandler;
    std::function<void()> onShown, onHidden;

    // Virtual so a screen's own Show/Hide runs whichever way it is reached.
    virtual void Show();
    virtual void Hide();
    bool IsShown() const { return ActiveSelf(); }
    // Sets the depth for a panel opened from whatever is on top now: over it, and never below
    // `baseDepth` (a screen that stops the clock is drawn high, and what it opens must stay over it).
    void StandOverTop(int baseDepth);
    // Order among panels shown so far (later shows are on top at equal depth); kept by the UI
    // root's panel stack.
    uint64_t ShowSerial() const { return showSerial_; }

    void Draw(gfx::Canvas& canvas) override;
    void OnActiveChanged(bool active) override;
    bool ReceivesPointer() const override { return dim || raycastTarget; }
    bool HitTest(Vec2 screen) const override;

  private:
    // A background over the whole design, which is drawn over the window's whole column.
    bool FullScreenBackground() const;

    friend class UiRoot;  // keeps the show order with the panel stack
    uint64_t showSerial_ = 0;
    std::unique_ptr<UiTween> popScale_, popAlpha_;
};

}  // namespace mr::ui

namespace mr {
template <>
inline constexpr uint32_t NodeKind<ui::Panel> = ui::kind::Widget | ui::kind::Panel;
}  // namespace mr

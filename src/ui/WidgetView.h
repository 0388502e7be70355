#pragma once
#include <string>

#include "gfx/Canvas.h"
#include "ui/Geometry.h"

namespace mr::ui {

class Widget;

// What one widget of a screen shows, copied out so that a screen's `Shown()` can tell the driver
// and the tests what the player sees without handing out the widget itself. The fields a kind of
// widget has not (a sprite's text, a label's picture) stay at their defaults.
struct WidgetView {
    bool present = false;  // the screen has this widget
    bool active = false;   // switched on itself
    bool visible = false;  // on, with every parent, and not on its way out
    Rect rect{};           // on the screen, after every parent's scale
    Vec2 screenPosition{};
    Vec2 localPosition{};  // within its parent
    Vec2 localScale{1, 1};
    Vec2 size{};
    std::string name;
    float alpha = 1;
    float feedbackScale = 1;
    bool interactable = true;
    // Labels.
    std::string text, key;
    float fontSize = 0;
    bool bold = false;
    // Sprites.
    std::string spriteName;
    gfx::Color tint{255, 255, 255, 255};
    // Buttons: the face picture, and the handler a click calls.
    std::string face, handler;
    // Progress bars: the fill, 0..1.
    float value = 0;

    // An absent widget (one a screen builds only in some forms) reads as hidden.
    static WidgetView Of(const Widget* w);
};

}  // namespace mr::ui

#pragma once
#include <string>
#include <utility>

#include "gfx/Canvas.h"
#include "ui/UiBuild.h"

namespace mr {

// The text of the merge screen's controls: light on the dusk backdrop, with a dark outline.
constexpr ui::TextStyle HudText(float fontSize, gfx::Color color = gfx::Color::Hex(0xFFFFFF)) {
    ui::TextStyle s;
    s.fontSize = fontSize;
    s.color = color;
    s.outlineWidth = 3;
    s.outlineColor = gfx::Color{20, 12, 40, 200};
    return s;
}

// A control's button: its face, no caption of its own and no click sound (the handlers play
// theirs, and only when the press does something).
inline ui::ButtonStyle Face(std::string face) {
    ui::ButtonStyle s;
    s.face = std::move(face);
    return s;
}

// Controls are placed in screen pixels: their anchor is the screen's top left corner.
constexpr ui::Layout OnScreen(ui::Vec2 at, ui::Vec2 size, int depth = 0) {
    return {.at = at, .size = size, .anchor = {0, 0}, .depth = depth};
}

}  // namespace mr

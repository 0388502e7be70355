#pragma once
#include <string>

#include "ui/UiBuild.h"

// The run-end card's measures, shared by the files that build and fill it.
namespace mr::end_card {

inline constexpr float CARD_W = 640, CARD_H = 1060;
// The cause line runs nearly the card's inner width: a named trap of the rival's is a long line.
inline constexpr float CAUSE_W = CARD_W - 50;

// A line of the card, centred, `y` pixels below its top.
inline ui::Layout Line(float y, float h, float w = CARD_W - 100) {
    return {.at = {0, y}, .size = {w, h}, .anchor = {0.5f, 0}};
}
inline std::string CharSprite(const std::string& id) {
    return "char_" + id;
}

}  // namespace mr::end_card

#pragma once
#include "gfx/Canvas.h"

namespace mr::gfx {

// The present box of the prize and gift screens, drawn as a model: a wrapped box with a lid that
// turns about its vertical axis.
struct PresentLook {
    int colours = 0;     // wrapping and ribbon, 0 … PRESENT_COLOUR_COUNT − 1
    int decoration = 0;  // what sits on the lid, 0 … PRESENT_DECORATION_COUNT − 1; below 0 none
    float lidLift = 0;   // 0 closed … 1 lifted off
};
inline constexpr int PRESENT_COLOUR_COUNT = 4;
inline constexpr int PRESENT_DECORATION_COUNT = 3;

// Draws the present turned `yawDegrees` (0 shows a face squarely) fitted into the rectangle.
void DrawPresentModel(Canvas& canvas, const PresentLook& look, float yawDegrees, float x, float y, float w,
                      float h);

// The lucky wheel's painted face ("gacha_wheel"): six sectors, sector i centred i × 60 degrees
// clockwise from the top, each with the picture of its prize at WHEEL_ICON_RADIUS. Their captions
// are written by the wheel itself, in the player's language, at WHEEL_CAPTION_RADIUS (both radii
// are shares of the wheel's width).
inline constexpr int WHEEL_SECTOR_COUNT = 6;
inline constexpr float WHEEL_ICON_RADIUS = 0.22f;
inline constexpr float WHEEL_CAPTION_RADIUS = 0.37f;
// The picture of sector i's prize (an Art name), as the face shows it.
const char* WheelSectorIcon(int sector);

}  // namespace mr::gfx

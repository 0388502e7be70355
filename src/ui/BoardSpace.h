#pragma once
#include "engine/Math.h"
#include "ui/Geometry.h"

namespace mr::ui {

// The one mapping between logical screen pixels and the board's world units. The board is drawn
// flat, so "the pointer's ray into the board's plane" is this mapping of the screen point.
//
// The whole screen height (1280 px) is 2 world units, as with an orthographic UI camera of size 1:
// 1 world unit = 640 px, the world origin is the screen centre and world y points up. With places
// 180 px apart (0.28125 units), a drop within 0.15 units (96 px) of a place picks it, and 0.1
// units is 64 px.
struct BoardSpace {
    static constexpr float PIXELS_PER_UNIT = 640;
    static constexpr Vec2 ORIGIN{360, 640};

    // World point on the board plane (z = 0) under a screen point.
    static constexpr Vec3 ScreenToWorld(Vec2 p) {
        return {(p.x - ORIGIN.x) / PIXELS_PER_UNIT, (ORIGIN.y - p.y) / PIXELS_PER_UNIT, 0};
    }
    // Screen point of a world point on the board plane.
    static constexpr Vec2 WorldToScreen(const Vec3& w) {
        return {ORIGIN.x + w.x * PIXELS_PER_UNIT, ORIGIN.y - w.y * PIXELS_PER_UNIT};
    }
    // A length in pixels as world units and back.
    static constexpr float ToWorld(float pixels) { return pixels / PIXELS_PER_UNIT; }
    static constexpr float ToPixels(float units) { return units * PIXELS_PER_UNIT; }
};

}  // namespace mr::ui

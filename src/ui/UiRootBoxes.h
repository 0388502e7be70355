// Screen boxes of the widgets in the UI root's kept list: worked out with the list, used again by
// its drawing (what a clip cuts) and its hit-testing.
#pragma once
#include <algorithm>

#include "ui/Geometry.h"

namespace mr::ui::boxes {

// Screen box of a rectangle (0,0)–(size) under a map.
inline Rect BoxOf(const Affine& m, Vec2 size) {
    if (m.b == 0 && m.c == 0) {
        const float w = m.a * size.x, h = m.d * size.y;
        return {w < 0 ? m.e + w : m.e, h < 0 ? m.f + h : m.f, w < 0 ? -w : w, h < 0 ? -h : h};
    }
    return m.Bounds(size);
}

inline Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

inline bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

inline bool Inside(const Rect& a, const Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

inline bool InRect(const Affine& m, Vec2 size, Vec2 screen) {
    const Vec2 local = m.Inverse().Apply(screen);
    return local.x >= 0 && local.y >= 0 && local.x <= size.x && local.y <= size.y;
}

}  // namespace mr::ui::boxes

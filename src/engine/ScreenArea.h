#pragma once

namespace mr {

// What of the logical plane the window shows. Every screen is designed on the 720 × 1280 box at
// the origin and the window is scaled to fit that box whole. A window taller than 9:16 then shows
// more above and below the box (it stays centred); a wider one shows it as a column with room to
// its sides. The area is in logical pixels of that plane.
struct ScreenArea {
    static constexpr float DESIGN_W = 720, DESIGN_H = 1280;
    // Controls follow the window's top and bottom edges up to this height (9:21); on a taller
    // window they stop there and only the backgrounds go on.
    static constexpr float MAX_LAYOUT_H = 1680;
    static constexpr float MAX_SHIFT = (MAX_LAYOUT_H - DESIGN_H) / 2;

    float left = 0, top = 0, right = DESIGN_W, bottom = DESIGN_H;  // the whole window
    float insetTop = 0, insetBottom = 0;  // the notch and home-bar strips (logical pixels)

    // The area a window of w × h (any unit) shows, with its safe-area insets in the same unit.
    static ScreenArea ForWindow(float w, float h, float insetTopPx = 0, float insetBottomPx = 0) {
        ScreenArea a;
        if (w <= 0 || h <= 0) return a;
        const float s = w / DESIGN_W < h / DESIGN_H ? w / DESIGN_W : h / DESIGN_H;
        const float lw = w / s, lh = h / s;
        a.left = -(lw - DESIGN_W) / 2;
        a.right = a.left + lw;
        a.top = -(lh - DESIGN_H) / 2;
        a.bottom = a.top + lh;
        a.insetTop = insetTopPx / s;
        a.insetBottom = insetBottomPx / s;
        return a;
    }

    // How far the top row of controls moves up from its place in the design box (≤ 0), and the
    // bottom row down (≥ 0): to the window's safe edges, within the 9:21 limit.
    float TopShift() const { return Clamp(top + insetTop, -MAX_SHIFT, 0); }
    float BottomShift() const { return Clamp(bottom - insetBottom - DESIGN_H, 0, MAX_SHIFT); }
    // The window has room beside the design box (landscape, desktop, tablet).
    bool Wide() const { return left < -0.5f || right > DESIGN_W + 0.5f; }
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool operator==(const ScreenArea&) const = default;

  private:
    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
};

}  // namespace mr

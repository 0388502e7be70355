#pragma once
#include <vector>

#include "engine/Math.h"
#include "gfx/Canvas.h"

namespace mr::gfx {

// The colours of a drawn box: the lit top and the two side faces the camera sees.
struct BoxLook {
    Color top, left, right;
    Color outline{0, 0, 0, 60};
    float outlineWidth = 1.5f;

    // Top in `c`, sides darker, as sunlight from above and the camera's right.
    static BoxLook Shaded(Color c);
};

// The runner field's orthographic camera: it looks down the field's diagonal, so both directions
// of travel (+x and +z) lead up the screen, +x to the right and +z to the left. It sees the tops
// of boxes and their −x (left) and −z (right) faces; drawing back to front is drawing by falling
// x + z, lower boxes first.
class IsoCamera {
  public:
    Vec3 focus;  // world point drawn at `anchorX`, `anchorY`
    float anchorX = 360, anchorY = 820;
    float pixelsPerUnit = 84;     // length of one world unit across the screen
    float elevationDegrees = 35;  // how steeply the camera looks down

    // Screen point of a world point.
    void Project(const Vec3& p, float& x, float& y) const;
    // Distance along the view: larger is farther and is drawn first.
    float Depth(const Vec3& p) const;
    // Draws an axis-aligned box with its lowest corner at `min`.
    void DrawBox(Canvas& canvas, const Vec3& min, const Vec3& size, const BoxLook& look) const;
    // Whether a box would land at least partly on screen.
    bool Visible(const Vec3& min, const Vec3& size) const;

    // Something to draw in the field, placed by its box.
    struct Item {
        Vec3 min, size;
        int order = 0;  // the caller's id, kept through sorting
    };
    // Sorts items into drawing order: farther first, then lower first.
    void SortBackToFront(std::vector<Item>& items) const;
};

}  // namespace mr::gfx

#include "gfx/IsoCamera.h"

#include <algorithm>
#include <cmath>

namespace mr::gfx {

namespace {
constexpr float INV_SQRT2 = 0.70710678f;
constexpr float DEG_TO_RAD = 3.14159265f / 180;
}  // namespace

BoxLook BoxLook::Shaded(Color c) {
    return {c, c.Darker(0.22f), c.Darker(0.38f), c.Darker(0.55f).WithAlpha(110), 1.5f};
}

void IsoCamera::Project(const Vec3& p, float& x, float& y) const {
    const Vec3 d = p - focus;
    const float e = elevationDegrees * DEG_TO_RAD;
    x = anchorX + (d.x - d.z) * INV_SQRT2 * pixelsPerUnit;
    y = anchorY - ((d.x + d.z) * INV_SQRT2 * std::sin(e) + d.y * std::cos(e)) * pixelsPerUnit;
}

float IsoCamera::Depth(const Vec3& p) const {
    return (p.x + p.z) * INV_SQRT2;
}

void IsoCamera::DrawBox(Canvas& c, const Vec3& m, const Vec3& s, const BoxLook& look) const {
    // The projection is the same everywhere: a box of a size and look is one picture, shown at
    // the screen point of its lowest corner. The field's tiles come from a handful of pictures.
    float ox, oy;
    Project(m, ox, oy);
    const uint64_t key = PictureHash(0x42)
                             .Add(s.x)
                             .Add(s.y)
                             .Add(s.z)
                             .Add(look.top)
                             .Add(look.left)
                             .Add(look.right)
                             .Add(look.outline)
                             .Add(look.outlineWidth)
                             .Add(pixelsPerUnit)
                             .Add(elevationDegrees)
                             .Key();
    c.Save();
    c.Translate(ox, oy);
    c.Picture(key, [&] {
        // The corners that matter, from the box's lowest corner: the near vertical edge (min x,
        // min z) and its two neighbours.
        auto at = [&](float dx, float dy, float dz, float& x, float& y) {
            Project({m.x + dx, m.y + dy, m.z + dz}, x, y);
            x -= ox;
            y -= oy;
        };
        float ax, ay, bx, by, cx, cy, dx, dy;  // top face: (x0,z0) (x1,z0) (x1,z1) (x0,z1)
        float ex, ey, fx, fy, gx, gy;          // bottom: (x0,z1) (x0,z0) (x1,z0)
        at(0, s.y, 0, ax, ay);
        at(s.x, s.y, 0, bx, by);
        at(s.x, s.y, s.z, cx, cy);
        at(0, s.y, s.z, dx, dy);
        at(0, 0, s.z, ex, ey);
        fx = fy = 0;
        at(s.x, 0, 0, gx, gy);
        auto face = [&c, &look](Color col, std::initializer_list<float> xy) {
            c.FillColor(col);
            c.BeginPath();
            c.Polygon(xy.begin(), static_cast<int>(xy.size() / 2));
            c.Fill();
            if (look.outlineWidth > 0) {
                c.StrokeColor(look.outline);
                c.LineWidth(look.outlineWidth);
                c.Stroke();
            }
        };
        // The −x face (left on screen) and the −z face (right on screen), then the top over both.
        face(look.left, {dx, dy, ax, ay, fx, fy, ex, ey});
        face(look.right, {ax, ay, bx, by, gx, gy, fx, fy});
        face(look.top, {ax, ay, bx, by, cx, cy, dx, dy});
    });
    c.Restore();
}

bool IsoCamera::Visible(const Vec3& m, const Vec3& s) const {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
        float x, y;
        Project({m.x + (i & 1 ? s.x : 0), m.y + (i & 2 ? s.y : 0), m.z + (i & 4 ? s.z : 0)}, x, y);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // A window taller than the design box shows up to this much more above and below it (9:21).
    constexpr float OVERSCAN = 200;
    return x1 >= 0 && x0 <= Canvas::WIDTH && y1 >= -OVERSCAN && y0 <= Canvas::HEIGHT + OVERSCAN;
}

void IsoCamera::SortBackToFront(std::vector<Item>& items) const {
    std::stable_sort(items.begin(), items.end(), [this](const Item& a, const Item& b) {
        // By the cells they stand on: on the field's grid this never misorders two boxes.
        const float da = Depth({a.min.x + a.size.x, 0, a.min.z + a.size.z});
        const float db = Depth({b.min.x + b.size.x, 0, b.min.z + b.size.z});
        if (std::fabs(da - db) > 1e-4f) return da > db;
        return a.min.y < b.min.y;
    });
}

}  // namespace mr::gfx

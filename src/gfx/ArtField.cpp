// The run's field through the isometric camera: tiles, boxes and figures; ArtFieldObstacles.cpp and
// ArtFieldEffects.cpp draw the rest. Everything is built from projected boxes, polygons and discs;
// round things (snow balls, pumpkins, flames, coins) are drawn as their silhouettes at the projected
// point, which an orthographic camera keeps true to size at every depth.
#include "gfx/ArtField.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "gfx/Art.h"
#include "gfx/ArtFieldKit.h"
#include "gfx/ArtPainter.h"

namespace mr::gfx::field {

using namespace kit;

void Box(Canvas& c, const IsoCamera& cam, const Vec3& m, const Vec3& s, Color color, float alpha,
         bool topOnly) {
    const BoxLook look = BoxLook::Shaded(color);
    const float y1 = m.y + s.y;
    const P2 ta = Pr(cam, {m.x, y1, m.z}), tb = Pr(cam, {m.x + s.x, y1, m.z}),
             tc = Pr(cam, {m.x + s.x, y1, m.z + s.z}), td = Pr(cam, {m.x, y1, m.z + s.z});
    if (!topOnly) {
        const P2 be = Pr(cam, {m.x, m.y, m.z + s.z}), bf = Pr(cam, {m.x, m.y, m.z}),
                 bg = Pr(cam, {m.x + s.x, m.y, m.z});
        Poly(c, {td, ta, bf, be}, A(look.left, alpha));
        Poly(c, {ta, tb, bg, bf}, A(look.right, alpha));
    }
    Poly(c, {ta, tb, tc, td}, A(look.top, alpha));
    c.StrokeColor(A(look.outline, alpha));
    c.LineWidth(1.2f);
    c.Stroke();
}

void Tile(Canvas& c, const IsoCamera& cam, int x, int z, float top, Color color, bool leftSide,
          bool rightSide, float alpha, float glow, Color glowColor) {
    constexpr float DEPTH = 0.5f;
    const Color col = glow > 0 ? color.Mix(glowColor, glow) : color;
    const BoxLook look = BoxLook::Shaded(col);
    const float x0 = x - 0.5f, z0 = z - 0.5f, y0 = top - DEPTH;
    // The camera projects the same everywhere, so a tile of one look is one picture shown at its
    // near top corner: the whole field comes from a handful of pictures. Its fade is the alpha it
    // is shown at, not part of its look: the tiles fading in at the field's far edge change alpha
    // every frame, and as part of the look each of them was a new picture to render every frame.
    const P2 o = Pr(cam, {x0, top, z0});
    const uint64_t key = PictureHash(0x54)
                             .Add(col)
                             .Add(uint64_t{leftSide} | uint64_t{rightSide} << 1)
                             .Add(glow)
                             .Add(glowColor)
                             .Add(cam.pixelsPerUnit)
                             .Add(cam.elevationDegrees)
                             .Key();
    c.Save();
    c.Translate(o.x, o.y);
    if (alpha < 1) c.Alpha(alpha);
    alpha = 1;
    c.Picture(key, [&] {
        auto at = [&](float px, float py, float pz) {
            const P2 p = Pr(cam, {px, py, pz});
            return P2{p.x - o.x, p.y - o.y};
        };
        const P2 ta{0, 0}, tb = at(x0 + 1, top, z0), tc = at(x0 + 1, top, z0 + 1), td = at(x0, top, z0 + 1);
        if (leftSide) Poly(c, {td, ta, at(x0, y0, z0), at(x0, y0, z0 + 1)}, A(look.left, alpha));
        if (rightSide) Poly(c, {ta, tb, at(x0 + 1, y0, z0), at(x0, y0, z0)}, A(look.right, alpha));
        Poly(c, {ta, tb, tc, td}, A(look.top, alpha));
        c.StrokeColor(A(look.outline, alpha));
        c.LineWidth(1.2f);
        c.Stroke();
        if (glow > 0) {
            // A lit tile's inner glow.
            const P2 a = at(x - 0.32f, top, z - 0.32f), b = at(x + 0.32f, top, z - 0.32f),
                     cc = at(x + 0.32f, top, z + 0.32f), d = at(x - 0.32f, top, z + 0.32f);
            Poly(c, {a, b, cc, d}, A(glowColor.Lighter(0.45f), alpha * glow * 0.6f));
        }
    });
    c.Restore();
}

void Figure(Canvas& c, const IsoCamera& cam, const char* sprite, const Vec3& base, float size, bool mirror,
            float alpha, Color tint) {
    const float s = size * Ppu(cam);
    const P2 p = Pr(cam, base);
    ArtStyle style;
    style.tint = tint;
    c.Save();
    c.Translate(p.x, p.y);
    if (mirror) c.Scale(-1, 1);
    // The picture's feet sit a little above its frame's bottom edge.
    Art::Draw(c, sprite, -s / 2, -s * 0.92f, s, s, alpha, style);
    c.Restore();
}

void RollingFigure(Canvas& c, const IsoCamera& cam, const char* sprite, const Vec3& base, float size,
                   float turnDegrees, float alpha, Color tint) {
    const float s = size * Ppu(cam);
    const P2 p = Pr(cam, base);
    // The pictures stand on 0.9 of their frame with their bodies' middle at 0.6, so the body's half
    // height is about 0.3 of the frame.
    const float a = turnDegrees * PI / 180, half = 0.3f * s;
    const float lift = half * (std::fabs(std::cos(a)) + std::fabs(std::sin(a)) - 1);
    ArtStyle style;
    style.tint = tint;
    c.Save();
    c.Translate(p.x, p.y - half - lift);
    c.Rotate(a);
    Art::Draw(c, sprite, -s / 2, -s * 0.6f, s, s, alpha, style);
    c.Restore();
}

void GroundShadow(Canvas& c, const IsoCamera& cam, const Vec3& at, float r, float alpha) {
    GroundDisc(c, cam, at, r, Color{0, 0, 0, static_cast<uint8_t>(70 * std::clamp(alpha, 0.0f, 1.0f))});
}

}  // namespace mr::gfx::field

namespace mr::gfx::field {

using namespace kit;

void HazardRim(Canvas& c, const IsoCamera& cam, const Vec3& ctr, float half, float pulse, float alpha) {
    // Dark and bright in turn, so one of the two stands out on any tile, bright or dark.
    constexpr int STRIPES = 5;
    const float h = half - 0.06f, width = 0.1f * Ppu(cam);
    const Color bright = H(0xFFB300).Mix(H(0xFFF59D), std::clamp(pulse, 0.0f, 1.0f));
    const Color dark = H(0x15121C);
    const Vec3 corners[4] = {ctr + Vec3{-h, 0, -h}, ctr + Vec3{h, 0, -h}, ctr + Vec3{h, 0, h},
                             ctr + Vec3{-h, 0, h}};
    for (int e = 0; e < 4; ++e) {
        const Vec3 from = corners[e], to = corners[(e + 1) % 4];
        for (int k = 0; k < STRIPES; ++k) {
            const float t0 = static_cast<float>(k) / STRIPES, t1 = static_cast<float>(k + 1) / STRIPES;
            const Vec3 p0 = from + (to - from) * t0, p1 = from + (to - from) * t1;
            Line(c, Pr(cam, p0), Pr(cam, p1), A((k + e) % 2 ? dark : bright, alpha), width);
        }
    }
}

void Hole(Canvas& c, const IsoCamera& cam, int x, int z, float top, Color tile, float alpha) {
    constexpr float DEEP = 0.6f;
    const float x0 = x - 0.5f, z0 = z - 0.5f, x1 = x + 0.5f, z1 = z + 0.5f;
    const P2 a = Pr(cam, {x0, top, z0}), b = Pr(cam, {x1, top, z0}), cc = Pr(cam, {x1, top, z1}),
             d = Pr(cam, {x0, top, z1});
    Poly(c, {a, b, cc, d}, H(0x07060C, alpha));
    ClipToPoly(c, {a, b, cc, d});
    // The far walls going down into the dark: the sides of the tiles beyond it.
    const P2 bd = Pr(cam, {x1, top - DEEP, z0}), cd = Pr(cam, {x1, top - DEEP, z1}),
             dd = Pr(cam, {x0, top - DEEP, z1});
    // On dark tiles the walls catch a cold light instead, or the pit would melt into the field.
    const bool darkTile = 0.2126f * tile.r + 0.7152f * tile.g + 0.0722f * tile.b < 0.3f * 255;
    const Color near = darkTile ? tile.Mix(Color::Hex(0xB8C6FF), 0.55f) : tile.Darker(0.6f);
    const Color far = darkTile ? tile.Mix(Color::Hex(0xB8C6FF), 0.4f) : tile.Darker(0.72f);
    Poly(c, {b, cc, cd, bd}, A(near, alpha));
    Poly(c, {cc, d, dd, cd}, A(far, alpha));
    c.Restore();
    HazardRim(c, cam, {static_cast<float>(x), top, static_cast<float>(z)}, 0.5f, 0, alpha);
}

}  // namespace mr::gfx::field

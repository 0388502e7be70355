// Drawing helpers shared by the field's art files: projection through the isometric camera, flat
// shapes at projected points, shading by a face's normal and a small stable hash for variety.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "gfx/ArtField.h"

namespace mr::gfx::field::kit {

inline constexpr float PI = 3.14159265f;

struct P2 {
    float x, y;
};

inline P2 Pr(const IsoCamera& cam, const Vec3& v) {
    P2 p{};
    cam.Project(v, p.x, p.y);
    return p;
}

inline float Ppu(const IsoCamera& cam) {
    return cam.pixelsPerUnit;
}

inline float SinE(const IsoCamera& cam) {
    return std::sin(cam.elevationDegrees * PI / 180);
}

inline Color A(Color c, float alpha) {
    return c.WithAlpha(static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * c.a));
}

inline Color H(uint32_t rgb, float alpha = 1) {
    return A(Color::Hex(rgb), alpha);
}

// The closed path through `pts`.
inline void PolyPath(Canvas& c, std::initializer_list<P2> pts) {
    c.BeginPath();
    bool first = true;
    for (const P2& p : pts) {
        if (first)
            c.MoveTo(p.x, p.y);
        else
            c.LineTo(p.x, p.y);
        first = false;
    }
    c.ClosePath();
}

inline void Poly(Canvas& c, std::initializer_list<P2> pts, Color fill) {
    c.FillColor(fill);
    PolyPath(c, pts);
    c.Fill();
}

// Saves the canvas and clips what follows to the polygon; the caller restores.
inline void ClipToPoly(Canvas& c, std::initializer_list<P2> pts) {
    c.Save();
    PolyPath(c, pts);
    c.Clip();
}

inline void Disc(Canvas& c, P2 p, float r, Color fill) {
    c.FillCircle(p.x, p.y, r, fill);
}

inline void Oval(Canvas& c, P2 p, float rx, float ry, Color fill) {
    c.FillColor(fill);
    c.BeginPath();
    c.Ellipse(p.x, p.y, std::max(rx, 0.1f), std::max(ry, 0.1f));
    c.Fill();
}

// A flat disc of radius r lying in the ground plane at `at`.
inline void GroundDisc(Canvas& c, const IsoCamera& cam, const Vec3& at, float r, Color fill) {
    Oval(c, Pr(cam, at), r * Ppu(cam), r * Ppu(cam) * SinE(cam), fill);
}

inline void Line(Canvas& c, P2 a, P2 b, Color col, float w) {
    c.StrokeColor(col);
    c.LineWidth(w);
    c.BeginPath();
    c.MoveTo(a.x, a.y);
    c.LineTo(b.x, b.y);
    c.Stroke();
}

// A disc in the plane of two world vectors t1, t2 (its radii) around `center`: the ellipse it
// projects to.
inline void ProjectedDisc(Canvas& c, const IsoCamera& cam, const Vec3& center, const Vec3& t1, const Vec3& t2,
                          Color fill) {
    const P2 o = Pr(cam, center), u = Pr(cam, center + t1), v = Pr(cam, center + t2);
    const float a = u.x - o.x, cc = u.y - o.y, b = v.x - o.x, d = v.y - o.y;
    const float e = (a + d) / 2, f = (a - d) / 2, g = (cc + b) / 2, h = (cc - b) / 2;
    const float q = std::sqrt(e * e + h * h), r = std::sqrt(f * f + g * g);
    const float sx = q + r, sy = std::fabs(q - r);
    const float a1 = std::atan2(g, f), a2 = std::atan2(h, e);
    if (sx < 0.3f) return;
    c.FillColor(fill);
    c.BeginPath();
    c.Ellipse(o.x, o.y, sx, std::max(sy, 0.3f), (a2 + a1) / 2);
    c.Fill();
}

inline float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A flame: a teardrop pointing up from `base`, `h` pixels tall.
inline void Flame(Canvas& c, P2 base, float w, float h, Color outer, Color inner) {
    auto drop = [&c, base](float ww, float hh, Color col) {
        c.FillColor(col);
        c.BeginPath();
        c.MoveTo(base.x, base.y - hh);
        c.BezierTo(base.x + ww * 0.2f, base.y - hh * 0.6f, base.x + ww, base.y - hh * 0.35f, base.x, base.y);
        c.BezierTo(base.x - ww, base.y - hh * 0.35f, base.x - ww * 0.2f, base.y - hh * 0.6f, base.x,
                   base.y - hh);
        c.Fill();
    };
    drop(w, h, outer);
    drop(w * 0.55f, h * 0.6f, inner);
}

// A four-sided spike standing on `base`.
inline void Spike(Canvas& c, const IsoCamera& cam, const Vec3& base, float half, float height, Color col,
                  float alpha) {
    const P2 tip = Pr(cam, base + Vec3{0, height, 0});
    const P2 a = Pr(cam, base + Vec3{-half, 0, -half}), b = Pr(cam, base + Vec3{half, 0, -half}),
             d = Pr(cam, base + Vec3{-half, 0, half});
    Poly(c, {d, a, tip}, A(col.Darker(0.2f), alpha));
    Poly(c, {a, b, tip}, A(col.Darker(0.38f), alpha));
}

inline uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline float Rand01(uint32_t seed) {
    return static_cast<float>(Hash(seed) & 0xFFFF) / 65535.0f;
}

}  // namespace mr::gfx::field::kit

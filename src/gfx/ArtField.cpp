// The run's field through the isometric camera: tiles, obstacles, traps, pick-ups, effects and the
// rolling cube. Everything is built from projected boxes, polygons and discs; round things (snow
// balls, pumpkins, flames, coins) are drawn as their silhouettes at the projected point, which an
// orthographic camera keeps true to size at every depth.
#include "gfx/ArtField.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "gfx/Art.h"
#include "gfx/ArtPainter.h"

namespace mr::gfx::field {

namespace {

constexpr float PI = 3.14159265f;

struct P2 {
    float x, y;
};

P2 Pr(const IsoCamera& cam, const Vec3& v) {
    P2 p{};
    cam.Project(v, p.x, p.y);
    return p;
}

float Ppu(const IsoCamera& cam) {
    return cam.pixelsPerUnit;
}

float SinE(const IsoCamera& cam) {
    return std::sin(cam.elevationDegrees * PI / 180);
}

Color A(Color c, float alpha) {
    return c.WithAlpha(static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * c.a));
}

Color H(uint32_t rgb, float alpha = 1) {
    return A(Color::Hex(rgb), alpha);
}

void Poly(Canvas& c, std::initializer_list<P2> pts, Color fill) {
    c.FillColor(fill);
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
    c.Fill();
}

void Disc(Canvas& c, P2 p, float r, Color fill) {
    c.FillCircle(p.x, p.y, r, fill);
}

void Oval(Canvas& c, P2 p, float rx, float ry, Color fill) {
    c.FillColor(fill);
    c.BeginPath();
    c.Ellipse(p.x, p.y, std::max(rx, 0.1f), std::max(ry, 0.1f));
    c.Fill();
}

// A flat disc of radius r lying in the ground plane at `at`.
void GroundDisc(Canvas& c, const IsoCamera& cam, const Vec3& at, float r, Color fill) {
    Oval(c, Pr(cam, at), r * Ppu(cam), r * Ppu(cam) * SinE(cam), fill);
}

void Line(Canvas& c, P2 a, P2 b, Color col, float w) {
    c.StrokeColor(col);
    c.LineWidth(w);
    c.BeginPath();
    c.MoveTo(a.x, a.y);
    c.LineTo(b.x, b.y);
    c.Stroke();
}

// A disc in the plane of two world vectors t1, t2 (its radii) around `center`: the ellipse it
// projects to.
void ProjectedDisc(Canvas& c, const IsoCamera& cam, const Vec3& center, const Vec3& t1, const Vec3& t2,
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

// How dark a face with outward normal n is drawn: lit from above and from the camera's right.
float Darkness(const Vec3& n) {
    return 0.22f * std::max(0.0f, -n.x) + 0.38f * std::max(0.0f, -n.z) + 0.55f * std::max(0.0f, -n.y) +
           0.12f * std::max(0.0f, n.x) + 0.12f * std::max(0.0f, n.z);
}

// The direction the camera looks along.
Vec3 ViewDirection(const IsoCamera& cam) {
    const float e = cam.elevationDegrees * PI / 180;
    return {std::cos(e) * 0.70710678f, -std::sin(e), std::cos(e) * 0.70710678f};
}

float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A flame: a teardrop pointing up from `base`, `h` pixels tall.
void Flame(Canvas& c, P2 base, float w, float h, Color outer, Color inner) {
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
void Spike(Canvas& c, const IsoCamera& cam, const Vec3& base, float half, float height, Color col,
           float alpha) {
    const P2 tip = Pr(cam, base + Vec3{0, height, 0});
    const P2 a = Pr(cam, base + Vec3{-half, 0, -half}), b = Pr(cam, base + Vec3{half, 0, -half}),
             d = Pr(cam, base + Vec3{-half, 0, half});
    Poly(c, {d, a, tip}, A(col.Darker(0.2f), alpha));
    Poly(c, {a, b, tip}, A(col.Darker(0.38f), alpha));
}

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Rand01(uint32_t seed) {
    return static_cast<float>(Hash(seed) & 0xFFFF) / 65535.0f;
}

}  // namespace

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
    // near top corner: the whole field comes from a handful of pictures.
    const P2 o = Pr(cam, {x0, top, z0});
    const uint64_t key = PictureHash(0x54)
                             .Add(col)
                             .Add(uint64_t{leftSide} | uint64_t{rightSide} << 1)
                             .Add(alpha)
                             .Add(glow)
                             .Add(glowColor)
                             .Add(cam.pixelsPerUnit)
                             .Add(cam.elevationDegrees)
                             .Key();
    c.Save();
    c.Translate(o.x, o.y);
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

void TurnedCube(Canvas& c, const IsoCamera& cam, const Vec3& center, const Vec3& ax, const Vec3& ay,
                const Vec3& az, const Vec3& half, Color color, bool face, float alpha) {
    const Vec3 X = ax * half.x, Y = ay * half.y, Z = az * half.z;
    const Vec3 w = ViewDirection(cam);
    struct F {
        Vec3 n, u, v;  // outward normal and the two half-edges spanning the face
        float hn;      // half-size along the normal
    };
    const std::array<F, 6> faces = {{{ax, Y, Z, half.x},
                                     {ax * -1, Z, Y, half.x},
                                     {ay, Z, X, half.y},
                                     {ay * -1, X, Z, half.y},
                                     {az, X, Y, half.z},
                                     {az * -1, Y, X, half.z}}};
    for (size_t i = 0; i < faces.size(); ++i) {
        const F& f = faces[i];
        if (Dot(f.n, w) >= -1e-3f) continue;
        const Vec3 fc = center + f.n * f.hn;
        const P2 p0 = Pr(cam, fc + f.u + f.v), p1 = Pr(cam, fc + f.u - f.v), p2 = Pr(cam, fc - f.u - f.v),
                 p3 = Pr(cam, fc - f.u + f.v);
        Poly(c, {p0, p1, p2, p3}, A(color.Darker(Darkness(f.n)), alpha));
        c.StrokeColor(A(color.Darker(0.55f).WithAlpha(120), alpha));
        c.LineWidth(1.3f);
        c.Stroke();
        if (face && i == 5) {
            // The face on its own -z side: two eyes and a smile.
            const Color ink = A(Color::Hex(0x2B1B3F), alpha);
            const float r = 0.11f * std::min(half.x, half.y);
            for (float s : {-1.0f, 1.0f}) {
                const Vec3 eye = fc + ax * (s * 0.36f * half.x) + ay * (0.18f * half.y);
                ProjectedDisc(c, cam, eye, ax * (r * 1.5f), ay * (r * 1.7f), A(Color::Hex(0xFFFFFF), alpha));
                ProjectedDisc(c, cam, eye - ay * (r * 0.2f), ax * r, ay * r, ink);
            }
            const P2 m0 = Pr(cam, fc + ax * (-0.22f * half.x) - ay * (0.28f * half.y)),
                     m1 = Pr(cam, fc - ay * (0.42f * half.y)),
                     m2 = Pr(cam, fc + ax * (0.22f * half.x) - ay * (0.28f * half.y));
            c.StrokeColor(ink);
            c.LineWidth(std::max(1.5f, 0.05f * half.x * Ppu(cam)));
            c.LineCap(1);
            c.BeginPath();
            c.MoveTo(m0.x, m0.y);
            c.QuadTo(m1.x, m1.y, m2.x, m2.y);
            c.Stroke();
            c.LineCap(0);
            ProjectedDisc(c, cam, fc + ax * (-0.62f * half.x) - ay * (0.1f * half.y), ax * (r * 1.2f),
                          ay * (r * 0.8f), A(Color::Hex(0xFF7A9C, 150), alpha));
            ProjectedDisc(c, cam, fc + ax * (0.62f * half.x) - ay * (0.1f * half.y), ax * (r * 1.2f),
                          ay * (r * 0.8f), A(Color::Hex(0xFF7A9C, 150), alpha));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Obstacles

void Obstacle(Canvas& c, const IsoCamera& cam, ObstacleLook look, const Vec3& b, float spin, float alpha) {
    const float ppu = Ppu(cam);
    // A knocked-away obstacle tumbles: its pieces lean with the spin.
    const float lean = std::sin(spin * PI / 180) * 0.25f;
    auto at = [&](float x, float y, float z) { return b + Vec3{x + lean * y, y, z}; };
    GroundShadow(c, cam, b + Vec3{0, 0.01f, 0}, 0.42f, alpha);
    switch (look) {
        case ObstacleLook::Snowman: {
            Disc(c, Pr(cam, at(0, 0.24f, 0)), 0.3f * ppu, H(0xF7FBFF, alpha));
            Disc(c, Pr(cam, at(0, 0.62f, 0)), 0.21f * ppu, H(0xF2F8FF, alpha));
            const P2 head = Pr(cam, at(0, 0.64f, 0));
            Disc(c, {head.x - 0.07f * ppu, head.y - 0.03f * ppu}, 0.03f * ppu, H(0x263238, alpha));
            Disc(c, {head.x + 0.07f * ppu, head.y - 0.03f * ppu}, 0.03f * ppu, H(0x263238, alpha));
            Poly(c,
                 {{head.x, head.y + 0.02f * ppu},
                  {head.x + 0.2f * ppu, head.y + 0.06f * ppu},
                  {head.x, head.y + 0.07f * ppu}},
                 H(0xFF8F00, alpha));
            Box(c, cam, at(-0.14f, 0.8f, -0.14f), {0.28f, 0.22f, 0.28f}, Color::Hex(0x37474F), alpha);
            Box(c, cam, at(-0.2f, 0.78f, -0.2f), {0.4f, 0.04f, 0.4f}, Color::Hex(0x37474F), alpha);
            break;
        }
        case ObstacleLook::IceBlock:
            Box(c, cam, at(-0.36f, 0, -0.36f), {0.72f, 0.72f, 0.72f}, Color::Hex(0x9FE4FF), alpha * 0.85f);
            Line(c, Pr(cam, at(-0.36f, 0.6f, -0.2f)), Pr(cam, at(-0.36f, 0.3f, 0.2f)),
                 H(0xFFFFFF, alpha * 0.8f), 3);
            Line(c, Pr(cam, at(-0.1f, 0.72f, -0.3f)), Pr(cam, at(0.25f, 0.72f, -0.05f)),
                 H(0xFFFFFF, alpha * 0.8f), 2);
            break;
        case ObstacleLook::GiftBox: {
            Box(c, cam, at(-0.33f, 0, -0.33f), {0.66f, 0.6f, 0.66f}, Color::Hex(0xD62828), alpha);
            Box(c, cam, at(-0.35f, 0.55f, -0.35f), {0.7f, 0.12f, 0.7f}, Color::Hex(0xE53935), alpha);
            Box(c, cam, at(-0.07f, 0, -0.36f), {0.14f, 0.68f, 0.02f}, Color::Hex(0xFFD447), alpha);
            Box(c, cam, at(-0.36f, 0, -0.07f), {0.02f, 0.68f, 0.14f}, Color::Hex(0xFFD447), alpha);
            const P2 top = Pr(cam, at(0, 0.7f, 0));
            Oval(c, {top.x - 0.1f * ppu, top.y - 0.06f * ppu}, 0.11f * ppu, 0.07f * ppu, H(0xFFD447, alpha));
            Oval(c, {top.x + 0.1f * ppu, top.y - 0.06f * ppu}, 0.11f * ppu, 0.07f * ppu, H(0xFFD447, alpha));
            break;
        }
        case ObstacleLook::XmasTree: {
            Box(c, cam, at(-0.08f, 0, -0.08f), {0.16f, 0.2f, 0.16f}, Color::Hex(0x6D4C41), alpha);
            for (int i = 0; i < 3; ++i) {
                const float y = 0.15f + i * 0.26f, hw = 0.4f - i * 0.1f;
                const P2 apex = Pr(cam, at(0, y + 0.42f, 0)), l = Pr(cam, at(-hw, y, hw)),
                         r = Pr(cam, at(hw, y, -hw)), m = Pr(cam, at(-hw, y, -hw));
                Poly(c, {l, m, apex}, H(0x2E9D55, alpha));
                Poly(c, {m, r, apex}, H(0x1F7A45, alpha));
                Disc(c, Pr(cam, at(-hw * 0.4f, y + 0.08f, -hw * 0.6f)), 0.035f * ppu,
                     H(i % 2 ? 0xFFD447 : 0xFF5252, alpha));
            }
            const P2 star = Pr(cam, at(0, 1.02f, 0));
            c.FillColor(H(0xFFD447, alpha));
            c.BeginPath();
            for (int k = 0; k < 10; ++k) {
                const float a = -PI / 2 + k * PI / 5, rr = (k % 2 ? 0.04f : 0.1f) * ppu;
                if (k == 0)
                    c.MoveTo(star.x + std::cos(a) * rr, star.y + std::sin(a) * rr);
                else
                    c.LineTo(star.x + std::cos(a) * rr, star.y + std::sin(a) * rr);
            }
            c.ClosePath();
            c.Fill();
            break;
        }
        case ObstacleLook::Pumpkin: {
            const P2 p = Pr(cam, at(0, 0.28f, 0));
            const float r = 0.34f * ppu;
            Box(c, cam, at(-0.04f, 0.5f, -0.04f), {0.08f, 0.14f, 0.08f}, Color::Hex(0x4E6B2A), alpha);
            for (float dx : {-0.42f, 0.42f, 0.0f})
                Oval(c, {p.x + dx * r, p.y}, r * 0.62f, r * 0.82f, H(dx == 0 ? 0xFF9F1C : 0xE87400, alpha));
            const Color dark = H(0x3A1600, alpha);
            Poly(c,
                 {{p.x - r * 0.45f, p.y - r * 0.05f},
                  {p.x - r * 0.12f, p.y - r * 0.05f},
                  {p.x - r * 0.3f, p.y - r * 0.35f}},
                 dark);
            Poly(c,
                 {{p.x + r * 0.12f, p.y - r * 0.05f},
                  {p.x + r * 0.45f, p.y - r * 0.05f},
                  {p.x + r * 0.3f, p.y - r * 0.35f}},
                 dark);
            c.FillColor(dark);
            c.BeginPath();
            c.MoveTo(p.x - r * 0.45f, p.y + r * 0.22f);
            c.QuadTo(p.x, p.y + r * 0.62f, p.x + r * 0.45f, p.y + r * 0.22f);
            c.QuadTo(p.x, p.y + r * 0.4f, p.x - r * 0.45f, p.y + r * 0.22f);
            c.Fill();
            break;
        }
        case ObstacleLook::Tombstone: {
            Box(c, cam, at(-0.3f, 0, -0.12f), {0.6f, 0.62f, 0.24f}, Color::Hex(0x8A8FA3), alpha);
            const Vec3 top = at(0, 0.62f, -0.12f);
            ProjectedDisc(c, cam, top, Vec3{0.3f, 0, 0}, Vec3{0, 0.22f, 0}, H(0x7A7F93, alpha));
            const P2 m = Pr(cam, at(0, 0.42f, -0.13f));
            Line(c, {m.x, m.y - 0.14f * ppu}, {m.x, m.y + 0.12f * ppu}, H(0x4A4F63, alpha), 3);
            Line(c, {m.x - 0.08f * ppu, m.y - 0.05f * ppu}, {m.x + 0.08f * ppu, m.y - 0.05f * ppu},
                 H(0x4A4F63, alpha), 3);
            break;
        }
        case ObstacleLook::ChipStack: {
            const uint32_t cols[] = {0xD62828, 0x212121, 0xF5F5F5, 0x1565C0, 0xD62828, 0x212121};
            for (int i = 0; i < 6; ++i) {
                const Vec3 ctr = at(0, 0.05f + i * 0.11f, 0);
                const P2 p = Pr(cam, ctr);
                const float rx = 0.32f * ppu, ry = rx * SinE(cam);
                c.FillColor(H(cols[i], alpha).Darker(0.3f));
                c.FillRect(p.x - rx, p.y, 2 * rx, 0.09f * ppu * std::cos(cam.elevationDegrees * PI / 180));
                Oval(c, {p.x, p.y + 0.09f * ppu * 0.8f}, rx, ry, H(cols[i], alpha).Darker(0.3f));
                Oval(c, p, rx, ry, H(cols[i], alpha));
                Oval(c, p, rx * 0.6f, ry * 0.6f, H(0xFFFFFF, alpha * 0.35f));
            }
            break;
        }
        case ObstacleLook::Dice: {
            const Vec3 m = at(-0.32f, 0, -0.32f);
            Box(c, cam, m, {0.64f, 0.64f, 0.64f}, Color::Hex(0xFAFAFA), alpha);
            const Color pip = H(0xD62828, alpha);
            // One pip on the top, two on the left face, three on the right.
            GroundDisc(c, cam, m + Vec3{0.32f, 0.64f, 0.32f}, 0.07f, pip);
            for (float t : {0.3f, 0.7f})
                ProjectedDisc(c, cam, m + Vec3{0, t * 0.64f, t * 0.64f}, {0, 0.06f, 0}, {0, 0, 0.06f}, pip);
            for (float t : {0.22f, 0.5f, 0.78f})
                ProjectedDisc(c, cam, m + Vec3{t * 0.64f, (1 - t) * 0.64f, 0}, {0.06f, 0, 0}, {0, 0.06f, 0},
                              pip);
            break;
        }
        case ObstacleLook::Rock: {
            const P2 p = Pr(cam, at(0, 0.25f, 0));
            const float r = 0.36f * ppu;
            Poly(c,
                 {{p.x - r, p.y + r * 0.55f},
                  {p.x - r * 0.8f, p.y - r * 0.3f},
                  {p.x - r * 0.2f, p.y - r * 0.8f},
                  {p.x + r * 0.5f, p.y - r * 0.6f},
                  {p.x + r, p.y + r * 0.1f},
                  {p.x + r * 0.7f, p.y + r * 0.6f}},
                 H(0x8D8D8D, alpha));
            Poly(c,
                 {{p.x - r * 0.8f, p.y - r * 0.3f},
                  {p.x - r * 0.2f, p.y - r * 0.8f},
                  {p.x + r * 0.5f, p.y - r * 0.6f},
                  {p.x + r * 0.1f, p.y - r * 0.1f}},
                 H(0xB0B0B0, alpha));
            Disc(c, {p.x - r * 0.5f, p.y + r * 0.25f}, r * 0.18f, H(0x6E8B3D, alpha));
            break;
        }
        case ObstacleLook::Stump: {
            const P2 top = Pr(cam, at(0, 0.42f, 0)), bot = Pr(cam, at(0, 0, 0));
            const float rx = 0.3f * ppu, ry = rx * SinE(cam);
            c.FillColor(H(0x6D4C41, alpha));
            c.FillRect(top.x - rx, top.y, 2 * rx, bot.y - top.y);
            Oval(c, bot, rx, ry, H(0x6D4C41, alpha));
            Oval(c, top, rx, ry, H(0xD7B48A, alpha));
            Oval(c, top, rx * 0.6f, ry * 0.6f, H(0xBF9668, alpha));
            Oval(c, top, rx * 0.25f, ry * 0.25f, H(0xA67C52, alpha));
            Line(c, {top.x - rx, top.y}, {bot.x - rx, bot.y}, H(0x4E342E, alpha), 2);
            break;
        }
        case ObstacleLook::StoneLantern: {
            const Color stone = Color::Hex(0x9E9E9E);
            Box(c, cam, at(-0.3f, 0, -0.3f), {0.6f, 0.12f, 0.6f}, stone, alpha);
            Box(c, cam, at(-0.1f, 0.12f, -0.1f), {0.2f, 0.38f, 0.2f}, stone, alpha);
            Box(c, cam, at(-0.22f, 0.5f, -0.22f), {0.44f, 0.26f, 0.44f}, stone.Lighter(0.1f), alpha);
            ProjectedDisc(c, cam, at(-0.1f, 0.63f, -0.225f), {0.07f, 0, 0}, {0, 0.08f, 0},
                          H(0xFFC857, alpha));
            ProjectedDisc(c, cam, at(-0.225f, 0.63f, -0.1f), {0, 0, 0.07f}, {0, 0.08f, 0},
                          H(0xFFC857, alpha));
            const P2 apex = Pr(cam, at(0, 1.02f, 0)), l = Pr(cam, at(-0.36f, 0.76f, 0.36f)),
                     m = Pr(cam, at(-0.36f, 0.76f, -0.36f)), r = Pr(cam, at(0.36f, 0.76f, -0.36f));
            Poly(c, {l, m, apex}, A(stone.Darker(0.15f), alpha));
            Poly(c, {m, r, apex}, A(stone.Darker(0.3f), alpha));
            break;
        }
        case ObstacleLook::Bonsai: {
            Box(c, cam, at(-0.26f, 0, -0.26f), {0.52f, 0.2f, 0.52f}, Color::Hex(0x3E5C76), alpha);
            const P2 trunk0 = Pr(cam, at(0, 0.2f, 0)), trunk1 = Pr(cam, at(0.1f, 0.6f, -0.05f));
            Line(c, trunk0, trunk1, H(0x5D4037, alpha), 0.09f * ppu);
            for (auto [dx, dy, r] :
                 {std::array<float, 3>{-0.16f, 0.58f, 0.2f}, std::array<float, 3>{0.16f, 0.68f, 0.22f},
                  std::array<float, 3>{0.02f, 0.82f, 0.18f}}) {
                const P2 p = Pr(cam, at(dx, dy, 0));
                Oval(c, p, r * ppu, r * ppu * 0.7f, H(0x2E7D32, alpha));
                Oval(c, {p.x - r * ppu * 0.2f, p.y - r * ppu * 0.2f}, r * ppu * 0.6f, r * ppu * 0.4f,
                     H(0x43A047, alpha));
            }
            break;
        }
        case ObstacleLook::Wall: {
            Box(c, cam, at(-0.45f, 0, -0.45f), {0.9f, 0.6f, 0.9f}, Color::Hex(0xECEFF1), alpha);
            for (int i = 0; i < 3; ++i) {
                const float y = 0.1f + i * 0.18f;
                Box(c, cam, at(-0.46f, y, -0.46f), {0.92f, 0.07f, 0.92f}, Color::Hex(0xE53935), alpha);
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Traps

void Trap(Canvas& c, const IsoCamera& cam, TrapLook look, const TrapPose& t) {
    const float a = t.alpha, ppu = Ppu(cam);
    const Vec3 cell = t.cell;
    const float top = 0.25f + t.lift;
    const Vec3 m{cell.x - 0.5f, top - 0.5f, cell.z - 0.5f};
    const Vec3 size{1, 0.5f, 1};
    const Vec3 ctr = cell + Vec3{0, top, 0};
    switch (look) {
        case TrapLook::Default: {
            Box(c, cam, m, size, Color::Hex(0x4A1518), a);
            const P2 p0 = Pr(cam, ctr + Vec3{-0.3f, 0, -0.3f}), p1 = Pr(cam, ctr + Vec3{0.3f, 0, 0.3f}),
                     p2 = Pr(cam, ctr + Vec3{0.3f, 0, -0.3f}), p3 = Pr(cam, ctr + Vec3{-0.3f, 0, 0.3f});
            Line(c, p0, p1, H(0xFF3D3D, a), 0.09f * ppu);
            Line(c, p2, p3, H(0xFF3D3D, a), 0.09f * ppu);
            break;
        }
        case TrapLook::Moving: {
            Box(c, cam, m, size, t.surface, a);
            const P2 p = Pr(cam, ctr);
            const float s = 0.16f * ppu;
            Poly(c, {{p.x - s, p.y + s * 0.2f}, {p.x, p.y - s * 0.5f}, {p.x + s, p.y + s * 0.2f}},
                 A(t.surface.Darker(0.35f), a));
            break;
        }
        case TrapLook::Thorns:
        case TrapLook::Jet: {
            Box(c, cam, m, size, Color::Hex(look == TrapLook::Jet ? 0x37474F : 0x546E7A), a);
            for (int i = 0; i < 4; ++i) {
                const float dx = (i % 2 ? 0.22f : -0.22f), dz = (i / 2 ? 0.22f : -0.22f);
                GroundDisc(c, cam, ctr + Vec3{dx, 0, dz}, 0.09f, H(0x1C262B, a));
            }
            break;
        }
        case TrapLook::Water: {
            Box(c, cam, m + Vec3{0, -0.06f, 0}, size, Color::Hex(t.icy ? 0x7FD6F5 : 0x2E86DE), a);
            for (int k = 0; k < 3; ++k) {
                const float ph = std::fmod(t.time * 0.7f + k / 3.0f, 1.0f);
                const P2 p = Pr(cam, ctr + Vec3{0, -0.06f, 0});
                const float rx = (0.08f + 0.34f * ph) * ppu;
                c.StrokeColor(H(0xFFFFFF, a * (1 - ph) * 0.8f));
                c.LineWidth(2);
                c.BeginPath();
                c.Ellipse(p.x, p.y, rx, rx * SinE(cam));
                c.Stroke();
            }
            if (t.icy) {
                Line(c, Pr(cam, ctr + Vec3{-0.35f, -0.06f, 0.1f}), Pr(cam, ctr + Vec3{0.1f, -0.06f, -0.3f}),
                     H(0xFFFFFF, a * 0.7f), 2);
            }
            break;
        }
        case TrapLook::Fire: {
            Box(c, cam, m, size, Color::Hex(0x3E2723), a);
            for (int i = 0; i < 3; ++i) {
                const Vec3 grill = ctr + Vec3{-0.3f + i * 0.3f, 0.01f, 0};
                Line(c, Pr(cam, grill + Vec3{0, 0, -0.4f}), Pr(cam, grill + Vec3{0, 0, 0.4f}), H(0x212121, a),
                     3);
            }
            break;
        }
        case TrapLook::NeonLight: {
            Box(c, cam, m, size, Color::Hex(0x1A1030), a);
            const bool on = std::fmod(t.time, 0.9f) < 0.75f;
            const uint32_t cols[] = {0xFF4FD8, 0x4DFFEA};
            for (int i = 0; i < 2; ++i) {
                const float off = i ? 0.18f : -0.18f;
                const P2 p0 = Pr(cam, ctr + Vec3{-0.38f, 0.01f, off}),
                         p1 = Pr(cam, ctr + Vec3{0.38f, 0.01f, off});
                Line(c, p0, p1, H(cols[i], a * (on ? 0.35f : 0.1f)), 0.16f * ppu);
                Line(c, p0, p1, H(on ? 0xFFFFFF : cols[i], a), 0.05f * ppu);
            }
            break;
        }
        case TrapLook::GuiHuo: {
            Box(c, cam, m, size, Color::Hex(0x1E1630), a);
            GroundDisc(c, cam, ctr, 0.38f, H(0x3DFFB5, a * 0.25f));
            break;
        }
        case TrapLook::Tornado: {
            Box(c, cam, m, size, Color::Hex(0x78909C), a);
            const P2 p = Pr(cam, ctr);
            for (int k = 0; k < 3; ++k) {
                const float rx = (0.14f + 0.11f * k) * ppu;
                c.StrokeColor(H(0xECEFF1, a * 0.8f));
                c.LineWidth(2.5f);
                c.BeginPath();
                const float a0 = t.time * 6 + k * 2.1f;
                c.Ellipse(p.x, p.y, rx, rx * SinE(cam), 0, a0, a0 + 4.2f);
                c.Stroke();
            }
            break;
        }
        case TrapLook::CashBox: {
            Box(c, cam, m, size, Color::Hex(0x5D3A1A), a);
            const Vec3 bm = ctr + Vec3{-0.32f, 0, -0.24f};
            Box(c, cam, bm, {0.64f, 0.32f, 0.48f}, Color::Hex(0x8D5A2B), a);
            Box(c, cam, bm + Vec3{0.27f, 0.12f, -0.01f}, {0.1f, 0.12f, 0.02f}, Color::Hex(0xFFD447), a);
            if (t.open) {
                // The lid stands up at the back; gold shows inside.
                GroundDisc(c, cam, bm + Vec3{0.32f, 0.33f, 0.24f}, 0.24f, H(0xFFD447, a));
                Box(c, cam, bm + Vec3{0, 0.32f, 0.44f}, {0.64f, 0.36f, 0.06f}, Color::Hex(0xA0692F), a);
            } else {
                Box(c, cam, bm + Vec3{-0.02f, 0.32f, -0.02f}, {0.68f, 0.1f, 0.52f}, Color::Hex(0xA0692F), a);
                Box(c, cam, bm + Vec3{0.28f, 0.32f, -0.03f}, {0.08f, 0.1f, 0.02f}, Color::Hex(0xFFD447), a);
            }
            break;
        }
        case TrapLook::TntGround: {
            Box(c, cam, m, size, Color::Hex(0x4E342E), a);
            const Vec3 bm = ctr + Vec3{-0.3f, 0, -0.3f};
            Box(c, cam, bm, {0.6f, 0.42f, 0.6f}, Color::Hex(0xD32F2F), a);
            Box(c, cam, bm + Vec3{-0.005f, 0.15f, -0.005f}, {0.61f, 0.12f, 0.61f}, Color::Hex(0xF5F5F5), a);
            const P2 label = Pr(cam, bm + Vec3{0.3f, 0.21f, 0});
            c.FillColor(H(0x212121, a));
            c.Text("TNT", label.x, label.y, 0.13f * ppu, TextAlign::Center, true);
            const P2 fuse0 = Pr(cam, bm + Vec3{0.3f, 0.42f, 0.3f}),
                     fuse1 = Pr(cam, bm + Vec3{0.42f, 0.6f, 0.3f});
            Line(c, fuse0, fuse1, H(0x212121, a), 2.5f);
            if (std::fmod(t.time, 0.3f) < 0.2f) Disc(c, fuse1, 0.05f * ppu, H(0xFFEB3B, a));
            break;
        }
    }
}

void TrapThorns(Canvas& c, const IsoCamera& cam, TrapLook look, const TrapPose& t) {
    const float a = t.alpha, ppu = Ppu(cam);
    const Vec3 ctr = t.cell + Vec3{0, 0.25f + t.lift, 0};
    switch (look) {
        case TrapLook::Thorns: {
            // Spikes show only above the plate.
            const float out = t.thorn - 0.05f;
            if (out <= 0) return;
            for (int i = 0; i < 4; ++i) {
                const float dx = (i % 2 ? 0.22f : -0.22f), dz = (i / 2 ? 0.22f : -0.22f);
                Spike(c, cam, ctr + Vec3{dx, 0, dz}, 0.09f, out * 0.9f, Color::Hex(0xCFD8DC), a);
            }
            Spike(c, cam, ctr, 0.1f, out, Color::Hex(0xECEFF1), a);
            break;
        }
        case TrapLook::Jet: {
            const float out = t.thorn;
            const Vec3 nm = ctr + Vec3{-0.13f, -0.1f, -0.13f};
            if (out > 0.1f) Box(c, cam, nm, {0.26f, out, 0.26f}, Color::Hex(0x90A4AE), a);
            if (t.flame) {
                const P2 base = Pr(cam, ctr + Vec3{0, out - 0.05f, 0});
                const float flick = 0.85f + 0.15f * std::sin(t.time * 40);
                Flame(c, base, 0.28f * ppu, 1.5f * ppu * flick, H(0xFF6D00, a * 0.9f), H(0xFFF176, a));
            }
            break;
        }
        case TrapLook::Fire: {
            for (int i = 0; i < 3; ++i) {
                const float ph = t.time * 7 + i * 2.3f;
                const P2 base = Pr(cam, ctr + Vec3{-0.25f + i * 0.25f, 0, 0.05f * (i - 1)});
                const float h = (0.32f + 0.1f * std::sin(ph)) * ppu;
                Flame(c, base, 0.14f * ppu, h, H(0xFF5722, a * 0.9f), H(0xFFEB3B, a));
            }
            break;
        }
        case TrapLook::GuiHuo: {
            for (int i = 0; i < 3; ++i) {
                const float ph = t.time * 1.6f + i * 2.1f;
                const Vec3 w = ctr + Vec3{std::sin(ph) * 0.22f, 0.25f + 0.12f * std::sin(ph * 1.7f),
                                          std::cos(ph) * 0.22f};
                const P2 p = Pr(cam, w);
                Flame(c, {p.x, p.y + 0.12f * ppu}, 0.1f * ppu, 0.3f * ppu, H(0x3DFFB5, a * 0.75f),
                      H(0xD9FFF1, a * 0.9f));
            }
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Pick-ups

void Pickup(Canvas& c, const IsoCamera& cam, PickupLook look, const Vec3& center, float time, float alpha) {
    const float ppu = Ppu(cam);
    const float bob = 0.08f * std::sin(time * 3);
    GroundShadow(c, cam, {center.x, 0.26f, center.z}, 0.22f, alpha);
    const P2 p = Pr(cam, center + Vec3{0, bob, 0});
    switch (look) {
        case PickupLook::FillItem: {
            const float s = 0.22f * ppu, turn = time * 2;
            c.Save();
            c.Translate(p.x, p.y);
            c.Rotate(turn);
            c.FillRoundRect(-s, -s, 2 * s, 2 * s, s * 0.3f, H(0xFFC107, alpha));
            c.FillRoundRect(-s * 0.7f, -s * 0.7f, 1.4f * s, 1.4f * s, s * 0.2f, H(0xFFF59D, alpha));
            c.Restore();
            c.FillColor(H(0xE65100, alpha));
            c.FillRect(p.x - s * 0.12f, p.y - s * 0.5f, s * 0.24f, s);
            c.FillRect(p.x - s * 0.5f, p.y - s * 0.12f, s, s * 0.24f);
            break;
        }
        case PickupLook::Gem: {
            const float s = 0.5f * ppu;
            Art::Draw(c, "gem", p.x - s / 2, p.y - s / 2, s, s, alpha);
            break;
        }
        case PickupLook::EnergyChip: {
            const float s = 0.2f * ppu;
            c.FillRoundRect(p.x - s, p.y - s * 1.2f, 2 * s, 2.4f * s, s * 0.35f, H(0x1E88E5, alpha));
            Poly(c,
                 {{p.x + s * 0.25f, p.y - s * 0.95f},
                  {p.x - s * 0.5f, p.y + s * 0.15f},
                  {p.x - s * 0.05f, p.y + s * 0.15f},
                  {p.x - s * 0.25f, p.y + s * 0.95f},
                  {p.x + s * 0.5f, p.y - s * 0.2f},
                  {p.x + s * 0.05f, p.y - s * 0.2f}},
                 H(0xFFEB3B, alpha));
            break;
        }
        case PickupLook::Helper: {
            const float s = 0.62f * ppu;
            Art::Draw(c, "char_001", p.x - s / 2, p.y - s * 0.7f, s, s, alpha);
            Disc(c, {p.x + s * 0.42f, p.y - s * 0.75f}, 0.09f * ppu, H(0xFFFFFF, alpha));
            c.FillColor(H(0xE53935, alpha));
            c.Text("!", p.x + s * 0.42f, p.y - s * 0.75f, 0.14f * ppu, TextAlign::Center, true);
            break;
        }
    }
}

void Coin(Canvas& c, const IsoCamera& cam, const Vec3& center, float spin, float alpha) {
    const float ppu = Ppu(cam);
    GroundShadow(c, cam, {center.x, 0.26f, center.z}, 0.2f, alpha);
    const P2 p = Pr(cam, center);
    const float r = 0.24f * ppu, w = std::max(0.12f, std::fabs(std::cos(spin * PI / 180)));
    c.Save();
    c.Translate(p.x, p.y);
    c.Scale(w, 1);
    Disc(c, {0, 0}, r, H(0xE0A000, alpha));
    Disc(c, {0, 0}, r * 0.78f, H(0xFFD54A, alpha));
    c.FillColor(H(0xB37400, alpha));
    c.Text("$", 0, 0, r * 1.1f, TextAlign::Center, true);
    c.Restore();
}

void Helper(Canvas& c, const IsoCamera& cam, const char* sprite, const Vec3& center, float alpha) {
    const float ppu = Ppu(cam);
    GroundShadow(c, cam, {center.x, 0.26f, center.z}, 0.26f, alpha);
    const P2 p = Pr(cam, center);
    const float s = 0.62f * ppu;
    Art::Draw(c, sprite, p.x - s / 2, p.y - s * 0.7f, s, s, alpha);
    Disc(c, {p.x + s * 0.42f, p.y - s * 0.75f}, 0.09f * ppu, H(0xFFFFFF, alpha));
    c.FillColor(H(0xE53935, alpha));
    c.Text("!", p.x + s * 0.42f, p.y - s * 0.75f, 0.14f * ppu, TextAlign::Center, true);
}

void Reaction(Canvas& c, const IsoCamera& cam, bool love, int look, const Vec3& over, float age) {
    const float ppu = Ppu(cam);
    const float rise = std::min(age, 1.5f) * 0.4f;
    const float a = std::clamp(2.0f - age, 0.0f, 1.0f);
    if (a <= 0) return;
    const P2 p = Pr(cam, over + Vec3{0, 0.9f + rise, 0});
    const float s = (0.16f + 0.03f * static_cast<float>(look)) * ppu;
    if (love) {
        const uint32_t cols[] = {0xFF4F7B, 0xFF80AB, 0xE91E63};
        const Color col = H(cols[look % 3], a);
        Disc(c, {p.x - s * 0.5f, p.y - s * 0.2f}, s * 0.55f, col);
        Disc(c, {p.x + s * 0.5f, p.y - s * 0.2f}, s * 0.55f, col);
        Poly(c, {{p.x - s * 1.02f, p.y}, {p.x + s * 1.02f, p.y}, {p.x, p.y + s * 1.1f}}, col);
    } else {
        const Color col = H(look % 2 ? 0x4FC3F7 : 0x29B6F6, a);
        Disc(c, {p.x, p.y + s * 0.3f}, s * 0.55f, col);
        Poly(c, {{p.x - s * 0.5f, p.y + s * 0.15f}, {p.x + s * 0.5f, p.y + s * 0.15f}, {p.x, p.y - s * 0.9f}},
             col);
    }
}

void PlayerMark(Canvas& c, const IsoCamera& cam, const Vec3& over, float time) {
    const float ppu = Ppu(cam);
    const P2 p = Pr(cam, over + Vec3{0, 1.1f + 0.12f * std::sin(time * 5), 0});
    const float s = 0.22f * ppu;
    Poly(c, {{p.x - s, p.y - s * 0.6f}, {p.x + s, p.y - s * 0.6f}, {p.x, p.y + s * 0.7f}}, H(0x00E676));
    Poly(c, {{p.x - s * 0.55f, p.y - s * 0.35f}, {p.x + s * 0.55f, p.y - s * 0.35f}, {p.x, p.y + s * 0.35f}},
         H(0xB9F6CA));
}

// ---------------------------------------------------------------------------------------------
// Effects

void Effect(Canvas& c, const IsoCamera& cam, EffectLook look, const Vec3& at, float age, float life, Color ca,
            Color cb) {
    const float ppu = Ppu(cam);
    const float fade = life > 0 ? std::clamp((life - age) / std::min(0.6f, life), 0.0f, 1.0f) : 1.0f;
    const uint32_t seed = static_cast<uint32_t>(static_cast<int>(at.x * 13 + at.z * 7) & 0xFFFF);
    switch (look) {
        case EffectLook::DeathCube: {
            // Little cubes thrown up and out, falling back under gravity.
            for (uint32_t i = 0; i < 16; ++i) {
                const float ang = Rand01(seed * 31 + i) * 2 * PI,
                            sp = 1.2f + 2.2f * Rand01(seed * 17 + i * 3);
                const float up = 2.5f + 3.5f * Rand01(seed * 7 + i * 5);
                const float tt = std::min(age, 1.6f);
                const Vec3 p =
                    at + Vec3{0, 0.5f, 0} +
                    Vec3{std::cos(ang) * sp * tt, up * tt - 4.9f * tt * tt, std::sin(ang) * sp * tt};
                const float s = 0.16f * (1 - 0.4f * age / std::max(life, 0.1f));
                const Color col = (i % 2 ? ca : cb).Mix(Color{255, 255, 255, 255}, 0.1f * (i % 3));
                if (p.y < -1) continue;
                Box(c, cam, p - Vec3{s / 2, s / 2, s / 2}, {s, s, s}, col, fade);
            }
            break;
        }
        case EffectLook::FreezeCube: {
            // The ice shoots up over the spot in a flash and melts away.
            const float g = std::min(1.0f, age / 0.15f), e = 0.94f * g;
            const Vec3 m = at + Vec3{-e / 2, 0.1f, -e / 2};
            Box(c, cam, m, {e, e, e}, Color::Hex(0xB3ECFF), 0.6f * fade);
            const P2 p0 = Pr(cam, m + Vec3{0, 0.8f, 0.1f}), p1 = Pr(cam, m + Vec3{0, 0.35f, 0.6f});
            Line(c, p0, p1, H(0xFFFFFF, 0.8f * fade), 3);
            for (uint32_t i = 0; i < 6; ++i) {
                const P2 s =
                    Pr(cam, m + Vec3{Rand01(i * 3 + 1), 1.0f + 0.2f * Rand01(i * 5 + 2), Rand01(i * 7 + 3)});
                Disc(c, s, 0.03f * ppu, H(0xFFFFFF, fade));
            }
            break;
        }
        case EffectLook::Fire:
            for (uint32_t i = 0; i < 9; ++i) {
                const float ph = std::fmod(age * 1.6f + Rand01(seed + i), 1.0f);
                const Vec3 p = at + Vec3{(Rand01(seed * 3 + i) - 0.5f) * 0.7f, -0.3f + ph * 1.2f,
                                         (Rand01(seed * 5 + i) - 0.5f) * 0.7f};
                Flame(c, Pr(cam, p), (0.16f - 0.08f * ph) * ppu, (0.45f - 0.2f * ph) * ppu,
                      H(0xFF5722, fade * (1 - ph)), H(0xFFEB3B, fade * (1 - ph)));
            }
            break;
        case EffectLook::GuiHuo:
            for (uint32_t i = 0; i < 8; ++i) {
                const float ph = std::fmod(age * 1.2f + Rand01(seed + i * 9), 1.0f);
                const float ang = age * 3 + i * 0.8f;
                const Vec3 p =
                    at + Vec3{std::cos(ang) * 0.45f * ph, -0.2f + ph * 1.4f, std::sin(ang) * 0.45f * ph};
                Flame(c, Pr(cam, p), 0.12f * ppu, 0.34f * ppu, H(0x3DFFB5, fade * (1 - ph)),
                      H(0xE0FFF5, fade * (1 - ph)));
            }
            break;
        case EffectLook::Tornado:
            for (int k = 0; k < 7; ++k) {
                const float y = -0.3f + k * 0.28f + age * 0.6f;
                const P2 p = Pr(cam, at + Vec3{0.1f * std::sin(age * 5 + k), y, 0});
                const float rx = (0.12f + k * 0.07f) * ppu;
                c.StrokeColor(H(0xCFD8DC, fade * 0.85f));
                c.LineWidth(3);
                c.BeginPath();
                const float a0 = age * 9 + k;
                c.Ellipse(p.x, p.y, rx, rx * 0.35f, 0, a0, a0 + 4.5f);
                c.Stroke();
            }
            break;
        case EffectLook::CashBox:
            for (uint32_t i = 0; i < 12; ++i) {
                const float ang = Rand01(seed * 11 + i) * 2 * PI, sp = 0.6f + Rand01(seed * 13 + i) * 1.4f;
                const float up = 3 + 3 * Rand01(seed * 19 + i);
                const float tt = std::min(age, 1.5f);
                const Vec3 p = at + Vec3{std::cos(ang) * sp * tt, 0.6f + up * tt - 4.9f * tt * tt,
                                         std::sin(ang) * sp * tt};
                const P2 s = Pr(cam, p);
                Oval(c, s, 0.1f * ppu * std::fabs(std::cos(age * 8 + i)) + 1, 0.1f * ppu, H(0xFFC107, fade));
            }
            break;
        case EffectLook::TntGround: {
            const float g = std::min(1.0f, age / 0.35f);
            const P2 p = Pr(cam, at + Vec3{0, 0.7f, 0});
            Disc(c, p, (0.3f + 1.1f * g) * ppu, H(0xFF6F00, fade * (1 - g) * 0.9f));
            Disc(c, p, (0.2f + 0.7f * g) * ppu, H(0xFFEB3B, fade * (1 - g)));
            for (uint32_t i = 0; i < 6; ++i) {
                const float ang = i * PI / 3 + Rand01(seed + i);
                const P2 s =
                    Pr(cam, at + Vec3{std::cos(ang) * 0.8f * g, 0.7f + age * 0.8f, std::sin(ang) * 0.8f * g});
                Disc(c, s, (0.18f + 0.1f * age) * ppu, H(0x616161, fade * 0.7f));
            }
            break;
        }
        case EffectLook::GuiShou: {
            const float rise = std::min(1.0f, age / 0.4f);
            const P2 p = Pr(cam, at + Vec3{0, -0.4f + rise * 0.6f, 0});
            const float s = 0.3f * ppu;
            const Color hand = H(0x8E6CFF, fade * 0.85f);
            c.FillRoundRect(p.x - s * 0.5f, p.y - s * 0.4f, s, s * 1.1f, s * 0.3f, hand);
            for (int k = 0; k < 4; ++k)
                c.FillRoundRect(p.x - s * 0.5f + k * s * 0.27f, p.y - s * 1.1f, s * 0.2f, s * 0.8f, s * 0.1f,
                                hand);
            for (uint32_t i = 0; i < 8; ++i) {
                const float ph = std::fmod(age + Rand01(seed + i), 1.0f);
                Disc(c,
                     Pr(cam,
                        at + Vec3{(Rand01(i * 7) - 0.5f) * 0.8f, ph * 1.2f, (Rand01(i * 9) - 0.5f) * 0.8f}),
                     0.04f * ppu, H(0xD1C4FF, fade * (1 - ph)));
            }
            break;
        }
        case EffectLook::HitReplaceItem:
        case EffectLook::HitInvisibleItem:
        case EffectLook::Reveal: {
            const uint32_t col = look == EffectLook::HitInvisibleItem ? 0x4DD0FF : 0xFFD54F;
            const float g = std::min(1.0f, age / std::max(life, 0.1f));
            const P2 p = Pr(cam, at + Vec3{0, 0.26f, 0});
            const float rx = (0.2f + 0.5f * g) * ppu;
            c.StrokeColor(H(col, fade * (1 - g)));
            c.LineWidth(4);
            c.BeginPath();
            c.Ellipse(p.x, p.y, rx, rx * SinE(cam));
            c.Stroke();
            for (uint32_t i = 0; i < 5; ++i) {
                const float ang = i * 1.256f + age * 2;
                Disc(c, Pr(cam, at + Vec3{std::cos(ang) * 0.4f, 0.3f + g * 0.8f, std::sin(ang) * 0.4f}),
                     0.035f * ppu, H(0xFFFFFF, fade * (1 - g)));
            }
            break;
        }
        case EffectLook::Celebrate: {
            // Confetti thrown up out of the wall and drifting down.
            for (uint32_t i = 0; i < 18; ++i) {
                const float ang = Rand01(seed * 13 + i) * 2 * PI, sp = 0.6f + 1.2f * Rand01(seed * 5 + i * 7);
                const float up = 3 + 2.5f * Rand01(seed * 3 + i * 11), tt = std::min(age, 2.0f);
                const Vec3 p = at + Vec3{std::cos(ang) * sp * tt, 0.4f + up * tt - 2.5f * tt * tt,
                                         std::sin(ang) * sp * tt};
                const uint32_t cols[] = {0xFF5252, 0xFFEB3B, 0x69F0AE, 0x40C4FF, 0xE040FB};
                const P2 q = Pr(cam, p);
                const float s = 0.07f * ppu;
                c.FillColor(H(cols[i % 5], fade));
                c.FillRect(q.x - s, q.y - s * 0.5f, 2 * s, s);
            }
            break;
        }
        case EffectLook::Invincible: {
            const float pulse = 0.5f + 0.5f * std::sin(age * 10);
            const P2 p = Pr(cam, at);
            Disc(c, p, (0.62f + 0.06f * pulse) * ppu, H(0x80FFF4, 0.22f + 0.12f * pulse));
            for (int i = 0; i < 6; ++i) {
                const float ang = age * 4 + i * PI / 3;
                const uint32_t cols[] = {0xFF5252, 0xFFEB3B, 0x69F0AE, 0x40C4FF, 0xE040FB, 0xFFFFFF};
                Disc(c,
                     Pr(cam,
                        at + Vec3{std::cos(ang) * 0.55f, 0.1f * std::sin(ang * 2), std::sin(ang) * 0.55f}),
                     0.05f * ppu, H(cols[i]));
            }
            break;
        }
    }
}

void Petal(Canvas& c, float x, float y, float turn) {
    c.Save();
    c.Translate(x, y);
    c.Rotate(turn);
    c.FillColor(Color::Hex(0xFFB7C5, 220));
    c.BeginPath();
    c.Ellipse(0, 0, 6, 3.2f);
    c.Fill();
    c.Restore();
}

void Bat(Canvas& c, const IsoCamera& cam, const Vec3& at, float time, float alpha) {
    const float ppu = Ppu(cam);
    const P2 p = Pr(cam, at + Vec3{0, 0.5f + 0.08f * std::sin(time * 2.3f), 0});
    const float flap = 0.35f + 0.65f * std::fabs(std::sin(time * 7));
    const float w = 0.42f * ppu, h = 0.2f * ppu * flap;
    const Color body = H(0x1B1026, alpha);
    for (float s : {-1.0f, 1.0f})
        Poly(c,
             {{p.x, p.y},
              {p.x + s * w * 0.5f, p.y - h},
              {p.x + s * w, p.y - h * 0.4f},
              {p.x + s * w * 0.75f, p.y + h * 0.2f},
              {p.x + s * w * 0.45f, p.y + h * 0.05f}},
             body);
    Disc(c, p, 0.09f * ppu, body);
    Disc(c, {p.x - 0.035f * ppu, p.y - 0.01f * ppu}, 0.02f * ppu, H(0xFF1744, alpha));
    Disc(c, {p.x + 0.035f * ppu, p.y - 0.01f * ppu}, 0.02f * ppu, H(0xFF1744, alpha));
}

void FinishBand(Canvas& c, const IsoCamera& cam, const Vec3& first, float top, float alpha) {
    for (int i = 0; i < 5; ++i) {
        const Vec3 cell = first + Vec3{static_cast<float>(i), 0, static_cast<float>(-i)};
        for (int q = 0; q < 4; ++q) {
            const float x0 = cell.x - 0.5f + (q % 2) * 0.5f, z0 = cell.z - 0.5f + (q / 2) * 0.5f;
            const P2 a = Pr(cam, {x0, top + 0.002f, z0}), b = Pr(cam, {x0 + 0.5f, top + 0.002f, z0}),
                     cc = Pr(cam, {x0 + 0.5f, top + 0.002f, z0 + 0.5f}),
                     d = Pr(cam, {x0, top + 0.002f, z0 + 0.5f});
            const bool white = (q == 0 || q == 3) ^ (i % 2 == 1);
            Poly(c, {a, b, cc, d}, H(white ? 0xFAFAFA : 0x263238, alpha));
        }
    }
}

}  // namespace mr::gfx::field

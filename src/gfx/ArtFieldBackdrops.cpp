// The backdrops behind the run's field: the horizon of the worlds whose field art draws its own
// scenery rather than a theme picture.
#include <cmath>

#include "gfx/ArtPainter.h"

namespace mr::gfx {

namespace {

constexpr float PI = 3.14159265f;

// Snowy peaks on the horizon behind the run's field, with pines at their feet.
void SnowBackdrop(ArtPainter& p, float w, float h) {
    // The horizon line both ranges and the pines stand on. Screen y grows downward, so a peak is a
    // smaller y than this.
    const float base = h * 0.36f;
    // Fills one ridge down to the horizon through nine points an eighth of the width apart. The
    // sine is remapped to 0..1, so `top` is the highest a peak can reach and `top + amp` the
    // lowest dip: the first range stays between 0.17h and 0.25h.
    auto range = [&](float top, float amp, Color col, float phase) {
        p.Fill(col);
        p.c.BeginPath();
        p.c.MoveTo(0, base);
        for (int i = 0; i <= 8; ++i) {
            const float x = w * i / 8.0f, y = top + amp * (0.5f + 0.5f * std::sin(i * 1.7f + phase));
            p.c.LineTo(x, y);
        }
        p.c.LineTo(w, base);
        p.c.ClosePath();
        p.c.Fill();
    };
    // The paler, higher range goes first so that the nearer one covers its lower slopes.
    range(h * 0.17f, h * 0.08f, Color::Hex(0xC9E4F5), 0.3f);
    range(h * 0.22f, h * 0.07f, Color::Hex(0xF4FBFF), 1.9f);
    // Heights cycle through 0.05h, 0.065h and 0.08h. The ninth pine stands at x = w, so half of it
    // falls outside the picture and relies on the caller's clip.
    for (int i = 0; i < 9; ++i) {
        const float x = w * (0.04f + i * 0.12f), s = h * (0.05f + 0.015f * (i % 3));
        p.Fill(Color::Hex(0x2E6B57));
        p.c.BeginPath();
        p.c.MoveTo(x - s * 0.35f, base + 2);
        p.c.LineTo(x, base - s);
        p.c.LineTo(x + s * 0.35f, base + 2);
        p.c.ClosePath();
        p.c.Fill();
        p.Fill(Color::Hex(0xFFFFFF, 230));
        p.c.BeginPath();
        // The cap follows the tree's flanks: at 0.66 of the height the half width left is 0.35 *
        // 0.34, about 0.12 of `s`.
        p.c.MoveTo(x - s * 0.12f, base - s * 0.66f);
        p.c.LineTo(x, base - s);
        p.c.LineTo(x + s * 0.12f, base - s * 0.66f);
        p.c.ClosePath();
        p.c.Fill();
    }
}

// Mount Fuji on the horizon with a pagoda and a branch of cherry blossom, over a haze where the
// far rows of the field fade out.
void JapanBackdrop(ArtPainter& p, float w, float h) {
    const float base = h * 0.36f;
    const Color haze = Color::Hex(0xFFE4CC);
    // The haze is three bands: fading in from 0.31h to 0.37h, solid to 0.46h, fading out by 0.56h.
    // The solid one overlaps its neighbours by a pixel so no seam shows between them.
    p.Linear(0, h * 0.31f, 0, h * 0.37f, haze.WithAlpha(0), haze);
    p.c.BeginPath();
    p.c.Rect(0, h * 0.31f, w, h * 0.06f);
    p.c.Fill();
    p.Fill(haze);
    p.c.BeginPath();
    p.c.Rect(0, h * 0.37f - 1, w, h * 0.09f + 2);
    p.c.Fill();
    p.Linear(0, h * 0.46f, 0, h * 0.56f, haze, haze.WithAlpha(0));
    p.c.BeginPath();
    p.c.Rect(0, h * 0.46f, w, h * 0.1f);
    p.c.Fill();
    p.Fill(Color::Hex(0x6F7FA3));
    p.c.BeginPath();
    p.c.MoveTo(w * 0.12f, base);
    p.c.LineTo(w * 0.43f, h * 0.16f);
    p.c.LineTo(w * 0.57f, h * 0.16f);
    p.c.LineTo(w * 0.88f, base);
    p.c.ClosePath();
    p.c.Fill();
    p.Fill(Color::Hex(0xFFFFFF));
    p.c.BeginPath();
    // The snow shares the summit edge with the mountain, so both shapes must move together.
    p.c.MoveTo(w * 0.38f, h * 0.205f);
    p.c.LineTo(w * 0.43f, h * 0.16f);
    p.c.LineTo(w * 0.57f, h * 0.16f);
    p.c.LineTo(w * 0.62f, h * 0.205f);
    p.c.LineTo(w * 0.55f, h * 0.19f);
    p.c.LineTo(w * 0.5f, h * 0.215f);
    p.c.LineTo(w * 0.45f, h * 0.19f);
    p.c.ClosePath();
    p.c.Fill();
    // A pagoda on the left.
    const float px = w * 0.13f;
    const Color wood = Color::Hex(0x8C2F39), roof = Color::Hex(0x2B2B33);
    // Storeys stack upward, 0.035h apart, with half widths shrinking from 0.075w to 0.039w. The
    // last roof tops out at base - 0.143h, where the spire below takes over.
    for (int i = 0; i < 4; ++i) {
        const float y = base - i * h * 0.035f, hw = w * (0.075f - i * 0.012f);
        p.Box(px - hw * 0.6f, y - h * 0.03f, hw * 1.2f, h * 0.03f, 1, wood);
        p.Fill(roof);
        p.c.BeginPath();
        p.c.MoveTo(px - hw, y - h * 0.028f);
        p.c.QuadTo(px, y - h * 0.045f, px + hw, y - h * 0.028f);
        p.c.LineTo(px + hw * 0.7f, y - h * 0.038f);
        p.c.LineTo(px - hw * 0.7f, y - h * 0.038f);
        p.c.ClosePath();
        p.c.Fill();
    }
    p.Box(px - 1.5f, base - h * 0.19f, 3, h * 0.05f, 1, roof);
    // A cherry branch reaching in from the top right.
    p.Stroke(Color::Hex(0x4E342E), h * 0.008f);
    p.c.LineCap(1);
    p.c.BeginPath();
    p.c.MoveTo(w, h * 0.05f);
    p.c.QuadTo(w * 0.85f, h * 0.08f, w * 0.7f, h * 0.07f);
    p.c.MoveTo(w * 0.84f, h * 0.075f);
    p.c.QuadTo(w * 0.8f, h * 0.11f, w * 0.76f, h * 0.125f);
    p.c.Stroke();
    // The cap style is canvas state, so it is put back before later strokes.
    p.c.LineCap(0);
    for (int i = 0; i < 14; ++i) {
        // Index-driven fractions scatter the blossoms identically on every draw. For i = 3, 1.11
        // wraps to 0.11, giving x of about 0.749w.
        const float a = i * 2.39996f;
        const float x = w * (0.72f + 0.26f * std::fmod(i * 0.37f, 1.0f)),
                    y = h * (0.045f + 0.08f * std::fmod(i * 0.61f, 1.0f));
        for (int k = 0; k < 5; ++k) {
            const float b = a + k * 2 * PI / 5;
            p.Oval(x + std::cos(b) * 5, y + std::sin(b) * 5, 4.5f, 3.5f, Color::Hex(0xFFB7C5));
        }
        p.Circle(x, y, 2.2f, Color::Hex(0xFF6F91));
    }
}

}  // namespace

void AddFieldArt(ArtTable& t) {
    t["backdrop_Snow"] = [](ArtPainter& p, float w, float h) {
        p.Clipped(w, h, [&] { SnowBackdrop(p, w, h); });
    };
    t["backdrop_Japan"] = [](ArtPainter& p, float w, float h) {
        p.Clipped(w, h, [&] { JapanBackdrop(p, w, h); });
    };
}

}  // namespace mr::gfx

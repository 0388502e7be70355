// World themes: the theme pictures ("theme_Snow" …), the full-screen backgrounds ("bg_<Theme>"),
// flat tile faces ("tile_<Theme>"), the board's places ("place", "place_<Theme>") and the board
// and start screen backgrounds.
#include <array>
#include <cmath>
#include <string>

#include "gfx/ArtPainter.h"

namespace mr::gfx {

namespace {

constexpr float PI = 3.14159265f;

// The name does two jobs: it ends the picture names made in AddThemeArt, and ThemeScene and Tile
// compare it to choose what to draw. A name that neither knows still gets sky and ground, and a
// plain tile. Colours are 0xRRGGBB.
struct ThemeLook {
    const char* name;
    uint32_t skyTop, skyBottom, ground, groundDark, accent;
};

// The array size must equal the number of rows: a missing row would have a null name, and no
// std::string can be built from that.
constexpr std::array<ThemeLook, 6> THEMES = {{
    {"Snow", 0x9AD8FF, 0xE8F7FF, 0xF4FBFF, 0xB9D7EA, 0x5DADE2},
    {"Christmas", 0x1B2A5C, 0x44609C, 0xF2F7FF, 0xC6D4EA, 0xD62828},
    {"Halloween", 0x2A0E45, 0x7A3E9D, 0x3B2A4A, 0x22162D, 0xFF8C1A},
    {"DuChang", 0x3A0A12, 0x8E1B2C, 0x1F6E43, 0x0F4A2B, 0xFFD447},
    {"Jungle", 0x59C173, 0xC6F1A6, 0x7DBE4C, 0x4E8A2A, 0x2E7D32},
    {"Japan", 0xFFC3A0, 0xFFEBD6, 0xE8D5B5, 0xB89B72, 0xE63946},
}};

// A ridge across the full width, standing on `base`; `peak` is the height of its tallest summit,
// at 0.58 w. With base 0.72 h and peak 0.45 h that summit reaches y = 0.27 h. Two calls with
// different peaks give a far and a near range of the same outline.
void Mountains(ArtPainter& p, float w, Color col, float base, float peak) {
    p.Fill(col);
    p.c.BeginPath();
    p.c.MoveTo(0, base);
    p.c.LineTo(w * 0.2f, base - peak * 0.7f);
    p.c.LineTo(w * 0.38f, base - peak * 0.35f);
    p.c.LineTo(w * 0.58f, base - peak);
    p.c.LineTo(w * 0.8f, base - peak * 0.45f);
    p.c.LineTo(w, base - peak * 0.75f);
    p.c.LineTo(w, base);
    p.c.ClosePath();
    p.c.Fill();
}

// Scatters flakes by fixed steps wrapped with fmod instead of random numbers, so one size gives
// the same picture on each draw. At w = 720 flake 8 falls at 8 × 97 + 13 = 789, wrapped to 69.
// Heights wrap at 0.8 h, and the radii cycle through 1.5, 2.5 and 3.5 whatever the size, so w and
// h must be above zero.
void Snowflakes(ArtPainter& p, float w, float h, int n) {
    for (int i = 0; i < n; ++i) {
        const float x = std::fmod(i * 97.0f + 13, w), y = std::fmod(i * 61.0f + 7, h * 0.8f);
        p.Circle(x, y, 1.5f + (i % 3), Color::Hex(0xFFFFFF, 220));
    }
}

void PineTree(ArtPainter& p, float x, float base, float s, Color leaf, bool snow) {
    p.Box(x - s * 0.06f, base - s * 0.2f, s * 0.12f, s * 0.2f, 2, Color::Hex(0x6D4C41));
    // Tiers go from the bottom up, each 0.26 s higher and narrower than the last. A tier is 0.4 s
    // tall, so neighbours overlap by 0.14 s, and the lowest also hides the top of the trunk. The
    // last tip ends 1.07 s above `base`, slightly more than s.
    for (int i = 0; i < 3; ++i) {
        const float y = base - s * 0.15f - i * s * 0.26f, hw = s * (0.34f - i * 0.08f);
        p.Fill(leaf.Darker(i * 0.05f));
        p.c.BeginPath();
        p.c.MoveTo(x - hw, y);
        p.c.LineTo(x, y - s * 0.4f);
        p.c.LineTo(x + hw, y);
        p.c.ClosePath();
        p.c.Fill();
        if (snow) {
            // The cap starts 0.26 s up a tier of 0.4 s, where the half width is down to 1 − 0.26 /
            // 0.4 = 0.35 of hw. That is why its corners lie exactly on the tier's slopes; change
            // one of these numbers and the others must follow.
            p.Fill(Color::Hex(0xFFFFFF, 230));
            p.c.BeginPath();
            p.c.MoveTo(x - hw * 0.35f, y - s * 0.26f);
            p.c.LineTo(x, y - s * 0.4f);
            p.c.LineTo(x + hw * 0.35f, y - s * 0.26f);
            p.c.ClosePath();
            p.c.Fill();
        }
    }
}

void Pumpkin(ArtPainter& p, float x, float y, float r) {
    p.Box(x - r * 0.1f, y - r * 1.15f, r * 0.2f, r * 0.4f, 2, Color::Hex(0x4E6B2A));
    // The middle lobe comes last so that it lies over the two side ones. The stem was drawn before
    // them and its lower end disappears behind the middle lobe, whose top is at y − 0.85 r.
    for (float dx : {-0.45f, 0.45f, 0.0f}) {
        p.Radial(x + dx * r - r * 0.2f, y - r * 0.3f, r * 0.1f, r, Color::Hex(0xFFB347),
                 Color::Hex(0xE06C00));
        p.c.BeginPath();
        p.c.Ellipse(x + dx * r, y, r * 0.62f, r * 0.85f);
        p.c.Fill();
    }
    p.Fill(Color::Hex(0x3A1600));
    const float eyeL[] = {x - r * 0.45f, y - r * 0.05f, x - r * 0.15f,
                          y - r * 0.05f, x - r * 0.3f,  y - r * 0.35f};
    const float eyeR[] = {x + r * 0.15f, y - r * 0.05f, x + r * 0.45f,
                          y - r * 0.05f, x + r * 0.3f,  y - r * 0.35f};
    // Both eyes go into one path and one fill; Polygon adds its points to the current path without
    // beginning a new one.
    p.c.BeginPath();
    p.c.Polygon(eyeL, 3);
    p.c.Polygon(eyeR, 3);
    p.c.Fill();
    p.c.BeginPath();
    p.c.MoveTo(x - r * 0.45f, y + r * 0.25f);
    // Two curves between the same corners leave a crescent: the lower one passes y + 0.45 r in the
    // middle, the upper one on the way back about y + 0.335 r.
    p.c.QuadTo(x, y + r * 0.65f, x + r * 0.45f, y + r * 0.25f);
    p.c.QuadTo(x, y + r * 0.42f, x - r * 0.45f, y + r * 0.25f);
    p.c.Fill();
}

void Dice(ArtPainter& p, float x, float y, float s, float turn) {
    p.c.Save();
    // With the origin moved to the centre of the die, the turn (in radians) spins it on the spot,
    // and body and spots can be given relative to 0, 0. Restore takes both back for the caller.
    p.c.Translate(x, y);
    p.c.Rotate(turn);
    p.Shadow(6, 0, 4, Color{0, 0, 0, 110});
    p.Box(-s / 2, -s / 2, s, s, s * 0.18f, Color::Hex(0xFFFFFF));
    p.NoShadow();
    p.Stroke(Color::Hex(0xCCCCCC), 2);
    p.c.BeginPath();
    p.c.RoundRect(-s / 2, -s / 2, s, s, s * 0.18f);
    p.c.Stroke();
    const float d = s * 0.25f;
    for (auto [dx, dy] :
         {std::pair{-d, -d}, std::pair{d, d}, std::pair{0.0f, 0.0f}, std::pair{d, -d}, std::pair{-d, d}})
        p.Circle(dx, dy, s * 0.08f, Color::Hex(0xD62828));
    p.c.Restore();
}

void Palm(ArtPainter& p, float x, float base, float s, bool mirror) {
    // Mirroring flips the sideways lean of the trunk, and with it the crown's position; the leaves
    // are laid out the same way for both.
    const float m = mirror ? -1.0f : 1.0f;
    p.Stroke(Color::Hex(0x8D6E63), s * 0.07f);
    p.c.BeginPath();
    p.c.MoveTo(x, base);
    p.c.QuadTo(x + m * s * 0.1f, base - s * 0.5f, x + m * s * 0.22f, base - s * 0.85f);
    p.c.Stroke();
    // The crown must match the end point of the trunk's curve above, or the leaves come loose from
    // it.
    const float tx = x + m * s * 0.22f, ty = base - s * 0.85f;
    for (int i = 0; i < 5; ++i) {
        // Five leaves from −180 to 0 degrees in steps of 45. As y grows downwards, negative angles
        // point up: leaf 2 stands upright and leaves 0 and 4 lie level. The extra 0.1 s on each
        // tip makes the leaves droop.
        const float a = -PI + i * PI / 4;
        p.Fill(Color::Hex(i % 2 ? 0x2E7D32 : 0x43A047));
        p.c.BeginPath();
        p.c.MoveTo(tx, ty);
        p.c.QuadTo(tx + std::cos(a - 0.3f) * s * 0.3f, ty + std::sin(a - 0.3f) * s * 0.3f - s * 0.08f,
                   tx + std::cos(a) * s * 0.42f, ty + std::sin(a) * s * 0.42f + s * 0.1f);
        p.c.QuadTo(tx + std::cos(a + 0.3f) * s * 0.25f, ty + std::sin(a + 0.3f) * s * 0.25f, tx, ty);
        p.c.Fill();
    }
}

void Torii(ArtPainter& p, float x, float base, float s) {
    const Color red = Color::Hex(0xE63946);
    // The posts end at 0.8 s, inside the red beam that spans 0.76 s to 0.86 s, so no gap shows at
    // the joint. The whole gate is s wide and 0.98 s high.
    p.Box(x - s * 0.32f, base - s * 0.8f, s * 0.09f, s * 0.8f, 2, red);
    p.Box(x + s * 0.23f, base - s * 0.8f, s * 0.09f, s * 0.8f, 2, red);
    p.Box(x - s * 0.45f, base - s * 0.86f, s * 0.9f, s * 0.1f, 3, red);
    p.Box(x - s * 0.5f, base - s * 0.98f, s, s * 0.1f, 4, Color::Hex(0x2B2B2B));
    p.Box(x - s * 0.38f, base - s * 0.66f, s * 0.76f, s * 0.07f, 2, red);
}

// The scene of a theme, drawn over a w × h rectangle.
void ThemeScene(ArtPainter& p, float w, float h, const ThemeLook& t) {
    p.Linear(0, 0, 0, h, Color::Hex(t.skyTop), Color::Hex(t.skyBottom));
    p.c.BeginPath();
    p.c.Rect(0, 0, w, h);
    p.c.Fill();
    // Made a std::string so that == compares the characters; on the bare pointers it would compare
    // addresses.
    const std::string name = t.name;
    // The horizon that the figures below are placed against. The ground itself is painted after
    // them, at the end.
    const float ground = h * 0.72f;
    if (name == "Snow") {
        p.Circle(w * 0.78f, h * 0.2f, h * 0.09f, Color::Hex(0xFFF7C2));
        Mountains(p, w, Color::Hex(0xB9D7EA), ground, h * 0.45f);
        Mountains(p, w, Color::Hex(0xFFFFFF), ground, h * 0.25f);
        PineTree(p, w * 0.18f, ground + h * 0.05f, h * 0.4f, Color::Hex(0x2E7D5B), true);
        PineTree(p, w * 0.84f, ground + h * 0.08f, h * 0.34f, Color::Hex(0x2E7D5B), true);
        Snowflakes(p, w, h, 26);
    } else if (name == "Christmas") {
        // Here the flakes come before the tree and stay behind it; in the Snow scene they come
        // last and fall in front.
        Snowflakes(p, w, h, 30);
        p.Circle(w * 0.2f, h * 0.18f, h * 0.07f, Color::Hex(0xFFF7C2));
        PineTree(p, w * 0.5f, ground + h * 0.1f, h * 0.66f, Color::Hex(0x1F7A3A), false);
        p.Fill(Color::Hex(0xFFD447));
        // The tree's foot is at ground + 0.1 h and its tip about 0.71 h above that. The star's
        // centre, 0.64 h up from the same foot, therefore sits just below the tip; resizing the
        // tree means moving the star.
        p.StarPath(w * 0.5f, ground + h * 0.1f - h * 0.64f, h * 0.06f, h * 0.025f);
        p.c.Fill();
        static constexpr uint32_t BAUBLES[] = {0xD62828, 0xFFD447, 0x4FC3F7, 0xFF6FB5};
        // Baubles climb by 0.055 h each, switching sides, while i % 3 varies the distance from the
        // trunk. Bauble 4 hangs on the left, 0.09 h out and 0.27 h above the horizon.
        for (int i = 0; i < 8; ++i)
            p.Circle(w * 0.5f + (i % 2 ? 1 : -1) * h * (0.04f + (i % 3) * 0.05f),
                     ground - h * (0.05f + i * 0.055f), h * 0.018f, Color::Hex(BAUBLES[i % 4]));
    } else if (name == "Halloween") {
        p.Circle(w * 0.75f, h * 0.22f, h * 0.12f, Color::Hex(0xFFF3C4));
        // A half-transparent disc of the sky's colour dims the moon's upper left; at alpha 120 the
        // moon still shows through.
        p.Circle(w * 0.72f, h * 0.2f, h * 0.1f, Color::Hex(t.skyTop, 120));
        Mountains(p, w, Color::Hex(0x1C0B2B), ground, h * 0.3f);
        Pumpkin(p, w * 0.3f, ground + h * 0.05f, h * 0.13f);
        Pumpkin(p, w * 0.62f, ground + h * 0.09f, h * 0.09f);
        for (int i = 0; i < 3; ++i) {
            const float bx = w * (0.2f + i * 0.22f), by = h * (0.2f + (i % 2) * 0.1f), s = h * 0.04f;
            p.Fill(Color::Hex(0x12051E));
            p.c.BeginPath();
            // Two wings, 4 s across in all. The last curve returns to the starting point, so the
            // outline closes without ClosePath.
            p.c.MoveTo(bx, by);
            p.c.QuadTo(bx - s, by - s, bx - 2 * s, by);
            p.c.QuadTo(bx - s, by - s * 0.3f, bx, by + s * 0.4f);
            p.c.QuadTo(bx + s, by - s * 0.3f, bx + 2 * s, by);
            p.c.QuadTo(bx + s, by - s, bx, by);
            p.c.Fill();
        }
    } else if (name == "DuChang") {
        for (int i = 0; i < 7; ++i)
            p.Circle(w * (0.08f + i * 0.14f), h * 0.1f, h * 0.025f,
                     Color::Hex(i % 2 ? 0xFFD447 : 0xFFFFFF, 220));
        p.Fill(Color::Hex(t.accent));
        p.c.BeginPath();
        // This larger ellipse shows around the green one as a rim, 0.04 w wide at the sides and
        // 0.03 h at the top.
        p.c.Ellipse(w * 0.5f, ground + h * 0.1f, w * 0.6f, h * 0.22f);
        p.c.Fill();
        p.Oval(w * 0.5f, ground + h * 0.1f, w * 0.56f, h * 0.19f, Color::Hex(0x1F8A4C));
        Dice(p, w * 0.38f, ground - h * 0.02f, h * 0.18f, -0.3f);
        Dice(p, w * 0.6f, ground + h * 0.04f, h * 0.15f, 0.4f);
        // A fan of cards turned from −0.5 to 0.25 radians, each lying over the one before. Save
        // and Restore keep the turns from adding up.
        for (int i = 0; i < 4; ++i) {
            p.c.Save();
            p.c.Translate(w * (0.16f + i * 0.05f), h * (0.42f - i * 0.02f));
            p.c.Rotate(-0.5f + i * 0.25f);
            p.Box(-h * 0.06f, -h * 0.09f, h * 0.12f, h * 0.18f, 4, Color::Hex(0xFFFFFF));
            p.Fill(Color::Hex(i % 2 ? 0x111111 : 0xD62828));
            p.StarPath(0, 0, h * 0.035f, h * 0.015f, 4);
            p.c.Fill();
            p.c.Restore();
        }
        // Two stacks side by side: even i go to the left one (three chips), odd i to the right
        // (two). Chips within a stack are 0.07 h apart but 0.08 h across, so they overlap.
        for (int i = 0; i < 5; ++i)
            p.Circle(w * (0.76f + (i % 2) * 0.04f), ground - i * h * 0.035f, h * 0.04f, Color::Hex(0xF2B705));
    } else if (name == "Jungle") {
        Mountains(p, w, Color::Hex(0x3E8E41), ground, h * 0.3f);
        Palm(p, w * 0.15f, ground + h * 0.08f, h * 0.65f, false);
        Palm(p, w * 0.88f, ground + h * 0.1f, h * 0.55f, true);
        for (int i = 0; i < 5; ++i)
            p.Oval(w * (0.1f + i * 0.2f), ground + h * 0.06f, w * 0.12f, h * 0.07f,
                   Color::Hex(i % 2 ? 0x2E7D32 : 0x388E3C));
        p.Circle(w * 0.55f, ground - h * 0.1f, h * 0.03f, Color::Hex(0xFF5252));
        p.Circle(w * 0.6f, ground - h * 0.06f, h * 0.025f, Color::Hex(0xFFD447));
    } else if (name == "Japan") {
        p.Circle(w * 0.5f, h * 0.32f, h * 0.16f, Color::Hex(0xE63946, 220));
        p.Fill(Color::Hex(0x7D8BA8));
        p.c.BeginPath();
        p.c.MoveTo(w * 0.05f, ground);
        p.c.LineTo(w * 0.42f, h * 0.3f);
        p.c.LineTo(w * 0.58f, h * 0.3f);
        p.c.LineTo(w * 0.95f, ground);
        p.c.ClosePath();
        p.c.Fill();
        p.Fill(Color::Hex(0xFFFFFF));
        p.c.BeginPath();
        // The snow shares the mountain's flat top. At y = 0.4 h the slope lies at about 0.33 w, so
        // the corners at 0.35 w and 0.65 w stay inside the mountain; the points between them make
        // the ragged lower edge.
        p.c.MoveTo(w * 0.35f, h * 0.4f);
        p.c.LineTo(w * 0.42f, h * 0.3f);
        p.c.LineTo(w * 0.58f, h * 0.3f);
        p.c.LineTo(w * 0.65f, h * 0.4f);
        p.c.LineTo(w * 0.56f, h * 0.37f);
        p.c.LineTo(w * 0.5f, h * 0.42f);
        p.c.LineTo(w * 0.44f, h * 0.37f);
        p.c.ClosePath();
        p.c.Fill();
        Torii(p, w * 0.78f, ground + h * 0.08f, h * 0.42f);
        for (int i = 0; i < 10; ++i)
            p.Oval(std::fmod(i * 71.0f, w), std::fmod(i * 43.0f + 10, h * 0.7f), 4, 2.5f,
                   Color::Hex(0xFFB7C5));
    }
    // Painted after the figures so that it hides what stands below its crest, such as the feet of
    // trees and palms. The crest runs from ground + 0.04 h at the edges to about ground + 0.005 h
    // in the middle.
    p.Linear(0, ground, 0, h, Color::Hex(t.ground), Color::Hex(t.groundDark));
    p.c.BeginPath();
    p.c.MoveTo(0, ground + h * 0.04f);
    p.c.QuadTo(w * 0.5f, ground - h * 0.03f, w, ground + h * 0.04f);
    p.c.LineTo(w, h);
    p.c.LineTo(0, h);
    p.c.ClosePath();
    p.c.Fill();
}

void ThemeCard(ArtPainter& p, float w, float h, const ThemeLook& t) {
    const float r = std::min(w, h) * 0.12f;
    p.Shadow(8, 0, 4, Color{0, 0, 0, 110});
    p.Box(0, 0, w, h, r, Color::Hex(0xFFFFFF));
    // Off before the scene, or the shapes in it would cast shadows of their own.
    p.NoShadow();
    p.c.Save();
    p.c.BeginPath();
    // The inset of 4 leaves a white frame around the scene, which is drawn 8 smaller each way to
    // match. The shorter side must be over 25 for r − 3 to stay positive: 200 gives r = 24 and 21
    // here.
    p.c.RoundRect(4, 4, w - 8, h - 8, r - 3);
    p.c.Clip();
    p.c.Translate(4, 4);
    ThemeScene(p, w - 8, h - 8, t);
    // Ends the clip and the shift by 4, so the gloss is placed on the whole card.
    p.c.Restore();
    p.Gloss(w * 0.08f, 8, w * 0.6f, h * 0.12f, 0.35f);
}

// A flat tile face with the theme's own pattern.
void Tile(ArtPainter& p, float w, float h, const ThemeLook& t) {
    const Color top = Color::Hex(t.ground), dark = Color::Hex(t.groundDark);
    const float m = std::min(w, h), r = m * 0.08f;
    p.Linear(0, 0, w, h, top.Lighter(0.15f), top.Darker(0.1f));
    p.c.BeginPath();
    p.c.RoundRect(0, 0, w, h, r);
    p.c.Fill();
    p.c.Save();
    // Keeps the pattern within the rounded corners; the Christmas stripes start and end well
    // outside the tile.
    p.c.BeginPath();
    p.c.RoundRect(0, 0, w, h, r);
    p.c.Clip();
    const std::string name = t.name;
    if (name == "Snow" || name == "Christmas") {
        // Multiples of 0.37 and 0.61 wrapped at 1 spread the dots without a visible grid, and the
        // 0.15 + 0.7 scaling holds their centres off the edges. Dot 3 gets 1.11, wrapped to 0.11,
        // so x = 0.227 w.
        for (int i = 0; i < 7; ++i)
            p.Circle(w * (0.15f + 0.7f * std::fmod(i * 0.37f, 1.0f)),
                     h * (0.15f + 0.7f * std::fmod(i * 0.61f, 1.0f)), m * 0.035f, Color::Hex(0xFFFFFF, 230));
        if (name == "Christmas") {
            p.Stroke(Color::Hex(t.accent, 170), m * 0.07f);
            p.c.BeginPath();
            // Diagonals rising to the right, begun one tile width early so that the upper left
            // corner is striped too: k = −0.5 enters at half height on the left and leaves at the
            // middle of the top. Steps of 0.5 are exact in a float, so the number of stripes is
            // certain.
            for (float k = -1; k < 2; k += 0.5f) {
                p.c.MoveTo(w * k, h);
                p.c.LineTo(w * (k + 1), 0);
            }
            p.c.Stroke();
        }
    } else if (name == "Halloween") {
        p.Stroke(dark.Darker(0.3f), m * 0.03f);
        p.c.BeginPath();
        p.c.MoveTo(w * 0.2f, h * 0.1f);
        p.c.LineTo(w * 0.35f, h * 0.4f);
        p.c.LineTo(w * 0.3f, h * 0.6f);
        p.c.MoveTo(w * 0.35f, h * 0.4f);
        p.c.LineTo(w * 0.6f, h * 0.5f);
        p.c.Stroke();
        p.Circle(w * 0.72f, h * 0.72f, m * 0.06f, Color::Hex(t.accent, 150));
    } else if (name == "DuChang") {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if ((i + j) % 2) p.Box(w * i / 4, h * j / 4, w / 4, h / 4, 0, dark.WithAlpha(90));
        p.Circle(w / 2, h / 2, m * 0.12f, Color::Hex(t.accent, 200));
    } else if (name == "Jungle") {
        for (int i = 0; i < 5; ++i) {
            const float x = w * (0.15f + 0.18f * i), y = h * (0.3f + 0.4f * std::fmod(i * 0.57f, 1.0f));
            p.Stroke(dark, m * 0.03f);
            p.c.BeginPath();
            p.c.MoveTo(x - m * 0.05f, y);
            p.c.LineTo(x, y - m * 0.1f);
            p.c.LineTo(x + m * 0.05f, y);
            p.c.Stroke();
        }
    } else if (name == "Japan") {
        p.Stroke(dark.WithAlpha(160), m * 0.025f);
        p.c.BeginPath();
        for (int i = 1; i < 4; ++i) {
            p.c.MoveTo(0, h * i / 4);
            p.c.LineTo(w, h * i / 4);
        }
        p.c.Stroke();
        p.Oval(w * 0.7f, h * 0.38f, m * 0.05f, m * 0.03f, Color::Hex(0xFFB7C5));
    }
    // The clip has to go before the border, which straddles the tile's edge and would lose its
    // outer half. Its width never falls under 1.5: a tile of 30 would otherwise get 1.2.
    p.c.Restore();
    p.Stroke(dark, std::max(1.5f, m * 0.04f));
    p.c.BeginPath();
    p.c.RoundRect(0, 0, w, h, r);
    p.c.Stroke();
    p.Gloss(w * 0.1f, h * 0.05f, w * 0.5f, h * 0.15f, 0.25f);
}

// A parking place of the board: a sunken rounded slot.
void Place(ArtPainter& p, float w, float h, Color base) {
    const float r = std::min(w, h) * 0.22f;
    // The dark box reaches down to h while the face above it ends at h − 6, which leaves a dark
    // lip along the bottom.
    p.Box(0, 4, w, h - 4, r, base.Darker(0.35f));
    p.Linear(0, 0, 0, h, base.Darker(0.12f), base.Lighter(0.12f));
    p.c.BeginPath();
    p.c.RoundRect(0, 0, w, h - 6, r);
    p.c.Fill();
    p.Stroke(Color::Hex(0xFFFFFF, 120), 3);
    p.c.BeginPath();
    // The ring keeps 6 from the face on each side; its height is h − 18 because the face itself is
    // only h − 6 high. The slot must be wider than 12 and higher than 18.
    p.c.RoundRect(6, 6, w - 12, h - 18, r * 0.8f);
    p.c.Stroke();
    p.Oval(w / 2, h * 0.72f, w * 0.28f, h * 0.07f, base.Darker(0.25f).WithAlpha(150));
}

void MergeBackground(ArtPainter& p, float w, float h) {
    p.Linear(0, 0, 0, h, Color::Hex(0x55C6FF), Color::Hex(0xB8F0FF));
    p.c.BeginPath();
    p.c.Rect(0, 0, w, h);
    p.c.Fill();
    for (int i = 0; i < 5; ++i) {
        const float cx = std::fmod(i * 211.0f + 60, w), cy = h * (0.06f + i * 0.05f);
        // Three puffs of radius 24 set 28 apart overlap into one cloud, the middle one raised by
        // 12. A cloud near the right edge runs past it and is cut by the Clipped call in
        // AddThemeArt.
        for (int k = 0; k < 3; ++k)
            p.Circle(cx + k * 28, cy + (k == 1 ? -12 : 0), 24, Color::Hex(0xFFFFFF, 170));
    }
    // Rolling hills and a soft play mat where the board sits.
    p.Linear(0, h * 0.3f, 0, h, Color::Hex(0x9BE15D), Color::Hex(0x4CAF50));
    p.c.BeginPath();
    p.c.MoveTo(0, h * 0.34f);
    // The two curves join smoothly at 0.55 w, since that point is midway between their control
    // points (0.3 w, 0.27 h) and (0.8 w, 0.37 h). Moving one control alone makes a kink.
    p.c.QuadTo(w * 0.3f, h * 0.27f, w * 0.55f, h * 0.32f);
    p.c.QuadTo(w * 0.8f, h * 0.37f, w, h * 0.3f);
    p.c.LineTo(w, h);
    p.c.LineTo(0, h);
    p.c.ClosePath();
    p.c.Fill();
    p.Box(w * 0.04f, h * 0.36f, w * 0.92f, h * 0.5f, 40, Color::Hex(0xFFFFFF, 60));
    for (int i = 0; i < 24; ++i)
        p.Circle(std::fmod(i * 137.0f, w), h * 0.36f + std::fmod(i * 89.0f, h * 0.6f), 3,
                 Color::Hex(0xFFFFFF, 70));
}

void StartBackground(ArtPainter& p, float w, float h) {
    p.Radial(w / 2, h * 0.35f, 20, h * 0.8f, Color::Hex(0x9F7BFF), Color::Hex(0x3B1E8C));
    p.c.BeginPath();
    p.c.Rect(0, 0, w, h);
    p.c.Fill();
    // Sixteen rays at steps of PI / 8, each PI / 16 wide, so light and gap are equal. They start
    // at the gradient's centre and are h long: on 720 × 1280 the farthest corner is about 906
    // away, so they reach it.
    for (int i = 0; i < 16; ++i) {
        const float a = i * PI / 8;
        p.Fill(Color::Hex(0xFFFFFF, 18));
        p.c.BeginPath();
        p.c.MoveTo(w / 2, h * 0.35f);
        p.c.Arc(w / 2, h * 0.35f, h, a, a + PI / 16);
        p.c.ClosePath();
        p.c.Fill();
    }
    for (int i = 0; i < 30; ++i)
        p.Circle(std::fmod(i * 157.0f, w), std::fmod(i * 263.0f, h), 1.5f + i % 3, Color::Hex(0xFFFFFF, 120));
}

}  // namespace

// Fills the table with four pictures for each theme and three shared ones. The lambdas carry their
// own copy of the theme's row. Scenes and backgrounds that fill a rectangle are wrapped in Clipped
// because their shapes cross its edges; ThemeCard is not, since it clips its scene itself and its
// shadow falls outside the card.
void AddThemeArt(ArtTable& t) {
    for (const ThemeLook& look : THEMES) {
        const std::string n = look.name;
        t["theme_" + n] = [look](ArtPainter& p, float w, float h) { ThemeCard(p, w, h, look); };
        t["bg_" + n] = [look](ArtPainter& p, float w, float h) {
            p.Clipped(w, h, [&] { ThemeScene(p, w, h, look); });
        };
        t["tile_" + n] = [look](ArtPainter& p, float w, float h) { Tile(p, w, h, look); };
        t["place_" + n] = [look](ArtPainter& p, float w, float h) {
            Place(p, w, h, Color::Hex(look.groundDark));
        };
    }
    t["place"] = [](ArtPainter& p, float w, float h) { Place(p, w, h, Color::Hex(0x7FC8A9)); };
    t["bg_merge"] = [](ArtPainter& p, float w, float h) {
        p.Clipped(w, h, [&] { MergeBackground(p, w, h); });
    };
    t["bg_start"] = [](ArtPainter& p, float w, float h) {
        p.Clipped(w, h, [&] { StartBackground(p, w, h); });
    };
}

}  // namespace mr::gfx

// Units and characters: "char_001" … "char_035", one cute creature per level, and "char_000", the
// silhouette of a rival not known yet. A level's look is its body shape (seven kinds), its colour,
// its headwear (five tiers of seven levels), its face, and a badge with the level number. The same
// looks turn about their vertical axis as models (DrawCharacterModel): the face and the parts on
// the body's surface travel round it and hide behind it, a cube shows its sides.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "gfx/ArtField.h"
#include "gfx/ArtPainter.h"
#include "gfx/CharacterModel.h"

namespace mr::gfx {

namespace {

constexpr float PI = 3.14159265f;

constexpr std::array<uint32_t, 35> BODY_COLOURS = {
    0x7BD3F7, 0xFFB347, 0x9BE15D, 0xFF7F9F, 0xB39DFF, 0xFFE066, 0x4FD1C5,  // 1–7
    0xFF8A5B, 0x6FA8FF, 0xE57CFF, 0x7EE8A2, 0xFFC2E2, 0xF5A623, 0x5AC8FA,  // 8–14
    0xC3E86B, 0xFF6B6B, 0x8C7BFF, 0x3DDC97, 0xFFD1A1, 0x00B4D8, 0xFF9EC7,  // 15–21
    0xA0C4FF, 0xF9844A, 0x90BE6D, 0xCDB4DB, 0xF94144, 0x43AA8B, 0xF8961E,  // 22–28
    0x577590, 0xE9C46A, 0x9D4EDD, 0x2EC4B6, 0xEF476F, 0xFFD166, 0x06D6A0,  // 29–35
};

enum Shape { Cube, Ball, Capsule, Ghost, Onigiri, Egg, Bun };

struct BodyInfo {
    float top;    // highest point of the body, where headwear sits
    float faceY;  // eye line
    float halfW;  // half width at the eye line
};

constexpr std::array<BodyInfo, 7> BODIES = {{
    {30, 56, 30},  // Cube
    {28, 58, 30},  // Ball
    {22, 48, 21},  // Capsule
    {26, 54, 30},  // Ghost
    {27, 66, 22},  // Onigiri
    {27, 56, 26},  // Egg
    {41, 64, 34},  // Bun
}};

// How far a look is turned about its vertical axis, and where that takes the points of its body.
struct Pose {
    Shape shape = Cube;
    const BodyInfo* body = nullptr;
    float cs = 1, sn = 0;  // cosine and sine of the turn

    bool Turned() const { return sn != 0 || cs != 1; }
    // Where a point of the surface lands across the picture, and how squarely it faces the viewer
    // (1 head on, 0 edge on, below 0 behind the body). `dx` is its offset from the middle when the
    // look faces the viewer; `back` puts it on the far side.
    void Place(float dx, bool back, float& x, float& facing) const {
        const float bs = back ? -1.0f : 1.0f;
        if (shape == Cube) {
            // A flat face half the cube's width in front of the axis.
            constexpr float DEPTH = 32;
            x = 50 + bs * (dx * cs + DEPTH * sn);
            facing = bs * cs;
            return;
        }
        const float r = body->halfW;
        const float lon = std::asin(std::clamp(dx / r, -1.0f, 1.0f)) + (back ? PI : 0.0f);
        x = 50 + r * std::sin(lon + std::atan2(sn, cs));
        facing = std::cos(lon + std::atan2(sn, cs));
    }
    // Width of the body's outline relative to its unturned width: a cube is widest across a corner.
    float BodyWidth() const { return shape == Cube ? std::fabs(cs) + std::fabs(sn) : 1.0f; }
};

// Draws a part of the body's surface (drawn by `draw` where it sits unturned, `dx` off the middle)
// where the turn takes it, narrowed as it turns away, fading at the edge and hidden behind.
template <class F>
void OnSurface(ArtPainter& p, const Pose& pose, float dx, bool back, F&& draw) {
    if (!pose.Turned() && !back) {
        draw();
        return;
    }
    float x = 0, facing = 0;
    pose.Place(dx, back, x, facing);
    if (facing <= 0.05f) return;
    p.c.Save();
    if (facing < 0.3f) p.c.Alpha(facing / 0.3f);
    p.c.Translate(x, 0);
    p.c.Scale(facing, 1);
    p.c.Translate(-(50 + dx), 0);
    draw();
    p.c.Restore();
}

// Draws a part that stands off the body (ears, horns, leaves): it travels round with the turn but
// is never hidden, only narrowed; `front` tells whether its inner side faces the viewer.
template <class F>
void OffSurface(ArtPainter& p, const Pose& pose, float dx, F&& draw) {
    if (!pose.Turned()) {
        draw(true);
        return;
    }
    float x = 0, facing = 0;
    pose.Place(dx, false, x, facing);
    p.c.Save();
    p.c.Translate(x, 0);
    p.c.Scale(std::max(0.3f, std::fabs(facing)), 1);
    p.c.Translate(-(50 + dx), 0);
    draw(facing > 0);
    p.c.Restore();
}

void BodyPath(Canvas& c, Shape s) {
    c.BeginPath();
    switch (s) {
        case Cube:
            c.RoundRect(18, 30, 64, 58, 17);
            break;
        case Ball:
            c.Arc(50, 60, 32, 0, 2 * PI);
            break;
        case Capsule:
            c.RoundRect(29, 22, 42, 68, 21);
            break;
        case Ghost:
            c.MoveTo(18, 58);
            c.Arc(50, 58, 32, PI, 2 * PI);
            c.LineTo(82, 86);
            c.QuadTo(76, 94, 71, 86);
            c.QuadTo(66, 94, 60, 86);
            c.QuadTo(55, 94, 50, 86);
            c.QuadTo(45, 94, 40, 86);
            c.QuadTo(34, 94, 29, 86);
            c.QuadTo(24, 94, 18, 86);
            c.ClosePath();
            break;
        case Onigiri:
            c.MoveTo(44, 30);
            c.QuadTo(50, 22, 56, 30);
            c.LineTo(84, 78);
            c.QuadTo(88, 89, 76, 89);
            c.LineTo(24, 89);
            c.QuadTo(12, 89, 16, 78);
            c.ClosePath();
            break;
        case Egg:
            c.MoveTo(50, 27);
            c.BezierTo(70, 27, 80, 58, 78, 70);
            c.BezierTo(76, 84, 64, 90, 50, 90);
            c.BezierTo(36, 90, 24, 84, 22, 70);
            c.BezierTo(20, 58, 30, 27, 50, 27);
            c.ClosePath();
            break;
        case Bun:
            c.Ellipse(50, 66, 38, 25);
            break;
    }
}

void Sprout(ArtPainter& p, float top, const Pose& pose) {
    p.Stroke(Color::Hex(0x3E8E2F), 3);
    p.c.BeginPath();
    p.c.MoveTo(50, top + 2);
    p.c.QuadTo(49, top - 6, 52, top - 12);
    p.c.Stroke();
    // The two leaves turn with the head, one in front of the other when seen from the side.
    p.c.Save();
    if (pose.Turned()) {
        p.c.Translate(50, 0);
        p.c.Scale(pose.cs, 1);
        p.c.Translate(-50, 0);
    }
    for (int side : {-1, 1}) {
        p.Linear(50, top - 20, 50, top - 6, Color::Hex(0x9BE15D), Color::Hex(0x3E9E33));
        p.c.BeginPath();
        p.c.MoveTo(51, top - 11);
        p.c.QuadTo(51 + side * 8, top - 24, 51 + side * 17, top - 16);
        p.c.QuadTo(51 + side * 10, top - 6, 51, top - 11);
        p.c.Fill();
    }
    p.c.Restore();
}

void Ear(ArtPainter& p, const BodyInfo& b, Color body, Color line, int side, bool front) {
    const float bx = 50 + side * (b.halfW - 9), by = b.top + 8;
    p.Fill(body);
    p.c.BeginPath();
    p.c.MoveTo(bx - 10, by + 4);
    p.c.LineTo(bx + side * 6, b.top - 12);
    p.c.LineTo(bx + 10, by + 4);
    p.c.ClosePath();
    p.c.Fill();
    p.Stroke(line, 2.5f);
    p.c.Stroke();
    if (!front) return;  // the back of an ear has no pink
    p.Fill(Color::Hex(0xFF9EB5));
    p.c.BeginPath();
    p.c.MoveTo(bx - 5, by + 2);
    p.c.LineTo(bx + side * 5, b.top - 5);
    p.c.LineTo(bx + 5, by + 2);
    p.c.ClosePath();
    p.c.Fill();
}

void Ears(ArtPainter& p, const BodyInfo& b, Color body, Color line, const Pose& pose) {
    for (int side : {-1, 1})
        OffSurface(p, pose, side * (b.halfW - 9), [&](bool front) { Ear(p, b, body, line, side, front); });
}

void Horn(ArtPainter& p, const BodyInfo& b, int side) {
    const float bx = 50 + side * (b.halfW - 12);
    p.Linear(bx, b.top - 16, bx, b.top + 6, Color::Hex(0xFFF4D6), Color::Hex(0xE0A458));
    p.c.BeginPath();
    p.c.MoveTo(bx - 6, b.top + 6);
    p.c.QuadTo(bx - side * 2, b.top - 8, bx + side * 10, b.top - 17);
    p.c.QuadTo(bx + side * 4, b.top - 4, bx + 6, b.top + 6);
    p.c.ClosePath();
    p.c.Fill();
    p.Stroke(Color::Hex(0x8A5A2B), 2);
    p.c.Stroke();
}

void Horns(ArtPainter& p, const BodyInfo& b, const Pose& pose) {
    for (int side : {-1, 1}) OffSurface(p, pose, side * (b.halfW - 12), [&](bool) { Horn(p, b, side); });
}

void PartyHat(ArtPainter& p, float top, int level) {
    const Color a = Color::Hex(level % 2 ? 0x7B2FF7 : 0x1E88E5), b = Color::Hex(0xFFD447);
    p.Linear(38, top - 26, 62, top + 4, a.Lighter(0.2f), a.Darker(0.2f));
    p.c.BeginPath();
    p.c.MoveTo(36, top + 5);
    p.c.LineTo(50, top - 26);
    p.c.LineTo(64, top + 5);
    p.c.QuadTo(50, top + 10, 36, top + 5);
    p.c.Fill();
    p.Stroke(a.Darker(0.45f), 2);
    p.c.Stroke();
    // Stars on the hat and a pompom.
    p.Fill(b);
    p.StarPath(50, top - 6, 5, 2.2f);
    p.c.Fill();
    p.Circle(50, top - 27, 5, Color::Hex(0xFFFFFF));
    p.Circle(48.5f, top - 28.5f, 1.8f, Color::Hex(0xFFF6C8));
}

void Crown(ArtPainter& p, float top, bool grand) {
    const float w = grand ? 20 : 15, h = grand ? 20 : 15;
    p.Linear(50, top - h, 50, top + 4, Color::Hex(0xFFF1A8), Color::Hex(0xE5A100));
    p.c.BeginPath();
    p.c.MoveTo(50 - w, top + 4);
    p.c.LineTo(50 - w - 2, top - h + 4);
    p.c.LineTo(50 - w / 2, top - h / 2);
    p.c.LineTo(50, top - h - 2);
    p.c.LineTo(50 + w / 2, top - h / 2);
    p.c.LineTo(50 + w + 2, top - h + 4);
    p.c.LineTo(50 + w, top + 4);
    p.c.ClosePath();
    p.c.Fill();
    p.Stroke(Color::Hex(0x9A6A00), 2);
    p.c.Stroke();
    p.Circle(50, top - 3, grand ? 4 : 3, Color::Hex(0xFF3B6B));
    p.Circle(50 - w + 4, top - 1, 2.2f, Color::Hex(0x3BC9FF));
    p.Circle(50 + w - 4, top - 1, 2.2f, Color::Hex(0x3BE88A));
}

void Wing(ArtPainter& p, const BodyInfo& b, int side) {
    const float x = 50 + side * (b.halfW + 2), y = b.faceY + 6;
    p.Linear(x, y - 18, x, y + 10, Color::Hex(0xFFFFFF), Color::Hex(0xCFE8FF));
    p.c.BeginPath();
    p.c.MoveTo(x - side * 4, y - 4);
    p.c.QuadTo(x + side * 18, y - 24, x + side * 20, y - 6);
    p.c.QuadTo(x + side * 14, y - 2, x + side * 16, y + 4);
    p.c.QuadTo(x + side * 8, y + 4, x - side * 2, y + 6);
    p.c.ClosePath();
    p.c.Fill();
    p.Stroke(Color::Hex(0x7FA7CF), 1.8f);
    p.c.Stroke();
}

void Wings(ArtPainter& p, const BodyInfo& b, const Pose& pose) {
    for (int side : {-1, 1}) {
        if (!pose.Turned()) {
            Wing(p, b, side);
            continue;
        }
        // A wing grows out of the side: broad when that side faces left or right, thin when it
        // points at the viewer.
        float x = 0, facing = 0;
        pose.Place(side * b.halfW, false, x, facing);
        const float from = 50 + side * (b.halfW + 2);
        p.c.Save();
        p.c.Translate(x + (x > 50 ? 2.0f : -2.0f), 0);
        p.c.Scale(std::max(0.3f, std::sqrt(std::max(0.0f, 1 - facing * facing))), 1);
        p.c.Translate(-from, 0);
        Wing(p, b, side);
        p.c.Restore();
    }
}

void Sparkles(ArtPainter& p, int level) {
    const float spots[3][3] = {{14, 30, 4}, {88, 40, 3.2f}, {86, 18, 2.4f}};
    for (int i = 0; i < 3; ++i) {
        p.Fill(Color::Hex(level >= 29 ? 0xFFE066 : 0xFFFFFF, 230));
        p.StarPath(spots[i][0], spots[i][1], spots[i][2] * 1.8f, spots[i][2] * 0.5f, 4);
        p.c.Fill();
    }
}

void Eyes(ArtPainter& p, const BodyInfo& b, int level, const Pose& pose) {
    const float y = b.faceY, dx = std::min(12.0f, b.halfW * 0.45f);
    const Color ink = Color::Hex(0x2B1B3F);
    auto eachEye = [&](auto&& eye) {
        for (int s : {-1, 1}) OnSurface(p, pose, s * dx, false, [&] { eye(50 + s * dx, s); });
    };
    switch (level % 4) {
        case 0:  // big round eyes
            eachEye([&](float x, int) {
                p.Oval(x, y, 6.5f, 7.5f, Color::Hex(0xFFFFFF));
                p.Circle(x + 0.8f, y + 1, 4.6f, ink);
                p.Circle(x - 1.2f, y - 1.6f, 1.8f, Color::Hex(0xFFFFFF));
            });
            break;
        case 1:  // happy closed arcs
            eachEye([&](float x, int) {
                p.Stroke(ink, 3);
                p.c.LineCap(1);
                p.c.BeginPath();
                p.c.Arc(x, y + 2, 5, PI * 1.1f, PI * 1.9f);
                p.c.Stroke();
                p.c.LineCap(0);
            });
            break;
        case 2:  // round eyes with brows
            eachEye([&](float x, int s) {
                p.Circle(x, y + 1, 4.8f, ink);
                p.Circle(x - 1.3f, y - 0.6f, 1.6f, Color::Hex(0xFFFFFF));
                p.Stroke(ink, 2.4f);
                p.RoundSegments({x + s * 5.0f, y - 9, x - s * 4.0f, y - 7});
            });
            break;
        default:  // one big eye
            OnSurface(p, pose, 0, false, [&] {
                p.Oval(50, y, 10, 10.5f, Color::Hex(0xFFFFFF));
                p.Stroke(ink, 1.5f);
                p.c.BeginPath();
                p.c.Ellipse(50, y, 10, 10.5f);
                p.c.Stroke();
                p.Circle(51, y + 1, 6, Color::Hex(0x3A86FF));
                p.Circle(51, y + 1, 3.2f, ink);
                p.Circle(48.5f, y - 2.5f, 2.2f, Color::Hex(0xFFFFFF));
            });
            break;
    }
}

void Mouth(ArtPainter& p, const BodyInfo& b, int level, const Pose& pose) {
    const float y = b.faceY + 11;
    const Color ink = Color::Hex(0x2B1B3F);
    OnSurface(p, pose, 0, false, [&] {
        switch (level % 3) {
            case 0:
                p.Stroke(ink, 2.6f);
                p.c.LineCap(1);
                p.c.BeginPath();
                p.c.Arc(50, y - 4, 5.5f, PI * 0.2f, PI * 0.8f);
                p.c.Stroke();
                p.c.LineCap(0);
                break;
            case 1:
                p.Fill(Color::Hex(0x7A1E3A));
                p.c.BeginPath();
                p.c.MoveTo(44, y - 2);
                p.c.QuadTo(50, y + 9, 56, y - 2);
                p.c.ClosePath();
                p.c.Fill();
                p.Oval(50, y + 2.5f, 3, 1.8f, Color::Hex(0xFF7A9C));
                break;
            default:
                p.Stroke(ink, 2.2f);
                p.c.LineCap(1);
                p.c.BeginPath();
                p.c.Arc(46.5f, y - 2, 3.5f, 0.1f, PI - 0.1f);
                p.c.Arc(53.5f, y - 2, 3.5f, 0.1f, PI - 0.1f);
                p.c.Stroke();
                p.c.LineCap(0);
                break;
        }
    });
    for (int s : {-1, 1}) {
        const float cx = b.halfW * 0.72f * s;
        OnSurface(p, pose, cx, false,
                  [&] { p.Oval(50 + cx, b.faceY + 8, 4.5f, 2.6f, Color::Hex(0xFF6F91, 120)); });
    }
}

// The back of a turned model: a round tail where the face is on the front.
void Tail(ArtPainter& p, const BodyInfo& b, Color body, Color line, const Pose& pose) {
    OnSurface(p, pose, 0, true, [&] {
        const float y = b.faceY + 16;
        p.Radial(48, y - 3, 1, 9, body.Lighter(0.7f), body.Lighter(0.2f));
        p.c.BeginPath();
        p.c.Arc(50, y, 7.5f, 0, 2 * PI);
        p.c.Fill();
        p.Stroke(line, 2);
        p.c.Stroke();
    });
}

// A turned cube shows a second face: the edge between the two and the one turned further away in
// shade.
void CubeSides(ArtPainter& p, Shape shape, const Pose& pose) {
    constexpr float HALF_DIAGONAL = 32 * 1.41421356f;
    const float turn = std::atan2(pose.sn, pose.cs);
    p.c.Save();
    BodyPath(p.c, shape);
    p.c.Clip();
    for (int face = 0; face < 4; ++face) {
        const float lon = face * PI / 2 + turn;
        const float facing = std::cos(lon);
        if (facing <= 0.02f) continue;
        const float x0 = 50 + HALF_DIAGONAL * std::sin(lon - PI / 4);
        const float x1 = 50 + HALF_DIAGONAL * std::sin(lon + PI / 4);
        const float width = std::fabs(x1 - x0);
        // In the unturned picture's frame: the clip path was drawn unwidened.
        p.Fill(Color{0, 0, 0, static_cast<uint8_t>(90 * (1 - facing))});
        p.c.FillRect((std::min(x0, x1) - 50) / pose.BodyWidth() + 50, 20, width / pose.BodyWidth(), 80);
    }
    p.c.Restore();
}

void Badge(ArtPainter& p, int level) {
    const int tier = (level - 1) / 7;
    static constexpr uint32_t TIER[5] = {0x3A7BD5, 0x2BAE66, 0xE76F51, 0x8E44AD, 0xE5A100};
    const Color col = Color::Hex(TIER[tier]);
    p.Shadow(3, 0, 1.5f, Color{0, 0, 0, 110});
    p.Circle(82, 82, 13, Color::Hex(0xFFFFFF));
    p.NoShadow();
    p.Linear(82, 70, 82, 94, col.Lighter(0.25f), col.Darker(0.2f));
    p.c.BeginPath();
    p.c.Arc(82, 82, 10.5f, 0, 2 * PI);
    p.c.Fill();
    p.Caption(std::to_string(level), 82, 82.5f, level >= 10 ? 12 : 14, Color::Hex(0xFFFFFF), col.Darker(0.5f),
              1.2f);
}

void DrawCharacter(ArtPainter& p, int level, float yawDegrees = 0, bool badge = true) {
    const Shape shape = static_cast<Shape>((level - 1) % 7);
    const int tier = (level - 1) / 7;
    const BodyInfo& b = BODIES[shape];
    const Color body = Color::Hex(BODY_COLOURS[static_cast<size_t>(level - 1)]);
    const Color line = body.Darker(0.55f);
    Pose pose;
    pose.shape = shape;
    pose.body = &b;
    if (yawDegrees != 0) {
        const float a = yawDegrees * PI / 180;
        pose.cs = std::cos(a);
        pose.sn = std::sin(a);
    }

    if (tier == 4) {
        // The top tier glows.
        p.Radial(50, 58, 10, 50, Color::Hex(0xFFF3B0, 200), Color::Hex(0xFFE066, 0));
        p.c.BeginPath();
        p.c.Arc(50, 58, 50, 0, 2 * PI);
        p.c.Fill();
    }
    p.GroundShadow(50, 91, 30 * pose.BodyWidth(), 6);
    if (tier == 4) Wings(p, b, pose);
    if (tier == 1) Ears(p, b, body, line, pose);
    if (tier == 2) Horns(p, b, pose);

    // A cube is wider across a corner; every other body is round about its axis.
    const bool widened = pose.BodyWidth() != 1;
    if (widened) {
        p.c.Save();
        p.c.Translate(50, 0);
        p.c.Scale(pose.BodyWidth(), 1);
        p.c.Translate(-50, 0);
    }
    p.Radial(40, 40, 4, 62, body.Lighter(0.45f), body.Darker(0.18f));
    BodyPath(p.c, shape);
    p.c.Fill();
    if (shape == Cube && pose.Turned()) CubeSides(p, shape, pose);
    p.Stroke(line, 3);
    BodyPath(p.c, shape);
    p.c.Stroke();
    if (widened) p.c.Restore();
    if (level % 2 == 0 && shape != Onigiri) {
        OnSurface(p, pose, 0, false,
                  [&] { p.Oval(50, b.faceY + 20, b.halfW * 0.55f, 7, body.Lighter(0.5f).WithAlpha(170)); });
    }
    if (shape == Onigiri) p.Box(34, 76, 32, 13, 3, Color::Hex(0x23303F));  // the seaweed band
    p.Gloss(30, b.top + 4, 18, 11, 0.55f);

    Eyes(p, b, level, pose);
    Mouth(p, b, level, pose);
    if (pose.Turned()) Tail(p, b, body, line, pose);

    if (tier == 0) Sprout(p, b.top, pose);
    if (tier == 3) PartyHat(p, b.top, level);
    if (tier == 4) Crown(p, b.top + 3, level == 35);
    if (tier >= 3) Sparkles(p, level);
    if (badge) Badge(p, level);
}

void DrawUnknownRival(ArtPainter& p) {
    p.GroundShadow(50, 91, 30, 6);
    p.Radial(42, 40, 4, 60, Color::Hex(0x5B6280), Color::Hex(0x23283A));
    p.c.BeginPath();
    p.c.Arc(50, 58, 33, 0, 2 * PI);
    p.c.Fill();
    p.Stroke(Color::Hex(0x10131D), 3);
    p.c.Stroke();
    p.Gloss(30, 30, 18, 11, 0.25f);
    p.Caption("?", 50, 60, 42, Color::Hex(0xFFFFFF), Color::Hex(0x10131D), 3);
}

}  // namespace

void AddCharacterArt(ArtTable& t) {
    for (int level = 1; level <= 35; ++level) {
        t[Art::CharacterSprite(level)] = [level](ArtPainter& p, float w, float h) {
            p.InSquare(w, h, [&] { DrawCharacter(p, level); });
        };
    }
    t["char_000"] = [](ArtPainter& p, float w, float h) { p.InSquare(w, h, [&] { DrawUnknownRival(p); }); };
}

void DrawCharacterModel(Canvas& canvas, int level, float yawDegrees, float x, float y, float w, float h,
                        const ArtStyle& style) {
    if (w <= 0 || h <= 0) return;
    ArtPainter p(canvas, style);
    canvas.Save();
    canvas.Translate(x, y);
    if (level < 1 || level > 35) {
        p.InSquare(w, h, [&] { DrawUnknownRival(p); });
    } else {
        // One turn is 360 degrees whatever the count of turns so far.
        const float yaw = std::fmod(yawDegrees, 360.0f);
        p.InSquare(w, h, [&] { DrawCharacter(p, level, yaw == 0 ? 0.0f : yaw, false); });
    }
    canvas.Restore();
}

CharacterShape CharacterBodyShape(int level) {
    return static_cast<CharacterShape>((std::clamp(level, 1, 35) - 1) % 7);
}

Color CharacterBodyColour(int level) {
    return Color::Hex(BODY_COLOURS[static_cast<size_t>(std::clamp(level, 1, 35) - 1)]);
}

}  // namespace mr::gfx

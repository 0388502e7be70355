// Pictures of the progression screens: their button faces and backdrops, the skill icons, the
// character stage's light, the lucky wheel and the present box model.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "gfx/ArtPainter.h"
#include "gfx/ArtProgression.h"

namespace mr::gfx {

namespace {

constexpr float PI = 3.14159265f;

// A rounded candy face with a darker lip, stretched to any size: rounder and glossier than the
// buttons of the other screens.
constexpr CandyShape PROGRESSION_CANDY{.cornerOfHeight = 0.34f,
                                       .lipOfHeight = 0.1f,
                                       .shadowAlpha = 70,
                                       .glossOfFace = 0.36f,
                                       .glossTopAlpha = 130,
                                       .glossBottomAlpha = 0,
                                       .insetOutline = false};
void ProgressionFace(ArtPainter& p, float w, float h, uint32_t top, uint32_t bottom, uint32_t edge) {
    CandyFace(p, w, h, top, bottom, edge, PROGRESSION_CANDY);
}

// The character screen's select button: a green face with a play mark on its left.
void PlayFace(ArtPainter& p, float w, float h) {
    ProgressionFace(p, w, h, 0x9CF27A, 0x35B81E, 0x1D7A10);
    const float s = h * 0.3f, cx = h * 0.55f, cy = h * 0.45f;
    p.Circle(cx, cy, s, Color::Hex(0xFFFFFF, 230));
    const float tri[] = {cx - s * 0.35f, cy - s * 0.5f, cx + s * 0.55f, cy, cx - s * 0.35f, cy + s * 0.5f};
    p.FillPolygon(tri, 3, Color::Hex(0x2E9E18));
}

// A full-screen backdrop: a vertical gradient with soft round blobs.
void Backdrop(ArtPainter& p, float w, float h, uint32_t top, uint32_t bottom, uint32_t blob) {
    p.Clipped(w, h, [&] {
        p.Linear(0, 0, 0, h, Color::Hex(top), Color::Hex(bottom));
        p.c.BeginPath();
        p.c.Rect(0, 0, w, h);
        p.c.Fill();
        for (int i = 0; i < 12; ++i) {
            const float x = std::fmod(i * 197.0f + 40, w), y = std::fmod(i * 283.0f + 120, h);
            p.Circle(x, y, (28 + (i % 5) * 16) * std::max(w, h) / 1280, Color::Hex(blob, 26));
        }
    });
}

// A light card that texts sit on: white, rounded, with a soft shadow and a lavender edge.
void Card(ArtPainter& p, float w, float h) {
    const float r = std::min(28.0f, std::min(w, h) * 0.25f);
    p.Shadow(14, 0, 6, Color{20, 0, 60, 70});
    p.Box(0, 0, w, h, r, Color::Hex(0xFFFFFF, 238));
    p.NoShadow();
    p.Stroke(Color::Hex(0xC9B8F0), 3);
    p.c.BeginPath();
    p.c.RoundRect(1.5f, 1.5f, w - 3, h - 3, r);
    p.c.Stroke();
}

// The backdrop of the prize and gift screens: a glow behind the present.
void PrizeBackdrop(ArtPainter& p, float w, float h) {
    Backdrop(p, w, h, 0x3A1C71, 0x0B3C5D, 0xFFFFFF);
    p.Clipped(w, h, [&] {
        p.Radial(w / 2, h * 0.42f, w * 0.05f, w * 0.75f, Color::Hex(0xFFE8A3, 150), Color::Hex(0xFFE8A3, 0));
        p.c.BeginPath();
        p.c.Rect(0, 0, w, h);
        p.c.Fill();
    });
}

// A stage light from above onto a round floor glow, behind the selected character.
void Spotlight(ArtPainter& p, float w, float h) {
    p.Linear(0, 0, 0, h, Color::Hex(0xFFF6D5, 0), Color::Hex(0xFFF6D5, 110));
    const float cone[] = {w * 0.38f, 0, w * 0.62f, 0, w * 0.95f, h * 0.86f, w * 0.05f, h * 0.86f};
    p.c.BeginPath();
    p.c.Polygon(cone, 4);
    p.c.Fill();
    p.c.Save();
    p.c.Translate(w / 2, h * 0.86f);
    p.c.Scale(1, 0.22f);
    p.Radial(0, 0, w * 0.05f, w * 0.48f, Color::Hex(0xFFFFFF, 200), Color::Hex(0xFFF3B0, 0));
    p.c.BeginPath();
    p.c.Arc(0, 0, w * 0.48f, 0, 2 * PI);
    p.c.Fill();
    p.c.Restore();
}

// Skill icons in a round badge: speed (a shield with a bolt), fill (a tile being laid), coin.
void SkillBadge(ArtPainter& p, uint32_t top, uint32_t bottom) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Linear(0, 6, 0, 94, Color::Hex(top), Color::Hex(bottom));
    p.c.BeginPath();
    p.c.Arc(50, 50, 44, 0, 2 * PI);
    p.c.Fill();
    p.NoShadow();
    p.Stroke(Color::Hex(bottom).Darker(0.4f), 3);
    p.c.Stroke();
    p.Gloss(26, 12, 40, 20, 0.35f);
}

void SpeedIcon(ArtPainter& p) {
    SkillBadge(p, 0x80D8FF, 0x0277BD);
    p.c.BeginPath();
    p.c.MoveTo(50, 20);
    p.c.LineTo(74, 30);
    p.c.QuadTo(74, 66, 50, 82);
    p.c.QuadTo(26, 66, 26, 30);
    p.c.ClosePath();
    p.Fill(Color::Hex(0xFFFFFF));
    p.c.Fill();
    const float bolt[] = {54, 28, 38, 54, 49, 54, 44, 74, 62, 46, 51, 46};
    p.FillPolygon(bolt, 6, Color::Hex(0xFFB300));
}

void FillIcon(ArtPainter& p) {
    SkillBadge(p, 0xB9F6CA, 0x2E7D32);
    // Three tiles of a row, the middle one being laid.
    for (int i = 0; i < 3; ++i) {
        const float x = 18 + i * 22;
        const float y = i == 1 ? 40 : 56;
        p.Box(x, y, 20, 16, 4, Color::Hex(i == 1 ? 0xFFE082 : 0xFFFFFF));
        p.Stroke(Color::Hex(0x1B5E20), 2);
        p.c.BeginPath();
        p.c.RoundRect(x, y, 20, 16, 4);
        p.c.Stroke();
    }
    const float arrow[] = {50, 22, 58, 32, 53, 32, 53, 38, 47, 38, 47, 32, 42, 32};
    p.FillPolygon(arrow, 7, Color::Hex(0xFFFFFF));
}

void CoinIcon(ArtPainter& p) {
    SkillBadge(p, 0xFFE57F, 0xF57F17);
    p.Circle(46, 54, 22, Color::Hex(0xFFD54F));
    p.Stroke(Color::Hex(0xB26A00), 3);
    p.c.BeginPath();
    p.c.Arc(46, 54, 22, 0, 2 * PI);
    p.c.Stroke();
    p.Caption("$", 46, 55, 26, Color::Hex(0xB26A00), Color::Hex(0xFFF3C4), 1);
    const float arrow[] = {74, 18, 86, 34, 78, 34, 78, 50, 70, 50, 70, 34, 62, 34};
    p.FillPolygon(arrow, 7, Color::Hex(0xFFFFFF));
}

// --- The lucky wheel -----------------------------------------------------------------------------

// Sector colours in sector order: auto-merge, four gifts, double income, 20 hours, gems, 2 hours.
constexpr std::array<uint32_t, WHEEL_SECTOR_COUNT> SECTOR_COLOURS = {0x9575CD, 0x66BB6A, 0x42A5F5,
                                                                     0xEF5350, 0xEC407A, 0xFFA726};
// The picture of each sector's prize.
constexpr std::array<const char*, WHEEL_SECTOR_COUNT> SECTOR_ICONS = {
    "icon_automerge", "box_free", "icon_speedup", "coin", "gem", "coin"};
}  // namespace

const char* WheelSectorIcon(int sector) {
    return sector >= 0 && sector < WHEEL_SECTOR_COUNT ? SECTOR_ICONS[static_cast<size_t>(sector)] : "coin";
}

namespace {

void WheelFace(ArtPainter& p) {
    // Rim with bulbs.
    p.Shadow(8, 0, 5, Color{0, 0, 0, 110});
    p.Circle(50, 50, 49, Color::Hex(0x6D3B12));
    p.NoShadow();
    p.Linear(0, 2, 0, 98, Color::Hex(0xFFD54F), Color::Hex(0xE65100));
    p.c.BeginPath();
    p.c.Arc(50, 50, 47, 0, 2 * PI);
    p.c.Fill();
    for (int i = 0; i < WHEEL_SECTOR_COUNT; ++i) {
        const float mid = (-90.0f + 60.0f * i) * PI / 180;
        const Color col = Color::Hex(SECTOR_COLOURS[static_cast<size_t>(i)]);
        p.Radial(50, 50, 6, 42, col.Lighter(0.35f), col.Darker(0.1f));
        p.c.BeginPath();
        p.c.MoveTo(50, 50);
        p.c.Arc(50, 50, 42, mid - PI / 6, mid + PI / 6);
        p.c.ClosePath();
        p.c.Fill();
        p.Stroke(Color::Hex(0xFFF8E1), 1.2f);
        p.c.Stroke();
    }
    for (int i = 0; i < 18; ++i) {
        const float a = i * PI / 9;
        p.Circle(50 + 44.8f * std::cos(a), 50 + 44.8f * std::sin(a), 1.5f,
                 Color::Hex(i % 2 ? 0xFFFFFF : 0xFFF59D));
    }
    // The prizes' pictures, upright towards the rim.
    for (int i = 0; i < WHEEL_SECTOR_COUNT; ++i) {
        p.c.Save();
        p.c.Translate(50, 50);
        p.c.Rotate(60.0f * i * PI / 180);
        const float s = i == 3 ? 17 : 15;
        const float r = WHEEL_ICON_RADIUS * 100;
        Art::Draw(p.c, SECTOR_ICONS[static_cast<size_t>(i)], -s / 2, -r - s / 2, s, s);
        if (i == 3) {  // the big one: a pile of three
            Art::Draw(p.c, "coin", -s / 2 - 5, -r - s / 2 + 4, s * 0.7f, s * 0.7f);
            Art::Draw(p.c, "coin", s / 2 - 7, -r - s / 2 + 4, s * 0.7f, s * 0.7f);
        }
        p.c.Restore();
    }
}

// The hub in the wheel's middle: it stays still while the wheel turns.
void WheelHub(ArtPainter& p) {
    p.Shadow(4, 0, 3, Color{0, 0, 0, 100});
    p.Circle(50, 50, 40, Color::Hex(0xFFCA28));
    p.NoShadow();
    p.Radial(42, 40, 4, 40, Color::Hex(0xFFF8E1), Color::Hex(0xFFA000));
    p.c.BeginPath();
    p.c.Arc(50, 50, 34, 0, 2 * PI);
    p.c.Fill();
    p.Fill(Color::Hex(0xFFFFFF, 220));
    p.StarPath(50, 50, 20, 9);
    p.c.Fill();
}

// The arrow at the top that points at the prize.
void WheelPointer(ArtPainter& p) {
    p.Shadow(4, 0, 3, Color{0, 0, 0, 110});
    const float arrow[] = {26, 12, 74, 12, 50, 92};
    p.FillPolygon(arrow, 3, Color::Hex(0xC62828));
    p.NoShadow();
    const float inner[] = {34, 18, 66, 18, 50, 76};
    p.Linear(0, 18, 0, 76, Color::Hex(0xFF8A80), Color::Hex(0xE53935));
    p.c.BeginPath();
    p.c.Polygon(inner, 3);
    p.c.Fill();
    p.Circle(50, 22, 10, Color::Hex(0xFFF59D));
}

// --- The present box -----------------------------------------------------------------------------

struct Wrapping {
    uint32_t paper, ribbon;
};
constexpr std::array<Wrapping, PRESENT_COLOUR_COUNT> WRAPPINGS = {{
    {0xE53935, 0xFFD54F},  // red and gold
    {0x1E88E5, 0xFFFFFF},  // blue and white
    {0x8E24AA, 0xFF80AB},  // purple and pink
    {0x43A047, 0xFFEE58},  // green and yellow
}};

// Seen from a little above the box, which turns about its upright axis.
struct BoxCamera {
    float cs = 1, sn = 0;              // the turn
    float up = 0.93f, toward = 0.37f;  // how height and nearness show on screen (22° down)
    float baseY = 84;                  // where the ground under the box's middle is drawn

    // A point of the box (x right, y up, z towards the viewer when unturned) on the picture.
    void Project(float x, float y, float z, float& sx, float& sy) const {
        const float xr = x * cs + z * sn, zr = -x * sn + z * cs;
        sx = 50 + xr;
        sy = baseY - y * up + zr * toward;
    }
    // How much a side whose outward normal is (nx, 0, nz) faces the viewer.
    float Facing(float nx, float nz) const { return -nx * sn + nz * cs; }
    // Light from the upper left, in front.
    float Light(float nx, float nz) const {
        const float xr = nx * cs + nz * sn, zr = -nx * sn + nz * cs;
        return std::clamp(0.72f + 0.28f * (-0.55f * xr + 0.83f * zr), 0.45f, 1.0f);
    }
};

Color Shade(Color c, float light) {
    return light >= 1 ? c : c.Darker(1 - light);
}

// One side of a box between heights y0 and y1: the outward normal (nx, nz), the half width of the
// box across that side (half), its distance from the axis (depth); a ribbon band in its middle.
void BoxSide(ArtPainter& p, const BoxCamera& cam, float nx, float nz, float half, float depth, float y0,
             float y1, Color paper, Color ribbon) {
    if (cam.Facing(nx, nz) <= 0) return;
    const float light = cam.Light(nx, nz);
    // The side's horizontal direction: the normal turned a quarter.
    const float tx = -nz, tz = nx;
    auto quad = [&](float u0, float u1, Color col) {
        float xy[8];
        const float cx = nx * depth, cz = nz * depth;
        cam.Project(cx + tx * u0, y0, cz + tz * u0, xy[0], xy[1]);
        cam.Project(cx + tx * u1, y0, cz + tz * u1, xy[2], xy[3]);
        cam.Project(cx + tx * u1, y1, cz + tz * u1, xy[4], xy[5]);
        cam.Project(cx + tx * u0, y1, cz + tz * u0, xy[6], xy[7]);
        p.FillPolygon(xy, 4, col);
        return std::array<float, 8>{xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], xy[6], xy[7]};
    };
    const auto outline = quad(-half, half, Shade(paper, light));
    quad(-half * 0.18f, half * 0.18f, Shade(ribbon, light));
    p.Stroke(Shade(paper, light).Darker(0.45f), 1.2f);
    p.c.BeginPath();
    p.c.Polygon(outline.data(), 4);
    p.c.Stroke();
}

// The top of a box at height y, with the ribbon's cross.
void BoxTop(ArtPainter& p, const BoxCamera& cam, float half, float y, Color paper, Color ribbon,
            bool inside) {
    auto quad = [&](float x0, float z0, float x1, float z1, Color col) {
        float xy[8];
        cam.Project(x0, y, z0, xy[0], xy[1]);
        cam.Project(x1, y, z0, xy[2], xy[3]);
        cam.Project(x1, y, z1, xy[4], xy[5]);
        cam.Project(x0, y, z1, xy[6], xy[7]);
        p.FillPolygon(xy, 4, col);
    };
    if (inside) {
        quad(-half, -half, half, half, paper.Darker(0.65f));
        return;
    }
    quad(-half, -half, half, half, paper.Lighter(0.12f));
    const float b = half * 0.18f;
    quad(-b, -half, b, half, ribbon.Lighter(0.1f));
    quad(-half, -b, half, b, ribbon.Lighter(0.1f));
}

// The box's decoration on the lid, seen from the front wherever the box has turned.
void Decoration(ArtPainter& p, const BoxCamera& cam, int kind, float topY, Color ribbon) {
    float x = 0, y = 0;
    cam.Project(0, topY, 0, x, y);
    switch (kind) {
        case 0: {  // a bow along the ribbon
            const float span = 0.35f + 0.65f * std::fabs(cam.cs);
            for (int side : {-1, 1}) {
                p.c.Save();
                p.c.Translate(x + side * 9 * span, y - 5);
                p.c.Rotate(side * 0.5f);
                p.Oval(0, 0, 9 * span + 2, 5.5f, ribbon);
                p.Stroke(ribbon.Darker(0.4f), 1.5f);
                p.c.BeginPath();
                p.c.Ellipse(0, 0, 9 * span + 2, 5.5f);
                p.c.Stroke();
                p.c.Restore();
            }
            p.Circle(x, y - 4, 4.5f, ribbon.Darker(0.15f));
            break;
        }
        case 1: {  // a gold star on a stick
            p.Stroke(Color::Hex(0xB28704), 2);
            p.RoundSegments({x, y, x, y - 12});
            p.Fill(Color::Hex(0xFFD740));
            p.StarPath(x, y - 18, 9, 4);
            p.c.Fill();
            p.Stroke(Color::Hex(0xB28704), 1.5f);
            p.c.Stroke();
            break;
        }
        default: {  // a heart balloon tied on
            p.Stroke(Color::Hex(0xFFFFFF), 1.2f);
            p.c.BeginPath();
            p.c.MoveTo(x, y);
            p.c.QuadTo(x + 5, y - 8, x + 2, y - 14);
            p.c.Stroke();
            p.Fill(Color::Hex(0xFF4081));
            p.c.BeginPath();
            const float hx = x + 2, hy = y - 22;
            p.c.MoveTo(hx, hy + 8);
            p.c.BezierTo(hx - 12, hy, hx - 7, hy - 10, hx, hy - 5);
            p.c.BezierTo(hx + 7, hy - 10, hx + 12, hy, hx, hy + 8);
            p.c.Fill();
            p.Gloss(hx - 6, hy - 7, 6, 4, 0.6f);
            break;
        }
    }
}

}  // namespace

void DrawPresentModel(Canvas& canvas, const PresentLook& look, float yawDegrees, float x, float y, float w,
                      float h) {
    if (w <= 0 || h <= 0) return;
    ArtPainter p(canvas, {});
    const Wrapping& wrap =
        WRAPPINGS[static_cast<size_t>(std::clamp(look.colours, 0, PRESENT_COLOUR_COUNT - 1))];
    const Color paper = Color::Hex(wrap.paper), ribbon = Color::Hex(wrap.ribbon);
    BoxCamera cam;
    const float a = std::fmod(yawDegrees, 360.0f) * PI / 180;
    cam.cs = std::cos(a);
    cam.sn = std::sin(a);
    const float lift = std::clamp(look.lidLift, 0.0f, 1.0f);
    canvas.Save();
    canvas.Translate(x, y);
    p.InSquare(w, h, [&] {
        p.GroundShadow(50, cam.baseY + 4, 36, 7);
        constexpr float HALF = 24, HEIGHT = 38, LID_HALF = 26.5f, LID_HEIGHT = 10;
        // Sides in the order the normals come round: those facing away are skipped.
        const float normals[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        for (const auto& n : normals) BoxSide(p, cam, n[0], n[1], HALF, HALF, 0, HEIGHT, paper, ribbon);
        if (lift > 0) BoxTop(p, cam, HALF, HEIGHT, paper, ribbon, true);
        // The lid rises and leans back as it comes off.
        const float lidY = HEIGHT - 2 + lift * 34;
        p.c.Save();
        if (lift > 0) p.c.Alpha(1 - lift * 0.7f);
        for (const auto& n : normals)
            BoxSide(p, cam, n[0], n[1], LID_HALF, LID_HALF, lidY, lidY + LID_HEIGHT, paper.Lighter(0.05f),
                    ribbon);
        BoxTop(p, cam, LID_HALF, lidY + LID_HEIGHT, paper, ribbon, false);
        if (look.decoration >= 0)
            Decoration(p, cam, std::min(look.decoration, PRESENT_DECORATION_COUNT - 1), lidY + LID_HEIGHT,
                       ribbon);
        p.c.Restore();
        if (lift > 0) {
            // Light pouring out of the open box.
            float cx = 0, cy = 0;
            cam.Project(0, HEIGHT, 0, cx, cy);
            p.Radial(cx, cy, 2, 30, Color::Hex(0xFFF8C0, static_cast<uint8_t>(220 * lift)),
                     Color::Hex(0xFFE066, 0));
            p.c.BeginPath();
            p.c.Arc(cx, cy, 30, 0, 2 * PI);
            p.c.Fill();
        }
    });
    canvas.Restore();
}

void AddProgressionArt(ArtTable& t) {
    t["anniu_orange"] = [](ArtPainter& p, float w, float h) {
        ProgressionFace(p, w, h, 0xFFCC80, 0xFB8C00, 0xB85C00);
    };
    t["anniu_play"] = [](ArtPainter& p, float w, float h) {
        ProgressionFace(p, w, h, 0x9CF27A, 0x35B81E, 0x1D7A10);
    };
    t["anniu_play_gray"] = [](ArtPainter& p, float w, float h) {
        ProgressionFace(p, w, h, 0xE0E3E6, 0xA5ACB3, 0x666E75);
    };
    t["play"] = PlayFace;
    t["prog_card"] = Card;
    t["char_spotlight"] = Spotlight;
    t["bg_skill"] = [](ArtPainter& p, float w, float h) { Backdrop(p, w, h, 0x283593, 0x00838F, 0xFFFFFF); };
    t["bg_gacha"] = [](ArtPainter& p, float w, float h) { Backdrop(p, w, h, 0x6A1B9A, 0xF06292, 0xFFF59D); };
    t["bg_prize"] = PrizeBackdrop;
    auto square = [&t](const char* name, void (*f)(ArtPainter&)) {
        t[name] = [f](ArtPainter& p, float w, float h) { p.InSquare(w, h, [&] { f(p); }); };
    };
    square("icon_skill_speed", SpeedIcon);
    square("icon_skill_fill", FillIcon);
    square("icon_skill_coin", CoinIcon);
    square("gacha_wheel", WheelFace);
    square("gacha_hub", WheelHub);
    square("gacha_pointer", WheelPointer);
}

}  // namespace mr::gfx

// Units and characters: "char_001" … "char_035", each drawn as what its name says in the style of
// its world (Japan, Snow, Christmas, Halloween, the casino and the jungle), and "char_000", the
// silhouette of a rival not known yet. Rollers are cubes and round bodies that sit on the ground;
// hoppers are figures on two feet. The picture carries no level number: the unit on the board
// wears the one badge. The same drawing serves every place a character shows, and turns about its
// vertical axis as the heroes screen's model (DrawCharacterModel).
#include <algorithm>
#include <array>
#include <cmath>

#include "gfx/ArtCharacterKit.h"
#include "gfx/ArtField.h"
#include "gfx/CharacterModel.h"

namespace mr::gfx {

namespace chars {

void Shade(ArtPainter& p, Color base, float lightX, float lightY, float reach, float outline) {
    p.Radial(lightX, lightY, reach * 0.06f, reach, base.Lighter(0.42f), base.Darker(0.2f));
    p.c.Fill();
    if (outline > 0) {
        p.Stroke(Ink(base), outline);
        p.c.Stroke();
    }
}

void Flat(ArtPainter& p, Color base, float outline) {
    p.Fill(base);
    p.c.Fill();
    if (outline > 0) {
        p.Stroke(Ink(base), outline);
        p.c.Stroke();
    }
}

void CubeBody(ArtPainter& p, Color base, float x, float y, float w, float h, float r) {
    p.c.BeginPath();
    p.c.RoundRect(x, y, w, h, r);
    Shade(p, base, x + w * 0.3f, y + h * 0.2f, std::max(w, h) * 1.05f);
    p.Box(x + 4, y + 3, w - 8, h * 0.18f, r * 0.7f, base.Lighter(0.5f).WithAlpha(150));
}

void Eyes(const Pen& pen, float x0, float x1, float y, float s, EyeKind kind, Color glow) {
    if (!pen.front) return;
    ArtPainter& p = pen.p;
    const Color ink = Color::Hex(FACE_INK), white = Color::Hex(0xFFFFFF);
    for (float x : {x0, x1}) {
        switch (kind) {
            case EyeKind::Dot:
                p.Oval(x, y, s * 0.8f, s, ink);
                p.Oval(x - s * 0.3f, y - s * 0.4f, s * 0.3f, s * 0.32f, white);
                break;
            case EyeKind::Big:
                p.Oval(x, y, s * 1.15f, s * 1.3f, white);
                p.Oval(x + s * 0.15f, y + s * 0.2f, s * 0.75f, s * 0.85f, ink);
                p.Oval(x - s * 0.2f, y - s * 0.25f, s * 0.3f, s * 0.3f, white);
                break;
            case EyeKind::Happy:
                p.Stroke(ink, s * 0.55f);
                p.c.LineCap(1);
                p.c.BeginPath();
                p.c.Arc(x, y + s * 0.5f, s * 0.9f, PI * 1.15f, PI * 1.85f);
                p.c.Stroke();
                p.c.LineCap(0);
                break;
            case EyeKind::Angry: {
                p.Oval(x, y + s * 0.2f, s * 0.75f, s * 0.85f, ink);
                p.Oval(x - s * 0.25f, y - s * 0.15f, s * 0.25f, s * 0.25f, white);
                const float side = x < (x0 + x1) / 2 ? -1.0f : 1.0f;
                p.Stroke(ink, s * 0.45f);
                p.RoundSegments({x + side * s * 1.1f, y - s * 1.5f, x - side * s * 0.9f, y - s * 0.9f});
                break;
            }
            case EyeKind::Sleepy:
                p.Stroke(ink, s * 0.5f);
                p.RoundSegments({x - s, y, x + s, y});
                break;
            case EyeKind::Glow:
                p.Oval(x, y, s * 0.9f, s * 1.05f, glow);
                p.Oval(x, y + s * 0.2f, s * 0.4f, s * 0.5f, glow.Lighter(0.7f));
                break;
        }
    }
}

void Cheeks(const Pen& pen, float x0, float x1, float y, float s) {
    if (!pen.front) return;
    for (float x : {x0, x1}) pen.p.Oval(x, y, s, s * 0.6f, Color::Hex(0xFF6F91, 130));
}

void Smile(const Pen& pen, float x, float y, float w, float width) {
    if (!pen.front) return;
    pen.p.Stroke(Color::Hex(FACE_INK), width);
    pen.p.c.LineCap(1);
    pen.p.c.BeginPath();
    pen.p.c.Arc(x, y - w * 0.6f, w, PI * 0.22f, PI * 0.78f);
    pen.p.c.Stroke();
    pen.p.c.LineCap(0);
}

void OpenMouth(const Pen& pen, float x, float y, float w) {
    if (!pen.front) return;
    ArtPainter& p = pen.p;
    p.Fill(Color::Hex(0x7A1E3A));
    p.c.BeginPath();
    p.c.MoveTo(x - w, y);
    p.c.QuadTo(x, y + w * 1.7f, x + w, y);
    p.c.ClosePath();
    p.c.Fill();
    p.Oval(x, y + w * 0.55f, w * 0.5f, w * 0.3f, Color::Hex(0xFF7A9C));
}

void Fangs(const Pen& pen, float x, float y, float gap) {
    if (!pen.front) return;
    for (float s : {-1.0f, 1.0f}) {
        const float fx = x + s * gap;
        const float xy[] = {fx - 2.2f, y, fx + 2.2f, y, fx, y + 5};
        pen.p.FillPolygon(xy, 3, Color::Hex(0xFFFFFF));
    }
}

void Feet(ArtPainter& p, Color col, float x0, float x1, float y, float rx, float ry) {
    for (float x : {x0, x1}) {
        p.Fill(col);
        p.c.BeginPath();
        p.c.Ellipse(x, y, rx, ry);
        p.c.Fill();
        p.Stroke(Ink(col), 2);
        p.c.Stroke();
    }
}

void Ground(ArtPainter& p, float rx) {
    p.GroundShadow(50, GROUND + 1, rx, 6);
}

void Twinkle(ArtPainter& p, float x, float y, float r, Color col) {
    p.Fill(col);
    p.StarPath(x, y, r, r * 0.3f, 4);
    p.c.Fill();
}

}  // namespace chars

namespace {

using namespace chars;

struct CharacterLook {
    void (*draw)(const Pen&);
    bool rolls;       // a cube or a round body that rolls; else a figure that hops
    uint32_t colour;  // the body's main colour (the runner's trail and death burst)
};

constexpr std::array<CharacterLook, 35> LOOKS = {{
    // Japan
    {PaperCube, true, 0xF4EBDD},
    {BambooCube, true, 0x7CC35A},
    {KoiCube, true, 0xF7F3EC},
    {SakuraCube, true, 0xFFB7CF},
    {LanternCube, true, 0xE8402F},
    {SamuraiCube, false, 0x2F4A86},
    // Snow
    {Snowball, true, 0xF2F8FF},
    {IceCube, true, 0xA8E4FA},
    {FrostFox, false, 0xE3F1FF},
    {Penguin, false, 0x2C3445},
    {Yeti, false, 0xF4F7FB},
    {Aurora, true, 0x56E39F},
    // Christmas
    {GiftCube, true, 0xD7263D},
    {CandyCane, false, 0xF5F5F5},
    {Gingerbread, false, 0xC27A3F},
    {Reindeer, false, 0x9B6138},
    {Elf, false, 0x2E9E4F},
    {Santa, false, 0xD62828},
    // Halloween
    {Pumpkin, true, 0xF57C1F},
    {Bat, false, 0x5B3C88},
    {Ghost, false, 0xF3F0FF},
    {Mummy, false, 0xE6D8B5},
    {Witch, false, 0x6A3FA0},
    {Vampire, false, 0x2A2238},
    // The casino
    {Dice, true, 0xFAFAFA},
    {Chip, true, 0xD81E3C},
    {Card, false, 0xFFFFFF},
    {Roulette, true, 0x1F8A4C},
    {SlotMachine, true, 0xC8102E},
    {Jackpot, true, 0xF2B705},
    // The jungle
    {Frog, false, 0x58C43A},
    {Parrot, false, 0xE8332A},
    {Tiger, false, 0xF28C28},
    {Gorilla, false, 0x4A4552},
    {JungleKing, true, 0xE7A33E},
}};

const CharacterLook& LookOf(int level) {
    return LOOKS[static_cast<size_t>(std::clamp(level, 1, 35) - 1)];
}

void DrawCharacter(ArtPainter& p, int level, bool front = true) {
    const Pen pen{p, front};
    LookOf(level).draw(pen);
}

void DrawCharacterStanding(ArtPainter& p, int level) {
    Ground(p);
    DrawCharacter(p, level);
}

// Someone not met yet: a dark figure with a question mark where a face would be.
void DrawUnknownRival(ArtPainter& p) {
    Ground(p);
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
            p.InSquare(w, h, [&] { DrawCharacterStanding(p, level); });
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
        // One turn is 360 degrees whatever the count of turns so far. The figure narrows as it
        // turns edge on and shows its back (mirrored, no face) while it faces away; the bodies are
        // nearly as deep as they are wide, so edge on it keeps close to half its width.
        const float yaw = std::fmod(yawDegrees, 360.0f) * PI / 180;
        const float cs = yawDegrees == 0 ? 1.0f : std::cos(yaw), sn = yawDegrees == 0 ? 0.0f : std::sin(yaw);
        const bool front = cs > 0;
        const float width = (front ? 1.0f : -1.0f) * std::max(0.45f, std::fabs(cs));
        p.InSquare(w, h, [&] {
            Ground(p, 30 * std::max(0.55f, std::fabs(cs)));
            canvas.Save();
            // A turned figure drifts a little towards the side it turns to, as its near edge does.
            canvas.Translate(50 + sn * 6, 0);
            canvas.Scale(width, 1);
            canvas.Translate(-50, 0);
            DrawCharacter(p, level, front);
            canvas.Restore();
        });
    }
    canvas.Restore();
}

bool CharacterRolls(int level) {
    return LookOf(level).rolls;
}

Color CharacterBodyColour(int level) {
    return Color::Hex(LookOf(level).colour);
}

}  // namespace mr::gfx

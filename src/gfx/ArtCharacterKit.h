#pragma once
// The pens and small parts every character drawing is built from. Characters are drawn in a
// 100 × 100 design box standing on the line y = 90, facing the viewer; `front` false draws the
// same figure seen from behind (no face), which the turning model shows when it faces away.
#include <cmath>

#include "gfx/ArtPainter.h"

namespace mr::gfx::chars {

inline constexpr float PI = 3.14159265f;
inline constexpr float GROUND = 90;

struct Pen {
    ArtPainter& p;
    bool front = true;
    Canvas& c() const { return p.c; }
};

// The outline colour of a body of colour `base`.
inline Color Ink(Color base) {
    return base.Darker(0.6f);
}
inline constexpr uint32_t FACE_INK = 0x2B1B3F;

// Fills the current path with a soft light from the top left and strokes its outline.
void Shade(ArtPainter& p, Color base, float lightX, float lightY, float reach, float outline = 3);
// Fills the current path flat and strokes it with the base's own ink.
void Flat(ArtPainter& p, Color base, float outline = 2.5f);

// A compound outline (several sub-paths drawn by `path`) in one piece: the doubled outline goes
// first and the fill covers its inner half, so only the outer edge shows.
template <class F>
void Solid(ArtPainter& p, Color base, float lightX, float lightY, float reach, F&& path, float outline = 3) {
    p.c.BeginPath();
    path();
    p.Stroke(Ink(base), outline * 2);
    p.c.Stroke();
    p.Radial(lightX, lightY, reach * 0.06f, reach, base.Lighter(0.42f), base.Darker(0.2f));
    p.c.Fill();
}
// Closed shapes that start a sub-path of their own (a bare arc or ellipse joins the path so far
// with a line).
inline void SubEllipse(Canvas& c, float x, float y, float rx, float ry, float rot = 0) {
    c.MoveTo(x + rx * std::cos(rot), y + rx * std::sin(rot));
    c.Ellipse(x, y, rx, ry, rot);
}
inline void SubCircle(Canvas& c, float x, float y, float r) {
    c.MoveTo(x + r, y);
    c.Arc(x, y, r, 0, 2 * PI);
}
// A cube's front, lit from above, with the lighter rim of its top face.
void CubeBody(ArtPainter& p, Color base, float x, float y, float w, float h, float r);

// Face parts (only when the pen draws the front).
enum class EyeKind { Dot, Big, Happy, Angry, Sleepy, Glow };
void Eyes(const Pen& pen, float x0, float x1, float y, float size, EyeKind kind,
          Color glow = {255, 230, 120, 255});
void Cheeks(const Pen& pen, float x0, float x1, float y, float size = 4.5f);
void Smile(const Pen& pen, float x, float y, float w, float width = 2.6f);
void OpenMouth(const Pen& pen, float x, float y, float w);
void Fangs(const Pen& pen, float x, float y, float gap);

// Two feet under a figure that hops.
void Feet(ArtPainter& p, Color col, float x0, float x1, float y = GROUND - 3, float rx = 8, float ry = 4.5f);
// The soft shadow every character stands on.
void Ground(ArtPainter& p, float rx = 30);
// A small four-pointed sparkle.
void Twinkle(ArtPainter& p, float x, float y, float r, Color col);

// The drawings, one per world (ArtCharacters*.cpp).
void PaperCube(const Pen&);
void BambooCube(const Pen&);
void KoiCube(const Pen&);
void SakuraCube(const Pen&);
void LanternCube(const Pen&);
void SamuraiCube(const Pen&);
void Snowball(const Pen&);
void IceCube(const Pen&);
void FrostFox(const Pen&);
void Penguin(const Pen&);
void Yeti(const Pen&);
void Aurora(const Pen&);
void GiftCube(const Pen&);
void CandyCane(const Pen&);
void Gingerbread(const Pen&);
void Reindeer(const Pen&);
void Elf(const Pen&);
void Santa(const Pen&);
void Pumpkin(const Pen&);
void Bat(const Pen&);
void Ghost(const Pen&);
void Mummy(const Pen&);
void Witch(const Pen&);
void Vampire(const Pen&);
void Dice(const Pen&);
void Chip(const Pen&);
void Card(const Pen&);
void Roulette(const Pen&);
void SlotMachine(const Pen&);
void Jackpot(const Pen&);
void Frog(const Pen&);
void Parrot(const Pen&);
void Tiger(const Pen&);
void Gorilla(const Pen&);
void JungleKing(const Pen&);

}  // namespace mr::gfx::chars

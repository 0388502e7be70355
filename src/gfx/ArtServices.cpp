// Pictures of the platform services: the reminder bell, the support letter, the share arrow and the
// achievement medal.
#include <cmath>

#include "gfx/ArtPainter.h"

namespace mr::gfx {

namespace {

constexpr float PI = 3.14159265f;
const Color INK = Color::Hex(0x2B1B3F);

// The body is one closed path in the 100 × 100 box, filled and then outlined. The gradient runs
// from 14 to 76, the same heights as the dome's top and the base.
void Bell(ArtPainter& p) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Linear(0, 14, 0, 76, Color::Hex(0xFFE27A), Color::Hex(0xF5A623));
    p.c.BeginPath();
    p.c.MoveTo(50, 14);
    p.c.BezierTo(72, 14, 76, 34, 76, 50);
    p.c.LineTo(80, 70);
    p.c.LineTo(86, 76);
    p.c.LineTo(14, 76);
    p.c.LineTo(20, 70);
    p.c.LineTo(24, 50);
    p.c.BezierTo(24, 34, 28, 14, 50, 14);
    p.c.ClosePath();
    p.c.Fill();
    p.NoShadow();
    p.Stroke(INK, 4);
    // No new path is begun after the fill, so this stroke follows the same outline. The shadow is
    // switched off first, so that only the fill casts one.
    p.c.Stroke();
    p.Circle(50, 84, 8, Color::Hex(0xF5A623));
    p.Circle(50, 10, 5, INK);
    p.Gloss(30, 24, 16, 36, 0.4f);
}

void Letter(ArtPainter& p) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Box(10, 24, 80, 54, 8, Color::Hex(0xFFFFFF));
    p.NoShadow();
    p.Stroke(Color::Hex(0x2A8CF0), 5);
    p.c.BeginPath();
    p.c.RoundRect(10, 24, 80, 54, 8);
    p.c.Stroke();
    p.c.LineCap(1);
    p.c.BeginPath();
    // The flap's ends lie 4 units inside the card's left and right edges (10 and 90), and its fold
    // reaches down to 56.
    p.c.MoveTo(14, 30);
    p.c.LineTo(50, 56);
    p.c.LineTo(86, 30);
    p.c.Stroke();
    // Puts back the cap changed for the flap, so that later strokes don't inherit it.
    p.c.LineCap(0);
}

void ShareArrow(ArtPainter& p) {
    // A tray with an arrow leaving it upwards, the usual sign for "send this on".
    p.Stroke(Color::Hex(0xFFFFFF), 8);
    p.c.LineCap(1);
    p.c.BeginPath();
    p.c.MoveTo(24, 48);
    p.c.LineTo(24, 84);
    p.c.LineTo(76, 84);
    p.c.LineTo(76, 48);
    p.c.Stroke();
    p.c.BeginPath();
    p.c.MoveTo(50, 62);
    p.c.LineTo(50, 14);
    // A second MoveTo keeps shaft and head as separate lines in one path, painted by a single
    // stroke.
    p.c.MoveTo(32, 30);
    p.c.LineTo(50, 12);
    p.c.LineTo(68, 30);
    p.c.Stroke();
    p.c.LineCap(0);
}

void Medal(ArtPainter& p) {
    // Two ribbon tails under a gold disc with a star.
    const float left[] = {30, 4, 46, 4, 54, 44, 38, 50};
    const float right[] = {70, 4, 54, 4, 46, 44, 62, 50};
    // The tails go first because the disc, spanning heights 34 to 94, must cover their lower ends
    // at 44 and 50.
    p.FillPolygon(left, 4, Color::Hex(0xE53935));
    p.FillPolygon(right, 4, Color::Hex(0x1E88E5));
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    // Centred 8 units left of and above the disc's middle (50, 64), which puts the bright spot at
    // the upper left.
    p.Radial(42, 56, 4, 34, Color::Hex(0xFFF59D), Color::Hex(0xF9A825));
    p.c.BeginPath();
    p.c.Arc(50, 64, 30, 0, 2 * PI);
    p.c.Fill();
    p.NoShadow();
    p.Stroke(Color::Hex(0xC17900), 4);
    p.c.Stroke();
    p.Fill(Color::Hex(0xFFFFFF, 220));
    p.StarPath(50, 64, 15, 7);
    p.c.Fill();
}

}  // namespace

// Each function draws at fixed coordinates and takes no size, so it is registered through the
// square fitting.
void AddServicesArt(ArtTable& t) {
    AddSquareIcon(t, "icon_bell", Bell);
    AddSquareIcon(t, "icon_mail", Letter);
    AddSquareIcon(t, "icon_share", ShareArrow);
    AddSquareIcon(t, "medal", Medal);
}

}  // namespace mr::gfx

// Christmas (a wrapped present, a candy cane, a gingerbread man, a reindeer, an elf and Santa in
// red, green, gold and snow-white trim) and Halloween (a carved pumpkin, a bat, a ghost, a mummy,
// a witch and a vampire in orange, purple and night black).
#include <cmath>

#include "gfx/ArtCharacterKit.h"

namespace mr::gfx::chars {

namespace {
// Draws twelve holiday figures, one per function, at fixed coordinates in a frame of roughly 100
// by 100 units whose y grows downward. Each function paints from back to front on the same canvas,
// so the order of calls decides what hides what: limbs, ears and ribbons go down early, and the
// body or face then covers their joints. Face helpers are handed the whole pen, while facial
// details painted by hand sit behind their own pen.front test. The functions share nothing but
// these colours and the canvas, so any clip or line cap one of them sets has to be put back before
// it returns.
const Color INK = Color::Hex(FACE_INK);
const Color WHITE = Color::Hex(0xFFFFFF);
const Color GOLD = Color::Hex(0xF7C948);
const Color SKIN = Color::Hex(0xFFD9B8);
const Color CANDLE = Color::Hex(0xFFD54A);
}  // namespace

void GiftCube(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color red = Color::Hex(0xD7263D);
    // The bow on top: two loops, their tails and the knot.
    for (int s : {-1, 1}) {
        // With s at -1 and 1 the loop centres fall at x 26 and 46, tilted in opposite directions,
        // so the bow mirrors around x 36, the middle of the upright ribbon.
        p.c.BeginPath();
        p.c.Ellipse(36 + s * 10.0f, 26, 11, 7, s * 0.45f);
        Shade(p, GOLD, 36 + s * 8.0f, 22, 14, 2.5f);
    }
    CubeBody(p, red, 20, 34, 60, 54, 8);
    p.Box(31, 34, 10, 54, 1, GOLD);
    p.Box(20, 72, 60, 9, 1, GOLD);
    p.Stroke(Ink(GOLD), 1.5f);
    // Four numbers make one segment, so these are the two edges of the upright ribbon, x 31 and x
    // 41. Drawn after the level ribbon, they run across it and make the upright one look
    // uppermost.
    p.RoundSegments({31, 36, 31, 87, 41, 36, 41, 87});
    p.Circle(36, 32, 5, GOLD.Darker(0.1f));
    // The face is centred on x 61 rather than 50, which puts it midway between the ribbon's edge
    // at 41 and the box's side at 80.
    Eyes(pen, 54, 68, 52, 3.5f, EyeKind::Big);
    Smile(pen, 61, 62, 4);
    Cheeks(pen, 49, 74, 60, 3.5f);
}

void CandyCane(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color red = Color::Hex(0xE2202F);
    Feet(p, Color::Hex(0x3A9E4A), 56, 70, 87, 7, 4);
    // The hook: a thick bar bent over at the top, striped red on white.
    auto cane = [&] {
        // The outline is rebuilt for the fill, the clip and the final stroke, because drawing the
        // stripes starts a new path and loses this one.
        p.c.BeginPath();
        p.c.MoveTo(53, 82);
        p.c.LineTo(53, 36);
        // This is the inner bend, running over the top from x 53 to x 31. The outer bend below
        // shares its centre with radius 25 against 11, so the bar stays 14 wide, matching the stem
        // (53 to 67) and the tip (17 to 31).
        p.c.Arc(42, 36, 11, 0, PI, true);
        p.c.LineTo(31, 44);
        p.c.Arc(24, 44, 7, 0, PI, false);
        p.c.LineTo(17, 36);
        p.c.Arc(42, 36, 25, PI, 0, false);
        p.c.LineTo(67, 82);
        p.c.QuadTo(67, 88, 60, 88);
        p.c.QuadTo(53, 88, 53, 82);
        p.c.ClosePath();
    };
    cane();
    p.Linear(17, 20, 67, 60, WHITE, Color::Hex(0xE6E0E8));
    p.c.Fill();
    // The clip holds the stripes inside the cane. Without the matching Restore it would also cut
    // off the outline, the holly and whatever is drawn next.
    p.c.Save();
    cane();
    p.c.Clip();
    p.Stroke(red, 5);
    p.c.BeginPath();
    // k takes twelve values from -40 to 92, each a line rising at 45 degrees from y 100 to y 10.
    // They share one path, so a single stroke paints them all.
    for (float k = -40; k < 100; k += 12) {
        p.c.MoveTo(k, 100);
        p.c.LineTo(k + 90, 10);
    }
    p.c.Stroke();
    p.c.Restore();
    // The outline waits until the clip is gone, since a stroke straddles its path and the clip
    // would remove the outer half. Coming last also covers the stripe ends.
    cane();
    p.Stroke(Color::Hex(0x8A1420), 3);
    p.c.Stroke();
    // A sprig of holly where the hook bends.
    p.Oval(22, 22, 6, 3, Color::Hex(0x2F9E44));
    p.Oval(31, 20, 6, 3, Color::Hex(0x2F9E44));
    p.Circle(27, 24, 3, Color::Hex(0xC81D25));
    // A nearly opaque plate quiets the stripes behind the eyes and mouth. It spans x 54 to 66,
    // just inside the stem.
    if (pen.front) p.Box(54, 44, 12, 20, 5, WHITE.WithAlpha(235));
    Eyes(pen, 57, 63, 50, 2.4f, EyeKind::Dot);
    Smile(pen, 60, 58, 3, 2);
}

void Gingerbread(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color dough = Color::Hex(0xC27A3F);
    // One cookie: head, arms out, two legs.
    Solid(p, dough, 42, 28, 60, [&] {
        // The parts must overlap to read as one cookie: the head reaches y 45 while the torso
        // starts at 42, and the legs start at 64 while the torso ends at 72.
        SubCircle(p.c, 50, 30, 15);
        p.c.RoundRect(36, 42, 28, 30, 9);
        p.c.RoundRect(16, 46, 68, 13, 6.5f);
        p.c.RoundRect(35, 64, 13, 24, 6.5f);
        p.c.RoundRect(52, 64, 13, 24, 6.5f);
    });
    // Icing on the hands and feet, and gumdrop buttons.
    p.Stroke(WHITE, 2);
    p.c.LineCap(1);
    p.c.BeginPath();
    for (float x : {21.0f, 79.0f}) {
        p.c.MoveTo(x, 47);
        p.c.LineTo(x + 2, 52);
        p.c.LineTo(x, 57);
    }
    p.c.MoveTo(36, 82);
    p.c.LineTo(41, 80);
    p.c.LineTo(47, 82);
    p.c.MoveTo(53, 82);
    p.c.LineTo(58, 80);
    p.c.LineTo(64, 82);
    p.c.Stroke();
    // The cap style stays on the canvas, so it goes back to 0 here and again after the smile, or
    // later strokes would inherit it.
    p.c.LineCap(0);
    p.Circle(50, 52, 3.2f, Color::Hex(0xE63946));
    p.Circle(50, 62, 3.2f, Color::Hex(0x2FBF71));
    if (pen.front) {
        p.Oval(44, 28, 2.8f, 3.2f, WHITE);
        p.Oval(56, 28, 2.8f, 3.2f, WHITE);
        p.Stroke(WHITE, 2.2f);
        p.c.LineCap(1);
        p.c.BeginPath();
        // From 0.2 to 0.8 of PI the arc passes below its centre, from about (54.9, 34.5) down to y
        // 37 and up again, which makes a smile.
        p.c.Arc(50, 31, 6, PI * 0.2f, PI * 0.8f);
        p.c.Stroke();
        p.c.LineCap(0);
    }
    Cheeks(pen, 39, 61, 35, 3);
}

void Reindeer(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color brown = Color::Hex(0x9B6138), antler = Color::Hex(0x6B4226), tan = Color::Hex(0xE0B48A);
    // Branching antlers.
    p.Stroke(antler, 4);
    // Each antler is three segments: a beam from (40, 28) to (30, 6) and two branches starting on
    // it at y 13 and y 8. The right one mirrors x to 100 - x. Move a beam and its branch roots
    // must follow.
    p.RoundSegments(
        {40, 28, 30, 6, 33, 13, 20, 10, 31, 8, 38, 2, 60, 28, 70, 6, 67, 13, 80, 10, 69, 8, 62, 2});
    Feet(p, Color::Hex(0x4A2C18), 40, 60, 87, 7, 4);
    p.c.BeginPath();
    p.c.Ellipse(50, 72, 17, 15);
    Shade(p, brown, 44, 64, 26);
    p.Oval(50, 76, 9, 8, tan);
    for (int s : {-1, 1}) {
        p.c.BeginPath();
        p.c.Ellipse(50 + s * 18.0f, 32, 8, 4, s * 0.5f);
        Flat(p, brown);
    }
    p.c.BeginPath();
    p.c.Ellipse(50, 40, 17, 15);
    Shade(p, brown, 44, 32, 26);
    p.Circle(50, 58, 4, GOLD);
    if (pen.front) p.Oval(50, 48, 10, 7, tan);
    Eyes(pen, 43, 57, 36, 3, EyeKind::Big);
    if (pen.front) {
        // The nose comes after the muzzle, whose top edge it overlaps, and its highlight comes
        // last of all.
        p.Circle(50, 45, 5.5f, Color::Hex(0xE5383B));
        p.Circle(48.3f, 43.3f, 1.8f, WHITE);
    }
    Smile(pen, 50, 53, 3, 2);
}

void Elf(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color green = Color::Hex(0x2E9E4F), red = Color::Hex(0xD62828);
    Feet(p, green.Darker(0.2f), 39, 61, 87, 8, 4);
    // The tunic with its belt.
    p.c.BeginPath();
    p.c.MoveTo(37, 58);
    p.c.LineTo(63, 58);
    p.c.LineTo(70, 84);
    p.c.LineTo(30, 84);
    p.c.ClosePath();
    Shade(p, green, 44, 62, 30);
    p.Box(33, 72, 34, 4, 1, Color::Hex(0x2A2430));
    p.Box(46, 71, 8, 6, 1, GOLD);
    // Pointed ears, the face and the long hat bent over with its bell.
    for (int s : {-1, 1}) {
        // For s = -1 the points are (40, 42), (24, 34) and (38, 52). The two inner ones lie within
        // 14 of (50, 46), so the face circle drawn next hides the joint. The .0f matters: s is a
        // run-time int, and a braced float array refuses an int computed from it.
        const float ear[] = {50 + s * 10.0f, 42, 50 + s * 26.0f, 34, 50 + s * 12.0f, 52};
        p.c.BeginPath();
        p.c.Polygon(ear, 3);
        Flat(p, SKIN, 2);
    }
    p.c.BeginPath();
    p.c.Arc(50, 46, 14, 0, 2 * PI);
    Shade(p, SKIN, 45, 42, 18, 2.5f);
    p.c.BeginPath();
    p.c.MoveTo(34, 36);
    p.c.QuadTo(42, 4, 82, 10);
    p.c.QuadTo(60, 16, 66, 36);
    p.c.ClosePath();
    Shade(p, green, 50, 20, 34, 2.5f);
    // The brim spans y 32 to 39 and hides the hat's straight lower edge at 36, so it has to follow
    // the hat. The bell is placed on the tip at (82, 10).
    p.Box(32, 32, 36, 7, 3.5f, red);
    p.Circle(83, 11, 4.5f, GOLD);
    Eyes(pen, 45, 55, 46, 2.6f, EyeKind::Dot);
    Smile(pen, 50, 53, 3.5f, 2);
    Cheeks(pen, 41, 59, 51, 2.8f);
}

void Santa(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color red = Color::Hex(0xD62828);
    Feet(p, Color::Hex(0x222222), 40, 60, 87, 8, 4.5f);
    p.c.BeginPath();
    p.c.Ellipse(50, 68, 25, 19);
    Shade(p, red, 42, 58, 34);
    p.Box(25, 68, 50, 6, 1, Color::Hex(0x222222));
    p.Box(45, 66, 10, 10, 2, GOLD);
    // The dark box leaves a gold rim 3 wide at the sides and 2.5 above and below, turning the
    // plate into a buckle.
    p.Box(48, 68.5f, 4, 5, 1, Color::Hex(0x222222));
    // Face, beard, moustache and the hat that flops with its pompom.
    p.c.BeginPath();
    p.c.Arc(50, 38, 13, 0, 2 * PI);
    Shade(p, SKIN, 46, 34, 16, 2);
    if (pen.front) {
        Solid(
            p, WHITE, 48, 46, 20,
            [&] {
                p.c.Ellipse(50, 52, 15, 10);
                p.c.Arc(40, 48, 6, 0, 2 * PI);
                p.c.Arc(60, 48, 6, 0, 2 * PI);
            },
            1);
        p.Oval(45.5f, 45, 5, 3, WHITE);
        p.Oval(54.5f, 45, 5, 3, WHITE);
        p.Circle(50, 42, 2.6f, Color::Hex(0xF28482));
    }
    p.c.BeginPath();
    p.c.MoveTo(37, 31);
    p.c.QuadTo(48, 6, 72, 14);
    p.c.QuadTo(62, 18, 64, 31);
    p.c.ClosePath();
    Shade(p, red, 50, 18, 26, 2.5f);
    // The trim covers the hat's lower edge at y 31, and the pompom then covers its tip at (72,
    // 14).
    p.Box(34, 27, 32, 8, 4, WHITE);
    p.Circle(73, 16, 5, WHITE);
    Eyes(pen, 45, 55, 37, 2.6f, EyeKind::Happy);
    Cheeks(pen, 40, 60, 41, 2.6f);
}

void Pumpkin(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color orange = Color::Hex(0xF57C1F);
    // The curled stem and a leaf, then the three lobes in one outline.
    p.Stroke(Color::Hex(0x4E7A2A), 2.5f);
    p.c.BeginPath();
    p.c.MoveTo(54, 32);
    p.c.QuadTo(66, 22, 70, 30);
    p.c.Stroke();
    p.Box(46, 22, 8, 14, 2, Color::Hex(0x5E8C31));
    Solid(p, orange, 40, 44, 48, [&] {
        // The side lobes span x 16 to 50 and 50 to 84, meeting only at the middle. The centre
        // lobe, 32 to 68, bridges that seam.
        SubEllipse(p.c, 33, 62, 17, 25);
        SubEllipse(p.c, 67, 62, 17, 25);
        SubEllipse(p.c, 50, 62, 18, 27);
    });
    p.Stroke(Ink(orange).WithAlpha(140), 2);
    p.c.BeginPath();
    // This ellipse suggests the grooves between the lobes. Its half height of 26 keeps it just
    // within the centre lobe's 27.
    p.c.Ellipse(50, 62, 10, 26);
    p.c.Stroke();
    if (pen.front) {
        // The carved face, lit by the candle inside.
        const float eyeL[] = {34, 58, 46, 58, 40, 47}, eyeR[] = {54, 58, 66, 58, 60, 47};
        p.FillPolygon(eyeL, 3, CANDLE);
        p.FillPolygon(eyeR, 3, CANDLE);
        // The first seven points zigzag along the upper lip between y 68 and 73, and the last two
        // close the jaw at y 80. The count of 9 passed below must match the pairs listed here.
        const float mouth[] = {32, 68, 40, 72, 44, 68, 50, 73, 56, 68, 60, 72, 68, 68, 62, 80, 38, 80};
        p.FillPolygon(mouth, 9, CANDLE);
    }
}

void Bat(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color purple = Color::Hex(0x5B3C88), wing = Color::Hex(0x3A2557);
    // Wide wings with a scalloped trailing edge.
    for (int s : {-1, 1}) {
        p.c.BeginPath();
        p.c.MoveTo(50, 56);
        p.c.QuadTo(50 + s * 24.0f, 30, 50 + s * 44.0f, 36);
        // Going round from the wing tip, each curve's control point sits above the line between
        // its ends, which hollows the trailing edge into scallops. The body circle, drawn later,
        // covers the root at (50, 56).
        p.c.QuadTo(50 + s * 40.0f, 50, 50 + s * 44.0f, 60);
        p.c.QuadTo(50 + s * 34.0f, 56, 50 + s * 30.0f, 66);
        p.c.QuadTo(50 + s * 22.0f, 60, 50 + s * 16.0f, 72);
        p.c.ClosePath();
        Shade(p, wing, 50 + s * 30.0f, 40, 30, 2.5f);
    }
    Feet(p, Color::Hex(0x2A1A40), 44, 56, 86, 5, 3.5f);
    for (int s : {-1, 1}) {
        const float ear[] = {50 + s * 6.0f, 52, 50 + s * 12.0f, 36, 50 + s * 17.0f, 56};
        p.c.BeginPath();
        p.c.Polygon(ear, 3);
        Flat(p, purple);
    }
    p.c.BeginPath();
    p.c.Arc(50, 66, 17, 0, 2 * PI);
    Shade(p, purple, 44, 58, 24);
    Eyes(pen, 44, 56, 63, 3.4f, EyeKind::Glow, Color::Hex(0xFFE066));
    Smile(pen, 50, 73, 4, 2);
    // Fangs follow the smile and sit one unit higher, so they hang over the mouth line.
    Fangs(pen, 50, 72, 3);
}

void Ghost(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color sheet = Color::Hex(0xF3F0FF);
    // A floating sheet with little arms out and a wavy hem.
    Solid(p, sheet, 40, 30, 60, [&] {
        p.c.MoveTo(24, 46);
        p.c.Arc(50, 46, 26, PI, 2 * PI);
        p.c.LineTo(78, 80);
        // Five scoops lead from x 78 back to 22. A quadratic curve reaches only halfway to its
        // control point, so a control at y 88 dips the hem from 80 to 84.
        p.c.QuadTo(73, 88, 67, 80);
        p.c.QuadTo(61, 88, 56, 80);
        p.c.QuadTo(50, 88, 44, 80);
        p.c.QuadTo(39, 88, 33, 80);
        p.c.QuadTo(27, 88, 22, 80);
        p.c.ClosePath();
        SubEllipse(p.c, 20, 58, 9, 5, -0.5f);
        SubEllipse(p.c, 80, 58, 9, 5, 0.5f);
    });
    Eyes(pen, 41, 59, 46, 4.6f, EyeKind::Dot);
    if (pen.front) {
        p.Oval(50, 61, 5, 6, Color::Hex(0x3A2850));
        p.Oval(50, 64, 3, 2.5f, Color::Hex(0xFF7A9C));
    }
    Cheeks(pen, 33, 67, 55, 4);
}

void Mummy(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color wrap = Color::Hex(0xE6D8B5), line = Color::Hex(0xB09A6E);
    Feet(p, wrap.Darker(0.1f), 42, 58, 87, 7, 4);
    // A loose end of bandage flutters from the head.
    p.c.BeginPath();
    // The strip goes down before the body, which then hides its root near x 66 to 70.
    p.c.MoveTo(66, 28);
    p.c.QuadTo(82, 26, 88, 40);
    p.c.QuadTo(80, 36, 70, 36);
    p.c.ClosePath();
    Flat(p, wrap, 2);
    Solid(p, wrap, 42, 30, 56, [&] {
        p.c.RoundRect(30, 18, 40, 66, 18);
        SubEllipse(p.c, 28, 58, 7, 10, 0.3f);
        SubEllipse(p.c, 72, 58, 7, 10, -0.3f);
    });
    // Bandage wraps across the body.
    p.c.Save();
    p.c.BeginPath();
    // This repeats the body's rounded box and must change with it. The wrap lines run from x 28 to
    // 72, two units past either side, and the clip trims them flush to the curve.
    p.c.RoundRect(30, 18, 40, 66, 18);
    p.c.Clip();
    p.Stroke(line, 1.8f);
    p.RoundSegments({28, 30, 72, 24, 28, 54, 72, 48, 28, 62, 72, 70, 28, 76, 72, 72});
    p.c.Restore();
    // The gap the eyes peer through: one eye big, one small.
    p.Box(32, 34, 36, 12, 5, Color::Hex(0x3A2E25));
    if (pen.front) {
        // The eyes are placed by hand because their sizes differ, 4.5 against 3. Both pupils shift
        // down and to the right, so they look the same way.
        p.Oval(42, 40, 4.5f, 4.5f, WHITE);
        p.Oval(43, 41, 2.2f, 2.2f, INK);
        p.Oval(58, 40, 3, 3, WHITE);
        p.Oval(58.5f, 40.5f, 1.5f, 1.5f, INK);
    }
    Smile(pen, 50, 56, 3.5f, 2);
}

void Witch(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color purple = Color::Hex(0x6A3FA0), face = Color::Hex(0x9ADB72);
    Feet(p, Color::Hex(0x1E1A26), 42, 58, 87, 7, 4);
    // The dress, the green face with orange hair, then the great pointed hat.
    p.c.BeginPath();
    p.c.MoveTo(38, 58);
    p.c.LineTo(62, 58);
    p.c.LineTo(74, 84);
    p.c.LineTo(26, 84);
    p.c.ClosePath();
    Shade(p, purple, 44, 62, 32);
    // The hair is drawn before the face, which spans x 36 to 64 and covers the inner edge of each
    // lock.
    p.Box(30, 36, 8, 22, 3, Color::Hex(0xF28C28));
    p.Box(62, 36, 8, 22, 3, Color::Hex(0xF28C28));
    p.c.BeginPath();
    p.c.Arc(50, 46, 14, 0, 2 * PI);
    Shade(p, face, 46, 42, 18, 2.5f);
    p.c.BeginPath();
    p.c.MoveTo(34, 34);
    p.c.QuadTo(44, 22, 52, 4);
    p.c.QuadTo(60, 2, 70, 12);
    p.c.QuadTo(60, 12, 58, 16);
    p.c.LineTo(66, 34);
    p.c.ClosePath();
    Shade(p, purple, 48, 16, 30, 2.5f);
    p.c.BeginPath();
    // The brim hides the crown's lower edge at y 34 and reaches down to y 41, just above the eyes
    // at 45. The band and buckle have to come after it.
    p.c.Ellipse(50, 35, 34, 6);
    Flat(p, purple.Darker(0.2f));
    p.Box(36, 27, 28, 6, 1, Color::Hex(0xF28C28));
    p.Box(46, 26, 8, 8, 1.5f, GOLD);
    Eyes(pen, 44, 56, 45, 2.8f, EyeKind::Dot);
    Smile(pen, 50, 52, 4, 2);
    if (pen.front) p.Circle(56, 49, 1.6f, Color::Hex(0x4E8A3A));
}

void Vampire(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color cape = Color::Hex(0x2A2238), lining = Color::Hex(0xC1121F), face = Color::Hex(0xE8E4F2);
    Feet(p, Color::Hex(0x15121C), 42, 58, 87, 7, 4);
    // The cape with its tall collar, red inside.
    p.c.BeginPath();
    // The outline starts at one collar point, dips to the neckline at y 54 and climbs to the
    // other, so the collar stands up on both sides of the head.
    p.c.MoveTo(20, 32);
    p.c.LineTo(38, 54);
    p.c.LineTo(62, 54);
    p.c.LineTo(80, 32);
    p.c.LineTo(84, 84);
    p.c.LineTo(16, 84);
    p.c.ClosePath();
    Shade(p, cape, 40, 50, 44);
    // The right panel is the left one mirrored around x 50, so change them together.
    const float insideL[] = {22, 36, 38, 56, 34, 82, 20, 82}, insideR[] = {78, 36, 62, 56, 66, 82, 80, 82};
    p.FillPolygon(insideL, 4, lining);
    p.FillPolygon(insideR, 4, lining);
    p.Box(40, 54, 20, 30, 3, Color::Hex(0x1B1726));
    p.Circle(50, 60, 3.5f, GOLD);
    // Pointed ears, the pale face and the slick hair with its peak.
    for (int s : {-1, 1}) {
        const float ear[] = {50 + s * 12.0f, 40, 50 + s * 22.0f, 34, 50 + s * 13.0f, 50};
        p.c.BeginPath();
        p.c.Polygon(ear, 3);
        Flat(p, face, 2);
    }
    p.c.BeginPath();
    p.c.Ellipse(50, 44, 14, 15);
    Shade(p, face, 46, 40, 18, 2.5f);
    p.c.BeginPath();
    p.c.MoveTo(35, 42);
    p.c.QuadTo(34, 26, 50, 26);
    p.c.QuadTo(66, 26, 65, 42);
    // The hairline rises to y 34 over each eye and drops to y 40 between them, forming the peak.
    // The eyes are drawn afterwards so the hair cannot cover them.
    p.c.LineTo(58, 34);
    p.c.LineTo(50, 40);
    p.c.LineTo(42, 34);
    p.c.ClosePath();
    Flat(p, Color::Hex(0x1B1726), 1.5f);
    Eyes(pen, 44, 56, 45, 2.8f, EyeKind::Angry);
    Smile(pen, 50, 53, 4, 2);
    Fangs(pen, 50, 52, 3);
}

}  // namespace mr::gfx::chars

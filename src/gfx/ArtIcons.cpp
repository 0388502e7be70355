// The screens' square icons: settings and its switches, closing, locks, videos, the boosts, the
// board's buttons (recycling, catalogue, characters, skills, the wheel, the leaderboard).
#include <cmath>
#include <string>

#include "gfx/ArtPainter.h"

namespace mr::gfx {

namespace {

// Paints the square icons as vector shapes and puts them in an ArtTable under their names. Each
// painter works in a fixed space of about 100 by 100 units with y growing downwards, so no painter
// takes a size. Fill, stroke, shadow, line cap and current path are state held by the painter and
// its canvas p.c, so the order of calls matters: a style is set first, then a path is built and
// painted. Shapes are layered back to front, and shadows and round caps are switched off again
// once the parts that need them are done. AddIconArt is the entry point that registers the icons.
constexpr float PI = 3.14159265f;

void Gear(ArtPainter& p) {
    const Color body = Color::Hex(0xB0BEC5), dark = Color::Hex(0x455A64);
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Linear(0, 10, 0, 90, body.Lighter(0.4f), body.Darker(0.1f));
    p.c.BeginPath();
    // Sixteen flat segments alternate between radius 42 for a tooth and 30 for a gap, giving eight
    // teeth. Each spans 0.17 radians either side of its centre, less than half the PI / 8 step, so
    // neighbours never overlap and the short joins form the tooth flanks. For i = 0 the two
    // corners are about (91.4, 42.9) and (91.4, 57.1).
    for (int i = 0; i < 16; ++i) {
        const float a0 = i * PI / 8;
        const float r = i % 2 ? 30 : 42;
        p.c.LineTo(50 + r * std::cos(a0 - 0.17f), 50 + r * std::sin(a0 - 0.17f));
        p.c.LineTo(50 + r * std::cos(a0 + 0.17f), 50 + r * std::sin(a0 + 0.17f));
    }
    p.c.ClosePath();
    p.c.Fill();
    p.NoShadow();
    // The gear outline is still the current path here, so it is stroked without being rebuilt.
    // This must come before the hub circles.
    p.Stroke(dark, 3);
    p.c.Stroke();
    p.Circle(50, 50, 13, dark);
    p.Circle(50, 50, 8, Color::Hex(0xECEFF1));
}

// Without waves the area right of x = 54 stays empty, and the sound_off icon puts its red cross
// there.
void Speaker(ArtPainter& p, bool waves) {
    const Color ink = Color::Hex(0x2B1B3F);
    p.Linear(0, 28, 0, 72, Color::Hex(0xFFFFFF), Color::Hex(0xCFD8DC));
    const float body[] = {14, 36, 32, 36, 54, 16, 54, 84, 32, 64, 14, 64};
    p.c.BeginPath();
    // The count is in points, not floats: twelve numbers make six x, y pairs.
    p.c.Polygon(body, 6);
    p.c.Fill();
    p.Stroke(ink, 4);
    p.c.Stroke();
    if (waves) {
        p.c.LineCap(1);
        p.c.BeginPath();
        // Both waves share the centre (56, 50) and open 0.8 radians up and down. A separate
        // BeginPath for each keeps a line from joining the two arcs.
        p.c.Arc(56, 50, 14, -0.8f, 0.8f);
        p.c.Stroke();
        p.c.BeginPath();
        p.c.Arc(56, 50, 27, -0.8f, 0.8f);
        p.c.Stroke();
        p.c.LineCap(0);
    }
}

// The stems and the top edge are stroked first as one open line, then the beam is filled over them
// and outlined. Both styles are set once at the top and serve the beam and the note heads.
void Note(ArtPainter& p) {
    const Color ink = Color::Hex(0x2B1B3F);
    p.Fill(Color::Hex(0xFFFFFF));
    p.Stroke(ink, 4);
    p.c.BeginPath();
    p.c.MoveTo(36, 72);
    p.c.LineTo(36, 22);
    p.c.LineTo(80, 12);
    p.c.LineTo(80, 64);
    p.c.Stroke();
    p.c.BeginPath();
    p.c.MoveTo(36, 22);
    p.c.LineTo(80, 12);
    p.c.LineTo(80, 24);
    p.c.LineTo(36, 34);
    p.c.ClosePath();
    p.c.Fill();
    p.c.Stroke();
    for (float x : {26.0f, 70.0f}) {
        p.c.BeginPath();
        // Each head sits 2 units below the end of its stem: the left stem ends at y = 72 and its
        // head is at 74, the right one at 64 and 66.
        p.c.Ellipse(x, x < 50 ? 74 : 66, 12, 9, -0.4f);
        p.c.Fill();
        p.c.Stroke();
    }
}

void Phone(ArtPainter& p) {
    const Color ink = Color::Hex(0x2B1B3F);
    p.Box(32, 12, 36, 76, 8, Color::Hex(0x37474F));
    p.Box(36, 20, 28, 56, 3, Color::Hex(0x80DEEA));
    p.Circle(50, 82, 3, Color::Hex(0xB0BEC5));
    p.Stroke(ink, 4);
    p.c.LineCap(1);
    // The sign mirrors one zigzag to both sides of the phone, so the left one runs between x = 24
    // and 18 and the right one between 76 and 82, clear of the body at 32 to 68.
    for (int s : {-1, 1}) {
        p.c.BeginPath();
        p.c.MoveTo(50 + s * 26, 30);
        p.c.LineTo(50 + s * 32, 38);
        p.c.LineTo(50 + s * 26, 46);
        p.c.LineTo(50 + s * 32, 54);
        p.c.LineTo(50 + s * 26, 62);
        p.c.Stroke();
    }
    p.c.LineCap(0);
}

void Battery(ArtPainter& p) {
    const Color ink = Color::Hex(0x2B1B3F);
    p.Box(12, 30, 70, 40, 8, Color::Hex(0xFFFFFF));
    p.Stroke(ink, 4);
    p.c.BeginPath();
    // The body's rectangle is traced again with the same numbers to be outlined, so a change to
    // the box above must be repeated here.
    p.c.RoundRect(12, 30, 70, 40, 8);
    p.c.Stroke();
    p.Box(82, 42, 8, 16, 3, ink);
    p.Linear(0, 36, 0, 64, Color::Hex(0x9BE15D), Color::Hex(0x3E9E33));
    p.c.BeginPath();
    // The charge bar starts 6 units inside the body's left and top edges and covers 40 of the 58
    // units between equal margins, which shows a partly charged battery.
    p.c.RoundRect(18, 36, 40, 28, 4);
    p.c.Fill();
    p.Fill(Color::Hex(0xFFD447));
    const float bolt[] = {52, 24, 38, 52, 50, 52, 44, 76, 62, 44, 50, 44};
    p.c.BeginPath();
    p.c.Polygon(bolt, 6);
    p.c.Fill();
    p.Stroke(ink, 2.5f);
    p.c.Stroke();
}

void Globe(ArtPainter& p) {
    const Color ink = Color::Hex(0x1B4F72);
    p.Radial(40, 38, 4, 44, Color::Hex(0x9BE7FF), Color::Hex(0x2E86DE));
    p.c.BeginPath();
    p.c.Arc(50, 50, 38, 0, 2 * PI);
    p.c.Fill();
    p.Stroke(ink, 3);
    p.c.Stroke();
    p.c.BeginPath();
    p.c.Ellipse(50, 50, 16, 38);
    // Each MoveTo starts a new subpath, so the ellipse and the three lines are stroked together
    // without being joined. The upper and lower lines stop at x = 18 and 82 because the circle is
    // only about 33.5 units wide to each side at that height.
    p.c.MoveTo(12, 50);
    p.c.LineTo(88, 50);
    p.c.MoveTo(18, 32);
    p.c.LineTo(82, 32);
    p.c.MoveTo(18, 68);
    p.c.LineTo(82, 68);
    p.c.Stroke();
    // The badge comes last to cover the globe's lower right, and the caption is centred on it: 54
    // + 40 / 2 = 74 and 58 + 32 / 2 = 74.
    p.Box(54, 58, 40, 32, 8, Color::Hex(0xFFD447));
    p.Caption("文A", 74, 74, 17, Color::Hex(0x2B1B3F), Color::Hex(0xFFFFFF), 0);
}

void Close(ArtPainter& p) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Circle(50, 50, 42, Color::Hex(0xFFFFFF));
    p.NoShadow();
    p.Radial(40, 36, 4, 40, Color::Hex(0xFF8A80), Color::Hex(0xD32F2F));
    p.c.BeginPath();
    // Radius 35 over the white disc of radius 42 leaves a white ring 7 units wide.
    p.c.Arc(50, 50, 35, 0, 2 * PI);
    p.c.Fill();
    p.Stroke(Color::Hex(0xFFFFFF), 9);
    // Every four numbers are one segment, x and y of its start and then of its end, so these eight
    // make the two diagonals.
    p.RoundSegments({36, 36, 64, 64, 64, 36, 36, 64});
}

void Lock(ArtPainter& p) {
    p.Stroke(Color::Hex(0x78909C), 9);
    p.c.BeginPath();
    // The arc runs from the left over the top to the right. Its legs go down to y = 50 while the
    // body begins at 46, so the body, painted afterwards, hides their ends.
    p.c.Arc(50, 42, 18, PI, 0);
    p.c.LineTo(68, 50);
    p.c.MoveTo(32, 50);
    p.c.LineTo(32, 42);
    p.c.Stroke();
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Linear(0, 46, 0, 90, Color::Hex(0xFFE082), Color::Hex(0xF9A825));
    p.c.BeginPath();
    p.c.RoundRect(22, 46, 56, 42, 8);
    p.c.Fill();
    p.NoShadow();
    p.Stroke(Color::Hex(0xA66F00), 3);
    p.c.Stroke();
    p.Circle(50, 62, 6, Color::Hex(0x5D4037));
    p.Box(47, 62, 6, 14, 2, Color::Hex(0x5D4037));
}

void Video(ArtPainter& p) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Linear(0, 22, 0, 78, Color::Hex(0xFF8A65), Color::Hex(0xE64A19));
    p.c.BeginPath();
    p.c.RoundRect(8, 22, 64, 56, 10);
    p.c.Fill();
    p.NoShadow();
    // The lens begins at x = 72, exactly where the camera body ends (8 + 64).
    const float lens[] = {72, 40, 94, 26, 94, 74, 72, 60};
    p.FillPolygon(lens, 4, Color::Hex(0xE64A19));
    const float play[] = {32, 36, 54, 50, 32, 64};
    p.FillPolygon(play, 3, Color::Hex(0xFFFFFF));
}

void SpeedUp(ArtPainter& p) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Linear(0, 14, 0, 86, Color::Hex(0xFFF176), Color::Hex(0xFF9800));
    // The triangles overlap: the first has its tip at 52 and the second starts at 46. All fills
    // are done before any outline, as a single loop would let the second fill cover the outline of
    // the first tip.
    for (float x : {8.0f, 46.0f}) {
        const float tri[] = {x, 14, x + 44, 50, x, 86};
        p.c.BeginPath();
        p.c.Polygon(tri, 3);
        p.c.Fill();
    }
    p.NoShadow();
    p.Stroke(Color::Hex(0xB35C00), 3);
    for (float x : {8.0f, 46.0f}) {
        const float tri[] = {x, 14, x + 44, 50, x, 86};
        p.c.BeginPath();
        p.c.Polygon(tri, 3);
        p.c.Stroke();
    }
}

void Bin(ArtPainter& p) {
    const Color ink = Color::Hex(0x263238);
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Linear(0, 30, 0, 90, Color::Hex(0x90A4AE), Color::Hex(0x546E7A));
    p.c.BeginPath();
    p.c.MoveTo(24, 30);
    p.c.LineTo(76, 30);
    p.c.LineTo(70, 88);
    p.c.LineTo(30, 88);
    p.c.ClosePath();
    p.c.Fill();
    p.NoShadow();
    p.Stroke(ink, 3);
    p.c.Stroke();
    p.Box(16, 20, 68, 10, 4, Color::Hex(0x78909C));
    p.Box(40, 12, 20, 8, 3, Color::Hex(0x78909C));
    p.Stroke(Color::Hex(0xCFD8DC), 4);
    p.c.LineCap(1);
    p.c.BeginPath();
    // The three grooves are separate subpaths of one path, so the single Stroke after the loop
    // paints them all.
    for (float x : {38.0f, 50.0f, 62.0f}) {
        p.c.MoveTo(x, 40);
        p.c.LineTo(x, 78);
    }
    p.c.Stroke();
    p.c.LineCap(0);
}

void Book(ArtPainter& p) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Box(16, 14, 68, 76, 8, Color::Hex(0x8E24AA));
    p.NoShadow();
    p.Box(24, 14, 60, 70, 6, Color::Hex(0xAB47BC));
    p.Box(24, 80, 58, 8, 2, Color::Hex(0xFFF8E1));
    // The spine is painted after both covers and the pages so that it overlaps their left edges.
    p.Box(16, 14, 10, 76, 4, Color::Hex(0x6A1B9A));
    p.Fill(Color::Hex(0xFFD447));
    p.StarPath(54, 46, 18, 8);
    p.c.Fill();
    p.Gloss(30, 18, 40, 10, 0.35f);
}

void Person(ArtPainter& p) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Linear(0, 50, 0, 92, Color::Hex(0x64B5F6), Color::Hex(0x1E88E5));
    p.c.BeginPath();
    p.c.MoveTo(16, 92);
    p.c.QuadTo(16, 56, 50, 56);
    p.c.QuadTo(84, 56, 84, 92);
    p.c.ClosePath();
    p.c.Fill();
    p.Radial(44, 24, 2, 26, Color::Hex(0xFFE0B2), Color::Hex(0xF6B26B));
    p.c.BeginPath();
    p.c.Arc(50, 32, 22, 0, 2 * PI);
    p.c.Fill();
    p.NoShadow();
    p.Circle(42, 32, 3, Color::Hex(0x2B1B3F));
    p.Circle(58, 32, 3, Color::Hex(0x2B1B3F));
}

void Skill(ArtPainter& p) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Linear(0, 8, 0, 92, Color::Hex(0xB388FF), Color::Hex(0x651FFF));
    p.c.BeginPath();
    p.c.MoveTo(50, 6);
    p.c.LineTo(88, 28);
    p.c.LineTo(88, 72);
    p.c.LineTo(50, 94);
    p.c.LineTo(12, 72);
    p.c.LineTo(12, 28);
    p.c.ClosePath();
    p.c.Fill();
    p.NoShadow();
    p.Stroke(Color::Hex(0x311B92), 3);
    p.c.Stroke();
    const float arrow[] = {50, 22, 74, 50, 60, 50, 60, 76, 40, 76, 40, 50, 26, 50};
    p.FillPolygon(arrow, 7, Color::Hex(0xFFFFFF));
}

void Wheel(ArtPainter& p) {
    // One colour for each slice. The length, the two loops below and the PI / 4 step all assume
    // eight slices and have to change together.
    static constexpr uint32_t SLICES[8] = {0xFF5252, 0xFFD740, 0x69F0AE, 0x40C4FF,
                                           0xFF5252, 0xFFD740, 0x69F0AE, 0xB388FF};
    p.Shadow(4, 0, 3, Color{0, 0, 0, 90});
    p.Circle(50, 50, 44, Color::Hex(0x5D4037));
    p.NoShadow();
    for (int i = 0; i < 8; ++i) {
        p.Fill(Color::Hex(SLICES[i]));
        p.c.BeginPath();
        // Starting at the centre before the arc turns it into a full wedge; the arc alone would
        // fill only the sliver between its ends.
        p.c.MoveTo(50, 50);
        p.c.Arc(50, 50, 38, i * PI / 4, (i + 1) * PI / 4);
        p.c.ClosePath();
        p.c.Fill();
    }
    for (int i = 0; i < 8; ++i) {
        const float a = i * PI / 4;
        // The lamps sit on the slice boundaries at radius 41, midway between the slices' edge at
        // 38 and the rim at 44. With a radius of 2.6 they stay inside the brown ring.
        p.Circle(50 + 41 * std::cos(a), 50 + 41 * std::sin(a), 2.6f, Color::Hex(0xFFF59D));
    }
    p.Circle(50, 50, 9, Color::Hex(0xFFFFFF));
    // The pointer is drawn last, over the topmost lamp, and its tip at y = 16 reaches 4 units into
    // the slices.
    const float pin[] = {44, 2, 56, 2, 50, 16};
    p.FillPolygon(pin, 3, Color::Hex(0xE53935));
}

void Trophy(ArtPainter& p) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Linear(0, 10, 0, 60, Color::Hex(0xFFF176), Color::Hex(0xF9A825));
    p.c.BeginPath();
    p.c.MoveTo(26, 12);
    p.c.LineTo(74, 12);
    p.c.QuadTo(74, 60, 50, 62);
    p.c.QuadTo(26, 60, 26, 12);
    p.c.Fill();
    p.NoShadow();
    p.Stroke(Color::Hex(0xF9A825), 6);
    p.c.BeginPath();
    // The left handle goes from 90 to 270 degrees and the right one from -90 to 90, so each is the
    // half circle that faces away from the cup.
    p.c.Arc(24, 28, 12, PI * 0.5f, PI * 1.5f);
    p.c.Stroke();
    p.c.BeginPath();
    p.c.Arc(76, 28, 12, -PI * 0.5f, PI * 0.5f);
    p.c.Stroke();
    p.Box(44, 60, 12, 16, 2, Color::Hex(0xF9A825));
    p.Box(30, 76, 40, 14, 4, Color::Hex(0x6D4C41));
    p.Fill(Color::Hex(0xFFFFFF, 200));
    p.StarPath(50, 32, 11, 5);
    p.c.Fill();
}

}  // namespace

// Shows two discs flowing into one star. It stands outside the unnamed namespace because
// AutoMergeFace in ArtInterface.cpp paints it too, scaled onto a button. It resets the line cap
// but leaves its own fill and stroke set, so later drawing must choose its own.
void AutoMergeIcon(ArtPainter& p) {
    const Color ink = Color::Hex(0x1B5E20);
    p.Circle(24, 30, 16, Color::Hex(0x7BD3F7));
    p.Circle(24, 70, 16, Color::Hex(0x7BD3F7));
    p.Stroke(ink, 3);
    p.c.BeginPath();
    p.c.Arc(24, 30, 16, 0, 2 * PI);
    p.c.Stroke();
    p.c.BeginPath();
    p.c.Arc(24, 70, 16, 0, 2 * PI);
    p.c.Stroke();
    p.Stroke(Color::Hex(0xFFFFFF), 6);
    p.c.LineCap(1);
    p.c.BeginPath();
    p.c.MoveTo(42, 32);
    // Both curves share the control point (56, 50) and the end (66, 50), so they arrive level and
    // merge. The star, whose centre is at 78, then covers the join.
    p.c.QuadTo(56, 50, 66, 50);
    p.c.MoveTo(42, 68);
    p.c.QuadTo(56, 50, 66, 50);
    p.c.Stroke();
    p.c.LineCap(0);
    p.Fill(Color::Hex(0xFFD447));
    p.StarPath(78, 50, 18, 8);
    p.c.Fill();
    p.Stroke(Color::Hex(0xB38600), 2.5f);
    p.c.Stroke();
}

void AddIconArt(ArtTable& t) {
    AddSquareIcon(t, "icon_settings", Gear);
    AddSquareIcon(t, "icon_sound", [](ArtPainter& p) { Speaker(p, true); });
    // The cross spans x = 64 to 88, to the right of the speaker body, which is why the waves are
    // left out.
    AddSquareIcon(t, "icon_sound_off", [](ArtPainter& p) {
        Speaker(p, false);
        p.Stroke(Color::Hex(0xE53935), 7);
        p.RoundSegments({64, 36, 88, 64, 88, 36, 64, 64});
    });
    AddSquareIcon(t, "icon_music", Note);
    AddSquareIcon(t, "icon_vibration", Phone);
    AddSquareIcon(t, "icon_battery", Battery);
    AddSquareIcon(t, "icon_language", Globe);
    AddSquareIcon(t, "icon_close", Close);
    AddSquareIcon(t, "icon_lock", Lock);
    AddSquareIcon(t, "icon_video", Video);
    AddSquareIcon(t, "icon_speedup", SpeedUp);
    AddSquareIcon(t, "icon_automerge", AutoMergeIcon);
    AddSquareIcon(t, "icon_recycle", Bin);
    AddSquareIcon(t, "icon_catalogue", Book);
    AddSquareIcon(t, "icon_character", Person);
    AddSquareIcon(t, "icon_skill", Skill);
    AddSquareIcon(t, "icon_wheel", Wheel);
    AddSquareIcon(t, "icon_leaderboard", Trophy);
    // A red slash laid over an icon whose switch is off.
    AddSquareIcon(t, "icon_off", [](ArtPainter& p) {
        p.Stroke(Color::Hex(0xFFFFFF), 14);
        p.c.LineCap(1);
        p.c.BeginPath();
        p.c.MoveTo(18, 18);
        p.c.LineTo(82, 82);
        p.c.Stroke();
        // The same path is stroked again, narrower: 8 over 14 leaves a white border 3 units wide
        // on each side, which sets the slash off from the icon beneath.
        p.Stroke(Color::Hex(0xE53935), 8);
        p.c.Stroke();
        p.c.LineCap(0);
    });
}

}  // namespace mr::gfx

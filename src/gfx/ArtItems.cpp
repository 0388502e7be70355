// Currencies, gift boxes, tickets, stars and the small pieces of reward screens.
#include <cmath>
#include <string>

#include "gfx/ArtPainter.h"

namespace mr::gfx {

namespace {

// Paints coins, gems, gift boxes, tickets, stars and small pointers and markers, and registers
// them by name through AddItemArt. As with the other square icons, coordinates are fixed in a
// space of about 100 by 100 units. Variants share one painter: colours, an open or lit flag and an
// emblem number select the look, and GiftBox is itself assembled from Ribbon and Bow and reused by
// FlyBox. Moved or tilted parts are wrapped in Save and Restore so that their transforms do not
// reach what is drawn next.
constexpr float PI = 3.14159265f;

void Coin(ArtPainter& p) {
    p.Shadow(4, 0, 3, Color{0, 0, 0, 90});
    p.Circle(50, 50, 44, Color::Hex(0xC98A00));
    p.NoShadow();
    p.Radial(38, 34, 4, 46, Color::Hex(0xFFF3A0), Color::Hex(0xF2B705));
    p.c.BeginPath();
    // The face is 2 units higher than the rim disc and 4 smaller, so the rim shows 2 units at the
    // top and 6 at the bottom, which reads as thickness.
    p.c.Arc(50, 48, 40, 0, 2 * PI);
    p.c.Fill();
    p.Stroke(Color::Hex(0xD08C00), 4);
    p.c.BeginPath();
    p.c.Arc(50, 48, 30, 0, 2 * PI);
    p.c.Stroke();
    p.Fill(Color::Hex(0xE09A00));
    // A darker, slightly larger star lies 2 units below the light one, and the part left showing
    // makes the light star look raised.
    p.StarPath(50, 49, 20, 9);
    p.c.Fill();
    p.Fill(Color::Hex(0xFFE577));
    p.StarPath(50, 47, 18, 8);
    p.c.Fill();
    p.Gloss(26, 16, 30, 14, 0.6f);
}

// The whole outline is filled with the dark tone first and the facets are laid on top with small
// gaps, so the dark base shows through as the edges between them. No facet is drawn on the right,
// which leaves that side in shade.
void Gem(ArtPainter& p, uint32_t light, uint32_t mid, uint32_t dark) {
    const float outline[] = {30, 18, 70, 18, 92, 40, 50, 92, 8, 40};
    p.Shadow(5, 0, 3, Color{0, 0, 0, 90});
    p.FillPolygon(outline, 5, Color::Hex(dark));
    p.NoShadow();
    // Facets: top table, crown sides, pavilion.
    const float table[] = {34, 22, 66, 22, 76, 40, 24, 40};
    p.Linear(0, 20, 0, 40, Color::Hex(light), Color::Hex(mid));
    p.c.BeginPath();
    p.c.Polygon(table, 4);
    p.c.Fill();
    const float left[] = {12, 42, 24, 42, 50, 86};
    p.FillPolygon(left, 3, Color::Hex(mid));
    const float centre[] = {24, 42, 76, 42, 50, 86};
    p.Linear(0, 42, 0, 86, Color::Hex(light), Color::Hex(mid));
    p.c.BeginPath();
    p.c.Polygon(centre, 3);
    p.c.Fill();
    p.Stroke(Color::Hex(0xFFFFFF, 200), 2);
    p.c.BeginPath();
    p.c.Polygon(outline, 5);
    p.c.Stroke();
    p.Fill(Color::Hex(0xFFFFFF, 230));
    p.StarPath(38, 30, 7, 1.8f, 4);
    p.c.Fill();
}

// Both colours are plain 0xRRGGBB values; GiftBox turns them into Color and derives its lighter
// and darker shades from them.
struct BoxLook {
    uint32_t body, ribbon;
};

// The gradient runs across the strip's width, from x to x + w, so the body and lid pieces shade
// alike although their heights differ.
void Ribbon(ArtPainter& p, Color ribbon, float x, float y, float w, float h) {
    p.Linear(x, 0, x + w, 0, ribbon.Lighter(0.2f), ribbon.Darker(0.15f));
    p.c.BeginPath();
    p.c.Rect(x, y, w, h);
    p.c.Fill();
}

void Bow(ArtPainter& p, Color ribbon, float cx, float cy) {
    // The sign mirrors one loop about cx. Each loop starts and ends at the centre, and the knot is
    // painted last to hide where they meet.
    for (int s : {-1, 1}) {
        p.Linear(cx, cy - 14, cx, cy + 6, ribbon.Lighter(0.25f), ribbon.Darker(0.2f));
        p.c.BeginPath();
        p.c.MoveTo(cx, cy);
        p.c.BezierTo(cx + s * 6, cy - 20, cx + s * 24, cy - 16, cx + s * 18, cy - 2);
        p.c.QuadTo(cx + s * 10, cy + 4, cx, cy);
        p.c.Fill();
        p.Stroke(ribbon.Darker(0.45f), 1.8f);
        p.c.Stroke();
    }
    p.Circle(cx, cy, 5, ribbon.Darker(0.1f));
}

// A gift box; `open` lifts and tilts the lid and lets light out.
void GiftBox(ArtPainter& p, const BoxLook& look, bool open, int emblem) {
    const Color body = Color::Hex(look.body), ribbon = Color::Hex(look.ribbon);
    p.GroundShadow(50, 92, 38, 6);
    if (open) {
        // The glow and rays go down before the box, so the body hides their lower part and the
        // light seems to come out of it.
        p.Radial(50, 44, 4, 52, Color::Hex(0xFFF8C0, 240), Color::Hex(0xFFE066, 0));
        p.c.BeginPath();
        p.c.Arc(50, 44, 52, 0, 2 * PI);
        p.c.Fill();
        p.Fill(Color::Hex(0xFFF6B0, 160));
        for (int i = 0; i < 7; ++i) {
            // Seven rays have six gaps, hence the division by 6. The angles run from 1.1 PI to 1.9
            // PI, the upper half as y grows downwards, and i = 3 gives 1.5 PI, straight up.
            const float a = PI * (1.1f + i * 0.8f / 6);
            p.c.BeginPath();
            p.c.MoveTo(50, 50);
            p.c.LineTo(50 + 60 * std::cos(a - 0.06f), 50 + 60 * std::sin(a - 0.06f));
            p.c.LineTo(50 + 60 * std::cos(a + 0.06f), 50 + 60 * std::sin(a + 0.06f));
            p.c.ClosePath();
            p.c.Fill();
        }
    }
    // Body.
    p.Linear(0, 46, 0, 90, body.Lighter(0.15f), body.Darker(0.25f));
    p.c.BeginPath();
    p.c.RoundRect(16, 46, 68, 44, 6);
    p.c.Fill();
    p.Stroke(body.Darker(0.5f), 2.5f);
    p.c.Stroke();
    Ribbon(p, ribbon, 43, 46, 14, 44);
    if (open) p.Box(20, 46, 60, 6, 2, body.Darker(0.55f));  // the dark inside
    // Lid.
    p.c.Save();
    if (open) {
        // Canvas transforms reach the points in reverse order: the lid is first shifted by (-4,
        // -14), then turned about (18, 30) by roughly 26 degrees, which raises its right end.
        p.c.Translate(18, 30);
        p.c.Rotate(-0.45f);
        p.c.Translate(-18, -30);
        p.c.Translate(-4, -14);
    }
    p.Linear(0, 32, 0, 48, body.Lighter(0.3f), body.Darker(0.05f));
    p.c.BeginPath();
    p.c.RoundRect(10, 32, 80, 17, 5);
    p.c.Fill();
    p.Stroke(body.Darker(0.5f), 2.5f);
    p.c.Stroke();
    Ribbon(p, ribbon, 43, 32, 14, 17);
    Bow(p, ribbon, 50, 31);
    p.c.Restore();
    p.Gloss(20, 50, 18, 8, 0.4f);
    // Emblems: 1 a star (paid box), 2 a parachute (air drop), 3 crossed swords (battle).
    if (emblem == 1 && !open) {
        // An open box gets no emblem. Value 2 matches neither test here, as FlyBox paints the
        // parachute itself.
        p.Fill(Color::Hex(0xFFE066));
        p.StarPath(30, 70, 8, 3.5f);
        p.c.Fill();
    }
    if (emblem == 3 && !open) {
        p.Stroke(Color::Hex(0xF1F5FF), 3.5f);
        p.RoundSegments({22, 80, 38, 60, 38, 80, 22, 60});
    }
}

// The cords are painted first so that the canopy covers their upper ends.
void Parachute(ArtPainter& p) {
    p.Stroke(Color::Hex(0x8D6E63), 1.5f);
    p.c.BeginPath();
    for (float x : {14.0f, 38.0f, 62.0f, 86.0f}) {
        p.c.MoveTo(x, 22);
        // The two left cords meet at x = 22 and the two right ones at 78.
        p.c.LineTo(x < 50 ? 22 : 78, 38);
    }
    p.c.Stroke();
    p.Linear(0, 0, 0, 24, Color::Hex(0xFF6B6B), Color::Hex(0xD63A3A));
    p.c.BeginPath();
    p.c.MoveTo(8, 24);
    // The control point lies far above the picture, but a quadratic curve goes only halfway to it,
    // so the top of the canopy is at y = 5. The four curves that follow scallop the lower edge in
    // steps of 21.
    p.c.QuadTo(50, -14, 92, 24);
    p.c.QuadTo(80, 18, 71, 24);
    p.c.QuadTo(60, 18, 50, 24);
    p.c.QuadTo(40, 18, 29, 24);
    p.c.QuadTo(20, 18, 8, 24);
    p.c.Fill();
    p.Fill(Color::Hex(0xFFFFFF, 200));
    p.c.BeginPath();
    p.c.MoveTo(40, 6);
    p.c.QuadTo(50, 4, 60, 6);
    p.c.LineTo(56, 22);
    p.c.LineTo(44, 22);
    p.c.ClosePath();
    p.c.Fill();
}

void FlyBox(ArtPainter& p, bool open) {
    if (!open) {
        Parachute(p);
        p.c.Save();
        p.c.Translate(22, 34);
        // The smaller box stays centred, as 22 + 50 * 0.56 = 50, and its bottom edge stays near y
        // = 90, as 34 + 90 * 0.62 = 89.8.
        p.c.Scale(0.56f, 0.62f);
        GiftBox(p, {0x29B6F6, 0xFFD54F}, false, 2);
        p.c.Restore();
        return;
    }
    // Once open, the box is drawn at full size and without its parachute.
    GiftBox(p, {0x29B6F6, 0xFFD54F}, true, 2);
}

void Ticket(ArtPainter& p, bool battle) {
    const Color base = Color::Hex(battle ? 0xE63946 : 0xFFC83D);
    const Color dark = base.Darker(0.45f);
    p.c.Save();
    // Moving the centre to the origin, turning and moving back tilts the ticket about its own
    // middle, by about 10 degrees.
    p.c.Translate(50, 50);
    p.c.Rotate(-0.18f);
    p.c.Translate(-50, -50);
    p.Shadow(5, 0, 3, Color{0, 0, 0, 90});
    p.Linear(0, 24, 0, 76, base.Lighter(0.3f), base.Darker(0.1f));
    p.c.BeginPath();
    p.c.MoveTo(10, 26);
    p.c.LineTo(90, 26);
    p.c.LineTo(90, 42);
    // The final true makes the arc run anticlockwise, so it bites into the ticket as a notch from
    // y = 42 to 58; the other direction would bulge outwards. The left edge does the same.
    p.c.Arc(90, 50, 8, -PI / 2, PI / 2, true);
    p.c.LineTo(90, 74);
    p.c.LineTo(10, 74);
    p.c.LineTo(10, 58);
    p.c.Arc(10, 50, 8, PI / 2, -PI / 2, true);
    p.c.ClosePath();
    p.c.Fill();
    p.NoShadow();
    p.Stroke(dark, 2.5f);
    p.c.Stroke();
    // Perforation.
    p.Stroke(dark.WithAlpha(150), 2);
    p.c.BeginPath();
    // Gives six dashes, at y = 30, 37, 44, 51, 58 and 65, each 3.5 long with an equal gap. They
    // split off the stub on the left, which carries the small star.
    for (float y = 30; y < 72; y += 7) {
        p.c.MoveTo(30, y);
        p.c.LineTo(30, y + 3.5f);
    }
    p.c.Stroke();
    if (battle) {
        p.Stroke(Color::Hex(0xFFFFFF), 4);
        p.RoundSegments({48, 64, 72, 36, 72, 64, 48, 36});
        p.Fill(Color::Hex(0xFFD447));
        p.StarPath(20, 50, 6, 2.6f);
        p.c.Fill();
    } else {
        p.Fill(Color::Hex(0xFFFFFF));
        p.StarPath(60, 50, 15, 6.5f);
        p.c.Fill();
        p.Fill(Color::Hex(0xFF8F00));
        p.StarPath(20, 50, 6, 2.6f);
        p.c.Fill();
    }
    p.Gloss(16, 28, 40, 10, 0.5f);
    p.c.Restore();
}

void Star(ArtPainter& p, bool lit) {
    // The casts keep the chosen alpha an 8-bit value; a run-time choice between plain ints would
    // count as narrowing inside braces if the field is that small.
    p.Shadow(4, 0, 3, Color{0, 0, 0, lit ? uint8_t(90) : uint8_t(40)});
    if (lit)
        p.Linear(0, 8, 0, 92, Color::Hex(0xFFF59D), Color::Hex(0xFFA000));
    else
        p.Fill(Color::Hex(0x3C3553));
    p.StarPath(50, 54, 46, 21);
    p.c.Fill();
    p.NoShadow();
    p.Stroke(lit ? Color::Hex(0xC77800) : Color::Hex(0x221D33), 3);
    // Outlines the star path built above, so the glint, which starts a path of its own, has to
    // come after it.
    p.c.Stroke();
    if (lit) {
        p.Fill(Color::Hex(0xFFFFFF, 160));
        p.StarPath(42, 42, 12, 5, 4);
        p.c.Fill();
    }
}

void LightRays(ArtPainter& p) {
    for (int i = 0; i < 12; ++i) {
        const float a = i * PI / 6;
        // The gradient is fully transparent at radius 50, where the wedges end, so their outer
        // edge does not show. Twelve wedges 0.26 radians wide on a PI / 6 step leave gaps of
        // nearly the same width.
        p.Radial(50, 50, 4, 50, Color::Hex(0xFFF3B0, 200), Color::Hex(0xFFE066, 0));
        p.c.BeginPath();
        p.c.MoveTo(50, 50);
        p.c.Arc(50, 50, 50, a - 0.13f, a + 0.13f);
        p.c.ClosePath();
        p.c.Fill();
    }
}

void Hand(ArtPainter& p) {
    p.Shadow(4, 2, 3, Color{0, 0, 0, 100});
    p.Fill(Color::Hex(0xFFFFFF));
    p.Stroke(Color::Hex(0x2B1B3F), 3);
    p.c.BeginPath();
    p.c.MoveTo(36, 14);
    p.c.QuadTo(44, 6, 50, 14);
    p.c.LineTo(50, 44);
    p.c.QuadTo(58, 38, 64, 46);
    p.c.QuadTo(72, 42, 76, 52);
    p.c.QuadTo(86, 50, 86, 62);
    p.c.LineTo(84, 78);
    p.c.QuadTo(80, 92, 64, 92);
    p.c.LineTo(50, 92);
    p.c.QuadTo(40, 92, 32, 80);
    p.c.LineTo(20, 62);
    p.c.QuadTo(18, 52, 28, 54);
    p.c.LineTo(36, 62);
    p.c.ClosePath();
    p.c.Fill();
    p.NoShadow();
    // Strokes the same hand outline after the shadow is off, so only the fill casts one.
    p.c.Stroke();
}

void Dot(ArtPainter& p) {
    p.Shadow(3, 0, 2, Color{0, 0, 0, 90});
    p.Circle(50, 50, 42, Color::Hex(0xFFFFFF));
    p.NoShadow();
    p.Radial(40, 38, 4, 40, Color::Hex(0xFF8A80), Color::Hex(0xE53935));
    p.c.BeginPath();
    // Radius 34 over the white disc of 42 leaves a ring 8 units wide.
    p.c.Arc(50, 50, 34, 0, 2 * PI);
    p.c.Fill();
    p.Caption("!", 50, 52, 46, Color::Hex(0xFFFFFF), Color::Hex(0xB71C1C), 2);
}

}  // namespace

void AddItemArt(ArtTable& t) {
    AddSquareIcon(t, "coin", Coin);
    AddSquareIcon(t, "gem", [](ArtPainter& p) { Gem(p, 0xFFB3E6, 0xFF4FB8, 0xB0127A); });
    AddSquareIcon(t, "gem_blue", [](ArtPainter& p) { Gem(p, 0xB3F0FF, 0x37B6FF, 0x0F5FA8); });
    // The closed and open pictures of a box repeat the same colours and emblem, so an edit to one
    // belongs in the other too. FlyBox holds its colours itself, in both of its branches.
    AddSquareIcon(t, "box_free", [](ArtPainter& p) { GiftBox(p, {0x5BD13A, 0xFFD447}, false, 0); });
    AddSquareIcon(t, "box_free_open", [](ArtPainter& p) { GiftBox(p, {0x5BD13A, 0xFFD447}, true, 0); });
    AddSquareIcon(t, "box_purchase", [](ArtPainter& p) { GiftBox(p, {0x7E57C2, 0xFFC107}, false, 1); });
    AddSquareIcon(t, "box_purchase_open", [](ArtPainter& p) { GiftBox(p, {0x7E57C2, 0xFFC107}, true, 1); });
    AddSquareIcon(t, "box_fly", [](ArtPainter& p) { FlyBox(p, false); });
    AddSquareIcon(t, "box_fly_open", [](ArtPainter& p) { FlyBox(p, true); });
    AddSquareIcon(t, "box_battle", [](ArtPainter& p) { GiftBox(p, {0xE53935, 0x263238}, false, 3); });
    AddSquareIcon(t, "box_battle_open", [](ArtPainter& p) { GiftBox(p, {0xE53935, 0x263238}, true, 3); });
    AddSquareIcon(t, "juan", [](ArtPainter& p) { Ticket(p, false); });
    AddSquareIcon(t, "juan_battle", [](ArtPainter& p) { Ticket(p, true); });
    AddSquareIcon(t, "star_on", [](ArtPainter& p) { Star(p, true); });
    AddSquareIcon(t, "star_off", [](ArtPainter& p) { Star(p, false); });
    AddSquareIcon(t, "light_rays", LightRays);
    AddSquareIcon(t, "hand", Hand);
    AddSquareIcon(t, "dot", Dot);
}

}  // namespace mr::gfx

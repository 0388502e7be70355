// The casino (a die, a poker chip, a playing card, a roulette wheel, a slot machine and a pot of
// gold, in felt green, red, black and gold) and the jungle (a frog, a parrot, a tiger, a gorilla
// and the lion who is its king).
#include <cmath>

#include "gfx/ArtCharacterKit.h"

namespace mr::gfx::chars {

namespace {
const Color INK = Color::Hex(FACE_INK);
const Color WHITE = Color::Hex(0xFFFFFF);
const Color GOLD = Color::Hex(0xF2B705);
const Color CASINO_RED = Color::Hex(0xD81E3C);

void Heart(ArtPainter& p, float x, float y, float s, Color col) {
    p.Fill(col);
    p.c.BeginPath();
    p.c.MoveTo(x, y + s);
    p.c.BezierTo(x - s * 1.6f, y, x - s * 0.9f, y - s * 1.1f, x, y - s * 0.4f);
    p.c.BezierTo(x + s * 0.9f, y - s * 1.1f, x + s * 1.6f, y, x, y + s);
    p.c.ClosePath();
    p.c.Fill();
}

// A "7" as a shape (the pictures carry no text).
void Seven(ArtPainter& p, float x, float y, float s, Color col) {
    const float xy[] = {x - s,        y - s, x + s,        y - s,         x + s * 0.1f, y + s,
                        x - s * 0.5f, y + s, x + s * 0.3f, y - s * 0.45f, x - s,        y - s * 0.45f};
    p.FillPolygon(xy, 6, col);
}
}  // namespace

void Dice(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color ivory = Color::Hex(0xFAFAFA);
    // Seen from above and to the right: the top face with one pip, the side with two, then the
    // front with four red pips.
    const float top[] = {20, 36, 72, 36, 86, 24, 34, 24};
    p.c.BeginPath();
    p.c.Polygon(top, 4);
    Flat(p, Color::Hex(0xF1EDF5), 2.5f);
    p.Oval(53, 30, 4, 2.2f, CASINO_RED);
    const float side[] = {72, 38, 86, 26, 86, 76, 72, 88};
    p.c.BeginPath();
    p.c.Polygon(side, 4);
    Flat(p, Color::Hex(0xD9D3E0), 2.5f);
    p.Oval(77, 50, 2, 3.5f, INK);
    p.Oval(81, 68, 2, 3.5f, INK);
    CubeBody(p, ivory, 14, 34, 60, 54, 10);
    for (float x : {25.0f, 63.0f})
        for (float y : {45.0f, 77.0f}) p.Circle(x, y, 4.2f, CASINO_RED);
    Eyes(pen, 36, 52, 60, 4, EyeKind::Dot);
    Smile(pen, 44, 70, 4.5f);
}

void Chip(const Pen& pen) {
    ArtPainter& p = pen.p;
    // The chip's edge shows under it as it stands on its rim.
    p.c.BeginPath();
    p.c.Ellipse(50, 64, 31, 25);
    Flat(p, CASINO_RED.Darker(0.35f));
    Solid(
        p, CASINO_RED, 40, 46, 46,
        [&] {
            // Notched rim: raised blocks between the inserts.
            constexpr int N = 48;
            for (int i = 0; i <= N; ++i) {
                const float a = static_cast<float>(i) * 2 * PI / N;
                const float r = (i / 3) % 2 ? 27.0f : 29.5f;
                const float x = 50 + r * std::cos(a), y = 58 + r * std::sin(a);
                if (i == 0)
                    p.c.MoveTo(x, y);
                else
                    p.c.LineTo(x, y);
            }
            p.c.ClosePath();
        },
        2);
    // White inserts round the rim, a dashed ring and the inlay.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * PI / 4 + PI / 8;
        p.c.Save();
        p.c.Translate(50 + 25 * std::cos(a), 58 + 20 * std::sin(a));
        p.c.Rotate(a);
        p.Box(-3, -4.5f, 6, 9, 1.5f, WHITE);
        p.c.Restore();
    }
    p.c.BeginPath();
    p.c.Ellipse(50, 58, 18, 14.5f);
    Flat(p, CASINO_RED.Lighter(0.1f), 0);
    p.Stroke(WHITE, 2);
    p.c.Stroke();
    Eyes(pen, 43, 57, 55, 3.4f, EyeKind::Big);
    Smile(pen, 50, 64, 3.5f, 2.2f);
}

void Card(const Pen& pen) {
    ArtPainter& p = pen.p;
    Feet(p, Color::Hex(0x222222), 42, 58, 87, 6, 3.5f);
    p.Stroke(Color::Hex(0x222222), 2.5f);
    p.RoundSegments({42, 78, 42, 85, 58, 78, 58, 85, 28, 52, 16, 60, 72, 52, 84, 44});
    p.Circle(16, 60, 4, WHITE);
    p.Circle(84, 44, 4, WHITE);
    // The ace of hearts, leaning a little as it walks.
    p.c.Save();
    p.c.Translate(50, 50);
    p.c.Rotate(-0.08f);
    p.c.Translate(-50, -50);
    p.c.BeginPath();
    p.c.RoundRect(27, 16, 46, 64, 6);
    Shade(p, WHITE, 40, 30, 60, 2.5f);
    p.Stroke(CASINO_RED.WithAlpha(160), 1.5f);
    p.c.BeginPath();
    p.c.RoundRect(31, 20, 38, 56, 4);
    p.c.Stroke();
    Heart(p, 36, 27, 3.5f, CASINO_RED);
    Heart(p, 64, 69, 3.5f, CASINO_RED);
    Heart(p, 50, 60, 9, CASINO_RED);
    Eyes(pen, 43, 57, 38, 3.2f, EyeKind::Big);
    Smile(pen, 50, 46, 3.5f, 2.2f);
    p.c.Restore();
}

void Roulette(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color wood = Color::Hex(0x7A3E1D);
    // The spinner's knob stands above the wheel.
    p.Box(47, 22, 6, 12, 2, GOLD.Darker(0.2f));
    p.Circle(50, 22, 5, GOLD);
    // Gold studs round the wooden rim.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * PI / 4 + PI / 8;
        p.c.BeginPath();
        p.c.Arc(50 + 31 * std::cos(a), 60 + 31 * std::sin(a), 4, 0, 2 * PI);
        Flat(p, GOLD, 1.5f);
    }
    p.c.BeginPath();
    p.c.Arc(50, 60, 30, 0, 2 * PI);
    Shade(p, wood, 40, 46, 40);
    // Red and black pockets with the green zero.
    for (int i = 0; i < 12; ++i) {
        const float a0 = static_cast<float>(i) * PI / 6, a1 = a0 + PI / 6;
        p.Fill(i == 0 ? Color::Hex(0x1F8A4C) : i % 2 ? CASINO_RED : Color::Hex(0x1C1C22));
        p.c.BeginPath();
        p.c.Arc(50, 60, 25, a0, a1);
        p.c.Arc(50, 60, 15, a1, a0, true);
        p.c.ClosePath();
        p.c.Fill();
    }
    p.c.BeginPath();
    p.c.Arc(50, 60, 14, 0, 2 * PI);
    Shade(p, GOLD, 46, 54, 18, 2);
    p.Circle(70, 43, 3.5f, WHITE);
    Eyes(pen, 45, 55, 58, 2.6f, EyeKind::Dot);
    Smile(pen, 50, 64, 3, 1.8f);
}

void SlotMachine(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color red = Color::Hex(0xC8102E);
    // The lever on the right with its ball.
    p.Stroke(Color::Hex(0x9AA0A8), 3.5f);
    p.RoundSegments({76, 62, 88, 36});
    p.Circle(88, 34, 6, CASINO_RED);
    p.Circle(86.5f, 32.5f, 2, WHITE.WithAlpha(200));
    p.Box(74, 58, 6, 10, 2, Color::Hex(0x6B7078));
    // The arched gold top and the cabinet.
    p.c.BeginPath();
    p.c.MoveTo(22, 36);
    p.c.QuadTo(48, 8, 74, 36);
    p.c.ClosePath();
    Shade(p, GOLD, 46, 22, 30, 2.5f);
    p.Circle(48, 24, 4, CASINO_RED);
    CubeBody(p, red, 20, 34, 56, 54, 8);
    // Three reels showing sevens, and the face below them.
    p.Box(26, 42, 44, 20, 3, WHITE);
    p.Stroke(Color::Hex(0x333333), 1.5f);
    p.RoundSegments({40.7f, 42, 40.7f, 62, 55.3f, 42, 55.3f, 62});
    for (float x : {33.3f, 48.0f, 62.7f}) Seven(p, x, 52, 5, CASINO_RED);
    p.Box(28, 80, 40, 5, 2, Color::Hex(0x3A0A12));
    Eyes(pen, 40, 56, 70, 3, EyeKind::Dot);
    Smile(pen, 48, 76, 3, 2);
}

void Jackpot(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color gold = Color::Hex(0xF2B705), rim = Color::Hex(0xB07C00);
    // Side handles, then the pot, its rim and the heap of coins spilling out with a gem on top.
    p.Stroke(rim, 4);
    p.c.BeginPath();
    p.c.Arc(20, 58, 7, PI * 0.5f, PI * 1.5f);
    p.c.MoveTo(80, 51);
    p.c.Arc(80, 58, 7, -PI * 0.5f, PI * 0.5f);
    p.c.Stroke();
    static constexpr float COINS[6][2] = {{32, 44}, {44, 38}, {58, 40}, {68, 46}, {50, 30}, {38, 32}};
    for (const auto& coin : COINS) {
        p.c.BeginPath();
        p.c.Ellipse(coin[0], coin[1], 8, 6);
        Shade(p, Color::Hex(0xFFD84A), coin[0] - 2, coin[1] - 2, 10, 1.8f);
    }
    const float gem[] = {50, 12, 57, 20, 50, 28, 43, 20};
    p.c.BeginPath();
    p.c.Polygon(gem, 4);
    Flat(p, Color::Hex(0x2EC4F0), 2);
    p.c.BeginPath();
    p.c.Ellipse(50, 68, 30, 21);
    Shade(p, gold, 40, 58, 36);
    p.c.BeginPath();
    p.c.Ellipse(50, 48, 28, 6);
    Flat(p, rim, 2);
    Twinkle(p, 14, 30, 6, Color::Hex(0xFFF3B0));
    Twinkle(p, 86, 26, 5, Color::Hex(0xFFF3B0));
    Eyes(pen, 40, 60, 64, 3.6f, EyeKind::Big);
    OpenMouth(pen, 50, 74, 5);
    Cheeks(pen, 31, 69, 74);
}

void Frog(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color green = Color::Hex(0x58C43A);
    Feet(p, green.Darker(0.2f), 28, 72, 87, 11, 4.5f);
    // Wide body and the two eyes bulging on top, as one outline.
    Solid(p, green, 40, 48, 46, [&] {
        SubEllipse(p.c, 50, 68, 29, 19);
        SubCircle(p.c, 35, 46, 11);
        SubCircle(p.c, 65, 46, 11);
    });
    p.Oval(50, 77, 17, 8, Color::Hex(0xD8F28A));
    p.Circle(30, 64, 2.5f, green.Darker(0.3f));
    p.Circle(70, 62, 2, green.Darker(0.3f));
    // A leaf worn as a hat.
    p.c.BeginPath();
    p.c.MoveTo(42, 36);
    p.c.QuadTo(50, 22, 62, 30);
    p.c.QuadTo(54, 38, 42, 36);
    p.c.ClosePath();
    Flat(p, Color::Hex(0x2F8F3A), 1.5f);
    if (pen.front) {
        for (float x : {35.0f, 65.0f}) {
            p.Oval(x, 46, 7.5f, 8, WHITE);
            p.Oval(x + 0.8f, 47, 4.5f, 5.5f, INK);
            p.Oval(x - 1.5f, 44.5f, 1.8f, 1.8f, WHITE);
        }
    }
    Smile(pen, 50, 72, 12, 2.6f);
    Cheeks(pen, 30, 70, 70);
}

void Parrot(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color red = Color::Hex(0xE8332A), blue = Color::Hex(0x2F6FDB), yellow = Color::Hex(0xFFC93C);
    // Long tail feathers behind, the crest on top.
    p.c.BeginPath();
    p.c.MoveTo(56, 74);
    p.c.LineTo(80, 92);
    p.c.LineTo(86, 86);
    p.c.LineTo(64, 68);
    p.c.ClosePath();
    Flat(p, blue, 2);
    Feet(p, Color::Hex(0x8A8F99), 44, 56, 87, 5, 3.5f);
    static constexpr float CREST[3][3] = {{42, 20, -0.5f}, {50, 16, 0}, {58, 20, 0.5f}};
    for (const auto& f : CREST) {
        p.c.BeginPath();
        p.c.Ellipse(f[0], f[1], 4, 10, f[2]);
        Flat(p, f[2] == 0 ? yellow : red, 2);
    }
    p.c.BeginPath();
    p.c.MoveTo(50, 24);
    p.c.BezierTo(70, 24, 74, 58, 70, 72);
    p.c.BezierTo(66, 84, 58, 86, 50, 86);
    p.c.BezierTo(42, 86, 32, 84, 30, 70);
    p.c.BezierTo(26, 58, 30, 24, 50, 24);
    p.c.ClosePath();
    Shade(p, red, 42, 36, 50);
    // The wing in blue and yellow.
    p.c.BeginPath();
    p.c.Ellipse(64, 62, 9, 17, -0.25f);
    Shade(p, blue, 62, 54, 20, 2);
    p.Oval(62, 54, 5, 6, yellow);
    if (pen.front) {
        p.Oval(41, 40, 7, 6, WHITE);
        p.Oval(59, 40, 7, 6, WHITE);
        // The hooked beak.
        p.c.BeginPath();
        p.c.MoveTo(43, 46);
        p.c.QuadTo(50, 40, 57, 46);
        p.c.QuadTo(58, 58, 50, 60);
        p.c.QuadTo(53, 52, 43, 50);
        p.c.ClosePath();
        Flat(p, Color::Hex(0xF5E6B8), 2);
    }
    Eyes(pen, 41, 59, 40, 2.6f, EyeKind::Dot);
}

void Tiger(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color orange = Color::Hex(0xF28C28), black = Color::Hex(0x2A1E18);
    // The striped tail curling up, with its black tip.
    p.Stroke(Ink(orange), 7);
    p.c.LineCap(1);
    p.c.BeginPath();
    p.c.MoveTo(62, 80);
    p.c.QuadTo(90, 84, 86, 58);
    p.c.Stroke();
    p.Stroke(orange, 4);
    p.c.Stroke();
    p.c.LineCap(0);
    p.Circle(86, 58, 4, black);
    Feet(p, Color::Hex(0xFFF1DD), 41, 59, 87, 7, 4);
    p.c.BeginPath();
    p.c.Ellipse(50, 76, 16, 12);
    Shade(p, orange, 44, 70, 22);
    // A big head with round ears.
    for (int s : {-1, 1}) {
        p.c.BeginPath();
        p.c.Arc(50 + s * 17.0f, 26, 7, 0, 2 * PI);
        Flat(p, orange);
        p.Circle(50 + s * 17.0f, 26, 3.5f, WHITE);
    }
    p.c.BeginPath();
    p.c.Arc(50, 45, 22, 0, 2 * PI);
    Shade(p, orange, 42, 36, 30);
    // Stripes on the brow, the cheeks and the body.
    p.Stroke(black, 3);
    p.RoundSegments({50, 24, 50, 31, 43, 25, 45, 31, 57, 25, 55, 31, 28, 44, 35, 46, 28, 52,
                     35, 51, 72, 44, 65, 46, 72, 52, 65, 51, 40, 72, 44, 78, 60, 72, 56, 78});
    if (pen.front) {
        p.Oval(44, 55, 7, 5.5f, WHITE);
        p.Oval(56, 55, 7, 5.5f, WHITE);
        const float nose[] = {46, 50, 54, 50, 50, 54};
        p.FillPolygon(nose, 3, Color::Hex(0xE56B8A));
    }
    Eyes(pen, 41, 59, 42, 3.2f, EyeKind::Dot);
}

void Gorilla(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color fur = Color::Hex(0x4A4552), skin = Color::Hex(0xB8A48E);
    Feet(p, fur.Darker(0.2f), 38, 62, 87, 8, 4);
    // Broad shoulders, a domed head and long arms down to the knuckles, in one outline.
    Solid(p, fur, 40, 36, 60, [&] {
        SubEllipse(p.c, 50, 62, 27, 22);
        SubCircle(p.c, 50, 34, 16);
        SubEllipse(p.c, 20, 66, 9, 18, 0.15f);
        SubEllipse(p.c, 80, 66, 9, 18, -0.15f);
    });
    p.Oval(20, 82, 8, 5, skin.Darker(0.2f));
    p.Oval(80, 82, 8, 5, skin.Darker(0.2f));
    p.Oval(50, 66, 15, 13, fur.Lighter(0.25f));
    if (pen.front) {
        p.Oval(50, 39, 13, 11, skin);
        p.Box(37, 29, 26, 5, 2.5f, fur.Darker(0.3f));
        p.Circle(47, 42, 1.5f, INK);
        p.Circle(53, 42, 1.5f, INK);
    }
    Eyes(pen, 44, 56, 35, 2.4f, EyeKind::Dot);
    Smile(pen, 50, 48, 3.5f, 2);
    // A banana in hand.
    p.c.BeginPath();
    p.c.MoveTo(84, 70);
    p.c.QuadTo(96, 60, 90, 46);
    p.c.QuadTo(92, 60, 80, 66);
    p.c.ClosePath();
    Flat(p, Color::Hex(0xFFE066), 2);
}

void JungleKing(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color mane = Color::Hex(0xB5651D), face = Color::Hex(0xE7A33E);
    // The round mane like a sun, the face, and the crown on top.
    Solid(
        p, mane, 40, 40, 50,
        [&] {
            constexpr int N = 36;
            for (int i = 0; i <= N; ++i) {
                const float a = static_cast<float>(i) * 2 * PI / N;
                const float r = i % 2 ? 27.0f : 33.0f;
                const float x = 50 + r * std::cos(a), y = 56 + r * std::sin(a);
                if (i == 0)
                    p.c.MoveTo(x, y);
                else
                    p.c.LineTo(x, y);
            }
            p.c.ClosePath();
        },
        2.5f);
    for (int s : {-1, 1}) {
        p.c.BeginPath();
        p.c.Arc(50 + s * 14.0f, 40, 5.5f, 0, 2 * PI);
        Flat(p, face, 2);
    }
    p.c.BeginPath();
    p.c.Arc(50, 58, 21, 0, 2 * PI);
    Shade(p, face, 44, 50, 26, 2.5f);
    const float crown[] = {36, 28, 34, 12, 42, 20, 50, 8, 58, 20, 66, 12, 64, 28};
    p.c.BeginPath();
    p.c.Polygon(crown, 7);
    p.Linear(50, 8, 50, 28, Color::Hex(0xFFF1A8), Color::Hex(0xE5A100));
    p.c.Fill();
    p.Stroke(Color::Hex(0x9A6A00), 2);
    p.c.Stroke();
    p.Circle(50, 22, 3, Color::Hex(0xE63946));
    if (pen.front) {
        p.Oval(45, 66, 6.5f, 5, Color::Hex(0xFFF1DD));
        p.Oval(55, 66, 6.5f, 5, Color::Hex(0xFFF1DD));
        const float nose[] = {45, 60, 55, 60, 50, 65};
        p.FillPolygon(nose, 3, Color::Hex(0x5A3A22));
    }
    Eyes(pen, 42, 58, 54, 3, EyeKind::Dot);
    Smile(pen, 50, 72, 3, 2);
}

}  // namespace mr::gfx::chars

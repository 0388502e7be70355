// The first two worlds: Japan's six cubes (paper, bamboo, koi, sakura, lantern and a samurai on
// two feet) in washi cream, vermilion, ink and gold, and Snow's cast in ice blues and whites.
#include <cmath>

#include "gfx/ArtCharacterKit.h"

namespace mr::gfx::chars {

namespace {
const Color INK = Color::Hex(FACE_INK);
const Color WHITE = Color::Hex(0xFFFFFF);
const Color VERMILION = Color::Hex(0xE0402C);
const Color GOLD = Color::Hex(0xF2C14E);
}  // namespace

void PaperCube(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color paper = Color::Hex(0xF4EBDD);
    // The cube with its top right corner folded down.
    p.c.BeginPath();
    p.c.MoveTo(24, 34);
    p.c.LineTo(64, 34);
    p.c.LineTo(80, 50);
    p.c.LineTo(80, 84);
    p.c.QuadTo(80, 88, 76, 88);
    p.c.LineTo(24, 88);
    p.c.QuadTo(20, 88, 20, 84);
    p.c.LineTo(20, 38);
    p.c.QuadTo(20, 34, 24, 34);
    p.c.ClosePath();
    Shade(p, paper, 34, 44, 64);
    const float flap[] = {64, 34, 64, 50, 80, 50};
    p.FillPolygon(flap, 3, Color::Hex(0xDCCDB4));
    p.Stroke(Ink(paper), 2);
    p.c.Stroke();
    // Creases of the folded sheet.
    p.Stroke(Color::Hex(0xC9B79A, 160), 1.5f);
    p.RoundSegments({20, 56, 52, 88, 42, 34, 80, 72});
    // An origami crane perched on top, and the maker's red seal.
    const float neck[] = {30, 34, 18, 16, 22, 15, 36, 31};
    p.FillPolygon(neck, 4, VERMILION);
    const float body[] = {24, 34, 52, 34, 44, 27, 32, 27};
    p.FillPolygon(body, 4, VERMILION.Darker(0.15f));
    const float wing[] = {36, 30, 50, 8, 48, 31};
    p.FillPolygon(wing, 3, VERMILION.Lighter(0.15f));
    p.Box(64, 72, 10, 10, 2, VERMILION);
    p.Stroke(WHITE, 1.6f);
    p.RoundSegments({66.5f, 77, 71.5f, 77, 69, 74.5f, 69, 79.5f});
    Eyes(pen, 40, 58, 60, 4, EyeKind::Dot);
    Smile(pen, 49, 70, 5);
    Cheeks(pen, 32, 66, 68);
}

void BambooCube(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color green = Color::Hex(0x7CC35A), dark = Color::Hex(0x3E7F2C);
    // A fresh shoot with two leaves behind the cube.
    p.Stroke(dark, 3);
    p.RoundSegments({58, 34, 62, 12});
    for (int side : {-1, 1}) {
        p.Linear(50, 0, 62, 20, Color::Hex(0xA8E06B), dark);
        p.c.BeginPath();
        p.c.MoveTo(61, 16);
        p.c.QuadTo(61 + side * 10, 2, 61 + side * 22, 8);
        p.c.QuadTo(61 + side * 12, 14, 61, 16);
        p.c.Fill();
    }
    CubeBody(p, green, 20, 32, 60, 56, 10);
    // Two nodes of the stem and a light streak down it.
    p.Stroke(dark, 3);
    p.RoundSegments({22, 50, 78, 50, 22, 72, 78, 72});
    p.Box(26, 36, 6, 48, 3, Color::Hex(0xFFFFFF, 70));
    Eyes(pen, 40, 60, 60, 4.5f, EyeKind::Happy);
    Smile(pen, 50, 66, 4.5f);
    Cheeks(pen, 31, 69, 64);
}

void KoiCube(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color scale = Color::Hex(0xF7F3EC), red = Color::Hex(0xF0512B);
    // Tail, side fin and back fin stand out of the cube.
    p.c.BeginPath();
    p.c.MoveTo(74, 56);
    p.c.LineTo(95, 38);
    p.c.QuadTo(88, 58, 95, 78);
    p.c.LineTo(74, 68);
    p.c.ClosePath();
    Shade(p, red, 84, 50, 30, 2.5f);
    p.c.BeginPath();
    p.c.MoveTo(24, 66);
    p.c.QuadTo(10, 68, 6, 80);
    p.c.QuadTo(16, 80, 24, 76);
    p.c.ClosePath();
    Flat(p, red);
    p.c.BeginPath();
    p.c.MoveTo(36, 36);
    p.c.QuadTo(48, 16, 66, 34);
    p.c.ClosePath();
    Flat(p, red);
    CubeBody(p, scale, 22, 32, 56, 56, 14);
    // Kohaku patches on the white scales.
    p.c.Save();
    p.c.BeginPath();
    p.c.RoundRect(22, 32, 56, 56, 14);
    p.c.Clip();
    p.Fill(red);
    p.c.BeginPath();
    p.c.MoveTo(20, 30);
    p.c.QuadTo(44, 30, 46, 42);
    p.c.QuadTo(36, 50, 20, 48);
    p.c.ClosePath();
    p.c.Fill();
    p.c.BeginPath();
    p.c.Ellipse(72, 80, 16, 10, -0.4f);
    p.c.Fill();
    p.c.Restore();
    p.c.BeginPath();
    p.c.RoundRect(22, 32, 56, 56, 14);
    p.Stroke(Ink(scale), 3);
    p.c.Stroke();
    Eyes(pen, 40, 60, 58, 4, EyeKind::Big);
    OpenMouth(pen, 50, 70, 3.5f);
    if (pen.front) {
        // Barbels.
        p.Stroke(red.Darker(0.2f), 1.8f);
        p.RoundSegments({45, 71, 38, 77, 55, 71, 62, 77});
    }
}

void SakuraCube(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color pink = Color::Hex(0xFFB7CF), petal = Color::Hex(0xFFE1EC);
    CubeBody(p, pink, 20, 38, 60, 50, 16);
    // A blossom worn on top, and petals drifting down.
    for (int i = 0; i < 5; ++i) {
        const float a = -PI / 2 + static_cast<float>(i) * 2 * PI / 5;
        p.c.BeginPath();
        p.c.Ellipse(50 + std::cos(a) * 10, 26 + std::sin(a) * 10, 9, 6.5f, a);
        Flat(p, petal, 2);
    }
    p.Circle(50, 26, 4.5f, Color::Hex(0xFFC93C));
    p.Oval(12, 52, 4, 2.5f, petal);
    p.Oval(88, 66, 4, 2.5f, petal);
    p.Oval(84, 44, 3, 2, pink);
    Eyes(pen, 38, 62, 60, 4.5f, EyeKind::Big);
    OpenMouth(pen, 50, 71, 4);
    Cheeks(pen, 29, 71, 71);
}

void LanternCube(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color red = Color::Hex(0xE8402F), cap = Color::Hex(0x2A2430);
    // The hanging ring, the paper body glowing from inside, its ribs and the two black caps.
    p.Stroke(cap, 3);
    p.c.BeginPath();
    p.c.Arc(50, 22, 7, PI, 2 * PI);
    p.c.Stroke();
    p.c.BeginPath();
    p.c.RoundRect(20, 30, 60, 54, 16);
    p.Radial(50, 56, 4, 40, Color::Hex(0xFFD38A), red);
    p.c.Fill();
    p.Stroke(Ink(red), 3);
    p.c.Stroke();
    p.Stroke(Color::Hex(0x9C1F14, 150), 1.6f);
    p.RoundSegments({24, 42, 76, 42, 21, 76, 79, 76});
    p.Box(26, 22, 48, 10, 3, cap);
    p.Box(28, 82, 44, 8, 3, cap);
    // The gold tassel knot under the lantern.
    p.Circle(50, 90, 2.5f, GOLD);
    Eyes(pen, 40, 60, 56, 4, EyeKind::Dot);
    Smile(pen, 50, 66, 5);
    Cheeks(pen, 31, 69, 64);
}

void SamuraiCube(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color navy = Color::Hex(0x2F4A86), iron = Color::Hex(0x3A3A4C);
    Feet(p, Color::Hex(0x1E2436), 40, 60, 86, 8, 4);
    // The sword at the hip.
    p.Stroke(Color::Hex(0x1E1E28), 4);
    p.RoundSegments({70, 76, 90, 54});
    p.Stroke(GOLD, 3);
    p.RoundSegments({72, 66, 80, 74});
    CubeBody(p, navy, 24, 40, 52, 44, 10);
    p.Stroke(navy.Lighter(0.35f), 2);
    p.RoundSegments({28, 74, 72, 74, 28, 79, 72, 79});
    // The face under the helmet.
    p.Box(32, 50, 36, 20, 7, Color::Hex(0xFFE0BD));
    // Helmet: the neck guard, the bowl and the gold crest.
    const float guard[] = {14, 52, 24, 40, 76, 40, 86, 52, 76, 48, 24, 48};
    p.FillPolygon(guard, 6, iron);
    p.c.BeginPath();
    p.c.Arc(50, 44, 24, PI, 2 * PI);
    p.c.ClosePath();
    Shade(p, iron, 42, 28, 30, 2.5f);
    p.Stroke(GOLD, 3);
    p.c.BeginPath();
    p.c.MoveTo(46, 28);
    p.c.QuadTo(36, 20, 30, 4);
    p.c.MoveTo(54, 28);
    p.c.QuadTo(64, 20, 70, 4);
    p.c.Stroke();
    p.Circle(50, 30, 5, VERMILION);
    Eyes(pen, 42, 58, 59, 3, EyeKind::Angry);
    Smile(pen, 50, 67, 3.5f, 2.2f);
}

void Snowball(const Pen& pen) {
    ArtPainter& p = pen.p;
    p.c.BeginPath();
    p.c.Arc(50, 60, 30, 0, 2 * PI);
    p.Radial(40, 46, 3, 40, WHITE, Color::Hex(0xB9D6F2));
    p.c.Fill();
    p.Stroke(Color::Hex(0x6B93BF), 3);
    p.c.Stroke();
    // Lumps of packed snow stuck on top, and flakes around.
    static constexpr float LUMPS[3][3] = {{36, 34, 9}, {55, 30, 11}, {71, 40, 7}};
    for (const auto& l : LUMPS) {
        p.c.BeginPath();
        p.c.Arc(l[0], l[1], l[2], 0, 2 * PI);
        p.Radial(l[0] - 2, l[1] - 3, 1, l[2] * 1.3f, WHITE, Color::Hex(0xD3E5F7));
        p.c.Fill();
        p.Stroke(Color::Hex(0x6B93BF), 2.5f);
        p.c.Stroke();
    }
    Twinkle(p, 12, 44, 5, Color::Hex(0x9CCBFF));
    Twinkle(p, 90, 70, 4, Color::Hex(0x9CCBFF));
    Eyes(pen, 40, 60, 62, 4.2f, EyeKind::Dot);
    Smile(pen, 50, 72, 5);
    Cheeks(pen, 31, 69, 70);
}

void IceCube(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color edge = Color::Hex(0x3B8DB8);
    // Shards of ice sticking up from the top.
    const float shardA[] = {62, 36, 68, 14, 74, 36};
    const float shardB[] = {70, 36, 80, 22, 80, 38};
    for (const float* s : {shardA, shardB}) {
        p.Linear(70, 14, 76, 36, Color::Hex(0xF0FCFF), Color::Hex(0x8FD8F5));
        p.c.BeginPath();
        p.c.Polygon(s, 3);
        p.c.Fill();
        p.Stroke(edge, 2);
        p.c.Stroke();
    }
    p.c.BeginPath();
    p.c.RoundRect(20, 34, 60, 54, 5);
    p.Linear(24, 34, 78, 88, Color::Hex(0xE9FBFF), Color::Hex(0x74C7EC));
    p.c.Fill();
    p.Stroke(edge, 3);
    p.c.Stroke();
    // The lit top face and two glints.
    const float top[] = {24, 38, 76, 38, 70, 46, 30, 46};
    p.FillPolygon(top, 4, Color::Hex(0xFFFFFF, 140));
    p.Stroke(Color::Hex(0xFFFFFF, 220), 3);
    p.RoundSegments({27, 54, 27, 66, 72, 76, 66, 82});
    Eyes(pen, 40, 60, 62, 4, EyeKind::Big);
    Smile(pen, 50, 74, 4);
    Cheeks(pen, 31, 69, 72, 4);
}

void FrostFox(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color fur = Color::Hex(0xE3F1FF), blue = Color::Hex(0x8FB8E8);
    // The big brush of a tail curls up behind.
    p.c.BeginPath();
    p.c.MoveTo(62, 82);
    p.c.QuadTo(96, 80, 92, 40);
    p.c.QuadTo(84, 56, 70, 62);
    p.c.ClosePath();
    Shade(p, blue, 84, 52, 36, 2.5f);
    p.Oval(91, 44, 4, 6, WHITE);
    Feet(p, blue, 42, 58, 87, 7, 4);
    p.c.BeginPath();
    p.c.Ellipse(50, 74, 16, 14);
    Shade(p, fur, 44, 66, 24);
    // Tall pointed ears and the wide head.
    for (int s : {-1, 1}) {
        const float ear[] = {50 + s * 22.0f, 42, 50 + s * 25.0f, 12, 50 + s * 8.0f, 34};
        p.c.BeginPath();
        p.c.Polygon(ear, 3);
        Flat(p, fur);
        const float inner[] = {50 + s * 20.0f, 38, 50 + s * 22.5f, 20, 50 + s * 12.0f, 34};
        p.FillPolygon(inner, 3, blue);
    }
    p.c.BeginPath();
    p.c.MoveTo(22, 40);
    p.c.QuadTo(50, 28, 78, 40);
    p.c.QuadTo(72, 62, 50, 66);
    p.c.QuadTo(28, 62, 22, 40);
    p.c.ClosePath();
    Shade(p, fur, 40, 36, 40);
    if (pen.front) {
        p.Oval(50, 56, 9, 7, WHITE);
        p.Circle(50, 54, 3, INK);
    }
    Eyes(pen, 40, 60, 46, 3.6f, EyeKind::Happy);
    Cheeks(pen, 33, 67, 52, 3.5f);
    Twinkle(p, 14, 30, 5, Color::Hex(0xBFE3FF));
}

void Penguin(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color black = Color::Hex(0x2C3445), orange = Color::Hex(0xFF9F1C);
    Feet(p, orange, 40, 60, 87, 8, 4);
    for (int s : {-1, 1}) {
        p.c.BeginPath();
        p.c.Ellipse(50 + s * 26.0f, 62, 6, 14, -s * 0.5f);
        Flat(p, black);
    }
    p.c.BeginPath();
    p.c.MoveTo(50, 20);
    p.c.BezierTo(72, 20, 80, 56, 76, 72);
    p.c.BezierTo(72, 86, 62, 88, 50, 88);
    p.c.BezierTo(38, 88, 28, 86, 24, 72);
    p.c.BezierTo(20, 56, 28, 20, 50, 20);
    p.c.ClosePath();
    Shade(p, black, 40, 32, 56);
    // The white front; at the back the body stays black.
    if (pen.front) p.Oval(50, 60, 18, 25, WHITE);
    // A red scarf with its end hanging.
    p.Box(28, 56, 44, 8, 4, Color::Hex(0xE63946));
    p.Box(60, 58, 8, 18, 3, Color::Hex(0xC92A36));
    Eyes(pen, 43, 57, 46, 3.2f, EyeKind::Dot);
    if (pen.front) {
        const float beak[] = {44, 51, 56, 51, 50, 57};
        p.FillPolygon(beak, 3, orange);
    }
    Cheeks(pen, 37, 63, 52, 3.2f);
}

void Yeti(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color fur = Color::Hex(0xF4F7FB), face = Color::Hex(0x8FB0D4);
    Feet(p, face, 36, 64, 87, 10, 4.5f);
    // Cream horns, then the shaggy body with long arms.
    for (int s : {-1, 1}) {
        const float horn[] = {50 + s * 14.0f, 30, 50 + s * 28.0f, 8, 50 + s * 24.0f, 30};
        p.c.BeginPath();
        p.c.Polygon(horn, 3);
        Flat(p, Color::Hex(0xF3DFB0), 2);
    }
    Solid(p, fur, 40, 36, 56, [&] {
        constexpr int N = 28;
        for (int i = 0; i <= N; ++i) {
            const float a = static_cast<float>(i) * 2 * PI / N;
            const float r = i % 2 ? 28.0f : 33.0f;
            const float x = 50 + r * std::cos(a), y = 56 + r * 0.95f * std::sin(a);
            if (i == 0)
                p.c.MoveTo(x, y);
            else
                p.c.LineTo(x, y);
        }
        p.c.ClosePath();
        SubEllipse(p.c, 17, 66, 8, 15, 0.2f);
        SubEllipse(p.c, 83, 66, 8, 15, -0.2f);
    });
    if (pen.front) p.Oval(50, 50, 16, 13, face);
    Eyes(pen, 44, 56, 47, 3, EyeKind::Dot);
    OpenMouth(pen, 50, 55, 5);
    Fangs(pen, 50, 55, 3.5f);
}

void Aurora(const Pen& pen) {
    ArtPainter& p = pen.p;
    const Color halo = Color::Hex(0xB8F5FF);
    // A ring of light circles the orb: its far half behind, its near half in front.
    p.Stroke(halo.WithAlpha(200), 3.5f);
    p.c.BeginPath();
    p.c.Ellipse(50, 62, 44, 11, -0.18f, PI, 2 * PI);
    p.c.Stroke();
    p.c.BeginPath();
    p.c.Arc(50, 58, 28, 0, 2 * PI);
    p.Linear(30, 30, 70, 86, Color::Hex(0x7DFFC4), Color::Hex(0x7B4FE0));
    p.c.Fill();
    p.Stroke(Color::Hex(0x3E2A8C), 3);
    p.c.Stroke();
    // Waving bands of the northern lights inside it.
    p.c.Save();
    p.c.BeginPath();
    p.c.Arc(50, 58, 27, 0, 2 * PI);
    p.c.Clip();
    p.Stroke(Color::Hex(0xE0FFF2, 120), 5);
    p.c.BeginPath();
    p.c.MoveTo(18, 46);
    p.c.BezierTo(34, 34, 50, 56, 84, 40);
    p.c.MoveTo(18, 74);
    p.c.BezierTo(40, 62, 58, 84, 84, 66);
    p.c.Stroke();
    p.c.Restore();
    p.Stroke(halo, 3.5f);
    p.c.BeginPath();
    p.c.Ellipse(50, 62, 44, 11, -0.18f, 0, PI);
    p.c.Stroke();
    Twinkle(p, 16, 24, 6, Color::Hex(0xFFF6B0));
    Twinkle(p, 84, 20, 4.5f, WHITE);
    Twinkle(p, 90, 84, 3.5f, Color::Hex(0xFFF6B0));
    Eyes(pen, 41, 59, 56, 4, EyeKind::Happy);
    Smile(pen, 50, 64, 4.5f);
    Cheeks(pen, 33, 67, 64);
}

}  // namespace mr::gfx::chars

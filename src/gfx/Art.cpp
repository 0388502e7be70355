/*
 * Turns sprite names into vector drawings on a canvas. Art::Draw looks a name up in a table of
 * drawing functions, built on first use, and runs the match inside Canvas::Picture under a key
 * made from name, size and colouring. The functions paint through ArtPainter, whose Fill and
 * Stroke pass colours through C() so that grey and tint reach the drawing. Position and opacity
 * are set on the canvas around the picture and stay out of the key.
 */
#include "gfx/Art.h"

#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "gfx/ArtPainter.h"

namespace mr::gfx {

namespace {
const ArtTable& Table() {
    // Built once and never changed afterwards: shared read-only by every game in the process.
    static const ArtTable table = [] {
        ArtTable t;
        AddCharacterArt(t);
        AddItemArt(t);
        AddIconArt(t);
        AddInterfaceArt(t);
        AddTitleArt(t);
        AddThemeArt(t);
        AddProgressionArt(t);
        AddFieldArt(t);
        AddServicesArt(t);
        AddAppArt(t);
        return t;
    }();
    return table;
}

// Magenta and black stripes: impossible to miss, never mistaken for real art.
void DrawMissing(ArtPainter& p, float w, float h) {
    p.Box(0, 0, w, h, std::min(w, h) * 0.08f, Color::Hex(0xFF00CC));
    p.c.Save();
    p.c.BeginPath();
    p.c.Rect(0, 0, w, h);
    p.c.Clip();
    p.Stroke(Color::Hex(0x111111), std::max(2.0f, std::min(w, h) * 0.08f));
    p.c.BeginPath();
    // The stripes rise at 45 degrees from the bottom edge, so they start at -h to cover the top
    // left corner too; the clip cuts the overhang. A 100 by 100 box gets a step of 25 and 8
    // stripes, from x = -100 to 75. The minimum of 8 keeps tiny boxes from filling with lines.
    const float step = std::max(8.0f, std::min(w, h) * 0.25f);
    for (float x = -h; x < w; x += step) {
        p.c.MoveTo(x, h);
        p.c.LineTo(x + h, 0);
    }
    p.c.Stroke();
    p.c.Restore();
    p.Caption("?", w / 2, h / 2, std::min(w, h) * 0.5f, Color::Hex(0xFFFFFF), Color::Hex(0x111111), 3);
}
}  // namespace

// Grey comes before the tint, so a tinted grey picture still takes the tint's hue. The tint
// multiplies each channel, alpha included, and rounds down: 200 under a tint of 128 gives 100.
Color ArtPainter::C(Color col) const {
    if (style_.grey) {
        const auto l = static_cast<uint8_t>(0.3f * col.r + 0.59f * col.g + 0.11f * col.b);
        col = Color{l, l, l, col.a}.Mix({128, 128, 128, col.a}, 0.15f);
    }
    const Color& t = style_.tint;
    if (t.r != 255 || t.g != 255 || t.b != 255 || t.a != 255) {
        col = {static_cast<uint8_t>(col.r * t.r / 255), static_cast<uint8_t>(col.g * t.g / 255),
               static_cast<uint8_t>(col.b * t.b / 255), static_cast<uint8_t>(col.a * t.a / 255)};
    }
    return col;
}

void ArtPainter::Fill(Color col) {
    c.FillColor(C(col));
}

// Only sets the pen; nothing appears until c.Stroke() is called on a path.
void ArtPainter::Stroke(Color col, float width) {
    c.StrokeColor(C(col));
    c.LineWidth(width);
}

void ArtPainter::Circle(float x, float y, float r, Color col) {
    Fill(col);
    c.BeginPath();
    c.Arc(x, y, r, 0, 6.2831853f);
    c.Fill();
}

void ArtPainter::Oval(float x, float y, float rx, float ry, Color col) {
    Fill(col);
    c.BeginPath();
    c.Ellipse(x, y, rx, ry);
    c.Fill();
}

void ArtPainter::Box(float x, float y, float w, float h, float r, Color col) {
    Fill(col);
    c.BeginPath();
    c.RoundRect(x, y, w, h, r);
    c.Fill();
}

void ArtPainter::FillPolygon(const float* xy, int points, Color col) {
    Fill(col);
    c.BeginPath();
    c.Polygon(xy, points);
    c.Fill();
}

// Takes four numbers per segment, x and y of both ends; an incomplete last group is dropped, so 10
// numbers draw 2 segments. Colour and width come from an earlier Stroke call.
void ArtPainter::RoundSegments(std::initializer_list<float> segments) {
    c.LineCap(1);
    c.BeginPath();
    const float* v = segments.begin();
    for (size_t i = 0; i + 3 < segments.size(); i += 4) {
        c.MoveTo(v[i], v[i + 1]);
        c.LineTo(v[i + 2], v[i + 3]);
    }
    c.Stroke();
    c.LineCap(0);
}

void ArtPainter::GroundShadow(float cx, float cy, float rx, float ry) {
    c.Save();
    c.Translate(cx, cy);
    // Squashing a circle flattens its gradient along with it, so the fade reaches the rim evenly
    // on all sides. With rx 30 and ry 6 the vertical scale is 0.2; rx must not be zero.
    c.Scale(1, ry / rx);
    Radial(0, 0, rx * 0.2f, rx, Color{0, 0, 0, 90}, Color{0, 0, 0, 0});
    c.BeginPath();
    c.Arc(0, 0, rx, 0, 6.2831853f);
    c.Fill();
    c.Restore();
}

void ArtPainter::Gloss(float x, float y, float w, float h, float alpha) {
    const auto a = static_cast<uint8_t>(255 * alpha);
    Linear(x, y, x, y + h, Color{255, 255, 255, a}, Color{255, 255, 255, 0});
    c.BeginPath();
    c.Ellipse(x + w / 2, y + h / 2, w / 2, h / 2);
    c.Fill();
}

// Leaves a closed path for the caller to fill or stroke. Corners alternate between ro and ri,
// starting straight up: 5 points make 10 corners, 36 degrees apart.
void ArtPainter::StarPath(float cx, float cy, float ro, float ri, int points) {
    c.BeginPath();
    for (int i = 0; i < points * 2; ++i) {
        const float a = -1.5707963f + i * 3.14159265f / points;
        const float r = i % 2 ? ri : ro;
        const float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            c.MoveTo(x, y);
        else
            c.LineTo(x, y);
    }
    c.ClosePath();
}

void ArtPainter::Caption(std::string_view s, float x, float y, float size, Color fill, Color outline,
                         float ow, float maxWidth) {
    if (ow > 0) {
        // The outline is centred on the letter edges and the fill then covers its inner half, so
        // double the width leaves ow visible outside.
        Stroke(outline, ow * 2);
        c.StrokeText(s, x, y, size, TextAlign::Center, true, maxWidth);
    }
    Fill(fill);
    c.Text(s, x, y, size, TextAlign::Center, true, maxWidth);
}

void ArtPainter::Clipped(float w, float h, const std::function<void()>& body) {
    c.Save();
    c.BeginPath();
    c.Rect(0, 0, w, h);
    c.Clip();
    body();
    c.Restore();
}

void ArtPainter::InSquare(float w, float h, const std::function<void()>& body) {
    // The body draws in a 100 by 100 box, scaled to the shorter side and centred: at 200 by 100
    // the scale is 1 and the box starts at x = 50.
    const float s = std::min(w, h) / 100;
    c.Save();
    c.Translate((w - 100 * s) / 2, (h - 100 * s) / 2);
    c.Scale(s, s);
    body();
    c.Restore();
}

void CandyFace(ArtPainter& p, float w, float h, uint32_t top, uint32_t bottom, uint32_t edge,
               const CandyShape& shape) {
    const float r = std::min(h * shape.cornerOfHeight, w * 0.3f), lip = std::max(3.0f, h * shape.lipOfHeight);
    p.Shadow(6, 0, 4, Color{0, 0, 0, shape.shadowAlpha});
    p.Box(0, lip, w, h - lip, r, Color::Hex(edge));
    // Only the lower edge box casts a shadow; left on, it would also fall from the face onto the
    // lip.
    p.NoShadow();
    p.Linear(0, 0, 0, h - lip, Color::Hex(top), Color::Hex(bottom));
    p.c.BeginPath();
    p.c.RoundRect(0, 0, w, h - lip, r);
    p.c.Fill();
    p.Stroke(Color::Hex(edge), std::max(2.0f, h * 0.03f));
    // Without the inset, the stroke below follows the face path that was just filled. With it, a
    // new path takes in the lip as well.
    if (shape.insetOutline) {
        p.c.BeginPath();
        p.c.RoundRect(1, 1, w - 2, h - 2, r);
    }
    p.c.Stroke();
    const float gh = (h - lip) * shape.glossOfFace;
    p.Linear(0, 3, 0, 3 + gh, Color{255, 255, 255, shape.glossTopAlpha},
             Color{255, 255, 255, shape.glossBottomAlpha});
    p.c.BeginPath();
    p.c.RoundRect(r * 0.5f, 3, w - r, gh, gh / 2);
    p.c.Fill();
}

void AddSquareIcon(ArtTable& t, const std::string& name, std::function<void(ArtPainter&)> icon) {
    t[name] = [icon = std::move(icon)](ArtPainter& p, float w, float h) {
        p.InSquare(w, h, [&] { icon(p); });
    };
}

void Art::Draw(Canvas& canvas, const std::string& name, float x, float y, float w, float h, float alpha,
               const ArtStyle& style, Logger* log) {
    if (w <= 0 || h <= 0 || alpha <= 0) return;
    // A picture is the same for the same name, size and colouring: drawn once, then shown again.
    const uint64_t key =
        PictureHash(0x41).Add(name).Add(w).Add(h).Add(style.tint).Add(uint64_t{style.grey}).Key();
    // Kept and drawn where it stands: nothing to set up around it.
    if (x == 0 && y == 0 && alpha >= 1 && canvas.ShowPicture(key)) return;
    canvas.Save();
    if (x != 0 || y != 0) canvas.Translate(x, y);
    if (alpha < 1) canvas.Alpha(alpha);
    // One kept picture serves every position and opacity. Anything else that changes the look must
    // join the key, or a picture kept earlier would be shown instead.
    canvas.Picture(key, [&] {
        ArtPainter p(canvas, style);
        const auto& table = Table();
        auto it = table.find(name);
        if (it != table.end()) {
            it->second(p, w, h);
        } else {
            if (log) log->WarnOnce("Art: no picture called '" + name + "'");
            DrawMissing(p, w, h);
        }
    });
    canvas.Restore();
}

bool Art::Has(const std::string& name) {
    return Table().count(name) != 0;
}

std::vector<std::string> Art::Names() {
    std::vector<std::string> out;
    for (const auto& [k, v] : Table()) out.push_back(k);
    return out;
}

std::string Art::CharacterSprite(int level) {
    char buf[16];
    // Clamping keeps the number at three digits, which fits the buffer: -3 gives char_000, 7 gives
    // char_007 and 1200 gives char_999. The table is not consulted, so a level without a drawing
    // ends as Draw's placeholder.
    std::snprintf(buf, sizeof buf, "char_%03d", level < 0 ? 0 : level > 999 ? 999 : level);
    return buf;
}

}  // namespace mr::gfx

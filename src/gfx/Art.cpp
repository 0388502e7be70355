/*
 * Draws named pictures on a canvas. Art::Draw identifies a picture by name, size and colouring, so
 * that one already drawn can be shown again; otherwise it looks the name up in a shared table and
 * runs the painter found there. Painters work through ArtPainter, whose Fill and Stroke pass
 * colours through the style, so painting code need not handle grey or tint itself. A name the
 * table lacks gets a striped box.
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
        AddInterfaceArt(t);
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
    // The stripes reach past the box on both sides, so they are clipped to it; Restore lifts the
    // clip before the question mark is drawn.
    p.c.Save();
    p.c.BeginPath();
    p.c.Rect(0, 0, w, h);
    p.c.Clip();
    p.Stroke(Color::Hex(0x111111), std::max(2.0f, std::min(w, h) * 0.08f));
    p.c.BeginPath();
    // The floor of 8 limits the work on thin boxes: 400 by 4 takes 51 stripes instead of 404 at a
    // step of 1.
    const float step = std::max(8.0f, std::min(w, h) * 0.25f);
    // A stripe moves h to the right as it crosses the height, so the starts must reach back to -h
    // to cover the left part.
    for (float x = -h; x < w; x += step) {
        p.c.MoveTo(x, h);
        p.c.LineTo(x + h, 0);
    }
    p.c.Stroke();
    p.c.Restore();
    p.Caption("?", w / 2, h / 2, std::min(w, h) * 0.5f, Color::Hex(0xFFFFFF), Color::Hex(0x111111), 3);
}
}  // namespace

Color ArtPainter::C(Color col) const {
    // Grey comes before the tint, so a greyed picture can still take on the tint's colour.
    if (style_.grey) {
        const auto l = static_cast<uint8_t>(0.3f * col.r + 0.59f * col.g + 0.11f * col.b);
        col = Color{l, l, l, col.a}.Mix({128, 128, 128, col.a}, 0.15f);
    }
    const Color& t = style_.tint;
    if (t.r != 255 || t.g != 255 || t.b != 255 || t.a != 255) {
        // Scales each channel by its tint over 255: 200 under a tint of 128 gives 100. Opaque
        // white would change nothing, hence the test above.
        col = {static_cast<uint8_t>(col.r * t.r / 255), static_cast<uint8_t>(col.g * t.g / 255),
               static_cast<uint8_t>(col.b * t.b / 255), static_cast<uint8_t>(col.a * t.a / 255)};
    }
    return col;
}

void ArtPainter::Fill(Color col) {
    c.FillColor(C(col));
}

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

// Reads four numbers per segment and ignores an incomplete tail: ten numbers draw two segments.
// Colour and width are those of the last Stroke call, so set them first. The cap is put back by
// hand because no Save guards it.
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
    // Squashes a circle of radius rx into the oval, gradient included: with rx = 40 and ry = 10, a
    // point 40 below the centre lands 10 below. Translating first keeps the centre in place. rx
    // must not be zero.
    c.Scale(1, ry / rx);
    Radial(0, 0, rx * 0.2f, rx, Color{0, 0, 0, 90}, Color{0, 0, 0, 0});
    c.BeginPath();
    c.Arc(0, 0, rx, 0, 6.2831853f);
    c.Fill();
    c.Restore();
}

void ArtPainter::Gloss(float x, float y, float w, float h, float alpha) {
    // alpha has to lie in 0 to 1 for the result to fit a byte; 0.5 gives 127.
    const auto a = static_cast<uint8_t>(255 * alpha);
    Linear(x, y, x, y + h, Color{255, 255, 255, a}, Color{255, 255, 255, 0});
    c.BeginPath();
    c.Ellipse(x + w / 2, y + h / 2, w / 2, h / 2);
    c.Fill();
}

// Only lays the path; the caller fills or strokes it. Outer and inner corners alternate, starting
// at -90 degrees: 5 points make 10 corners, 36 degrees apart.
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
        // A stroke is centred on the letter's edge and the fill drawn afterwards covers its inner
        // half, so twice the width leaves ow visible: 3 needs a stroke of 6.
        Stroke(outline, ow * 2);
        c.StrokeText(s, x, y, size, TextAlign::Center, true, maxWidth);
    }
    Fill(fill);
    c.Text(s, x, y, size, TextAlign::Center, true, maxWidth);
}

// Canvas state that body changes ends with the Restore, provided body balances its own Save calls.
void ArtPainter::Clipped(float w, float h, const std::function<void()>& body) {
    c.Save();
    c.BeginPath();
    c.Rect(0, 0, w, h);
    c.Clip();
    body();
    c.Restore();
}

// Lets body draw in units of 0 to 100 on the largest centred square: for 200 by 100 the scale is 1
// and the square starts at x = 50.
void ArtPainter::InSquare(float w, float h, const std::function<void()>& body) {
    const float s = std::min(w, h) / 100;
    c.Save();
    c.Translate((w - 100 * s) / 2, (h - 100 * s) / 2);
    c.Scale(s, s);
    body();
    c.Restore();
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
    // Position and alpha are set on the canvas outside the picture, so the key can leave them out.
    // A painter may depend only on name, size and style: a change in anything else would not
    // change the key, and the earlier picture would be shown.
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
    // Clamping keeps the number at three digits: -5 gives char_000, 7 gives char_007, 1200 gives
    // char_999. Whether the table has that picture is not checked.
    std::snprintf(buf, sizeof buf, "char_%03d", level < 0 ? 0 : level > 999 ? 999 : level);
    return buf;
}

}  // namespace mr::gfx

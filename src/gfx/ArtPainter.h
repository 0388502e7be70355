#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "gfx/Art.h"
#include "gfx/Canvas.h"

namespace mr::gfx {

// The pen every picture draws with: canvas calls with the picture's colouring (tint, grey) applied
// to each colour, and the shapes the art is built from.
class ArtPainter {
  public:
    ArtPainter(Canvas& canvas, const ArtStyle& style) : c(canvas), style_(style) {}

    Canvas& c;

    // A colour as this drawing shows it.
    Color C(Color col) const;
    Color C(uint32_t rgb, uint8_t a = 255) const { return C(Color::Hex(rgb, a)); }

    void Fill(Color col);
    void Stroke(Color col, float width);
    void Linear(float x0, float y0, float x1, float y1, Color a, Color b) {
        c.LinearGradient(x0, y0, x1, y1, C(a), C(b));
    }
    void Radial(float x, float y, float r0, float r1, Color a, Color b) {
        c.RadialGradient(x, y, r0, r1, C(a), C(b));
    }
    void Shadow(float blur, float ox, float oy, Color col) { c.Shadow(blur, ox, oy, C(col)); }
    void NoShadow() { c.NoShadow(); }

    // Filled shapes.
    void Circle(float x, float y, float r, Color col);
    void Oval(float x, float y, float rx, float ry, Color col);
    void Box(float x, float y, float w, float h, float r, Color col);
    // A closed polygon of `points` (x, y) pairs.
    void FillPolygon(const float* xy, int points, Color col);
    // Straight strokes with round ends in the current stroke style, as x0, y0, x1, y1 per segment.
    void RoundSegments(std::initializer_list<float> segments);
    // A soft shadow on the ground under a standing thing.
    void GroundShadow(float cx, float cy, float rx, float ry);
    // A white glint (top-left highlight) of a rounded shape.
    void Gloss(float x, float y, float w, float h, float alpha = 0.35f);
    // Star path: `points` tips between the outer and inner radius, first tip straight up.
    void StarPath(float cx, float cy, float rOuter, float rInner, int points = 5);
    // Bold text with a dark outline, centred on (x, y).
    void Caption(std::string_view s, float x, float y, float size, Color fill, Color outline,
                 float outlineWidth, float maxWidth = 0);

    // Runs `body` clipped to the rectangle (0,0)–(w,h): full-screen pictures stay inside their frame.
    void Clipped(float w, float h, const std::function<void()>& body);

    // Runs `body` in a square design box of 100 × 100 fitted and centred in the rectangle.
    void InSquare(float w, float h, const std::function<void()>& body);

  private:
    ArtStyle style_;
};

// The table of pictures: name → drawing function of (pen, width, height) at the origin.
using ArtFunction = std::function<void(ArtPainter&, float w, float h)>;
using ArtTable = std::map<std::string, ArtFunction, std::less<>>;

// The proportions of a candy button face: a rounded face over a darker lip, an outline and a
// gloss across its top. The screens' buttons and the progression screens' faces differ only in these.
struct CandyShape {
    float cornerOfHeight = 0.32f;  // corner radius, a share of the height (at most 0.3 of the width)
    float lipOfHeight = 0.09f;     // the darker lip under the face (at least 3)
    uint8_t shadowAlpha = 80;
    float glossOfFace = 0.38f;  // the gloss's height, a share of the face's
    uint8_t glossTopAlpha = 120, glossBottomAlpha = 10;
    bool insetOutline = true;  // the outline drawn just inside the whole button, else along the face
};
// A candy button face stretched to w × h in the colours top and bottom (the face's gradient) and
// edge (lip and outline).
void CandyFace(ArtPainter& p, float w, float h, uint32_t top, uint32_t bottom, uint32_t edge,
               const CandyShape& shape = {});

// Puts a square icon under `name`: `icon` draws in a 100 × 100 box fitted into any size.
void AddSquareIcon(ArtTable& t, const std::string& name, std::function<void(ArtPainter&)> icon);

// The auto-merge icon in its 100 × 100 box: its own icon, and on the auto-merge button's face.
void AutoMergeIcon(ArtPainter& p);

// Each file of pictures adds its own names.
void AddCharacterArt(ArtTable& t);
void AddItemArt(ArtTable& t);
void AddIconArt(ArtTable& t);
void AddInterfaceArt(ArtTable& t);
void AddTitleArt(ArtTable& t);
void AddThemeArt(ArtTable& t);
void AddProgressionArt(ArtTable& t);
void AddFieldArt(ArtTable& t);
void AddServicesArt(ArtTable& t);
void AddAppArt(ArtTable& t);

}  // namespace mr::gfx

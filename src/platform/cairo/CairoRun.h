#pragma once
// Inside the cairo renderer: what one replay of a draw list keeps, shared by its source files
// (the commands, the text, the kept pictures).
#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/cairo/CairoRenderer.h"

namespace mr::cairo_detail {

inline constexpr double PI = 3.14159265358979323846;

// The page's font list (web/js/canvas-replay.js), as fontconfig reads it: the same machine finds
// the same face for both.
inline constexpr const char* FONT_FAMILIES =
    "Nunito, Varela Round, Quicksand, Arial Rounded MT Bold, Hiragino Maru Gothic ProN, Yuanti SC, PingFang "
    "SC, "
    "Microsoft YaHei, Noto Sans CJK SC, Noto Sans SC, WenQuanYi Micro Hei, Source Han Sans SC, system-ui, "
    "Segoe UI, Roboto, sans-serif";

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// A colour of the list (four floats 0-255) as the page's rgba() string rounds it.
inline Rgba ColorAt(const float* f) {
    auto byte = [](float v) { return static_cast<double>(static_cast<int>(v) & 255); };
    const double a = std::round(byte(f[3]) / 255.0 * 1000.0) / 1000.0;
    return {byte(f[0]) / 255.0, byte(f[1]) / 255.0, byte(f[2]) / 255.0, a};
}

inline bool Invertible(const cairo_matrix_t& m) {
    const double det = m.xx * m.yy - m.yx * m.xy;
    return std::isfinite(det) && std::abs(det) > 1e-12 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

// The shape's alpha (w x h, row by row) blurred as a Gaussian of deviation sigma, by three box blurs.
void BlurAlpha(std::vector<float>& a, int w, int h, double sigma);

}  // namespace mr::cairo_detail

namespace mr {

// A kept picture: the rectangle it covers in its own space, its commands and texts (to render it
// again at another scale), and the surface it was rendered into at `scale`.
struct CairoRenderer::Picture {
    float x = 0, y = 0, w = 0, h = 0;
    std::vector<float> body;
    std::string texts;
    cairo_surface_t* surface = nullptr;
    double scale = 0;
    ~Picture() {
        if (surface) cairo_surface_destroy(surface);
    }
};

// What the page's 2D context keeps per save (the clip stays with cairo's own save).
struct CairoRenderer::State {
    cairo_matrix_t m;  // the game's transform, logical pixels
    double alpha = 1;
    int fillKind = 0;  // 0 solid, 1 linear, 2 radial
    cairo_detail::Rgba fill{0, 0, 0, 1};
    float gradient[12] = {};
    cairo_detail::Rgba stroke{0, 0, 0, 1};
    double lineWidth = 1;
    int cap = 0;
    double shadowBlur = 0, shadowX = 0, shadowY = 0;
    cairo_detail::Rgba shadowColor{0, 0, 0, 0};
    bool shadowOn = false;
    State() { cairo_matrix_init_identity(&m); }
};

// One replay of a list (a frame, or a picture's body) on one cairo context.
class CairoRenderer::Run {
  public:
    Run(CairoRenderer& r, cairo_t* cr, double scale, double bx, double by, bool frame,
        const std::string& texts)
        : r_(r), cr_(cr), scale_(scale), frame_(frame), texts_(texts) {
        cairo_matrix_init(&base_, scale, 0, 0, scale, bx, by);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        Apply();
    }

    void Play(const float* f, size_t begin, size_t end);

  private:
    void Apply() {
        cairo_matrix_t d;
        cairo_matrix_multiply(&d, &s_.m, &base_);
        singular_ = !cairo_detail::Invertible(d);
        if (!singular_) cairo_set_matrix(cr_, &d);
    }
    bool Pure() const {
        return std::abs(s_.m.yx) < 1e-6 && std::abs(s_.m.xy) < 1e-6 && std::abs(s_.m.xx - 1) < 1e-5 &&
               std::abs(s_.m.yy - 1) < 1e-5;
    }
    // The fill style as a cairo source with the current alpha in it.
    void SetFillSource(cairo_t* cr, double extraAlpha) const;
    void SetStrokeSource(cairo_t* cr, double extraAlpha) const {
        cairo_set_source_rgba(cr, s_.stroke.r, s_.stroke.g, s_.stroke.b, s_.stroke.a * extraAlpha);
    }
    void StrokeSettings(cairo_t* cr) const {
        cairo_set_line_width(cr, s_.lineWidth);
        cairo_set_line_cap(cr, s_.cap == 1   ? CAIRO_LINE_CAP_ROUND
                               : s_.cap == 2 ? CAIRO_LINE_CAP_SQUARE
                                             : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    }
    // Draws the shadow of what `draw` paints (in user space, inside the user box x0 y0 x1 y1) when
    // shadows are on: the shape's alpha blurred, in the shadow colour, offset in device pixels.
    void Shadow(double x0, double y0, double x1, double y1, const std::function<void(cairo_t*)>& draw);
    void Text(const float* a, bool stroke);
    void Show(int id);
    void Keep(int id, const float* a, const float* body, const float* stop);

    CairoRenderer& r_;
    cairo_t* cr_;
    double scale_;
    bool frame_;
    const std::string& texts_;
    cairo_matrix_t base_;
    State s_;
    std::vector<State> saved_;
    bool singular_ = false;
    // The current path when it is one rectangle (a scroll view's clip): clipped to whole device
    // pixels, as the page does.
    bool rectOnly_ = false, hasRect_ = false;
    double rect_[4] = {};
};

}  // namespace mr

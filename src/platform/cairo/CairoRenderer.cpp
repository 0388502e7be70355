/*
 * Draws a recorded canvas frame onto a cairo surface by playing its flat list of floats: a command
 * code, then that code's fixed number of arguments. Render sets up a Run, and Play walks the list,
 * keeping the canvas state in s_ with saved_ as its stack, in step with cairo's own. Fills,
 * strokes and pictures cast their shadow first, then paint over it. Pictures live in the renderer
 * under an id: Keep stores their commands, Show renders them once through a nested Run and reuses
 * the surface while the scale stays the same. A picture must be kept before it can be shown.
 */
#include "platform/cairo/CairoRenderer.h"

#include "platform/cairo/CairoRun.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace mr {

using namespace cairo_detail;

namespace cairo_detail {

namespace {

// Sizes of three box blurs that together come close to a Gaussian of deviation sigma.
void BoxesFor(double sigma, int out[3]) {
    // Widths are kept odd so that a box reaches equally far to both sides of its pixel. For sigma
    // 2 the ideal is sqrt(17) = 4.12, cut to 4 and lowered to 3; the other candidate is 5.
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m =
        std::round((12 * sigma * sigma - 3.0 * lower * lower - 4.0 * lower - 3) / (-4.0 * lower - 4));
    for (int i = 0; i < 3; ++i) out[i] = i < m ? lower : upper;
}

// One pass of a box blur of radius r along rows (stride 1) or columns (stride w) of a w x h field.
void BoxPass(std::vector<float>& src, std::vector<float>& dst, int w, int h, int r, bool rows) {
    const int lines = rows ? h : w, len = rows ? w : h;
    const size_t step = rows ? 1 : static_cast<size_t>(w);
    const float k = 1.0f / static_cast<float>(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        const size_t base = rows ? static_cast<size_t>(l) * w : static_cast<size_t>(l);
        // Beyond the ends of a line the field counts as 0, so a shape touching the border fades
        // there as if nothing lay outside.
        auto at = [&](int i) { return i < 0 || i >= len ? 0.0f : src[base + static_cast<size_t>(i) * step]; };
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += at(i);
        for (int i = 0; i < len; ++i) {
            dst[base + static_cast<size_t>(i) * step] = sum * k;
            // Slides the window by one: the sum for i covers i - r to i + r, so i + r + 1 enters
            // and i - r leaves. With r = 1, going from 4 to 5 adds value 6 and drops value 3. The
            // work per value is the same for any radius, but src must stay unchanged during the
            // pass, hence the separate dst.
            sum += at(i + r + 1) - at(i - r);
        }
    }
    // The result goes back to the caller in src; dst keeps the old values and is only scratch
    // space, so passes can be chained on the same pair.
    src.swap(dst);
}

}  // namespace

// Blurs a row-major field of w * h values in place. A row pass followed by a column pass equals
// one square box, and repeating that for three boxes gives the soft falloff. A sigma of 0.05 or
// less leaves the field as it is.
void BlurAlpha(std::vector<float>& a, int w, int h, double sigma) {
    if (sigma <= 0.05) return;
    int boxes[3];
    BoxesFor(sigma, boxes);
    std::vector<float> tmp(a.size());
    for (int b : boxes) {
        // A width of 5 gives radius 2. A width of 1 gives radius 0, which would only copy the
        // field, so it is skipped.
        const int r = (b - 1) / 2;
        if (r <= 0) continue;
        BoxPass(a, tmp, w, h, r, true);
        BoxPass(a, tmp, w, h, r, false);
    }
}

}  // namespace cairo_detail

// Scales the logical canvas by the smaller of the two ratios, so it fits whole, and centres it
// with equal bars on the longer side. The offsets are rounded so the canvas starts on a whole
// device pixel. Sizes below 1 count as 1, which keeps the scale above zero.
RenderView RenderView::Fit(int w, int h) {
    const double pw = std::max(1, w), ph = std::max(1, h);
    const double s = std::min(pw / gfx::Canvas::WIDTH, ph / gfx::Canvas::HEIGHT);
    return {s, std::round((pw - gfx::Canvas::WIDTH * s) / 2), std::round((ph - gfx::Canvas::HEIGHT * s) / 2)};
}

// Sets the current fill, a colour or a gradient, as the context's source. The opacity is the
// state's alpha times extraAlpha; shadow drawing passes 1 / alpha to cancel the state's alpha,
// because Shadow applies it itself.
void CairoRenderer::Run::SetFillSource(cairo_t* cr, double extraAlpha) const {
    const double ga = s_.alpha * extraAlpha;
    if (s_.fillKind == 0) {
        cairo_set_source_rgba(cr, s_.fill.r, s_.fill.g, s_.fill.b, s_.fill.a * ga);
        return;
    }
    const float* g = s_.gradient;
    cairo_pattern_t* p;
    if (s_.fillKind == 1) {
        if (g[0] == g[2] && g[1] == g[3]) {  // no direction: paints nothing
            cairo_set_source_rgba(cr, 0, 0, 0, 0);
            return;
        }
        p = cairo_pattern_create_linear(g[0], g[1], g[2], g[3]);
    } else {
        // Both circles share the centre g[0], g[1]; g[2] and g[3] are the inner and outer radii,
        // with negative ones raised to 0.
        p = cairo_pattern_create_radial(g[0], g[1], std::max(0.0f, g[2]), g[0], g[1], std::max(0.0f, g[3]));
    }
    // The first four floats are the geometry, then come two colours of four floats each, for the
    // start and the end.
    const Rgba c0 = ColorAt(g + 4), c1 = ColorAt(g + 8);
    cairo_pattern_add_color_stop_rgba(p, 0, c0.r, c0.g, c0.b, c0.a * ga);
    cairo_pattern_add_color_stop_rgba(p, 1, c1.r, c1.g, c1.b, c1.a * ga);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours is given up here.
    cairo_pattern_destroy(p);
}

// Draws the blurred shadow of a shape whose box is given in user space. The draw callback paints
// the shape into an offscreen surface; its alpha is blurred and used as a mask for the shadow
// colour. The callback must paint without the state's alpha, which goes into the shadow colour
// below: counted in both places, 0.5 would come out as 0.25.
void CairoRenderer::Run::Shadow(double x0, double y0, double x1, double y1,
                                const std::function<void(cairo_t*)>& draw) {
    if (!s_.shadowOn || s_.shadowColor.a <= 0 || s_.alpha <= 0) return;
    // The shape's box on the device.
    double dx0 = 1e30, dy0 = 1e30, dx1 = -1e30, dy1 = -1e30;
    const double xs[2] = {x0, x1}, ys[2] = {y0, y1};
    // Four corners are mapped, not two, because under a rotation any of them can be the outermost.
    for (double ux : xs)
        for (double uy : ys) {
            double px = ux, py = uy;
            cairo_user_to_device(cr_, &px, &py);
            dx0 = std::min(dx0, px), dy0 = std::min(dy0, py), dx1 = std::max(dx1, px),
            dy1 = std::max(dy1, py);
        }
    // As on a browser's canvas, sigma is half the blur, and the offsets follow the view's scale
    // but not the current transform. A blur of 8 at scale 2 gives sigma 8.
    const double sigma = s_.shadowBlur * scale_ / 2, ox = s_.shadowX * scale_, oy = s_.shadowY * scale_;
    // A Gaussian has almost faded out at three sigma; the 2 extra pixels leave room for rounding.
    // Sigma 8 gives a pad of 26.
    const int pad = static_cast<int>(std::ceil(3 * sigma)) + 2;
    // What the clip lets through, on the device, moved back by the offset: the part of the shape's
    // shadow that can show.
    double cx0, cy0, cx1, cy1;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_clip_extents(cr_, &cx0, &cy0, &cx1, &cy1);
    cairo_restore(cr_);
    // Only the overlap of the shape's box and the clip is rendered, both widened by pad: pixels
    // just outside the clip still bleed into it through the blur.
    const int rx0 = static_cast<int>(std::floor(std::max(dx0 - pad, cx0 - ox - pad)));
    const int ry0 = static_cast<int>(std::floor(std::max(dy0 - pad, cy0 - oy - pad)));
    const int rx1 = static_cast<int>(std::ceil(std::min(dx1 + pad, cx1 - ox + pad)));
    const int ry1 = static_cast<int>(std::ceil(std::min(dy1 + pad, cy1 - oy + pad)));
    const int w = rx1 - rx0, h = ry1 - ry0;
    // Nothing to show, or more than 64 million pixels: the shadow is left out and the shape itself
    // is still painted by the caller.
    if (w <= 0 || h <= 0 || static_cast<double>(w) * h > 64e6) return;
    cairo_surface_t* shape = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* t = cairo_create(shape);
    cairo_matrix_t m;
    // The same transform as the real context, shifted so that device pixel rx0, ry0 becomes the
    // surface's corner. The callback can therefore use the same user coordinates.
    cairo_get_matrix(cr_, &m);
    m.x0 -= rx0;
    m.y0 -= ry0;
    cairo_set_matrix(t, &m);
    draw(t);
    cairo_destroy(t);
    cairo_surface_flush(shape);
    std::vector<float> alpha(static_cast<size_t>(w) * h);
    const unsigned char* data = cairo_image_surface_get_data(shape);
    const int stride = cairo_image_surface_get_stride(shape);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // An ARGB32 pixel is one native-endian 32-bit word with alpha in the top byte; the
            // colour is not needed.
            uint32_t p;
            std::memcpy(&p, data + y * stride + 4 * x, 4);
            alpha[static_cast<size_t>(y) * w + x] = static_cast<float>(p >> 24);
        }
    cairo_surface_destroy(shape);
    BlurAlpha(alpha, w, h, sigma);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    unsigned char* md = cairo_image_surface_get_data(mask);
    const int ms = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            md[y * ms + x] = static_cast<unsigned char>(
                std::clamp(std::lround(alpha[static_cast<size_t>(y) * w + x]), 0L, 255L));
    // Cairo has to be told that the pixels were written behind its back before it uses the
    // surface.
    cairo_surface_mark_dirty(mask);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_source_rgba(cr_, s_.shadowColor.r, s_.shadowColor.g, s_.shadowColor.b,
                          s_.shadowColor.a * s_.alpha);
    // The mask is placed in device pixels, so the offset is added only here. The path on cr_ is
    // left alone, which lets Fill and Stroke go on using it afterwards.
    cairo_mask_surface(cr_, mask, rx0 + ox, ry0 + oy);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
}

// Stores a picture's commands, from body up to stop, under its id, replacing a former picture of
// that id. Nothing is drawn here; a[1] to a[4] give the picture's box.
void CairoRenderer::Run::Keep(int id, const float* a, const float* body, const float* stop) {
    auto p = std::make_shared<Picture>();
    p->x = a[1], p->y = a[2], p->w = a[3], p->h = a[4];
    p->body.assign(body, stop);
    // Its texts move into its own buffer: the frame's is gone by the next frame.
    for (size_t i = 0; i < p->body.size();) {
        const int op = static_cast<int>(p->body[i]);
        const int n = gfx::OpArgCount(static_cast<gfx::Op>(op));
        if (n < 0) break;
        if (op == static_cast<int>(gfx::Op::Text) || op == static_cast<int>(gfx::Op::StrokeText)) {
            // Text commands refer to a slice of the shared text buffer by offset and length. The
            // slice is copied and the offset rewritten: if 10 bytes are already stored, the next
            // text gets offset 10. A slice outside the buffer gets length 0, so it can't reach
            // into unrelated text.
            const int off = static_cast<int>(p->body[i + 1]), len = static_cast<int>(p->body[i + 2]);
            if (off >= 0 && len > 0 && static_cast<size_t>(off) + len <= texts_.size()) {
                p->body[i + 1] = static_cast<float>(p->texts.size());
                p->texts.append(texts_, off, len);
            } else {
                p->body[i + 2] = 0;
            }
        }
        i += 1 + n;
    }
    r_.pictures_[id] = std::move(p);
}

// Draws a kept picture at its place, with the current transform, alpha and shadow. An unknown id
// or an empty box draws nothing.
void CairoRenderer::Run::Show(int id) {
    auto it = r_.pictures_.find(id);
    if (it == r_.pictures_.end() || singular_) return;
    Picture& p = *it->second;
    if (!(p.w > 0 && p.h > 0)) return;
    // The rendering is reused from frame to frame and only redone when the view's scale changes,
    // as after a window resize.
    if (!p.surface || p.scale != scale_) {
        // Rendered at the screen's scale, from the defaults its commands start from.
        if (p.surface) cairo_surface_destroy(p.surface);
        // Rounded up so that a partly covered last pixel isn't cut off: a width of 10.2 at scale
        // 1.5 is 15.3 pixels and gets 16.
        const int pw = std::max(1, static_cast<int>(std::ceil(p.w * scale_)));
        const int ph = std::max(1, static_cast<int>(std::ceil(p.h * scale_)));
        p.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
        p.scale = scale_;
        cairo_t* pc = cairo_create(p.surface);
        // The offset puts the picture's corner at the surface's origin. Passing false makes the
        // nested Run ignore picture commands, so a picture can't draw or drop pictures, itself
        // included, while p is in use.
        Run body(r_, pc, scale_, -p.x * scale_, -p.y * scale_, false, p.texts);
        body.Play(p.body.data(), 0, p.body.size());
        cairo_destroy(pc);
        cairo_surface_flush(p.surface);
    }
    const double bw = cairo_image_surface_get_width(p.surface),
                 bh = cairo_image_surface_get_height(p.surface);
    // Painting needs a path of its own, and cairo_save does not cover the path, so the caller's is
    // copied here and put back at the end.
    cairo_path_t* path = cairo_copy_path(cr_);
    auto paint = [&](cairo_t* cr, double alpha) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_pattern_t* pat;
        if (Pure()) {
            // Unturned and unscaled: copied pixel for pixel at a whole device pixel.
            double dx = 0, dy = 0;
            cairo_user_to_device(cr, &dx, &dy);
            cairo_matrix_t dev;
            cairo_get_matrix(cr, &dev);
            cairo_identity_matrix(cr);
            const double px = std::round(dev.x0 + p.x * scale_), py = std::round(dev.y0 + p.y * scale_);
            cairo_set_source_surface(cr, p.surface, px, py);
            cairo_rectangle(cr, px, py, bw, bh);
            pat = cairo_get_source(cr);
            cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
        } else {
            cairo_translate(cr, p.x, p.y);
            // The surface is in device pixels, so it is shrunk back to canvas units before the
            // context's transform enlarges it again.
            cairo_scale(cr, 1 / p.scale, 1 / p.scale);
            cairo_set_source_surface(cr, p.surface, 0, 0);
            cairo_rectangle(cr, 0, 0, bw, bh);
            pat = cairo_get_source(cr);
            cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
            // Without padding, bilinear sampling would mix the border pixels with transparency;
            // the clip to the rectangle keeps the padding from showing outside.
            cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
        }
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    };
    // The shadow gets the picture at full opacity, because Shadow multiplies by the state's alpha
    // itself.
    Shadow(p.x, p.y, p.x + p.w, p.y + p.h, [&](cairo_t* t) { paint(t, 1); });
    paint(cr_, s_.alpha);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
}

// Carries out the commands from i up to end. Path and paint commands are skipped while singular_
// is set, but state changes still count, so a later transform or Restore can bring drawing back.
void CairoRenderer::Run::Play(const float* f, size_t i, size_t end) {
    using gfx::Op;
    int depth = 0;
    while (i < end) {
        const int code = static_cast<int>(f[i]);
        // A code of 0 or below is refused before its argument count is looked up, and the check
        // against end keeps reads of a[] inside the list.
        const int n = code > 0 ? gfx::OpArgCount(static_cast<Op>(code)) : -1;
        if (n < 0 || i + 1 + n > end) break;  // an unknown command: the rest of the list is skipped
        const float* a = f + i + 1;
        size_t next = i + 1 + n;
        switch (static_cast<Op>(code)) {
            case Op::Save:
                // Cairo's stack and saved_ must grow and shrink together: cairo's holds the clip,
                // saved_ the state kept in s_.
                cairo_save(cr_);
                saved_.push_back(s_);
                ++depth;
                break;
            case Op::Restore:
                // depth counts the saves made by this call, so a surplus Restore is ignored
                // instead of popping an empty stack.
                if (depth > 0) {
                    cairo_restore(cr_);
                    s_ = saved_.back();
                    saved_.pop_back();
                    --depth;
                    Apply();
                }
                break;
            case Op::Translate:
                // Transforms are collected in s_.m and not applied with cairo_translate or
                // cairo_scale: a scale of 0 on the context itself would put cairo into a lasting
                // error state.
                cairo_matrix_translate(&s_.m, a[0], a[1]);
                Apply();
                break;
            case Op::Scale:
                cairo_matrix_scale(&s_.m, a[0], a[1]);
                Apply();
                break;
            case Op::Rotate:
                cairo_matrix_rotate(&s_.m, a[0]);
                Apply();
                break;
            case Op::SetTransform:
                cairo_matrix_init(&s_.m, a[0], a[1], a[2], a[3], a[4], a[5]);
                Apply();
                break;
            case Op::Alpha:
                // Multiplies into the alpha so far: 0.5 twice gives 0.25. Only a Restore brings it
                // back up once it has reached 0.
                s_.alpha = std::clamp(s_.alpha * a[0], 0.0, 1.0);
                break;
            case Op::FillColor:
                s_.fillKind = 0;
                s_.fill = ColorAt(a);
                break;
            case Op::StrokeColor:
                s_.stroke = ColorAt(a);
                break;
            case Op::LineWidth:
                // The page's context ignores a width that is not above zero.
                if (a[0] > 0 && std::isfinite(a[0])) s_.lineWidth = a[0];
                break;
            case Op::LineCap:
                s_.cap = static_cast<int>(a[0]);
                break;
            case Op::BeginPath:
                // Starts the tracking for Clip: rectOnly_ stays true only while the path is
                // nothing more than a single rectangle, which rect_ then holds.
                cairo_new_path(cr_);
                rectOnly_ = true;
                hasRect_ = false;
                break;
            case Op::MoveTo:
                if (!singular_) cairo_move_to(cr_, a[0], a[1]);
                rectOnly_ = false;
                break;
            case Op::LineTo:
                if (!singular_) cairo_line_to(cr_, a[0], a[1]);
                rectOnly_ = false;
                break;
            case Op::QuadTo:
                if (!singular_) {
                    // With no current point the curve starts at its first control point, as on a
                    // browser's canvas.
                    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, a[0], a[1]);
                    double x0, y0;
                    cairo_get_current_point(cr_, &x0, &y0);
                    // Cairo has only cubic curves, so the control points go two thirds of the way
                    // from each end to the quadratic one. From (0,0) by (3,3) to (6,0) they become
                    // (2,2) and (4,2).
                    cairo_curve_to(cr_, x0 + 2.0 / 3 * (a[0] - x0), y0 + 2.0 / 3 * (a[1] - y0),
                                   a[2] + 2.0 / 3 * (a[0] - a[2]), a[3] + 2.0 / 3 * (a[1] - a[3]), a[2],
                                   a[3]);
                }
                rectOnly_ = false;
                break;
            case Op::BezierTo:
                if (!singular_) {
                    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, a[0], a[1]);
                    cairo_curve_to(cr_, a[0], a[1], a[2], a[3], a[4], a[5]);
                }
                rectOnly_ = false;
                break;
            case Op::Arc:
            case Op::Ellipse: {
                rectOnly_ = false;
                if (singular_) break;
                const bool ellipse = code == static_cast<int>(Op::Ellipse);
                // Arc passes centre, radius, two angles and a counterclockwise flag; Ellipse
                // passes centre, two radii, rotation and two angles, and always runs clockwise.
                const double rx = std::max(0.0f, a[2]), ry = ellipse ? std::max(0.0f, a[3]) : rx;
                const double rot = ellipse ? a[4] : 0;
                double a0 = ellipse ? a[5] : a[3], a1 = ellipse ? a[6] : a[4];
                const bool ccw = !ellipse && a[5] != 0;
                // A sweep of more than a full turn is cut to one, so the outline isn't traced
                // again.
                if (!ccw && a1 - a0 >= 2 * PI) a1 = a0 + 2 * PI;
                if (ccw && a0 - a1 >= 2 * PI) a1 = a0 - 2 * PI;
                // Scaling by a zero radius would break the context, so the shape shrinks to a line
                // to its centre.
                if (rx <= 0 || ry <= 0) {
                    cairo_line_to(cr_, a[0], a[1]);
                    break;
                }
                // The arc is a unit circle under a temporary transform. That is undone before any
                // stroke, so the line width isn't stretched along with the ellipse.
                cairo_matrix_t keep;
                cairo_get_matrix(cr_, &keep);
                cairo_translate(cr_, a[0], a[1]);
                cairo_rotate(cr_, rot);
                cairo_scale(cr_, rx, ry);
                if (ccw)
                    cairo_arc_negative(cr_, 0, 0, 1, a0, a1);
                else
                    cairo_arc(cr_, 0, 0, 1, a0, a1);
                cairo_set_matrix(cr_, &keep);
                break;
            }
            case Op::Rect:
                if (!singular_) cairo_rectangle(cr_, a[0], a[1], a[2], a[3]);
                // A second rectangle, or one after other path parts, ends the single-rectangle
                // case.
                if (rectOnly_ && !hasRect_) {
                    hasRect_ = true;
                    rect_[0] = a[0], rect_[1] = a[1], rect_[2] = a[2], rect_[3] = a[3];
                } else {
                    rectOnly_ = false;
                }
                break;
            case Op::RoundRect: {
                rectOnly_ = false;
                if (singular_) break;
                double x = a[0], y = a[1], w = a[2], h = a[3];
                // A negative size is turned round: x 10 with w -4 becomes x 6 with w 4.
                if (w < 0) x += w, w = -w;
                if (h < 0) y += h, h = -h;
                // The radius is held to half the shorter side so that corners don't overlap: 15 on
                // a 40 by 20 box becomes 10.
                const double r = std::max(0.0, std::min({static_cast<double>(a[4]), w / 2, h / 2}));
                cairo_move_to(cr_, x + r, y);
                cairo_line_to(cr_, x + w - r, y);
                if (r > 0) cairo_arc(cr_, x + w - r, y + r, r, -PI / 2, 0);
                cairo_line_to(cr_, x + w, y + h - r);
                if (r > 0) cairo_arc(cr_, x + w - r, y + h - r, r, 0, PI / 2);
                cairo_line_to(cr_, x + r, y + h);
                if (r > 0) cairo_arc(cr_, x + r, y + h - r, r, PI / 2, PI);
                cairo_line_to(cr_, x, y + r);
                if (r > 0) cairo_arc(cr_, x + r, y + r, r, PI, 1.5 * PI);
                cairo_close_path(cr_);
                break;
            }
            case Op::ClosePath:
                if (!singular_) cairo_close_path(cr_);
                break;
            case Op::Fill:
            case Op::Stroke: {
                if (singular_) break;
                const bool fill = code == static_cast<int>(Op::Fill);
                double x0, y0, x1, y1;
                if (s_.shadowOn) {
                    if (fill) {
                        cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
                    } else {
                        // The extents depend on line width and cap, so those have to be set before
                        // measuring.
                        StrokeSettings(cr_);
                        cairo_stroke_extents(cr_, &x0, &y0, &x1, &y1);
                    }
                    // Shadow draws on another context, which has no path yet; the copy carries the
                    // outline there.
                    cairo_path_t* path = cairo_copy_path(cr_);
                    Shadow(x0, y0, x1, y1, [&](cairo_t* t) {
                        cairo_append_path(t, path);
                        if (fill) {
                            // Cancels the state's alpha: at 0.5 the factor is 2 and the shape is
                            // drawn fully opaque. The stroke below passes 1 directly, since
                            // SetStrokeSource takes the whole alpha and not a factor.
                            SetFillSource(t, 1.0 / std::max(1e-6, s_.alpha));
                            cairo_fill(t);
                        } else {
                            StrokeSettings(t);
                            SetStrokeSource(t, 1);
                            cairo_stroke(t);
                        }
                    });
                    cairo_path_destroy(path);
                }
                if (fill) {
                    SetFillSource(cr_, 1);
                    // The path is kept, so a Fill can be followed by a Stroke or Clip of the same
                    // outline.
                    cairo_fill_preserve(cr_);
                } else {
                    StrokeSettings(cr_);
                    SetStrokeSource(cr_, s_.alpha);
                    cairo_stroke_preserve(cr_);
                }
                break;
            }
            case Op::FillRect: {
                if (singular_) break;
                // FillRect must not disturb the path being built, so that is copied before and
                // appended again after painting.
                cairo_path_t* path = cairo_copy_path(cr_);
                const double x0 = std::min(a[0], a[0] + a[2]), y0 = std::min(a[1], a[1] + a[3]);
                const double x1 = std::max(a[0], a[0] + a[2]), y1 = std::max(a[1], a[1] + a[3]);
                auto paint = [&](cairo_t* t, double extra) {
                    cairo_new_path(t);
                    cairo_rectangle(t, x0, y0, x1 - x0, y1 - y0);
                    SetFillSource(t, extra);
                    cairo_fill(t);
                };
                Shadow(x0, y0, x1, y1, [&](cairo_t* t) { paint(t, 1.0 / std::max(1e-6, s_.alpha)); });
                paint(cr_, 1);
                cairo_append_path(cr_, path);
                cairo_path_destroy(path);
                break;
            }
            case Op::Text:
            case Op::StrokeText:
                Text(a, code == static_cast<int>(Op::StrokeText));
                break;
            case Op::LinearGradient:
            case Op::RadialGradient:
                s_.fillKind = code == static_cast<int>(Op::LinearGradient) ? 1 : 2;
                // Four floats of geometry and two colours, in the layout SetFillSource reads. They
                // are copied, so the fill doesn't depend on the command list.
                std::copy(a, a + 12, s_.gradient);
                break;
            case Op::Clip:
                if (singular_) break;
                // Only without rotation or skew do the rectangle's edges stay parallel to the
                // pixel rows and columns, so that rounding them makes sense.
                if (rectOnly_ && hasRect_ && std::abs(s_.m.yx) < 1e-6 && std::abs(s_.m.xy) < 1e-6) {
                    // One rectangle on the pixel grid: clipped to whole device pixels.
                    double px0 = rect_[0], py0 = rect_[1], px1 = rect_[0] + rect_[2],
                           py1 = rect_[1] + rect_[3];
                    cairo_user_to_device(cr_, &px0, &py0);
                    cairo_user_to_device(cr_, &px1, &py1);
                    // Edges at 10.4 and 20.6 become 10 and 21, which leaves no half-covered pixels
                    // along the clip.
                    px0 = std::round(px0), py0 = std::round(py0), px1 = std::round(px1),
                    py1 = std::round(py1);
                    cairo_matrix_t keep;
                    cairo_get_matrix(cr_, &keep);
                    cairo_identity_matrix(cr_);
                    // The order matters: the path is copied and appended under the identity
                    // matrix, and the transform is put back only afterwards. Otherwise the path
                    // would be moved by the transform a second time.
                    cairo_path_t* path = cairo_copy_path(cr_);  // device pixels under no transform
                    cairo_new_path(cr_);
                    cairo_rectangle(cr_, std::min(px0, px1), std::min(py0, py1), std::abs(px1 - px0),
                                    std::abs(py1 - py0));
                    cairo_clip(cr_);
                    cairo_append_path(cr_, path);
                    cairo_path_destroy(path);
                    cairo_set_matrix(cr_, &keep);
                } else {
                    cairo_clip_preserve(cr_);
                }
                break;
            case Op::Shadow:
                // No blur and no offset switches the shadow off, whatever colour is passed.
                if (a[0] <= 0 && a[1] == 0 && a[2] == 0) {
                    s_.shadowOn = false;
                    s_.shadowBlur = s_.shadowX = s_.shadowY = 0;
                    s_.shadowColor = {0, 0, 0, 0};
                } else {
                    s_.shadowOn = true;
                    s_.shadowBlur = std::max(0.0f, a[0]);
                    s_.shadowX = a[1];
                    s_.shadowY = a[2];
                    s_.shadowColor = ColorAt(a + 3);
                }
                break;
            case Op::Clear: {
                // The whole target, whatever the transform and alpha.
                const Rgba c = ColorAt(a);
                cairo_path_t* path = cairo_copy_path(cr_);
                cairo_save(cr_);
                cairo_identity_matrix(cr_);
                cairo_new_path(cr_);
                cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
                cairo_paint(cr_);
                cairo_restore(cr_);
                cairo_append_path(cr_, path);
                cairo_path_destroy(path);
                break;
            }
            case Op::PictureBegin: {
                // The body runs to its PictureEnd: kept now, drawn when shown.
                size_t stop = next;
                // Walks command by command instead of searching for the end code, because an
                // argument may happen to have the same value.
                while (stop < end && static_cast<int>(f[stop]) != static_cast<int>(Op::PictureEnd)) {
                    const int k = gfx::OpArgCount(static_cast<Op>(static_cast<int>(f[stop])));
                    if (k < 0) break;
                    stop += 1 + k;
                }
                if (stop >= end || static_cast<int>(f[stop]) != static_cast<int>(Op::PictureEnd)) {
                    // A body without its end can't be told from what follows, so the rest of the
                    // list is dropped.
                    next = end;
                    break;
                }
                // In a nested Run the body is stepped over but not stored.
                if (frame_) Keep(static_cast<int>(a[0]), a, f + next, f + stop);
                next = stop + 1;
                break;
            }
            case Op::PictureEnd:
                break;
            case Op::PictureDraw:
                if (frame_) Show(static_cast<int>(a[0]));
                break;
            case Op::PictureDrop:
                if (frame_) r_.pictures_.erase(static_cast<int>(a[0]));
                break;
        }
        i = next;
    }
    // Undoes saves the list left open, so the context and saved_ leave this call as deep as they
    // entered it.
    while (depth-- > 0) {
        cairo_restore(cr_);
        s_ = saved_.back();
        saved_.pop_back();
    }
    Apply();
}

// Sets up text for free scaling: with hinting off, glyph shapes and advances aren't bent to the
// pixel grid and keep their proportions at any scale. The options are copied into the context, so
// the local object can be destroyed.
CairoRenderer::CairoRenderer() {
    pango_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_, o);
    cairo_font_options_destroy(o);
    // Glyphs where the font puts them, between pixels too, as a browser's canvas sets text.
    pango_context_set_round_glyph_positions(pango_, FALSE);
    layout_ = pango_layout_new(pango_);
}

// The layout and the context were created here and are released here; the font map is the
// library's shared default and is not ours to free.
CairoRenderer::~CairoRenderer() {
    pictures_.clear();
    if (layout_) g_object_unref(layout_);
    if (pango_) g_object_unref(pango_);
}

void CairoRenderer::Render(const gfx::Canvas& frame, cairo_surface_t* target, const RenderView& view) {
    Render(frame.Commands(), frame.Texts(), target, view);
}

// Plays one frame onto a target that stays the caller's. Passing true lets the frame keep, show
// and drop pictures, and since these live in the renderer, a later frame can show them without
// sending them again. The flush makes the pixels ready for direct reading.
void CairoRenderer::Render(const std::vector<float>& commands, const std::string& texts,
                           cairo_surface_t* target, const RenderView& view) {
    cairo_t* cr = cairo_create(target);
    Run run(*this, cr, view.scale, view.ox, view.oy, true, texts);
    run.Play(commands.data(), 0, commands.size());
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

// Uses a new renderer for the one picture, so PictureDraw finds only pictures that this same frame
// defines.
Image RenderFrame(const gfx::Canvas& frame, int width, int height, const RenderView& view) {
    Image image(width, height);
    CairoRenderer renderer;
    renderer.Render(frame, image.Surface(), view);
    return image;
}

}  // namespace mr

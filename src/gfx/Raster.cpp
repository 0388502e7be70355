/*
 * Replays a recorded list of canvas commands into a buffer of premultiplied float pixels. Path
 * commands flatten curves into polygons, already transformed to device space, and fills and
 * strokes turn polygons into per-pixel coverage that is blended with a paint. Transform, alpha,
 * paints and clip live in one state that Save and Restore copy whole; the path stays outside it.
 * Rgba and At divide the alpha back out when pixels are read.
 */
#include "gfx/Raster.h"

#include <algorithm>
#include <cmath>

namespace mr::gfx {

namespace {
constexpr float PI = 3.14159265358979f;
constexpr int SUB = 4;  // samples across and down each pixel
}  // namespace

// The argument is applied last: a shift by 10 then a doubling takes x = 1 to 11 and on to 22.
Raster::Affine Raster::Affine::Then(const Affine& m) const {
    // Points go through this first, then through m.
    return {m.a * a + m.c * b, m.b * a + m.d * b,       m.a * c + m.c * d,
            m.b * c + m.d * d, m.a * e + m.c * f + m.e, m.b * e + m.d * f + m.f};
}

Raster::Affine Raster::Affine::Inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens everything to a line or point has no inverse; the identity is
    // returned instead of dividing by zero.
    if (std::abs(det) < 1e-12f) return {};
    const float k = 1 / det;
    return {d * k, -b * k, -c * k, a * k, (c * f - d * e) * k, (b * e - a * f) * k};
}

// The square root of the area factor, a mean of the two directions: scaling by 4 and 1 gives 2.
float Raster::Affine::Scale() const {
    return std::sqrt(std::abs(a * d - b * c));
}

Raster::Raster(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Points are transformed as they are added, so a later change of transform leaves the path so far
// where it is.
void Raster::MoveTo(Point p) {
    path_.push_back({s_.m.Apply(p)});
    open_ = true;
}

void Raster::LineTo(Point p) {
    if (!open_ || path_.empty()) {
        MoveTo(p);
        return;
    }
    path_.back().push_back(s_.m.Apply(p));
}

// Repeats the first point so that a stroke draws the closing side, then starts a new subpath there
// for lines that follow. If none follow, that single point adds nothing to a fill or a stroke.
void Raster::ClosePath() {
    if (path_.empty() || path_.back().empty()) return;
    const Point first = path_.back().front();
    path_.back().push_back(first);
    path_.push_back({first});
    open_ = true;
}

void Raster::Arc(float x, float y, float rx, float ry, float rot, float a0, float a1, bool ccw) {
    // Brings the sweep to the asked direction, at most one full turn. From 0 to -PI/2 clockwise
    // becomes 3/2 PI, the long way round.
    float sweep = a1 - a0;
    if (!ccw) {
        if (sweep >= 2 * PI) sweep = 2 * PI;
        while (sweep < 0) sweep += 2 * PI;
    } else {
        if (-sweep >= 2 * PI) sweep = -2 * PI;
        while (sweep > 0) sweep -= 2 * PI;
    }
    // Pieces grow with the square root of the radius in pixels, which under an even scale holds
    // the gap between chord and curve to about 1/18 pixel. A full circle of radius 100 gets 95
    // pieces.
    const float r = std::max(rx, ry) * s_.m.Scale();
    const int n =
        std::max(8, static_cast<int>(std::ceil(std::abs(sweep) * std::sqrt(std::max(r, 1.0f)) * 1.5f)));
    const float cr = std::cos(rot), sr = std::sin(rot);
    for (int i = 0; i <= n; ++i) {
        const float t = a0 + sweep * i / n;
        const float ex = rx * std::cos(t), ey = ry * std::sin(t);
        const Point p{x + ex * cr - ey * sr, y + ex * sr + ey * cr};
        // The arc joins what came before with a line, as the browser's does.
        if (i == 0 && (!open_ || path_.empty() || path_.back().empty()))
            MoveTo(p);
        else
            LineTo(p);
    }
}

// Scans each pixel row at four heights, finds where the edges cross, and marks the quarter-pixel
// columns between crossings whose winding isn't zero. All polygons are counted together, so
// overlaps don't add up beyond 16.
std::vector<uint8_t> Raster::Cover(const std::vector<Polygon>& polys) const {
    struct Edge {
        float x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    float ymin = 1e9f, ymax = -1e9f;
    for (const Polygon& poly : polys) {
        if (poly.size() < 2) continue;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point a = poly[i], b = poly[(i + 1) % poly.size()];  // closed for filling
            // Level edges cross no sample row and would divide by zero below. The others are
            // stored top to bottom, with `dir` keeping the way they ran.
            if (a.y == b.y) continue;
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
            ymin = std::min({ymin, a.y, b.y});
            ymax = std::max({ymax, a.y, b.y});
        }
    }
    std::vector<uint8_t> cov(static_cast<size_t>(width_) * height_, 0);
    if (edges.empty()) return cov;
    const int rowFrom = std::max(0, static_cast<int>(std::floor(ymin)));
    const int rowTo = std::min(height_ - 1, static_cast<int>(std::ceil(ymax)));
    std::vector<std::pair<float, int>> xs;
    std::vector<uint8_t> row(static_cast<size_t>(width_) * SUB);
    for (int y = rowFrom; y <= rowTo; ++y) {
        for (int k = 0; k < SUB; ++k) {
            const float sy = y + (k + 0.5f) / SUB;
            xs.clear();
            // The lower end is left out, so a corner shared by two edges running on downward
            // counts once, not twice.
            for (const Edge& e : edges)
                if (sy >= e.y0 && sy < e.y1)
                    xs.push_back({e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
            if (xs.empty()) continue;
            std::sort(xs.begin(), xs.end());
            std::fill(row.begin(), row.end(), 0);
            int winding = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                winding += xs[i].second;
                if (winding == 0) continue;
                // Sub-columns whose centres lie in [x_i, x_i+1).
                const int from = std::max(0, static_cast<int>(std::ceil(xs[i].first * SUB - 0.5f)));
                // The centre of sub-column j is (j + 0.5) / 4. A span from 1.0 to 2.5 gives
                // columns 4 up to but not including 10: four samples for pixel 1 and two for pixel
                // 2.
                const int to =
                    std::min(width_ * SUB, static_cast<int>(std::ceil(xs[i + 1].first * SUB - 0.5f)));
                for (int j = from; j < to; ++j) row[static_cast<size_t>(j)] = 1;
            }
            uint8_t* out = &cov[static_cast<size_t>(y) * width_];
            for (int x = 0; x < width_; ++x) {
                int n = 0;
                for (int j = 0; j < SUB; ++j) n += row[static_cast<size_t>(x * SUB + j)];
                out[x] = static_cast<uint8_t>(out[x] + n);
            }
        }
    }
    return cov;
}

Color Raster::PaintAt(const Paint& p, const Affine& inverse, float px, float py) const {
    if (p.kind == 0) return p.solid;
    // Takes the pixel back to the coordinates the gradient was set in, where its points and radii
    // are given.
    const Point u = inverse.Apply({px, py});
    float t = 0;
    const float* g = p.g;
    if (p.kind == 1) {
        const float dx = g[2] - g[0], dy = g[3] - g[1], len2 = dx * dx + dy * dy;
        // Projects the point onto the gradient line: from (0, 0) to (10, 0), the point (4, 7)
        // gives 0.4. A line of no length takes the first colour.
        t = len2 > 0 ? ((u.x - g[0]) * dx + (u.y - g[1]) * dy) / len2 : 0;
    } else {
        const float dist = std::hypot(u.x - g[0], u.y - g[1]);
        // g[2] and g[3] are the radii where the first and second colours stand; if they are equal
        // the second colour is used.
        t = g[3] != g[2] ? (dist - g[2]) / (g[3] - g[2]) : 1;
    }
    // Beyond either end the end colour carries on.
    t = std::clamp(t, 0.0f, 1.0f);
    const float* c0 = g + 4;
    const float* c1 = g + 8;
    auto mix = [t](float a, float b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    return {mix(c0[0], c1[0]), mix(c0[1], c1[1]), mix(c0[2], c1[2]), mix(c0[3], c1[3])};
}

// Blends the paint over the pixels, weighted by coverage, state alpha and clip. One call blends a
// pixel at most once, however many of its polygons overlap there.
void Raster::FillPolygons(const std::vector<Polygon>& polys, const Paint& paint) {
    const std::vector<uint8_t> cov = Cover(polys);
    const Affine inverse = paint.space.Inverse();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const size_t i = static_cast<size_t>(y) * width_ + x;
            if (!cov[i]) continue;
            float a = cov[i] / float(SUB * SUB) * s_.alpha;
            if (!s_.clip.empty()) a *= s_.clip[i];
            if (a <= 0) continue;
            const Color c = PaintAt(paint, inverse, x + 0.5f, y + 0.5f);
            // Colours are stored already multiplied by alpha, so source-over is one formula for
            // all four channels: alpha 0.5 over 0.5 gives 0.75.
            const float sa = a * c.a / 255.0f;
            float* d = &px_[i * 4];
            d[0] = c.r / 255.0f * sa + d[0] * (1 - sa);
            d[1] = c.g / 255.0f * sa + d[1] * (1 - sa);
            d[2] = c.b / 255.0f * sa + d[2] * (1 - sa);
            d[3] = sa + d[3] * (1 - sa);
        }
    }
}

// Builds the stroke from a rectangle for each piece of line and discs at the joints. The path is
// in device space already, so the width is scaled here by the current transform and kept to at
// least one pixel.
std::vector<Raster::Polygon> Raster::StrokePolygons() const {
    std::vector<Polygon> out;
    const float hw = std::max(0.5f, s_.lineWidth * s_.m.Scale() / 2);
    auto disc = [&](Point c) {
        Polygon p;
        const int n = std::max(8, static_cast<int>(hw * 2));
        for (int i = 0; i < n; ++i)
            p.push_back({c.x + hw * std::cos(2 * PI * i / n), c.y + hw * std::sin(2 * PI * i / n)});
        out.push_back(std::move(p));
    };
    for (const Polygon& line : path_) {
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const Point a = line[i], b = line[i + 1];
            const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            // A repeated point has no direction, and its length would divide by zero.
            if (len <= 0) continue;
            const float nx = -dy / len * hw, ny = dx / len * hw;
            // Each piece winds the same way, so the non-zero rule joins them into one stroke.
            Polygon q{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
            // As listed, the corners run against the discs' direction, since nx * dy - ny * dx is
            // negative for any piece. Unreversed, a rectangle's winding of -1 would cancel a
            // disc's +1 and leave a hole.
            if (nx * dy - ny * dx < 0) std::reverse(q.begin(), q.end());
            out.push_back(std::move(q));
            // Round joins; round caps when asked for.
            if (i + 2 < line.size() || s_.cap == 1) disc(b);
            if (i == 0 && s_.cap == 1) disc(a);
        }
    }
    return out;
}

// State, saved states and path carry over from one call to the next; nothing is reset here.
void Raster::Replay(const Canvas& frame) {
    const std::vector<float>& cmd = frame.Commands();
    size_t i = 0;
    auto col = [&](size_t at) {
        auto u = [&](size_t k) {
            return static_cast<uint8_t>(std::clamp(std::lround(cmd[at + k]), 0L, 255L));
        };
        return Color{u(0), u(1), u(2), u(3)};
    };
    while (i < cmd.size()) {
        const auto op = static_cast<Op>(static_cast<int>(cmd[i]));
        // A command is its code followed by a fixed number of floats. The count is checked against
        // the end of the list before an argument is read.
        const size_t a = i + 1;
        const int args = OpArgCount(op);
        if (args < 0 || a + static_cast<size_t>(args) > cmd.size()) break;  // unknown: the rest is unreadable
        auto f = [&](int k) { return cmd[a + static_cast<size_t>(k)]; };
        switch (op) {
            case Op::Save:
                saved_.push_back(s_);
                break;
            case Op::Restore:
                if (!saved_.empty()) {
                    s_ = std::move(saved_.back());
                    saved_.pop_back();
                }
                break;
            case Op::Translate:
                // The new step goes before the current transform, so it works in local units: a
                // shift of 10 under a scale of 2 moves 20 pixels.
                s_.m = Affine{1, 0, 0, 1, f(0), f(1)}.Then(s_.m);
                break;
            case Op::Scale:
                s_.m = Affine{f(0), 0, 0, f(1), 0, 0}.Then(s_.m);
                break;
            case Op::Rotate: {
                const float c = std::cos(f(0)), s = std::sin(f(0));
                s_.m = Affine{c, s, -s, c, 0, 0}.Then(s_.m);
                break;
            }
            case Op::SetTransform:
                s_.m = {f(0), f(1), f(2), f(3), f(4), f(5)};
                break;
            case Op::Alpha:
                // Multiplies into the current alpha, so nested groups fade together; Restore
                // brings the old value back.
                s_.alpha *= f(0);
                break;
            case Op::FillColor:
                // Resetting the whole paint also drops a gradient set before.
                s_.fill = {};
                s_.fill.solid = col(a);
                break;
            case Op::StrokeColor:
                s_.stroke = col(a);
                break;
            case Op::LineWidth:
                s_.lineWidth = f(0);
                break;
            case Op::LineCap:
                s_.cap = static_cast<int>(f(0));
                break;
            case Op::LinearGradient:
            case Op::RadialGradient:
                s_.fill.kind = op == Op::LinearGradient ? 1 : 2;
                for (int k = 0; k < 12; ++k) s_.fill.g[k] = f(k);
                // Keeps the gradient in place if the transform changes before the fill.
                s_.fill.space = s_.m;
                break;
            case Op::BeginPath:
                path_.clear();
                open_ = false;
                break;
            case Op::MoveTo:
                MoveTo({f(0), f(1)});
                break;
            case Op::LineTo:
                LineTo({f(0), f(1)});
                break;
            case Op::QuadTo:
            case Op::BezierTo: {
                // With no current point the curve starts at its first control point.
                if (path_.empty() || path_.back().empty()) MoveTo({f(0), f(1)});
                const Affine inv = s_.m.Inverse();
                // Path points are in device space, but LineTo transforms what it gets. The start
                // is taken back to local coordinates so it isn't transformed twice.
                const Point p0 = inv.Apply(path_.back().back());
                const bool quad = op == Op::QuadTo;
                const Point c1{f(0), f(1)}, c2 = quad ? Point{f(0), f(1)} : Point{f(2), f(3)};
                const Point p3 = quad ? Point{f(2), f(3)} : Point{f(4), f(5)};
                constexpr int N = 16;
                // Starts at 1 because the start point is already in the path; t = 1 lands on the
                // end point.
                for (int k = 1; k <= N; ++k) {
                    const float t = float(k) / N, u = 1 - t;
                    Point p;
                    if (quad) {
                        p = {u * u * p0.x + 2 * u * t * c1.x + t * t * p3.x,
                             u * u * p0.y + 2 * u * t * c1.y + t * t * p3.y};
                    } else {
                        p = {
                            u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                            u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y +
                                t * t * t * p3.y};
                    }
                    LineTo(p);
                }
                break;
            }
            case Op::Arc:
                Arc(f(0), f(1), f(2), f(2), 0, f(3), f(4), f(5) != 0);
                break;
            case Op::Ellipse:
                Arc(f(0), f(1), f(2), f(3), f(4), f(5), f(6), false);
                break;
            case Op::Rect:
                MoveTo({f(0), f(1)});
                LineTo({f(0) + f(2), f(1)});
                LineTo({f(0) + f(2), f(1) + f(3)});
                LineTo({f(0), f(1) + f(3)});
                ClosePath();
                break;
            case Op::RoundRect: {
                const float x = f(0), y = f(1), w = f(2), h = f(3);
                // The radius is held to half the shorter side, so opposite corners can't overlap:
                // 100 by 20 with radius 30 uses 10.
                const float r = std::clamp(f(4), 0.0f, std::min(std::abs(w), std::abs(h)) / 2);
                // Makes the first arc start a subpath of its own rather than join the previous
                // one. The later arcs join on with lines, which become the straight sides.
                open_ = false;
                Arc(x + w - r, y + r, r, r, 0, -PI / 2, 0, false);
                Arc(x + w - r, y + h - r, r, r, 0, 0, PI / 2, false);
                Arc(x + r, y + h - r, r, r, 0, PI / 2, PI, false);
                Arc(x + r, y + r, r, r, 0, PI, 1.5f * PI, false);
                ClosePath();
                break;
            }
            case Op::ClosePath:
                ClosePath();
                break;
            case Op::Fill:
                // The path is kept, so a Stroke after it can outline the same shape.
                FillPolygons(path_, s_.fill);
                break;
            case Op::Stroke: {
                Paint p;
                p.solid = s_.stroke;
                // All pieces go in one call; filled one by one, a translucent stroke would darken
                // where they overlap.
                FillPolygons(StrokePolygons(), p);
                break;
            }
            case Op::FillRect: {
                // Built apart from the path, which stays as it was. Transforming each corner keeps
                // rotated rectangles right.
                const Polygon r{s_.m.Apply({f(0), f(1)}), s_.m.Apply({f(0) + f(2), f(1)}),
                                s_.m.Apply({f(0) + f(2), f(1) + f(3)}), s_.m.Apply({f(0), f(1) + f(3)})};
                FillPolygons({r}, s_.fill);
                break;
            }
            case Op::Clip: {
                const std::vector<uint8_t> cov = Cover(path_);
                // Starts from a fully open mask, then multiplies, so successive clips narrow to
                // what they share. An empty path closes everything.
                if (s_.clip.empty()) s_.clip.assign(cov.size(), 1.0f);
                for (size_t k = 0; k < cov.size(); ++k) s_.clip[k] *= cov[k] / float(SUB * SUB);
                break;
            }
            case Op::Clear: {
                const Color c = col(a);
                const float al = c.a / 255.0f;
                // Overwrites every pixel, whatever the transform, alpha or clip.
                for (size_t k = 0; k < px_.size(); k += 4) {
                    px_[k] = c.r / 255.0f * al;
                    px_[k + 1] = c.g / 255.0f * al;
                    px_[k + 2] = c.b / 255.0f * al;
                    px_[k + 3] = al;
                }
                break;
            }
            default:
                // Text and shadows: not drawn here (see the class comment).
                break;
        }
        // Commands that draw nothing are stepped over too, which keeps the reading in step.
        i = a + static_cast<size_t>(args);
    }
}

// Divides the alpha out: a stored red of 0.25 at alpha 0.5 becomes 128. Fully transparent pixels
// come out as zeros.
std::vector<uint8_t> Raster::Rgba() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t k = 0; k < px_.size(); k += 4) {
        const float al = px_[k + 3];
        for (int c = 0; c < 3; ++c)
            out[k + c] =
                al > 0 ? static_cast<uint8_t>(std::lround(std::clamp(px_[k + c] / al, 0.0f, 1.0f) * 255)) : 0;
        out[k + 3] = static_cast<uint8_t>(std::lround(std::clamp(al, 0.0f, 1.0f) * 255));
    }
    return out;
}

// The same conversion as Rgba for a single pixel, without building the whole picture. x and y must
// lie inside the picture, as they go straight into the index.
Color Raster::At(int x, int y) const {
    const size_t k = (static_cast<size_t>(y) * width_ + x) * 4;
    const float al = px_[k + 3];
    auto ch = [&](int c) {
        return al > 0 ? static_cast<uint8_t>(std::lround(std::clamp(px_[k + c] / al, 0.0f, 1.0f) * 255))
                      : uint8_t{0};
    };
    return {ch(0), ch(1), ch(2), static_cast<uint8_t>(std::lround(std::clamp(al, 0.0f, 1.0f) * 255))};
}

}  // namespace mr::gfx

#pragma once
#include <cstdint>
#include <vector>

#include "gfx/Canvas.h"

namespace mr::gfx {

// Draws a recorded frame into pixels without a browser: the build draws the app's icons from the
// game's own art with it. It follows the browser's canvas for what pictures use (paths with the
// non-zero rule, transforms, alpha, solid and gradient fills, clips, strokes with round joins) at
// 16 samples a pixel; text and shadows are left out, so what is drawn this way carries no text.
class Raster {
  public:
    Raster(int width, int height);

    // Replays the frame's commands, in canvas pixels (one logical pixel is one pixel).
    void Replay(const Canvas& frame);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Straight (not premultiplied) RGBA, rows top to bottom.
    std::vector<uint8_t> Rgba() const;
    // One pixel of Rgba().
    Color At(int x, int y) const;

  private:
    struct Point {
        float x, y;
    };
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        Point Apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
        Affine Then(const Affine& m) const;  // this, then m
        Affine Inverse() const;
        float Scale() const;
    };
    struct Paint {
        int kind = 0;  // 0 solid, 1 linear, 2 radial
        float g[12] = {};
        Color solid{0, 0, 0, 255};
        Affine space;  // the transform a gradient was made under (the browser's lives there too)
    };
    struct State {
        Affine m;
        float alpha = 1;
        Paint fill;
        Color stroke{0, 0, 0, 255};
        float lineWidth = 1;
        int cap = 0;
        std::vector<float> clip;  // coverage 0..1 per pixel; empty for none
    };
    using Polygon = std::vector<Point>;

    void MoveTo(Point p);
    void LineTo(Point p);
    void Arc(float x, float y, float rx, float ry, float rot, float a0, float a1, bool ccw);
    void ClosePath();
    // Coverage 0..16 per pixel of the polygons by the non-zero rule.
    std::vector<uint8_t> Cover(const std::vector<Polygon>& polys) const;
    void FillPolygons(const std::vector<Polygon>& polys, const Paint& paint);
    std::vector<Polygon> StrokePolygons() const;
    Color PaintAt(const Paint& p, const Affine& inverse, float px, float py) const;

    int width_, height_;
    std::vector<float> px_;  // premultiplied RGBA, 0..1
    State s_;
    std::vector<State> saved_;
    std::vector<Polygon> path_;  // device space
    bool open_ = false;          // the last subpath takes more points
};

}  // namespace mr::gfx

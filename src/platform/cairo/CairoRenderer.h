#pragma once
#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Canvas.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace mr {

// Where the logical plane lands on a target surface: device pixels per logical pixel, and the
// device pixel the logical origin (the 720 x 1280 box's top left) falls on. The page's replayer
// works out the same three numbers for its window.
struct RenderView {
    double scale = 1;
    double ox = 0, oy = 0;
    // A window of w x h device pixels: the 720 x 1280 box scaled to fit it whole and centred on
    // whole pixels, as the page fits its canvas (the game draws the rest of the window itself).
    static RenderView Fit(int w, int h);
};

// A picture in memory: a cairo image surface (premultiplied ARGB) with the reading and writing
// the tools and tests need.
class Image {
  public:
    Image(int width, int height);  // transparent
    explicit Image(cairo_surface_t* adopted);
    ~Image();
    Image(Image&& o) noexcept;
    Image& operator=(Image&& o) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    cairo_surface_t* Surface() const { return surface_; }
    int Width() const;
    int Height() const;
    // Straight (not premultiplied) RGBA, rows top to bottom.
    std::vector<uint8_t> Rgba() const;
    // One pixel, straight alpha.
    gfx::Color At(int x, int y) const;

    // The picture as a PNG file's bytes; writing one goes through a temporary file and a rename,
    // so a reader never meets half a file.
    std::string EncodePng() const;
    bool WritePng(const std::string& path) const;
    // Null when the file is missing or not a PNG.
    static std::optional<Image> ReadPng(const std::string& path);

  private:
    cairo_surface_t* surface_ = nullptr;
};

// Draws the game's frames (gfx::Canvas draw lists) with cairo, as the page's canvas replayer
// (web/js/canvas-replay.js) draws them: the same commands, the same text fitting and alignment, the
// same shadows, clips and gradients, and the kept pictures as surfaces that live from frame to frame.
// A window renders every frame it presents through one renderer, in order, as the canvas keeps its
// pictures on that understanding; a list recorded without kept pictures renders on its own.
class CairoRenderer {
  public:
    CairoRenderer();
    ~CairoRenderer();
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    // Replays one frame onto `target` (any cairo surface: an image, a window's) under `view`.
    void Render(const gfx::Canvas& frame, cairo_surface_t* target, const RenderView& view = {});
    void Render(const std::vector<float>& commands, const std::string& texts, cairo_surface_t* target,
                const RenderView& view = {});

    // Pictures kept now (a PictureDrop lets one go).
    size_t KeptPictures() const { return pictures_.size(); }
    // Forgets every kept picture (the canvas forgot its own).
    void DropPictures() { pictures_.clear(); }

    // The font families text is set in, most wanted first: the page's own list.
    static const char* FontFamilies();

  private:
    struct Picture;
    struct State;
    class Run;

    // What text needs of the first font the families find, plain and bold: how far below a
    // "middle" text's y its baseline lies, in ems (-1: not yet worked out), and whether its bold
    // is made by thickening the plain face.
    struct Face {
        double middle = -1;
        bool fakeBold = false;
    };
    const Face& FaceOf(bool bold);
    Face faces_[2];

    std::map<int, std::shared_ptr<Picture>> pictures_;
    PangoContext* pango_ = nullptr;
    PangoLayout* layout_ = nullptr;
};

// Renders a frame into a new image of width x height pixels under `view` (by default one pixel
// per logical pixel, the box's top left at the image's).
Image RenderFrame(const gfx::Canvas& frame, int width, int height, const RenderView& view = {});

}  // namespace mr

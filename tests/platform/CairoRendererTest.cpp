/*
 * Draws small scenes through the Cairo renderer and compares single pixels with values worked out
 * from the geometry. Most tests record calls on a Canvas and let RenderFrame turn them into an
 * Image; the picture and view tests hold a CairoRenderer themselves, because they need one that
 * lives across frames or takes a RenderView. Sampled points sit well inside a shape, just outside
 * it or on a half-covered edge, so moving a shape means working out its points again. The PNG test
 * instead writes pixels straight into an image and decodes the encoded file with zlib.
 */
#include "platform/cairo/CairoRenderer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/Art.h"

namespace mr {
namespace {

using gfx::Art;
using gfx::Canvas;
using gfx::Color;

// Records one frame on a canvas of its own, so no state or kept picture carries over from one call
// to the next.
Image Draw(int w, int h, const std::function<void(Canvas&)>& paint) {
    Canvas c;
    c.BeginFrame();
    paint(c);
    return RenderFrame(c, w, h);
}

TEST(CairoRendererTest, FillsByTheNonZeroRuleWithCoverageAtTheEdges) {
    const Image r = Draw(40, 20, [](Canvas& c) {
        c.FillColor({255, 0, 0, 255});
        // Spans x 2.5 to 12.5 and y 2 to 12: columns 2 and 12 are half covered, alpha about 128,
        // while row 12 is already outside.
        c.FillRect(2.5f, 2, 10, 10);
        // A ring: outer square clockwise, inner one the other way round, so its middle stays empty.
        c.BeginPath();
        c.MoveTo(20, 0), c.LineTo(40, 0), c.LineTo(40, 20), c.LineTo(20, 20), c.ClosePath();
        // Inside this square the windings add up to 1 - 1 = 0, which is empty. Run the same way as
        // the outer one, they would give 2 and the hole would fill.
        c.MoveTo(25, 5), c.LineTo(25, 15), c.LineTo(35, 15), c.LineTo(35, 5), c.ClosePath();
        c.Fill();
    });
    EXPECT_EQ(r.At(5, 5).a, 255);
    EXPECT_EQ(r.At(5, 5).r, 255);
    EXPECT_NEAR(r.At(2, 5).a, 128, 2) << "half the pixel is inside";
    EXPECT_NEAR(r.At(12, 5).a, 128, 2);
    EXPECT_EQ(r.At(13, 5).a, 0);
    EXPECT_EQ(r.At(5, 12).a, 0);
    EXPECT_EQ(r.At(22, 10).a, 255) << "the ring";
    EXPECT_EQ(r.At(30, 10).a, 0) << "its hole";
}

TEST(CairoRendererTest, TransformsGradientsAlphaAndClipsAsTheBrowsersCanvasDoes) {
    const Image r = Draw(100, 100, [](Canvas& c) {
        c.Save();
        c.Translate(10, 10);
        c.Scale(2, 2);
        // The gradient's ends go through the transform too: 0..40 becomes 10..90 on screen, so x =
        // 50 lies halfway and reads about 128.
        c.LinearGradient(0, 0, 40, 0, {0, 0, 0, 255}, {255, 255, 255, 255});
        c.FillRect(0, 0, 40, 10);  // 10..90 across, 10..30 down
        c.Restore();
        c.Save();
        c.BeginPath();
        c.Rect(0, 50, 50, 50);
        c.Clip();
        c.Alpha(0.5f);
        c.FillColor({0, 0, 255, 255});
        // Starts a new path so that the clip's rectangle is not filled along with the circle. The
        // circle covers x 30 to 70 and the clip ends at 50, so 40 is painted and 60 is not.
        c.BeginPath();
        c.Arc(50, 75, 20, 0, 6.2831853f);
        c.Fill();
        c.Restore();
    });
    EXPECT_LT(r.At(11, 20).r, 10) << "the gradient starts black";
    EXPECT_GT(r.At(88, 20).r, 245) << "and ends white, stretched with the scale";
    EXPECT_NEAR(r.At(50, 20).r, 128, 6);
    EXPECT_EQ(r.At(50, 35).a, 0);
    EXPECT_NEAR(r.At(40, 75).a, 128, 2) << "half alpha inside the clip";
    EXPECT_EQ(r.At(60, 75).a, 0) << "nothing outside it";
}

TEST(CairoRendererTest, StrokesFollowTheLineWithItsWidth) {
    const Image r = Draw(60, 60, [](Canvas& c) {
        c.StrokeColor({0, 255, 0, 255});
        // Three pixels fall on either side of the line: the first leg covers y 27 to 33, so row 28
        // is inked and row 35 is not.
        c.LineWidth(6);
        c.BeginPath();
        c.MoveTo(10, 30), c.LineTo(50, 30), c.LineTo(50, 55);
        c.Stroke();
    });
    EXPECT_EQ(r.At(30, 30).a, 255);
    EXPECT_EQ(r.At(30, 28).a, 255);
    EXPECT_EQ(r.At(30, 35).a, 0);
    EXPECT_EQ(r.At(50, 45).g, 255);
    // A stroke that wrongly closed the path back to (10, 30) would pass within 3 pixels of this
    // point and ink it.
    EXPECT_EQ(r.At(30, 45).a, 0);
}

// The PNG back through zlib: the rows, unfiltered whichever filter each row chose, are the pixels
// the picture holds.
TEST(CairoRendererTest, PngFilesHoldThePixelsExactly) {
    const int w = 37, h = 23;
    Image image(w, h);
    unsigned char* data = cairo_image_surface_get_data(image.Surface());
    // Rows are stepped by the surface's stride, which may be larger than 4 * w.
    const int stride = cairo_image_surface_get_stride(image.Surface());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            // Premultiplied: no colour above its alpha; long runs for the matcher in the top half.
            const uint32_t a = y < h / 2 ? 255 : 1 + (i * 7 + i / 97) % 255;
            // The remainder by a + 1 keeps each colour at or below its alpha. Alpha itself is
            // never 0, as the lower rows start from 1.
            const uint32_t r = (i * 13) % (a + 1), g = (i * 29 + 5) % (a + 1), b = (i * 3 + 11) % (a + 1);
            const uint32_t p = a << 24 | r << 16 | g << 8 | b;
            std::memcpy(data + y * stride + 4 * x, &p, 4);
        }
    // Cairo has to be told that the pixels were changed directly, before it uses the surface
    // again.
    cairo_surface_mark_dirty(image.Surface());
    const std::vector<uint8_t> rgba = image.Rgba();
    const std::string png = image.EncodePng();
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    // Reads a big-endian number. The casts to uint8_t matter where char is signed: a byte above
    // 127 would otherwise spread its sign over the higher bits.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
    };
    EXPECT_EQ(be32(16), uint32_t(w));
    EXPECT_EQ(be32(20), uint32_t(h));
    ASSERT_EQ(png[24], 8) << "8 bits a channel";
    ASSERT_EQ(png[25], 6) << "RGBA";
    size_t at = 8;
    std::string idat;
    while (at + 8 <= png.size()) {
        const uint32_t len = be32(at);
        const std::string type = png.substr(at + 4, 4);
        // The checksum covers the type and the data but not the length field, hence len + 4 bytes
        // from at + 4.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), len + 4);
        EXPECT_EQ(crc, be32(at + 8 + len)) << type;
        // The IDAT chunks together form one zlib stream, so they are joined before unpacking.
        if (type == "IDAT") idat += png.substr(at + 8, len);
        // Length, type and checksum take 12 bytes besides the data: the 13 bytes of IHDR lead from
        // 8 to 33.
        at += 12 + len;
    }
    EXPECT_EQ(at, png.size());
    // Each row has one filter byte ahead of its pixels: 149 bytes times 23 rows, 3427 in all.
    std::vector<uint8_t> raw((w * 4 + 1) * h);
    uLongf size = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()), Z_OK);
    ASSERT_EQ(size, raw.size());
    std::vector<uint8_t> back;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &raw[y * (w * 4 + 1)];
        const int filter = row[0];
        ASSERT_LE(filter, 4);
        for (int x = 0; x < w * 4; ++x) {
            // Predictions use bytes already restored in `back`, not the filtered ones. Left is the
            // same channel one pixel earlier, and neighbours outside the picture count as 0.
            const int left = x >= 4 ? back[y * w * 4 + x - 4] : 0;
            const int up = y ? back[(y - 1) * w * 4 + x] : 0;
            const int corner = x >= 4 && y ? back[(y - 1) * w * 4 + x - 4] : 0;
            int predicted = 0;
            if (filter == 1) predicted = left;
            if (filter == 2) predicted = up;
            if (filter == 3) predicted = (left + up) / 2;
            if (filter == 4) {
                const int p = left + up - corner, pa = std::abs(p - left), pb = std::abs(p - up),
                          pc = std::abs(p - corner);
                // Ties go to left, then up, then corner; another order would decode differently.
                // Left 10, up 20, corner 15 give p = 15 and distances 5, 5, 0, so corner wins.
                predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
            }
            // The sum wraps at 256, as the filters require: 200 + 100 becomes 44.
            back.push_back(static_cast<uint8_t>(row[1 + x] + predicted));
        }
    }
    EXPECT_EQ(back, rgba);
}

TEST(CairoRendererTest, TheAppIconIsTheCubeOnARoundedTileOrOnAFullSquareForLaunchers) {
    auto icon = [](const char* art) {
        return Draw(192, 192, [art](Canvas& c) { Art::Draw(c, art, 0, 0, 192, 192); });
    };
    const Image rounded = icon("app_icon"), full = icon("app_icon_full");
    EXPECT_EQ(rounded.At(1, 1).a, 0) << "rounded corners";
    EXPECT_EQ(full.At(1, 1).a, 255) << "launchers cut their own shape";
    for (const Image* r : {&rounded, &full}) {
        const Color centre = r->At(96, 110);
        EXPECT_GT(centre.r, 200);
        EXPECT_GT(centre.g, 140);
        EXPECT_LT(centre.b, 120) << "the yellow cube in the middle";
    }
    // In the full-bleed icon all that matters stays inside the middle 80 % circle: past it, along
    // a row, is the plain background (its gradient runs downwards).
    for (int x : {96 + 79, 96 - 79, 96 + 90}) {
        // The circle's radius is 0.4 * 192 = 76.8, so 79 pixels from the middle is just past it.
        // The edge pixel comes from the same row, where the gradient has the same colour.
        const Color c = full.At(x, 96), edge = full.At(191, 96);
        EXPECT_EQ(c.r, edge.r) << x;
        EXPECT_EQ(c.b, edge.b) << x;
    }
}

// The box of pixels of `image` inside (x0, y0)-(x1, y1) whose alpha passes 128: x0 y0 x1 y1, or
// all -1 when none does.
std::vector<int> InkBox(const Image& image, int x0, int y0, int x1, int y1) {
    std::vector<int> box{-1, -1, -1, -1};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.At(x, y).a > 128) {
                // A negative entry means nothing was found yet. The corners returned are
                // inclusive, although x1 and y1 themselves are not searched.
                if (box[0] < 0 || x < box[0]) box[0] = x;
                if (box[1] < 0 || y < box[1]) box[1] = y;
                box[2] = std::max(box[2], x);
                box[3] = std::max(box[3], y);
            }
    return box;
}

TEST(CairoRendererTest, TextIsAlignedOnItsAnchorAndSqueezedIntoItsWidth) {
    const Image r = Draw(400, 300, [](Canvas& c) {
        c.FillColor({255, 255, 255, 255});
        c.Text("Left", 20, 50, 40, gfx::TextAlign::Left);
        c.Text("Right", 380, 120, 40, gfx::TextAlign::Right);
        c.Text("A line far too long for its box", 200, 220, 40, gfx::TextAlign::Center, true, 120);
    });
    // The bands do not overlap, so each box measures one text alone.
    const auto left = InkBox(r, 0, 0, 400, 90), right = InkBox(r, 0, 90, 400, 160),
               squeezed = InkBox(r, 0, 170, 400, 280);
    EXPECT_NEAR(left[0], 22, 4) << "starts at its x";
    EXPECT_NEAR((left[1] + left[3]) / 2.0, 50, 8) << "its y is the text's middle";
    EXPECT_NEAR(right[2], 378, 4) << "ends at its x";
    EXPECT_GE(squeezed[0], 200 - 62);
    EXPECT_LE(squeezed[2], 200 + 62) << "squeezed into 120 pixels about its anchor";
    EXPECT_GT(squeezed[2] - squeezed[0], 100);
}

TEST(CairoRendererTest, ShadowsFallBlurredAtTheirOffsetInScreenPixels) {
    const Image r = Draw(200, 200, [](Canvas& c) {
        c.Scale(2, 2);  // the offset and blur are not scaled with the drawing
        // The square's shadow lands on x 60 to 100. Were the offset scaled, it would reach 120 and
        // ink the pixel at 110, which must stay empty.
        c.Shadow(4, 20, 0, {0, 0, 0, 255});
        c.FillRect(20, 20, 20, 20);  // 40..80 on screen
        c.NoShadow();
        c.FillRect(20, 60, 20, 20);
    });
    EXPECT_EQ(r.At(60, 60).a, 255);
    EXPECT_GT(r.At(95, 60).a, 200) << "the shadow, 20 pixels to the right";
    EXPECT_GT(r.At(101, 60).a, 40) << "softened past its edge";
    EXPECT_LT(r.At(101, 60).a, 220);
    EXPECT_EQ(r.At(110, 60).a, 0);
    EXPECT_EQ(r.At(95, 140).a, 0) << "none once shadows are off";
}

// A picture is kept from its second use; later frames only show it. The renderer keeps what it was
// given, as the page does, until the canvas drops it.
TEST(CairoRendererTest, KeptPicturesLiveFromFrameToFrameUntilDropped) {
    Canvas c;
    CairoRenderer renderer;
    // Each call gets a new image but the same canvas and renderer, so whatever survives between
    // frames is held by those two.
    auto frame = [&](bool draw) {
        c.BeginFrame();
        if (draw)
            c.Picture(42, [&] {
                c.Shadow(6, 0, 0, {0, 0, 0, 200});
                c.FillRoundRect(10, 10, 60, 40, 8, {200, 40, 40, 255});
            });
        Image image(100, 100);
        renderer.Render(c, image.Surface());
        return image;
    };
    frame(true);
    frame(true);  // recorded as a picture now
    const Image shown = frame(true);
    EXPECT_GE(c.CountOf(gfx::Op::PictureDraw), 1);
    EXPECT_EQ(c.CountOf(gfx::Op::PictureBegin), 0) << "the third frame only shows it";
    EXPECT_EQ(renderer.KeptPictures(), 1u);
    EXPECT_EQ(shown.At(40, 30).r, 200) << "from the kept surface";
    Image alone(100, 100);
    CairoRenderer fresh;
    // The canvas still holds the third frame, which refers to the picture without its drawing
    // calls.
    fresh.Render(c, alone.Surface());
    EXPECT_EQ(alone.At(40, 30).a, 0) << "a renderer that never got it has nothing to show";
    c.ForgetPictures();
    // Canvas and renderer meet only in Render, so another frame is needed before the count can
    // show the drop.
    frame(false);
    EXPECT_EQ(renderer.KeptPictures(), 0u) << "dropped when the canvas lets it go";
}

TEST(CairoRendererTest, AViewScalesTheBoxToFitTheWindowCentredOnWholePixels) {
    // The smaller ratio wins. For 412 x 915 that is the width's, 0.572, leaving 91.28 pixels above
    // the box, rounded to 91; for 1920 x 1080 it is the height's, 0.84375, with 656.25 at the
    // left, rounded to 656.
    const RenderView tall = RenderView::Fit(412, 915), wide = RenderView::Fit(1920, 1080);
    EXPECT_NEAR(tall.scale, 412.0 / 720, 1e-9);
    EXPECT_EQ(tall.ox, 0);
    EXPECT_EQ(tall.oy, std::round((915 - 1280 * 412.0 / 720) / 2));
    EXPECT_NEAR(wide.scale, 1080.0 / 1280, 1e-9);
    EXPECT_EQ(wide.ox, std::round((1920 - 720 * 1080.0 / 1280) / 2));
    Canvas c;
    c.BeginFrame();
    c.Clear({10, 20, 30, 255});
    c.FillColor({255, 0, 0, 255});
    c.FillRect(0, 0, 720, 1280);
    Image window(1920, 1080);
    CairoRenderer().Render(c, window.Surface(), wide);
    EXPECT_EQ(window.At(5, 500).b, 30) << "Clear fills the whole window";
    EXPECT_EQ(window.At(960, 500).r, 255) << "the box in the middle";
    // Column 654, just left of the box, still shows the cleared colour.
    EXPECT_EQ(window.At(static_cast<int>(wide.ox) - 2, 500).r, 10);
}

}  // namespace
}  // namespace mr

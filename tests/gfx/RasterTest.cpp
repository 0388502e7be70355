/*
 * Checks drawing turned into pixels, and pixels turned into PNG files. The raster tests record a
 * few canvas commands, replay them into a bitmap and look at single pixels chosen just inside or
 * outside an edge, with some tolerance where coverage or a gradient is rounded. The PNG test takes
 * a file apart chunk by chunk and rebuilds the pixels with zlib, independently of the encoder. The
 * last test draws the app icons through the same path.
 */
#include "gfx/Raster.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "gfx/Art.h"
#include "gfx/Png.h"

namespace mr::gfx {
namespace {

// Paint only records into the canvas; the pixels come from replaying the finished frame into a
// bitmap of the given size.
Raster Draw(int w, int h, const std::function<void(Canvas&)>& paint) {
    Canvas c;
    c.BeginFrame();
    paint(c);
    Raster r(w, h);
    r.Replay(c);
    return r;
}

TEST(RasterTest, FillsByTheNonZeroRuleWithCoverageAtTheEdges) {
    const Raster r = Draw(40, 20, [](Canvas& c) {
        c.FillColor({255, 0, 0, 255});
        // Covers 2.5 to 12.5 across, so columns 2 and 12 are half covered and get an alpha of
        // about 128. Downwards it ends exactly at 12, so row 12 stays empty.
        c.FillRect(2.5f, 2, 10, 10);
        // A ring: outer square clockwise, inner one the other way round, so its middle stays empty.
        c.BeginPath();
        c.MoveTo(20, 0), c.LineTo(40, 0), c.LineTo(40, 20), c.LineTo(20, 20), c.ClosePath();
        // Inside the inner square the two directions cancel, 1 - 1 = 0, and nothing is filled.
        // Drawn the same way round they would add up to 2, and the hole would be filled.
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

TEST(RasterTest, TransformsGradientsAlphaAndClipsAsTheBrowsersCanvasDoes) {
    const Raster r = Draw(100, 100, [](Canvas& c) {
        c.Save();
        c.Translate(10, 10);
        // Applied after the translation, so x becomes 10 + 2x, for the gradient's ends as well as
        // for the rectangle.
        c.Scale(2, 2);
        c.LinearGradient(0, 0, 40, 0, {0, 0, 0, 255}, {255, 255, 255, 255});
        c.FillRect(0, 0, 40, 10);  // 10..90 across, 10..30 down
        c.Restore();
        c.Save();
        c.BeginPath();
        // The clip ends at x = 50, straight through the centre of the circle below. Pixels 40 and
        // 60 are both within its radius of 20, so only the clip can tell them apart.
        c.Rect(0, 50, 50, 50);
        c.Clip();
        c.Alpha(0.5f);
        c.FillColor({0, 0, 255, 255});
        c.BeginPath();
        c.Arc(50, 75, 20, 0, 6.2831853f);
        c.Fill();
        c.Restore();
    });
    EXPECT_LT(r.At(11, 20).r, 10) << "the gradient starts black";
    EXPECT_GT(r.At(88, 20).r, 245) << "and ends white, stretched with the scale";
    // The centre of pixel 50 lies (50.5 - 10) / 80 = 0.506 of the way along, which is about 129.
    EXPECT_NEAR(r.At(50, 20).r, 128, 6);
    EXPECT_EQ(r.At(50, 35).a, 0);
    EXPECT_NEAR(r.At(40, 75).a, 128, 2) << "half alpha inside the clip";
    EXPECT_EQ(r.At(60, 75).a, 0) << "nothing outside it";
}

TEST(RasterTest, StrokesFollowTheLineWithItsWidth) {
    const Raster r = Draw(60, 60, [](Canvas& c) {
        c.StrokeColor({0, 255, 0, 255});
        // Three to each side of the line: rows 27 to 33 for the first leg, so row 28 is painted
        // and row 35 is not.
        c.LineWidth(6);
        c.BeginPath();
        c.MoveTo(10, 30), c.LineTo(50, 30), c.LineTo(50, 55);
        c.Stroke();
    });
    EXPECT_EQ(r.At(30, 30).a, 255);
    EXPECT_EQ(r.At(30, 28).a, 255);
    EXPECT_EQ(r.At(30, 35).a, 0);
    EXPECT_EQ(r.At(50, 45).g, 255);
    // The path is open. A closing line back to its start would cover this pixel.
    EXPECT_EQ(r.At(30, 45).a, 0);
}

// The PNG back through zlib: the rows, unfiltered, are the pixels given.
TEST(RasterTest, PngFilesHoldThePixelsExactly) {
    // Width and height differ, so swapping them anywhere shows.
    const int w = 37, h = 23;
    std::vector<uint8_t> rgba(w * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>((i * 7 + i / 97) % 251);
    for (size_t i = 0; i < rgba.size() / 2; ++i) rgba[i] = 200;  // long runs for the matcher
    const std::string png = EncodePng(w, h, rgba);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    // PNG numbers have the highest byte first. The cast to uint8_t comes before widening because a
    // plain char may be negative and would set the upper bits.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
    };
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the header's data
    // starts at 16.
    EXPECT_EQ(be32(16), uint32_t(w));
    EXPECT_EQ(be32(20), uint32_t(h));
    size_t at = 8;
    std::string idat;
    while (at + 8 <= png.size()) {
        const uint32_t len = be32(at);
        const std::string type = png.substr(at + 4, 4);
        // The checksum covers the type and the data but not the length, hence len + 4 bytes from
        // the type on.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), len + 4);
        EXPECT_EQ(crc, be32(at + 8 + len)) << type;
        if (type == "IDAT") idat += png.substr(at + 8, len);
        // Length, type and checksum are 4 bytes each around the data.
        at += 12 + len;
    }
    EXPECT_EQ(at, png.size());
    // Each row has one filter byte before its pixels: 37 * 4 + 1 = 149 bytes, 23 times.
    std::vector<uint8_t> raw((w * 4 + 1) * h);
    uLongf size = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()), Z_OK);
    ASSERT_EQ(size, raw.size());
    std::vector<uint8_t> back;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &raw[y * (w * 4 + 1)];
        // Filter 2 stores the difference to the byte above, so rows must be rebuilt from the top
        // down. The sum wraps at 256, and the first row counts the one above it as zeros.
        ASSERT_EQ(row[0], 2) << "the up filter";
        for (int x = 0; x < w * 4; ++x)
            back.push_back(static_cast<uint8_t>(row[1 + x] + (y ? back[(y - 1) * w * 4 + x] : 0)));
    }
    EXPECT_EQ(back, rgba);
}

TEST(RasterTest, TheAppIconIsTheCubeOnARoundedTileOrOnAFullSquareForLaunchers) {
    auto icon = [](const char* art) {
        return Draw(192, 192, [art](Canvas& c) { Art::Draw(c, art, 0, 0, 192, 192); });
    };
    const Raster rounded = icon("app_icon"), full = icon("app_icon_full");
    EXPECT_EQ(rounded.At(1, 1).a, 0) << "rounded corners";
    EXPECT_EQ(full.At(1, 1).a, 255) << "launchers cut their own shape";
    for (const Raster* r : {&rounded, &full}) {
        const Color centre = r->At(96, 110);
        EXPECT_GT(centre.r, 200);
        EXPECT_GT(centre.g, 140);
        EXPECT_LT(centre.b, 120) << "the yellow cube in the middle";
    }
    // In the full-bleed icon all that matters stays inside the middle 80 % circle: past it, along
    // a row, is the plain background (its gradient runs downwards).
    for (int x : {96 + 79, 96 - 79, 96 + 90}) {
        // The circle's radius is 0.8 * 96 = 76.8, so 79 and 90 from the middle are past it.
        // Comparing within one row leaves the downward gradient out of it.
        const Color c = full.At(x, 96), edge = full.At(191, 96);
        EXPECT_EQ(c.r, edge.r) << x;
        EXPECT_EQ(c.b, edge.b) << x;
    }
}

}  // namespace
}  // namespace mr::gfx

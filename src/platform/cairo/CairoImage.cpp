/*
 * Holds a picture as a cairo ARGB32 surface and moves it to and from plain colours and PNG. The
 * surface belongs to one Image at a time: moving hands it over and leaves null behind, and the
 * destructor frees what is still held. Pixels are read through At, which Rgba uses for the whole
 * picture, and WritePng saves what EncodePng collects in memory. A moved-from Image may only be
 * destroyed or assigned to.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/cairo/CairoRenderer.h"

namespace mr {

// A picture in memory: its pixels, and PNG files of it.

Image::Image(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height))) {}

// Takes ownership: the destructor will release the surface, so the caller must not.
Image::Image(cairo_surface_t* adopted) : surface_(adopted) {}

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

Image::Image(Image&& o) noexcept : surface_(o.surface_) {
    o.surface_ = nullptr;
}

Image& Image::operator=(Image&& o) noexcept {
    if (this != &o) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = o.surface_;
        o.surface_ = nullptr;
    }
    return *this;
}

int Image::Width() const {
    return cairo_image_surface_get_width(surface_);
}

int Image::Height() const {
    return cairo_image_surface_get_height(surface_);
}

// Outside the picture the answer is transparent black. Cairo stores colours multiplied by alpha,
// so they are divided back with rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 =
// 128.
gfx::Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {0, 0, 0, 0};
    cairo_surface_flush(surface_);
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + cairo_image_surface_get_stride(surface_) * y;
    uint32_t p;
    std::memcpy(&p, row + 4 * x, 4);
    const uint32_t a = p >> 24;
    if (a == 0) return {0, 0, 0, 0};
    auto un = [a](uint32_t c) {
        return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return {un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), static_cast<uint8_t>(a)};
}

std::vector<uint8_t> Image::Rgba() const {
    const int w = Width(), h = Height();
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const gfx::Color c = At(x, y);
            uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a;
        }
    return out;
}

std::string Image::EncodePng() const {
    std::string out;
    cairo_surface_write_to_png_stream(
        surface_,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    return out;
}

bool Image::WritePng(const std::string& path) const {
    const std::string png = EncodePng();
    if (png.empty()) return false;
    // Written beside the target and renamed at the end, so a failed write leaves the old file in
    // place.
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Closing flushes buffered bytes, so it can fail even after a full fwrite.
    if (std::fclose(f) != 0 || !ok) {
        std::remove(tmp.c_str());
        return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

std::optional<Image> Image::ReadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns an error surface, not null, and that has to be destroyed too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        // Opaque files read as RGB24: drawn onto an ARGB surface, so every image reads alike.
        cairo_surface_t* argb = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        s = argb;
    }
    return Image(s);
}

}  // namespace mr

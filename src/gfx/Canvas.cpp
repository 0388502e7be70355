/*
 * Records a frame's drawing as a flat run of floats, each command being its code followed by as
 * many arguments as OpArgCount gives for it. Text bytes go to one shared string, and a text
 * command holds their offset and length. BeginFrame empties both buffers, so it has to run before
 * the frame's drawing. Drawing calls end in Append, and CountOf and DrawnTexts read the result
 * back by stepping from code to code.
 */
#include "gfx/Canvas.h"

#include <algorithm>
#include <cmath>

namespace mr::gfx {

// Blends alpha along with the colours; Darker and Lighter pass their own alpha, so theirs stays
// unchanged. Adding 0.5 before the cut to a byte rounds to nearest: 10 towards 20 at t = 0.37 is
// 13.7, stored as 14.
Color Color::Mix(Color o, float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t + 0.5f); };
    return {m(r, o.r), m(g, o.g), m(b, o.b), m(a, o.a)};
}

void Canvas::Append(const float* command, size_t count) {
    cmd_.insert(cmd_.end(), command, command + count);
    ++commands_;
}

void Canvas::BeginFrame() {
    // clear() keeps the capacity: a frame like the last one fills the buffer without growing it.
    cmd_.clear();
    text_.clear();
    commands_ = 0;
    ++frame_;
    // The very first frame records no pictures: the game's first picture on screen should not
    // wait for bitmaps to be made.
    newThisFrame_ = frame_ == 1 ? NEW_PICTURES_PER_FRAME : 0;
    drawing_ = false;
    header_ = NONE;
    nested_ = 0;
    // Written after the clear, which would wipe them, and ahead of the frame's own drawing.
    for (uint32_t id : dropAtNextFrame_) Put<Op::PictureDrop>(id);
    dropAtNextFrame_.clear();
}

// The ids are queued rather than written now, because the next BeginFrame clears the buffer. Slot
// 0 is put back since ids start at 1, and `seen_` is emptied too, so no key counts as drawn
// before.
void Canvas::ForgetPictures() {
    for (const auto& [key, id] : keptIds_) dropAtNextFrame_.push_back(id);
    keptIds_.clear();
    kept_.assign(1, Kept{});
    freeIds_.clear();
    keptArea_ = 0;
    seen_.clear();
}

int Canvas::CountOf(Op op) const {
    int n = 0;
    for (size_t i = 0; i < cmd_.size();) {
        const Op o = static_cast<Op>(static_cast<int>(cmd_[i]));
        if (o == op) ++n;
        // An unknown code has a count of −1; taking it as 0 still moves on by one, so the walk
        // ends.
        i += 1 + static_cast<size_t>(std::max(0, OpArgCount(o)));
    }
    return n;
}

std::vector<std::string> Canvas::DrawnTexts() const {
    std::vector<std::string> out;
    bool inPicture = false;  // a picture's own texts count where it is shown
    for (size_t i = 0; i < cmd_.size();) {
        const Op o = static_cast<Op>(static_cast<int>(cmd_[i]));
        if (o == Op::PictureBegin) inPicture = true;
        if (o == Op::PictureEnd) inPicture = false;
        // Arguments 1 and 2 are the offset and length as PutText writes them. StrokeText is left
        // out, so a text both outlined and filled is listed once.
        if (o == Op::Text && !inPicture)
            out.push_back(text_.substr(static_cast<size_t>(cmd_[i + 1]), static_cast<size_t>(cmd_[i + 2])));
        if (o == Op::PictureDraw) {
            const auto id = static_cast<size_t>(cmd_[i + 1]);
            if (id < kept_.size()) out.insert(out.end(), kept_[id].texts.begin(), kept_[id].texts.end());
        }
        i += 1 + static_cast<size_t>(std::max(0, OpArgCount(o)));
    }
    return out;
}

void Canvas::LinearGradient(float x0, float y0, float x1, float y1, Color a, Color b) {
    Put<Op::LinearGradient>(x0, y0, x1, y1, a.r, a.g, a.b, a.a, b.r, b.g, b.b, b.a);
}

void Canvas::RadialGradient(float x, float y, float r0, float r1, Color a, Color b) {
    Put<Op::RadialGradient>(x, y, r0, r1, a.r, a.g, a.b, a.a, b.r, b.g, b.b, b.a);
}

void Canvas::Shadow(float blur, float ox, float oy, Color c) {
    Put<Op::Shadow>(blur, ox, oy, c.r, c.g, c.b, c.a);
}

template <Op op>
void Canvas::PutText(std::string_view s, float x, float y, float size, TextAlign align, bool bold,
                     float maxWidth) {
    // Taken before the append, so it points at this text's first byte. It is stored as a float,
    // which is exact up to 16,777,216.
    const size_t offset = text_.size();
    text_.append(s);
    Put<op>(offset, s.size(), x, y, size, static_cast<int>(align), bold ? 1 : 0, maxWidth);
}

void Canvas::Text(std::string_view s, float x, float y, float size, TextAlign align, bool bold,
                  float maxWidth) {
    PutText<Op::Text>(s, x, y, size, align, bold, maxWidth);
}

void Canvas::StrokeText(std::string_view s, float x, float y, float size, TextAlign align, bool bold,
                        float maxWidth) {
    PutText<Op::StrokeText>(s, x, y, size, align, bold, maxWidth);
}

void Canvas::FillCircle(float x, float y, float r, Color c) {
    FillColor(c);
    BeginPath();
    Arc(x, y, r, 0, 6.2831853f);
    Fill();
}

void Canvas::FillRoundRect(float x, float y, float w, float h, float r, Color c) {
    FillColor(c);
    BeginPath();
    RoundRect(x, y, w, h, r);
    Fill();
}

void Canvas::StrokeRoundRect(float x, float y, float w, float h, float r, Color c, float width) {
    StrokeColor(c);
    LineWidth(width);
    BeginPath();
    RoundRect(x, y, w, h, r);
    Stroke();
}

void Canvas::Polygon(const float* xy, int points) {
    // Without points there is no first corner to read. Otherwise `xy` must hold 2 × points floats;
    // no path is begun here, so several polygons can share one.
    if (points <= 0) return;
    MoveTo(xy[0], xy[1]);
    for (int i = 1; i < points; ++i) LineTo(xy[2 * i], xy[2 * i + 1]);
    ClosePath();
}

// Adds up rough widths in ems: "Hi 5" is 0.62 + 0.54 + 0.28 + 0.62 = 2.06, so about 43 at size 20
// in bold. The lead byte of a multi-byte character tells how many bytes to skip.
float Canvas::MeasureText(std::string_view s, float size, bool bold) {
    float w = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            w += (c == ' ' ? 0.28f : (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? 0.62f : 0.54f);
            ++i;
        } else {
            // Multi-byte (CJK and the like): about one em wide.
            w += 1.0f;
            i += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        }
    }
    return w * size * (bold ? 1.05f : 1.0f);
}

}  // namespace mr::gfx

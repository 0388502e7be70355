#pragma once
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mr::gfx {

// An RGBA colour with components 0–255.
struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    static constexpr Color Hex(uint32_t rgb, uint8_t alpha = 255) {
        return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                alpha};
    }
    constexpr Color WithAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    // Mixes towards another colour by t in [0, 1].
    Color Mix(Color o, float t) const;
    Color Darker(float t) const { return Mix({0, 0, 0, a}, t); }
    Color Lighter(float t) const { return Mix({255, 255, 255, a}, t); }
};

enum class TextAlign : uint8_t { Left = 0, Center = 1, Right = 2 };

// Draw command codes of the frame buffer, from the one list of commands (gfx/CanvasOps.def, which
// also documents each command's arguments).
enum class Op : uint8_t {
#define MR_CANVAS_OP(name, code, args) name = code,
#include "gfx/CanvasOps.def"
#undef MR_CANVAS_OP
};

// Number of float arguments that follow each command code; -1 for an unknown code.
constexpr int OpArgCount(Op op) {
    switch (op) {
#define MR_CANVAS_OP(name, code, args) \
    case Op::name:                     \
        return args;
#include "gfx/CanvasOps.def"
#undef MR_CANVAS_OP
    }
    return -1;
}

// The command's name as the list spells it ("FillRect"); "?" for an unknown code.
constexpr const char* OpName(Op op) {
    switch (op) {
#define MR_CANVAS_OP(name, code, args) \
    case Op::name:                     \
        return #name;
#include "gfx/CanvasOps.def"
#undef MR_CANVAS_OP
    }
    return "?";
}

// What decides how a picture looks (its name, size, style, text), folded into one key: 64 bits
// mixed a word at a time, so telling a picture costs little next to drawing it.
class PictureHash {
  public:
    explicit PictureHash(uint64_t kind) { Add(kind); }
    PictureHash& Add(std::string_view s) {
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            Add(w);
        }
        uint64_t tail = s.size();
        for (; i < s.size(); ++i) tail = tail << 8 | static_cast<unsigned char>(s[i]);
        return Add(tail);
    }
    PictureHash& Add(uint64_t v) {
        // splitmix64's finaliser over the running key and the word.
        uint64_t x = h_ ^ (v + 0x9e3779b97f4a7c15ull);
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        h_ = x ^ (x >> 31);
        return *this;
    }
    PictureHash& Add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return Add(static_cast<uint64_t>(bits));
    }
    PictureHash& Add(Color c) {
        return Add(static_cast<uint64_t>(c.r) | static_cast<uint64_t>(c.g) << 8 |
                   static_cast<uint64_t>(c.b) << 16 | static_cast<uint64_t>(c.a) << 24);
    }
    uint64_t Key() const { return h_; }

  private:
    uint64_t h_ = 0;
};

// Records one frame of 2D drawing in logical screen pixels (720 × 1280, origin top left).
//
// Pictures: a drawing that looks the same frame after frame (a sprite at a size and style, a line
// of text, a widget's look) is recorded once as a picture the backend keeps (a bitmap in the
// browser) and later frames only show it: its shadows and gradients are rasterised once, and the
// game skips drawing it altogether. A picture is kept from its second use, so one that changes
// every frame costs nothing extra; the kept ones are bounded in number and area, and the least
// recently used go first. The canvas and the backend keep the same pictures only if every frame
// recorded here is presented, in order, which is how the frame loop works.
class Canvas {
  public:
    static constexpr float WIDTH = 720, HEIGHT = 1280;
    // What a frame is cleared to before anything is drawn.
    static constexpr Color BACKDROP{24, 28, 44, 255};
    // Bounds of what is kept: pictures, and their area in logical pixels (eight screens).
    static constexpr size_t MAX_PICTURES = 1024;
    static constexpr float MAX_PICTURE_AREA = 8 * WIDTH * HEIGHT;
    // Pictures recorded per frame, at most: a new screen's pictures are rendered over a few
    // frames rather than all in its second one (the rest are drawn in line meanwhile).
    static constexpr int NEW_PICTURES_PER_FRAME = 12;

    void BeginFrame();
    const std::vector<float>& Commands() const { return cmd_; }
    const std::string& Texts() const { return text_; }
    // Number of commands of a kind in this frame (tests, benchmarks).
    int CountOf(Op op) const;
    int CommandCount() const { return commands_; }
    // Every text drawn this frame, in order (tests read what is on screen).
    std::vector<std::string> DrawnTexts() const;

    void Save() { Put<Op::Save>(); }
    void Restore() { Put<Op::Restore>(); }
    void Translate(float x, float y) { Put<Op::Translate>(x, y); }
    void Scale(float sx, float sy) { Put<Op::Scale>(sx, sy); }
    void Rotate(float radians) { Put<Op::Rotate>(radians); }
    void SetTransform(float a, float b, float c, float d, float e, float f) {
        Put<Op::SetTransform>(a, b, c, d, e, f);
    }
    void Alpha(float a) { Put<Op::Alpha>(a); }
    void FillColor(Color c) { PutColor<Op::FillColor>(c); }
    void StrokeColor(Color c) { PutColor<Op::StrokeColor>(c); }
    void LineWidth(float w) { Put<Op::LineWidth>(w); }
    void LineCap(int cap) { Put<Op::LineCap>(static_cast<float>(cap)); }
    void BeginPath() { Put<Op::BeginPath>(); }
    void MoveTo(float x, float y) { Put<Op::MoveTo>(x, y); }
    void LineTo(float x, float y) { Put<Op::LineTo>(x, y); }
    void QuadTo(float cx, float cy, float x, float y) { Put<Op::QuadTo>(cx, cy, x, y); }
    void BezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
        Put<Op::BezierTo>(c1x, c1y, c2x, c2y, x, y);
    }
    void Arc(float x, float y, float r, float a0, float a1, bool ccw = false) {
        Put<Op::Arc>(x, y, r, a0, a1, ccw ? 1.0f : 0.0f);
    }
    void Ellipse(float x, float y, float rx, float ry, float rot = 0, float a0 = 0, float a1 = 6.2831853f) {
        Put<Op::Ellipse>(x, y, rx, ry, rot, a0, a1);
    }
    void Rect(float x, float y, float w, float h) { Put<Op::Rect>(x, y, w, h); }
    void RoundRect(float x, float y, float w, float h, float r) { Put<Op::RoundRect>(x, y, w, h, r); }
    void ClosePath() { Put<Op::ClosePath>(); }
    void Fill() { Put<Op::Fill>(); }
    void Stroke() { Put<Op::Stroke>(); }
    void Clip() { Put<Op::Clip>(); }
    void FillRect(float x, float y, float w, float h) { Put<Op::FillRect>(x, y, w, h); }
    void Clear(Color c) { PutColor<Op::Clear>(c); }
    void LinearGradient(float x0, float y0, float x1, float y1, Color c0, Color c1);
    void RadialGradient(float x, float y, float r0, float r1, Color inner, Color outer);
    void Shadow(float blur, float ox, float oy, Color c);
    void NoShadow() { Shadow(0, 0, 0, {0, 0, 0, 0}); }
    void Text(std::string_view s, float x, float y, float size, TextAlign align = TextAlign::Center,
              bool bold = true, float maxWidth = 0);
    void StrokeText(std::string_view s, float x, float y, float size, TextAlign align = TextAlign::Center,
                    bool bold = true, float maxWidth = 0);

    // Convenience shapes built from the commands above.
    void FillCircle(float x, float y, float r, Color c);
    void FillRoundRect(float x, float y, float w, float h, float r, Color c);
    void StrokeRoundRect(float x, float y, float w, float h, float r, Color c, float width);
    void Polygon(const float* xy, int points);  // path only

    // An estimate of a text's width (no round trip to the browser); good for layout decisions.
    static float MeasureText(std::string_view s, float size, bool bold = true);

    // --- pictures
    // Starts the picture `key` at the current transform. True: draw it now, in its own space from
    // the default state, then call EndPicture(); false: it is kept and has been shown, nothing to
    // draw. Inside another picture's drawing it is simply part of that one.
    bool BeginPicture(uint64_t key);
    void EndPicture();
    // Shows the picture `key` when it is kept (and no picture is being drawn); false otherwise.
    bool ShowPicture(uint64_t key);
    // Draws `draw()` as the picture `key`, or shows the kept one.
    template <class F>
    void Picture(uint64_t key, F&& draw) {
        if (BeginPicture(key)) {
            draw();
            EndPicture();
        }
    }
    // A point in the frame's recording: what was drawn since can become a picture.
    struct Mark {
        size_t floats, textBytes;
        int commands;
        uint64_t pictures;
    };
    Mark Here() const { return {cmd_.size(), text_.size(), commands_, picturesStarted_}; }
    // What was drawn since `from` is kept as a picture (keyed by what it draws) when it is worth
    // keeping, once it has been drawn the same way twice: shadows, gradients, text or many
    // commands, in its own space (no SetTransform or Clear), and no pictures of its own (what
    // draws through BeginPicture decides for itself).
    void KeepAsPicture(const Mark& from);
    // The box (x0, y0, x1, y1) of what was drawn since `from`, in the space current at `from`
    // (kept pictures count by their rectangles); false when it cannot be told (a SetTransform).
    bool DrawnBox(const Mark& from, float box[4]) const;
    // Whether what was recorded since `from` tells the backend to keep or drop a picture (it
    // must reach the backend even if what it draws does not).
    bool ChangesPictures(const Mark& from) const;
    // Takes back the commands recorded from `from` up to `to`, keeping what was recorded after
    // them (texts they drew stay in the text buffer, unused).
    void Cut(const Mark& from, const Mark& to);
    // Pictures kept now (tests, benchmarks).
    size_t KeptPictures() const { return keptIds_.size(); }
    // Lets go of every kept picture: the next frame tells the backend to drop them, and draws
    // them anew. For frames that were recorded but not presented (a benchmark's burst of ticks).
    void ForgetPictures();
    // Whether this canvas keeps pictures at all (it does unless told otherwise). A list replayed
    // on its own rather than as one frame of a presented series (a share picture) keeps none:
    // every picture is drawn in line, so the list names no bitmap a replay of it would lack.
    void KeepPictures(bool on) { keepsPictures_ = on; }

  private:
    // Writes one command. The argument count is checked against the command's line in
    // CanvasOps.def when the writer is compiled, so the buffer and the replayer never disagree.
    template <Op op, class... Args>
    void Put(Args... args) {
        static_assert(sizeof...(Args) == OpArgCount(op), "arguments differ from CanvasOps.def");
        const float command[] = {static_cast<float>(op), static_cast<float>(args)...};
        Append(command, std::size(command));
    }
    void Append(const float* command, size_t count);
    template <Op op>
    void PutColor(Color c) {
        Put<op>(c.r, c.g, c.b, c.a);
    }
    template <Op op>
    void PutText(std::string_view s, float x, float y, float size, TextAlign align, bool bold,
                 float maxWidth);

  public:
    // A kept picture, by id (index 0 is never used).
    struct Kept {
        uint64_t key = 0;
        uint64_t lastFrame = 0;
        float x = 0, y = 0, w = 0, h = 0;  // the rectangle it covers in its own space
        std::vector<std::string> texts;    // its texts, for DrawnTexts
    };

  private:
    // The picture recorded since `header` (its PictureBegin) ends here: keeps it, or turns it back
    // into plain drawing when it cannot be kept.
    void FinishPicture(size_t header, uint64_t key);
    uint32_t TakeId();
    // Drops least recently used pictures (their ids into `dropped`) until `area` more fits.
    bool MakeRoom(float area, std::vector<uint32_t>& dropped);
    void NoteSeen(uint64_t key);
    bool Seen(uint64_t key) const { return seen_.count(key) != 0; }

    std::vector<float> cmd_;
    std::string text_;
    int commands_ = 0;

    uint64_t frame_ = 0;
    std::vector<Kept> kept_{1};
    std::unordered_map<uint64_t, uint32_t> keptIds_;
    std::vector<uint32_t> freeIds_;
    std::vector<uint32_t> dropAtNextFrame_;
    float keptArea_ = 0;
    std::unordered_set<uint64_t> seen_;  // keys drawn once, not kept yet
    // The picture being drawn: where its PictureBegin is (NONE: none, or drawn in line), and
    // how many pictures were started inside it.
    static constexpr size_t NONE = ~size_t{0};
    bool keepsPictures_ = true;
    bool drawing_ = false;
    size_t header_ = NONE;
    uint64_t drawingKey_ = 0;
    int nested_ = 0;
    uint64_t picturesStarted_ = 0;
    int newThisFrame_ = 0;
};

}  // namespace mr::gfx

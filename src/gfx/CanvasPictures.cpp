// The canvas's pictures: which stretches of a frame's commands are kept as bitmaps by the backend,
// under what key, and which kept ones make room for new ones.
#include "gfx/Canvas.h"

#include <algorithm>
#include <cmath>

namespace mr::gfx {

namespace {

// What a stretch of commands draws: where (in its own space), whether it can be a picture, whether
// it is worth being one, its key and its texts.
struct Survey {
    bool keepable = true;
    bool worth = false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    uint64_t key = 0;
    std::vector<std::string> texts;
    bool Empty() const { return x1 < x0 || y1 < y0; }
};

struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool Empty() const { return x1 < x0 || y1 < y0; }
};

struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    void Apply(float x, float y, float& ox, float& oy) const {
        ox = a * x + c * y + e;
        oy = b * x + d * y + f;
    }
    float Scale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }
};

// Walks the commands as the replayer would, following transform, line width, shadow and clip, and
// unites the boxes of what is painted. Texts are measured by the estimate, widened, since a font's
// real width is the browser's business.
Survey SurveyOf(const float* f, size_t n, const std::string& text, bool wantKey,
                const std::vector<Canvas::Kept>* kept = nullptr) {
    Survey s;
    PictureHash hash(0x57);
    struct State {
        Matrix m;
        float lineWidth = 1;
        float shadowReach = 0;
        Box clip;
        bool clipped = false;
    };
    std::vector<State> stack;
    State st;
    Box path;
    int commands = 0;
    auto corner = [&](Box& b, float x, float y) {
        float ox, oy;
        st.m.Apply(x, y, ox, oy);
        b.Add(ox, oy);
    };
    auto paint = [&](const Box& b, float grow) {
        if (b.Empty()) return;
        grow += st.shadowReach + 1;  // a pixel of antialiasing
        float x0 = b.x0 - grow, y0 = b.y0 - grow, x1 = b.x1 + grow, y1 = b.y1 + grow;
        if (st.clipped) {
            x0 = std::max(x0, st.clip.x0);
            y0 = std::max(y0, st.clip.y0);
            x1 = std::min(x1, st.clip.x1);
            y1 = std::min(y1, st.clip.y1);
            if (x1 < x0 || y1 < y0) return;
        }
        s.x0 = std::min(s.x0, x0);
        s.y0 = std::min(s.y0, y0);
        s.x1 = std::max(s.x1, x1);
        s.y1 = std::max(s.y1, y1);
    };
    for (size_t i = 0; i < n;) {
        const Op op = static_cast<Op>(static_cast<int>(f[i]));
        const int argc = OpArgCount(op);
        if (argc < 0 || i + 1 + static_cast<size_t>(argc) > n) {
            s.keepable = false;
            return s;
        }
        const float* a = f + i + 1;
        ++commands;
        if (wantKey) {
            hash.Add(static_cast<uint64_t>(op));
            const bool isText = op == Op::Text || op == Op::StrokeText;
            for (int k = isText ? 2 : 0; k < argc; ++k) hash.Add(a[k]);
            if (isText)
                hash.Add(std::string_view(text).substr(static_cast<size_t>(a[0]), static_cast<size_t>(a[1])));
        }
        switch (op) {
            case Op::Save:
                stack.push_back(st);
                break;
            case Op::Restore:
                if (!stack.empty()) {
                    st = stack.back();
                    stack.pop_back();
                }
                break;
            case Op::Translate:
                st.m.e += st.m.a * a[0] + st.m.c * a[1];
                st.m.f += st.m.b * a[0] + st.m.d * a[1];
                break;
            case Op::Scale:
                st.m.a *= a[0];
                st.m.b *= a[0];
                st.m.c *= a[1];
                st.m.d *= a[1];
                break;
            case Op::Rotate: {
                const float cs = std::cos(a[0]), sn = std::sin(a[0]);
                const Matrix m = st.m;
                st.m.a = m.a * cs + m.c * sn;
                st.m.b = m.b * cs + m.d * sn;
                st.m.c = m.c * cs - m.a * sn;
                st.m.d = m.d * cs - m.b * sn;
                break;
            }
            case Op::LineWidth:
                st.lineWidth = a[0];
                break;
            case Op::Shadow: {
                const bool on = a[0] > 0 || a[1] != 0 || a[2] != 0;
                // A shadow's blur is a Gaussian of half its value: three of those reach its end.
                st.shadowReach =
                    on ? 1.5f * std::max(0.0f, a[0]) + std::max(std::fabs(a[1]), std::fabs(a[2])) : 0;
                s.worth = s.worth || on;
                break;
            }
            case Op::LinearGradient:
            case Op::RadialGradient:
                s.worth = true;
                break;
            case Op::BeginPath:
                path = {};
                break;
            case Op::MoveTo:
            case Op::LineTo:
                corner(path, a[0], a[1]);
                break;
            case Op::QuadTo:
                corner(path, a[0], a[1]);
                corner(path, a[2], a[3]);
                break;
            case Op::BezierTo:
                corner(path, a[0], a[1]);
                corner(path, a[2], a[3]);
                corner(path, a[4], a[5]);
                break;
            case Op::Arc:
            case Op::Ellipse: {
                const float r = op == Op::Arc ? std::fabs(a[2]) : std::max(std::fabs(a[2]), std::fabs(a[3]));
                for (float dx : {-r, r})
                    for (float dy : {-r, r}) corner(path, a[0] + dx, a[1] + dy);
                break;
            }
            case Op::Rect:
            case Op::RoundRect:
                corner(path, a[0], a[1]);
                corner(path, a[0] + a[2], a[1] + a[3]);
                corner(path, a[0] + a[2], a[1]);
                corner(path, a[0], a[1] + a[3]);
                break;
            case Op::Fill:
                paint(path, 0);
                break;
            case Op::Stroke:
                paint(path, std::fabs(st.lineWidth) * 0.5f * st.m.Scale());
                break;
            case Op::Clip:
                if (!st.clipped) {
                    st.clip = path;
                    st.clipped = true;
                } else {
                    st.clip.x0 = std::max(st.clip.x0, path.x0);
                    st.clip.y0 = std::max(st.clip.y0, path.y0);
                    st.clip.x1 = std::min(st.clip.x1, path.x1);
                    st.clip.y1 = std::min(st.clip.y1, path.y1);
                }
                break;
            case Op::FillRect: {
                Box b;
                corner(b, a[0], a[1]);
                corner(b, a[0] + a[2], a[1] + a[3]);
                corner(b, a[0] + a[2], a[1]);
                corner(b, a[0], a[1] + a[3]);
                paint(b, 0);
                break;
            }
            case Op::Text:
            case Op::StrokeText: {
                s.worth = true;
                const std::string_view t =
                    std::string_view(text).substr(static_cast<size_t>(a[0]), static_cast<size_t>(a[1]));
                if (op == Op::Text) s.texts.emplace_back(t);
                const float size = a[4];
                float w = Canvas::MeasureText(t, size, a[6] != 0) * 1.35f + size * 0.5f;
                if (a[7] > 0) w = std::min(w, a[7]);
                const auto align = static_cast<TextAlign>(static_cast<int>(a[5]));
                const float x = a[2], y = a[3];
                const float left = align == TextAlign::Left    ? x
                                   : align == TextAlign::Right ? x - w
                                                               : x - w / 2;
                Box b;
                corner(b, left, y - size * 0.8f);
                corner(b, left + w, y + size * 0.8f);
                corner(b, left + w, y - size * 0.8f);
                corner(b, left, y + size * 0.8f);
                paint(b, op == Op::StrokeText ? std::fabs(st.lineWidth) * 0.5f * st.m.Scale() : 0);
                break;
            }
            case Op::PictureBegin:
            case Op::PictureEnd:
            case Op::PictureDraw:
            case Op::PictureDrop:
                // Pictures of its own: not a picture itself, though its box can still be told.
                s.keepable = false;
                if (!kept) return s;
                if (op == Op::PictureDraw) {
                    const auto id = static_cast<size_t>(a[0]);
                    if (id >= kept->size()) return s;
                    const Canvas::Kept& k = (*kept)[id];
                    Box b;
                    corner(b, k.x, k.y);
                    corner(b, k.x + k.w, k.y + k.h);
                    corner(b, k.x + k.w, k.y);
                    corner(b, k.x, k.y + k.h);
                    paint(b, -1);  // its rectangle has the antialiasing already
                }
                break;
            case Op::SetTransform:
            case Op::Clear:
                // Screen-wide commands: not a picture, and no box of its own.
                s.keepable = false;
                s.x0 = s.y0 = 1e30f;
                s.x1 = s.y1 = -1e30f;
                return s;
            default:
                break;
        }
        i += 1 + static_cast<size_t>(argc);
    }
    // Plain shapes are worth it too once there are a few: each is a path the rasteriser fills.
    s.worth = s.worth || commands >= 8;
    s.key = hash.Key();
    return s;
}

}  // namespace

bool Canvas::ShowPicture(uint64_t key) {
    if (drawing_ || !keepsPictures_) return false;
    auto it = keptIds_.find(key);
    if (it == keptIds_.end()) return false;
    ++picturesStarted_;
    kept_[it->second].lastFrame = frame_;
    Put<Op::PictureDraw>(it->second);
    return true;
}

bool Canvas::BeginPicture(uint64_t key) {
    ++picturesStarted_;
    if (!keepsPictures_) return true;  // EndPicture finds nothing being drawn
    if (drawing_) {
        ++nested_;
        return true;
    }
    if (auto it = keptIds_.find(key); it != keptIds_.end()) {
        kept_[it->second].lastFrame = frame_;
        Put<Op::PictureDraw>(it->second);
        return false;
    }
    drawing_ = true;
    nested_ = 0;
    drawingKey_ = key;
    // Drawn once so far: this time it is recorded as a picture; the first time, in line.
    header_ = Seen(key) && newThisFrame_ < NEW_PICTURES_PER_FRAME ? cmd_.size() : NONE;
    if (header_ != NONE) Put<Op::PictureBegin>(0, 0, 0, 0, 0);
    return true;
}

void Canvas::EndPicture() {
    if (!drawing_) return;
    if (nested_ > 0) {
        --nested_;
        return;
    }
    drawing_ = false;
    if (header_ == NONE) {
        NoteSeen(drawingKey_);
        return;
    }
    FinishPicture(header_, drawingKey_);
    header_ = NONE;
}

void Canvas::KeepAsPicture(const Mark& from) {
    if (!keepsPictures_ || drawing_ || from.floats >= cmd_.size() || from.pictures != picturesStarted_)
        return;
    const Survey s = SurveyOf(cmd_.data() + from.floats, cmd_.size() - from.floats, text_, true);
    if (!s.keepable || !s.worth || s.Empty()) return;
    if (auto it = keptIds_.find(s.key); it != keptIds_.end()) {
        // Drawn the same as a kept picture: show that one instead.
        cmd_.resize(from.floats);
        text_.resize(from.textBytes);
        commands_ = from.commands;
        kept_[it->second].lastFrame = frame_;
        Put<Op::PictureDraw>(it->second);
        return;
    }
    if (!Seen(s.key) || newThisFrame_ >= NEW_PICTURES_PER_FRAME) {
        NoteSeen(s.key);
        return;
    }
    const float header[] = {static_cast<float>(Op::PictureBegin), 0, 0, 0, 0, 0};
    cmd_.insert(cmd_.begin() + static_cast<std::ptrdiff_t>(from.floats), std::begin(header),
                std::end(header));
    ++commands_;
    FinishPicture(from.floats, s.key);
}

void Canvas::FinishPicture(size_t header, uint64_t key) {
    constexpr size_t HEADER = 1 + OpArgCount(Op::PictureBegin);
    const size_t body = header + HEADER;
    Survey s = SurveyOf(cmd_.data() + body, cmd_.size() - body, text_, false);
    // Whole logical pixels, so the bitmap's edges fall on the screen's pixel grid at scale 1.
    const float x = std::floor(s.x0), y = std::floor(s.y0);
    const float w = s.Empty() ? 0 : std::ceil(s.x1) - x, h = s.Empty() ? 0 : std::ceil(s.y1) - y;
    const float area = w * h;
    // The id first: one freed to make room here is dropped after this picture's end, so it must
    // not be this picture's.
    const uint32_t id = s.keepable && !s.Empty() && area <= MAX_PICTURE_AREA ? TakeId() : 0;
    std::vector<uint32_t> dropped;
    if (!id || !MakeRoom(area, dropped)) {
        // Drawn in line after all; what was pushed out on the way is dropped all the same.
        if (id) freeIds_.push_back(id);
        cmd_.erase(cmd_.begin() + static_cast<std::ptrdiff_t>(header),
                   cmd_.begin() + static_cast<std::ptrdiff_t>(body));
        --commands_;
        for (uint32_t gone : dropped) Put<Op::PictureDrop>(gone);
        NoteSeen(key);
        return;
    }
    const float args[] = {static_cast<float>(id), x, y, w, h};
    std::copy(std::begin(args), std::end(args), cmd_.begin() + static_cast<std::ptrdiff_t>(header + 1));
    Put<Op::PictureEnd>();
    for (uint32_t gone : dropped) Put<Op::PictureDrop>(gone);
    Put<Op::PictureDraw>(id);
    ++newThisFrame_;
    kept_[id] = {key, frame_, x, y, w, h, std::move(s.texts)};
    keptIds_[key] = id;
    keptArea_ += area;
    seen_.erase(key);
}

bool Canvas::DrawnBox(const Mark& from, float box[4]) const {
    if (from.floats > cmd_.size()) return false;
    const Survey s = SurveyOf(cmd_.data() + from.floats, cmd_.size() - from.floats, text_, false, &kept_);
    if (s.Empty()) return false;
    box[0] = s.x0;
    box[1] = s.y0;
    box[2] = s.x1;
    box[3] = s.y1;
    return true;
}

bool Canvas::ChangesPictures(const Mark& from) const {
    for (size_t i = from.floats; i < cmd_.size();) {
        const Op op = static_cast<Op>(static_cast<int>(cmd_[i]));
        if (op == Op::PictureBegin || op == Op::PictureDrop) return true;
        i += 1 + static_cast<size_t>(std::max(0, OpArgCount(op)));
    }
    return false;
}

void Canvas::Cut(const Mark& from, const Mark& to) {
    if (from.floats > to.floats || to.floats > cmd_.size()) return;
    cmd_.erase(cmd_.begin() + static_cast<std::ptrdiff_t>(from.floats),
               cmd_.begin() + static_cast<std::ptrdiff_t>(to.floats));
    commands_ -= to.commands - from.commands;
}

uint32_t Canvas::TakeId() {
    if (!freeIds_.empty()) {
        const uint32_t id = freeIds_.back();
        freeIds_.pop_back();
        return id;
    }
    kept_.emplace_back();
    return static_cast<uint32_t>(kept_.size() - 1);
}

bool Canvas::MakeRoom(float area, std::vector<uint32_t>& dropped) {
    while (keptIds_.size() + 1 > MAX_PICTURES || keptArea_ + area > MAX_PICTURE_AREA) {
        // The least recently shown, never one shown in this frame or the last: when the pictures
        // of every frame fill the room, the newcomer is drawn in line rather than pushing out
        // what the next frame shows again (each would be redrawn every frame).
        uint32_t oldest = 0;
        for (const auto& [key, id] : keptIds_)
            if (kept_[id].lastFrame + 1 < frame_ &&
                (!oldest || kept_[id].lastFrame < kept_[oldest].lastFrame))
                oldest = id;
        if (!oldest) return false;
        keptArea_ -= kept_[oldest].w * kept_[oldest].h;
        keptIds_.erase(kept_[oldest].key);
        kept_[oldest] = {};
        freeIds_.push_back(oldest);
        dropped.push_back(oldest);
    }
    return true;
}

void Canvas::NoteSeen(uint64_t key) {
    // Keys drawn once and never again pile up (a counter's every value): forget them now and then.
    if (seen_.size() > 4096) seen_.clear();
    seen_.insert(key);
}

}  // namespace mr::gfx

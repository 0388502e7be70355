#include "ui/Label.h"

#include <algorithm>
#include <string_view>

#include "engine/SceneContext.h"

namespace mr::ui {

namespace {
// Marks that never start a line (closing quotes and brackets, stops, commas, an ellipsis) and
// marks that never end one (opening quotes and brackets): each goes with the character beside it.
constexpr std::string_view CLOSING_MARKS[] = {"\u201d", "\u2019", "\u3002", "\uff0c", "\u3001", "\uff1a",
                                              "\uff1b", "\uff01", "\uff1f", "\uff09", "\u300d", "\u300f",
                                              "\u300b", "\u2026", ".",      ",",      ":",      ";",
                                              "!",      "?",      ")"};
constexpr std::string_view OPENING_MARKS[] = {"\u201c", "\u2018", "\uff08", "\u300c", "\u300e", "\u300a"};

// The length of the mark of `marks` that `text` has at `at`, or 0.
template <size_t N>
size_t MarkAt(const std::string& text, size_t at, const std::string_view (&marks)[N]) {
    for (std::string_view m : marks)
        if (text.compare(at, m.size(), m) == 0) return m.size();
    return 0;
}
}  // namespace

Label::Label(SceneContext& ctx, std::string name) : Widget(ctx, std::move(name)) {
    size = {300, 60};
    languageChange_ = ctx.loc.onLanguageChanged.Connect([this] {
        if (!key_.empty()) Refresh();
    });
}

Label::~Label() = default;

void Label::SetKey(const std::string& key, Replacements replace) {
    key_ = key;
    replace_ = std::move(replace);
    Refresh();
}

void Label::SetText(const std::string& text) {
    key_.clear();
    replace_.clear();
    text_ = text;
}

void Label::Refresh() {
    text_ = scene_.loc.Get(key_);
    for (const auto& [mark, value] : replace_) {
        // An empty mark is found at every position, so the loop below would never end.
        if (mark.empty()) continue;
        // The search resumes after the inserted value, so a value that contains its own mark is
        // not replaced again.
        for (size_t p = text_.find(mark); p != std::string::npos; p = text_.find(mark, p + value.size()))
            text_.replace(p, mark.size(), value);
    }
}

std::vector<std::string> Label::Lines() const {
    if (!wrap) return {text_};
    std::vector<std::string> lines;
    std::string line;
    // Latin words stay whole; every CJK character may start a new line, except a closing mark,
    // and none ends on an opening one.
    auto rawEnd = [this](size_t i) {
        const auto c = static_cast<unsigned char>(text_[i]);
        if (c >= 0x80) return i + (c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2);
        if (c == ' ' || c == '\n') return i + 1;
        size_t j = i;
        while (j < text_.size() && static_cast<unsigned char>(text_[j]) < 0x80 && text_[j] != ' ' &&
               text_[j] != '\n')
            ++j;
        return j;
    };
    auto tokenEnd = [&](size_t i) {
        size_t j = rawEnd(i);
        while (j < text_.size() && MarkAt(text_, i, OPENING_MARKS) == j - i && text_[j] != ' ' &&
               text_[j] != '\n') {
            i = j;
            j = rawEnd(j);
        }
        for (size_t m; j < text_.size() && (m = MarkAt(text_, j, CLOSING_MARKS)) > 0;) j += m;
        return j;
    };
    for (size_t i = 0; i < text_.size();) {
        const size_t j = std::min(tokenEnd(i), text_.size());
        const std::string token = text_.substr(i, j - i);
        i = j;
        if (token == "\n") {
            lines.push_back(line);
            line.clear();
            continue;
        }
        if (!line.empty() && gfx::Canvas::MeasureText(line + token, fontSize, bold) > size.x) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
            line.clear();
            if (token == " ") continue;
        }
        if (line.empty() && token.size() > 1 && gfx::Canvas::MeasureText(token, fontSize, bold) > size.x) {
            // A word wider than a whole line (a quoted key, an address) is broken between characters.
            for (size_t k = 0; k < token.size();) {
                size_t n = 1;
                while (k + n < token.size() && (static_cast<unsigned char>(token[k + n]) & 0xC0) == 0x80) ++n;
                const std::string ch = token.substr(k, n);
                k += n;
                if (!line.empty() && gfx::Canvas::MeasureText(line + ch, fontSize, bold) > size.x) {
                    lines.push_back(line);
                    line.clear();
                }
                line += ch;
            }
            continue;
        }
        line += token;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

void Label::Draw(gfx::Canvas& c) {
    if (text_.empty()) return;
    // Text with its outline and shadow is a picture of everything that shapes it: set once,
    // shown again while it stays the same.
    const uint64_t key = gfx::PictureHash(0x4C)
                             .Add(text_)
                             .Add(size.x)
                             .Add(size.y)
                             .Add(fontSize)
                             .Add(color)
                             .Add(static_cast<uint64_t>(align) | uint64_t{bold} << 2 | uint64_t{shadow} << 3 |
                                  uint64_t{shrinkToFit} << 4 | uint64_t{wrap} << 5)
                             .Add(outlineWidth)
                             .Add(outlineColor)
                             .Add(lineSpacing)
                             .Key();
    // A new field that affects the drawing must join the key, or the old picture stays on screen
    // after it changes.
    c.Picture(key, [&] { DrawText(c); });
}

void Label::DrawText(gfx::Canvas& c) const {
    const float x = align == gfx::TextAlign::Left ? 0 : align == gfx::TextAlign::Right ? size.x : size.x / 2;
    const float maxWidth = shrinkToFit ? size.x : 0;
    const auto lines = Lines();
    const float lineHeight = fontSize * lineSpacing;
    float y = size.y / 2 - lineHeight * static_cast<float>(lines.size() - 1) / 2;
    if (shadow) c.Shadow(6, 0, 3, {0, 0, 0, 110});
    for (const std::string& line : lines) {
        if (outlineWidth > 0) {
            c.StrokeColor(outlineColor);
            // The stroke straddles the glyph edge and the fill then covers its inner half, so the
            // doubled width leaves outlineWidth showing outside.
            c.LineWidth(outlineWidth * 2);
            c.StrokeText(line, x, y, fontSize, align, bold, maxWidth);
        }
        c.FillColor(color);
        c.Text(line, x, y, fontSize, align, bold, maxWidth);
        y += lineHeight;
    }
    if (shadow) c.NoShadow();
}

}  // namespace mr::ui

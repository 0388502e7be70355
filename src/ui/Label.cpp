#include "ui/Label.h"

#include "game/GameContext.h"

namespace mr::ui {

Label::Label(GameContext& ctx, std::string name) : Widget(ctx, std::move(name)) {
    size = {300, 60};
    languageHandler_ = ctx.loc.onLanguageChanged.Add([this] {
        if (!key_.empty()) Refresh();
    });
}

Label::~Label() {
    ctx_.loc.onLanguageChanged.Remove(languageHandler_);
}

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
    text_ = ctx_.loc.Get(key_);
    for (const auto& [mark, value] : replace_) {
        if (mark.empty()) continue;
        for (size_t p = text_.find(mark); p != std::string::npos; p = text_.find(mark, p + value.size()))
            text_.replace(p, mark.size(), value);
    }
}

void Label::Draw(gfx::Canvas& c) {
    if (text_.empty()) return;
    const float x = align == gfx::TextAlign::Left ? 0 : align == gfx::TextAlign::Right ? size.x : size.x / 2;
    const float y = size.y / 2;
    const float maxWidth = shrinkToFit ? size.x : 0;
    if (shadow) c.Shadow(6, 0, 3, {0, 0, 0, 110});
    if (outlineWidth > 0) {
        c.StrokeColor(outlineColor);
        c.LineWidth(outlineWidth * 2);
        c.StrokeText(text_, x, y, fontSize, align, bold, maxWidth);
        if (shadow) c.NoShadow();
    }
    c.FillColor(color);
    c.Text(text_, x, y, fontSize, align, bold, maxWidth);
    if (shadow && outlineWidth <= 0) c.NoShadow();
}

}  // namespace mr::ui

#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "gfx/Canvas.h"
#include "ui/Widget.h"

namespace mr::ui {

// A line of text: either a localisation key (re-read whenever the language changes) or raw text.
// Number formatting is the caller's; replacements ("XXX" → "12") are kept and re-applied to the
// new language's text.
class Label : public Widget {
  public:
    void* CastTo(CastKey key) override { return CastStep<Widget>(this, key); }

    using Replacements = std::vector<std::pair<std::string, std::string>>;

    Label(SceneContext& ctx, std::string name = {});
    ~Label() override;

    // Shows the localised text of `key`, with each (mark, value) pair replaced.
    void SetKey(const std::string& key, Replacements replace = {});
    // Shows this text as it is (numbers, names).
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    // The key shown, or empty for raw text.
    const std::string& Key() const { return key_; }

    float fontSize = 36;
    gfx::Color color{255, 255, 255, 255};
    gfx::TextAlign align = gfx::TextAlign::Center;
    bool bold = true;
    float outlineWidth = 0;  // 0: no outline
    gfx::Color outlineColor{40, 30, 60, 255};
    bool shadow = false;        // a soft drop shadow
    bool shrinkToFit = true;    // squeeze texts wider than the rectangle
    bool wrap = false;          // break into lines at the rectangle's width (and at "\n")
    float lineSpacing = 1.25f;  // line height in font sizes, for wrapped text

    // The text as drawn: one line, or the wrapped lines.
    std::vector<std::string> Lines() const;

    void Draw(gfx::Canvas& canvas) override;

  private:
    void Refresh();
    void DrawText(gfx::Canvas& canvas) const;
    std::string key_;
    Replacements replace_;
    std::string text_;
    // Held by the label itself, not its node: a label that never joins a scene still follows.
    Connection languageChange_;
};

}  // namespace mr::ui

#pragma once
#include <functional>
#include <optional>
#include <string>

#include "gfx/Canvas.h"
#include "ui/Button.h"
#include "ui/Geometry.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/Widget.h"

namespace mr {
struct SceneContext;
}

namespace mr::ui {

// Where a widget sits: its pivot at `at` (pixels), counted from the `anchor` point of the parent's
// rectangle (see Widget). Written with designated initializers: {.at = {0, 56}, .size = {300, 60}}.
struct Layout {
    Vec2 at{0, 0};
    Vec2 size{100, 100};
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    int depth = 0;
};

// How a label's text looks; the defaults are the Label's own. Every field of the styles has an
// initializer, so a style that names only what it changes builds without GCC's missing-initializer
// warning.
struct TextStyle {
    float fontSize = 36;
    gfx::Color color{255, 255, 255, 255};
    gfx::TextAlign align = gfx::TextAlign::Center;
    bool bold = true;
    float outlineWidth = 0;
    std::optional<gfx::Color> outlineColor{};
    bool shadow = false;
    bool wrap = false;
};

// A button's face and caption.
struct ButtonStyle {
    std::string face = "btn_green";
    std::string captionKey{};  // localisation key of the caption; empty for none
    float fontSize = 40;
    std::string clickSound{};
};

// The one way screens build their widgets: each call makes a child of `parent`, placed and styled,
// and returns it for whatever else the screen sets. `In(widget)` builds inside another parent.
//
//   ui::UiBuild b(*card);
//   b.AddLabel("title", {.at = {0, 56}, .size = {500, 70}}, {.fontSize = 48}).SetKey("LABEL_Title");
//   b.AddButton("ButtonClose", [this] { Close(); }, {.at = {0, -200}, .size = {300, 100}},
//               {.captionKey = "LABEL_Close"});
class UiBuild {
  public:
    UiBuild(SceneContext& ctx, Node& parent) : ctx_(ctx), parent_(parent) {}
    explicit UiBuild(Widget& parent) : ctx_(parent.Scene()), parent_(parent) {}

    // The same context, another parent.
    UiBuild In(Node& parent) const { return UiBuild(ctx_, parent); }

    // An empty widget that holds others.
    Widget& AddGroup(std::string name, const Layout& layout) const;
    // A label with no text yet (SetKey or SetText it).
    Label& AddLabel(std::string name, const Layout& layout, const TextStyle& style = {}) const;
    // A label showing the text of a localisation key.
    Label& AddKeyLabel(std::string name, const std::string& key, const Layout& layout,
                       const TextStyle& style = {}) const;
    // A picture by sprite name.
    Sprite& AddSprite(std::string name, std::string sprite, const Layout& layout) const;
    // A button whose click calls `onClick`; `handler` names it for taps by name and analytics.
    Button& AddButton(std::string handler, std::function<void()> onClick, const Layout& layout,
                      const ButtonStyle& style = {}) const;
    // Places and sizes any widget the way the calls above do, its depth included (a depth set
    // before is replaced by the layout's).
    static void Place(Widget& w, const Layout& layout);
    static void Style(Label& l, const TextStyle& style);
    // A full screen laid out from its top edge: its header (the widgets hung from the top within
    // TOP_BAND) keeps to a tall window's top edge, and what stands from BOTTOM_BAND down to its
    // bottom edge; the middle stays where it is.
    static constexpr float TOP_BAND = 260, BOTTOM_BAND = 1040;
    static void KeepRowsToEdges(Widget& screen);

    SceneContext& Context() const { return ctx_; }

  private:
    SceneContext& ctx_;
    Node& parent_;
};

}  // namespace mr::ui

/*
 * Creates widgets under one parent and sets their place and look in the same call. Each Add method
 * adds the child, has it placed and, for labels, styled, then returns a reference so the screen
 * can set the rest. The parent's tree holds the child, so the reference is good only while the
 * child stays there.
 */
#include "ui/UiBuild.h"

#include "engine/SceneContext.h"

namespace mr::ui {

void UiBuild::Place(Widget& w, const Layout& l) {
    w.localPosition = {l.at.x, l.at.y, 0};
    w.size = l.size;
    w.anchor = l.anchor;
    w.pivot = l.pivot;
    w.depth = l.depth;
}

void UiBuild::KeepRowsToEdges(Widget& screen) {
    for (const auto& child : screen.Children()) {
        auto* w = As<Widget>(child.get());
        // Only direct children measured from the parent's top edge are looked at. A y of 100 goes
        // to the top edge, 600 is left alone and 1040 goes to the bottom.
        if (!w || w->anchor.y != 0) continue;
        if (w->localPosition.y < TOP_BAND)
            w->edge = Widget::Edge::Top;
        else if (w->localPosition.y >= BOTTOM_BAND)
            w->edge = Widget::Edge::Bottom;
    }
}

void UiBuild::Style(Label& l, const TextStyle& s) {
    l.fontSize = s.fontSize;
    l.color = s.color;
    l.align = s.align;
    l.bold = s.bold;
    l.outlineWidth = s.outlineWidth;
    // Without a colour in the style the label keeps the one it has.
    if (s.outlineColor) l.outlineColor = *s.outlineColor;
    l.shadow = s.shadow;
    l.wrap = s.wrap;
}

Widget& UiBuild::AddGroup(std::string name, const Layout& layout) const {
    auto* w = parent_.Add<Widget>(ctx_, std::move(name));
    Place(*w, layout);
    return *w;
}

Label& UiBuild::AddLabel(std::string name, const Layout& layout, const TextStyle& style) const {
    auto* l = parent_.Add<Label>(ctx_, std::move(name));
    Place(*l, layout);
    Style(*l, style);
    return *l;
}

Label& UiBuild::AddKeyLabel(std::string name, const std::string& key, const Layout& layout,
                            const TextStyle& style) const {
    Label& l = AddLabel(std::move(name), layout, style);
    l.SetKey(key);
    return l;
}

Sprite& UiBuild::AddSprite(std::string name, std::string sprite, const Layout& layout) const {
    auto* s = parent_.Add<Sprite>(ctx_, std::move(name), std::move(sprite));
    Place(*s, layout);
    return *s;
}

Button& UiBuild::AddButton(std::string handler, std::function<void()> onClick, const Layout& layout,
                           const ButtonStyle& style) const {
    auto* b = parent_.Add<Button>(ctx_, std::move(handler), style.face);
    Place(*b, layout);
    b->onClicked = std::move(onClick);
    b->clickSound = style.clickSound;
    if (!style.captionKey.empty()) b->AddCaption(style.captionKey, style.fontSize);
    return *b;
}

}  // namespace mr::ui

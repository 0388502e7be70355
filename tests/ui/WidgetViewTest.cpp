/*
 * Takes views of widgets and compares their fields with what was set on the widgets or what they
 * report themselves. It covers a label, a sprite, a button and a progress bar, then a widget under
 * a hidden parent and a null pointer. Fields that do not apply to a kind of widget stay empty.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"
#include "ui/WidgetView.h"

namespace mr::testing {
namespace {

using ui::WidgetView;
using WidgetViewTest = UiFixture;

TEST_F(WidgetViewTest, CopiesWhatEachKindOfWidgetShows) {
    auto* panel = root->Add<ui::Panel>(ctx, "Card");
    const ui::UiBuild b(*panel);
    auto& group = b.AddGroup("row", {.at = {0, 100}, .size = {400, 100}, .anchor = {0.5f, 0}});
    auto& label =
        b.In(group).AddKeyLabel("title", "HELLO", {.size = {300, 60}}, {.fontSize = 40, .bold = false});
    // Sets the key again with a replacement, so the view must hold both the bare key and the
    // finished text.
    label.SetKey("HELLO", {{"XXX", "Ann"}});
    auto& sprite = b.In(group).AddSprite("icon", "coin", {.at = {-150, 0}, .size = {64, 64}});
    sprite.tint = gfx::Color{10, 20, 30, 255};
    auto& button = b.AddButton("ButtonGo", [] {}, {.at = {0, 300}, .size = {200, 80}}, {.face = "btn_red"});
    auto* bar = panel->Add<ui::ProgressBar>(ctx, "bar");
    bar->SetValue(0.25f);

    const WidgetView title = WidgetView::Of(&label);
    EXPECT_TRUE(title.present);
    EXPECT_TRUE(title.active);
    EXPECT_TRUE(title.visible);
    EXPECT_EQ(title.name, "title");
    EXPECT_EQ(title.key, "HELLO");
    EXPECT_EQ(title.text, "Hello Ann") << "the text as shown, its marks replaced";
    EXPECT_FLOAT_EQ(title.fontSize, 40);
    EXPECT_FALSE(title.bold);
    EXPECT_FLOAT_EQ(title.size.x, 300);
    // `size` is the widget's own size, while `rect` is its place on screen, so it is compared with
    // what the label computes through its parents.
    EXPECT_FLOAT_EQ(title.rect.w, label.ScreenRect().w);
    EXPECT_FLOAT_EQ(title.rect.y, label.ScreenRect().y);
    EXPECT_TRUE(title.spriteName.empty()) << "a label has no picture";

    const WidgetView icon = WidgetView::Of(&sprite);
    EXPECT_EQ(icon.spriteName, "coin");
    EXPECT_EQ(icon.tint.g, 20);
    EXPECT_FLOAT_EQ(icon.localPosition.x, -150);
    EXPECT_FLOAT_EQ(icon.screenPosition.x, sprite.ScreenPosition().x);
    EXPECT_TRUE(icon.text.empty()) << "a picture has no text";

    const WidgetView go = WidgetView::Of(&button);
    EXPECT_EQ(go.face, "btn_red");
    EXPECT_EQ(go.handler, "ButtonGo");
    EXPECT_FLOAT_EQ(WidgetView::Of(bar).value, 0.25f);

    // A widget switched on under a hidden parent is active but not visible.
    group.SetActive(false);
    // The view is taken again after the switch. `active` is the label's own flag and stays true;
    // `visible` also depends on the parents.
    const WidgetView hidden = WidgetView::Of(&label);
    EXPECT_TRUE(hidden.active);
    EXPECT_FALSE(hidden.visible);
    EXPECT_FALSE(WidgetView::Of(&group).active);
}

TEST_F(WidgetViewTest, AnAbsentWidgetReadsAsHidden) {
    // A null pointer is allowed and gives a view with `present` false, which tells a missing
    // widget from one that is merely hidden.
    const WidgetView none = WidgetView::Of(nullptr);
    EXPECT_FALSE(none.present);
    EXPECT_FALSE(none.active);
    EXPECT_FALSE(none.visible);
    EXPECT_TRUE(none.text.empty());
}

}  // namespace
}  // namespace mr::testing

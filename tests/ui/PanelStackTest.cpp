/*
 * Checks the root's stack of open panels: which panels are on it, in what order, and when it may
 * change. Dialogs are made hidden, then shown, hidden and destroyed, and their names are read from
 * bottom to top. Show and Hide called straight from a test count at once, while a Show made inside
 * a click handler reaches the stack with the next frame. The last test covers the builder that
 * places, styles and binds widgets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Panel.h"
#include "ui/UiBuild.h"
#include "ui/UiFixture.h"

namespace mr::testing {
namespace {

struct PanelStackTest : UiFixture {
    // The panel is switched off right after it is added, so it stays off the stack until a test
    // calls Show.
    ui::Panel* MakeDialog(const std::string& name) {
        auto* p = root->Add<ui::Panel>(ctx, name);
        p->SetActive(false);
        return p;
    }
    std::vector<std::string> StackNames() const {
        std::vector<std::string> out;
        for (ui::Panel* p : root->Stack()) out.push_back(p->name);
        return out;
    }
};

TEST_F(PanelStackTest, ShownPanelsStackInShowOrderAndHiddenOnesLeave) {
    auto* a = MakeDialog("A");
    auto* b = MakeDialog("B");
    EXPECT_TRUE(root->Stack().empty()) << "hidden by their builder";
    a->Show();
    b->Show();
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(root->Top(), b);
    a->Show();  // shown again: to the top
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"B", "A"}));
    a->Hide();
    EXPECT_EQ(root->Top(), b);
    EXPECT_FALSE(root->IsOpen(*a));
    EXPECT_TRUE(root->AnyOpen([](const ui::Panel& p) { return p.name == "B"; }));
    b->Destroy();
    // Destroy gets one frame to take effect before the stack is read. A was hidden above, so B is
    // the last entry left.
    t.Run(1.0 / 60);
    EXPECT_TRUE(root->Stack().empty()) << "a destroyed panel leaves the stack";
}

TEST_F(PanelStackTest, AnOpenPanelUnderAHiddenParentIsNotOnTop) {
    auto* holder = root->Add<ui::Widget>(ctx, "holder");
    auto* inner = holder->Add<ui::Panel>(ctx, "Inner");
    auto* outer = MakeDialog("Outer");
    outer->Show();
    inner->Show();
    EXPECT_EQ(root->Top(), inner);
    holder->SetActive(false);
    EXPECT_TRUE(root->IsOpen(*inner)) << "still open, only not visible";
    EXPECT_EQ(root->Top(), outer);
    EXPECT_EQ(root->OpenDialogs(), (std::vector<std::string>{"Outer"}));
}

TEST_F(PanelStackTest, AClickThatOpensADialogChangesTheStackOnlyAtTheEndOfTheFrame) {
    auto* dialog = MakeDialog("Dialog");
    std::vector<std::string> seenDuringClick;
    ui::UiBuild(ctx, *root)
        .AddButton("ButtonOpen",
                   [&] {
                       dialog->Show();
                       for (ui::Panel* p : root->Stack()) seenDuringClick.push_back(p->name);
                   },
                   {.at = {0, 0}, .size = {200, 100}, .anchor = {0, 0}, .pivot = {0, 0}});
    // The button covers (0, 0) to (200, 100), so this hits its middle. Tap runs no frame, so the
    // handler and the check after it both come before the end of the frame.
    Tap({100, 50});
    EXPECT_TRUE(seenDuringClick.empty()) << "the stack does not change under the pointer's handling";
    EXPECT_TRUE(dialog->IsShown());
    t.Run(1.0 / 60);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Dialog"}));
}

TEST_F(PanelStackTest, UiBuildPlacesStylesAndBindsWhatItMakes) {
    ui::UiBuild b(ctx, *root);
    ui::Widget& card = b.AddGroup("card", {.at = {360, 640}, .size = {600, 400}, .anchor = {0, 0}});
    ui::UiBuild in = b.In(card);
    ui::Label& title = in.AddKeyLabel("title", "HELLO", {.at = {0, -150}, .size = {500, 70}},
                                      {.fontSize = 48, .wrap = true});
    int clicks = 0;
    ui::Button& ok = in.AddButton("ButtonOk", [&] { ++clicks; }, {.at = {0, 120}, .size = {300, 100}},
                                  {.face = "btn_yellow", .captionKey = "BYE"});
    EXPECT_EQ(title.Text(), "Hello XXX");
    EXPECT_FLOAT_EQ(title.fontSize, 48);
    EXPECT_TRUE(title.wrap);
    EXPECT_EQ(ok.Caption()->Text(), "Bye");
    EXPECT_EQ(ok.face, "btn_yellow");
    // The card's centre is at (360, 640) and the button sits 120 below it, so the button's centre
    // lands at (360, 760).
    const ui::Rect r = ok.ScreenRect();
    EXPECT_FLOAT_EQ(r.Center().x, 360);
    EXPECT_FLOAT_EQ(r.Center().y, 760);
    ASSERT_TRUE(root->TapTarget("ButtonOk"));
    Tap(root->TapTarget("ButtonOk")->Center());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace mr::testing

/*
 * Drives widgets the way a device would: each test builds a small tree under the fixture's UI
 * root, sends pointer events or runs frames, then checks clicks, screen positions, scroll offsets
 * or the commands recorded on a canvas. Input and drawing go through the scene's hooks, so hit
 * order and draw order are tested on the same tree. Time moves only when a test runs frames, in
 * steps of 1/60 s, so tweens, springs and the removal of destroyed widgets need a run before they
 * can be checked. Positions assume a canvas of 720 by 1280 with y pointing down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "gfx/Canvas.h"
#include "ui/BoardSpace.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"
#include "ui/UiTween.h"
#include "ui/Widget.h"

namespace mr::testing {
namespace {

using ui::Button;
using ui::Vec2;

// The handler keeps `this`, so a counter must stay where it is and outlive the last click its
// button can get; the tests hold it as a local for that reason.
struct ClickCounter {
    int clicks = 0;
    void Attach(Button* b) {
        b->onClicked = [this] { ++clicks; };
    }
};

using UiPointerTest = UiFixture;

// With anchor and pivot at the top left, x and y are the button's top left corner inside its
// parent. A button made at (100, 100) on the root therefore covers x 100 to 300 and y 100 to 200,
// which is how the tests pick their press points.
Button* MakeButton(SceneContext& ctx, Node& parent, const std::string& handler, float x, float y) {
    auto* b = parent.Add<Button>(ctx, handler);
    b->size = {200, 100};
    b->anchor = {0, 0};
    b->pivot = {0, 0};
    b->At(x, y);
    return b;
}

TEST_F(UiPointerTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    ClickCounter a, b;
    a.Attach(MakeButton(ctx, *root, "A", 100, 100));
    b.Attach(MakeButton(ctx, *root, "B", 400, 100));
    struct Case {
        const char* what;
        Vec2 press, release;
        int clicksA, clicksB;
    };
    // A covers x 100 to 300 and B x 400 to 600, both y 100 to 200. The point (150, 600) lies below
    // both and (50, 50) lies outside both, so only the first case starts and ends on one button.
    const Case cases[] = {
        {"press and release on A", {150, 150}, {160, 140}, 1, 0},
        {"press on A, release outside", {150, 150}, {150, 600}, 0, 0},
        {"press on A, release on B", {150, 150}, {450, 150}, 0, 0},
        {"press outside, release on B", {50, 50}, {450, 150}, 0, 0},
    };
    for (const Case& c : cases) {
        // The same two buttons serve all cases, so the counts start again from zero each time.
        a.clicks = b.clicks = 0;
        Press(c.press.x, c.press.y);
        Move(c.release.x, c.release.y);
        Release(c.release.x, c.release.y);
        EXPECT_EQ(a.clicks, c.clicksA) << c.what;
        EXPECT_EQ(b.clicks, c.clicksB) << c.what;
    }
}

// The view is 400 high and its content reaches down to 1000, so there is room to scroll and a
// vertical drag has something to move. The button and the view compete for the same finger, and
// the distance moved decides which of them gets it.
TEST_F(UiPointerTest, ADragTakenByAScrollViewIsNoClickButAWobbleIs) {
    auto* view = root->Add<ui::ScrollView>(ctx, "list");
    view->anchor = {0, 0};
    view->pivot = {0, 0};
    view->size = {600, 400};
    ClickCounter row;
    Button* b = MakeButton(ctx, *view->Content(), "Row", 0, 0);
    row.Attach(b);
    MakeButton(ctx, *view->Content(), "Row2", 0, 900);  // content taller than the view

    Press(100, 50);
    Move(100, 40);  // under the drag threshold
    Release(100, 40);
    EXPECT_EQ(row.clicks, 1) << "a finger that wobbles on a button still clicks";

    // The finger travels from 80 to 20 in two moves. The offset checked below is the full 60, so
    // the distance covered before the view took the drag is not lost.
    Press(100, 80);
    Move(100, 60);
    Move(100, 20);
    Release(100, 20);
    EXPECT_EQ(row.clicks, 1) << "dragging the list is no click";
    // Row2 starts at 900 in the content, which is 840 on screen after scrolling by 60, far below
    // the view's lower edge at 400.
    EXPECT_FALSE(root->TapTarget("Row2")) << "below the view";
    EXPECT_NE(root->TapProblem("Row2").find("out of view"), std::string::npos);
    EXPECT_NEAR(view->Offset(), 60, 0.01) << "the content followed the finger";
    // Once the view takes the drag, the button must let go of its pressed state, or it would stay
    // shrunk after the finger has left.
    EXPECT_FALSE(b->Pressed());

    // Without a scroll view around it, a short slide on the button still clicks; a drag far away
    // and back does not.
    ClickCounter lone;
    lone.Attach(MakeButton(ctx, *root, "Lone", 100, 800));
    Press(150, 850);
    Move(150, 880);
    Release(160, 860);
    EXPECT_EQ(lone.clicks, 1);
    // The finger goes 250 down, well off the button, and is back on it at release. The release
    // point alone would count as a click, so the press must have been given up on the way.
    Press(150, 850);
    Move(150, 1100);
    Move(150, 860);
    Release(150, 860);
    EXPECT_EQ(lone.clicks, 1);
}

TEST_F(UiPointerTest, HiddenOrDisabledButtonsTakeNoClickAndCannotBeTapped) {
    auto* panel = root->Add<ui::Panel>(ctx, "Dialog");
    ClickCounter c;
    Button* b = MakeButton(ctx, *panel, "ButtonOk", 100, 100);
    c.Attach(b);
    // Shows that the button can be reached at first, so the refusals below come from the state
    // being changed and not from a bad position.
    ASSERT_TRUE(root->TapTarget("ButtonOk"));

    panel->Hide();
    Tap({150, 150});
    EXPECT_EQ(c.clicks, 0);
    EXPECT_FALSE(root->TapTarget("ButtonOk"));
    EXPECT_NE(root->TapProblem("ButtonOk").find("hidden"), std::string::npos);

    panel->Show();
    b->interactable = false;
    Tap({150, 150});
    EXPECT_EQ(c.clicks, 0);
    EXPECT_FALSE(root->TapTarget("ButtonOk"));
    EXPECT_NE(root->TapProblem("ButtonOk").find("not interactable"), std::string::npos);

    // Made interactable again first, so that the zero alpha is the one reason left for the
    // refusal.
    b->interactable = true;
    b->alpha = 0;
    EXPECT_FALSE(root->TapTarget("ButtonOk")) << "a see-through button is not there for a finger";

    EXPECT_NE(root->TapProblem("NoSuchThing").find("no button or widget"), std::string::npos);
}

TEST_F(UiPointerTest, DeeperWidgetsDrawLaterAndTakeThePressFirst) {
    auto* low = root->Add<ui::Label>(ctx, "low");
    low->SetText("low");
    low->depth = 5;
    auto* high = root->Add<ui::Label>(ctx, "high");
    high->SetText("high");
    high->depth = 10;
    auto* mid = root->Add<ui::Label>(ctx, "mid");
    mid->SetText("mid");
    mid->depth = 5;  // same depth as `low`: tree order
    EXPECT_EQ(Draw().DrawnTexts(), (std::vector<std::string>{"low", "mid", "high"}));

    ClickCounter under, over;
    // The two overlap in x 150 to 300 and y 120 to 200. Tree order alone would put Over on top as
    // it was added later; depth 3 against 1 turns that round.
    Button* a = MakeButton(ctx, *root, "Under", 100, 100);
    Button* b = MakeButton(ctx, *root, "Over", 150, 120);
    a->depth = 3;
    b->depth = 1;
    under.Attach(a);
    over.Attach(b);
    Tap({200, 150});  // where both lie
    EXPECT_EQ(under.clicks, 1) << "the deeper button is on top";
    EXPECT_EQ(over.clicks, 0);
    EXPECT_EQ(root->HitTarget({200, 150}), a);
}

TEST_F(UiPointerTest, ChildrenDrawOverTheirParentAndPanelsStackInShowOrder) {
    auto* first = root->Add<ui::Panel>(ctx, "First");
    auto* second = root->Add<ui::Panel>(ctx, "Second");
    auto* l1 = first->Add<ui::Label>(ctx, "l1");
    l1->SetText("first");
    l1->depth = 50;  // depth counts only inside its own panel
    auto* l2 = second->Add<ui::Label>(ctx, "l2");
    l2->SetText("second");
    // Shown in the reverse of the order they were added, so the expected stack can only come from
    // the order of the Show calls.
    second->Show();
    first->Show();
    EXPECT_EQ(Draw().DrawnTexts(), (std::vector<std::string>{"second", "first"})) << "shown last is on top";
    EXPECT_EQ(root->OpenDialogs(), (std::vector<std::string>{"Second", "First"}));

    // A dimmed dialog takes every press: the button below it cannot be reached.
    ClickCounter below;
    // The button sits in the lower dialog, and the upper one has no widget at that point. It is
    // the dim alone that takes the press.
    below.Attach(MakeButton(ctx, *second, "Below", 100, 100));
    first->dim = true;
    Tap({150, 150});
    EXPECT_EQ(below.clicks, 0);
    EXPECT_FALSE(root->TapTarget("Below"));
    EXPECT_NE(root->TapProblem("Below").find("covered by 'First'"), std::string::npos);
    first->Hide();
    Tap({150, 150});
    EXPECT_EQ(below.clicks, 1);
    EXPECT_EQ(root->OpenDialogs(), (std::vector<std::string>{"Second"}));
}

TEST_F(UiPointerTest, APictureThatHidesWhatIsBelowTakesThePressesThereWhileItIsOpaque) {
    ClickCounter under;
    Button* b = MakeButton(ctx, *root, "Hidden", 100, 100);
    under.Attach(b);
    std::vector<PointerEvent::Type> background;
    // Declared after `background`, so it goes out of scope before the vector its handler writes
    // to.
    Connection keep =
        root->onBackgroundPointer.Connect([&](const PointerEvent& e) { background.push_back(e.type); });
    // A full-screen picture over it that takes no presses of its own, as a loading picture.
    auto* picture = root->Add<ui::Sprite>(ctx, "picture", "loading_en");
    picture->size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    picture->coversColumn = true;
    picture->depth = 10;
    struct Case {
        const char* what;
        bool opaque;
        float alpha;
        bool reachable;
    };
    // Covering needs both the opaque flag and enough alpha. OPAQUE_ALPHA itself already counts as
    // enough, while 0.5 does not, so a picture that is fading lets presses through until it nearly
    // hides what is below.
    const Case cases[] = {
        {"a picture that may be see-through", false, 1, true},
        {"an opaque picture", true, 1, false},
        {"an opaque picture nearly faded in", true, ui::Widget::OPAQUE_ALPHA, false},
        {"an opaque picture fading out", true, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picture->opaque = c.opaque;
        picture->alpha = c.alpha;
        under.clicks = 0;
        background.clear();
        Tap({150, 150});
        EXPECT_EQ(under.clicks, c.reachable ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(root->TapTarget("Hidden")), c.reachable);
        EXPECT_EQ(root->TappableButtons(),
                  c.reachable ? std::vector<std::string>{"Hidden"} : std::vector<std::string>{});
        // A tap sends a Down and an Up, so the background gets two events when the picture lets
        // them pass and none when it takes them.
        Tap({600, 1000});  // where nothing else lies
        EXPECT_EQ(background.size(), c.opaque && !c.reachable ? 0u : 2u) << "the picture takes it";
        EXPECT_EQ(root->HitTarget({150, 150}) == picture, !c.reachable);
    }
    // The last case left the picture opaque at alpha 0.5; full alpha makes it cover the button
    // again.
    picture->alpha = 1;
    EXPECT_NE(root->TapProblem("Hidden").find("covered by 'picture'"), std::string::npos);
    // A widget named by the driver is hidden the same way; what the picture itself holds is not.
    auto* label = root->Add<ui::Label>(ctx, "named");
    label->At(150, 150);
    EXPECT_FALSE(root->TapTarget("named"));
    // A child draws over its parent, so the caption lies above the picture and is not covered by
    // it.
    auto* caption = picture->Add<ui::Label>(ctx, "caption");
    caption->At(150, 150);
    EXPECT_TRUE(root->TapTarget("caption"));
    picture->SetActive(false);
    EXPECT_TRUE(root->TapTarget("named"));
    EXPECT_TRUE(root->TapTarget("Hidden"));
}

TEST_F(UiPointerTest, PressesOnEmptySpaceGoToTheBackground) {
    std::vector<PointerEvent::Type> seen;
    Connection keep1 =
        root->onBackgroundPointer.Connect([&](const PointerEvent& e) { seen.push_back(e.type); });
    MakeButton(ctx, *root, "B", 0, 0);
    // This tap must leave `seen` empty: the list checked at the end has room for just the three
    // events of the second gesture.
    Tap({100, 50});  // on the button
    Press(500, 900);
    Move(510, 900);
    Release(510, 900);
    EXPECT_EQ(seen, (std::vector<PointerEvent::Type>{PointerEvent::Type::Down, PointerEvent::Type::Move,
                                                     PointerEvent::Type::Up}));
}

TEST_F(UiPointerTest, DraggableWidgetFollowsTheFingerAndIsNotClicked) {
    auto* unit = root->Add<ui::Sprite>(ctx, "unit", "char_001");
    unit->draggable = true;
    unit->raycastTarget = true;
    unit->At(0, 0);  // screen centre
    int clicks = 0, drags = 0;
    Connection keep2 = unit->onClick.Connect([&](const ui::PointerInfo&) { ++clicks; });
    // Adding up the deltas must land on the finger's own position: (20, 0) and then (40, 60) from
    // (360, 640) give (420, 700). A lost or doubled delta would show as an offset at the end.
    Connection keep3 = unit->onDrag.Connect([&](const ui::PointerInfo& p) {
        ++drags;
        unit->SetScreenPosition(unit->ScreenPosition() + p.delta);
    });
    Press(360, 640);
    Move(380, 640);
    Move(420, 700);
    Release(420, 700);
    EXPECT_EQ(drags, 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(unit->ScreenPosition().x, 420, 1e-3);
    EXPECT_NEAR(unit->ScreenPosition().y, 700, 1e-3);
}

TEST_F(UiPointerTest, DestroyingThePressedWidgetDropsThePointerSafely) {
    ClickCounter c;
    Button* b = MakeButton(ctx, *root, "Gone", 0, 0);
    c.Attach(b);
    Press(50, 50);
    // The removal takes effect in the frame run next, while the finger is still down. After that
    // frame `b` may not be used, and the root must have dropped its own pointer to it before the
    // release arrives.
    b->Destroy();
    t.Run(1.0 / 60);
    Release(50, 50);
    EXPECT_EQ(c.clicks, 0);
    EXPECT_EQ(root->PointerOwner(), nullptr);
}

// --------------------------------------------------------------------------------------------

using UiLayoutTest = UiFixture;

TEST_F(UiLayoutTest, AnchorPivotScaleAndUpwardChildren) {
    auto* board = root->Add<ui::Widget>(ctx, "placeAnchor");
    board->size = {0, 0};
    // The root counts y downwards, so -100 moves the board up, to (360, 540). The flip set on the
    // next line holds for the board's children, not for the board itself.
    board->At(0, -100);  // anchored at the screen centre
    board->childrenYUp = true;
    board->localScale = {0.5f, 0.5f, 1};
    auto* place = board->Add<ui::Widget>(ctx, "place");
    place->size = {164, 164};
    place->At(180, -180);  // one column right, one row down (y counts upwards here)
    // The child's offset is halved by the board's scale and its y is flipped: (180, -180) becomes
    // 90 right and 90 down on screen. Its width of 164 becomes 82 in the same way.
    const Vec2 p = place->ScreenPosition();
    EXPECT_NEAR(p.x, 360 + 90, 1e-3);
    EXPECT_NEAR(p.y, 540 + 90, 1e-3);
    EXPECT_NEAR(place->ScreenRect().w, 82, 1e-3);

    // Setting a screen position has to undo the parent's scale and flip; reading it back shows
    // that both directions agree.
    place->SetScreenPosition({100, 200});
    EXPECT_NEAR(place->ScreenPosition().x, 100, 1e-3);
    EXPECT_NEAR(place->ScreenPosition().y, 200, 1e-3);

    auto* corner = root->Add<ui::Widget>(ctx, "corner");
    corner->size = {100, 50};
    // Anchor and pivot are both the top right corner. The right edge lies at 720 - 10 = 710, so
    // the left edge is at 710 - 100 = 610.
    corner->anchor = {1, 0};
    corner->pivot = {1, 0};
    corner->At(-10, 10);
    EXPECT_EQ(corner->ScreenRect(), (ui::Rect{610, 10, 100, 50}));
}

TEST(BoardSpaceTest, WorldUnitsOnTheBoardPlane) {
    using ui::BoardSpace;
    const Vec3 centre = BoardSpace::ScreenToWorld({360, 640});
    EXPECT_FLOAT_EQ(centre.x, 0);
    EXPECT_FLOAT_EQ(centre.y, 0);
    // One world unit is 640 px, so 96 px make 0.15 and 64 px make 0.1. The offset in y is negative
    // on screen but positive in the world.
    const Vec3 up = BoardSpace::ScreenToWorld({360 + 96, 640 - 64});
    EXPECT_FLOAT_EQ(up.x, 0.15f) << "a drop 0.15 units away is 96 px away";
    EXPECT_FLOAT_EQ(up.y, 0.1f) << "world y points up the screen";
    const Vec2 back = BoardSpace::WorldToScreen(up);
    EXPECT_FLOAT_EQ(back.x, 456);
    EXPECT_FLOAT_EQ(back.y, 576);
    // Places 180 px apart are 0.28125 units apart. Half of that, about 0.141, is less than the
    // radius of 0.15, so a drop midway is in reach of both and the caller has to choose between
    // them.
    EXPECT_LT(BoardSpace::ToWorld(180) / 2, 0.15f) << "neighbouring places overlap their pick radius";
}

// --------------------------------------------------------------------------------------------

using UiLabelTest = UiFixture;

TEST_F(UiLabelTest, FollowsTheLanguageWithItsReplacements) {
    auto* label = root->Add<ui::Label>(ctx, "buttonLevel");
    // The label keeps the key and the replacements, not just the finished text, so a language
    // switch can build the text again with the 12 still in it.
    label->SetKey("HELLO", {{"XXX", "12"}});
    EXPECT_EQ(label->Text(), "Hello 12");
    auto* raw = root->Add<ui::Label>(ctx, "price");
    raw->SetText("1.25k");
    t.loc.SetLanguage("zh");
    EXPECT_EQ(label->Text(), "你好 12");
    EXPECT_EQ(raw->Text(), "1.25k") << "raw text is left alone";
    t.loc.SetLanguage("en");
    EXPECT_EQ(label->Text(), "Hello 12");
    const auto texts = Draw().DrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Hello 12"), texts.end());
}

TEST_F(UiLabelTest, WrapsAtItsWidthKeepingWordsWhole) {
    auto* label = root->Add<ui::Label>(ctx, "tip");
    label->wrap = true;
    label->fontSize = 20;
    // Just wide enough for the first three words with one pixel to spare, so any further word has
    // to go to the next line.
    label->size = {gfx::Canvas::MeasureText("merge two units", 20) + 1, 200};
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // An empty list of lines marks the text whose break points depend on glyph widths. It is
    // checked by its properties instead: more than one line, none too wide, and the lines joined
    // give the text back.
    const Case cases[] = {
        {"merge two units", {"merge two units"}},
        {"merge two units of one level", {"merge two units", "of one level"}},
        {"first line\nsecond", {"first line", "second"}},
        {"合成两个同级单位就能得到更高级的单位", {}},
    };
    for (const Case& c : cases) {
        label->SetText(c.text);
        const auto lines = label->Lines();
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines) << c.text;
        } else {
            EXPECT_GT(lines.size(), 1u) << "Chinese breaks between characters";
            std::string joined;
            for (const auto& l : lines) {
                EXPECT_LE(gfx::Canvas::MeasureText(l, 20), label->size.x) << l;
                joined += l;
            }
            EXPECT_EQ(joined, c.text) << "no character lost or cut";
        }
    }
    label->SetText("merge two units of one level");
    EXPECT_EQ(Draw().DrawnTexts(), (std::vector<std::string>{"merge two units", "of one level"}));
}

TEST_F(UiLabelTest, ADestroyedLabelNoLongerListens) {
    auto* label = root->Add<ui::Label>(ctx, "l");
    label->SetKey("BYE");
    EXPECT_FALSE(t.loc.onLanguageChanged.Empty());
    label->Destroy();
    // One frame has to pass before the label is gone and its subscription with it. The check needs
    // a context in which nothing else listens for the language.
    t.Run(1.0 / 60);
    EXPECT_TRUE(t.loc.onLanguageChanged.Empty()) << "a language switch must not reach the freed label";
}

// --------------------------------------------------------------------------------------------

struct UiScrollTest : UiFixture {
    ui::ScrollView* view = nullptr;
    // Ten rows of 130 make 1300 of content in a view of 500, so the offset can rest between 0 and
    // 800.
    UiScrollTest() {
        view = root->Add<ui::ScrollView>(ctx, "shopScrollView");
        view->anchor = {0, 0};
        view->pivot = {0, 0};
        view->size = {600, 500};
        for (int i = 0; i < 10; ++i) {
            auto* row = view->Content()->Add<ui::Widget>(ctx, "row");
            row->anchor = {0, 0};
            row->pivot = {0, 0};
            row->size = {600, 130};
            row->At(0, i * 130.0f);
        }
    }
    // Moves in ten equal steps with a frame after each, so the view sees a finger with a steady
    // speed. From 400 to 250 that is 15 px a frame, which leaves it coasting at release.
    void Drag(float fromY, float toY) {
        Press(300, fromY);
        for (int i = 1; i <= 10; ++i) {
            Move(300, fromY + (toY - fromY) * i / 10);
            t.Run(1.0 / 60);
        }
        Release(300, toY);
    }
};

TEST_F(UiScrollTest, SpringsBackPastEitherEnd) {
    EXPECT_NEAR(view->MaxOffset(), 1300 - 500, 1e-3);
    // The finger pulls by 200 from offset 0. Past the end the content lags behind it, so the
    // offset is negative but does not reach -200.
    Drag(100, 300);  // pull the top down
    EXPECT_LT(view->Offset(), 0) << "past the start while held";
    EXPECT_GT(view->Offset(), -200) << "at half speed";
    t.Run(1.0);
    EXPECT_NEAR(view->Offset(), 0, 0.5);

    // Ten short of the end at 800, so most of the 400 px push that follows goes past it.
    view->SetOffset(790);
    Drag(450, 50);  // push past the end
    t.Run(1.5);
    EXPECT_NEAR(view->Offset(), view->MaxOffset(), 0.5);
}

TEST_F(UiScrollTest, AFlickCoastsAndSlowsDown) {
    view->SetOffset(200);
    // Takes the offset from 200 to about 350, which leaves enough room before 800 for the coasting
    // to be seen.
    Drag(400, 250);
    const float atRelease = view->Offset();
    t.Run(0.2);
    EXPECT_GT(view->Offset(), atRelease + 10) << "keeps moving";
    t.Run(3);
    EXPECT_FALSE(view->Moving());
    EXPECT_LE(view->Offset(), view->MaxOffset() + 0.5f);
}

TEST_F(UiFixture, AHorizontalViewScrollsSideways) {
    auto* strip = root->Add<ui::ScrollView>(ctx, "themes", ui::ScrollView::Direction::Horizontal);
    strip->anchor = {0, 0};
    strip->pivot = {0, 0};
    strip->size = {500, 200};
    for (int i = 0; i < 6; ++i) {
        auto* card = strip->Content()->Add<ui::Widget>(ctx, "card");
        card->anchor = {0, 0};
        card->pivot = {0, 0};
        card->size = {200, 200};
        card->At(i * 220.0f, 0);
    }
    // The last card starts at 1100 and ends at 1300; less the view's 500, that leaves 800. The 20
    // taken off is the gap that would follow the last card.
    EXPECT_NEAR(strip->MaxOffset(), 6 * 220 - 20 - 500, 1e-3);
    // The finger moves left by 150 in all and down by 30. The content follows the first and must
    // not move at all for the second.
    Press(400, 100);
    Move(380, 100);
    Move(250, 130);  // mostly sideways; the vertical part is ignored
    Release(250, 130);
    EXPECT_NEAR(strip->Offset(), 150, 0.01);
    EXPECT_NEAR(strip->Content()->ScreenRect().x, -150, 0.01);
    EXPECT_NEAR(strip->Content()->ScreenRect().y, 0, 0.01);
}

TEST_F(UiScrollTest, SpringToMovesTowardsTheTarget) {
    view->SpringTo(520, 5);
    t.Run(0.2);
    EXPECT_GT(view->Offset(), 100);
    EXPECT_LT(view->Offset(), 520);
    t.Run(3);
    EXPECT_NEAR(view->Offset(), 520, 0.5);
    EXPECT_NEAR(view->Content()->ScreenRect().y, -520, 0.5);
}

// --------------------------------------------------------------------------------------------

using UiTweenTest = UiFixture;

TEST_F(UiTweenTest, RestartGoesBackToTheStartAndFinishesOnce) {
    auto* w = root->Add<ui::Widget>(ctx, "w");
    // The tween refers to the widget and is a local, so it is gone before the fixture frees the
    // tree.
    ui::UiTween tween(*w, ui::UiTween::Property::Alpha);
    tween.from = {0, 0, 0};
    tween.to = {1, 0, 0};
    tween.duration = 1;
    tween.ease = Ease::Linear;
    int finished = 0;
    tween.onFinished = [&] { ++finished; };
    EXPECT_FALSE(tween.Enabled()) << "a tween waits to be started";
    tween.Restart();
    t.Run(0.5);
    EXPECT_NEAR(w->alpha, 0.5f, 0.02f);
    // No frame runs between this and the check below: the start value has to be written at once,
    // or the old half-faded look would show for a frame.
    tween.Restart();
    EXPECT_FLOAT_EQ(w->alpha, 0) << "restart jumps back to the start";
    t.Run(0.5);
    EXPECT_NEAR(w->alpha, 0.5f, 0.02f);
    EXPECT_EQ(finished, 0);
    // With the half second before it this makes 1.1 s of a 1 s tween. It must stop at the end
    // value exactly and report it a single time, however long it runs on.
    t.Run(0.6);
    EXPECT_FLOAT_EQ(w->alpha, 1);
    EXPECT_EQ(finished, 1);
    t.Run(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(UiTweenTest, EachPropertyAndThePausedClock) {
    auto* w = root->Add<ui::Widget>(ctx, "w");
    ui::UiTween pos(*w, ui::UiTween::Property::Position), scale(*w, ui::UiTween::Property::Scale),
        rot(*w, ui::UiTween::Property::Rotation);
    // Only the end values are set; three tweens run on one widget together, so each must write its
    // own property and leave the others alone.
    pos.to = {100, 50, 0};
    scale.to = {2, 2, 1};
    rot.to = {0, 0, 90};
    for (ui::UiTween* tw : {&pos, &scale, &rot}) {
        tw->duration = 0.5f;
        tw->Restart();
    }
    t.engine.SetTimeScale(0);  // UI tweens run on real time by default
    t.Run(0.6);
    EXPECT_EQ(w->localPosition, (Vec3{100, 50, 0}));
    EXPECT_EQ(w->localScale, (Vec3{2, 2, 1}));
    EXPECT_EQ(w->localRotation, (Vec3{0, 0, 90}));

    ui::UiTween game(*w, ui::UiTween::Property::Alpha);
    game.from = {1, 0, 0};
    // With game time stopped, a full second of frames must leave alpha at its start of 1. The same
    // tween on real time would have faded out.
    game.to = {0, 0, 0};
    game.clock = ClockKind::Game;
    game.Restart();
    t.Run(1);
    EXPECT_FLOAT_EQ(w->alpha, 1) << "a game-clock tween stands still at time scale 0";
}

TEST_F(UiTweenTest, DialogsPopInUnlessLessMotionIsAsked) {
    auto* dialog = root->Add<ui::Panel>(ctx, "Dialog");
    dialog->openTween = true;
    dialog->Show();
    // Checked before any frame has run, as Show itself must set the start of the tween; otherwise
    // the dialog would flash at full size first.
    EXPECT_LT(dialog->localScale.x, 1) << "starts small";
    EXPECT_FLOAT_EQ(dialog->alpha, 0);
    t.Run(0.5);
    EXPECT_FLOAT_EQ(dialog->localScale.x, 1);
    EXPECT_FLOAT_EQ(dialog->alpha, 1);
    dialog->Hide();
    // Set after the dialog was built and shown once, so the setting has to be read at each Show.
    // The full look must then be there with no frame run.
    t.services.reducedMotion = true;
    dialog->Show();
    EXPECT_FLOAT_EQ(dialog->localScale.x, 1);
    EXPECT_FLOAT_EQ(dialog->alpha, 1);
}

TEST_F(UiTweenTest, ButtonShrinksWhilePressed) {
    Button* b = MakeButton(ctx, *root, "B", 0, 0);
    Press(50, 50);
    t.Run(0.3);
    // The press feedback has a scale of its own and takes some frames to settle, hence the run
    // before each check.
    EXPECT_NEAR(b->feedbackScale, Button::PRESSED_SCALE, 0.01);
    Release(50, 50);
    t.Run(0.3);
    EXPECT_FLOAT_EQ(b->feedbackScale, 1);
}

// --------------------------------------------------------------------------------------------
// The drawing list: kept between frames, still drawing and hitting what the tree says.

using UiDrawListTest = UiFixture;

TEST_F(UiDrawListTest, ADepthChangedOrAWidgetMovedBetweenFramesIsDrawnAndHitAsItIsNow) {
    auto* a = root->Add<ui::Label>(ctx, "a");
    a->SetText("a");
    auto* b = root->Add<ui::Label>(ctx, "b");
    b->SetText("b");
    EXPECT_EQ(Draw().DrawnTexts(), (std::vector<std::string>{"a", "b"}));
    // Writing a field tells nobody, so the kept list must compare depths itself when it is used
    // next. With depth 2 against 0, `a` now draws after `b`.
    a->depth = 2;  // no change of the tree: only a field
    EXPECT_EQ(Draw().DrawnTexts(), (std::vector<std::string>{"b", "a"}));

    ClickCounter clicks;
    Button* button = MakeButton(ctx, *root, "Moved", 0, 0);
    clicks.Attach(button);
    EXPECT_EQ(root->HitTarget({100, 50}), button);
    // Hit tests must read the position as it is now and not one remembered from the last drawing.
    // The button now covers x 400 to 600 and y 600 to 700.
    button->At(400, 600);  // no frame in between
    EXPECT_EQ(root->HitTarget({100, 50}), nullptr);
    Tap({500, 650});
    EXPECT_EQ(clicks.clicks, 1);
}

TEST_F(UiDrawListTest, RowsOutOfViewAreLeftOutAndOnlyTheRowsOnItsEdgesAreClipped) {
    auto* view = root->Add<ui::ScrollView>(ctx, "list");
    view->anchor = view->pivot = {0, 0};
    view->At(40, 100);
    view->size = {600, 500};
    for (int i = 0; i < 10; ++i) {
        auto* row = view->Content()->Add<ui::Label>(ctx, "row");
        row->anchor = row->pivot = {0, 0};
        row->size = {600, 100};
        row->At(0, i * 130.0f);
        row->SetText("row " + std::to_string(i));
    }
    struct Case {
        // At 50, the middle of row 0 lies on the top edge and that of row 4 at 520, with its text
        // starting near 490 against an edge at 500. Both are cut, so two clips are expected; at 0
        // and 130 the texts shown fit whole.
        float offset;
        std::vector<std::string> drawn;
        int clipped;  // rows cut by the view's edge
    };
    // Row i spans 130 i to 130 i + 100 of the content, its text about 30 each side of its middle.
    const Case cases[] = {
        {0, {"row 0", "row 1", "row 2", "row 3"}, 0},
        {50, {"row 0", "row 1", "row 2", "row 3", "row 4"}, 2},  // rows 0 and 4 across the edges
        {130, {"row 1", "row 2", "row 3", "row 4"}, 0},
        {180, {"row 1", "row 2", "row 3", "row 4", "row 5"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        view->SetOffset(c.offset);
        const gfx::Canvas frame = Draw();
        EXPECT_EQ(frame.DrawnTexts(), c.drawn);
        EXPECT_EQ(frame.CountOf(gfx::Op::Clip), c.clipped);
    }
}

TEST_F(UiDrawListTest, WhatStackedDimsHideIsLeftUndrawn) {
    auto* below = root->Add<ui::Label>(ctx, "below");
    below->SetText("below");
    std::vector<ui::Panel*> dialogs;
    for (int i = 0; i < 9; ++i) {
        auto* d = root->Add<ui::Panel>(ctx, "dialog" + std::to_string(i));
        d->dim = true;  // 150 of 255: each lets 41 % through
        d->Add<ui::Label>(ctx, "title")->SetText("dialog " + std::to_string(i));
        // All start hidden, so the loop below alone decides the order in which they stack.
        d->Hide();
        dialogs.push_back(d);
    }
    struct Case {
        int shown;
        float topAlpha;
        const char* bottom;  // the lowest text drawn
        int dims;
    };
    // Seven dims leave 0.41 to the 7th of 255, about 0.51 of a level; eight leave about 0.21, and
    // what lies there is skipped. A dialog's title lies above its own dim, so with eight shown the
    // title of dialog 0 has only seven over it.
    const Case cases[] = {
        {7, 1, "below", 7},     // under seven dims: half a colour level, still drawn
        {8, 1, "dialog 0", 8},  // under eight: a fifth of one
        {9, 1, "dialog 1", 8},  // the first dialog and its own dim lie under eight others
        {8, 0, "below", 7},     // the top one faded out: its dim hides nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        for (int i = 0; i < 9; ++i) {
            ui::Panel* d = dialogs[static_cast<size_t>(i)];
            // Shows just the dialogs not yet open, since a new Show could change the stack. The
            // highest index shown is therefore the top one, and it gets the case's alpha.
            if (i < c.shown && !d->IsShown()) d->Show();
            if (i >= c.shown && d->IsShown()) d->Hide();
            d->alpha = i == c.shown - 1 ? c.topAlpha : 1;
        }
        const gfx::Canvas frame = Draw();
        const auto texts = frame.DrawnTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), c.bottom);
        EXPECT_EQ(frame.CountOf(gfx::Op::FillRect), c.dims);
    }
}

TEST_F(UiDrawListTest, AWidgetThatLooksTheSameIsShownFromAKeptPicture) {
    // Its colour is a plain field the toolkit knows nothing of, so a change of look can only be
    // noticed from what Draw records.
    struct Backdrop : ui::Widget {
        using ui::Widget::Widget;
        gfx::Color top{30, 40, 90, 255};
        void Draw(gfx::Canvas& c) override {
            c.LinearGradient(0, 0, 0, size.y, top, {10, 10, 30, 255});
            c.FillRect(0, 0, size.x, size.y);
        }
    };
    auto* backdrop = root->Add<Backdrop>(ctx, "backdrop");
    auto* label = root->Add<ui::Label>(ctx, "coins");
    label->SetText("100");
    // The fixture's Draw makes a new canvas for each call, which would have no earlier frame to
    // compare with or pictures to show again.
    gfx::Canvas game;  // the app's canvas lives from frame to frame
    auto frame = [&] {
        game.BeginFrame();
        ctx.scene.onDraw.Invoke(game);
        return std::make_tuple(game.CountOf(gfx::Op::LinearGradient), game.CountOf(gfx::Op::Text),
                               game.CountOf(gfx::Op::PictureDraw), game.DrawnTexts());
    };
    using Frame = std::tuple<int, int, int, std::vector<std::string>>;
    const std::vector<std::string> shown{"100"};
    EXPECT_EQ(frame(), (Frame{1, 1, 0, shown})) << "first frame: drawn";
    // The gradient and the text still count once, as they are recorded into the pictures; the two
    // picture draws are the backdrop and the label. In the third frame only those two draws
    // remain, yet the text is still reported as drawn.
    EXPECT_EQ(frame(), (Frame{1, 1, 2, shown})) << "second: recorded as pictures and shown";
    EXPECT_EQ(frame(), (Frame{0, 0, 2, shown})) << "then only shown";
    label->SetText("101");
    backdrop->top = {90, 40, 30, 255};
    // Both looks change at once, so neither old picture may be used. A look has to stay the same
    // for a second frame before it is kept again.
    EXPECT_EQ(frame(), (Frame{1, 1, 0, std::vector<std::string>{"101"}})) << "a new look is drawn anew";
    EXPECT_EQ(frame(), (Frame{1, 1, 2, std::vector<std::string>{"101"}}));
}

}  // namespace
}  // namespace mr::testing

/*
 * Checks the art of the character and present models by drawing them into a fresh canvas and
 * comparing the command lists. Two lists that are equal float for float mean the same picture, so
 * turning, full turns and looks can be tested without any pixels. Other tests count commands of
 * one kind, or walk the list to look at each colour. The last test only asks whether pictures
 * exist under given names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gfx/Art.h"
#include "gfx/ArtProgression.h"
#include "gfx/Canvas.h"
#include "gfx/CharacterModel.h"

namespace mr::gfx {
namespace {

// Draws one character at the given yaw, in degrees, into a 200 by 200 square. The canvas is
// returned by value, so each call is independent and two calls can be compared directly.
Canvas Model(int level, float yaw, const ArtStyle& style = {}) {
    Canvas c;
    c.BeginFrame();
    DrawCharacterModel(c, level, yaw, 0, 0, 200, 200, style);
    return c;
}

TEST(CharacterModelTest, EveryCharacterTurnsAndAFullTurnLooksAsItStarted) {
    for (int level = 1; level <= 35; ++level) {
        std::set<std::vector<float>> looks;
        // A set keeps equal lists once, so its size is the number of different looks; four angles
        // must give four.
        for (float yaw : {0.0f, 40.0f, 90.0f, 180.0f}) looks.insert(Model(level, yaw).Commands());
        EXPECT_EQ(looks.size(), 4u) << "level " << level << " looks different as it turns";
        EXPECT_EQ(Model(level, 0).Commands(), Model(level, 360).Commands()) << "level " << level;
        // The comparison is exact, so a yaw past a full turn has to lead to the very same floats,
        // not merely to close ones.
        EXPECT_EQ(Model(level, 30).Commands(), Model(level, 390).Commands()) << "level " << level;
        const Canvas c = Model(level, 123);
        // A Save left open would let this model's transform leak into whatever is drawn after it.
        EXPECT_EQ(c.CountOf(Op::Save), c.CountOf(Op::Restore)) << "level " << level;
    }
}

TEST(CharacterModelTest, TheFaceHidesBehindTheBodyWhenTheModelShowsItsBack) {
    // Level 4, the sakura cube: big eyes with glints, an open mouth and cheeks, all ovals on the
    // front; the blossom on top and its petals show from every side.
    EXPECT_LT(Model(4, 180).CountOf(Op::Ellipse), Model(4, 0).CountOf(Op::Ellipse) - 4);
    // These angles lie 10 degrees to either side of the back, so the same ovals must be hidden at
    // both.
    EXPECT_EQ(Model(4, 170).CountOf(Op::Ellipse), Model(4, 190).CountOf(Op::Ellipse));
}

TEST(CharacterModelTest, TheModelIsTheCharacterNotItsIconAndIsLikeTheBoardsLook) {
    for (int level : {7, 24, 35}) {
        Canvas sprite;
        sprite.BeginFrame();
        Art::Draw(sprite, Art::CharacterSprite(level), 0, 0, 200, 200);
        EXPECT_TRUE(sprite.DrawnTexts().empty()) << "the board's unit wears the level badge, not its picture";
        // Yaw 0 faces the viewer, the one angle at which the flat picture and the model can be
        // matched. Only the number of commands of each kind is compared, not their coordinates.
        const Canvas model = Model(level, 0);
        EXPECT_TRUE(model.DrawnTexts().empty()) << "the model has no badge";
        // Facing the viewer, the model draws the board's picture shape for shape.
        for (Op op : {Op::Fill, Op::Stroke, Op::Arc, Op::Ellipse, Op::BezierTo})
            EXPECT_EQ(model.CountOf(op), sprite.CountOf(op)) << "level " << level << ", op " << OpName(op);
    }
    EXPECT_NE(Model(7, 0).Commands(), Model(8, 0).Commands());
}

TEST(CharacterModelTest, ASilhouetteKeepsTheShapeAndDropsTheColours) {
    ArtStyle ink;
    ink.tint = {18, 16, 32, 255};
    const Canvas c = Model(12, 20, ink);
    const auto& f = c.Commands();
    int colours = 0;
    for (size_t i = 0; i < f.size();) {
        const Op op = static_cast<Op>(static_cast<int>(f[i]));
        // Takes the index of a red channel and accepts anything no brighter than the tint, so
        // darker shades of it pass as well.
        auto dark = [&](size_t at) { return f[at] <= 18 && f[at + 1] <= 16 && f[at + 2] <= 32; };
        if (op == Op::FillColor || op == Op::StrokeColor) {
            EXPECT_TRUE(dark(i + 1));
            ++colours;
        }
        if (op == Op::LinearGradient || op == Op::RadialGradient) {
            // A gradient has four floats of geometry after its code, so its two colours start at 5
            // and 9.
            EXPECT_TRUE(dark(i + 5) && dark(i + 9));
            ++colours;
        }
        i += 1 + static_cast<size_t>(OpArgCount(op));
    }
    // Without this the test would also pass for a list with no colours at all.
    EXPECT_GT(colours, 5);
    EXPECT_EQ(c.CountOf(Op::Fill), Model(12, 20).CountOf(Op::Fill)) << "the same shapes";
}

TEST(PresentModelTest, WrappingsDecorationsTurnsAndTheLidAllShow) {
    // The result is a copy of the list, so it outlives the canvas inside.
    auto draw = [](PresentLook look, float yaw) {
        Canvas c;
        c.BeginFrame();
        DrawPresentModel(c, look, yaw, 0, 0, 300, 300);
        EXPECT_EQ(c.CountOf(Op::Save), c.CountOf(Op::Restore));
        return c.Commands();
    };
    std::set<std::vector<float>> looks;
    // Decoration -1 is a present without one, which is why the expected number has one more than
    // the decoration count.
    for (int colours = 0; colours < PRESENT_COLOUR_COUNT; ++colours)
        for (int decoration = -1; decoration < PRESENT_DECORATION_COUNT; ++decoration)
            looks.insert(draw({colours, decoration, 0}, 30));
    EXPECT_EQ(looks.size(), static_cast<size_t>(PRESENT_COLOUR_COUNT * (PRESENT_DECORATION_COUNT + 1)));
    EXPECT_NE(draw({}, 0), draw({}, 45)) << "it turns";
    EXPECT_EQ(draw({}, 10), draw({}, 370));
    // The third field is how far the lid is off, 0 being closed.
    EXPECT_NE(draw({0, 0, 0}, 10), draw({0, 0, 0.5f}, 10)) << "the lid comes off";
}

TEST(ProgressionArtTest, TheScreensPicturesExist) {
    // Every name is checked even after one fails, and the message gives the missing one.
    for (const char* name : {"anniu_orange", "anniu_play", "anniu_play_gray", "play", "char_spotlight",
                             "bg_skill", "bg_gacha", "bg_prize", "icon_skill_speed", "icon_skill_fill",
                             "icon_skill_coin", "gacha_wheel", "gacha_hub", "gacha_pointer"})
        EXPECT_TRUE(Art::Has(name)) << name;
}

}  // namespace
}  // namespace mr::gfx

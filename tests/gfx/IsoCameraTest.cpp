#include <gtest/gtest.h>

#include <vector>

#include "gfx/Canvas.h"
#include "gfx/IsoCamera.h"

namespace mr::gfx {
namespace {

TEST(IsoCameraTest, BothDirectionsOfTravelLeadUpTheScreen) {
    IsoCamera cam;
    cam.focus = {3, 0, 3};
    float x, y, fx, fy;
    cam.Project(cam.focus, fx, fy);
    EXPECT_FLOAT_EQ(fx, cam.anchorX);
    EXPECT_FLOAT_EQ(fy, cam.anchorY);
    cam.Project({4, 0, 3}, x, y);
    EXPECT_GT(x, fx) << "+x is to the right";
    EXPECT_LT(y, fy) << "and up";
    const float stepUp = fy - y;
    cam.Project({3, 0, 4}, x, y);
    EXPECT_LT(x, fx) << "+z is to the left";
    EXPECT_FLOAT_EQ(fy - y, stepUp) << "and up by as much";
    cam.Project({3, 1, 3}, x, y);
    EXPECT_FLOAT_EQ(x, fx);
    EXPECT_LT(y, fy) << "height goes straight up";
    EXPECT_GT(cam.Depth({4, 0, 4}), cam.Depth({3, 0, 3}));
}

TEST(IsoCameraTest, ABoxShowsItsTopAndTwoSides) {
    IsoCamera cam;
    Canvas c;
    c.BeginFrame();
    cam.DrawBox(c, {0, 0, 0}, {1, 1, 1}, BoxLook::Shaded(Color::Hex(0x88CC44)));
    EXPECT_EQ(c.CountOf(Op::Fill), 3);
    EXPECT_TRUE(cam.Visible({0, 0, 0}, {1, 1, 1}));
    EXPECT_FALSE(cam.Visible({40, 0, 40}, {1, 1, 1})) << "far up the field is off screen";
}

TEST(IsoCameraTest, DrawsFarBoxesFirstAndLowerBeforeHigher) {
    IsoCamera cam;
    std::vector<IsoCamera::Item> items = {
        {{0, 0, 0}, {1, 0.2f, 1}, 0},  // near tile
        {{2, 0, 1}, {1, 0.2f, 1}, 1},  // far tile
        {{1, 0, 0}, {1, 0.2f, 1}, 2},  // middle tile
        {{1, 0.2f, 0}, {1, 1, 1}, 3},  // cube on the middle tile
        {{0, 0, 1}, {1, 0.2f, 1}, 4},  // beside the middle tile: same distance
    };
    cam.SortBackToFront(items);
    std::vector<int> order;
    for (const auto& i : items) order.push_back(i.order);
    // At equal distance the two tiles go before the cube standing on one of them.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3, 0}));
}

}  // namespace
}  // namespace mr::gfx

#include "gfx/Canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace mr::gfx {
namespace {

// Every command of the list, in the list's order.
const std::vector<Op> ALL_OPS = {
#define MR_CANVAS_OP(name, code, args) Op::name,
#include "gfx/CanvasOps.def"
#undef MR_CANVAS_OP
};

TEST(CanvasTest, EachWriterRecordsItsCommandWithItsArgumentsInOrder) {
    struct Case {
        Op op;
        std::function<void(Canvas&)> write;
        std::vector<float> args;
    };
    const Color c1{1, 2, 3, 4}, c2{5, 6, 7, 8};
    const std::vector<Case> cases = {
        {Op::Save, [](Canvas& c) { c.Save(); }, {}},
        {Op::Restore, [](Canvas& c) { c.Restore(); }, {}},
        {Op::Translate, [](Canvas& c) { c.Translate(1, 2); }, {1, 2}},
        {Op::Scale, [](Canvas& c) { c.Scale(3, 4); }, {3, 4}},
        {Op::Rotate, [](Canvas& c) { c.Rotate(0.5f); }, {0.5f}},
        {Op::Alpha, [](Canvas& c) { c.Alpha(0.25f); }, {0.25f}},
        {Op::FillColor, [&](Canvas& c) { c.FillColor(c1); }, {1, 2, 3, 4}},
        {Op::StrokeColor, [&](Canvas& c) { c.StrokeColor(c2); }, {5, 6, 7, 8}},
        {Op::LineWidth, [](Canvas& c) { c.LineWidth(3); }, {3}},
        {Op::BeginPath, [](Canvas& c) { c.BeginPath(); }, {}},
        {Op::MoveTo, [](Canvas& c) { c.MoveTo(1, 2); }, {1, 2}},
        {Op::LineTo, [](Canvas& c) { c.LineTo(3, 4); }, {3, 4}},
        {Op::QuadTo, [](Canvas& c) { c.QuadTo(1, 2, 3, 4); }, {1, 2, 3, 4}},
        {Op::BezierTo, [](Canvas& c) { c.BezierTo(1, 2, 3, 4, 5, 6); }, {1, 2, 3, 4, 5, 6}},
        {Op::Arc, [](Canvas& c) { c.Arc(1, 2, 3, 4, 5, true); }, {1, 2, 3, 4, 5, 1}},
        {Op::Ellipse, [](Canvas& c) { c.Ellipse(1, 2, 3, 4, 5, 6, 7); }, {1, 2, 3, 4, 5, 6, 7}},
        {Op::Rect, [](Canvas& c) { c.Rect(1, 2, 3, 4); }, {1, 2, 3, 4}},
        {Op::RoundRect, [](Canvas& c) { c.RoundRect(1, 2, 3, 4, 5); }, {1, 2, 3, 4, 5}},
        {Op::ClosePath, [](Canvas& c) { c.ClosePath(); }, {}},
        {Op::Fill, [](Canvas& c) { c.Fill(); }, {}},
        {Op::Stroke, [](Canvas& c) { c.Stroke(); }, {}},
        {Op::FillRect, [](Canvas& c) { c.FillRect(1, 2, 3, 4); }, {1, 2, 3, 4}},
        {Op::Text,
         [](Canvas& c) {
             c.Text("x", 0, 0, 1);  // a first text, so the second starts at byte 1
             c.BeginFrame();
             c.Text("ab", 5, 6, 7, TextAlign::Right, false, 9);
         },
         {0, 2, 5, 6, 7, 2, 0, 9}},
        {Op::LinearGradient,
         [&](Canvas& c) { c.LinearGradient(1, 2, 3, 4, c1, c2); },
         {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8}},
        {Op::RadialGradient,
         [&](Canvas& c) { c.RadialGradient(1, 2, 3, 4, c2, c1); },
         {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4}},
        {Op::Clip, [](Canvas& c) { c.Clip(); }, {}},
        {Op::Shadow, [&](Canvas& c) { c.Shadow(9, 1, 2, c1); }, {9, 1, 2, 1, 2, 3, 4}},
        {Op::StrokeText,
         [](Canvas& c) { c.StrokeText("abc", 1, 2, 3, TextAlign::Left, true); },
         {0, 3, 1, 2, 3, 0, 1, 0}},
        {Op::LineCap, [](Canvas& c) { c.LineCap(1); }, {1}},
        {Op::SetTransform, [](Canvas& c) { c.SetTransform(1, 2, 3, 4, 5, 6); }, {1, 2, 3, 4, 5, 6}},
        {Op::Clear, [&](Canvas& c) { c.Clear(c2); }, {5, 6, 7, 8}},
    };
    std::set<Op> covered;
    for (const Case& k : cases) {
        SCOPED_TRACE(OpName(k.op));
        Canvas c;
        c.BeginFrame();
        k.write(c);
        const auto& cmd = c.Commands();
        ASSERT_EQ(cmd.size(), 1 + k.args.size());
        EXPECT_EQ(cmd[0], static_cast<float>(k.op));
        EXPECT_EQ(std::vector<float>(cmd.begin() + 1, cmd.end()), k.args);
        EXPECT_EQ(static_cast<int>(k.args.size()), OpArgCount(k.op));
        EXPECT_EQ(c.CountOf(k.op), 1);
        covered.insert(k.op);
    }
    for (Op op : ALL_OPS) EXPECT_TRUE(covered.count(op)) << OpName(op) << " has no case here";
    EXPECT_EQ(OpArgCount(static_cast<Op>(0)), -1) << "code 0 is no command";
    EXPECT_STREQ(OpName(static_cast<Op>(0)), "?");
}

TEST(CanvasTest, AFrameIsReadBackCommandByCommand) {
    // Readers step over each command's arguments by the list's counts: texts in a frame full of
    // other commands come back whole and in order.
    Canvas c;
    c.BeginFrame();
    c.Clear({0, 0, 0, 255});
    c.Text("Lv. 5", 10, 10, 20);
    c.LinearGradient(0, 0, 1, 1, {}, {});
    c.StrokeText("outline", 1, 1, 1);
    c.Text("金币 100", 10, 40, 20);
    c.Shadow(2, 0, 0, {});
    EXPECT_EQ(c.CommandCount(), 6);
    EXPECT_EQ(c.DrawnTexts(), (std::vector<std::string>{"Lv. 5", "金币 100"}));
    EXPECT_EQ(c.CountOf(Op::StrokeText), 1);
}

}  // namespace
}  // namespace mr::gfx

/*
 * Checks the canvas's command list, in which a command is its code followed by its arguments, all
 * as floats, and the pictures kept from it. BeginFrame starts the list over, but what the canvas
 * knows of pictures lasts from frame to frame. A picture is drawn in line in one frame, recorded
 * in a later one and after that only shown, so the picture tests repeat a drawing over several
 * frames and count the commands each time. ArgsOf takes a frame apart and Joined builds an
 * expected one, while Badge is a drawing that several tests share.
 */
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

// Each row of the table pairs a command with a call that writes it and the floats it must leave.
// The arguments within a row mostly differ from one another, so two that change places show up.
// Every row runs on a canvas of its own.
TEST(CanvasTest, EachWriterRecordsItsCommandWithItsArgumentsInOrder) {
    struct Case {
        Op op;
        std::function<void(Canvas&)> write;
        // What must follow the command's code in the list, without the code itself.
        std::vector<float> args;
    };
    // Eight different channel values, so a lost channel or two colours in the wrong order cannot
    // pass.
    const Color c1{1, 2, 3, 4}, c2{5, 6, 7, 8};
    // Flags and alignments are stored as floats like the rest: the closing true of Arc is expected
    // as 1, and TextAlign::Right as 2.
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
             // Starting the frame again clears the first text along with its command, so "ab" is
             // expected at offset 0 with length 2. Were the text bytes kept, the offset would be 1
             // and the list would hold two commands.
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
    // Gathers the commands that had a row, to be held against the whole list after the loop. A
    // command added to the list without a row here makes that check fail.
    std::set<Op> covered;
    for (const Case& k : cases) {
        SCOPED_TRACE(OpName(k.op));
        Canvas c;
        c.BeginFrame();
        k.write(c);
        const auto& cmd = c.Commands();
        // Must stop the test on a mismatch: the lines below index the first float and step past
        // it, which an empty list does not allow.
        ASSERT_EQ(cmd.size(), 1 + k.args.size());
        EXPECT_EQ(cmd[0], static_cast<float>(k.op));
        EXPECT_EQ(std::vector<float>(cmd.begin() + 1, cmd.end()), k.args);
        // Readers find the next command by this count, so a writer that disagrees with it would
        // make them take arguments for codes.
        EXPECT_EQ(static_cast<int>(k.args.size()), OpArgCount(k.op));
        EXPECT_EQ(c.CountOf(k.op), 1);
        covered.insert(k.op);
    }
    // Picture commands are written in groups (a picture's start, body, end, showing and dropping):
    // the picture tests below see each of them written.
    const std::set<Op> pictureOps = {Op::PictureBegin, Op::PictureEnd, Op::PictureDraw, Op::PictureDrop};
    for (Op op : ALL_OPS)
        EXPECT_TRUE(covered.count(op) || pictureOps.count(op)) << OpName(op) << " has no case here";
    // The count of -1 tells an unknown code from a command without arguments, whose count is 0.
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
    // In UTF-8 this text is 10 bytes but 6 characters, so a length counted in characters would
    // bring it back cut short.
    c.Text("金币 100", 10, 40, 20);
    c.Shadow(2, 0, 0, {});
    // Clear, two texts, the gradient, the outlined text and the shadow make six; BeginFrame adds
    // none of its own here.
    EXPECT_EQ(c.CommandCount(), 6);
    // Outlined text is left out of the drawn texts, so "outline" is missing here and is counted by
    // its command below.
    EXPECT_EQ(c.DrawnTexts(), (std::vector<std::string>{"Lv. 5", "金币 100"}));
    EXPECT_EQ(c.CountOf(Op::StrokeText), 1);
}

// ------------------------------------------------------------------------------------ pictures

// The floats of one command.
std::vector<float> Command(Op op, std::vector<float> args = {}) {
    // The code goes in front, as in the list: Command(Op::Translate, {5, 5}) is three floats, the
    // code, 5 and 5.
    args.insert(args.begin(), static_cast<float>(op));
    return args;
}

// Lays commands end to end as a frame holds them, so that a whole frame can be compared in one go.
std::vector<float> Joined(std::initializer_list<std::vector<float>> parts) {
    std::vector<float> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The arguments of the first command of a kind in the frame.
std::vector<float> ArgsOf(const Canvas& c, Op op) {
    // The index stands on a command's code at the top of every round. An argument may equal some
    // code, so searching the floats one by one would find false matches.
    const auto& f = c.Commands();
    for (size_t i = 0; i < f.size();) {
        const Op o = static_cast<Op>(static_cast<int>(f[i]));
        if (o == op)
            return {f.begin() + static_cast<long>(i) + 1,
                    f.begin() + static_cast<long>(i) + 1 + OpArgCount(o)};
        // One for the code plus its arguments: from a Translate at 0 the next code is at 3. This
        // relies on the frame holding only listed commands.
        i += 1 + static_cast<size_t>(OpArgCount(o));
    }
    // Empty means that the frame has no such command, and equally that the command has no
    // arguments. Callers that take element 0 need to know that the command is there.
    return {};
}

// A badge: a shadowed round box with a caption, the kind of drawing pictures are for.
void Badge(Canvas& c) {
    // Blur 4, moved 2 down: the shadow reaches past the box, so a picture's rectangle cannot
    // simply be the box.
    c.Shadow(4, 0, 2, {0, 0, 0, 120});
    c.FillRoundRect(0, 0, 40, 20, 6, {200, 80, 40, 255});
    // This is written as a Shadow command too, which is why the tests count two shadows for each
    // badge body in the list.
    c.NoShadow();
    c.FillColor({255, 255, 255, 255});
    c.Text("Hi", 20, 10, 12);
}

// Follows one picture through its three stages, a frame for each, with a second call in the first
// two frames to see what a repeat within a frame does.
TEST(CanvasTest, APictureIsDrawnInLineOnceThenRecordedThenOnlyShown) {
    Canvas c;
    const uint64_t key = PictureHash(1).Add("badge").Key();
    // The translation stands outside the picture, so it is written in every frame, and the shown
    // picture takes its place from it.
    auto frame = [&] {
        c.BeginFrame();
        c.Translate(5, 5);
        c.Picture(key, [&] { Badge(c); });
    };

    frame();
    EXPECT_EQ(c.CountOf(Op::PictureBegin) + c.CountOf(Op::PictureDraw), 0) << "first time: plain drawing";
    EXPECT_EQ(c.CountOf(Op::Shadow), 2);
    EXPECT_EQ(c.DrawnTexts(), std::vector<std::string>{"Hi"});
    // A repeat counts towards recording only in a later frame, so this call writes the badge in
    // full again.
    c.Picture(key, [&] { Badge(c); });
    EXPECT_EQ(c.CountOf(Op::PictureBegin), 0) << "nor a second time in the canvas's very first frame";

    frame();
    ASSERT_EQ(c.CountOf(Op::PictureBegin), 1) << "second time: recorded as a picture";
    EXPECT_EQ(c.CountOf(Op::PictureEnd), 1);
    EXPECT_EQ(c.CountOf(Op::Shadow), 2) << "its body is in the frame once, for the backend to keep";
    const std::vector<float> header = ArgsOf(c, Op::PictureBegin);
    // The header holds the picture's id, then the left, top, width and height of its rectangle.
    const float id = header[0];
    EXPECT_EQ(ArgsOf(c, Op::PictureDraw), std::vector<float>{id}) << "and shown right after";
    // The rectangle covers the box, its antialiasing and its shadow (blur 4 and 2 down) but little
    // more: the bitmap is what the backend copies every frame.
    const float x = header[1], y = header[2], w = header[3], h = header[4];
    // The least rectangle accepted runs from -6 to 46 across and from -6 to 28 down, 52 by 34 or
    // 1768 pixels. The area check below allows up to 4000, so there is some slack but not much.
    EXPECT_LE(x, -6);
    EXPECT_LE(y, -6);
    EXPECT_GE(x + w, 46);
    EXPECT_GE(y + h, 28);
    EXPECT_LE(w * h, 80 * 50);
    EXPECT_EQ(c.DrawnTexts(), std::vector<std::string>{"Hi"}) << "its text counts once, where it is shown";
    // The body is not run into the list again: only a second PictureDraw with the same picture is
    // added.
    c.Picture(key, [&] { Badge(c); });
    EXPECT_EQ(c.CountOf(Op::PictureDraw), 2) << "once recorded, shown again in the same frame";

    frame();
    EXPECT_EQ(c.Commands(), Joined({Command(Op::Translate, {5, 5}), Command(Op::PictureDraw, {id})}))
        << "from then on only shown";
    // No Text command is left in this frame, so the canvas has to remember the texts of a kept
    // picture and report them where it is shown.
    EXPECT_EQ(c.DrawnTexts(), std::vector<std::string>{"Hi"});
    EXPECT_EQ(c.KeptPictures(), 1u);
    // The result tells whether the picture is kept; for an unknown key nothing can be shown and
    // the caller has to draw.
    EXPECT_TRUE(c.ShowPicture(key));
    EXPECT_FALSE(c.ShowPicture(PictureHash(1).Add("other").Key()));
}

TEST(CanvasTest, WhatCannotBeAPictureStaysInLineAndPicturesInPicturesArePartOfThem) {
    Canvas c;
    const uint64_t screenWide = PictureHash(2).Key(), outer = PictureHash(3).Key(),
                   inner = PictureHash(4).Key();
    // Three frames are enough for a picture to be drawn, recorded and only shown, so a wrong
    // choice in any stage is seen.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        c.BeginFrame();
        // A drawing that sets the screen's transform cannot be moved around as a bitmap.
        c.Picture(screenWide, [&] {
            c.SetTransform(1, 0, 0, 1, 0, 0);
            Badge(c);
        });
        // Checked before the outer picture is written, because that one does add picture commands
        // from the second frame on.
        EXPECT_EQ(c.CountOf(Op::PictureBegin) + c.CountOf(Op::PictureDraw), 0);
        EXPECT_EQ(c.CountOf(Op::Text), 1);
        c.Picture(outer, [&] {
            Badge(c);
            c.Translate(50, 0);
            c.Picture(inner, [&] { Badge(c); });
        });
    }
    EXPECT_EQ(c.KeptPictures(), 1u) << "the inner badge is drawn into the outer one, not kept apart";
    // One text comes from the drawing in line and two from the outer picture, its own badge and
    // the inner one.
    EXPECT_EQ(c.DrawnTexts(), (std::vector<std::string>{"Hi", "Hi", "Hi"}));
}

TEST(CanvasTest, KeptPicturesAreBoundedAndTheLeastRecentlyShownGoFirst) {
    Canvas c;
    // Pictures a screen large: eight fill the room.
    auto screenful = [&](int n) {
        // The recorded rectangle has a pixel of antialiasing on each side, so a rectangle two
        // short in both directions takes up exactly one screen.
        c.Picture(PictureHash(5).Add(static_cast<uint64_t>(n)).Key(),
                  [&] { c.FillRect(0, 0, Canvas::WIDTH - 2, Canvas::HEIGHT - 2); });
    };
    std::vector<float> ids;
    for (int n = 0; n < 8; ++n) {
        // The first frame only makes the picture known and the second records it, so its id can be
        // read after the second.
        for (int twice = 0; twice < 2; ++twice) {
            c.BeginFrame();
            screenful(n);
        }
        ids.push_back(ArgsOf(c, Op::PictureBegin)[0]);
    }
    EXPECT_EQ(c.KeptPictures(), 8u);
    EXPECT_EQ(c.CountOf(Op::PictureDrop), 0);

    // A ninth pushes out the one shown longest ago. The backend is told to drop it after the new
    // one's end, so the new one has an id of its own; the freed id is given out again later.
    for (int twice = 0; twice < 2; ++twice) {
        c.BeginFrame();
        screenful(8);
    }
    EXPECT_EQ(c.KeptPictures(), 8u);
    // Picture 0 was last shown in the frame that recorded it, before all the others, so it is the
    // oldest.
    EXPECT_EQ(ArgsOf(c, Op::PictureDrop), std::vector<float>{ids[0]});
    EXPECT_NE(ArgsOf(c, Op::PictureBegin)[0], ids[0]);
    EXPECT_EQ(c.CountOf(Op::PictureEnd), 1);
    for (int twice = 0; twice < 2; ++twice) {
        c.BeginFrame();
        screenful(9);
    }
    EXPECT_EQ(ArgsOf(c, Op::PictureBegin)[0], ids[0]) << "dropped a frame ago: free again";
    // With picture 0 gone, picture 1 is now the oldest and makes room for this one.
    EXPECT_EQ(ArgsOf(c, Op::PictureDrop), std::vector<float>{ids[1]});

    // When every kept picture is shown frame after frame, a newcomer is drawn in line instead of
    // pushing out what the next frame shows again.
    for (int frame = 0; frame < 3; ++frame) {
        c.BeginFrame();
        // Pictures 2 to 9 are the eight still kept and 10 is the newcomer. Each frame therefore
        // has eight shown and one FillRect in line, even after 10 has been seen in earlier frames.
        for (int n = 2; n <= 10; ++n) screenful(n);
        EXPECT_EQ(c.CountOf(Op::PictureDrop), 0);
        EXPECT_EQ(c.CountOf(Op::PictureBegin), 0);
        EXPECT_EQ(c.CountOf(Op::PictureDraw), 8);
        EXPECT_EQ(c.CountOf(Op::FillRect), 1);
    }
}

TEST(CanvasTest, AScreenOfNewPicturesIsRecordedOverAFewFrames) {
    Canvas c;
    // Eight more than one frame may record, so that the recording has to spread over two frames.
    // The expected numbers need the allowance to be at least eight.
    const int n = Canvas::NEW_PICTURES_PER_FRAME + 8;
    std::vector<int> recorded, shown, inLine;
    for (int frame = 0; frame < 4; ++frame) {
        c.BeginFrame();
        for (int i = 0; i < n; ++i)
            c.Picture(PictureHash(9).Add(static_cast<uint64_t>(i)).Key(), [&] { Badge(c); });
        recorded.push_back(c.CountOf(Op::PictureBegin));
        shown.push_back(c.CountOf(Op::PictureDraw));
        // Each badge body in the list has one Text, whether it is drawn in line or being recorded.
        // Taking away the recorded ones leaves those in line: in the second frame n - (n - 8) = 8.
        inLine.push_back(c.CountOf(Op::Text) - c.CountOf(Op::PictureBegin));
        EXPECT_EQ(c.DrawnTexts().size(), static_cast<size_t>(n)) << "every one drawn, one way or the other";
    }
    EXPECT_EQ(recorded, (std::vector<int>{0, Canvas::NEW_PICTURES_PER_FRAME, 8, 0}));
    EXPECT_EQ(shown, (std::vector<int>{0, Canvas::NEW_PICTURES_PER_FRAME, n, n}));
    EXPECT_EQ(inLine, (std::vector<int>{n, 8, 0, 0}));
}

// Forgetting has two halves: the canvas loses its pictures at once, while the backend hears of it
// through commands at the start of the next frame.
TEST(CanvasTest, ForgottenPicturesAreDroppedByTheNextFrameAndDrawnAnew) {
    Canvas c;
    const uint64_t a = PictureHash(8).Add("a").Key(), b = PictureHash(8).Add("b").Key();
    for (int frame = 0; frame < 2; ++frame) {
        c.BeginFrame();
        c.Picture(a, [&] { Badge(c); });
        c.Picture(b, [&] { Badge(c); });
    }
    ASSERT_EQ(c.KeptPictures(), 2u);
    c.ForgetPictures();
    EXPECT_EQ(c.KeptPictures(), 0u);
    c.BeginFrame();
    // BeginFrame itself writes these drops, so the list is not empty here although nothing has
    // been drawn yet.
    EXPECT_EQ(c.CountOf(Op::PictureDrop), 2) << "the backend lets go of both";
    c.Picture(a, [&] { Badge(c); });
    // The key was seen in earlier frames, yet it is treated as new: forgetting also wipes the
    // memory of what has been seen.
    EXPECT_EQ(c.CountOf(Op::PictureBegin) + c.CountOf(Op::PictureDraw), 0)
        << "drawn in line, as the first time";
    EXPECT_EQ(c.CountOf(Op::Shadow), 2);
    c.BeginFrame();
    EXPECT_EQ(c.CountOf(Op::PictureDrop), 0) << "dropped once";
}

// Here the caller gives no key: KeepAsPicture looks at what was written since a mark and, if it is
// the same as before and worth it, puts a picture in its place.
TEST(CanvasTest, WhatIsDrawnTheSameTwiceBecomesAPicture) {
    struct Case {
        const char* what;
        std::function<void(Canvas&, int frame)> draw;
        bool kept;
    };
    // The order matters: the check after the frames refers to the last row by its index, 5.
    const Case cases[] = {
        {"a gradient backdrop",
         [](Canvas& c, int) {
             c.LinearGradient(0, 0, 0, 100, {10, 20, 30, 255}, {40, 50, 60, 255});
             c.FillRect(0, 0, 100, 100);
         },
         true},
        {"a caption", [](Canvas& c, int) { c.Text("Shop", 50, 20, 30); }, true},
        {"two plates",
         [](Canvas& c, int) {
             c.FillRoundRect(0, 0, 100, 40, 8, {1, 2, 3, 255});
             c.FillRoundRect(4, 4, 92, 32, 6, {4, 5, 6, 255});
         },
         true},
        {"one plain rectangle: cheaper drawn", [](Canvas& c, int) { c.FillRect(0, 0, 10, 10); }, false},
        {"a gradient that changes every frame",
         [](Canvas& c, int frame) {
             c.LinearGradient(0, 0, 0, 100, {static_cast<uint8_t>(frame), 0, 0, 255}, {0, 0, 0, 255});
             c.FillRect(0, 0, 100, 100);
         },
         false},
        {"something drawn through pictures of its own",
         [](Canvas& c, int) { c.Picture(PictureHash(6).Key(), [&] { Badge(c); }); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Canvas c;
        std::vector<std::string> texts;
        for (int frame = 0; frame < 4; ++frame) {
            c.BeginFrame();
            c.Save();
            // Taken after Save, so the Save stays outside the picture and still pairs with the
            // Restore below.
            const Canvas::Mark mark = c.Here();
            k.draw(c, frame);
            c.KeepAsPicture(mark);
            c.Restore();
            // The first frame is drawn in full, so its texts are the measure for the later frames,
            // where a picture may stand in for them.
            if (frame == 0) texts = c.DrawnTexts();
            EXPECT_EQ(c.DrawnTexts(), texts) << "frame " << frame;
        }
        // The last frame: only shown, or drawn.
        EXPECT_EQ(c.CountOf(Op::PictureBegin), 0);
        // Each lambda has a type of its own, so comparing the types tells whether this is the last
        // row. That row shows one picture by its own doing, which must not be taken for one made
        // by KeepAsPicture.
        const int owned = k.draw.target_type() == cases[5].draw.target_type() ? 1 : 0;
        EXPECT_EQ(c.CountOf(Op::PictureDraw) - owned, k.kept ? 1 : 0);
        EXPECT_EQ(c.CommandCount(), k.kept ? 3 : c.CommandCount()) << "Save, PictureDraw, Restore";
    }
}

TEST(CanvasTest, TheBoxOfWhatWasDrawnCountsShownPicturesByTheirRectangles) {
    Canvas c;
    const uint64_t key = PictureHash(7).Key();
    for (int frame = 0; frame < 3; ++frame) {
        c.BeginFrame();
        c.Picture(key, [&] { c.FillRect(0, 0, 30, 10); });
    }
    // Marks the end of the loop's last frame, where the picture has already been shown once. Only
    // what follows belongs to the box and to the cut.
    const Canvas::Mark from = c.Here();
    c.Save();
    c.Translate(100, 200);
    c.ShowPicture(key);
    c.Restore();
    float box[4];
    ASSERT_TRUE(c.DrawnBox(from, box));
    // The rectangle from 0 to 30 by 0 to 10 grows to -1 to 31 by -1 to 11, then moves by 100 and
    // 200. The box is given as left, top, right and bottom.
    EXPECT_NEAR(box[0], 99, 0.01);  // the picture's rectangle has a pixel of antialiasing round it
    EXPECT_NEAR(box[1], 199, 0.01);
    EXPECT_NEAR(box[2], 131, 0.01);
    EXPECT_NEAR(box[3], 211, 0.01);

    // Taking commands back keeps what follows them.
    const int before = c.CommandCount();
    const Canvas::Mark cutTo = c.Here();
    c.Text("after", 0, 0, 10);
    c.Cut(from, cutTo);
    // Save, Translate, PictureDraw and Restore go, and the text written after the second mark
    // stays: 5 - 4 + 1 = 2.
    EXPECT_EQ(c.CommandCount(), before - 4 + 1);
    EXPECT_EQ(c.DrawnTexts(), std::vector<std::string>{"after"});
    EXPECT_EQ(c.CountOf(Op::PictureDraw), 1) << "only the one shown before the mark";

    c.BeginFrame();
    const Canvas::Mark start = c.Here();
    c.SetTransform(1, 0, 0, 1, 0, 0);
    c.FillRect(0, 0, 1, 1);
    EXPECT_FALSE(c.DrawnBox(start, box))
        << "a drawing that sets the screen's transform has no box of its own";
}

}  // namespace
}  // namespace mr::gfx

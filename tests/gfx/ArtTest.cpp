/*
 * Checks the game's drawn pictures by recording them on a canvas and reading back its command and
 * text buffers; no pixels are compared. The tests ask whether each needed name exists, whether
 * pictures are balanced and distinct, and how an unknown name and the grey style are handled. A
 * disabled test writes all pictures and a sample field to script files, so that they can be looked
 * at.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "gfx/Art.h"
#include "gfx/Canvas.h"
#include "gfx/IsoCamera.h"

namespace mr::gfx {
namespace {

// Draws one picture into a canvas of its own at a fixed place and size, so two results differ only
// if the pictures do. The texts are kept apart from these commands and are not part of the result.
std::vector<float> Render(const std::string& name, Logger* log = nullptr) {
    Canvas c;
    c.BeginFrame();
    Art::Draw(c, name, 10, 10, 120, 120, 1, {}, log);
    return c.Commands();
}

TEST(ArtTest, EveryNameTheGameUsesHasItsOwnPicture) {
    std::vector<std::string> required = {"coin",    "gem",       "juan",       "juan_battle",
                                         "place",   "btn_green", "btn_yellow", "btn_blue",
                                         "btn_red", "btn_grey",  "hecheng_en", "hecheng_cn",
                                         "star_on", "star_off",  "loading_en", "loading_cn"};
    // Levels 0 to 35 give 36 sprites; 0 is the unknown rival.
    for (int i = 0; i <= 35; ++i) required.push_back(Art::CharacterSprite(i));
    for (const char* box : {"box_free", "box_purchase", "box_fly", "box_battle"}) {
        required.push_back(box);
        required.push_back(std::string(box) + "_open");
    }
    for (const char* theme : {"Snow", "Christmas", "Halloween", "DuChang", "Jungle", "Japan"}) {
        required.push_back(std::string("theme_") + theme);
        required.push_back(std::string("bg_") + theme);
        required.push_back(std::string("tile_") + theme);
    }
    for (const char* icon :
         {"settings", "sound", "music", "vibration", "battery", "language", "close", "lock", "video",
          "speedup", "automerge", "recycle", "catalogue", "character", "skill", "wheel"})
        required.push_back(std::string("icon_") + icon);
    for (const auto& name : required) EXPECT_TRUE(Art::Has(name)) << name;
}

TEST(ArtTest, EveryPictureDrawsBalancedAndWithoutTheFallback) {
    for (const auto& name : Art::Names()) {
        Logger log;
        Canvas c;
        c.BeginFrame();
        Art::Draw(c, name, 0, 0, 200, 120, 0.8f, {}, &log);
        EXPECT_FALSE(log.Contains("no picture")) << name;
        // Counts the operations that leave something visible. At least two are required, so a
        // picture made of one flat shape fails; "white" is exempt.
        const int marks =
            c.CountOf(Op::Fill) + c.CountOf(Op::Stroke) + c.CountOf(Op::FillRect) + c.CountOf(Op::Text);
        if (name != "white") {
            EXPECT_GE(marks, 2) << name << " is too plain";
        }
        // A save without its restore would leave the canvas state changed for whatever is drawn
        // next.
        EXPECT_EQ(c.CountOf(Op::Save), c.CountOf(Op::Restore)) << name;
    }
}

TEST(ArtTest, EachCharacterLevelLooksDifferent) {
    std::set<std::vector<float>> looks;
    // The set drops equal command lists, so two levels that look alike would leave fewer than 36
    // entries.
    for (int level = 0; level <= 35; ++level) looks.insert(Render(Art::CharacterSprite(level)));
    EXPECT_EQ(looks.size(), 36u);
}

// The level number is the unit's badge, not part of the picture: the same picture is the runner,
// the helper and the heroes' model, where a number would be a second badge or none of its
// business. Only the unknown rival carries a mark, its question mark.
TEST(ArtTest, CharacterPicturesCarryNoNumberAndTheUnknownRivalIsAQuestionMark) {
    auto texts = [](int level) {
        Canvas c;
        c.BeginFrame();
        Art::Draw(c, Art::CharacterSprite(level), 0, 0, 100, 100);
        return c.DrawnTexts();
    };
    for (int level = 1; level <= 35; ++level) EXPECT_TRUE(texts(level).empty()) << level;
    EXPECT_EQ(texts(0), std::vector<std::string>{"?"});
}

TEST(ArtTest, UnknownNameDrawsAPlaceholderAndLogsOnce) {
    Logger log;
    // Both draws share one logger, so that a repeated warning would be counted below.
    const auto first = Render("no_such_sprite", &log);
    Render("no_such_sprite", &log);
    EXPECT_GT(first.size(), 10u);
    int warnings = 0;
    for (const auto& l : log.Lines()) warnings += l.text.find("no_such_sprite") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(Art::Has("no_such_sprite"));
}

TEST(ArtTest, GreyStyleDrainsColour) {
    Canvas c;
    c.BeginFrame();
    ArtStyle grey;
    grey.grey = true;
    Art::Draw(c, "btn_red", 0, 0, 200, 80, 1, grey);
    const auto& f = c.Commands();
    // The commands are one flat run of floats: an operation code followed by its arguments. The
    // loop has to step by each operation's own argument count, or it would read an argument as a
    // code.
    for (size_t i = 0; i < f.size();) {
        const Op op = static_cast<Op>(static_cast<int>(f[i]));
        if (op == Op::FillColor) {
            // Grey means that red, green and blue are equal; the alpha value after them is not
            // compared.
            EXPECT_TRUE(f[i + 1] == f[i + 2] && f[i + 2] == f[i + 3]) << "colour left in grey";
        }
        i += 1 + static_cast<size_t>(OpArgCount(op));
    }
}

// Declared ahead because the test below calls it before its definition.
void WriteSheet(const char* dir, int sheet, const Canvas& c);

// Writes contact sheets of every picture for web/tools/art-sheet.html:
//   MR_ART_SHEET_DIR=/tmp/sheets mergeroll_tests --gtest_also_run_disabled_tests
//       --gtest_filter=ArtTest.DISABLED_WriteContactSheets
TEST(ArtTest, DISABLED_WriteContactSheets) {
    // The output directory comes from the environment, and the test stops at once when it is not
    // set.
    const char* dir = std::getenv("MR_ART_SHEET_DIR");
    ASSERT_NE(dir, nullptr) << "set MR_ART_SHEET_DIR";
    const auto names = Art::Names();
    constexpr int COLS = 5, ROWS = 8, CELL = 144;
    const int perSheet = COLS * ROWS;
    // A sheet holds 5 by 8, so 40 pictures. With 95 names the loop runs for the offsets 0, 40 and
    // 80 and ends at 120; the last sheet is left partly empty by the break below.
    for (int sheet = 0; sheet * perSheet < static_cast<int>(names.size()); ++sheet) {
        Canvas c;
        c.BeginFrame();
        c.Clear({60, 52, 92, 255});
        for (int k = 0; k < perSheet; ++k) {
            const size_t idx = static_cast<size_t>(sheet * perSheet + k);
            if (idx >= names.size()) break;
            // Fills row by row, with 10 extra units between rows for the names. For k = 7 the
            // column is 2 and the row 1, giving x = 288 and y = 170.
            const float x = 0 + (k % COLS) * CELL, y = 16 + (k / COLS) * (CELL + 10);
            // rfind with position 0 can match only at the start, so this tests for a prefix. Such
            // pictures are drawn 128 by 57.6 instead of square, to keep a button's shape.
            const bool wide = names[idx].rfind("btn_", 0) == 0 || names[idx].rfind("hecheng", 0) == 0 ||
                              names[idx].rfind("toggle", 0) == 0 || names[idx] == "plate";
            if (wide)
                Art::Draw(c, names[idx], x + 8, y + 36, CELL - 16, (CELL - 16) * 0.45f);
            else
                Art::Draw(c, names[idx], x + 12, y, CELL - 24, CELL - 24);
            c.FillColor({255, 255, 255, 255});
            c.Text(names[idx], x + CELL / 2, y + CELL - 10, 15, TextAlign::Center, false, CELL - 8);
        }
        WriteSheet(dir, sheet, c);
    }
    // And a patch of the run's field through the isometric camera.
    Canvas field;
    field.BeginFrame();
    field.Clear({120, 190, 255, 255});
    IsoCamera cam;
    cam.focus = {3, 0, 3};
    std::vector<IsoCamera::Item> items;
    for (int x = 0; x < 9; ++x)
        for (int z = 0; z < 9; ++z) {
            // Leaves out the tiles whose x + z is 3 or 10, which gives two diagonal gaps.
            if ((x + z) % 7 == 3) continue;  // holes
            items.push_back({{float(x), -0.4f, float(z)}, {1, 0.4f, 1}, 0});
            // Puts a smaller box on some of the tiles, such as x = 1, z = 8, where 3 + 8 is 11.
            // Its order of 1 also picks the other colour when it is drawn.
            if ((x * 3 + z) % 11 == 0)
                items.push_back({{float(x) + 0.1f, 0, float(z) + 0.1f}, {0.8f, 0.8f, 0.8f}, 1});
        }
    // Boxes are simply painted over each other, so the far ones have to be drawn first.
    cam.SortBackToFront(items);
    for (const auto& it : items)
        cam.DrawBox(field, it.min, it.size,
                    BoxLook::Shaded(it.order ? Color::Hex(0xE05A47) : Color::Hex(0x8BD36A)));
    // The field takes number 9, so the picture sheets have to stay within 0 to 8, which is room
    // for 360 names.
    WriteSheet(dir, 9, field);
}

// Writes one canvas as a script that adds itself to a shared array under its own number. The array
// is created only if it does not exist yet, so the files can be loaded in any order.
void WriteSheet(const char* dir, int sheet, const Canvas& c) {
    {
        std::ofstream out(std::string(dir) + "/sheet" + std::to_string(sheet) + ".js");
        out << "window.SHEETS = window.SHEETS || []; window.SHEETS[" << sheet << "] = {cmd: [";
        for (size_t i = 0; i < c.Commands().size(); ++i) out << (i ? "," : "") << c.Commands()[i];
        out << "], text: \"";
        // Each byte is written as a hex escape, so quotes, backslashes and line breaks in the
        // texts cannot end the string early. The unsigned type keeps bytes above 127 at two
        // digits; a negative value would be widened and no longer fit the buffer.
        for (unsigned char ch : c.Texts()) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", ch);
            out << buf;
        }
        out << "\"};\n";
    }
}

}  // namespace
}  // namespace mr::gfx

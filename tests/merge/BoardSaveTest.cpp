/*
 * Checks the text form of a board in both directions: BoardToJson turns a SaveObject into compact
 * JSON, and ParseBoardJson turns text back into a board. A failed parse returns an empty result
 * and puts its reason into the caller's error string. Absent keys are accepted and take their
 * defaults, while a wrong type, a fraction or a number too large refuses the whole text.
 */
#include <gtest/gtest.h>

#include "merge/BoardSave.h"

namespace mr {
namespace {

TEST(BoardSaveTest, WritesTheCompactStoredForm) {
    SaveObject board;
    board.listPlanes.push_back({3, 0});
    board.listBoxes.push_back({1, 0, 2});
    EXPECT_EQ(
        BoardToJson(board),
        R"({"listPlanes":[{"level":3,"parkingIndex":0}],"listBoxes":[{"planeLevel":1,"boxType":0,"parkingIndex":2}]})");
    EXPECT_EQ(BoardToJson({}), R"({"listPlanes":[],"listBoxes":[]})") << "both arrays are always present";
}

TEST(BoardSaveTest, ReadsWhatItWritesAndTheDefaultBoard) {
    SaveObject board;
    // Two identical units on one place are kept as they are: parsing checks the shape of the data,
    // not whether the board makes sense.
    board.listPlanes = {{35, 11}, {1, 0}, {1, 0}};
    board.listBoxes = {{7, 2, 3}, {1, 3, 4}};
    std::string error;
    auto back = ParseBoardJson(BoardToJson(board), error);
    ASSERT_TRUE(back) << error;
    // Comparing the two texts covers every stored field and the order of both arrays at once.
    EXPECT_EQ(BoardToJson(*back), BoardToJson(board));

    auto def = ParseBoardJson(DEFAULT_BOARD_JSON, error);
    ASSERT_TRUE(def);
    ASSERT_EQ(def->listPlanes.size(), 1u);
    EXPECT_EQ(def->listPlanes[0].level, 1);
    EXPECT_EQ(def->listPlanes[0].parkingIndex, 0);
    EXPECT_TRUE(def->listBoxes.empty());
}

TEST(BoardSaveTest, MissingKeysKeepTheirDefaults) {
    std::string error;
    auto b = ParseBoardJson(R"({"listPlanes":[{"parkingIndex":2},{"level":4}]})", error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(b->listPlanes.size(), 2u);
    EXPECT_EQ(b->listPlanes[0].level, 0) << "a missing level reads as 0 (and the restore then refuses it)";
    EXPECT_EQ(b->listPlanes[1].parkingIndex, 0);
    EXPECT_TRUE(b->listBoxes.empty()) << "a missing array is empty";
    auto whole = ParseBoardJson("{}", error);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->listPlanes.empty());
    auto floats = ParseBoardJson(R"({"listPlanes":[{"level":3.0,"parkingIndex":1}]})", error);
    ASSERT_TRUE(floats) << "a whole number written with a point is still that number";
    EXPECT_EQ(floats->listPlanes[0].level, 3);
}

TEST(BoardSaveTest, RefusesWhatIsNotABoard) {
    const char* bad[] = {
        "",
        "not json",
        R"({"listPlanes":[{"level":1,"parkingIndex":0}])",  // cut off
        "[]",
        R"({"listPlanes":{}})",
        R"({"listPlanes":[3]})",
        R"({"listPlanes":[{"level":"3","parkingIndex":0}]})",
        R"({"listPlanes":[{"level":2.5,"parkingIndex":0}]})",
        R"({"listPlanes":[{"level":1,"parkingIndex":99999999999}]})",
        R"({"listPlanes":[],"listBoxes":[{"planeLevel":1,"boxType":true,"parkingIndex":0}]})",
    };
    for (const char* text : bad) {
        // A fresh string for each text, so a message left by the previous one cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(ParseBoardJson(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace mr

#pragma once
#include <optional>
#include <string>
#include <vector>

namespace mr {

// One unit on the board as stored: its level and the index of its place.
struct PlaneObject {
    int level = 0;
    int parkingIndex = 0;
};

// One gift box on the board as stored: the level inside, its kind (GiftBoxType) and its place.
struct BoxObject {
    int planeLevel = 0;
    int boxType = 0;
    int parkingIndex = 0;
};

// The whole board as stored under "QIM_LIST_PLANES".
struct SaveObject {
    std::vector<PlaneObject> listPlanes;
    std::vector<BoxObject> listBoxes;
};

// The board text of a fresh install: one level-1 unit on place 0.
inline constexpr const char* DEFAULT_BOARD_JSON =
    R"({"listPlanes":[{"level":1,"parkingIndex":0}],"listBoxes":[]})";

// The compact text the board is stored as: keys in record order, no white space, both arrays always
// present. Older saves and other builds read it, so the form must not drift.
std::string BoardToJson(const SaveObject& board);

// Reads a stored board. Missing keys keep their defaults (an absent array is empty, an absent number
// is 0); anything that is not this shape (not JSON, a text where a number belongs, a fraction, a
// number beyond 32 bits) is refused with a reason in `error`.
std::optional<SaveObject> ParseBoardJson(const std::string& text, std::string& error);

// A stored board read record by record, for restoring as much of a damaged save as can be read:
// every record that reads is kept, and every one that does not adds a reason to `problems`. A
// field holding a whole number as text ("2") reads as that number.
struct BoardReading {
    SaveObject board;
    std::vector<std::string> problems;  // empty when the whole text was read
};
BoardReading ReadBoardJson(const std::string& text);

}  // namespace mr

/*
 * Converts a merge board to JSON text and back. BoardToJson writes the planes and boxes in a fixed
 * key order. Of the two readers, ParseBoardJson gives up at the first bad record, while
 * ReadBoardJson keeps the records it can read and lists a problem for each one it drops. Both
 * treat a missing list as empty and share the field helpers, which report trouble through an error
 * string.
 */
#include "merge/BoardSave.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace mr {

// One plane and no boxes gives {"listPlanes":[{"level":3,"parkingIndex":0}],"listBoxes":[]}, with
// no spaces; both lists are written even when empty.
std::string BoardToJson(const SaveObject& board) {
    // Written by hand: the stored key order ("planeLevel" before "boxType") is not alphabetical, and
    // a JSON library's object order is not something a save format should depend on.
    std::string s;
    // An estimate to spare regrowth: a plane record takes 27 characters with its comma and a box
    // 43, before the digits. Longer numbers still fit, as the string grows.
    s.reserve(48 + 36 * board.listPlanes.size() + 52 * board.listBoxes.size());
    s += "{\"listPlanes\":[";
    for (size_t i = 0; i < board.listPlanes.size(); ++i) {
        const auto& p = board.listPlanes[i];
        if (i) s += ',';
        s += "{\"level\":";
        s += std::to_string(p.level);
        s += ",\"parkingIndex\":";
        s += std::to_string(p.parkingIndex);
        s += '}';
    }
    s += "],\"listBoxes\":[";
    for (size_t i = 0; i < board.listBoxes.size(); ++i) {
        const auto& b = board.listBoxes[i];
        if (i) s += ',';
        s += "{\"planeLevel\":";
        s += std::to_string(b.planeLevel);
        s += ",\"boxType\":";
        s += std::to_string(b.boxType);
        s += ",\"parkingIndex\":";
        s += std::to_string(b.parkingIndex);
        s += '}';
    }
    s += "]}";
    return s;
}

namespace {

using Json = nlohmann::json;

// An integer field of a record; absent or null keeps 0.
bool ReadInt(const Json& rec, const char* key, int& out, std::string& error) {
    // A missing field leaves `out` as the caller set it and counts as success, so the 0 comes from
    // the record's own default.
    auto it = rec.find(key);
    if (it == rec.end() || it->is_null()) return true;
    if (it->is_number_integer()) {
        // Unsigned values are read as unsigned: 18446744073709551615 taken as int64_t would turn
        // into -1 and pass the range check.
        const auto v = it->is_number_unsigned() ? static_cast<long double>(it->get<uint64_t>())
                                                : static_cast<long double>(it->get<int64_t>());
        if (v < INT32_MIN || v > INT32_MAX) {
            error = std::string("\"") + key + "\" is out of range";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (it->is_number_float()) {
        // 3.0 is accepted as 3; a real fraction is not a level or an index.
        const double d = it->get<double>();
        // The range is tested before the cast, because converting a double that doesn't fit an int
        // is undefined. 2.5 fails, and so does 3e9, both with the message below.
        if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
            out = static_cast<int>(d);
            return true;
        }
    }
    error = std::string("\"") + key + "\" is not an integer";
    return false;
}

// An array field of the top record; absent or null is empty.
const Json* ReadArray(const Json& top, const char* key, std::string& error) {
    // Static, so the pointer returned for a missing list stays valid. Otherwise the pointer leads
    // into `top` and lasts only as long as it does; null means the error is set.
    static const Json EMPTY_ARRAY = Json::array();
    auto it = top.find(key);
    if (it == top.end() || it->is_null()) return &EMPTY_ARRAY;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" is not an array";
        return nullptr;
    }
    return &*it;
}

// An integer field for the record-by-record reading: what ReadInt takes, and also a whole number
// written as text. Absent or null keeps 0.
bool ReadIntLenient(const Json& rec, const char* key, int& out, std::string& error) {
    auto it = rec.find(key);
    if (it != rec.end() && it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        // Steps over one sign. At least one digit must follow and at most ten, leading zeros
        // included, so stoll can't overflow; the int range is checked afterwards. "+7" gives 7,
        // while "", "-" and " 5" are refused.
        size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
        const bool digits = i < text.size() && text.size() - i <= 10 &&
                            text.find_first_not_of("0123456789", i) == std::string::npos;
        if (digits) {
            const long long v = std::stoll(text);
            if (v >= INT32_MIN && v <= INT32_MAX) {
                out = static_cast<int>(v);
                return true;
            }
        }
        error = std::string("\"") + key + "\" is not an integer";
        return false;
    }
    return ReadInt(rec, key, out, error);
}

}  // namespace

// The board may be partly filled while `problems` isn't empty, so a caller has to look at both.
BoardReading ReadBoardJson(const std::string& text) {
    BoardReading r;
    // With exceptions off, bad text gives a discarded value instead of a throw.
    Json top = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (top.is_discarded() || !top.is_object()) {
        r.problems.push_back(top.is_discarded() ? "not valid JSON" : "not a JSON object");
        return r;
    }
    // Walks one list and hands each object to `read`. A list of the wrong type adds one problem,
    // and the other list is still read.
    auto records = [&](const char* key, auto&& read) {
        std::string error;
        const Json* list = ReadArray(top, key, error);
        if (!list) {
            r.problems.push_back(error);
            return;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& rec = (*list)[i];
            // The string is shared by the whole loop; without clearing, one bad record would mark
            // those after it as bad.
            error.clear();
            if (!rec.is_object())
                error = "not an object";
            else
                read(rec, error);
            if (!error.empty())
                r.problems.push_back(std::string(key) + "[" + std::to_string(i) + "]: " + error);
        }
    };
    records("listPlanes", [&](const Json& rec, std::string& error) {
        PlaneObject p;
        // Stops at the first bad field, so a record gives one problem at most and is added only
        // when whole.
        if (ReadIntLenient(rec, "level", p.level, error) &&
            ReadIntLenient(rec, "parkingIndex", p.parkingIndex, error))
            r.board.listPlanes.push_back(p);
    });
    records("listBoxes", [&](const Json& rec, std::string& error) {
        BoxObject b;
        if (ReadIntLenient(rec, "planeLevel", b.planeLevel, error) &&
            ReadIntLenient(rec, "boxType", b.boxType, error) &&
            ReadIntLenient(rec, "parkingIndex", b.parkingIndex, error))
            r.board.listBoxes.push_back(b);
    });
    return r;
}

// All or nothing: any bad record returns nullopt, with `error` saying why. On success `error` is
// left untouched. Fields go through ReadInt, so a number written as text is refused here, unlike
// in ReadBoardJson.
std::optional<SaveObject> ParseBoardJson(const std::string& text, std::string& error) {
    Json top = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (top.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!top.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    SaveObject out;
    const Json* planes = ReadArray(top, "listPlanes", error);
    if (!planes) return std::nullopt;
    for (const Json& rec : *planes) {
        if (!rec.is_object()) {
            error = "a unit record is not an object";
            return std::nullopt;
        }
        PlaneObject p;
        if (!ReadInt(rec, "level", p.level, error) || !ReadInt(rec, "parkingIndex", p.parkingIndex, error))
            return std::nullopt;
        out.listPlanes.push_back(p);
    }
    const Json* boxes = ReadArray(top, "listBoxes", error);
    if (!boxes) return std::nullopt;
    for (const Json& rec : *boxes) {
        if (!rec.is_object()) {
            error = "a box record is not an object";
            return std::nullopt;
        }
        BoxObject b;
        if (!ReadInt(rec, "planeLevel", b.planeLevel, error) || !ReadInt(rec, "boxType", b.boxType, error) ||
            !ReadInt(rec, "parkingIndex", b.parkingIndex, error))
            return std::nullopt;
        out.listBoxes.push_back(b);
    }
    return out;
}

}  // namespace mr

// The board's stored text: whatever the restore accepts must write back to a text that reads back
// the same board, and the written form must be stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "merge/BoardSave.h"

namespace {
bool SameBoard(const mr::SaveObject& a, const mr::SaveObject& b) {
    if (a.listPlanes.size() != b.listPlanes.size() || a.listBoxes.size() != b.listBoxes.size()) return false;
    for (size_t i = 0; i < a.listPlanes.size(); ++i)
        if (a.listPlanes[i].level != b.listPlanes[i].level ||
            a.listPlanes[i].parkingIndex != b.listPlanes[i].parkingIndex)
            return false;
    for (size_t i = 0; i < a.listBoxes.size(); ++i)
        if (a.listBoxes[i].planeLevel != b.listBoxes[i].planeLevel ||
            a.listBoxes[i].boxType != b.listBoxes[i].boxType ||
            a.listBoxes[i].parkingIndex != b.listBoxes[i].parkingIndex)
            return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto board = mr::ParseBoardJson(text, error);
    if (!board) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string written = mr::BoardToJson(*board);
    const auto again = mr::ParseBoardJson(written, error);
    if (!again || !SameBoard(*board, *again) || mr::BoardToJson(*again) != written) std::abort();
    return 0;
}

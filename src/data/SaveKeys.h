#pragma once
#include <optional>
#include <string>

namespace mr {

// What a stored value must look like to be read by the game at all. Whether it is in range is the
// reading store's business (StoredRange.h): a loaded save and an imported one meet the same checks.
enum class SaveValueKind {
    Int,      // a 32-bit whole number
    Decimal,  // a 64-bit whole number kept as decimal text (coins, experience, prices)
    Text,     // any text; its own reader checks its inner form (the board's JSON, the tables)
};

// The kind of a key the game stores, or nothing for a key no part of the game reads. This is the
// whole list of the save's keys: a part that stores a new key names it here, or a save holding it
// cannot be brought back by hand (SaveTransfer refuses keys it does not know).
std::optional<SaveValueKind> SaveKeyKind(const std::string& key);

// True when `value` reads as `kind` (a text is always readable).
bool SaveValueFits(SaveValueKind kind, const std::string& value);

}  // namespace mr

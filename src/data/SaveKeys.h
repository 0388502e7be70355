#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/Prefs.h"

namespace mr {

// What a stored value must look like to be read by the game at all. Whether it is in range is the
// reading store's business (StoredRange.h): a loaded save and an imported one meet the same checks.
enum class SaveValueKind {
    Int,      // a 32-bit whole number
    Decimal,  // a 64-bit whole number kept as decimal text (coins, experience, prices)
    Text,     // any text; its own reader checks its inner form (the board's JSON, the tables)
};

// What the save's key table says of one key.
struct SaveKeyRule {
    SaveValueKind kind;
    // The longest value the game itself writes under the key, with room to spare. A longer one
    // comes from an edit: an import refuses it, and a store that holds one drops it at start.
    size_t maxChars;
    // False for a key only the build or the game itself writes (the sibling games' promotion
    // links): an import never takes it, and the device keeps its own.
    bool fromImport;
};

// The rule of a key the game stores, or nothing for a key no part of the game reads. This is the
// whole list of the save's keys: a part that stores a new key names it here, or a save holding it
// cannot be brought back by hand (SaveTransfer refuses keys it does not know).
std::optional<SaveKeyRule> SaveKeyRuleOf(const std::string& key);
std::optional<SaveValueKind> SaveKeyKind(const std::string& key);

// Every key of the table stored under a name the table gives (the per-level keys with every level
// index). A group's keys are named by the game as it plays; SaveKeyGroups lists those.
std::vector<std::string> SaveKeyNames();
// Keys made of a prefix and a name (a leaderboard's id), and how many of each the game keeps.
struct SaveKeyGroup {
    std::string prefix;
    size_t maxEntries;
};
std::vector<SaveKeyGroup> SaveKeyGroups();

// The longest copied save the game reads at all: a save with every key at its limit fits, with
// room to spare. The paste box and the file picker cut a text there.
constexpr size_t MAX_SAVE_TEXT_CHARS = 512 * 1024;

// Every value beyond the table's limits, in key order: too long for its key, or an entry of a group
// past the count the game keeps (the first ones by key order stay within it).
struct SaveLimitBreach {
    std::string key;
    std::string why;
    std::string group;  // the group's prefix when the breach is one entry too many, else empty
};
std::vector<SaveLimitBreach> SaveLimitBreaches(const PrefMap& values);

// True when `value` reads as `kind` (a text is always readable).
bool SaveValueFits(SaveValueKind kind, const std::string& value);

}  // namespace mr

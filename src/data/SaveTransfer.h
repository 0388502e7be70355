#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace mr {

// The whole save as one line of text the player can keep anywhere (a note, a mail, a file) and
// bring back on this or another device:
//
//   mergeroll-save:1:<the preference keys and values as JSON, base64url>:<CRC-32, 8 hex digits>
//
// The checksum covers everything before it. It catches a save damaged on its way (a character
// lost or changed by a chat app, a cut-off paste) and casual edits by hand; it is not a signature
// and keeps out no one who recomputes it. What such a save holds is still read through the same
// checked accessors as a save loaded from storage, so an edited figure reads as it would there.
class SaveTransfer {
  public:
    static constexpr const char* FORMAT = "mergeroll-save";
    // The text's version: raised whenever the text or the meaning of a key changes, so an older
    // game refuses what it would misread.
    static constexpr int VERSION = 1;

    // Why a text was refused (each has a localisation key: ProblemKey).
    enum class Problem {
        None,
        Empty,      // nothing was given
        NotASave,   // not this format at all
        Newer,      // made by a newer version of the game
        Damaged,    // the checksum does not match: changed or cut short on its way
        BadEntry,   // a key this version does not store, or a value it cannot read as its key's kind
        TooLarge,   // longer than any save the game writes (MAX_SAVE_TEXT_CHARS); not read at all
        OverLimit,  // a value longer than its key ever holds, or more entries of a kind than the game keeps
    };

    struct Checked {
        Problem problem = Problem::None;
        PrefMap values;      // the save, when there is no problem
        std::string badKey;  // the entry refused, for Problem::BadEntry and Problem::OverLimit
        // Keys of the text that only the build or the game itself writes: left out of `values`.
        std::vector<std::string> notTaken;
        bool Ok() const { return problem == Problem::None; }
    };

    // What the player compares before replacing one save with another.
    struct Summary {
        int playerLevel = 1;
        int64_t coins = 0;
        int highestUnit = 1;
        bool operator==(const Summary&) const = default;
    };

    // The text of a whole save.
    static std::string Export(const PrefMap& values);
    // Reads a text made by Export. Whitespace anywhere is ignored (a paste wrapped or indented by a
    // mail client). Nothing here touches a store: the caller replaces the save only when the
    // player confirms.
    static Checked Check(const std::string& text);
    // The figures of a save as the game reads them (through the economy store's checked
    // accessors, on a copy in memory).
    static Summary Summarize(const PrefMap& values, Logger& log);

    static const char* ProblemKey(Problem p);
    static const char* ProblemName(Problem p);

    // Exposed for tests of the checksum.
    static uint32_t Crc32(const std::string& bytes);
};

}  // namespace mr

/*
 * Tests the text a player copies to carry a save to another device: a prefix, a version, the
 * values as JSON in base64url, and a checksum over all of that. Export makes the text, and Check
 * either returns the values or names a problem and, where one entry is to blame, its key. A
 * refused text must yield no values at all, so a caller cannot take half a save. The helpers here
 * build the same layout independently of Export, which lets a test give a wrong body a correct
 * checksum and reach the checks behind it. The last tests cover limits, keys that an import may
 * not set, and the summary.
 */
#include "data/SaveTransfer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/SaveKeys.h"

namespace mr {
namespace {

using Problem = SaveTransfer::Problem;

// A save as a player of a few days has it: figures, prices by level, the board's JSON, a table
// text with separators, and a non-ASCII text.
PrefMap PlayedSave() {
    return {
        {"QIM_PLAYER_COIN", "987654321012"},
        {"QIM_PLAYER_GEM", "42"},
        {"QIM_PLAYER_LEVEL", "7"},
        {"QIM_UNLOCK_PLANE_LEVEL", "12"},
        {"QIM_PLANE_PRICE_0", "180"},
        {"QIM_PLANE_PRICE_COUNT0", "5"},
        {"QIM_PLANE_PRICE_GEM_11", "45"},
        {"QIM_LIST_PLANES",
         R"({"listPlanes":[{"level":12,"parkingIndex":0}],"listBoxes":[{"type":3,"level":4,"parkingIndex":5}]})"},
        {"QIM_CHARACTER_DATA", "001,True;002,False"},
        {"GameServiceBoard_mergeroll.endless", R"([{"at":1,"score":88}])"},
        {"QIM_LANGUAGE", "zh"},
        {"SupportTicketIDs", "票-1:2"}};
}

// Export's layout with any body: what a newer game or a hand edit with a fixed checksum writes.
std::string WithChecksum(const std::string& body) {
    // Eight hex digits and the terminating zero.
    char sum[9];
    // The sum covers the prefix and version as well as the body, and it is padded with zeros to a
    // fixed eight digits.
    std::snprintf(sum, sizeof sum, "%08x", SaveTransfer::Crc32(body));
    return body + ":" + sum;
}

// base64url without padding, written out here so the test does not take Export's word for it.
std::string Base64Url(const std::string& json) {
    // The last two characters are - and _ where ordinary base64 has + and /.
    static const char* A = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    int bits = 0;
    uint32_t acc = 0;
    // The bytes are taken as unsigned, because a negative char from the non-ASCII text would set
    // all the upper bits of the accumulator.
    for (unsigned char c : json) {
        acc = (acc << 8) | c;
        bits += 8;
        // Six bits leave at a time, highest first. Bits already written stay in the accumulator
        // until they are shifted out, and the mask hides them. The single byte 0x41 gives 16, or
        // Q, and keeps two bits.
        while (bits >= 6) {
            bits -= 6;
            out += A[(acc >> bits) & 63];
        }
    }
    // The leftover 2 or 4 bits are moved to the top of a last group of six. For the byte 0x41 the
    // bits 01 become 010000, another Q, so the result is QQ.
    if (bits > 0) out += A[(acc << (6 - bits)) & 63];
    return out;
}

TEST(SaveTransferTest, AnExportedSaveComesBackExactlyAndExportsToTheSameText) {
    const PrefMap save = PlayedSave();
    const std::string text = SaveTransfer::Export(save);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(text.rfind("mergeroll-save:1:", 0), 0u) << text;
    EXPECT_EQ(text.find_first_of(" \n\t\r\""), std::string::npos) << "one line, nothing a paste changes";

    const auto back = SaveTransfer::Check(text);
    ASSERT_TRUE(back.Ok()) << SaveTransfer::ProblemName(back.problem) << " " << back.badKey;
    EXPECT_EQ(back.values, save);
    // The same values must always give the same text, whatever path they came by.
    EXPECT_EQ(SaveTransfer::Export(back.values), text);
}

TEST(SaveTransferTest, APasteWrappedOrIndentedByAMailClientStillReads) {
    const std::string text = SaveTransfer::Export(PlayedSave());
    std::string wrapped = "  \n";
    // Breaks the text every 40 characters, wherever that falls, so blanks and line ends have to be
    // ignored inside the body and the checksum too.
    for (size_t i = 0; i < text.size(); i += 40) wrapped += text.substr(i, 40) + "\r\n    ";
    const auto back = SaveTransfer::Check(wrapped);
    ASSERT_TRUE(back.Ok()) << SaveTransfer::ProblemName(back.problem);
    EXPECT_EQ(back.values, PlayedSave());
}

TEST(SaveTransferTest, EveryChangedCharacterIsRefused) {
    const std::string text = SaveTransfer::Export(PlayedSave());
    // Each position, changed to a character that fits there (one of the same alphabet), so only
    // the checks can tell.
    const std::string swaps = "AzQ0-_:9a";
    for (size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        // Takes the first character of the list that differs from the present one: A nearly
        // everywhere, and z where the text already has an A.
        for (char c : swaps)
            if (c != text[i]) {
                changed[i] = c;
                break;
            }
        const auto result = SaveTransfer::Check(changed);
        // The reason is left open because it depends on the position: a changed prefix is no save,
        // while a changed body fails the checksum.
        EXPECT_FALSE(result.Ok()) << "position " << i << " of " << text.size();
        EXPECT_TRUE(result.values.empty());
    }
}

TEST(SaveTransferTest, ACutOffOrLengthenedSaveIsRefused) {
    const std::string text = SaveTransfer::Export(PlayedSave());
    // The cuts lose one digit of the checksum, then the whole checksum with its colon, then half
    // the text. The last leaves just three characters after the 17 of the prefix and version.
    for (size_t keep : {text.size() - 1, text.size() - 9, text.size() / 2, size_t{20}})
        EXPECT_FALSE(SaveTransfer::Check(text.substr(0, keep)).Ok()) << keep;
    EXPECT_FALSE(SaveTransfer::Check(text + "0").Ok());
}

TEST(SaveTransferTest, TextsThatAreNotASaveOrFromANewerGameAreRefusedWithTheirReason) {
    const std::string json = Base64Url(R"({"QIM_PLAYER_GEM":"3"})");
    struct Case {
        const char* what;
        std::string text;
        Problem problem;
        const char* badKey;
    };
    // The cases follow the order in which a text is judged. The version comes before the checksum,
    // so a newer save is called newer even when the rest is laid out in an unknown way. Entries
    // are looked at only after the checksum and the JSON have passed, which is why those cases
    // carry a correct sum. The number 4294967296 is 2 to the power of 32, too large for a 32-bit
    // key.
    const Case cases[] = {
        {"nothing", "", Problem::Empty, ""},
        {"only blanks", " \n\t ", Problem::Empty, ""},
        {"a note", "my coins are 5000", Problem::NotASave, ""},
        {"the store's own JSON", R"({"QIM_PLAYER_GEM":"3"})", Problem::NotASave, ""},
        {"no version", "mergeroll-save::" + json + ":00000000", Problem::NotASave, ""},
        {"a version that is no number", WithChecksum("mergeroll-save:v1:" + json), Problem::NotASave, ""},
        {"version 0", WithChecksum("mergeroll-save:0:" + json), Problem::NotASave, ""},
        {"a newer version", WithChecksum("mergeroll-save:2:" + json), Problem::Newer, ""},
        {"a far newer version, laid out otherwise", "mergeroll-save:17;whatever", Problem::Newer, ""},
        {"the right layout, a wrong checksum", "mergeroll-save:1:" + json + ":00000000", Problem::Damaged,
         ""},
        {"no checksum", "mergeroll-save:1:" + json, Problem::Damaged, ""},
        {"a body that is no base64", WithChecksum("mergeroll-save:1:e30*"), Problem::Damaged, ""},
        {"a body that is no JSON object", WithChecksum("mergeroll-save:1:" + Base64Url("[1,2]")),
         Problem::Damaged, ""},
        {"a key the game does not store",
         WithChecksum("mergeroll-save:1:" + Base64Url(R"({"QIM_FREE_GEMS":"9"})")), Problem::BadEntry,
         "QIM_FREE_GEMS"},
        {"a price of a level past the last",
         WithChecksum("mergeroll-save:1:" + Base64Url(R"({"QIM_PLANE_PRICE_35":"9"})")), Problem::BadEntry,
         "QIM_PLANE_PRICE_35"},
        {"a whole number key holding words",
         WithChecksum("mergeroll-save:1:" + Base64Url(R"({"QIM_PLAYER_GEM":"3","QIM_PLAYER_LEVEL":"high"})")),
         Problem::BadEntry, "QIM_PLAYER_LEVEL"},
        {"a 32-bit key past 32 bits",
         WithChecksum("mergeroll-save:1:" + Base64Url(R"({"QIM_PLAYER_GEM":"4294967296"})")),
         Problem::BadEntry, "QIM_PLAYER_GEM"},
        {"coins past 64 bits",
         WithChecksum("mergeroll-save:1:" + Base64Url(R"({"QIM_PLAYER_COIN":"99999999999999999999"})")),
         Problem::BadEntry, "QIM_PLAYER_COIN"},
    };
    for (const Case& c : cases) {
        const auto result = SaveTransfer::Check(c.text);
        EXPECT_EQ(result.problem, c.problem) << c.what << ": " << SaveTransfer::ProblemName(result.problem);
        EXPECT_EQ(result.badKey, c.badKey) << c.what;
        EXPECT_TRUE(result.values.empty()) << c.what;
        // Each problem needs a text key, so that there is something to show the player.
        EXPECT_STRNE(SaveTransfer::ProblemKey(result.problem), "") << c.what;
    }
    // The same layout with a key the game knows does read: the refusals above are about their
    // one difference.
    EXPECT_TRUE(SaveTransfer::Check(WithChecksum("mergeroll-save:1:" + json)).Ok());
}

TEST(SaveTransferTest, KeysAreKnownByNameOrByPrefixAndLevelIndex) {
    struct Case {
        const char* key;
        std::optional<SaveValueKind> kind;
    };
    // An empty kind means the key is unknown. Price indexes run from 0 to 34 and are written
    // without leading zeros, so 07 is refused and each level has one spelling. A prefix alone is
    // no key. The gem and count prices begin with the same letters as the coin prices but have a
    // kind of their own.
    const Case cases[] = {
        {"QIM_PLAYER_COIN", SaveValueKind::Decimal},
        {"QIM_PLAYER_LEVEL", SaveValueKind::Int},
        {"QIM_LIST_PLANES", SaveValueKind::Text},
        {"QIM_LIST_PLANES_UNREADABLE_5", SaveValueKind::Text},
        {"QIM_LIST_PLANES_UNREADABLE_6", std::nullopt},
        {"QIM_PLANE_PRICE_0", SaveValueKind::Decimal},
        {"QIM_PLANE_PRICE_34", SaveValueKind::Decimal},
        {"QIM_PLANE_PRICE_35", std::nullopt},
        {"QIM_PLANE_PRICE_07", std::nullopt},
        {"QIM_PLANE_PRICE_", std::nullopt},
        {"QIM_PLANE_PRICE_COUNT12", SaveValueKind::Int},
        {"QIM_PLANE_PRICE_GEM_12", SaveValueKind::Int},
        {"QIM_PLANE_PRICE_GEM_x", std::nullopt},
        {"GameServiceBoard_mergeroll.endless", SaveValueKind::Text},
        {"GameServiceBoard_", std::nullopt},
        {"mergeroll.prefs", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveKeyKind(c.key), c.kind) << c.key;
}

// Builds an importable text from the values with this file's own encoder and checksum, without
// going through Export.
std::string Imported(const PrefMap& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = v;
    return WithChecksum("mergeroll-save:1:" + Base64Url(j.dump()));
}

// Every key has a limit of its kind; a save holding more than the game ever writes is refused with
// the key that holds it, and a text far longer than any save is not even decoded.
TEST(SaveTransferTest, AValueOrACountBeyondWhatPlayReachesIsRefusedWithItsKey) {
    PrefMap leaderboards = PlayedSave();
    // Each entry is small and valid by itself; it is their number that goes too far. The refusal
    // therefore names the group, with a star, instead of a single key.
    for (int i = 0; i < 10000; ++i) leaderboards["GameServiceBoard_b" + std::to_string(i)] = "[]";
    struct Case {
        const char* what;
        std::string text;
        Problem problem;
        std::string badKey;
    };
    // The board is 288,002 characters long, and its text still fits the cap, so it is decoded and
    // refused by its key. The megabyte of language name grows by a third in base64 and passes the
    // cap, so no key is named. The last text is not a save at all, yet it is called too large,
    // which shows that the length is judged first.
    const Case cases[] = {
        {"a board of 8,000 units", Imported({{"QIM_LIST_PLANES", std::string(8000 * 36, ' ') + "{}"}}),
         Problem::OverLimit, "QIM_LIST_PLANES"},
        {"a set-aside board as long", Imported({{"QIM_LIST_PLANES_UNREADABLE_3", std::string(20000, 'x')}}),
         Problem::OverLimit, "QIM_LIST_PLANES_UNREADABLE_3"},
        {"a language name of a megabyte", Imported({{"QIM_LANGUAGE", std::string(1 << 20, 'e')}}),
         Problem::TooLarge, ""},
        {"a gift date of 100 characters", Imported({{"LastFreeGiftDate", std::string(100, '1')}}),
         Problem::OverLimit, "LastFreeGiftDate"},
        {"10,000 leaderboards", Imported(leaderboards), Problem::OverLimit, "GameServiceBoard_*"},
        {"4 MB of anything", std::string(4 << 20, 'm'), Problem::TooLarge, ""},
    };
    for (const Case& c : cases) {
        const auto result = SaveTransfer::Check(c.text);
        EXPECT_EQ(result.problem, c.problem) << c.what << ": " << SaveTransfer::ProblemName(result.problem);
        EXPECT_EQ(result.badKey, c.badKey) << c.what;
        EXPECT_TRUE(result.values.empty()) << c.what;
        EXPECT_STRNE(SaveTransfer::ProblemKey(result.problem), "") << c.what;
    }

    // A save with every key of the table at its limit (and every group full) is still taken: the
    // limits leave room for all the game writes, and the whole text stays within the cap.
    PrefMap full;
    for (const std::string& key : SaveKeyNames()) {
        // Text keys are filled to their limit. The others get the smallest 32-bit number, the
        // longest text such a number can have. Keys that an import may not set are left out,
        // because they would not come back and the final comparison would fail.
        const auto rule = SaveKeyRuleOf(key);
        ASSERT_TRUE(rule) << key;
        if (rule->fromImport)
            full[key] = rule->kind == SaveValueKind::Text ? std::string(rule->maxChars, 'x') : "-2147483648";
    }
    // A group has one rule for all its entries, so the rule of index 0 gives the length for each
    // of them.
    for (const SaveKeyGroup& g : SaveKeyGroups())
        for (size_t i = 0; i < g.maxEntries; ++i)
            full[g.prefix + std::to_string(i)] = std::string(SaveKeyRuleOf(g.prefix + "0")->maxChars, 'x');
    const std::string text = SaveTransfer::Export(full);
    // If a limit in the key table is raised, this is the check that tells whether the cap on the
    // whole text still leaves room.
    EXPECT_LE(text.size(), MAX_SAVE_TEXT_CHARS);
    const auto result = SaveTransfer::Check(text);
    EXPECT_TRUE(result.Ok()) << SaveTransfer::ProblemName(result.problem) << " " << result.badKey;
    EXPECT_EQ(result.values, full);
}

// The sibling games' promotion links come with the build: a shared save cannot plant one.
TEST(SaveTransferTest, KeysOnlyTheBuildWritesAreNotTakenFromAnImport) {
    PrefMap save = PlayedSave();
    save["QIM_NEW_GAME_URL_VARNOLY"] = "https://example.com/not-ours";
    save["QIM_NEW_GAME_URL_KELTRIM"] = "https://example.com/nor-this";
    const auto result = SaveTransfer::Check(SaveTransfer::Export(save));
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.values, PlayedSave()) << "the rest of the save is taken";
    // The keys left out are reported to the caller, here in alphabetical order and not in the
    // order they were added.
    EXPECT_EQ(result.notTaken,
              (std::vector<std::string>{"QIM_NEW_GAME_URL_KELTRIM", "QIM_NEW_GAME_URL_VARNOLY"}));
    // The third link is not in the save above, so its rule is checked directly.
    for (const char* key :
         {"QIM_NEW_GAME_URL_VARNOLY", "QIM_NEW_GAME_URL_OSQUEN", "QIM_NEW_GAME_URL_KELTRIM"})
        EXPECT_FALSE(SaveKeyRuleOf(key)->fromImport) << key;
    EXPECT_TRUE(SaveKeyRuleOf("QIM_PLAYER_COIN")->fromImport);
}

TEST(SaveTransferTest, TheSummaryReadsFiguresThroughTheStoresChecks) {
    Logger log;
    // The three figures are the player level, the coins and the highest unlocked level. An empty
    // save reads as 1, 200 and 1.
    EXPECT_EQ(SaveTransfer::Summarize({}, log), (SaveTransfer::Summary{1, 200, 1})) << "a fresh save";
    EXPECT_EQ(SaveTransfer::Summarize(PlayedSave(), log), (SaveTransfer::Summary{7, 987654321012, 12}));
    // An edit with a recomputed checksum passes the text's checks; its figures still read as the
    // game reads a stored save: below the range as the default, above it as the top.
    const PrefMap edited = {
        {"QIM_PLAYER_COIN", "-500"}, {"QIM_PLAYER_LEVEL", "999"}, {"QIM_UNLOCK_PLANE_LEVEL", "80"}};
    ASSERT_TRUE(SaveTransfer::Check(SaveTransfer::Export(edited)).Ok());
    // Level 999 comes down to 31 and unlock level 80 to 35, the tops of their ranges. The coins,
    // at -500, are below theirs and read as the default of 200.
    EXPECT_EQ(SaveTransfer::Summarize(edited, log), (SaveTransfer::Summary{31, 200, 35}));
}

}  // namespace
}  // namespace mr

// Every stored key holding each of a list of hostile texts: the game still starts, plays a while,
// saves, and the damage stays in that one key.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/MergeDataManager.h"
#include "data/SaveKeys.h"
#include "runner/EndPanel.h"
#include "support/GameSession.h"

namespace mr {
namespace {

struct Hostile {
    const char* name;
    std::string text;
};

const std::vector<Hostile>& HostileTexts() {
    static const std::vector<Hostile> texts = {
        {"empty", ""},
        {"spaces", "   "},
        {"letters", "abc"},
        {"NaN", "NaN"},
        {"inf", "inf"},
        {"minus inf", "-inf"},
        {"1e309", "1e309"},
        {"int64 max", "9223372036854775807"},
        {"int64 min", "-9223372036854775808"},
        {"minus one", "-1"},
        {"minus a million", "-1000000"},
        {"10 MB", std::string(10 * 1024 * 1024, '7')},
        {"deep JSON", std::string(100000, '[') + std::string(100000, ']')},
    };
    return texts;
}

// Every key of the save's key table, and a key of each of its groups under the name the game gives
// it (the leaderboard of Endless scores).
std::vector<std::string> StoredKeys() {
    std::vector<std::string> keys = SaveKeyNames();
    for (const SaveKeyGroup& g : SaveKeyGroups()) keys.push_back(g.prefix + EndPanel::ENDLESS_LEADERBOARD);
    return keys;
}

// A save from the middle of a game: a board of several units on six places, prices that have
// risen, and every other value away from its default, so a value read as its default shows.
const PrefMap& MidGameSave() {
    static const PrefMap save = [] {
        PrefMap s;
        testing::GameSession g({.save = &s, .seed = 3});
        const char* values[] = {
            "QIM_PLAYER_COIN 5000000",
            "QIM_PLAYER_GEM 37",
            "QIM_PLAYER_EXP 300",
            "QIM_PLAYER_LEVEL 4",
            "QIM_NUMPLACE 6",
            "QIM_UNLOCK_PLANE_LEVEL 3",
            "QIM_CURR_PLANE 2",
            "QIM_PASS_LEVEL_POINT 12",
            "QIM_GAME_LEVEL 7",
            "QIM_SKILL_POINT 4",
            "QIM_SKILL_SPEED_LEVEL 3",
            "QIM_SKILL_FILL_LEVEL 2",
            "QIM_SKILL_COIN_LEVEL 5",
            "ENDLESS_PLAY_NUM 2",
            "BATTLE_PLAY_NUM 4",
            "BATTLE_PLAY_LEVEL 5",
            "BATTLE_PLAY_LEVEL_STAR 2",
            "BATTLE_STAR_NUM 14",
            "QIM_VIBRATION 1",
            "QIM_BATTERY_SAVE 1",
            "QIM_DOWNLOAD_VARNOLY 1",
            "HIGHSCORE 250",
            "QIM_RUN_GOLD_COIN 40",
            "MutePreference 1",
            "MusicPreference 1",
            "QIM_LANGUAGE en",
            "TotalSpinsCount 3",
            "LastFreeSpinDate 134432352000000000",
            "QIM_PLANE_PRICE_GEM_5 13",
            "QIM_PLANE_PRICE_COUNT5 1",
            "QIM_PLANE_PRICE_12 900000000",
        };
        for (const char* v : values) g.Do(std::string("set ") + v);
        g.Do("reload");
        for (int i = 0; i < 4; ++i) g.Do("tap BuyPlaneClick");
        g.Do("wait 10");
        g.app->Quit();
        return s;
    }();
    return save;
}

constexpr double SCENE_SECONDS = 3.2;

struct Outcome {
    PrefMap saved;
    int64_t coinsAtQuit = 0;
    size_t logBytes = 0;
};

// Starts the game on `save`, plays a few seconds (with a scene reload in it, as a run's end does) and
// leaves. Every unit earns in each scene (first after 1 to 3 s), the board saves at most once a second,
// and everything a stored value drives is read at the start of a scene: a longer play shows nothing
// more.
Outcome PlayAWhile(PrefMap save) {
    Outcome o;
    {
        testing::GameSession g({.save = &save, .seed = 8});
        g.Do("wait " + std::to_string(SCENE_SECONDS));
        g.Do("reload");
        g.Do("wait " + std::to_string(SCENE_SECONDS));
        const auto d = g.Dump();
        EXPECT_EQ(d["state"], "Prepare") << "back on the board";
        EXPECT_EQ(d["dialogs"].front(), "MergePanel");
        o.coinsAtQuit = d["coins"];
        g.app->Quit();
        for (const auto& l : g.app->Log().Lines()) o.logBytes += l.text.size();
    }
    o.saved = std::move(save);
    return o;
}

// Keys whose stored value another key's value drives by design.
const std::multimap<std::string, std::string> DRIVES = {
    // An unreadable gift time restarts the gift timer, which counts one more gift; the unit of that
    // box earns in the play.
    {"LastFreeGiftDate", "TotalGiftsCount"},
    {"LastFreeGiftDate", "QIM_PLAYER_COIN"},
    // ... and that gift lands on the board as a box.
    {"LastFreeGiftDate", "QIM_LIST_PLANES"},
    // An unreadable day of the last daily reset counts as a new day, which restores today's plays.
    {"GetDailyGiftDay", "ENDLESS_PLAY_NUM"},
    {"GetDailyGiftDay", "BATTLE_PLAY_NUM"},
    // A board text that does not restore whole is kept aside under its own key, and so is a board
    // whose units stand on places a damaged place count leaves out.
    {"QIM_LIST_PLANES", "QIM_LIST_PLANES_UNREADABLE"},
    // The units that did not restore earn nothing in the play.
    {"QIM_LIST_PLANES", "QIM_PLAYER_COIN"},
    {"QIM_NUMPLACE", "QIM_LIST_PLANES_UNREADABLE"},
};

// Faults found by this test that belong to the board's own code, each with the keys it damages. The
// test expects each still to show: once one is fixed, the test says so and its entry goes.
struct KnownFault {
    const char* key;
    const char* damages;  // a key that changes, or "saving" when the coins are no longer saved
    const char* why;
};
const KnownFault KNOWN_BOARD_FAULTS[] = {
    {"QIM_NUMPLACE", "QIM_LIST_PLANES",
     "a place count that reads as the default 4 drops the units stored on the places past it, and the "
     "next save loses them"},
    {"QIM_NUMPLACE", "QIM_PLAYER_COIN", "the same: the lost units earn nothing in the play"},
};

bool IsKnownFault(const std::string& key, const std::string& damages) {
    for (const auto& f : KNOWN_BOARD_FAULTS)
        if (key == f.key && damages == f.damages) return true;
    return false;
}

bool Drives(const std::string& key, const std::string& other) {
    auto [b, e] = DRIVES.equal_range(key);
    for (auto it = b; it != e; ++it)
        if (it->second == other) return true;
    return false;
}

std::optional<std::string> Stored(const PrefMap& m, const std::string& key) {
    auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

std::string Shown(const PrefMap& m, const std::string& key) {
    auto it = m.find(key);
    if (it == m.end()) return "(absent)";
    return QuoteForLog(it->second);
}

struct HostileSaveTest : ::testing::TestWithParam<size_t> {};

TEST_P(HostileSaveTest, EveryKeyTakesItAndTheRestOfTheSaveIsUntouched) {
    const Hostile& hostile = HostileTexts()[GetParam()];
    const PrefMap& base = MidGameSave();
    static const Outcome baseline = PlayAWhile(base);
    ASSERT_EQ(baseline.saved.at("QIM_PLAYER_COIN"), std::to_string(baseline.coinsAtQuit));
    std::set<std::pair<std::string, std::string>> knownSeen;

    for (const std::string& key : StoredKeys()) {
        SCOPED_TRACE(key + " = " + QuoteForLog(hostile.text));
        PrefMap save = base;
        save[key] = hostile.text;
        const Outcome o = PlayAWhile(save);

        const auto coins = o.saved.find("QIM_PLAYER_COIN");
        const bool saved = coins != o.saved.end() && coins->second == std::to_string(o.coinsAtQuit);
        if (IsKnownFault(key, "saving")) {
            knownSeen.insert({key, "saving"});
            EXPECT_FALSE(saved) << "fixed? remove it from KNOWN_BOARD_FAULTS";
        } else {
            EXPECT_TRUE(saved) << "the coins earned were not saved (" << o.coinsAtQuit << " at the end)";
        }

        std::set<std::string> keys;
        for (const auto& [k, v] : baseline.saved) keys.insert(k);
        for (const auto& [k, v] : o.saved) keys.insert(k);
        for (const std::string& other : keys) {
            if (other == key || Drives(key, other)) continue;
            const bool same = Stored(o.saved, other) == Stored(baseline.saved, other);
            if (IsKnownFault(key, other)) {
                knownSeen.insert({key, other});
                EXPECT_FALSE(same) << other << ": fixed? remove it from KNOWN_BOARD_FAULTS";
            } else {
                EXPECT_TRUE(same) << other << " went from " << Shown(baseline.saved, other) << " to "
                                  << Shown(o.saved, other);
            }
        }
        EXPECT_LT(o.logBytes, 64u * 1024) << "the log holds copies of the stored text";
    }
    for (const auto& f : KNOWN_BOARD_FAULTS)
        EXPECT_TRUE(knownSeen.count({f.key, f.damages})) << f.key << " / " << f.damages << " was not tried";
}

INSTANTIATE_TEST_SUITE_P(, HostileSaveTest, ::testing::Range<size_t>(0, HostileTexts().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (char c : std::string(HostileTexts()[info.param].name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace mr

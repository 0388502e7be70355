#include "data/SaveKeys.h"

#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "data/MergeDataManager.h"
#include "engine/Prefs.h"

namespace mr {

namespace {

struct KeyRule {
    const char* key;
    SaveValueKind kind;
    // The longest value the game writes under the key, with room to spare (SaveKeys.h).
    size_t maxChars;
    // False for a key only the build or the game itself writes: an import never sets it.
    bool fromImport = true;
};

constexpr SaveValueKind INT = SaveValueKind::Int, DECIMAL = SaveValueKind::Decimal,
                        TEXT = SaveValueKind::Text;

// Lengths by what the game writes: a number is at most 20 characters ("-9223372036854775808"); a
// date or a count kept as text is a number or a short date; a board holds at most 12 records of
// about 50 characters (BOARD_CHARS leaves room for the spaces and quoted numbers of other builds);
// a table of characters, themes or achievements has a few dozen short entries; a leaderboard keeps
// 10 scores; a link is a short https address.
constexpr size_t NUMBER_CHARS = 32, SHORT_TEXT_CHARS = 64, BOARD_CHARS = 16 * 1024, TABLE_CHARS = 8 * 1024,
                 LINK_CHARS = 2048, LIST_CHARS = 16 * 1024;

// Keys stored under their own name.
constexpr std::array EXACT = {
    // The board's economy.
    KeyRule{"QIM_PLAYER_COIN", DECIMAL, NUMBER_CHARS},
    KeyRule{"QIM_PLAYER_GEM", INT, NUMBER_CHARS},
    KeyRule{"QIM_PLAYER_EXP", DECIMAL, NUMBER_CHARS},
    KeyRule{"QIM_PLAYER_LEVEL", INT, NUMBER_CHARS},
    KeyRule{"QIM_NUMPLACE", INT, NUMBER_CHARS},
    KeyRule{"QIM_UNLOCK_PLANE_LEVEL", INT, NUMBER_CHARS},
    KeyRule{"QIM_CURR_PLANE", INT, NUMBER_CHARS},
    KeyRule{"QIM_PASS_LEVEL_POINT", INT, NUMBER_CHARS},
    // The board itself, a copy of one that could not be read, and the time away.
    KeyRule{"QIM_LIST_PLANES", TEXT, BOARD_CHARS},
    KeyRule{"QIM_LIST_PLANES_UNREADABLE", TEXT, BOARD_CHARS},
    KeyRule{"QIM_LIST_PLANES_UNREADABLE_2", TEXT, BOARD_CHARS},
    KeyRule{"QIM_LIST_PLANES_UNREADABLE_3", TEXT, BOARD_CHARS},
    KeyRule{"QIM_LIST_PLANES_UNREADABLE_4", TEXT, BOARD_CHARS},
    KeyRule{"QIM_LIST_PLANES_UNREADABLE_5", TEXT, BOARD_CHARS},
    KeyRule{"LastFreeGiftDate", TEXT, SHORT_TEXT_CHARS},
    KeyRule{"TotalGiftsCount", TEXT, SHORT_TEXT_CHARS},
    KeyRule{"LatestDeviceTime", TEXT, SHORT_TEXT_CHARS},
    // The runner and its skills.
    KeyRule{"QIM_GAME_LEVEL", INT, NUMBER_CHARS},
    KeyRule{"QIM_SKILL_POINT", INT, NUMBER_CHARS},
    KeyRule{"QIM_SKILL_SPEED_LEVEL", INT, NUMBER_CHARS},
    KeyRule{"QIM_SKILL_FILL_LEVEL", INT, NUMBER_CHARS},
    KeyRule{"QIM_SKILL_COIN_LEVEL", INT, NUMBER_CHARS},
    KeyRule{"ENDLESS_PLAY_NUM", INT, NUMBER_CHARS},
    KeyRule{"BATTLE_PLAY_NUM", INT, NUMBER_CHARS},
    KeyRule{"BATTLE_PLAY_LEVEL", INT, NUMBER_CHARS},
    KeyRule{"BATTLE_PLAY_LEVEL_STAR", INT, NUMBER_CHARS},
    KeyRule{"BATTLE_STAR_NUM", INT, NUMBER_CHARS},
    KeyRule{"QIM_RUN_GOLD_COIN", INT, NUMBER_CHARS},
    KeyRule{"HIGHSCORE", INT, NUMBER_CHARS},
    // Characters, themes, daily timers and the wheel.
    KeyRule{"QIM_CHARACTER_DATA", TEXT, TABLE_CHARS},
    KeyRule{"QIM_CURRENT_CHARACTER", TEXT, SHORT_TEXT_CHARS},
    KeyRule{"CharacterAds", TEXT, TABLE_CHARS},
    KeyRule{"QIM_HEROES_SEEN", INT, NUMBER_CHARS},
    KeyRule{"GameTheme", TEXT, TABLE_CHARS},
    KeyRule{"GetDailyGiftDay", TEXT, SHORT_TEXT_CHARS},
    KeyRule{"LastFreeSpinDate", TEXT, SHORT_TEXT_CHARS},
    KeyRule{"TotalSpinsCount", TEXT, SHORT_TEXT_CHARS},
    KeyRule{"PrizeStage", INT, NUMBER_CHARS},
    // Settings.
    KeyRule{"QIM_VIBRATION", INT, NUMBER_CHARS},
    KeyRule{"QIM_BATTERY_SAVE", INT, NUMBER_CHARS},
    KeyRule{"QIM_LANGUAGE", TEXT, SHORT_TEXT_CHARS},
    KeyRule{"MusicPreference", INT, NUMBER_CHARS},
    KeyRule{"MutePreference", INT, NUMBER_CHARS},
    KeyRule{"RemindersOn", INT, NUMBER_CHARS},
    KeyRule{"ScheduledReminders", TEXT, LIST_CHARS},
    // Tutorials.
    KeyRule{"TutorialMergeStep", INT, NUMBER_CHARS},
    KeyRule{"TutorialGameStep", INT, NUMBER_CHARS},
    KeyRule{"TutorialEndless", INT, NUMBER_CHARS},
    KeyRule{"TutorialBattle", INT, NUMBER_CHARS},
    KeyRule{"TutorialSell", INT, NUMBER_CHARS},
    KeyRule{"TutorialGiftBox", INT, NUMBER_CHARS},
    KeyRule{"TutorialBoost", INT, NUMBER_CHARS},
    KeyRule{"TutorialSkill", INT, NUMBER_CHARS},
    KeyRule{"TutorialTicket", INT, NUMBER_CHARS},
    // Services: the rate prompt, support tickets, the device's game service, sibling games.
    KeyRule{"appraise", INT, NUMBER_CHARS},
    KeyRule{"SupportTicketIDs", TEXT, LIST_CHARS},
    KeyRule{"GameServiceAchievements", TEXT, TABLE_CHARS},
    KeyRule{"QIM_DOWNLOAD_VARNOLY", INT, NUMBER_CHARS},
    KeyRule{"QIM_DOWNLOAD_OSQUEN", INT, NUMBER_CHARS},
    KeyRule{"QIM_DOWNLOAD_KELTRIM", INT, NUMBER_CHARS},
    // The sibling games' promotion links come with the build: a shared save must not plant a link
    // the air-drop dialog would offer as the game's own.
    KeyRule{"QIM_NEW_GAME_URL_VARNOLY", TEXT, LINK_CHARS, false},
    KeyRule{"QIM_NEW_GAME_URL_OSQUEN", TEXT, LINK_CHARS, false},
    KeyRule{"QIM_NEW_GAME_URL_KELTRIM", TEXT, LINK_CHARS, false},
};

// Keys made of a prefix and a unit level index (0 to 34, decimal without leading zeros). Longer
// prefixes first: "QIM_PLANE_PRICE_" is also the start of "QIM_PLANE_PRICE_GEM_".
constexpr std::array INDEXED = {
    KeyRule{MergeDataManager::KEY_PLANE_PRICE_GEM, INT, NUMBER_CHARS},
    KeyRule{MergeDataManager::KEY_PLANE_PRICE_COUNT, INT, NUMBER_CHARS},
    KeyRule{MergeDataManager::KEY_PLANE_PRICE, DECIMAL, NUMBER_CHARS},
};

// Keys made of a prefix and any name (a leaderboard's scores by its id): the build names one
// leaderboard, so a handful is all play can reach.
struct GroupRule {
    KeyRule rule;
    size_t maxEntries;
    size_t maxNameChars;
};
constexpr std::array NAMED = {
    GroupRule{{"GameServiceBoard_", TEXT, 2048}, 8, 64},
};

bool IsLevelIndex(const std::string& text) {
    if (text.empty() || text.size() > 2 || (text.size() == 2 && text[0] == '0')) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::stoi(text) < MergeDataManager::UnlockPlaneMaxLevel;
}

const GroupRule* GroupOf(const std::string& key) {
    for (const GroupRule& g : NAMED) {
        const size_t n = std::strlen(g.rule.key);
        if (key.size() > n && key.compare(0, n, g.rule.key) == 0) return &g;
    }
    return nullptr;
}

std::optional<SaveKeyRule> RuleOf(const KeyRule& r) {
    return SaveKeyRule{r.kind, r.maxChars, r.fromImport};
}

}  // namespace

std::optional<SaveKeyRule> SaveKeyRuleOf(const std::string& key) {
    for (const KeyRule& r : EXACT)
        if (key == r.key) return RuleOf(r);
    for (const KeyRule& r : INDEXED) {
        const size_t n = std::strlen(r.key);
        if (key.compare(0, n, r.key) == 0) return IsLevelIndex(key.substr(n)) ? RuleOf(r) : std::nullopt;
    }
    if (const GroupRule* g = GroupOf(key))
        return key.size() - std::strlen(g->rule.key) <= g->maxNameChars ? RuleOf(g->rule) : std::nullopt;
    return std::nullopt;
}

std::optional<SaveValueKind> SaveKeyKind(const std::string& key) {
    const auto rule = SaveKeyRuleOf(key);
    return rule ? std::optional(rule->kind) : std::nullopt;
}

std::vector<std::string> SaveKeyNames() {
    std::vector<std::string> keys;
    for (const KeyRule& r : EXACT) keys.push_back(r.key);
    for (const KeyRule& r : INDEXED)
        for (int i = 0; i < MergeDataManager::UnlockPlaneMaxLevel; ++i)
            keys.push_back(r.key + std::to_string(i));
    return keys;
}

std::vector<SaveKeyGroup> SaveKeyGroups() {
    std::vector<SaveKeyGroup> groups;
    for (const GroupRule& g : NAMED) groups.push_back({g.rule.key, g.maxEntries});
    return groups;
}

std::vector<SaveLimitBreach> SaveLimitBreaches(const PrefMap& values) {
    std::vector<SaveLimitBreach> out;
    std::vector<size_t> entries(NAMED.size());
    for (const auto& [key, value] : values) {
        const auto rule = SaveKeyRuleOf(key);
        if (!rule) continue;
        if (value.size() > rule->maxChars) {
            out.push_back({key,
                           std::to_string(value.size()) + " characters, beyond the " +
                               std::to_string(rule->maxChars) + " the game writes there",
                           ""});
        } else if (const GroupRule* g = GroupOf(key)) {
            const size_t i = static_cast<size_t>(g - NAMED.data());
            if (++entries[i] > g->maxEntries)
                out.push_back({key,
                               "one more of " + std::string(g->rule.key) + "* than the " +
                                   std::to_string(g->maxEntries) + " the game keeps",
                               g->rule.key});
        }
    }
    return out;
}

bool SaveValueFits(SaveValueKind kind, const std::string& value) {
    switch (kind) {
        case SaveValueKind::Int: {
            const auto v = ParseInt64(value);
            return v && *v >= INT_MIN && *v <= INT_MAX;
        }
        case SaveValueKind::Decimal:
            return ParseInt64(value).has_value();
        case SaveValueKind::Text:
            return true;
    }
    return false;
}

}  // namespace mr

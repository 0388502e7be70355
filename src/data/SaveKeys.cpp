#include "data/SaveKeys.h"

#include <array>
#include <climits>
#include <cstring>

#include "data/MergeDataManager.h"
#include "engine/Prefs.h"

namespace mr {

namespace {

struct KeyRule {
    const char* key;
    SaveValueKind kind;
};

constexpr SaveValueKind INT = SaveValueKind::Int, DECIMAL = SaveValueKind::Decimal,
                        TEXT = SaveValueKind::Text;

// Keys stored under their own name.
constexpr std::array EXACT = {
    // The board's economy.
    KeyRule{"QIM_PLAYER_COIN", DECIMAL},
    KeyRule{"QIM_PLAYER_GEM", INT},
    KeyRule{"QIM_PLAYER_EXP", DECIMAL},
    KeyRule{"QIM_PLAYER_LEVEL", INT},
    KeyRule{"QIM_NUMPLACE", INT},
    KeyRule{"QIM_UNLOCK_PLANE_LEVEL", INT},
    KeyRule{"QIM_CURR_PLANE", INT},
    KeyRule{"QIM_PASS_LEVEL_POINT", INT},
    // The board itself, a copy of one that could not be read, and the time away.
    KeyRule{"QIM_LIST_PLANES", TEXT},
    KeyRule{"QIM_LIST_PLANES_UNREADABLE", TEXT},
    KeyRule{"QIM_LIST_PLANES_UNREADABLE_2", TEXT},
    KeyRule{"QIM_LIST_PLANES_UNREADABLE_3", TEXT},
    KeyRule{"QIM_LIST_PLANES_UNREADABLE_4", TEXT},
    KeyRule{"QIM_LIST_PLANES_UNREADABLE_5", TEXT},
    KeyRule{"LastFreeGiftDate", TEXT},
    KeyRule{"TotalGiftsCount", TEXT},
    KeyRule{"LatestDeviceTime", TEXT},
    // The runner and its skills.
    KeyRule{"QIM_GAME_LEVEL", INT},
    KeyRule{"QIM_SKILL_POINT", INT},
    KeyRule{"QIM_SKILL_SPEED_LEVEL", INT},
    KeyRule{"QIM_SKILL_FILL_LEVEL", INT},
    KeyRule{"QIM_SKILL_COIN_LEVEL", INT},
    KeyRule{"ENDLESS_PLAY_NUM", INT},
    KeyRule{"BATTLE_PLAY_NUM", INT},
    KeyRule{"BATTLE_PLAY_LEVEL", INT},
    KeyRule{"BATTLE_PLAY_LEVEL_STAR", INT},
    KeyRule{"BATTLE_STAR_NUM", INT},
    KeyRule{"QIM_RUN_GOLD_COIN", INT},
    KeyRule{"HIGHSCORE", INT},
    // Characters, themes, daily timers and the wheel.
    KeyRule{"QIM_CHARACTER_DATA", TEXT},
    KeyRule{"QIM_CURRENT_CHARACTER", TEXT},
    KeyRule{"CharacterAds", TEXT},
    KeyRule{"QIM_HEROES_SEEN", INT},
    KeyRule{"GameTheme", TEXT},
    KeyRule{"GetDailyGiftDay", TEXT},
    KeyRule{"LastFreeSpinDate", TEXT},
    KeyRule{"TotalSpinsCount", TEXT},
    KeyRule{"PrizeStage", INT},
    // Settings.
    KeyRule{"QIM_VIBRATION", INT},
    KeyRule{"QIM_BATTERY_SAVE", INT},
    KeyRule{"QIM_LANGUAGE", TEXT},
    KeyRule{"MusicPreference", INT},
    KeyRule{"MutePreference", INT},
    KeyRule{"RemindersOn", INT},
    KeyRule{"ScheduledReminders", TEXT},
    // Tutorials.
    KeyRule{"TutorialMergeStep", INT},
    KeyRule{"TutorialGameStep", INT},
    KeyRule{"TutorialEndless", INT},
    KeyRule{"TutorialBattle", INT},
    // Services: the rate prompt, support tickets, the device's game service, sibling games.
    KeyRule{"appraise", INT},
    KeyRule{"SupportTicketIDs", TEXT},
    KeyRule{"GameServiceAchievements", TEXT},
    KeyRule{"QIM_DOWNLOAD_VARNOLY", INT},
    KeyRule{"QIM_DOWNLOAD_OSQUEN", INT},
    KeyRule{"QIM_DOWNLOAD_KELTRIM", INT},
    KeyRule{"QIM_NEW_GAME_URL_VARNOLY", TEXT},
    KeyRule{"QIM_NEW_GAME_URL_OSQUEN", TEXT},
    KeyRule{"QIM_NEW_GAME_URL_KELTRIM", TEXT},
};

// Keys made of a prefix and a unit level index (0 to 34, decimal without leading zeros). Longer
// prefixes first: "QIM_PLANE_PRICE_" is also the start of "QIM_PLANE_PRICE_GEM_".
constexpr std::array INDEXED = {
    KeyRule{MergeDataManager::KEY_PLANE_PRICE_GEM, INT},
    KeyRule{MergeDataManager::KEY_PLANE_PRICE_COUNT, INT},
    KeyRule{MergeDataManager::KEY_PLANE_PRICE, DECIMAL},
};

// Keys made of a prefix and any name (a leaderboard's scores by its id).
constexpr std::array NAMED = {
    KeyRule{"GameServiceBoard_", TEXT},
};

bool IsLevelIndex(const std::string& text) {
    if (text.empty() || text.size() > 2 || (text.size() == 2 && text[0] == '0')) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::stoi(text) < MergeDataManager::UnlockPlaneMaxLevel;
}

}  // namespace

std::optional<SaveValueKind> SaveKeyKind(const std::string& key) {
    for (const KeyRule& r : EXACT)
        if (key == r.key) return r.kind;
    for (const KeyRule& r : INDEXED) {
        const size_t n = std::strlen(r.key);
        if (key.compare(0, n, r.key) == 0)
            return IsLevelIndex(key.substr(n)) ? std::optional(r.kind) : std::nullopt;
    }
    for (const KeyRule& r : NAMED) {
        const size_t n = std::strlen(r.key);
        if (key.size() > n && key.compare(0, n, r.key) == 0) return r.kind;
    }
    return std::nullopt;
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

#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace mr {

namespace level_tables {
// Rows of Level n: 30..50 by fives for levels 1-5, 60..75 for 6-9, then +5 every three levels
// to level 21, +5 every four levels to 195 at levels 98-101, and 200 up to level 255.
constexpr std::array<int, 255> MakeLevelTargetLength() {
    std::array<int, 255> t{};
    constexpr int FIRST[9] = {30, 35, 40, 45, 50, 60, 65, 70, 75};
    for (int n = 1; n <= 255; ++n) {
        int v;
        if (n <= 9)
            v = FIRST[n - 1];
        else if (n <= 21)
            v = 80 + 5 * ((n - 10) / 3);
        else if (n <= 101)
            v = 100 + 5 * ((n - 22) / 4);
        else
            v = 200;
        t[n - 1] = v;
    }
    return t;
}

// Rows of a Battle by total stars (see the table in LevelDataManager).
constexpr std::array<int, 250> MakeBattleTargetLength() {
    std::array<int, 250> t{};
    for (int s = 1; s <= 250; ++s) {
        int v;
        if (s <= 4)
            v = 55 + 5 * s;
        else if (s <= 16)
            v = 80 + 5 * ((s - 5) / 3);
        else if (s <= 96)
            v = 100 + 5 * ((s - 17) / 4);
        else if (s <= 115)
            v = 200;
        else if (s <= 160)
            v = 210;
        else if (s <= 205)
            v = 220;
        else if (s <= 235)
            v = 230;
        else
            v = 240;
        t[s - 1] = v;
    }
    return t;
}

// Skill points per new unit level: 2 for levels 1-10, 3 for 11-20, 5 for 21-35.
constexpr std::array<int, 35> MakeSkillPointByLevel() {
    std::array<int, 35> t{};
    for (int l = 1; l <= 35; ++l) t[l - 1] = l <= 10 ? 2 : (l <= 20 ? 3 : 5);
    return t;
}
}  // namespace level_tables

// Everything about the runner that outlives a run: the reached level, skills and skill points,
// today's Endless and Battle tickets, the Battle rank and stars; plus the runner's tuning
// constants and tables. Every accessor reads or writes the preference store directly and every
// write flushes. Made once per application start (GameApp) and kept across scene reloads.
class LevelDataManager {
  public:
    // --- Tuning constants ----------------------------------------------------------------------
    static constexpr float OBSTACLE_FREQUENCY = 0.12f;            // base obstacle chance of a tile
    static constexpr float OBSTACLE_FREQUENCY_ADD = 0.006f;       // per level (Level) or star (Battle)
    static constexpr float OBSTACLE_FREQUENCY_MAX = 0.4f;         // cap
    static constexpr float HIDDEN_GROUND_FREQUENCY = 0.06f;       // base hidden-tile chance
    static constexpr float HIDDEN_GROUND_FREQUENCY_ADD = 0.004f;  // step
    static constexpr float HIDDEN_GROUND_FREQUENCY_MAX = 0.3f;    // cap
    static constexpr float TRAP_FREQUENCY = 0.05f;                // base trap chance
    static constexpr float TRAP_FREQUENCY_ADD = 0.004f;           // step
    static constexpr float TRAP_FREQUENCY_MAX = 0.35f;            // cap
    static constexpr float PLAYER_MOVING_SPEED = 0.3f;            // seconds per rolling step at start
    static constexpr float PLAYER_MOVING_SPEED_ADD = -0.001f;     // per level (Level) or star (Battle)
    static constexpr float PLAYER_MOVING_SPEED_MIN = 0.23f;       // fastest step time
    static constexpr float SKILL_SPEED_TIME_LEVEL_INIT = 2.0f;    // base of the invincibility time, s
    static constexpr float SKILL_SPEED_TIME_LEVEL_RATE = 0.1f;    // seconds per speed-skill step
    static constexpr int SKILL_SPEED_MAX_NUM = 50;                // highest speed-skill level
    static constexpr int SKILL_FILL_TIME_LEVEL_INIT = 1;          // base of the fill skill's value
    static constexpr int SKILL_FILL_TIME_LEVEL_RATE = 1;          // step of the fill skill's value
    static constexpr int SKILL_FILL_MAX_NUM = 20;                 // highest fill-skill level
    static constexpr int SKILL_COIN_TIME_LEVEL_INIT = 100;        // base of the coin bonus, percent
    static constexpr int SKILL_COIN_TIME_LEVEL_RATE = 1;          // percent per step; unit income rate
    static constexpr int VIDEO_ADS_UNLOCK_LEVEL_NUM = 5;          // video offers once GameLevel > 5
    static constexpr int ENDLESS_UNLOCK_LEVEL_NUM = 4;            // Endless opens once GameLevel > 4
    static constexpr int ENDLESS_MAX_PLAY_NUM = 3;                // Endless tickets per day
    static constexpr int BATTLE_UNLOCK_LEVEL_NUM = 2;             // Battle opens once GameLevel > 2
    static constexpr int BATTLE_MAX_PLAY_NUM = 5;                 // Battle tickets per day
    static constexpr float theMaxGetEnergyInBattle = 3.0f;        // energy chips that fill the bar
    static constexpr int BATTLE_MAX_PLAYERLEVEL = 21;             // number of Battle ranks

    // --- Tables (index = 1-based number - 1) ---------------------------------------------------
    // Tile rows of Level n up to and including the finish row.
    static constexpr std::array<int, 255> LEVEL_TARGET_LENGTH = level_tables::MakeLevelTargetLength();
    // Tile rows of a Battle by total stars.
    static constexpr std::array<int, 250> BATTLE_TARGET_LENGTH = level_tables::MakeBattleTargetLength();
    // Skill points for reaching a new unit level on the board.
    static constexpr std::array<int, 35> SKILL_POINT_BY_LEVEL = level_tables::MakeSkillPointByLevel();
    // Star thresholds of the Battle ranks: rank r covers totals above entry r-1 up to entry r.
    static constexpr std::array<int, 22> LEVEL_STAR_NUM = {0,  3,  6,  9,  12, 15, 18, 22, 26, 30, 34,
                                                           39, 44, 49, 54, 59, 64, 69, 74, 79, 84, 100};
    // Localisation keys of the rank names, rank 1 first.
    static constexpr std::array<const char*, 21> Battle_Player_Level = {
        "Bronze_3",  "Bronze_2",  "Bronze_1",  "Silver_3",  "Silver_2",  "Silver_1",  "Gold_4",
        "Gold_3",    "Gold_2",    "Gold_1",    "Platnum_5", "Platnum_4", "Platnum_3", "Platnum_2",
        "Platnum_1", "Diamond_5", "Diamond_4", "Diamond_3", "Diamond_2", "Diamond_1", "Challenger Division",
    };

    // --- Stored keys ---------------------------------------------------------------------------
    static constexpr const char* KEY_GAME_LEVEL = "QIM_GAME_LEVEL";
    static constexpr const char* KEY_SKILL_POINT = "QIM_SKILL_POINT";
    static constexpr const char* KEY_SKILL_SPEED_LEVEL = "QIM_SKILL_SPEED_LEVEL";
    static constexpr const char* KEY_SKILL_FILL_LEVEL = "QIM_SKILL_FILL_LEVEL";
    static constexpr const char* KEY_SKILL_COIN_LEVEL = "QIM_SKILL_COIN_LEVEL";
    static constexpr const char* KEY_ENDLESS_PLAY_NUM = "ENDLESS_PLAY_NUM";
    static constexpr const char* KEY_BATTLE_PLAY_NUM = "BATTLE_PLAY_NUM";
    static constexpr const char* KEY_BATTLE_PLAY_LEVEL = "BATTLE_PLAY_LEVEL";
    static constexpr const char* KEY_BATTLE_PLAY_LEVEL_STAR = "BATTLE_PLAY_LEVEL_STAR";
    static constexpr const char* KEY_BATTLE_STAR_NUM = "BATTLE_STAR_NUM";

    LevelDataManager(PrefStore& prefs, Logger& log);

    // --- Stored values (a get returns the stored integer or its default; a set flushes) --------
    // The next Level-mode level, 1-based.
    int GameLevel() const;
    void SetGameLevel(int v);
    // Unspent skill points.
    int SkillPoint() const;
    void SetSkillPoint(int v);
    // Level of the speed skill.
    int SkillSpeedLevel() const;
    void SetSkillSpeedLevel(int v);
    // Level of the fill skill.
    int SkillFillLevel() const;
    void SetSkillFillLevel(int v);
    // Level of the coin skill.
    int SkillCoinLevel() const;
    void SetSkillCoinLevel(int v);
    // Endless tickets left today.
    int TodayEndlessPlayNum() const;
    void SetTodayEndlessPlayNum(int v);
    // Battle tickets left today.
    int TodayBattlePlayNum() const;
    void SetTodayBattlePlayNum(int v);
    // Battle rank, 1..21.
    int PlayerBattleLevel() const;
    void SetPlayerBattleLevel(int v);
    // Stars shown within the current rank.
    int PlayerBattleLevelStarNum() const;
    void SetPlayerBattleLevelStarNum(int v);
    // Total Battle stars; also the Battle difficulty step.
    int PlayerBattleStarNum() const;
    void SetPlayerBattleStarNum(int v);

    // Updates stars and rank after a Battle: add >= 1 for a win, otherwise a loss.
    void AddPlayerStar(int add);

    // Rank of the current Battle opponent (set by the opponent search; not stored).
    int OtherPlayerBattleLevel = 0;

    // --- Table look-ups that never leave the tables ----------------------------------------------
    // Rows of Level `level`; levels past the table use its last entry, below 1 its first.
    static int LevelTargetLength(int level);
    // Rows of a Battle at `stars` total stars, clamped to the table like LevelTargetLength.
    static int BattleTargetLength(int stars);
    // Skill points for reaching unit level `unitLevel` (0 outside 1..35).
    static int SkillPointByLevel(int unitLevel);
    // Localisation key of rank `rank` (clamped to 1..21).
    static const char* BattleLevelKey(int rank);

    // --- Derived skill values (k = stored skill level, or character number - 1) -----------------
    // Invincibility time of the speed skill in seconds.
    static float SpeedSkillTime(int k) {
        return SKILL_SPEED_TIME_LEVEL_INIT + SKILL_SPEED_TIME_LEVEL_RATE * k;
    }
    // Value of the fill skill.
    static int FillSkillValue(int k) { return SKILL_FILL_TIME_LEVEL_INIT + SKILL_FILL_TIME_LEVEL_RATE * k; }
    // Coin bonus of the coin skill in percent.
    static int CoinSkillBonus(int k) { return SKILL_COIN_TIME_LEVEL_INIT + SKILL_COIN_TIME_LEVEL_RATE * k; }

    // --- What the skills give a run, and what the skill screen says they give. A skill's first
    // level is the game's base (the chosen character's power time, one energy per chip, the plain
    // coin reward); each level above it adds one step.
    // Seconds of item invincibility for character number `character` (1-based) at speed level `speed`.
    static float PowerTime(int character, int speed) {
        const int steps = (std::max(character, 1) - 1) + (std::max(speed, 1) - 1);
        return SKILL_SPEED_TIME_LEVEL_INIT + static_cast<float>(steps) * SKILL_SPEED_TIME_LEVEL_RATE;
    }
    // Energy one chip gives the player's runner at fill level `fill`.
    static int EnergyPerChip(int fill) { return FillSkillValue(std::max(fill, 1) - 1); }
    // Share of a run's coin reward paid at coin level `coin`, in percent (the coin skill has no top).
    static int64_t CoinRewardPercent(int coin) {
        return static_cast<int64_t>(SKILL_COIN_TIME_LEVEL_INIT) +
               static_cast<int64_t>(SKILL_COIN_TIME_LEVEL_RATE) *
                   (static_cast<int64_t>(std::max(coin, 1)) - 1);
    }
    // `reward` coins at `percent` percent, saturating; exactly `reward` at 100.
    static int64_t ApplyCoinPercent(int64_t reward, int64_t percent);

    // Gem price of the next upgrade from each skill level.
    static int SpeedGemPrice(int level) { return level + 5; }
    static int FillGemPrice(int level) { return level < 10 ? level : level / 5 + 8; }
    static int CoinGemPrice(int level) { return level + 5; }
    // A skill point is there and `gems` pay for one skill that is below its maximum.
    bool CanUpgradeSkillWithGems(int64_t gems) const;

  private:
    // The stored integer inside lo..hi, else `def` (logged once).
    int Get(const char* key, int lo, int hi, int def) const;
    void Set(const char* key, int v);

    PrefStore& prefs_;
    Logger& log_;
};

}  // namespace mr

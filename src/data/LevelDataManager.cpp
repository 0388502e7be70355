/*
 * Keeps the runner's lasting progress as integers in the preference store and works out battle
 * ranks, track lengths and skill rewards from it. Reads go through one range check, while writes
 * store the value as given and flush it. No progress value is cached here, so each getter sees the
 * latest write. After a battle, the star total, the rank and the stars within the rank are updated
 * together; the look-ups confine their index before touching a table.
 */
#include "data/LevelDataManager.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "data/SaturatingMath.h"
#include "data/StoredRange.h"

namespace mr {

namespace {}

LevelDataManager::LevelDataManager(PrefStore& prefs, Logger& log) : prefs_(prefs), log_(log) {}

// The default serves both a missing key and a value outside lo..hi, which is replaced rather than
// clamped: a stored speed level of 51 reads back as 1, not 50.
int LevelDataManager::Get(const char* key, int lo, int hi, int def) const {
    return static_cast<int>(InStoredRange(log_, key, prefs_.GetInt(key, def), lo, hi, def));
}

void LevelDataManager::Set(const char* key, int v) {
    prefs_.SetInt(key, v);
    prefs_.Flush();
}

int LevelDataManager::GameLevel() const {
    return Get(KEY_GAME_LEVEL, 1, INT_MAX, 1);
}
void LevelDataManager::SetGameLevel(int v) {
    Set(KEY_GAME_LEVEL, v);
}
int LevelDataManager::SkillPoint() const {
    return Get(KEY_SKILL_POINT, 0, INT_MAX, 0);
}
void LevelDataManager::SetSkillPoint(int v) {
    Set(KEY_SKILL_POINT, v);
}
int LevelDataManager::SkillSpeedLevel() const {
    return Get(KEY_SKILL_SPEED_LEVEL, 1, SKILL_SPEED_MAX_NUM, 1);
}
void LevelDataManager::SetSkillSpeedLevel(int v) {
    Set(KEY_SKILL_SPEED_LEVEL, v);
}
int LevelDataManager::SkillFillLevel() const {
    return Get(KEY_SKILL_FILL_LEVEL, 1, SKILL_FILL_MAX_NUM, 1);
}
void LevelDataManager::SetSkillFillLevel(int v) {
    Set(KEY_SKILL_FILL_LEVEL, v);
}
int LevelDataManager::SkillCoinLevel() const {
    return Get(KEY_SKILL_COIN_LEVEL, 1, INT_MAX, 1);
}
void LevelDataManager::SetSkillCoinLevel(int v) {
    Set(KEY_SKILL_COIN_LEVEL, v);
}
// A fresh store starts with the full day's tickets, because the default is the maximum.
int LevelDataManager::TodayEndlessPlayNum() const {
    return Get(KEY_ENDLESS_PLAY_NUM, 0, ENDLESS_MAX_PLAY_NUM, ENDLESS_MAX_PLAY_NUM);
}
void LevelDataManager::SetTodayEndlessPlayNum(int v) {
    Set(KEY_ENDLESS_PLAY_NUM, v);
}
int LevelDataManager::TodayBattlePlayNum() const {
    return Get(KEY_BATTLE_PLAY_NUM, 0, BATTLE_MAX_PLAY_NUM, BATTLE_MAX_PLAY_NUM);
}
void LevelDataManager::SetTodayBattlePlayNum(int v) {
    Set(KEY_BATTLE_PLAY_NUM, v);
}
int LevelDataManager::PlayerBattleLevel() const {
    return Get(KEY_BATTLE_PLAY_LEVEL, 1, BATTLE_MAX_PLAYERLEVEL, 1);
}
void LevelDataManager::SetPlayerBattleLevel(int v) {
    Set(KEY_BATTLE_PLAY_LEVEL, v);
}
// The default of 1 agrees with a default total of 1 star at rank 1, where the threshold below is
// 0.
int LevelDataManager::PlayerBattleLevelStarNum() const {
    return Get(KEY_BATTLE_PLAY_LEVEL_STAR, 0, INT_MAX, 1);
}
void LevelDataManager::SetPlayerBattleLevelStarNum(int v) {
    Set(KEY_BATTLE_PLAY_LEVEL_STAR, v);
}
int LevelDataManager::PlayerBattleStarNum() const {
    return Get(KEY_BATTLE_STAR_NUM, 0, INT_MAX, 1);
}
void LevelDataManager::SetPlayerBattleStarNum(int v) {
    Set(KEY_BATTLE_STAR_NUM, v);
}

// A win adds one star however large add is. At rank 1, going from 3 to 4 stars passes threshold 3,
// so the rank becomes 2 with 1 star in it.
void LevelDataManager::AddPlayerStar(int add) {
    // The read keeps the rank inside 1..21, so it always indexes the thresholds.
    int rank = PlayerBattleLevel();
    int stars = PlayerBattleStarNum();
    if (add >= 1) {
        if (stars < std::numeric_limits<int>::max()) ++stars;
        SetPlayerBattleStarNum(stars);
        if (rank < BATTLE_MAX_PLAYERLEVEL && stars > LEVEL_STAR_NUM[rank]) SetPlayerBattleLevel(++rank);
    } else if (rank >= 7) {
        if (stars > std::numeric_limits<int>::min()) --stars;
        SetPlayerBattleStarNum(stars);
        // The upper threshold of the current rank: from Gold_4 on every loss drops one rank.
        if (stars < LEVEL_STAR_NUM[rank]) SetPlayerBattleLevel(--rank);
    } else if (PlayerBattleLevelStarNum() >= 1 && stars >= 2) {
        // Below rank 7 a loss never lowers the rank. At rank 3 with 7 stars it leaves 6, which is
        // 0 within the rank, so the next loss takes nothing.
        --stars;
        SetPlayerBattleStarNum(stars);
    }
    // Must come last, since it needs the rank and total after any change.
    SetPlayerBattleLevelStarNum(stars - LEVEL_STAR_NUM[rank - 1]);
}

int LevelDataManager::LevelTargetLength(int level) {
    const int n = static_cast<int>(LEVEL_TARGET_LENGTH.size());
    return LEVEL_TARGET_LENGTH[std::clamp(level, 1, n) - 1];
}

int LevelDataManager::BattleTargetLength(int stars) {
    const int n = static_cast<int>(BATTLE_TARGET_LENGTH.size());
    return BATTLE_TARGET_LENGTH[std::clamp(stars, 1, n) - 1];
}

// For example, 250 coins at 103 percent give 206 + 51 = 257, the fraction being dropped.
int64_t LevelDataManager::ApplyCoinPercent(int64_t reward, int64_t percent) {
    // Whole hundreds and the rest apart, so a large reward neither overflows nor loses its last digits.
    return SatAdd(SatMul(reward / 100, percent), SatMul(reward % 100, percent) / 100);
}

bool LevelDataManager::CanUpgradeSkillWithGems(int64_t gems) const {
    if (SkillPoint() <= 0) return false;
    const int s = SkillSpeedLevel(), f = SkillFillLevel(), c = SkillCoinLevel();
    // The coin skill has no maximum, so only its price is tested.
    return (s < SKILL_SPEED_MAX_NUM && gems >= SpeedGemPrice(s)) ||
           (f < SKILL_FILL_MAX_NUM && gems >= FillGemPrice(f)) || gems >= CoinGemPrice(c);
}

int LevelDataManager::SkillPointByLevel(int unitLevel) {
    // Outside the table the answer is 0 rather than the nearest entry, so unit level 36 grants no
    // points.
    if (unitLevel < 1 || unitLevel > static_cast<int>(SKILL_POINT_BY_LEVEL.size())) return 0;
    return SKILL_POINT_BY_LEVEL[unitLevel - 1];
}

const char* LevelDataManager::BattleLevelKey(int rank) {
    return Battle_Player_Level[std::clamp(rank, 1, BATTLE_MAX_PLAYERLEVEL) - 1];
}

}  // namespace mr

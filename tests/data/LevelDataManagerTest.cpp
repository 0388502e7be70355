/*
 * Checks the player's level, skill and battle figures: how they are stored, how they are read
 * back, and the tables and formulas computed from them. The fixture puts a LevelDataManager over a
 * preference store in memory, so a test can write through a setter and look at the saved text, or
 * plant a text and look at what the getter makes of it. Battle results go through AddPlayerStar,
 * which moves rank, total stars and stars in the rank together. The tables and formulas are static
 * and are tested by value, mostly at the edges of their ranges.
 */
#include "data/LevelDataManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

namespace mr {
namespace {

struct LevelDataTest : ::testing::Test {
    Logger log;
    // Not owned: the store below owns the backend, so this pointer is good only while prefs lives.
    MemoryPrefBackend* backend = nullptr;
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<LevelDataManager> ld;

    void SetUp() override {
        auto b = std::make_unique<MemoryPrefBackend>();
        // The raw pointer has to be taken before the move, which leaves b empty.
        backend = b.get();
        prefs = std::make_unique<PrefStore>(std::move(b), log);
        ld = std::make_unique<LevelDataManager>(*prefs, log);
    }
    // Sets the three battle figures one by one without making them agree, so a test can start from
    // any state, including one that play would not produce.
    void SetRank(int rank, int total, int inRank) {
        ld->SetPlayerBattleLevel(rank);
        ld->SetPlayerBattleStarNum(total);
        ld->SetPlayerBattleLevelStarNum(inRank);
    }
};

TEST_F(LevelDataTest, FreshStore) {
    EXPECT_EQ(ld->GameLevel(), 1);
    EXPECT_EQ(ld->SkillPoint(), 0);
    EXPECT_EQ(ld->SkillSpeedLevel(), 1);
    EXPECT_EQ(ld->SkillFillLevel(), 1);
    EXPECT_EQ(ld->SkillCoinLevel(), 1);
    EXPECT_EQ(ld->TodayEndlessPlayNum(), 3);
    EXPECT_EQ(ld->TodayBattlePlayNum(), 5);
    EXPECT_EQ(ld->PlayerBattleLevel(), 1);
    EXPECT_EQ(ld->PlayerBattleLevelStarNum(), 1);
    EXPECT_EQ(ld->PlayerBattleStarNum(), 1);
    // A plain field, unlike the figures above that are read through getters.
    EXPECT_EQ(ld->OtherPlayerBattleLevel, 0);
}

TEST_F(LevelDataTest, EverySetGoesToDiskUnderItsKey) {
    using Setter = void (LevelDataManager::*)(int);
    struct {
        Setter set;
        const char* key;
    } cases[] = {
        {&LevelDataManager::SetGameLevel, "QIM_GAME_LEVEL"},
        {&LevelDataManager::SetSkillPoint, "QIM_SKILL_POINT"},
        {&LevelDataManager::SetSkillSpeedLevel, "QIM_SKILL_SPEED_LEVEL"},
        {&LevelDataManager::SetSkillFillLevel, "QIM_SKILL_FILL_LEVEL"},
        {&LevelDataManager::SetSkillCoinLevel, "QIM_SKILL_COIN_LEVEL"},
        {&LevelDataManager::SetTodayEndlessPlayNum, "ENDLESS_PLAY_NUM"},
        {&LevelDataManager::SetTodayBattlePlayNum, "BATTLE_PLAY_NUM"},
        {&LevelDataManager::SetPlayerBattleLevel, "BATTLE_PLAY_LEVEL"},
        {&LevelDataManager::SetPlayerBattleLevelStarNum, "BATTLE_PLAY_LEVEL_STAR"},
        {&LevelDataManager::SetPlayerBattleStarNum, "BATTLE_STAR_NUM"},
    };
    // Every setter gets a number of its own, 11 for the first up to 20 for the last, so a value
    // that landed under another setter's key would show.
    int v = 10;
    for (const auto& c : cases) {
        ((*ld).*(c.set))(++v);
        // Saved is empty until something has been written, and the next line dereferences it.
        ASSERT_TRUE(backend->Saved().has_value());
        EXPECT_EQ(backend->Saved()->at(c.key), std::to_string(v)) << c.key;
    }
    // Just the first and last figures are read back. Some of the others have narrower ranges: the
    // 16 written for the endless plays would read as 3.
    EXPECT_EQ(ld->GameLevel(), 11);
    EXPECT_EQ(ld->PlayerBattleStarNum(), 20);
}

TEST_F(LevelDataTest, StarsAndRanksAfterABattle) {
    // Total stars and stars in the rank move together. From rank 1 with 3 stars a win makes 4 in
    // all, which enters rank 2 as its first star. From rank 7 with 20 stars a loss makes 19 in all
    // and falls to rank 6 with 4 stars there. Below rank 7 a loss stops at the rank's floor, where
    // the total stays as well.
    struct Case {
        const char* what;
        int rank, total, inRank, add;
        int wantRank, wantTotal, wantInRank;
    } cases[] = {
        {"win passing the rank's top", 1, 3, 3, 1, 2, 4, 1},
        {"win inside the rank", 2, 4, 1, 1, 2, 5, 2},
        {"loss below Gold_4 keeps the rank", 2, 4, 1, -1, 2, 3, 0},
        {"loss at the rank's floor changes nothing", 2, 3, 0, -1, 2, 3, 0},
        {"fresh player's loss", 1, 1, 1, -1, 1, 1, 1},
        {"loss with two stars at rank 1", 1, 2, 2, -1, 1, 1, 1},
        {"win into Gold_4", 6, 18, 3, 1, 7, 19, 1},
        {"loss from Gold_4", 7, 20, 2, -1, 6, 19, 4},
        {"every loss from Gold_4 on drops a rank", 8, 23, 1, -1, 7, 22, 4},
        {"win into the top rank", 20, 84, 5, 1, 21, 85, 1},
        {"top rank keeps counting", 21, 100, 16, 1, 21, 101, 17},
        {"add of more than one counts as one win", 1, 1, 1, 5, 1, 2, 2},
        {"add of zero is a loss", 2, 5, 2, 0, 2, 4, 1},
    };
    for (const auto& c : cases) {
        // All three figures are overwritten for each case, so nothing carries over from the one
        // before.
        SetRank(c.rank, c.total, c.inRank);
        ld->AddPlayerStar(c.add);
        EXPECT_EQ(ld->PlayerBattleLevel(), c.wantRank) << c.what;
        EXPECT_EQ(ld->PlayerBattleStarNum(), c.wantTotal) << c.what;
        EXPECT_EQ(ld->PlayerBattleLevelStarNum(), c.wantInRank) << c.what;
    }
}

TEST_F(LevelDataTest, LossThenWinAtGold4ComesBack) {
    SetRank(7, 20, 2);
    ld->AddPlayerStar(-1);
    ld->AddPlayerStar(1);
    EXPECT_EQ(ld->PlayerBattleLevel(), 7);
    EXPECT_EQ(ld->PlayerBattleStarNum(), 20);
    // The loss leaves rank 6 with 19 stars in all, and the win brings 20. The count in the rank
    // must come back as 2, so entering a rank cannot simply restart it at 1.
    EXPECT_EQ(ld->PlayerBattleLevelStarNum(), 2);
}

TEST_F(LevelDataTest, EditedRankIsClampedBeforeItIndexesTheThresholds) {
    // Two ranks below the range and one above it. The stars are not checked, only that the
    // resulting rank is a usable one.
    for (int stored : {0, -3, 40}) {
        SetRank(stored, 30, 1);
        ld->AddPlayerStar(1);
        EXPECT_GE(ld->PlayerBattleLevel(), 1) << stored;
        EXPECT_LE(ld->PlayerBattleLevel(), 21) << stored;
    }
    EXPECT_TRUE(log.Contains("outside 1-21"));
}

TEST_F(LevelDataTest, LevelLengths) {
    // The pairs sit mostly on both sides of a step, as with 97 and 98, where the length goes from
    // 190 to 195. Level 0 reads as level 1, and levels past the last step stay at 200 rows.
    struct {
        int level, rows;
    } cases[] = {{1, 30},    {2, 35},    {5, 50},      {6, 60},   {9, 75},    {10, 80},
                 {12, 80},   {13, 85},   {18, 90},     {21, 95},  {22, 100},  {25, 100},
                 {26, 105},  {53, 135},  {97, 190},    {98, 195}, {101, 195}, {102, 200},
                 {255, 200}, {256, 200}, {10000, 200}, {0, 30}};
    for (const auto& c : cases) EXPECT_EQ(LevelDataManager::LevelTargetLength(c.level), c.rows) << c.level;
}

TEST_F(LevelDataTest, BattleLengths) {
    // The same kind of edges, counted by total stars: 115 still gives 200 rows and 116 gives 210.
    // No stars reads as one star, and from 236 on the length stays at 240.
    struct {
        int stars, rows;
    } cases[] = {{1, 60},    {2, 65},    {4, 75},    {5, 80},    {7, 80},    {8, 85},    {16, 95},
                 {17, 100},  {20, 100},  {21, 105},  {92, 190},  {93, 195},  {96, 195},  {97, 200},
                 {115, 200}, {116, 210}, {160, 210}, {161, 220}, {205, 220}, {206, 230}, {235, 230},
                 {236, 240}, {250, 240}, {251, 240}, {0, 60}};
    for (const auto& c : cases) EXPECT_EQ(LevelDataManager::BattleTargetLength(c.stars), c.rows) << c.stars;
    const auto& b = LevelDataManager::BATTLE_TARGET_LENGTH;
    // More stars must never make a battle shorter. The loop starts at 1 because each entry is
    // compared with the one before it.
    for (size_t i = 1; i < b.size(); ++i) EXPECT_GE(b[i], b[i - 1]) << i;
}

TEST_F(LevelDataTest, SkillPointsAndRankNames) {
    // Levels 1 to 10 give 2 points, 11 to 20 give 3 and 21 to 35 give 5. A level outside 1 to 35
    // gives none, unlike the lengths above, which fall back to the nearest end.
    struct {
        int level, points;
    } cases[] = {{1, 2}, {10, 2}, {11, 3}, {20, 3}, {21, 5}, {35, 5}, {0, 0}, {36, 0}};
    for (const auto& c : cases) EXPECT_EQ(LevelDataManager::SkillPointByLevel(c.level), c.points) << c.level;
    EXPECT_STREQ(LevelDataManager::BattleLevelKey(1), "Bronze_3");
    EXPECT_STREQ(LevelDataManager::BattleLevelKey(7), "Gold_4");
    EXPECT_STREQ(LevelDataManager::BattleLevelKey(21), "Challenger Division");
    // A rank past the last takes the name of the top rank.
    EXPECT_STREQ(LevelDataManager::BattleLevelKey(99), "Challenger Division");
    EXPECT_FLOAT_EQ(LevelDataManager::SpeedSkillTime(10), 3.0f);
    EXPECT_EQ(LevelDataManager::FillSkillValue(3), 4);
    EXPECT_EQ(LevelDataManager::CoinSkillBonus(34), 134);
}

TEST(LevelDataManagerTest, TheSkillsFirstLevelsAreTheBaseGameAndEachLevelAddsAStep) {
    EXPECT_EQ(LevelDataManager::EnergyPerChip(1), 1);
    EXPECT_EQ(LevelDataManager::EnergyPerChip(7), 7);
    EXPECT_EQ(LevelDataManager::EnergyPerChip(0), 1) << "below the first level reads as the first";
    EXPECT_EQ(LevelDataManager::CoinRewardPercent(1), 100);
    EXPECT_EQ(LevelDataManager::CoinRewardPercent(2), 101);
    // The sum is made in 64 bits, since 100 added to INT_MAX does not fit an int. The result is
    // 2147483746.
    EXPECT_EQ(LevelDataManager::CoinRewardPercent(INT_MAX), 100 + int64_t{INT_MAX} - 1)
        << "no wrap at the top";
    EXPECT_FLOAT_EQ(LevelDataManager::PowerTime(1, 1), 2.0f);
    // Levels 3 and 2 are together three steps above the first levels, and they add 0.3 to the base
    // time of 2.0.
    EXPECT_FLOAT_EQ(LevelDataManager::PowerTime(3, 2), 2.3f);
}

TEST(LevelDataManagerTest, ACoinShareIsExactAtAHundredPercentAndSaturatesAtTheTop) {
    // Fractions are dropped: 99 at 101 percent is 99.99 and pays 99. The largest reward at 100
    // percent must come back unchanged, although multiplying it by 100 first would overflow. Half
    // of it at 300 percent is past the top and pays the top.
    constexpr int64_t TOP = INT64_MAX;
    struct Case {
        int64_t reward, percent, paid;
    } cases[] = {
        {0, 150, 0},     {750, 100, 750},         {750, 150, 1125},    {99, 101, 99},
        {TOP, 100, TOP}, {TOP - 7, 100, TOP - 7}, {TOP / 2, 300, TOP}, {123456789, 1001, 1235802457}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelDataManager::ApplyCoinPercent(c.reward, c.percent), c.paid)
            << c.reward << " at " << c.percent;
}

TEST_F(LevelDataTest, StoredFiguresPlayCannotReachReadAsTheDefaultWithOneLogLine) {
    using Read = int (LevelDataManager::*)() const;
    struct Case {
        const char* key;
        const char* text;
        Read read;
        int expected;  // the default below the range, its top above, else the value itself
        bool logged;
    } cases[] = {
        {"QIM_GAME_LEVEL", "0", &LevelDataManager::GameLevel, 1, true},
        {"QIM_GAME_LEVEL", "-2147483648", &LevelDataManager::GameLevel, 1, true},
        {"QIM_GAME_LEVEL", "900", &LevelDataManager::GameLevel, 900, false},
        {"QIM_SKILL_POINT", "-1", &LevelDataManager::SkillPoint, 0, true},
        {"QIM_SKILL_POINT", "0", &LevelDataManager::SkillPoint, 0, false},
        {"QIM_SKILL_SPEED_LEVEL", "0", &LevelDataManager::SkillSpeedLevel, 1, true},
        {"QIM_SKILL_SPEED_LEVEL", "51", &LevelDataManager::SkillSpeedLevel, 50, true},
        {"QIM_SKILL_SPEED_LEVEL", "50", &LevelDataManager::SkillSpeedLevel, 50, false},
        {"QIM_SKILL_FILL_LEVEL", "-3", &LevelDataManager::SkillFillLevel, 1, true},
        {"QIM_SKILL_FILL_LEVEL", "21", &LevelDataManager::SkillFillLevel, 20, true},
        {"QIM_SKILL_COIN_LEVEL", "0", &LevelDataManager::SkillCoinLevel, 1, true},
        {"ENDLESS_PLAY_NUM", "-1", &LevelDataManager::TodayEndlessPlayNum, 3, true},
        {"ENDLESS_PLAY_NUM", "4", &LevelDataManager::TodayEndlessPlayNum, 3, true},
        {"ENDLESS_PLAY_NUM", "0", &LevelDataManager::TodayEndlessPlayNum, 0, false},
        {"BATTLE_PLAY_NUM", "-2147483648", &LevelDataManager::TodayBattlePlayNum, 5, true},
        {"BATTLE_PLAY_NUM", "6", &LevelDataManager::TodayBattlePlayNum, 5, true},
        {"BATTLE_PLAY_LEVEL", "0", &LevelDataManager::PlayerBattleLevel, 1, true},
        {"BATTLE_PLAY_LEVEL", "22", &LevelDataManager::PlayerBattleLevel, 21, true},
        {"BATTLE_PLAY_LEVEL", "21", &LevelDataManager::PlayerBattleLevel, 21, false},
        {"BATTLE_PLAY_LEVEL_STAR", "-1", &LevelDataManager::PlayerBattleLevelStarNum, 1, true},
        {"BATTLE_STAR_NUM", "-5", &LevelDataManager::PlayerBattleStarNum, 1, true},
        {"BATTLE_STAR_NUM", "0", &LevelDataManager::PlayerBattleStarNum, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // Cleared for each case so that the count below covers this case alone.
        log.Clear();
        // Written past the setters, the way an edited save file would bring it in.
        prefs->SetString(c.key, c.text);
        // Read twice on purpose: the second read must give the same figure without a second log
        // line. The next bad text under the same key is logged again, as the first two cases show.
        EXPECT_EQ((*ld.*c.read)(), c.expected);
        EXPECT_EQ((*ld.*c.read)(), c.expected);
        int lines = 0;
        for (const auto& l : log.Lines()) lines += l.text.find(c.key) != std::string::npos;
        EXPECT_EQ(lines, c.logged ? 1 : 0) << "one line however often it is read";
        // Leaves the store without the key, so each case has just its own bad figure in it.
        prefs->DeleteKey(c.key);
    }
}

TEST_F(LevelDataTest, StoredGarbageReadsAsTheDefault) {
    prefs->SetString("BATTLE_PLAY_NUM", "five");
    // The 5 is the default number of battle plays and not the word understood as a number, which
    // the log line confirms.
    EXPECT_EQ(ld->TodayBattlePlayNum(), 5);
    EXPECT_TRUE(log.Contains("BATTLE_PLAY_NUM"));
}

}  // namespace
}  // namespace mr

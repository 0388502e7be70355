/*
 * Checks the merge game's economy as MergeDataManager keeps it: coins, gems, experience, unlocked
 * level, unit prices and the choice of which level to offer for sale, plus the saturating
 * arithmetic underneath. Each test runs on a new in-memory store and can look past the manager at
 * what was really saved. The coin balance lives in memory, loaded by InitPlayerCoin and stored by
 * SavePlayerCoin, while the other figures are read from the store. Unit levels count from 1, but
 * the price getters, setters and keys use an index from 0, so level 7 is index 6.
 */
#include "data/MergeDataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "data/SaturatingMath.h"

namespace mr {
namespace {

constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t MIN = std::numeric_limits<int64_t>::min();

// `log` is declared before the store and the manager that refer to it, and so outlives them.
// `backend` is a view of the object that `prefs` owns.
struct MergeDataTest : ::testing::Test {
    Logger log;
    MemoryPrefBackend* backend = nullptr;
    std::unique_ptr<PrefStore> prefs;
    std::unique_ptr<MergeDataManager> md;

    void SetUp() override {
        auto b = std::make_unique<MemoryPrefBackend>();
        backend = b.get();
        prefs = std::make_unique<PrefStore>(std::move(b), log);
        md = std::make_unique<MergeDataManager>(*prefs, log);
    }
    // What the backend holds on "disk" for a key (empty when absent).
    std::string Saved(const std::string& key) const {
        // Before the first flush there is no saved map to search, and that reads the same as an
        // absent key.
        if (!backend->Saved()) return "";
        auto it = backend->Saved()->find(key);
        return it == backend->Saved()->end() ? "" : it->second;
    }
    // Buys one unit of `level` the way the purchase path does; returns the price paid.
    int64_t Buy(int level) {
        // Currency and price are both taken before ApplyPurchase, which raises the price and the
        // count for the next unit.
        const bool gems = md->IsGemPlane(level);
        const int64_t price = md->GetPlanePrice(level);
        md->ApplyPurchase(level, price, gems);
        return price;
    }
};

TEST_F(MergeDataTest, FreshInstallReadsTheStartingEconomy) {
    EXPECT_EQ(md->PlayerCoin(), 0);  // nothing in memory before the merge manager loads it
    md->InitPlayerCoin();
    EXPECT_EQ(md->PlayerCoin(), 200);
    EXPECT_EQ(md->PlayerGem(), 1);
    EXPECT_EQ(md->PlayerEXP(), 0);
    EXPECT_EQ(md->PlayerLevel(), 1);
    EXPECT_EQ(md->NumOfPlaces(), 4);
    EXPECT_EQ(md->UnlockPlaneLevel(), 1);
    EXPECT_EQ(md->CurrentPlane(), 1);
    EXPECT_EQ(md->PassLevelPoint(), 10);
    // Untouched prices come from the base tables, one entry for each of the 35 unit levels, with
    // index 0 for level 1.
    for (int i = 0; i < 35; ++i) {
        EXPECT_EQ(md->GetPriceCoin(i), MergeDataManager::BASE_PRICE_ALL[i]) << i;
        EXPECT_EQ(md->GetPriceGem(i), MergeDataManager::BASE_PRICE_GEM[i]) << i;
        EXPECT_EQ(md->GetPriceCoinCount(i), 0) << i;
    }
    EXPECT_EQ(md->COIN_SPEED_UP + md->IS_COIN_SPEED_UP + md->COIN_SPEED_UP_5X + md->PLANE_AUTO_MERGE +
                  md->IS_PLANE_AUTO_MERGE + md->SHOW_AIR_DROP_TIMES + md->DROP_4X_GIFTBOX +
                  md->DROP_BATTLE_GIFTBOX,
              0);
    EXPECT_FALSE(md->IS_AIR_DROP_EFFECT);
    // An absent key is normal on a new install, so falling back to a default must not log. Only
    // unusable stored text does.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MergeDataTest, TablesFollowTheirRules) {
    const auto& exp = MergeDataManager::BASE_PLANE_EXP;
    EXPECT_EQ(exp[0], 1);
    EXPECT_EQ(exp[1], 4);
    // Doubles from 16 at index 2. The 64-bit literal matters because index 34 gives 16 << 32,
    // which no longer fits in 32 bits.
    for (int i = 2; i < 35; ++i) EXPECT_EQ(exp[i], int64_t{16} << (i - 2)) << i;
    const auto& lv = MergeDataManager::BASE_LEVEL_EXP;
    EXPECT_EQ(lv[0], 5);
    // Each player level needs three times the experience of the last: 5, 15, 45 and so on.
    for (size_t i = 1; i < lv.size(); ++i) EXPECT_EQ(lv[i], 3 * lv[i - 1]) << i;
    EXPECT_EQ(MergeDataManager::BASE_PRICE_RATE[19], 270008388608LL);
    EXPECT_EQ(MergeDataManager::BASE_PRICE_ALL[34], 8598000000000000000LL);
    EXPECT_EQ(MergeDataManager::BASE_PLANE_EARN[34], 320000000000LL);
    EXPECT_EQ(MergeDataManager::BASE_PRICE_GEM[36], 260);
    EXPECT_EQ(MergeDataManager::DROP_PLANE_LEVEL[35], 25);
    EXPECT_EQ(MergeDataManager::LEVEL_REWARD_GEM[34], 180);
    // Prices must rise strictly from level to level, while neighbouring unlock levels may share a
    // drop level, hence GT for one and GE for the other.
    for (int i = 1; i < 35; ++i) {
        EXPECT_GT(MergeDataManager::BASE_PRICE_ALL[i], MergeDataManager::BASE_PRICE_ALL[i - 1]) << i;
        EXPECT_GE(MergeDataManager::DROP_PLANE_LEVEL[i], MergeDataManager::DROP_PLANE_LEVEL[i - 1]) << i;
    }
}

TEST_F(MergeDataTest, ValuesGoUnderTheirKeysAndEveryWriteIsOnDisk) {
    md->SetPlayerCoin(123456789012345LL);
    // SetPlayerCoin changes only the balance in memory; this call puts it on disk.
    md->SavePlayerCoin();
    md->SetPlayerGem(42);
    md->SetPlayerEXP(9000000000LL);
    md->SetPlayerLevel(3);
    md->SetNumOfPlaces(6);
    md->SetUnlockPlaneLevel(12);
    md->SetCurrentPlane(2);
    md->SetPassLevelPoint(11);
    md->SetPriceCoin(0, 110);
    // Takes only an index and adds one purchase, so the count goes from 0 to 1.
    md->SetPriceCoinCount(34);
    struct {
        const char* key;
        const char* text;
    } expected[] = {
        {"QIM_PLAYER_COIN", "123456789012345"},
        {"QIM_PLAYER_GEM", "42"},
        {"QIM_PLAYER_EXP", "9000000000"},
        {"QIM_PLAYER_LEVEL", "3"},
        {"QIM_NUMPLACE", "6"},
        {"QIM_UNLOCK_PLANE_LEVEL", "12"},
        {"QIM_CURR_PLANE", "2"},
        {"QIM_PASS_LEVEL_POINT", "11"},
        {"QIM_PLANE_PRICE_0", "110"},
        {"QIM_PLANE_PRICE_COUNT34", "1"},
    };
    for (const auto& e : expected) EXPECT_EQ(Saved(e.key), e.text) << e.key;
    // Nothing is left pending, so each of these calls either flushed itself or was followed by one
    // that did.
    EXPECT_FALSE(prefs->Dirty());
}

TEST_F(MergeDataTest, CoinBalanceIsStoredOnlyBySave) {
    md->InitPlayerCoin();
    md->AddPlayerCoin(50);
    EXPECT_EQ(md->PlayerCoin(), 250);
    EXPECT_EQ(Saved("QIM_PLAYER_COIN"), "");
    md->SetPlayerGem(2);  // another flushed write does not carry the in-memory balance
    EXPECT_EQ(Saved("QIM_PLAYER_COIN"), "");
    md->SavePlayerCoin();
    EXPECT_EQ(Saved("QIM_PLAYER_COIN"), "250");
    // The 1 is never saved, so InitPlayerCoin replaces it with the stored 250.
    md->SetPlayerCoin(1);
    md->InitPlayerCoin();
    EXPECT_EQ(md->PlayerCoin(), 250);
}

TEST_F(MergeDataTest, GemPriceWaitsForTheNextFlushedWrite) {
    // The new gem price is readable at once but stays pending in the store. The count written
    // below flushes everything pending, the gem price with it.
    md->SetPriceGem(2, 7);
    EXPECT_EQ(md->GetPriceGem(2), 7);
    EXPECT_EQ(Saved("QIM_PLANE_PRICE_GEM_2"), "");
    EXPECT_TRUE(prefs->Dirty());
    md->SetPriceCoinCount(2);
    EXPECT_EQ(Saved("QIM_PLANE_PRICE_GEM_2"), "7");
}

// The unit is chosen before rounding, so 999999 is 999.999 thousand and shows as 1000.00k, not
// 1.00m. Beyond q there is no further unit and the number grows instead. Negative figures are
// written out in full, down to the lowest 64-bit value, which has no positive counterpart to
// format.
TEST_F(MergeDataTest, ShortFigures) {
    struct {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-5, "-5"},
        {-1000000, "-1000000"},
        {999, "999"},
        {1000, "1.00k"},
        {1500, "1.50k"},
        {999999, "1000.00k"},
        {1000000, "1.00m"},
        {1250000, "1.25m"},
        {1234567, "1.23m"},
        {1000000000, "1.00b"},
        {4598000000000LL, "4.60t"},
        {1000000000000000LL, "1.00q"},
        {8598000000000000000LL, "8598.00q"},
        {MAX, "9223.37q"},
        {MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(MergeDataManager::GetPriceFormat(c.value), c.text) << c.value;
    md->SetPriceCoin(4, 46130);
    // Index 4 is level 5, and the stored price is formatted rather than the base one.
    EXPECT_EQ(md->GetPriceCoinFormat(4), "46.13k");
}

TEST_F(MergeDataTest, BuyLevelWithUntouchedPrices) {
    // At base prices the lowest level compared is the cheapest way to the candidate. With level 10
    // unlocked the candidate is 6 and the comparison starts four levels below it, at 2, which is
    // 10 - 8.
    for (int u = 1; u <= 35; ++u) {
        md->SetUnlockPlaneLevel(u);
        EXPECT_EQ(md->GetTheCurrentBuyPlaneLevel(), u <= 9 ? 1 : u - 8) << "highest level " << u;
    }
}

TEST_F(MergeDataTest, BuyLevelComparesTheCostOfMakingTheCandidate) {
    md->SetUnlockPlaneLevel(10);  // candidate 6: 1500×16, 4800×8, 14880×4, 46130×2 against 143000
    // A level k steps below the candidate needs 2^k units to merge up to it. Level 2 costs 1500 ×
    // 16 = 24000, against 38400, 59520 and 92260 for levels 3 to 5 and 143000 for the candidate
    // itself.
    EXPECT_EQ(md->GetTheCurrentBuyPlaneLevel(), 2);
    md->SetPriceCoin(1, 2400);  // 2400×16 == 4800×8: the lower level keeps its place
    EXPECT_EQ(md->GetTheCurrentBuyPlaneLevel(), 2);
    // One coin more makes 2401 × 16 = 38416, just over the 38400 of level 3.
    md->SetPriceCoin(1, 2401);
    EXPECT_EQ(md->GetTheCurrentBuyPlaneLevel(), 3);
    // Every lower level exactly as dear as the candidate: the candidate wins the tie.
    md->SetPriceCoin(1, 143000 / 16 + 1);
    // These three divide evenly: 17875 × 8, 35750 × 4 and 71500 × 2 are each 143000. Level 2
    // needed the + 1 because 143000 / 16 is cut to 8937, and 8937 × 16 = 142992 would have
    // undercut the candidate.
    md->SetPriceCoin(2, 143000 / 8);
    md->SetPriceCoin(3, 143000 / 4);
    md->SetPriceCoin(4, 143000 / 2);
    EXPECT_EQ(md->GetTheCurrentBuyPlaneLevel(), 6);
}

TEST_F(MergeDataTest, BuyLevelCandidateDropsAtTheGemThreshold) {
    md->SetPriceCoin(0, 1000000);  // level 1 never cheaper
    md->SetPriceCoin(1, 1000000);
    md->SetUnlockPlaneLevel(5);
    // Level 3 at its base price of 4800 beats both of the dear levels below it.
    EXPECT_EQ(md->GetTheCurrentBuyPlaneLevel(), 3);
    md->SetUnlockPlaneLevel(6);
    // Unlocking one level more lowers the answer: level 3 is still just as cheap, but is no longer
    // among the levels compared. Level 2 wins because two units of level 1 would cost 2000000
    // against its 1000000.
    EXPECT_EQ(md->GetTheCurrentBuyPlaneLevel(), 2);
    md->SetUnlockPlaneLevel(3);
    // Only level 1 is left to offer, however dear it is.
    EXPECT_EQ(md->GetTheCurrentBuyPlaneLevel(), 1);
}

TEST_F(MergeDataTest, BuyLevelStaysInsideTheTablesForAnEditedSave) {
    for (const char* stored : {"99", "-4", "0"}) {
        // Written as raw text, since an edited save does not pass through the setter. The result
        // indexes the price tables, so it has to be from 1 to 35 whatever is stored.
        prefs->SetString("QIM_UNLOCK_PLANE_LEVEL", stored);
        const int level = md->GetTheCurrentBuyPlaneLevel();
        EXPECT_GE(level, 1) << stored;
        EXPECT_LE(level, 35) << stored;
    }
}

TEST_F(MergeDataTest, CoinPricesRiseWithEachPurchase) {
    std::vector<int64_t> paid;
    for (int k = 0; k < 6; ++k) paid.push_back(Buy(1));
    // The steps are 10, 13, 16, 19 and 22: the level's rate of 10, plus 3 for each purchase
    // already made.
    EXPECT_EQ(paid, (std::vector<int64_t>{100, 110, 123, 139, 158, 180}));
    EXPECT_EQ(md->GetPriceCoinCount(0), 6);

    md->SetUnlockPlaneLevel(20);  // level 10 is still sold for coins
    for (int n = 0; n < 5; ++n) Buy(10);
    const int64_t n = 5;
    // The closed form of those steps. The rate is added n times and the extra 0 + 1 + ... + (n -
    // 1) times, which is 10 for n = 5. For level 1 it gives 100 + 50 + 30 = 180, the sixth price
    // above.
    EXPECT_EQ(md->GetPriceCoin(9), MergeDataManager::BASE_PRICE_ALL[9] +
                                       n * MergeDataManager::BASE_PRICE_RATE[9] +
                                       MergeDataManager::BASE_PRICE_RATE_ADD[9] * n * (n - 1) / 2);
}

TEST_F(MergeDataTest, GemPurchasesShareTheCount) {
    md->SetUnlockPlaneLevel(10);
    struct {
        int level;
        bool gems;
    } currency[] = {{6, false}, {7, true}, {10, true}, {1, false}};
    // With level 10 unlocked, level 6 is the last one sold for coins and 7 to 10 cost gems. With
    // level 5 unlocked, even the highest level still costs coins.
    for (const auto& c : currency) EXPECT_EQ(md->IsGemPlane(c.level), c.gems) << c.level;
    md->SetUnlockPlaneLevel(5);
    EXPECT_FALSE(md->IsGemPlane(5));

    md->SetUnlockPlaneLevel(10);
    EXPECT_EQ(Buy(7), 10);  // gem price of level 7
    EXPECT_EQ(md->GetPriceGem(6), 15);
    // Paying with gems raises the gem price and the count but leaves the coin price at its base.
    EXPECT_EQ(md->GetPriceCoin(6), MergeDataManager::BASE_PRICE_ALL[6]);
    EXPECT_EQ(md->GetPriceCoinCount(6), 1);
    // A later coin purchase of that level grows with the shared count.
    md->ApplyPurchase(7, MergeDataManager::BASE_PRICE_ALL[6], false);
    // The gem purchase already counted as one, so this step is the rate plus one extra. With
    // separate counts it would be the rate alone.
    EXPECT_EQ(md->GetPriceCoin(6), MergeDataManager::BASE_PRICE_ALL[6] +
                                       MergeDataManager::BASE_PRICE_RATE[6] +
                                       MergeDataManager::BASE_PRICE_RATE_ADD[6]);
    EXPECT_EQ(Saved("QIM_PLANE_PRICE_GEM_6"), "15");  // flushed with the count
}

TEST_F(MergeDataTest, CoinsAndPricesSaturateAtTheTopOfTheRange) {
    // The top level's next price would be 9.798e18.
    Buy(35);
    // The sum would pass the 64-bit limit of about 9.223e18, so the price stops at MAX instead of
    // wrapping to a negative one.
    EXPECT_EQ(md->GetPriceCoin(34), MAX);
    EXPECT_EQ(Saved("QIM_PLANE_PRICE_34"), "9223372036854775807");
    Buy(35);  // and it stays there, whatever the count adds
    EXPECT_EQ(md->GetPriceCoin(34), MAX);

    md->SetPlayerCoin(MAX - 10);
    // MAX - 10 + 11 is one too many and stops at MAX. Below, MIN + 1 - 5 stops at MIN in the same
    // way.
    EXPECT_EQ(md->AddPlayerCoin(11), MAX);
    EXPECT_EQ(md->AddPlayerCoin(MAX), MAX);
    md->SetPlayerCoin(MIN + 1);
    EXPECT_EQ(md->AddPlayerCoin(-5), MIN);

    // This product still fits and must come out exact; the next one is far past the range and ends
    // at MAX.
    EXPECT_EQ(SatMul(MergeDataManager::BASE_PLANE_EARN[34], 4800), 1536000000000000LL);
    EXPECT_EQ(SatMul(MergeDataManager::BASE_PLANE_EARN[34], MAX / 1000), MAX);
    EXPECT_EQ(SatMul(-3, MAX), MIN);
    EXPECT_EQ(SatMulSeconds(MergeDataManager::BASE_PLANE_EARN[34], 1e12), MAX);
    EXPECT_EQ(SatMulSeconds(100, 2.5), 250);
    // NaN has no place in the range and becomes 0.
    EXPECT_EQ(SatFromDouble(std::nan("")), 0);
    // This is 2^63, one more than MAX. Converting it to int64_t without a range check would be
    // undefined behaviour.
    EXPECT_EQ(SatFromDouble(9223372036854775808.0), MAX);
    EXPECT_EQ(SatFromDouble(-1e30), MIN);
    EXPECT_EQ(SatSub(MIN, 1), MIN);

    // A stored figure beyond the range (an older save, a hand edit) reads as the range's end.
    prefs->SetString("QIM_PLAYER_COIN", "99999999999999999999");
    md->InitPlayerCoin();
    EXPECT_EQ(md->PlayerCoin(), MAX);
    EXPECT_TRUE(log.Contains("QIM_PLAYER_COIN"));
}

TEST_F(MergeDataTest, StoredGarbageReadsAsTheDefaultAndIsLogged) {
    // Each row stores text that is not a whole number and reads it through a function, because the
    // getters differ in return type and some take an index.
    struct {
        const char* key;
        const char* text;
        std::function<int64_t(MergeDataManager&)> read;
        int64_t expected;
    } cases[] = {
        {"QIM_PLAYER_COIN", "lots",
         [](MergeDataManager& m) {
             // PlayerCoin returns the balance in memory, so without this call the stored text
             // would not be read at all.
             m.InitPlayerCoin();
             return m.PlayerCoin();
         },
         200},
        {"QIM_PLAYER_EXP", "1e5", [](MergeDataManager& m) { return m.PlayerEXP(); }, 0},
        {"QIM_PLAYER_GEM", "x", [](MergeDataManager& m) { return int64_t{m.PlayerGem()}; }, 1},
        {"QIM_PLANE_PRICE_3", "12,5", [](MergeDataManager& m) { return m.GetPriceCoin(3); }, 14880},
        {"QIM_PLANE_PRICE_GEM_3", "", [](MergeDataManager& m) { return int64_t{m.GetPriceGem(3)}; }, 4},
        {"QIM_PLANE_PRICE_COUNT3", "two", [](MergeDataManager& m) { return int64_t{m.GetPriceCoinCount(3)}; },
         0},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so a line about the key can come only from this row's text.
        log.Clear();
        prefs->SetString(c.key, c.text);
        EXPECT_EQ(c.read(*md), c.expected) << c.key;
        EXPECT_TRUE(log.Contains(c.key)) << c.key;
    }
}

TEST_F(MergeDataTest, StoredFiguresPlayCannotReachReadAsTheDefaultWithOneLogLine) {
    using Read = std::function<int64_t(MergeDataManager&)>;
    // The balance has to be loaded from the store on each read, unlike the other figures, whose
    // getters go there themselves.
    const Read coins = [](MergeDataManager& m) {
        m.InitPlayerCoin();
        return m.PlayerCoin();
    };
    const Read gems = [](MergeDataManager& m) { return int64_t{m.PlayerGem()}; };
    const Read exp = [](MergeDataManager& m) { return m.PlayerEXP(); };
    const Read level = [](MergeDataManager& m) { return int64_t{m.PlayerLevel()}; };
    const Read places = [](MergeDataManager& m) { return int64_t{m.NumOfPlaces()}; };
    const Read unlock = [](MergeDataManager& m) { return int64_t{m.UnlockPlaneLevel()}; };
    const Read price0 = [](MergeDataManager& m) { return m.GetPriceCoin(0); };
    const Read price34 = [](MergeDataManager& m) { return m.GetPriceCoin(34); };
    const Read gemPrice0 = [](MergeDataManager& m) { return int64_t{m.GetPriceGem(0)}; };
    const Read gemPrice5 = [](MergeDataManager& m) { return int64_t{m.GetPriceGem(5)}; };
    const Read count3 = [](MergeDataManager& m) { return int64_t{m.GetPriceCoinCount(3)}; };
    const char* MIN_TEXT = "-9223372036854775808";
    // A figure below its range reads as the default and one above as the top: 3 places give 4, and
    // 13 give 12. Coins of -99999999999999999999 leave the 64-bit range as well as falling below
    // zero, yet must still give 200 and a single log line. Zero is accepted for coins, gems and
    // level 1's gem price, but not for a coin price or the gem price at index 5.
    struct Case {
        const char* key;
        const char* text;
        const Read& read;
        int64_t expected;  // the default below the range, its top above, else the value itself
        bool logged;
    } cases[] = {
        {"QIM_PLAYER_COIN", "-1", coins, 200, true},
        {"QIM_PLAYER_COIN", MIN_TEXT, coins, 200, true},
        {"QIM_PLAYER_COIN", "-99999999999999999999", coins, 200, true},
        {"QIM_PLAYER_COIN", "0", coins, 0, false},
        {"QIM_PLAYER_COIN", "9223372036854775807", coins, MAX, false},
        {"QIM_PLAYER_GEM", "-5", gems, 1, true},
        {"QIM_PLAYER_GEM", "-2147483648", gems, 1, true},
        {"QIM_PLAYER_GEM", "0", gems, 0, false},
        {"QIM_PLAYER_EXP", "-1", exp, 0, true},
        {"QIM_PLAYER_EXP", MIN_TEXT, exp, 0, true},
        {"QIM_PLAYER_LEVEL", "0", level, 1, true},
        {"QIM_PLAYER_LEVEL", "-7", level, 1, true},
        {"QIM_PLAYER_LEVEL", "32", level, 31, true},  // the last level the experience table reaches
        {"QIM_PLAYER_LEVEL", "31", level, 31, false},
        {"QIM_NUMPLACE", "3", places, 4, true},
        {"QIM_NUMPLACE", "13", places, 12, true},
        {"QIM_NUMPLACE", "-2147483648", places, 4, true},
        {"QIM_NUMPLACE", "12", places, 12, false},
        {"QIM_UNLOCK_PLANE_LEVEL", "0", unlock, 1, true},
        {"QIM_UNLOCK_PLANE_LEVEL", "36", unlock, 35, true},
        {"QIM_UNLOCK_PLANE_LEVEL", "35", unlock, 35, false},
        {"QIM_PLANE_PRICE_0", "-1000000", price0, 100, true},
        {"QIM_PLANE_PRICE_0", "0", price0, 100, true},
        {"QIM_PLANE_PRICE_0", "1", price0, 1, false},
        {"QIM_PLANE_PRICE_34", MIN_TEXT, price34, MergeDataManager::BASE_PRICE_ALL[34], true},
        {"QIM_PLANE_PRICE_GEM_5", "0", gemPrice5, 8, true},
        {"QIM_PLANE_PRICE_GEM_5", "-3", gemPrice5, 8, true},
        {"QIM_PLANE_PRICE_GEM_0", "-1", gemPrice0, 0, true},
        {"QIM_PLANE_PRICE_GEM_0", "0", gemPrice0, 0, false},  // level 1 is never sold for gems
        {"QIM_PLANE_PRICE_COUNT3", "-1", count3, 0, true},
        {"QIM_PLANE_PRICE_COUNT3", "-2147483648", count3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        log.Clear();
        prefs->SetString(c.key, c.text);
        EXPECT_EQ(c.read(*md), c.expected);
        // A getter may be called over and over, so the second read checks that the same bad text
        // is not logged again.
        EXPECT_EQ(c.read(*md), c.expected);
        int lines = 0;
        for (const auto& l : log.Lines()) lines += l.text.find(c.key) != std::string::npos;
        EXPECT_EQ(lines, c.logged ? 1 : 0) << "one line however often it is read";
        // The key must be gone before the next row, which may use it with other text.
        prefs->DeleteKey(c.key);
    }
}

TEST_F(MergeDataTest, ANegativeStoredPriceNeverPaysForAPurchase) {
    md->InitPlayerCoin();
    for (const char* text : {"-1000000", "-9223372036854775808"}) {
        prefs->SetString("QIM_PLANE_PRICE_0", text);
        // Both texts read as the first price, 100. The first purchase raises it to 110. In the
        // second round the count is already 1, so 100 rises by 13 to 113.
        const int64_t price = md->GetPlanePrice(1);
        EXPECT_GT(price, 0) << text;
        md->ApplyPurchase(1, price, false);
        EXPECT_GT(md->GetPriceCoin(0), price) << "the price still rises after " << text;
    }
}

TEST_F(MergeDataTest, LevelIndexesOutsideTheTableAreRefused) {
    // Reading outside the table still answers, with the price at the nearer end. Index 40 gives
    // 240 and not the 260 at index 36, because the gem table is longer than the 35 levels.
    EXPECT_EQ(md->GetPriceCoin(-1), 100);
    EXPECT_EQ(md->GetPriceGem(40), 240);
    EXPECT_TRUE(log.Contains("outside 0-34"));
    // Writing outside the table does nothing, unlike reading: a clamped write would change the
    // price of another level. ApplyPurchase takes a level, so its 36 is index 35, one past the
    // end.
    md->SetPriceCoin(35, 5);
    md->SetPriceGem(-2, 5);
    md->SetPriceCoinCount(35);
    md->ApplyPurchase(36, 1, false);
    // Looks at the store's own values and not at the saved ones, because a gem price set by
    // mistake would still be pending there.
    for (const auto& [key, value] : prefs->Values())
        ADD_FAILURE() << "unexpected write " << key << "=" << value;
}

TEST_F(MergeDataTest, ExperienceOfPlayerLevels) {
    EXPECT_EQ(md->GetExpForPlayerLevel(1), 0);
    EXPECT_EQ(md->GetExpForPlayerLevel(2), 5);
    // Experience is summed over the levels passed: 5 for the first and 15 for the second make 20.
    EXPECT_EQ(md->GetExpForPlayerLevel(3), 20);
    // The sum of the first thirty table entries. They triple from 5 up to 343151886824415, so it
    // is (3 × last - first) / 2.
    EXPECT_EQ(md->GetExpForPlayerLevel(31), (343151886824415LL * 3 - 5) / 2);
    EXPECT_EQ(md->GetExpForPlayerLevel(32), MAX);  // beyond the table: never reached
}

TEST_F(MergeDataTest, DropLevelFollowsTheHighestLevel) {
    struct {
        int unlock, drop;
    } cases[] = {{1, 1}, {6, 2}, {9, 3}, {18, 7}, {35, 24}, {99, 24} /* read as the top level */, {0, 1}};
    for (const auto& c : cases) {
        // The setter stores 99 and 0 as they are. Reading brings them to 35 and 1 before the drop
        // table is indexed, so they give the drops of those levels, 24 and 1.
        md->SetUnlockPlaneLevel(c.unlock);
        EXPECT_EQ(md->GetDropPlaneLevel(), c.drop) << c.unlock;
    }
}

}  // namespace
}  // namespace mr

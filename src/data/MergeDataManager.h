#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace mr {

// The merge board's economy: the player's stored progress (coins, gems, experience, levels, places,
// prices and purchase counts per unit level), the in-memory coin balance, the counters of running
// boosts and owed drops, the tuning tables, and the pricing rules. Made once per application start
// (GameApp) and kept across scene reloads, so its members are the game's class-level state.
// Unit levels are 1..35; every per-level table and key is indexed by level - 1.
class MergeDataManager {
  public:
    // --- Constants -----------------------------------------------------------------------------
    // From this highest level on, the top four levels sell for gems, air drops appear, the buy
    // button offers UnlockPlaneLevel - 4 and reminders are registered.
    static constexpr int GEM_PLANE_NEED = 6;
    // Most parking places the board can have.
    static constexpr int BASE_PLACE_MAX = 12;
    // Highest unit level.
    static constexpr int UnlockPlaneMaxLevel = 35;
    // Fewest parking places (a fresh board).
    static constexpr int BASE_PLACE_MIN = 4;
    // Gems added to a level's gem price by each gem purchase of it.
    static constexpr int GEM_PRICE_STEP = 5;

    // --- Tuning tables (index = unit level - 1 unless noted) -------------------------------------
    // First coin price of a level; also the refund for recycling a unit of it.
    static constexpr std::array<int64_t, 35> BASE_PRICE_ALL = {
        100LL,
        1500LL,
        4800LL,
        14880LL,
        46130LL,
        143000LL,
        443300LL,
        1370000LL,
        4400000LL,
        14510000LL,
        49340000LL,
        143500000LL,
        459800000LL,
        1435000000LL,
        4598000000LL,
        14350000000LL,
        45980000000LL,
        143500000000LL,
        459800000000LL,
        1435000000000LL,
        4598000000000LL,
        14350000000000LL,
        45980000000000LL,
        143500000000000LL,
        459800000000000LL,
        1435000000000000LL,
        4598000000000000LL,
        14350000000000000LL,
        45980000000000000LL,
        143500000000000000LL,
        459800000000000000LL,
        1435000000000000000LL,
        2598000000000000000LL,
        4598000000000000000LL,
        8598000000000000000LL,
    };
    // Fixed part of the coin-price rise per purchase of a level.
    static constexpr std::array<int64_t, 35> BASE_PRICE_RATE = {
        10LL,
        110LL,
        840LL,
        2600LL,
        8070LL,
        25030LL,
        77580LL,
        240000LL,
        770000LL,
        2540000LL,
        8630000LL,
        27000000LL,
        88000000LL,
        270000000LL,
        880000000LL,
        2700000000LL,
        8800000000LL,
        27000000000LL,
        88000000000LL,
        270008388608LL,
        880000000000LL,
        2700000000000LL,
        8800000000000LL,
        27000000000000LL,
        88000000000000LL,
        270000000000000LL,
        880000000000000LL,
        2700000000000000LL,
        8800000000000000LL,
        27000000000000000LL,
        88000000000000000LL,
        270000000000000000LL,
        420000000000000000LL,
        880000000000000000LL,
        1200000000000000000LL,
    };
    // Part of the coin-price rise that grows with the purchase count.
    static constexpr std::array<int64_t, 35> BASE_PRICE_RATE_ADD = {
        3LL,
        10LL,
        150LL,
        450LL,
        1500LL,
        4500LL,
        15000LL,
        50000LL,
        150000LL,
        500000LL,
        1600000LL,
        5100000LL,
        16000000LL,
        51000000LL,
        170000000LL,
        520000000LL,
        1700000000LL,
        5200000000LL,
        18000000000LL,
        53000000000LL,
        180000000000LL,
        530000000000LL,
        1900000000000LL,
        5400000000000LL,
        19000000000000LL,
        54000000000000LL,
        190000000000000LL,
        540000000000000LL,
        1900000000000000LL,
        5400000000000000LL,
        19000000000000000LL,
        54000000000000000LL,
        88000000000000000LL,
        190000000000000000LL,
        540000000000000000LL,
    };
    // Coins per second one unit of a level earns before bonuses.
    static constexpr std::array<int64_t, 35> BASE_PLANE_EARN = {
        4LL,           9LL,           19LL,           40LL,           85LL,           178LL,
        375LL,         790LL,         1665LL,         3500LL,         7400LL,         15520LL,
        32670LL,       75000LL,       145000LL,       320000LL,       750000LL,       1500000LL,
        3200000LL,     7500000LL,     15000000LL,     32000000LL,     75000000LL,     150000000LL,
        320000000LL,   750000000LL,   1500000000LL,   3200000000LL,   7500000000LL,   15000000000LL,
        32000000000LL, 75000000000LL, 150000000000LL, 250000000000LL, 320000000000LL,
    };
    // Experience for producing a unit of level index + 1 by a merge: 1, 4, then 16 doubling.
    static constexpr std::array<int64_t, 35> BASE_PLANE_EXP = {
        1LL,          4LL,          16LL,         32LL,         64LL,          128LL,         256LL,
        512LL,        1024LL,       2048LL,       4096LL,       8192LL,        16384LL,       32768LL,
        65536LL,      131072LL,     262144LL,     524288LL,     1048576LL,     2097152LL,     4194304LL,
        8388608LL,    16777216LL,   33554432LL,   67108864LL,   134217728LL,   268435456LL,   536870912LL,
        1073741824LL, 2147483648LL, 4294967296LL, 8589934592LL, 17179869184LL, 34359738368LL, 68719476736LL,
    };
    // First gem price of a level (indexes 35 and 36 are never reached by a unit level).
    static constexpr std::array<int, 37> BASE_PRICE_GEM = {
        0,  0,   2,   4,   6,   8,   10,  15,  20,  25,  30,  40,  50,  60,  70,  75,  80,  85,  90,
        95, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240, 250, 260,
    };
    // Level of the units inside dropped gift boxes, indexed by UnlockPlaneLevel - 1.
    static constexpr std::array<int, 36> DROP_PLANE_LEVEL = {
        1, 1, 1,  1,  1,  2,  2,  2,  3,  3,  3,  4,  4,  5,  5,  6,  6,  7,
        8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
    };
    // Gem figure of the level-up dialog for reaching player level index + 1.
    static constexpr std::array<int, 35> LEVEL_REWARD_GEM = {
        0,  3,  4,  5,  6,  7,  8,  9,  10,  15,  20,  25,  30,  35,  40,  45,  50,  55,
        60, 65, 70, 75, 80, 85, 90, 95, 100, 110, 120, 130, 140, 150, 160, 170, 180,
    };
    // Experience from player level index + 1 to index + 2 (each three times the one before).
    static constexpr std::array<int64_t, 30> BASE_LEVEL_EXP = {
        5LL,
        15LL,
        45LL,
        135LL,
        405LL,
        1215LL,
        3645LL,
        10935LL,
        32805LL,
        98415LL,
        295245LL,
        885735LL,
        2657205LL,
        7971615LL,
        23914845LL,
        71744535LL,
        215233605LL,
        645700815LL,
        1937102445LL,
        5811307335LL,
        17433922005LL,
        52301766015LL,
        156905298045LL,
        470715894135LL,
        1412147682405LL,
        4236443047215LL,
        12709329141645LL,
        38127987424935LL,
        114383962274805LL,
        343151886824415LL,
    };

    // --- Stored keys ---------------------------------------------------------------------------
    static constexpr const char* KEY_PLAYER_COIN = "QIM_PLAYER_COIN";
    static constexpr const char* KEY_PLAYER_GEM = "QIM_PLAYER_GEM";
    static constexpr const char* KEY_PLAYER_EXP = "QIM_PLAYER_EXP";
    static constexpr const char* KEY_PLAYER_LEVEL = "QIM_PLAYER_LEVEL";
    static constexpr const char* KEY_NUMPLACE = "QIM_NUMPLACE";
    static constexpr const char* KEY_UNLOCK_PLANE_LEVEL = "QIM_UNLOCK_PLANE_LEVEL";
    static constexpr const char* KEY_CURR_PLANE = "QIM_CURR_PLANE";
    static constexpr const char* KEY_PASS_LEVEL_POINT = "QIM_PASS_LEVEL_POINT";
    static constexpr const char* KEY_PLANE_PRICE = "QIM_PLANE_PRICE_";             // + index
    static constexpr const char* KEY_PLANE_PRICE_COUNT = "QIM_PLANE_PRICE_COUNT";  // + index
    static constexpr const char* KEY_PLANE_PRICE_GEM = "QIM_PLANE_PRICE_GEM_";     // + index

    // Keys of the per-level values (index = unit level - 1, decimal without leading zeros).
    static std::string PriceCoinKey(int index) { return KEY_PLANE_PRICE + std::to_string(index); }
    static std::string PriceCoinCountKey(int index) { return KEY_PLANE_PRICE_COUNT + std::to_string(index); }
    static std::string PriceGemKey(int index) { return KEY_PLANE_PRICE_GEM + std::to_string(index); }

    MergeDataManager(PrefStore& prefs, Logger& log);

    // --- Coin balance (in memory between InitPlayerCoin and SavePlayerCoin) ----------------------
    // The in-memory balance; 0 until InitPlayerCoin.
    int64_t PlayerCoin() const { return playerCoin_; }
    // Replaces the in-memory balance (not stored until SavePlayerCoin).
    void SetPlayerCoin(int64_t coins) { playerCoin_ = coins; }
    // Adds (or with a negative delta takes) coins, clamped to the 64-bit range; returns the balance.
    int64_t AddPlayerCoin(int64_t delta);
    // Loads the balance from the store (200 on a fresh install).
    void InitPlayerCoin();
    // Writes the balance to the store and flushes.
    void SavePlayerCoin();

    // --- Stored progress (each write flushes) --------------------------------------------------
    // Gem balance.
    int PlayerGem() const;
    void SetPlayerGem(int gems);
    // Total experience ever earned.
    int64_t PlayerEXP() const;
    void SetPlayerEXP(int64_t exp);
    // Player level.
    int PlayerLevel() const;
    void SetPlayerLevel(int level);
    // Number of parking places on the board.
    int NumOfPlaces() const;
    void SetNumOfPlaces(int places);
    // Highest unit level ever produced on the board.
    int UnlockPlaneLevel() const;
    void SetUnlockPlaneLevel(int level);
    // Kept for the stored format; no game flow uses it.
    int CurrentPlane() const;
    void SetCurrentPlane(int v);
    // Kept for the stored format; no game flow uses it.
    int PassLevelPoint() const;
    void SetPassLevelPoint(int v);

    // --- Prices and counts per level (index = level - 1) ---------------------------------------
    // Current coin price of a level.
    int64_t GetPriceCoin(int index) const;
    void SetPriceCoin(int index, int64_t newPrice);
    // GetPriceFormat(GetPriceCoin(index)).
    std::string GetPriceCoinFormat(int index) const;
    // Current gem price of a level.
    int GetPriceGem(int index) const;
    // Writes the gem price without flushing; the next flushed write carries it to disk.
    void SetPriceGem(int index, int newPrice);
    // Purchases of the level recorded so far (coin and gem purchases together).
    int GetPriceCoinCount(int index) const;
    // Adds one purchase to the level's count and flushes.
    void SetPriceCoinCount(int index);

    // --- Rules ---------------------------------------------------------------------------------
    // The short figure of every coin and gem amount: plain digits below 1000, else "0.00" and
    // k, m, b, t or q.
    static std::string GetPriceFormat(int64_t price);
    // The level the buy button sells for coins: the candidate top level or a lower level whose
    // units make the candidate for strictly fewer coins.
    int GetTheCurrentBuyPlaneLevel() const;
    // True when a unit of this level is sold for gems at the current highest level.
    bool IsGemPlane(int level) const;
    // The price asked for a unit of this level in its currency (gems or coins).
    int64_t GetPlanePrice(int level) const;
    // Raises the prices and the count after a unit of `level` was bought for `paid` (in gems
    // when `paidWithGems`). Called by the purchase path after the unit is placed.
    void ApplyPurchase(int level, int64_t paid, bool paidWithGems);
    // Gift-box unit level at the current highest level.
    int GetDropPlaneLevel() const;
    // Experience needed to reach player level `level` from level 1 (the 64-bit maximum past the
    // table's last level, which cannot be reached).
    int64_t GetExpForPlayerLevel(int level) const;

    // --- Run-time counters: live for the process, never stored ---------------------------------
    int COIN_SPEED_UP = 0;            // seconds left of the 2× income boost
    int IS_COIN_SPEED_UP = 0;         // generation of the 2× boost's timed sequence
    int COIN_SPEED_UP_5X = 0;         // seconds left of the 5× income boost
    bool IS_AIR_DROP_EFFECT = false;  // an air drop (flight, box or reward) is in progress
    int PLANE_AUTO_MERGE = 0;         // seconds left of auto-merge
    int IS_PLANE_AUTO_MERGE = 0;      // generation of the auto-merge sequence
    int SHOW_AIR_DROP_TIMES = 0;      // air-drop dialog boost offers in this process
    int DROP_4X_GIFTBOX = 0;          // free gift boxes still owed by the four-free-gifts reward
    int DROP_BATTLE_GIFTBOX = 0;      // battle gift boxes still owed
    // Back to a new start of the application: no boost running, no drop owed, no balance loaded
    // (another save takes this one's place).
    void ResetRunTimeState() {
        COIN_SPEED_UP = IS_COIN_SPEED_UP = COIN_SPEED_UP_5X = 0;
        IS_AIR_DROP_EFFECT = false;
        PLANE_AUTO_MERGE = IS_PLANE_AUTO_MERGE = SHOW_AIR_DROP_TIMES = 0;
        DROP_4X_GIFTBOX = DROP_BATTLE_GIFTBOX = 0;
        playerCoin_ = 0;
    }

    PrefStore& Prefs() { return prefs_; }

  private:
    // A level index inside 0..34; out-of-range indexes are logged and clamped (reads only: writes
    // to an index outside the table are logged and refused).
    int CheckIndex(int index, const char* what) const;
    // A stored decimal text of at least `lo`; text that is not a number, or a figure below `lo`,
    // reads as `def` (logged once).
    int64_t GetDecimalIn(const std::string& key, int64_t lo, int64_t def) const;
    // A stored integer inside lo..hi (see InStoredRange for figures outside it).
    int GetIntIn(const std::string& key, int lo, int hi, int def) const;
    void SetDecimal(const std::string& key, int64_t v);
    void SetIntFlushed(const char* key, int v);

    PrefStore& prefs_;
    Logger& log_;
    int64_t playerCoin_ = 0;
};

}  // namespace mr

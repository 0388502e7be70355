#include "data/MergeDataManager.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "data/SaturatingMath.h"
#include "data/StoredRange.h"

namespace mr {

namespace {
constexpr int LEVELS = MergeDataManager::UnlockPlaneMaxLevel;
// The experience table holds the steps up to this level; no more experience raises it further.
constexpr int TOP_PLAYER_LEVEL = static_cast<int>(MergeDataManager::BASE_LEVEL_EXP.size()) + 1;

// A run of decimal digits with an optional sign: a number too large for 64 bits rather than
// garbage, which is read as the range's end it points to.
bool LooksLikeInteger(const std::string& text, bool& negative) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) {
        negative = text[b] == '-';
        ++b;
    }
    if (b == e) return false;
    for (size_t i = b; i < e; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}
}  // namespace

MergeDataManager::MergeDataManager(PrefStore& prefs, Logger& log) : prefs_(prefs), log_(log) {}

int MergeDataManager::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < LEVELS) return index;
    log_.Warn(std::string("Level index ") + std::to_string(index) + " of " + what + " is outside 0-34");
    return std::clamp(index, 0, LEVELS - 1);
}

int64_t MergeDataManager::GetDecimalIn(const std::string& key, int64_t lo, int64_t def) const {
    constexpr int64_t TOP = std::numeric_limits<int64_t>::max();
    auto raw = prefs_.GetRaw(key);
    if (!raw) return def;
    if (auto v = ParseInt64(*raw)) return InStoredRange(log_, key, *v, lo, TOP, def);
    bool negative = false;
    if (LooksLikeInteger(*raw, negative)) {
        if (negative) {
            // Far below the range is as unreachable as just below it.
            log_.WarnOnce("Preference " + key + " holds " + QuoteForLog(*raw) +
                          ", below the 64-bit range; reading it as " + std::to_string(def));
            return def;
        }
        log_.WarnOnce("Preference " + key + " is beyond the 64-bit range; reading it as the range's end");
        return TOP;
    }
    // Logs the bad text and hands back the default.
    return prefs_.GetInt64(key, def);
}

int MergeDataManager::GetIntIn(const std::string& key, int lo, int hi, int def) const {
    return static_cast<int>(InStoredRange(log_, key, prefs_.GetInt(key, def), lo, hi, def));
}

void MergeDataManager::SetDecimal(const std::string& key, int64_t v) {
    prefs_.SetString(key, std::to_string(v));
    prefs_.Flush();
}

void MergeDataManager::SetIntFlushed(const char* key, int v) {
    prefs_.SetInt(key, v);
    prefs_.Flush();
}

// --- Coins -------------------------------------------------------------------------------------

int64_t MergeDataManager::AddPlayerCoin(int64_t delta) {
    playerCoin_ = SatAdd(playerCoin_, delta);
    return playerCoin_;
}

void MergeDataManager::InitPlayerCoin() {
    playerCoin_ = GetDecimalIn(KEY_PLAYER_COIN, 0, 200);
}

void MergeDataManager::SavePlayerCoin() {
    SetDecimal(KEY_PLAYER_COIN, playerCoin_);
}

// --- Stored progress ---------------------------------------------------------------------------

int MergeDataManager::PlayerGem() const {
    return GetIntIn(KEY_PLAYER_GEM, 0, INT_MAX, 1);
}
void MergeDataManager::SetPlayerGem(int gems) {
    SetIntFlushed(KEY_PLAYER_GEM, gems);
}
int64_t MergeDataManager::PlayerEXP() const {
    return GetDecimalIn(KEY_PLAYER_EXP, 0, 0);
}
void MergeDataManager::SetPlayerEXP(int64_t exp) {
    SetDecimal(KEY_PLAYER_EXP, exp);
}
int MergeDataManager::PlayerLevel() const {
    return GetIntIn(KEY_PLAYER_LEVEL, 1, TOP_PLAYER_LEVEL, 1);
}
void MergeDataManager::SetPlayerLevel(int level) {
    SetIntFlushed(KEY_PLAYER_LEVEL, level);
}
int MergeDataManager::NumOfPlaces() const {
    return GetIntIn(KEY_NUMPLACE, BASE_PLACE_MIN, BASE_PLACE_MAX, BASE_PLACE_MIN);
}
void MergeDataManager::SetNumOfPlaces(int places) {
    SetIntFlushed(KEY_NUMPLACE, places);
}
int MergeDataManager::UnlockPlaneLevel() const {
    return GetIntIn(KEY_UNLOCK_PLANE_LEVEL, 1, LEVELS, 1);
}
void MergeDataManager::SetUnlockPlaneLevel(int level) {
    SetIntFlushed(KEY_UNLOCK_PLANE_LEVEL, level);
}
int MergeDataManager::CurrentPlane() const {
    return prefs_.GetInt(KEY_CURR_PLANE, 1);
}
void MergeDataManager::SetCurrentPlane(int v) {
    SetIntFlushed(KEY_CURR_PLANE, v);
}
int MergeDataManager::PassLevelPoint() const {
    return prefs_.GetInt(KEY_PASS_LEVEL_POINT, 10);
}
void MergeDataManager::SetPassLevelPoint(int v) {
    SetIntFlushed(KEY_PASS_LEVEL_POINT, v);
}

// --- Prices and counts -------------------------------------------------------------------------

int64_t MergeDataManager::GetPriceCoin(int index) const {
    index = CheckIndex(index, "a coin price");
    return GetDecimalIn(PriceCoinKey(index), 1, BASE_PRICE_ALL[index]);
}

void MergeDataManager::SetPriceCoin(int index, int64_t newPrice) {
    // A write to a clamped index would overwrite another level's price, so it is refused.
    if (index < 0 || index >= LEVELS) {
        CheckIndex(index, "a coin price write");
        return;
    }
    SetDecimal(PriceCoinKey(index), newPrice);
}

std::string MergeDataManager::GetPriceCoinFormat(int index) const {
    return GetPriceFormat(GetPriceCoin(index));
}

int MergeDataManager::GetPriceGem(int index) const {
    index = CheckIndex(index, "a gem price");
    // Levels 1 and 2 are never sold for gems and keep a gem price of 0.
    const int def = BASE_PRICE_GEM[index];
    return GetIntIn(PriceGemKey(index), std::min(def, 1), INT_MAX, def);
}

void MergeDataManager::SetPriceGem(int index, int newPrice) {
    if (index < 0 || index >= LEVELS) {
        CheckIndex(index, "a gem price write");
        return;
    }
    // Deliberately not flushed: the purchase path flushes with the count write that follows.
    prefs_.SetInt(PriceGemKey(index), newPrice);
}

int MergeDataManager::GetPriceCoinCount(int index) const {
    index = CheckIndex(index, "a purchase count");
    return GetIntIn(PriceCoinCountKey(index), 0, INT_MAX, 0);
}

void MergeDataManager::SetPriceCoinCount(int index) {
    if (index < 0 || index >= LEVELS) {
        CheckIndex(index, "a purchase count write");
        return;
    }
    int n = GetPriceCoinCount(index);
    if (n < std::numeric_limits<int>::max()) ++n;
    SetIntFlushed(PriceCoinCountKey(index).c_str(), n);
}

// --- Rules -------------------------------------------------------------------------------------

std::string MergeDataManager::GetPriceFormat(int64_t price) {
    const char* suffix;
    float divisor;
    if (price >= 1000000000000000LL) {
        suffix = "q";
        divisor = 1e15f;
    } else if (price >= 1000000000000LL) {
        suffix = "t";
        divisor = 1e12f;
    } else if (price >= 1000000000LL) {
        suffix = "b";
        divisor = 1e9f;
    } else if (price >= 1000000LL) {
        suffix = "m";
        divisor = 1e6f;
    } else if (price < 1000) {
        return std::to_string(price);
    } else {
        suffix = "k";
        divisor = 1000.0f;
    }
    // The figure goes through 32-bit floats like the shipped game, so large values round the same.
    float v = static_cast<float>(price) / divisor;
    char buf[64];
    // Always a point: the figure must not change with the device's language settings.
    std::snprintf(buf, sizeof buf, "%.2f%s", static_cast<double>(v), suffix);
    return buf;
}

int MergeDataManager::GetTheCurrentBuyPlaneLevel() const {
    const int u = UnlockPlaneLevel();
    int p;
    if (u < 4)
        p = 1;
    else if (u < GEM_PLANE_NEED)
        p = u - 2;
    else
        p = u - 4;
    // A stored level outside 1..35 must not send the look-ups out of their tables.
    p = std::clamp(p, 1, LEVELS);
    int best = p;
    double bestCost = static_cast<double>(GetPriceCoin(p - 1));
    if (p <= 1) return p;
    for (int l = std::max(1, p - 4); l <= p - 1; ++l) {
        double cost = static_cast<double>(GetPriceCoin(l - 1)) * std::ldexp(1.0, p - l);
        if (cost < bestCost) {
            best = l;
            // Kept as the truncated 64-bit figure, so later ties compare against what was kept.
            bestCost = static_cast<double>(SatFromDouble(cost));
        }
    }
    return best;
}

bool MergeDataManager::IsGemPlane(int level) const {
    const int u = UnlockPlaneLevel();
    return u >= GEM_PLANE_NEED && level >= u - 3;
}

int64_t MergeDataManager::GetPlanePrice(int level) const {
    return IsGemPlane(level) ? GetPriceGem(level - 1) : GetPriceCoin(level - 1);
}

void MergeDataManager::ApplyPurchase(int level, int64_t paid, bool paidWithGems) {
    const int i = level - 1;
    if (i < 0 || i >= LEVELS) {
        CheckIndex(i, "a purchase");
        return;
    }
    const int64_t n = GetPriceCoinCount(i);
    if (paidWithGems) {
        int64_t next = SatAdd(paid, GEM_PRICE_STEP);
        SetPriceGem(i, static_cast<int>(std::clamp<int64_t>(next, std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max())));
    } else {
        SetPriceCoin(i, SatAdd(SatAdd(paid, BASE_PRICE_RATE[i]), SatMul(n, BASE_PRICE_RATE_ADD[i])));
    }
    SetPriceCoinCount(i);
}

int MergeDataManager::GetDropPlaneLevel() const {
    int idx = std::clamp(UnlockPlaneLevel() - 1, 0, static_cast<int>(DROP_PLANE_LEVEL.size()) - 1);
    return DROP_PLANE_LEVEL[idx];
}

int64_t MergeDataManager::GetExpForPlayerLevel(int level) const {
    const int steps = level - 1;
    // Past the table's last step a level can never be reached; a finite figure would let the
    // level-up check climb forever.
    if (steps > static_cast<int>(BASE_LEVEL_EXP.size())) return std::numeric_limits<int64_t>::max();
    int64_t sum = 0;
    for (int i = 0; i < steps; ++i) sum = SatAdd(sum, BASE_LEVEL_EXP[i]);
    return sum;
}

}  // namespace mr

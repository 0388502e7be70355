#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace mr {

// Coin figures of the late game sit close to the top of the signed 64-bit range (the last unit
// level costs 8.598e18), so every sum and product of coins clamps at the range's ends instead of
// wrapping around.

// a + b, clamped to the signed 64-bit range.
inline int64_t SatAdd(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

// a - b, clamped to the signed 64-bit range.
inline int64_t SatSub(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

// a × b, clamped to the signed 64-bit range.
inline int64_t SatMul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min()
                                    : std::numeric_limits<int64_t>::max();
    return r;
}

// A double truncated towards zero into the signed 64-bit range (NaN gives 0). A plain cast of a
// double at or beyond 2^63 is undefined behaviour.
inline int64_t SatFromDouble(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exactly representable; everything at or above it is out of range.
    constexpr double TOP = 9223372036854775808.0;
    if (v >= TOP) return std::numeric_limits<int64_t>::max();
    if (v < -TOP) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// a × seconds (fractional seconds allowed), truncated and clamped: a number of seconds of income.
inline int64_t SatMulSeconds(int64_t perSecond, double seconds) {
    return SatFromDouble(static_cast<double>(perSecond) * seconds);
}

}  // namespace mr

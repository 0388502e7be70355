#pragma once
#include <cstdint>
#include <string>

#include "engine/Log.h"

namespace mr {

// Stored progress only ever moves inside the range play can reach: a balance never drops below 0, a
// price never below 1, a level never past its table. A figure outside it comes from an edited or
// damaged save, and taking it at its word is worse than losing it (a negative price pays the player
// for buying; the 64-bit minimum cannot even be negated). Below the range it reads as the default;
// above a table's top it reads as the top, the nearest figure play can reach. Either way it is
// logged once (screens read some of these every frame).
inline int64_t InStoredRange(Logger& log, const std::string& key, int64_t value, int64_t lo, int64_t hi,
                             int64_t def) {
    if (value >= lo && value <= hi) return value;
    const int64_t read = value < lo ? def : hi;
    log.WarnOnce("Preference " + key + " holds " + std::to_string(value) + ", outside " + std::to_string(lo) +
                 "-" + std::to_string(hi) + "; reading it as " + std::to_string(read));
    return read;
}

}  // namespace mr

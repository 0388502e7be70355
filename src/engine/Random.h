#pragma once
#include <cstdint>

namespace mr {

// The game's one source of random draws. Its own generator and conversions, so a seed replays the
// same game on every compiler and target.
class Random {
  public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Uniform integer in 0 … m − 1; 0 when m ≤ 0.
    int Below(int m);
    // Uniform integer in [min, max) (max exclusive, as integer ranges are everywhere in the game).
    int Range(int min, int maxExclusive);
    // Uniform real in [0, 1].
    float Value();
    // Uniform real in [min, max].
    float Range(float min, float max);

  private:
    uint64_t s_[4];
};

}  // namespace mr

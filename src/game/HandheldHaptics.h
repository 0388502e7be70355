#pragma once
#include "game/GameContext.h"

namespace mr {

// Short haptic feedback under the player's vibration switch ("QIM_VIBRATION": 0 on, above 0 off).
class HandheldHaptics {
  public:
    static constexpr const char* VIBRATION_KEY = "QIM_VIBRATION";

    explicit HandheldHaptics(GameContext& ctx) : ctx_(ctx) {}

    // The player has not switched vibration off.
    bool Enabled() const { return ctx_.prefs.GetInt(VIBRATION_KEY, 0) <= 0; }
    // light ≤ 0: one light tick; light ≥ 1: the device's standard vibration. Nothing while
    // switched off or on a device without haptics.
    void Vibrate(int light);

  private:
    GameContext& ctx_;
};

}  // namespace mr

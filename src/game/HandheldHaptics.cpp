/*
 * Passes a vibration request to the platform's haptics, reading the stored switch on each call.
 */
#include "game/HandheldHaptics.h"

namespace mr {

void HandheldHaptics::Vibrate(int light) {
    if (!Enabled() || !ctx_.platform.haptics) return;
    if (light <= 0)
        ctx_.platform.haptics->LightImpact();
    else
        ctx_.platform.haptics->Vibrate();
}

}  // namespace mr

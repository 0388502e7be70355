#pragma once
#include "engine/Platform.h"

namespace mr {

// Vibration through navigator.vibrate where the browser has it (most Android browsers); silently
// nothing elsewhere.
class WebHaptics : public Haptics {
  public:
    void LightImpact() override;
    void Vibrate() override;
};

}  // namespace mr

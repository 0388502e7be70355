#pragma once
#include "engine/Clock.h"

namespace mr {

// The browser's wall clock (Date.now) and the player's time zone.
class WebDeviceClock : public DeviceClock {
  public:
    int64_t NowMs() const override;
    int UtcOffsetMinutes() const override;
};

}  // namespace mr

#include "platform/web/WebDeviceClock.h"

#include <emscripten.h>

#include <cmath>

EM_JS(double, mr_js_date_now, (), { return Date.now(); });
// getTimezoneOffset counts minutes west of UTC; the game wants minutes east.
EM_JS(int, mr_js_utc_offset_minutes, (), { return -new Date().getTimezoneOffset(); });

namespace mr {

int64_t WebDeviceClock::NowMs() const {
    return static_cast<int64_t>(std::floor(mr_js_date_now()));
}

int WebDeviceClock::UtcOffsetMinutes() const {
    return mr_js_utc_offset_minutes();
}

}  // namespace mr

#include "platform/web/WebHaptics.h"

#include <emscripten.h>

// Browsers refuse (or throw) without a recent user gesture; a missed buzz is not worth an error.
EM_JS(void, mr_js_vibrate, (int ms), {
    try {
        if (navigator.vibrate) navigator.vibrate(ms);
    } catch (e) {
    }
});

namespace mr {

void WebHaptics::LightImpact() {
    mr_js_vibrate(12);
}
void WebHaptics::Vibrate() {
    mr_js_vibrate(400);
}

}  // namespace mr

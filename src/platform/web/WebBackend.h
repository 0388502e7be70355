#pragma once
#include <memory>
#include <string>

#include "engine/Log.h"
#include "platform/Backend.h"
#include "platform/web/WebAppShell.h"
#include "platform/web/WebAudioOut.h"
#include "platform/web/WebDeviceClock.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebNotifications.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebShare.h"

namespace mr {

// The browser as the game's platform: the page's canvas and pointer input (WebPage), localStorage,
// the wall clock and performance.now(), WebAudio, vibration, network state, links, language, the
// player's motion preference, sharing a picture and notifications. The page (web/js/page.js) reports
// visibility changes and keys to it through the exports in WebBackend.cpp; one instance lives as long as the
// tab.
class WebBackend : public Backend {
  public:
    WebBackend();
    PlatformServices Services() override;
    std::unique_ptr<PrefBackend> OpenPrefs() override;
    double MonotonicSeconds() const override;
    void Present(const gfx::Canvas& frame) override;

    // From the page: it became visible or hidden; a key went down or up.
    void PageForeground(bool foreground);
    void PageKey(bool down, const char* key);

    // Sends log lines to the browser console, starting with those already logged.
    static void ConnectConsole(Logger& log);

    // The page's window changed: what it shows of the logical plane.
    void PageScreen(const ScreenArea& area) { screen_ = area; }

  private:
    ScreenArea screen_;
    WebDeviceClock clock_;
    WebAudioOut audio_;
    WebHaptics haptics_;
    WebShare share_;
    WebNotifications notifications_;
    WebAppShell shell_;
    WebPage page_;
};

}  // namespace mr

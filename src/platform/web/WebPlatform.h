#pragma once
#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "platform/web/WebAudioOut.h"
#include "platform/web/WebDeviceClock.h"
#include "platform/web/WebHaptics.h"

namespace mr {

// The browser as the game's device: clock, sound, vibration, network state, links, language and
// the player's motion preference.
class WebPlatform {
  public:
    PlatformServices Services();
    // Sends log lines to the browser console, starting with those already logged.
    static void ConnectConsole(Logger& log);
    // "zh" for any Chinese browser language, else the language's primary subtag ("en", "de").
    static std::string LanguageCode(const std::string& browserLanguage);
    // True for the addresses the game may open: web pages and mail, never script or data URLs.
    static bool IsOpenableUrl(const std::string& url);

  private:
    WebDeviceClock clock_;
    WebAudioOut audio_;
    WebHaptics haptics_;
};

}  // namespace mr

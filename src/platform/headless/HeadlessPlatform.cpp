#include "platform/headless/HeadlessPlatform.h"

namespace mr {

HeadlessPlatform::HeadlessPlatform() = default;

PlatformServices HeadlessPlatform::Services() {
    PlatformServices s;
    s.deviceClock = &clock;
    s.unbiasedClock = &clock;
    s.audio = &audio;
    s.haptics = &haptics;
    s.networkReachable = [this] { return online; };
    s.openUrl = [this](const std::string& url) { openedUrls.push_back(url); };
    s.platformKind = "headless";
    s.deviceModel = "headless";
    s.osText = "headless";
    return s;
}

}  // namespace mr

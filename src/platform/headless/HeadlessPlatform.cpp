#include "platform/headless/HeadlessPlatform.h"

#include "gfx/Canvas.h"

namespace mr {

HeadlessPlatform::HeadlessPlatform() = default;

PlatformServices HeadlessPlatform::Services() {
    PlatformServices s;
    s.deviceClock = &clock;
    s.unbiasedClock = &clock;
    s.monotonicSeconds = [this] { return monotonicSeconds; };
    s.audio = &audio;
    s.haptics = &haptics;
    s.networkReachable = [this] { return online; };
    // Every link the game asks for is recorded, openable or not: tests check what was asked.
    s.openUrl = [this](const std::string& url) { openedUrls.push_back(url); };
    s.platformKind = "headless";
    s.deviceModel = "headless";
    s.osText = "headless";
    return s;
}

std::unique_ptr<PrefBackend> HeadlessPlatform::OpenPrefs() {
    if (prefsPath.empty()) return std::make_unique<MemoryPrefBackend>();
    return std::make_unique<FilePrefBackend>(prefsPath);
}

void HeadlessPlatform::Present(const gfx::Canvas& frame) {
    ++framesPresented;
    lastFrameCommands = frame.CommandCount();
    auto pointers = std::move(pointers_);
    auto keys = std::move(keys_);
    pointers_.clear();
    keys_.clear();
    if (InputSink* sink = Input()) {
        for (const auto& e : pointers) sink->OnPointer(e);
        for (const auto& k : keys) sink->OnKey(k);
    }
}

void HeadlessPlatform::SetForeground(bool foreground) {
    if (InputSink* sink = Input()) sink->OnForeground(foreground);
}

}  // namespace mr

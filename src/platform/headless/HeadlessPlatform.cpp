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
    s.share = &share;
    s.notifications = &notifications;
    s.shell = &shell;
    // Scripted: no title, a simulated viewer, and a recording shell with a clipboard and an install
    // offer the tests switch.
    s.capabilities = {.titleScreen = false,
                      .adPlugin = PlatformCapabilities::AdPlugin::Simulated,
                      .clipboard = true,
                      .install = true};
    s.screen = &screen;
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
    // Both queues are emptied before the sink is called, so an event queued by a handler waits for
    // the next Present and cannot disturb these loops. Pointers go before keys, whatever order
    // they were queued in; without a sink both are dropped.
    auto pointers = std::move(pointers_);
    auto keys = std::move(keys_);
    pointers_.clear();
    keys_.clear();
    if (InputSink* sink = Input()) {
        for (const auto& e : pointers) sink->OnPointer(e);
        for (const auto& k : keys) sink->OnKey(k);
    }
}

void RecordingPictureShare::SharePng(const gfx::Canvas& frame, const std::string& fileName,
                                     const std::string& title, std::function<void(ShareOutcome)> done) {
    ++offers;
    last = Offered{fileName, title, frame.CommandCount(), frame.DrawnTexts()};
    if (done) done(outcome);
}

void RecordingDeviceNotifications::RequestPermission(std::function<void(NotificationPermission)> done) {
    ++requests;
    // A browser asks only once: later requests get the first answer without a prompt.
    if (permission == NotificationPermission::NotAsked) permission = answer;
    if (done) done(permission);
}

void HeadlessPlatform::SetForeground(bool foreground) {
    if (InputSink* sink = Input()) sink->OnForeground(foreground);
}

}  // namespace mr

#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Platform.h"
#include "platform/Backend.h"

namespace mr {

// Sound output that records what would have played.
class RecordingAudio : public AudioOut {
  public:
    struct Played {
        std::string name;
        float volume;
        double at;  // set by whoever owns the clock; 0 here
    };
    // The most recent effects are kept (a long soak plays hundreds of thousands); the older half is
    // dropped past this many, and only counted.
    static constexpr size_t MAX_KEPT = 8192;
    void PlayEffect(const std::string& name, float volume) override {
        if (effects.size() >= MAX_KEPT) {
            const auto half = effects.begin() + static_cast<std::ptrdiff_t>(MAX_KEPT / 2);
            for (auto it = effects.begin(); it != half; ++it) ++dropped_[it->name];
            effects.erase(effects.begin(), half);
        }
        effects.push_back({name, volume, 0});
    }
    void PlayMusic(const std::string& name, float volume) override {
        music = name;
        musicVolume = volume;
        ++musicStarts;
    }
    void StopMusic() override { music.clear(); }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    // Every time `name` played, kept or dropped.
    int CountOf(const std::string& name) const {
        auto d = dropped_.find(name);
        int n = d == dropped_.end() ? 0 : d->second;
        for (auto& e : effects) n += e.name == name;
        return n;
    }
    std::vector<Played> effects;
    std::string music;
    float musicVolume = 0;
    int musicStarts = 0;

  private:
    std::map<std::string, int> dropped_;
};

class RecordingHaptics : public Haptics {
  public:
    void LightImpact() override { ++light; }
    void Vibrate() override { ++vibrations; }
    int light = 0, vibrations = 0;
};

// Sharing that records the picture it was handed instead of offering it.
class RecordingPictureShare : public PictureShare {
  public:
    struct Offered {
        std::string fileName, title;
        int commands = 0;                // draw commands of the frame
        std::vector<std::string> texts;  // the texts it shows
    };
    void SharePng(const gfx::Canvas& frame, const std::string& fileName, const std::string& title,
                  std::function<void(ShareOutcome)> done) override;
    std::string Where(const std::string& fileName) const override { return "headless/" + fileName; }

    ShareOutcome outcome = ShareOutcome::Downloaded;  // how the next offers end
    int offers = 0;
    std::optional<Offered> last;  // the picture offered last (earlier ones are not kept)
};

// Notifications that record what would have been shown. The player's answer to a permission
// request is set beforehand.
class RecordingDeviceNotifications : public DeviceNotifications {
  public:
    struct Shown {
        std::string title, body, tag;
    };
    NotificationPermission Permission() const override { return permission; }
    void RequestPermission(std::function<void(NotificationPermission)> done) override;
    void Show(const std::string& title, const std::string& body, const std::string& tag) override {
        shown.push_back({title, body, tag});
    }
    void WakeAt(const std::vector<int64_t>& timesMs, std::function<void()> wake) override {
        wakeTimes = timesMs;
        this->wake = std::move(wake);
    }

    NotificationPermission permission = NotificationPermission::NotAsked;
    NotificationPermission answer = NotificationPermission::Granted;  // what the player answers
    int requests = 0;
    std::vector<Shown> shown;
    std::vector<int64_t> wakeTimes;  // when the game asked to be woken
    std::function<void()> wake;
};

// A shell that records: the clipboard and the last download are kept, a paste is answered with
// what the test queued, and updates and installing are flags the test sets.
class RecordingAppShell : public AppShell {
  public:
    void CopyText(const std::string& text, std::function<void(bool)> done) override {
        if (clipboardWorks) clipboard = text;
        done(clipboardWorks);
    }
    void DownloadText(const std::string& text, const std::string& fileName) override {
        downloads.push_back({fileName, text});
    }
    void AskForText(const AskTexts& texts, std::function<void(std::optional<std::string>)> got) override {
        ++asks;
        lastAsk = texts;
        if (nextPaste && texts.maxChars && nextPaste->size() > texts.maxChars)
            got(nextPaste->substr(0, texts.maxChars));
        else
            got(nextPaste);
    }
    SaveProtection Protection() const override { return protection; }
    void AskToProtect() override {
        ++protectRequests;
        if (grantsProtection) protection = SaveProtection::Protected;
    }
    bool UpdateReady() const override { return updateReady; }
    void ApplyUpdate() override { ++updatesApplied; }
    bool InstallOffered() const override { return installOffered; }
    void Install() override { ++installs; }

    struct Download {
        std::string fileName, text;
    };
    bool clipboardWorks = true;
    std::string clipboard;
    std::vector<Download> downloads;
    std::optional<std::string> nextPaste;  // what the player pastes (nullopt: they close the box)
    int asks = 0;
    AskTexts lastAsk;
    SaveProtection protection = SaveProtection::NotProtected;
    bool grantsProtection = true;
    int protectRequests = 0;
    bool updateReady = false;
    int updatesApplied = 0;
    bool installOffered = false;
    int installs = 0;
};

// The headless backend, also the null one: manual clocks, recorded sound, vibration, links, shared
// pictures and notifications, a
// network switch, and frames that are counted instead of shown. The scripted driver and the tests
// set its clocks and read its recordings directly; a frame loop run on it (tests of the loop) gets
// the input queued here at the next Present, as a page hands back what it gathered.
class HeadlessPlatform : public Backend {
  public:
    HeadlessPlatform();
    ManualClock clock;
    RecordingAudio audio;
    RecordingHaptics haptics;
    bool online = true;
    std::vector<std::string> openedUrls;
    RecordingPictureShare share;
    RecordingDeviceNotifications notifications;
    RecordingAppShell shell;
    // What the window shows of the logical plane (the driver's `window W H`); the 720 x 1280 box
    // unless told.
    ScreenArea screen;
    // Where OpenPrefs keeps the progress: a file there, or memory when empty.
    std::string prefsPath;
    // The monotonic clock; it moves only when told, like the device clock.
    double monotonicSeconds = 0;
    // Frames shown so far and the draw commands of the last one.
    int framesPresented = 0;
    int lastFrameCommands = 0;

    // Input for the next Present to hand to the game.
    void QueuePointer(const PointerEvent& e) { pointers_.push_back(e); }
    void QueueKey(const KeyEvent& e) { keys_.push_back(e); }
    // The app leaves or returns to the foreground now.
    void SetForeground(bool foreground);

    PlatformServices Services() override;
    std::unique_ptr<PrefBackend> OpenPrefs() override;
    double MonotonicSeconds() const override { return monotonicSeconds; }
    void Present(const gfx::Canvas& frame) override;

  private:
    std::vector<PointerEvent> pointers_;
    std::vector<KeyEvent> keys_;
};

}  // namespace mr

#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/ScreenArea.h"

namespace mr {

namespace gfx {
class Canvas;
}

// One pointer event in logical screen pixels (720 × 1280). Touch, pen and mouse all map to one
// primary pointer.
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    float x = 0, y = 0;
};

// One key pressed or released, named as the web names keys ("Escape", "Enter", " ", "ArrowLeft",
// "a"), so every backend maps its own key codes to one vocabulary.
struct KeyEvent {
    enum class Type { Down, Up };
    Type type = Type::Down;
    std::string key;
};

// Sound output. Effects are fire-and-forget; one music track loops at a time.
class AudioOut {
  public:
    virtual ~AudioOut() = default;
    virtual void PlayEffect(const std::string& name, float volume) = 0;
    virtual void PlayMusic(const std::string& name, float volume) = 0;
    virtual void StopMusic() = 0;
    // Changes the playing track's volume; the game steps its fades through this once a frame.
    // A backend without volume control keeps the track at its starting volume.
    virtual void SetMusicVolume(float /*volume*/) {}
};

// Vibration of the device.
class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void LightImpact() = 0;  // a short tick
    virtual void Vibrate() = 0;      // the device's standard buzz
};

// How offering a picture to the player ended.
enum class ShareOutcome {
    Shared,       // the system's share sheet took it
    Downloaded,   // saved as a download (the device cannot share files)
    Cancelled,    // the player closed the share sheet
    Failed,       // the picture could not be made or offered
    Unsupported,  // the device has no way to offer a picture
};

// Offers a picture of the game to the player: the system's share sheet with the file where the
// device has one, otherwise a download. Nothing leaves the device unless the player sends it on.
class PictureShare {
  public:
    virtual ~PictureShare() = default;
    // Makes a PNG named `fileName` of a recorded frame (logical 720 × 1280) and offers it under
    // `title`. `done` runs once, now or later (a browser answers from outside the frame loop). A
    // picture offered earlier is dropped: at most one is kept, and none outlives the page.
    virtual void SharePng(const gfx::Canvas& frame, const std::string& fileName, const std::string& title,
                          std::function<void(ShareOutcome)> done) = 0;
    // Where a picture of that name goes, for the log.
    virtual std::string Where(const std::string& fileName) const = 0;
};

// Whether the game may show the device's notifications.
enum class NotificationPermission { Unsupported, NotAsked, Granted, Denied };

// The device's own notifications (the browser's Notification API), shown by the game itself at
// times it keeps: there is no push service.
class DeviceNotifications {
  public:
    virtual ~DeviceNotifications() = default;
    virtual NotificationPermission Permission() const = 0;
    // Asks the player. Only ever from a tap: browsers ignore a request no gesture led to, and a
    // prompt nobody asked for is unwelcome. `done` gets the answer, now or later.
    virtual void RequestPermission(std::function<void(NotificationPermission)> done) = 0;
    // Shows one silent notification now; `tag` names its kind (a newer one of a kind replaces the
    // older).
    virtual void Show(const std::string& title, const std::string& body, const std::string& tag) = 0;
    // Calls `wake` at each of these device times (ms since 1970), also while no frame runs (a page
    // in the background). Replaces the times given before; an empty list ends them.
    virtual void WakeAt(const std::vector<int64_t>& timesMs, std::function<void()> wake) = 0;
};

// Whether the device may clear the stored save to free space (browsers do, for sites they think
// little used, unless the site is allowed to keep its storage).
enum class SaveProtection { Unknown, Protected, NotProtected, Unsupported };

// The app around the game: moving the save in and out by the player's own hand, keeping it from
// the device's clean-up, a new version of the game waiting, and installing the game as an app. The
// page's shell (service worker, clipboard, files) in a browser; recorded in the headless backend.
// Everything the player hands in goes back to the game as text and nowhere else.
class AppShell {
  public:
    virtual ~AppShell() = default;

    // Puts a text on the clipboard; done(true) once it is there, done(false) when the device
    // refused. `done` runs once, now or later.
    virtual void CopyText(const std::string& text, std::function<void(bool copied)> done) = 0;
    // Offers a text as a file the player keeps (a download).
    virtual void DownloadText(const std::string& text, const std::string& fileName) = 0;
    // The words of the box a save is pasted into, in the player's language.
    struct AskTexts {
        std::string title, hint, chooseFile, check, cancel;
        // The longest text taken, in bytes: the paste box and the file are cut there (0: no cut).
        size_t maxChars = 0;
    };
    // Asks the player for a text, pasted or read from a file: got(text) once, or got(nullopt)
    // when they close the box. The game checks what it gets; the shell keeps nothing of it.
    virtual void AskForText(const AskTexts& texts, std::function<void(std::optional<std::string>)> got) = 0;

    // Whether the stored save is kept from clean-up.
    virtual SaveProtection Protection() const = 0;
    // Asks the device to keep the save (browsers may grant it without asking the player).
    virtual void AskToProtect() = 0;

    // A newer version of the game is downloaded whole and waits to start.
    virtual bool UpdateReady() const = 0;
    // Starts the waiting version in place of this one (the page reloads). The game saves first.
    virtual void ApplyUpdate() = 0;

    // The device offers to install the game as an app now.
    virtual bool InstallOffered() const = 0;
    // Shows the device's own install prompt.
    virtual void Install() = 0;
};

// What the device around the game can do. Game code asks these, never which device it is, so a new
// backend says what it offers instead of being matched by name.
struct PlatformCapabilities {
    // The game is an app a player opens: it greets them with its title once per start. Scripted
    // and test sessions start on the board.
    bool titleScreen = false;
    // Who answers the game's own sponsor break that stands in for rewarded videos.
    enum class AdPlugin {
        Player,     // a person in front of the screen watches or closes it
        Simulated,  // the simulated ad world says whether one is available and a simulated viewer answers
    };
    AdPlugin adPlugin = AdPlugin::Simulated;
    // The shell can put a text on the device's clipboard (the settings' "Copy save").
    bool clipboard = false;
    // The device may offer to install the game as an app (the settings' install row).
    bool install = false;
};

// Everything the game asks of the device besides drawing and saves. This is all game code sees of
// the platform; a backend (platform/Backend.h) fills it in and app/ hands it to the game.
struct PlatformServices {
    const DeviceClock* deviceClock = nullptr;
    const UnbiasedClock* unbiasedClock = nullptr;  // falls back to the device clock when null
    // Seconds on a clock that never goes back and ignores the device clock (the backend's
    // MonotonicSeconds); it counts only within one start of the app. Null where there is none.
    std::function<double()> monotonicSeconds;
    AudioOut* audio = nullptr;
    Haptics* haptics = nullptr;
    std::function<bool()> networkReachable = [] { return true; };
    std::function<void(const std::string&)> openUrl = [](const std::string&) {};
    PictureShare* share = nullptr;                 // null: the device cannot offer pictures
    DeviceNotifications* notifications = nullptr;  // null: the device has no notifications
    AppShell* shell = nullptr;                     // null: no shell around the game (bare tests)
    PlatformCapabilities capabilities;
    std::string deviceModel = "unknown";
    std::string osText = "unknown";
    std::string systemLanguage = "en";
    bool reducedMotion = false;
    // What the window shows of the logical plane, kept up to date by the backend; null: exactly the
    // 720 × 1280 box (headless runs, tests).
    const ScreenArea* screen = nullptr;
};

}  // namespace mr

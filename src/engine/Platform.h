#pragma once
#include <functional>
#include <string>

#include "engine/Clock.h"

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
    std::string platformKind = "web";  // "web", "headless", "android", "ios"
    std::string deviceModel = "unknown";
    std::string osText = "unknown";
    std::string systemLanguage = "en";
    bool reducedMotion = false;
};

}  // namespace mr

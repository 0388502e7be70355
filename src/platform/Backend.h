#pragma once
#include <memory>

#include "engine/Platform.h"
#include "engine/Prefs.h"

namespace mr {

namespace gfx {
class Canvas;
}

// Where a backend sends what the player does. app/ connects one (the frame loop) to the running game.
class InputSink {
  public:
    virtual ~InputSink() = default;
    // Primary pointer (touch, pen, mouse) in logical screen pixels.
    virtual void OnPointer(const PointerEvent& e) = 0;
    virtual void OnKey(const KeyEvent& e) = 0;
    // The app went to the background (false) or came back (true). Sent the moment it happens, not
    // with the next frame: a hidden page may never get another frame, and leaving saves.
    virtual void OnForeground(bool foreground) = 0;
};

// Everything one platform gives the game, in one place. A backend lives in its own folder and CMake
// target (platform/headless: mergeroll_headless, platform/web: mergeroll_web, platform/desktop:
// mergeroll); app/ picks one, hands its services and preference store to GameApp and runs the frame
// loop on it. Game code never sees a backend: it reads PlatformServices and PrefStore.
class Backend {
  public:
    virtual ~Backend() = default;

    // The device as the game sees it: device and unbiased clocks, sound, vibration, network state,
    // opening links, language, reduced motion, device texts. Its pointers stay valid as long as
    // the backend.
    virtual PlatformServices Services() = 0;
    // The store the player's progress is kept in; asked for once per game.
    virtual std::unique_ptr<PrefBackend> OpenPrefs() = 0;
    // Seconds on a clock that never goes back and ignores changes of the device clock; it paces
    // frames and means nothing as a date.
    virtual double MonotonicSeconds() const = 0;
    // Shows a finished frame: the draw list the game recorded into the canvas. Input gathered since
    // the previous frame goes to the connected sink during this call (the browser hands it back in
    // the same crossing); visibility changes go to it as they happen.
    virtual void Present(const gfx::Canvas& frame) = 0;

    // From now on input goes to `sink`; null drops it (before the game exists, after it is gone).
    void ConnectInput(InputSink* sink) { input_ = sink; }

  protected:
    InputSink* Input() const { return input_; }

  private:
    InputSink* input_ = nullptr;
};

}  // namespace mr

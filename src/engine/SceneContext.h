#pragma once
#include <functional>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace mr {

namespace gfx {
class Canvas;
}
namespace ui {
class UiRoot;
}

// Events of the current scene. Cleared when the scene is reloaded, since their handlers belong to
// scene objects.
struct SceneEvents {
    // The app leaves (true) or returns to (false) the foreground.
    Event<bool> onApplicationPause;
    Event<> onApplicationQuit;
    // Whatever holds unsaved progress writes it now: the scene is about to be rebuilt (a finished
    // run, the driver's reload).
    Event<> onSaveRequested;
    Event<gfx::Canvas&> onDraw;
    // Primary pointer events, already in logical screen pixels.
    std::function<void(const PointerEvent&)> onPointer;
    // Keys pressed and released (desktop browsers; no screen takes them yet).
    std::function<void(const KeyEvent&)> onKey;
};

// What the engine-level parts of a scene (widgets, tweens, the UI root) can reach: the engine, the
// log, the texts, the device's settings and the scene's own events. The game's context extends it.
struct SceneContext {
    SceneContext(Engine& e, Logger& l, Localization& lo, PlatformServices& pl)
        : engine(e), log(l), loc(lo), platform(pl) {}
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    Engine& engine;
    Logger& log;
    Localization& loc;
    PlatformServices& platform;
    SceneEvents scene;
    // The scene's UI root, set while it lives. Only widget tests that build no root see null.
    ui::UiRoot* ui = nullptr;

    bool ReducedMotion() const { return platform.reducedMotion; }
    // Battery saving asks for no idle motion (and fewer frames); set by the game from its setting.
    bool batterySaving = false;
    // Whether things may move on their own (breathing, bobbing): neither less motion nor battery
    // saving is asked for.
    bool IdleMotion() const { return !ReducedMotion() && !batterySaving; }
    // What the window shows (the design box when the backend says nothing).
    const ScreenArea& Screen() const {
        static constexpr ScreenArea DESIGN{};
        return platform.screen ? *platform.screen : DESIGN;
    }
};

}  // namespace mr

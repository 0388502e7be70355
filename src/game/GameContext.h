#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"

namespace mr {

namespace gfx {
class Canvas;
}
namespace ui {
class UiRoot;
}

class MergeDataManager;
class LevelDataManager;
class GameManager;
class SoundManager;
class ScoreManager;
class CoinManager;
class SDKManager;
class MergeManager;
class TutorialManager;

// Events of the current scene. Cleared when the scene is reloaded, since their handlers belong to
// scene objects.
struct SceneEvents {
    // The app leaves (true) or returns to (false) the foreground.
    Event<bool> onApplicationPause;
    Event<> onApplicationQuit;
    Event<gfx::Canvas&> onDraw;
    // Primary pointer events, already in logical screen pixels.
    std::function<void(const PointerEvent&)> onPointer;
};

// What every scene object can reach: the engine and device, the process state, and the single
// instances of the scene (set by their constructors, cleared by their destructors).
struct GameContext {
    GameContext(Engine& e, Logger& l, PrefStore& p, Random& r, Localization& lo, PlatformServices& pl,
                ProcessState& ps)
        : engine(e), log(l), prefs(p), random(r), loc(lo), platform(pl), process(ps) {}

    Engine& engine;
    Logger& log;
    PrefStore& prefs;
    Random& random;
    Localization& loc;
    PlatformServices& platform;
    ProcessState& process;
    SceneEvents scene;

    // Class-level data stores: made once per application start.
    MergeDataManager* mergeData = nullptr;
    LevelDataManager* levelData = nullptr;

    // Single instances of the scene (null when absent).
    GameManager* gameManager = nullptr;
    SoundManager* soundManager = nullptr;
    ScoreManager* scoreManager = nullptr;
    CoinManager* coinManager = nullptr;
    SDKManager* sdk = nullptr;
    MergeManager* mergeManager = nullptr;
    TutorialManager* tutorialManager = nullptr;
    ui::UiRoot* ui = nullptr;

    // Device time, milliseconds since 1970 UTC.
    int64_t NowMs() const { return platform.deviceClock ? platform.deviceClock->NowMs() : 0; }
    // Time that ignores changes of the device clock (device time where there is no such clock).
    int64_t UnbiasedNowMs() const {
        return platform.unbiasedClock ? platform.unbiasedClock->NowMs() : NowMs();
    }
    int UtcOffsetMinutes() const {
        return platform.deviceClock ? platform.deviceClock->UtcOffsetMinutes() : 0;
    }
    // Asks the app to rebuild the scene at the end of this frame.
    std::function<void()> requestReload;
};

}  // namespace mr

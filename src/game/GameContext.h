#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "engine/SceneContext.h"
#include "game/Wiring.h"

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
class RunControl;
class ScreenHost;
struct RunState;
struct ScreenSlots;
class SoundManager;
class ScoreManager;
class CoinManager;
class SDKManager;
class MergeManager;
class TutorialManager;
class RunTutorial;
class CaptureCam;
class GameSdk;
class ShareCamera;
class RunRecorder;

// What every scene object can reach: the engine and device, the process state, and the single
// instances of the scene (set by their constructors, cleared by their destructors).
//
// Where those parts live: the economy stores in src/data; the game manager and the sound, score
// and coin services in src/game; the ad and analytics facade with its video back-ends, and the
// share picture's camera, in src/services; the merge manager in src/merge; the tutorials in
// src/screens. A part of a later layer is also registered as the interface an earlier layer
// declares for it (gameSdk, shareCamera: game/GameServices.h; runTutorial: runner/RunTutorial.h),
// so that the earlier layer never includes the later one. The screens the game manager shows are
// listed in game/GameScreens.h. A screen takes the parts it uses as references in its
// constructor; the accessors below are for the rest of the game code.
struct GameContext : SceneContext {
    GameContext(Engine& e, Logger& l, PrefStore& p, Random& r, Localization& lo, PlatformServices& pl,
                ProcessState& ps, MergeDataManager& md, LevelDataManager& ld)
        : SceneContext(e, l, lo, pl), prefs(p), random(r), process(ps), mergeData(md), levelData(ld) {}

    PrefStore& prefs;
    Random& random;
    ProcessState& process;
    // What a run draws, seeded afresh at each run's start (RunRecorder), so a run's outcome does
    // not depend on the draws of the board before it.
    Random runRandom;
    // Records the runs as they are played (the app's; null in a bare test scene). The runner tells
    // it of taps and revives; `runStarting` is what the game manager calls as a run starts, and it
    // gives the run's seed. Without it a run's seed is drawn from `random`.
    RunRecorder* runRecorder = nullptr;
    std::function<uint64_t()> runStarting;

    // Class-level data stores: made once per application start, so always there.
    MergeDataManager& mergeData;
    LevelDataManager& levelData;

    // Single instances of the scene: each registers itself here when it is built and clears the
    // field when it goes. Game code reaches them through the accessors below, which treat a
    // missing one as a wiring fault; the raw fields are for registration and for the few parts
    // that are genuinely optional (the driver's dump of a scene that has no run yet, tests).
    GameManager* gameManager = nullptr;
    // The game manager again, as the screens and runners see it: the run's state to read, and
    // the control that changes it (game/RunState.h, game/RunControl.h).
    const RunState* runState = nullptr;
    RunControl* runControl = nullptr;
    // The screens' slots, to read (game/GameScreens.h; a screen registers through the manager).
    const ScreenSlots* screenSlots = nullptr;
    // The game manager once more, as a screen sees what it needs besides the run: its slot, the
    // chosen character, the daily spin, the share picture (game/ScreenHost.h).
    ScreenHost* screenHost = nullptr;
    SoundManager* soundManager = nullptr;
    ScoreManager* scoreManager = nullptr;
    CoinManager* coinManager = nullptr;
    SDKManager* sdk = nullptr;
    MergeManager* mergeManager = nullptr;
    TutorialManager* tutorialManager = nullptr;
    RunTutorial* runTutorial = nullptr;  // the same object, as the runner sees it
    CaptureCam* captureCam = nullptr;
    // The SDK and the camera again, as the game layer sees them (game/GameServices.h).
    GameSdk* gameSdk = nullptr;
    ShareCamera* shareCamera = nullptr;

    GameManager& Game() const { return Require(gameManager, "GameManager"); }
    const RunState& Run() const { return Require(runState, "GameManager"); }
    RunControl& Control() const { return Require(runControl, "GameManager"); }
    const ScreenSlots& Screens() const { return Require(screenSlots, "GameManager"); }
    ScreenHost& Host() const { return Require(screenHost, "GameManager"); }
    SoundManager& Sound() const { return Require(soundManager, "SoundManager"); }
    ScoreManager& Score() const { return Require(scoreManager, "ScoreManager"); }
    CoinManager& Coins() const { return Require(coinManager, "CoinManager"); }
    SDKManager& Sdk() const { return Require(sdk, "SDKManager"); }
    MergeManager& Merge() const { return Require(mergeManager, "MergeManager"); }
    CaptureCam& Camera() const { return Require(captureCam, "CaptureCam"); }
    GameSdk& SdkForGame() const { return Require(gameSdk, "SDKManager"); }
    ShareCamera& CameraForGame() const { return Require(shareCamera, "CaptureCam"); }
    ui::UiRoot& Ui() const { return Require(ui, "UiRoot"); }
    TutorialManager& Tutorials() const { return Require(tutorialManager, "TutorialManager"); }
    RunTutorial& RunTutorials() const { return Require(runTutorial, "TutorialManager"); }

    // Device time, milliseconds since 1970 UTC.
    int64_t NowMs() const { return platform.deviceClock ? platform.deviceClock->NowMs() : 0; }
    // Time that ignores changes of the device clock (device time where there is no such clock).
    int64_t UnbiasedNowMs() const {
        return platform.unbiasedClock ? platform.unbiasedClock->NowMs() : NowMs();
    }
    // The platform's monotonic clock in seconds, or nothing on a platform without one.
    std::optional<double> MonotonicSeconds() const {
        if (!platform.monotonicSeconds) return std::nullopt;
        return platform.monotonicSeconds();
    }
    int UtcOffsetMinutes() const {
        return platform.deviceClock ? platform.deviceClock->UtcOffsetMinutes() : 0;
    }
    // Asks the app to rebuild the scene at the end of this frame.
    std::function<void()> requestReload;
    // Asks the app to replace the whole save with `values` at the end of this frame and to start
    // afresh on it, as a new start of the application would. The scene goes without saving; when
    // the new save cannot be written, the old one and this scene stay and done(false) runs.
    std::function<void(PrefMap values, std::function<void(bool written)> done)> replaceSave;

  private:
    // A part every scene has is missing: the scene was wired wrong. Loud, never a skipped screen.
    template <class T>
    T& Require(T* part, const char* what) const {
        if (!part) WiringFault(std::string("the scene has no ") + what, &log);
        return *part;
    }
};

}  // namespace mr

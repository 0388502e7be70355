#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/ProcessState.h"
#include "engine/Random.h"
#include "game/GameContext.h"
#include "gfx/Canvas.h"
#include "runner/RunRecorder.h"

namespace mr {

// One running game: the application's lifetime objects (log, preference store, process state, data
// stores) and the current scene built on them. The native driver, the browser and the tests all
// drive it the same way: input in, Tick(dt), draw commands out. It knows no backend: app/'s entry
// points take the services and preference store from one (platform/Backend.h) and pass them in.
class GameApp {
  public:
    struct Options {
        std::unique_ptr<PrefBackend> prefs;  // memory when null
        PlatformServices platform;
        uint64_t seed = 0;  // 0: taken from the device clock
        bool draw = true;   // record draw commands each frame (off for fast headless runs)
        // Where log lines go from the very first one on: what loading the save and building the
        // first scene report would otherwise be seen by no one.
        Logger::Sink logSink;
    };
    explicit GameApp(Options options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // One frame.
    void Tick(double dt);
    // Queues a pointer or key event for the next frame's input phase.
    void PushPointer(const PointerEvent& e) { pointerQueue_.push_back(e); }
    void PushKey(const KeyEvent& e) { keyQueue_.push_back(e); }
    // The app leaves or returns to the foreground.
    void SetForeground(bool foreground);
    bool Foreground() const { return foreground_; }
    // Reloads the scene now (between frames): the scene is rebuilt from the stored state.
    void ReloadNow();
    // Replaces the whole save with `values` now (between frames) and starts afresh on it, as a new
    // start of the application would; false, with the old save and scene kept, when it could not
    // be written.
    bool ReplaceSaveNow(PrefMap values);
    // The app is about to close: leave the foreground (which saves) and flush.
    void Quit();

    GameContext& Context() { return *ctx_; }
    Engine& GetEngine() { return engine_; }
    PrefStore& Prefs() { return prefs_; }
    Logger& Log() { return log_; }
    MergeDataManager& MergeData() { return mergeData_; }
    LevelDataManager& LevelData() { return levelData_; }
    gfx::Canvas& Canvas() { return canvas_; }
    int SceneLoads() const { return sceneLoads_; }
    // The runs played in this game, as records (runner/RunRecorder.h).
    RunRecorder& Recorder() { return recorder_; }

    // The state the driver's dump prints.
    nlohmann::json Dump();

  private:
    // Values beyond the save's key table's limits, dropped from the store at start (logged).
    void DropWhatNoGameWrites();
    void BuildScene();
    void TearDownScene();

    Logger log_;
    PlatformServices platform_;
    PrefStore prefs_;
    // The two economy stores live as long as the app: their in-memory values outlive scene reloads.
    MergeDataManager mergeData_;
    LevelDataManager levelData_;
    Engine engine_;
    Random random_;
    Localization loc_;
    ProcessState process_;
    gfx::Canvas canvas_;
    std::unique_ptr<GameContext> ctx_;
    RunRecorder recorder_;
    std::vector<PointerEvent> pointerQueue_;
    Connection inputConnection_, drawConnection_;
    std::vector<KeyEvent> keyQueue_;
    bool foreground_ = true;
    bool draw_ = true;
    bool reloadPending_ = false;
    // A save the player brought back, to replace the current one at the end of the frame.
    std::optional<PrefMap> pendingSave_;
    std::function<void(bool)> pendingSaveDone_;
    int sceneLoads_ = 0;
};

// Builds the objects of the game scene on the context (app/Scene.cpp).
void BuildGameScene(GameContext& ctx);
// Adds the scene's fields to the driver's dump (app/Scene.cpp).
void DumpGameScene(GameContext& ctx, nlohmann::json& out);

}  // namespace mr

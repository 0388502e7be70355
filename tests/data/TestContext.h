#pragma once
#include <memory>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "engine/Engine.h"
#include "game/GameContext.h"
#include "platform/headless/HeadlessPlatform.h"

namespace mr::testing {

// A bare scene for one service: engine, memory store, recorded sound, and nothing else, so a test
// sees only what the service under test does.
struct TestContext {
    Logger log;
    MemoryPrefBackend* backend = nullptr;
    std::unique_ptr<PrefStore> prefs = MakePrefs(backend, log);
    // The two economy stores, as the app keeps them.
    MergeDataManager mergeData{*prefs, log};
    LevelDataManager levelData{*prefs, log};
    Engine engine{log};
    Random random{7};
    Localization loc{log};
    HeadlessPlatform device;
    PlatformServices services = device.Services();
    ProcessState process;
    std::unique_ptr<GameContext> ctx;

    TestContext() {
        ctx = std::make_unique<GameContext>(engine, log, *prefs, random, loc, services, process, mergeData,
                                            levelData);
    }
    static std::unique_ptr<PrefStore> MakePrefs(MemoryPrefBackend*& backend, Logger& log) {
        auto b = std::make_unique<MemoryPrefBackend>();
        backend = b.get();
        return std::make_unique<PrefStore>(std::move(b), log);
    }
    GameContext& Ctx() { return *ctx; }
    // Scene objects hold the context, so they go before it.
    ~TestContext() { engine.ClearScene(); }
    // Runs frames of 1/60 s for `seconds` of real time.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.Tick(1.0 / 60.0);
    }
    // What the backend holds on disk for a key (empty when absent).
    std::string Saved(const std::string& key) const {
        if (!backend->Saved()) return "";
        auto it = backend->Saved()->find(key);
        return it == backend->Saved()->end() ? "" : it->second;
    }
};

}  // namespace mr::testing

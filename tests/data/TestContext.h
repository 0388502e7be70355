#pragma once
#include <memory>

#include "engine/Engine.h"
#include "game/GameContext.h"
#include "platform/headless/HeadlessPlatform.h"

namespace mr::testing {

// A bare scene for one service: engine, memory store, recorded sound, and nothing else, so a test
// sees only what the service under test does.
struct TestContext {
    Logger log;
    MemoryPrefBackend* backend = nullptr;
    std::unique_ptr<PrefStore> prefs;
    Engine engine{log};
    Random random{7};
    Localization loc{log};
    HeadlessPlatform device;
    PlatformServices services = device.Services();
    ProcessState process;
    std::unique_ptr<GameContext> ctx;

    TestContext() {
        auto b = std::make_unique<MemoryPrefBackend>();
        backend = b.get();
        prefs = std::make_unique<PrefStore>(std::move(b), log);
        ctx = std::make_unique<GameContext>(engine, log, *prefs, random, loc, services, process);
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

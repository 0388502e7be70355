#include "app/GameApp.h"

#include <algorithm>

#include "data/SaveKeys.h"

namespace mr {

namespace {
std::unique_ptr<PrefBackend> OrMemory(std::unique_ptr<PrefBackend> b) {
    return b ? std::move(b) : std::make_unique<MemoryPrefBackend>();
}
Logger WithSink(Logger::Sink sink) {
    Logger log;
    log.SetSink(std::move(sink));
    return log;
}
}  // namespace

GameApp::GameApp(Options o)
    : log_(WithSink(std::move(o.logSink))),
      platform_(std::move(o.platform)),
      prefs_(OrMemory(std::move(o.prefs)), log_),
      mergeData_(prefs_, log_),
      levelData_(prefs_, log_),
      engine_(log_),
      random_(o.seed ? o.seed
                     : static_cast<uint64_t>(platform_.deviceClock ? platform_.deviceClock->NowMs() : 1)),
      loc_(log_),
      draw_(o.draw) {
    DropWhatNoGameWrites();
    loc_.LoadBuiltIn();
    ctx_ = std::make_unique<GameContext>(engine_, log_, prefs_, random_, loc_, platform_, process_,
                                         mergeData_, levelData_);
    ctx_->requestReload = [this] { reloadPending_ = true; };
    ctx_->runRecorder = &recorder_;
    ctx_->runStarting = [this] { return recorder_.RunStarting(*ctx_); };
    ctx_->replaceSave = [this](PrefMap values, std::function<void(bool)> done) {
        pendingSave_ = std::move(values);
        pendingSaveDone_ = std::move(done);
    };
    inputConnection_ = engine_.onInput.Connect([this] {
        auto events = std::move(pointerQueue_);
        pointerQueue_.clear();
        for (const auto& e : events)
            if (ctx_->scene.onPointer) ctx_->scene.onPointer(e);
        auto keys = std::move(keyQueue_);
        keyQueue_.clear();
        for (const auto& k : keys)
            if (ctx_->scene.onKey) ctx_->scene.onKey(k);
    });
    drawConnection_ = engine_.onDraw.Connect([this] {
        if (!draw_) return;
        canvas_.BeginFrame();
        canvas_.Clear(gfx::Canvas::BACKDROP);
        ctx_->scene.onDraw.Invoke(canvas_);
    });
    BuildScene();
}

GameApp::~GameApp() {
    TearDownScene();
    prefs_.Flush();
}

void GameApp::BuildScene() {
    ++sceneLoads_;
    BuildGameScene(*ctx_);
}

void GameApp::TearDownScene() {
    ctx_->scene.onApplicationPause.Clear();
    ctx_->scene.onApplicationQuit.Clear();
    ctx_->scene.onDraw.Clear();
    ctx_->scene.onSaveRequested.Clear();
    ctx_->scene.onPointer = nullptr;
    ctx_->scene.onKey = nullptr;
    engine_.ClearScene();
}

void GameApp::Tick(double dt) {
    // The game-time step of this frame, as the engine takes it: what a run's record keeps.
    const double step = std::clamp(dt, 0.0, engine_.maxDeltaTime) * engine_.TimeScale();
    engine_.Tick(dt);
    recorder_.AfterFrame(step, *ctx_);
    if (pendingSave_) {
        PrefMap values = std::move(*pendingSave_);
        auto done = std::move(pendingSaveDone_);
        pendingSave_.reset();
        pendingSaveDone_ = nullptr;
        // On success the scene that asked is gone, and so is anyone it would tell.
        if (!ReplaceSaveNow(std::move(values)) && done) done(false);
        reloadPending_ = false;
    }
    if (reloadPending_) {
        reloadPending_ = false;
        ReloadNow();
    }
}

void GameApp::ReloadNow() {
    recorder_.Abandon();
    TearDownScene();
    pointerQueue_.clear();
    keyQueue_.clear();
    engine_.SetTimeScale(1);
    BuildScene();
}

void GameApp::DropWhatNoGameWrites() {
    // A value longer than its key ever holds came from an edit (or an import of an older build);
    // kept, it would be read, copied and written with every save for good.
    for (const SaveLimitBreach& b : SaveLimitBreaches(prefs_.Values())) {
        log_.Warn("stored " + b.key + ": " + b.why + "; not read, and not saved again");
        prefs_.DeleteKey(b.key);
    }
}

bool GameApp::ReplaceSaveNow(PrefMap values) {
    // Written first: if the device refuses, nothing else has changed.
    PrefMap old = prefs_.Values();
    // What only the build or this device writes is never taken from elsewhere.
    for (auto it = values.begin(); it != values.end();) {
        const auto rule = SaveKeyRuleOf(it->first);
        it = rule && !rule->fromImport ? values.erase(it) : std::next(it);
    }
    for (const auto& [key, value] : old) {
        const auto rule = SaveKeyRuleOf(key);
        if (rule && !rule->fromImport) values[key] = value;
    }
    prefs_.ReplaceAll(std::move(values));
    if (!prefs_.Flush()) {
        prefs_.ReplaceAll(std::move(old));
        log_.Warn("The save brought back could not be written; the current one is kept");
        return false;
    }
    // The old scene must not write its board or coins over the new save, so it goes unsaved; what
    // lives for the whole application (boosts, owed drops, the loaded balance, the modules'
    // class-level state, the language) starts over as on a new start.
    recorder_.Abandon();
    TearDownScene();
    process_.Clear();
    mergeData_.ResetRunTimeState();
    loc_.SetLanguage("en");  // the game's first language; the save or the device may change it
    pointerQueue_.clear();
    keyQueue_.clear();
    engine_.SetTimeScale(1);
    BuildScene();
    log_.Info("Save replaced by one the player brought back");
    return true;
}

void GameApp::SetForeground(bool foreground) {
    if (foreground == foreground_) return;
    foreground_ = foreground;
    ctx_->scene.onApplicationPause.Invoke(!foreground);
    prefs_.Flush();
}

void GameApp::Quit() {
    SetForeground(false);
    ctx_->scene.onApplicationQuit.Invoke();
    prefs_.Flush();
}

nlohmann::json GameApp::Dump() {
    nlohmann::json j = nlohmann::json::object();
    j["frame"] = engine_.Time().frameCount;
    j["gameTime"] = engine_.Time().gameTime;
    j["timeScale"] = engine_.TimeScale();
    j["sceneLoads"] = sceneLoads_;
    j["language"] = loc_.Language();
    DumpGameScene(*ctx_, j);
    return j;
}

}  // namespace mr

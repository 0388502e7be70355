// The run's cost per frame and per row: one whole frame of an Endless run on its full thirty row
// containers (simulation, the field's upkeep and the frame's draw list, HUD included), the field's
// draw list alone, one frame of a Battle run with both sides' chains, and the building of one row (as data,
// and with its tiles and objects in the scene).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "app/GameApp.h"
#include "game/GameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runner/FieldObjects.h"
#include "runner/FieldView.h"
#include "runner/GroundManager.h"
#include "runner/PlayerController.h"
#include "runner/RunnerBot.h"
#include "ui/UiRoot.h"

namespace {

// An Endless run at level 30 (dense fields) kept going by a careful bot; a lost run is replaced by a
// new one outside the measured time.
struct EndlessRun {
    mr::HeadlessPlatform device;
    std::unique_ptr<mr::GameApp> app;
    std::unique_ptr<mr::RunnerBot> bot;
    uint64_t seed = 1;

    EndlessRun() { Restart(); }
    void Restart() {
        bot.reset();
        app.reset();
        mr::GameApp::Options o;
        o.platform = device.Services();
        o.seed = seed;
        o.draw = true;
        app = std::make_unique<mr::GameApp>(std::move(o));
        app->Prefs().SetInt(mr::LevelDataManager::KEY_GAME_LEVEL, 30);
        for (int i = 0; i < 6; ++i) app->Tick(1.0 / 60);
        mr::GameManager& gm = *app->Context().gameManager;
        gm.ChooseMode(mr::GameMode::Endless);
        gm.StartGame();
        bot = std::make_unique<mr::RunnerBot>(app->Context(), mr::RunnerBot::Options{0, 6, seed});
        // Into the run far enough that the field holds its full thirty containers and is recycling.
        for (int i = 0; i < 240 && Alive(); ++i) Frame();
    }
    bool Alive() {
        const mr::GameManager* gm = app->Context().gameManager;
        return gm && gm->GetGameState() == mr::GameState::Playing && gm->Run().mPlayerController &&
               !gm->Run().mPlayerController->isDie;
    }
    void Frame() {
        if (bot->TapNow())
            if (auto* p = mr::As<mr::PlayerController>(app->Context().gameManager->Run().mPlayerController))
                p->Touch();
        app->Tick(1.0 / 60);
    }
    mr::GroundManager& Ground() {
        return *mr::As<mr::GroundManager>(app->Context().gameManager->Screens().ground);
    }
};

// The measured stretch of a run: this many frames from its start, played again from the same seed
// (outside the measured time) whenever it has been played through or the run ends earlier. Every
// measurement runs whole stretches (RUN_FRAMES of them), so repeated runs of the benchmark play
// the same frames of the same field and do the same work.
constexpr int STRETCH_FRAMES = 300;
constexpr int STRETCHES = 4;
constexpr int RUN_FRAMES = STRETCH_FRAMES * STRETCHES;

template <typename Run>
void MeasureFrames(benchmark::State& state, Run& run) {
    long restarts = 0;
    int played = 0;
    double containers = 0, commands = 0, frames = 0;
    for (auto _ : state) {
        if (!run.Alive() || played == STRETCH_FRAMES) {
            state.PauseTiming();
            run.Restart();
            ++restarts;
            played = 0;
            state.ResumeTiming();
        }
        run.Frame();
        ++played;
        benchmark::DoNotOptimize(run.app->Canvas().CommandCount());
        containers += run.Ground().LiveContainers();
        commands += run.app->Canvas().CommandCount();
        ++frames;
    }
    // Means over the measured frames: the same from run to run when the work is.
    state.counters["containers"] = containers / std::max(1.0, frames);
    state.counters["drawCommands"] = commands / std::max(1.0, frames);
    state.counters["restarts"] = static_cast<double>(restarts);
}

void BM_EndlessRunFrame(benchmark::State& state) {
    EndlessRun run;
    MeasureFrames(state, run);
}
BENCHMARK(BM_EndlessRunFrame)->Unit(benchmark::kMicrosecond)->Iterations(RUN_FRAMES);

// A Battle run against the rival: both lead runners, each with a chain of four followers, on a
// field kept around the two of them; the player's side is kept going by a careful bot. A run that
// loses a runner or ends is replaced outside the measured time.
struct BattleRun {
    mr::HeadlessPlatform device;
    std::unique_ptr<mr::GameApp> app;
    std::unique_ptr<mr::RunnerBot> bot;
    uint64_t seed = 1;

    BattleRun() { Restart(); }
    void Restart() {
        bot.reset();
        app.reset();
        mr::GameApp::Options o;
        o.platform = device.Services();
        o.seed = seed;
        o.draw = true;
        app = std::make_unique<mr::GameApp>(std::move(o));
        app->Prefs().SetInt(mr::LevelDataManager::KEY_GAME_LEVEL, 30);
        app->Prefs().SetInt(mr::LevelDataManager::KEY_BATTLE_STAR_NUM, 60);
        for (int i = 0; i < 6; ++i) app->Tick(1.0 / 60);
        mr::GameManager& gm = *app->Context().gameManager;
        gm.ChooseMode(mr::GameMode::Battle);
        gm.StartGame();
        // The rival search and its count.
        for (int i = 0; i < 60 * 6 && gm.GetGameState() != mr::GameState::Playing; ++i) app->Tick(1.0 / 60);
        bot = std::make_unique<mr::RunnerBot>(app->Context(), mr::RunnerBot::Options{0, 6, seed});
        for (int i = 0; i < 30 && Alive(); ++i) Frame();
        for (const char* id : {"002", "004", "005", "006"}) {
            gm.AddPlayFollower(id, false);
            gm.AddPlayFollower(id, true);
        }
        for (int i = 0; i < 60 && Alive(); ++i) Frame();
    }
    bool Alive() {
        const mr::GameManager* gm = app->Context().gameManager;
        return gm && gm->GetGameState() == mr::GameState::Playing && gm->Run().mPlayerController &&
               gm->Run().otherPlayerController && !gm->Run().mPlayerController->isDie &&
               !gm->Run().otherPlayerController->isDie &&
               gm->Run().followers.size() + gm->Run().otherfollowers.size() == 8;
    }
    void Frame() {
        if (bot->TapNow())
            if (auto* p = mr::As<mr::PlayerController>(app->Context().gameManager->Run().mPlayerController))
                p->Touch();
        app->Tick(1.0 / 60);
    }
    mr::GroundManager& Ground() {
        return *mr::As<mr::GroundManager>(app->Context().gameManager->Screens().ground);
    }
};

void BM_BattleRunFrame(benchmark::State& state) {
    BattleRun run;
    MeasureFrames(state, run);
}
BENCHMARK(BM_BattleRunFrame)->Unit(benchmark::kMicrosecond)->Iterations(RUN_FRAMES);

void BM_FieldDrawList(benchmark::State& state) {
    EndlessRun run;
    auto* field = mr::As<mr::FieldView>(run.app->GetEngine().FindByName("FieldView"));
    mr::gfx::Canvas canvas;
    for (auto _ : state) {
        canvas.BeginFrame();
        field->Draw(canvas);
        benchmark::DoNotOptimize(canvas.CommandCount());
    }
    state.counters["items"] = static_cast<double>(field->DrawList().size());
    state.counters["drawCommands"] = canvas.CommandCount();
}
BENCHMARK(BM_FieldDrawList)->Unit(benchmark::kMicrosecond);

void BM_GenerateRowData(benchmark::State& state) {
    mr::TileField field;
    field.Reset();
    field.SetTheme(mr::DefaultWorldThemes()[static_cast<size_t>(mr::E_WorldTheme::Jungle)]);
    field.SetChances(40);
    mr::FieldRules rules;
    rules.mode = mr::GameMode::Endless;
    rules.gameLevel = 40;
    rules.theme = mr::E_WorldTheme::Jungle;
    mr::Random random(9);
    for (auto _ : state) {
        const mr::BuiltRow row = field.GenerateRow(rules, random);
        benchmark::DoNotOptimize(row.k);
        // Keep the records as few as a run keeps them: those of the rows on screen.
        auto& o = field.obstacleInGrounds;
        if (o.size() > 60) o.erase(o.begin(), o.end() - 40);
        auto& b = field.buffInGrounds;
        if (b.size() > 30) b.erase(b.begin(), b.end() - 20);
    }
}
BENCHMARK(BM_GenerateRowData);

void BM_GenerateRowInScene(benchmark::State& state) {
    EndlessRun run;
    mr::GroundManager& ground = run.Ground();
    mr::Engine& engine = run.app->GetEngine();
    for (auto _ : state) {
        ground.GenerateGround();
        if (ground.LiveContainers() < 60) continue;
        state.PauseTiming();
        // Back to thirty containers, as the upkeep keeps it, and the removed ones gone from the scene.
        while (ground.LiveContainers() > 30) {
            ground.listGroundManager[static_cast<size_t>(ground.listIndex)]->Destroy();
            ground.listGroundManager[static_cast<size_t>(ground.listIndex)] = nullptr;
            ++ground.listIndex;
        }
        engine.Tick(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateRowInScene)->Unit(benchmark::kMicrosecond);

}  // namespace

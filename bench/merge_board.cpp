// The merge board at its busiest: all 12 places hold units (12 different levels, so auto-merge
// searches every second and finds nothing), every unit's income tick runs, the free-box and
// air-drop timers run, the 2× and 5× boosts and auto-merge count down and the air drop crosses the
// board. Measured: one whole game frame with drawing on, one board save and one board restore
// (also of stored boards with many records on the same places, against their count); and
// the same frame with every effect of the board running at once: the units breathing, one of them
// dragged over its shadow, coins and gems in flight from every place, floating figures, a
// top-level merge burst on every place and the board shaking.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameApp.h"
#include "data/MergeDataManager.h"
#include "merge/BoardSave.h"
#include "merge/FlyBox.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergeParticle.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardBoosts.h"
#include "merge/screen/BoardJuice.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

std::string FullBoard() {
    mr::SaveObject board;
    for (int i = 0; i < 12; ++i) board.listPlanes.push_back({i + 1, i});
    return mr::BoardToJson(board);
}

struct BusyBoard {
    mr::HeadlessPlatform device;
    std::unique_ptr<mr::GameApp> app;

    explicit BusyBoard(bool draw) {
        mr::GameApp::Options o;
        o.platform = device.Services();
        o.seed = 3;
        o.draw = draw;
        app = std::make_unique<mr::GameApp>(std::move(o));
        auto& prefs = app->Prefs();
        prefs.SetInt(mr::MergeDataManager::KEY_NUMPLACE, 12);
        prefs.SetInt(mr::MergeDataManager::KEY_UNLOCK_PLANE_LEVEL, 12);
        prefs.SetString(mr::BoardUnits::KEY_LIST_PLANES, FullBoard());
        prefs.Flush();
        app->ReloadNow();
        for (int i = 0; i < 10; ++i) app->Tick(FRAME_SECONDS);
        KeepEverythingRunning();
    }
    mr::MergeManager& Board() { return app->Context().Merge(); }
    // Tops the boosts and the air drop up so every timer stays live however long the run.
    void KeepEverythingRunning() {
        mr::MergeDataManager& d = app->Context().mergeData;
        if (d.COIN_SPEED_UP < 10) Board().Boosts().StartSpeedUp(150);
        if (d.COIN_SPEED_UP_5X < 10) Board().Boosts().StartSpeedUp5X();
        if (d.PLANE_AUTO_MERGE < 10) Board().Boosts().StartAutoMerge(150);
        mr::FlyBox& airDrop = Board().Context().Screen().AirDrop();
        if (!airDrop.IsFlying()) airDrop.StartFly();
    }
};

void BoardFrame(benchmark::State& state, bool draw) {
    BusyBoard b(draw);
    long frames = 0;
    for (auto _ : state) {
        b.app->Tick(FRAME_SECONDS);
        if (++frames % 600 == 0) {
            state.PauseTiming();
            b.KeepEverythingRunning();
            state.ResumeTiming();
        }
    }
    state.counters["units"] = 12 - b.Board().Units().GetEmptyPlaceNum();
    state.counters["timers"] = static_cast<double>(b.app->GetEngine().Timers().PendingCount());
    state.counters["nodes"] = static_cast<double>(b.app->GetEngine().NodeCount());
    if (draw) state.counters["drawCmds"] = b.app->Canvas().CommandCount();
}

void BM_MergeBoardFrame(benchmark::State& state) {
    BoardFrame(state, true);
}
BENCHMARK(BM_MergeBoardFrame)->Unit(benchmark::kMicrosecond);

void BM_MergeBoardFrameHeadless(benchmark::State& state) {
    BoardFrame(state, false);
}
BENCHMARK(BM_MergeBoardFrameHeadless)->Unit(benchmark::kMicrosecond);

// Every effect at once, kept going: what the busiest moment of the board costs a frame.
struct JuicyBoard : BusyBoard {
    mr::BoardJuice* juice = nullptr;
    JuicyBoard() : BusyBoard(true) {
        juice = mr::As<mr::BoardJuice>(app->GetEngine().FindByName("boardJuice"));
        // A finger holds the first unit away from its place.
        const mr::ui::Vec2 at = Board().Context().Places()[0]->ScreenPosition();
        app->PushPointer({mr::PointerEvent::Type::Down, at.x, at.y});
        app->Tick(FRAME_SECONDS);
        app->PushPointer({mr::PointerEvent::Type::Move, at.x + 40, at.y + 40});
        app->Tick(FRAME_SECONDS);
        app->PushPointer({mr::PointerEvent::Type::Move, at.x + 80, at.y + 120});
        app->Tick(FRAME_SECONDS);
        Refill();
    }
    void Refill() {
        int i = 0;
        for (mr::ParkingPlace* p : Board().Context().Places()) {
            const mr::ui::Vec2 at = p->ScreenPosition();
            if (juice->InFlight().size() < 40) {
                juice->Fly(mr::BoardJuice::Currency::Coin, at, int64_t{1} << 40);
                if (i % 4 == 0) juice->Fly(mr::BoardJuice::Currency::Gem, at, 3);
            }
            if (!p->mergeParticle->IsPlaying()) p->mergeParticle->Play(35);
            if (i % 3 == 0) juice->Float(at, "+1.25m XP", mr::gfx::Color::Hex(0x9CF07A), 30);
            ++i;
        }
        if (!juice->Shaking()) juice->Shake();
    }
};

void BM_MergeBoardFrameEveryEffect(benchmark::State& state) {
    JuicyBoard b;
    long frames = 0;
    for (auto _ : state) {
        b.app->Tick(FRAME_SECONDS);
        if (++frames % 20 == 0) {
            state.PauseTiming();
            b.Refill();
            if (frames % 600 == 0) b.KeepEverythingRunning();
            state.ResumeTiming();
        }
    }
    state.counters["flying"] = static_cast<double>(b.juice->InFlight().size());
    state.counters["floating"] = static_cast<double>(b.juice->Floating().size());
    state.counters["drawCmds"] = b.app->Canvas().CommandCount();
}
BENCHMARK(BM_MergeBoardFrameEveryEffect)->Unit(benchmark::kMicrosecond);

void BM_MergeBoardSave(benchmark::State& state) {
    BusyBoard b(false);
    for (auto _ : state) {
        // A board that differs from the stored one, so every save really writes the store.
        state.PauseTiming();
        b.app->Prefs().DeleteKey(mr::BoardUnits::KEY_LIST_PLANES);
        state.ResumeTiming();
        b.Board().Units().SaveGame();
    }
    state.counters["bytes"] =
        static_cast<double>(b.app->Prefs().GetString(mr::BoardUnits::KEY_LIST_PLANES).size());
}
BENCHMARK(BM_MergeBoardSave)->Unit(benchmark::kMicrosecond);

void BM_MergeBoardLoad(benchmark::State& state) {
    BusyBoard b(false);
    for (auto _ : state) {
        state.PauseTiming();
        // An empty board to restore into, as at a scene load (the frame may save the emptied
        // board, so the full one is stored again after it).
        for (mr::ParkingPlace* p : b.Board().Context().Places())
            for (const auto& c : p->childAnchor->Children()) c->Destroy();
        b.app->Tick(FRAME_SECONDS);
        b.app->Prefs().SetString(mr::BoardUnits::KEY_LIST_PLANES, FullBoard());
        state.ResumeTiming();
        benchmark::DoNotOptimize(b.Board().Units().LoadGame());
    }
    state.counters["units"] = 12 - b.Board().Units().GetEmptyPlaceNum();
}
BENCHMARK(BM_MergeBoardLoad)->Unit(benchmark::kMicrosecond);

// A stored board of `records` units, several on each of the 12 places (an edited or damaged save):
// the first on a place stands, the rest are reported and the text goes aside.
std::string StackedBoard(int records) {
    mr::SaveObject board;
    for (int i = 0; i < records; ++i) board.listPlanes.push_back({i % 35 + 1, i % 12});
    return mr::BoardToJson(board);
}

void RestoreStacked(benchmark::State& state) {
    BusyBoard b(false);
    const int records = static_cast<int>(state.range(0));
    const std::string text = StackedBoard(records);
    for (auto _ : state) {
        state.PauseTiming();
        for (mr::ParkingPlace* p : b.Board().Context().Places())
            for (const auto& c : p->childAnchor->Children()) c->Destroy();
        b.app->Tick(FRAME_SECONDS);
        b.app->Prefs().SetString(mr::BoardUnits::KEY_LIST_PLANES, text);
        for (int i = 1; i <= mr::BoardUnits::SET_ASIDE_SLOTS; ++i)
            b.app->Prefs().DeleteKey(std::string(mr::BoardUnits::KEY_SET_ASIDE) +
                                     (i == 1 ? "" : "_" + std::to_string(i)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(b.Board().Units().LoadGame());
    }
    state.SetComplexityN(records);
    state.counters["units"] = 12 - b.Board().Units().GetEmptyPlaceNum();
    state.counters["bytes"] = static_cast<double>(text.size());
}

// Restore time against the number of stored records, up to the longest board text the game reads
// (384 records): linear, and whatever the records, at most 12 units are made.
void BM_MergeBoardRestoreStacked(benchmark::State& state) {
    RestoreStacked(state);
}
BENCHMARK(BM_MergeBoardRestoreStacked)
    ->RangeMultiplier(2)
    ->Range(12, 384)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// Texts longer than any board (2,000 to 20,000 records): refused before they are parsed, so the
// time stays that of a short board.
void BM_MergeBoardRestoreBeyondAnyBoard(benchmark::State& state) {
    RestoreStacked(state);
}
BENCHMARK(BM_MergeBoardRestoreBeyondAnyBoard)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

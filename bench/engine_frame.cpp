// One engine frame with 1,000 pending timers (a mix of delays, repeating timers and sequences) and
// 500 colliders, a few of them dynamic bodies touching triggers, as a busy run looks.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

namespace {

void BM_EngineFrame(benchmark::State& state) {
    mr::Logger log;
    mr::Engine engine(log);
    mr::Node* field = engine.Root().Add<mr::Node>("field");
    long fired = 0;
    for (int i = 0; i < 500; ++i) {
        mr::Node* tile = field->Add<mr::Node>("tile");
        tile->localPosition = {static_cast<float>(i % 25), 0, static_cast<float>(i / 25)};
        auto& c = tile->AddCollider({}, {1, 0.2f, 1}, i % 7 == 0);
        c.dynamic = i < 4;
        // Two timers per tile: long delays that stay pending, and repeating ones that fire now and then.
        tile->DelayActoin(1e6 + i, [&fired] { ++fired; });
        tile->InvokeRepeating("tick", 0.5 + i * 0.01, 5.0, [&fired] { ++fired; });
    }
    size_t pending = engine.Timers().PendingCount();
    for (; pending < 1000; ++pending)
        field->StartSequence(
            std::make_unique<mr::FunctionSequence>([] { return std::optional<double>(3.0); }));
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
        benchmark::DoNotOptimize(fired);
    }
    state.counters["timers"] = static_cast<double>(engine.Timers().PendingCount());
    state.counters["colliders"] = static_cast<double>(engine.GetPhysics().Count());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_Raycast500(benchmark::State& state) {
    mr::Logger log;
    mr::Engine engine(log);
    for (int i = 0; i < 500; ++i) {
        mr::Node* tile = engine.Root().Add<mr::Node>("tile");
        tile->localPosition = {static_cast<float>(i % 25), 0, static_cast<float>(i / 25)};
        tile->AddCollider({}, {1, 1, 1});
    }
    for (auto _ : state) {
        auto hit = engine.GetPhysics().Raycast({0.5f, 5, 0.5f}, {0, -1, 0}, 10);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Raycast500);

}  // namespace

// One character picture recorded into a draw list at board size, as the board, the runner and the
// dialogs draw it (before any picture cache keeps it): per level, the time and the command count.
// Level 0 is the unknown rival's silhouette.
#include <benchmark/benchmark.h>

#include "gfx/Art.h"
#include "gfx/Canvas.h"
#include "gfx/CharacterModel.h"

namespace {

void BM_CharacterPicture(benchmark::State& state) {
    const auto level = static_cast<int>(state.range(0));
    const std::string name = mr::gfx::Art::CharacterSprite(level);
    mr::gfx::Canvas c;
    for (auto _ : state) {
        c.BeginFrame();
        mr::gfx::Art::Draw(c, name, 0, 0, 140, 140);
        benchmark::DoNotOptimize(c.Commands().data());
    }
    state.counters["commands"] = c.CommandCount();
}
BENCHMARK(BM_CharacterPicture)->DenseRange(0, 35)->Unit(benchmark::kMicrosecond);

// The heroes screen's model turning (no cache: its yaw changes every frame).
void BM_CharacterModelTurning(benchmark::State& state) {
    const auto level = static_cast<int>(state.range(0));
    mr::gfx::Canvas c;
    float yaw = 0;
    for (auto _ : state) {
        c.BeginFrame();
        mr::gfx::DrawCharacterModel(c, level, yaw, 0, 0, 300, 300);
        yaw += 3;
        benchmark::DoNotOptimize(c.Commands().data());
    }
    state.counters["commands"] = c.CommandCount();
}
BENCHMARK(BM_CharacterModelTurning)->Arg(6)->Arg(28)->Unit(benchmark::kMicrosecond);

}  // namespace

// The desktop's sound synthesiser: how fast it renders against real time, with one effect, with a
// burst of effects over a world's tune, and with every effect at once. The audio device asks for
// 1024 samples at a time at 48 kHz, about 21 ms: a render must stay well inside that.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/desktop/Synth.h"

namespace {

constexpr int RATE = 48000;
constexpr int BLOCK = 1024;

void Render(benchmark::State& state, const std::vector<std::string>& effects, bool music) {
    mr::desktop::Synth synth(mr::desktop::SoundRecipesJson(), RATE);
    std::vector<float> out(BLOCK);
    int64_t blocks = 0;
    for (auto _ : state) {
        // Every fifth of a second the effects start again, so the voices stay sounding.
        if (blocks % (RATE / 5 / BLOCK + 1) == 0) {
            state.PauseTiming();
            for (const auto& e : effects) synth.PlayEffect(e, 1);
            if (music && synth.Music().empty()) synth.PlayMusic("background_Christmas", 1);
            state.ResumeTiming();
        }
        synth.Render(out.data(), BLOCK);
        benchmark::DoNotOptimize(out.data());
        ++blocks;
    }
    // Seconds of sound made per second of work.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(blocks) * BLOCK / RATE, benchmark::Counter::kIsRate);
    state.counters["voices"] = static_cast<double>(synth.ActiveVoices());
}

void BM_SynthOneEffect(benchmark::State& state) {
    Render(state, {"mergeBuy"}, false);
}
void BM_SynthEffectsOverMusic(benchmark::State& state) {
    Render(state, {"mergeBuy", "mergeNew", "coin", "button1"}, true);
}
void BM_SynthEveryEffect(benchmark::State& state) {
    mr::desktop::Synth names(mr::desktop::SoundRecipesJson(), RATE);
    Render(state, names.EffectNames(), true);
}
BENCHMARK(BM_SynthOneEffect);
BENCHMARK(BM_SynthEffectsOverMusic);
BENCHMARK(BM_SynthEveryEffect);

}  // namespace

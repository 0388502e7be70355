// The UI's share of a frame on a busy screen: a catalogue of 35 rows (picture, labels, button) in a
// scroll view over a board of 12 places, drawn into the frame buffer, and a press hit-tested.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/SceneContext.h"
#include "gfx/Art.h"
#include "gfx/Canvas.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"

namespace {

// The order of the members matters: each initialiser uses members declared above it, so the logger
// has to come before the engine and the localization, and all four before the context that is
// built from them.
struct Screen {
    mr::Logger log;
    mr::Engine engine{log};
    mr::Localization loc{log};
    mr::PlatformServices platform;
    // A UI screen needs only the scene's context.
    mr::SceneContext ctx{engine, log, loc, platform};
    mr::ui::UiRoot* root = nullptr;

    Screen() {
        loc.LoadBuiltIn();
        root = engine.Root().Add<mr::ui::UiRoot>(ctx);
        auto* board = root->Add<mr::ui::Panel>(ctx, "MergePanel");
        board->background = "bg_merge";
        // Four columns by three rows, 180 apart. i / 4 is an integer division and gives the row,
        // so place 7 is column 3 of row 1 and lands at (270, -120).
        for (int i = 0; i < 12; ++i) {
            auto* place = board->Add<mr::ui::Sprite>(ctx, "place", "place");
            place->size = {164, 164};
            place->At(-270 + (i % 4) * 180.0f, -300 + (i / 4) * 180.0f);
            auto* unit = place->Add<mr::ui::Sprite>(ctx, "unit", mr::gfx::Art::CharacterSprite(i + 1));
            unit->size = {140, 140};
        }
        auto* shop = root->Add<mr::ui::Panel>(ctx, "shopPanel");
        shop->dim = true;
        auto* list = shop->Add<mr::ui::ScrollView>(ctx, "shopScrollView");
        list->size = {640, 900};
        // Rows 120 high start every 130, which leaves gaps of 10. The last starts at 34 * 130 =
        // 4420 and ends at 4540, about five times the list's height of 900, so most rows lie
        // outside the view.
        for (int i = 0; i < 35; ++i) {
            auto* row = list->Content()->Add<mr::ui::Sprite>(ctx, "row", "plate");
            row->anchor = {0.5f, 0};
            row->pivot = {0.5f, 0};
            row->size = {620, 120};
            row->At(0, i * 130.0f);
            row->Add<mr::ui::Sprite>(ctx, "icon", mr::gfx::Art::CharacterSprite(i + 1))
                ->Size(100, 100)
                .At(-240, 0);
            auto* name = row->Add<mr::ui::Label>(ctx, "name");
            name->SetText("Level " + std::to_string(i + 1));
            auto* buy = row->Add<mr::ui::Button>(ctx, "ButtonBuy", "btn_green");
            buy->size = {180, 84};
            buy->At(200, 0);
            buy->AddCaption("", 32)->SetText("1.25k");
        }
        shop->Show();
    }
    // Scene objects hold the context, so they go first.
    ~Screen() { engine.ClearScene(); }
};

// The screen is built before the loop, so its construction is not part of the measured time.
void BM_UiDrawBusyScreen(benchmark::State& state) {
    Screen s;
    mr::gfx::Canvas canvas;
    for (auto _ : state) {
        canvas.BeginFrame();
        s.ctx.scene.onDraw.Invoke(canvas);
        benchmark::DoNotOptimize(canvas.Commands().data());
    }
    state.counters["commands"] = canvas.CommandCount();
}
BENCHMARK(BM_UiDrawBusyScreen)->Unit(benchmark::kMicrosecond);

// Each pass tests the same point on the tree as the constructor left it, with no frame drawn or
// ticked first.
void BM_UiHitTest(benchmark::State& state) {
    Screen s;
    for (auto _ : state) benchmark::DoNotOptimize(s.root->HitTarget({560, 700}));
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

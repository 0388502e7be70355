#pragma once
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "engine/Engine.h"
#include "engine/SceneContext.h"
#include "gfx/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "ui/UiRoot.h"

namespace mr::testing {

// What widgets need and nothing of the game: engine, texts, a headless device.
struct SceneTestContext {
    Logger log;
    Engine engine{log};
    Localization loc{log};
    HeadlessPlatform device;
    PlatformServices services = device.Services();
    SceneContext scene{engine, log, loc, services};

    ~SceneTestContext() { engine.ClearScene(); }
    SceneContext& Ctx() { return scene; }
    // Runs frames of 1/60 s for `seconds` of real time.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine.Tick(1.0 / 60.0);
    }
};

// A bare scene with a UI root: widgets under test get the pointer and the drawing the app gives.
// Widget tests use the scene context alone; behaviours of the game pass a game context.
template <class Context>
struct BasicUiFixture : ::testing::Test {
    Context t;
    std::remove_reference_t<decltype(std::declval<Context&>().Ctx())>& ctx = t.Ctx();
    ui::UiRoot* root = t.engine.Root().template Add<ui::UiRoot>(ctx);

    BasicUiFixture() {
        t.loc.LoadLanguage("en", R"({"HELLO": "Hello XXX", "BYE": "Bye"})");
        t.loc.LoadLanguage("zh", R"({"HELLO": "你好 XXX", "BYE": "再见"})");
        t.loc.SetLanguage("en");
    }
    void Pointer(PointerEvent::Type type, float x, float y) { ctx.scene.onPointer({type, x, y}); }
    void Press(float x, float y) { Pointer(PointerEvent::Type::Down, x, y); }
    void Move(float x, float y) { Pointer(PointerEvent::Type::Move, x, y); }
    void Release(float x, float y) { Pointer(PointerEvent::Type::Up, x, y); }
    void Tap(ui::Vec2 p) {
        Press(p.x, p.y);
        Release(p.x, p.y);
    }
    // One frame's drawing, as the app records it.
    gfx::Canvas Draw() {
        gfx::Canvas c;
        c.BeginFrame();
        ctx.scene.onDraw.Invoke(c);
        return c;
    }
};

using UiFixture = BasicUiFixture<SceneTestContext>;

}  // namespace mr::testing

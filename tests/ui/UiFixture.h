#pragma once
#include <gtest/gtest.h>

#include "data/TestContext.h"
#include "gfx/Canvas.h"
#include "ui/UiRoot.h"

namespace mr::testing {

// A bare scene with a UI root: widgets under test get the pointer and the drawing the app gives.
struct UiFixture : ::testing::Test {
    TestContext t;
    ui::UiRoot* root = t.engine.Root().Add<ui::UiRoot>(*t.ctx);
    GameContext& ctx = *t.ctx;

    UiFixture() {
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

}  // namespace mr::testing

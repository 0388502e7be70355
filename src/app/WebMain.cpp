// The browser entry point: wires the web backend to the game and hands the frame loop to the
// browser. Nothing runs after emscripten_set_main_loop: every later call comes from the page
// (frames, visibility changes, the test hooks).
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/web/LocalStoragePrefBackend.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebPlatform.h"
#include "ui/UiRoot.h"

namespace {

// Everything the page keeps alive for the life of the tab. The page holds its address and hands
// it back to the exported functions below, so no global is needed.
struct WebGame {
    mr::WebPlatform platform;
    mr::WebPage page;
    std::unique_ptr<mr::GameApp> app;
    double lastFrameMs = -1;    // when the last game frame ran
    double lastDisplayMs = -1;  // when the browser last offered a frame
    double budget = 0;          // seconds of display time not yet spent on game frames
    std::string dumpText;
    // What reached the game's input queue, for the browser tests: count and the last event.
    int pointerEvents = 0;
    mr::PointerEvent lastPointer;
};

EM_JS(void, mr_js_attach, (void* game), { MRPage.attach(game); });

void Frame(void* arg) {
    auto& g = *static_cast<WebGame*>(arg);
    const double now = emscripten_get_now();
    // The browser calls at the display's rate (90 or 120 Hz on many phones); the game asks for its
    // own rate, so surplus display frames are skipped, keeping the picture and the queued input
    // for the next game frame. The budget carries over, so 90 Hz still gives 60 game frames.
    const double sinceDisplay = g.lastDisplayMs < 0 ? 0 : (now - g.lastDisplayMs) / 1000.0;
    g.lastDisplayMs = now;
    const int fps = g.app->GetEngine().targetFrameRate;
    if (fps > 0 && g.lastFrameMs >= 0) {
        const double period = 1.0 / fps;
        g.budget = std::min(g.budget + sinceDisplay, 2 * period);
        if (g.budget < period * 0.85) return;
        g.budget = std::max(0.0, g.budget - period);
    }
    // The first frame after start or after the tab comes back counts as one ordinary frame: the
    // time away is the game's offline time, not one giant step.
    const double dt = g.lastFrameMs < 0 ? 1.0 / 60 : (now - g.lastFrameMs) / 1000.0;
    g.lastFrameMs = now;
    g.app->Tick(dt);
    for (const auto& e : g.page.Present(g.app->Canvas())) {
        g.app->PushPointer(e);
        ++g.pointerEvents;
        g.lastPointer = e;
    }
}

}  // namespace

extern "C" {

// The page became visible (1) or hidden (0); leaving the foreground saves.
EMSCRIPTEN_KEEPALIVE void mr_web_set_foreground(WebGame* g, int foreground) {
    if (!g || !g->app) return;
    if (foreground) {
        g->lastFrameMs = -1;
        g->lastDisplayMs = -1;
        g->budget = 0;
    }
    g->app->SetForeground(foreground != 0);
}

// The driver's dump as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* mr_web_dump(WebGame* g) {
    if (!g || !g->app) return "null";
    g->dumpText = g->app->Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return g->dumpText.c_str();
}

// Where the visible button whose handler is NAME (or the visible widget called NAME) is, in
// logical pixels: writes x, y, width, height and returns 1, or returns 0 when nothing fits.
EMSCRIPTEN_KEEPALIVE int mr_web_tap_target(WebGame* g, const char* name, float* out) {
    if (!g || !g->app || !name || !out) return 0;
    auto& ctx = g->app->Context();
    if (!ctx.ui) return 0;
    auto t = ctx.ui->TapTarget(name);
    if (!t) return 0;
    out[0] = t->x;
    out[1] = t->y;
    out[2] = t->w;
    out[3] = t->h;
    return 1;
}

// How many pointer events reached the game and the last one: writes count, type, x, y.
EMSCRIPTEN_KEEPALIVE void mr_web_input_stats(WebGame* g, float* out) {
    if (!g || !out) return;
    out[0] = static_cast<float>(g->pointerEvents);
    out[1] = static_cast<float>(static_cast<int>(g->lastPointer.type));
    out[2] = g->lastPointer.x;
    out[3] = g->lastPointer.y;
}

}  // extern "C"

int main() {
    auto* game = new WebGame();  // lives as long as the tab
    mr::GameApp::Options opts;
    opts.prefs = std::make_unique<mr::LocalStoragePrefBackend>();
    opts.platform = game->platform.Services();
    opts.draw = true;
    game->app = std::make_unique<mr::GameApp>(std::move(opts));
    mr::WebPlatform::ConnectConsole(game->app->Log());
    mr_js_attach(game);
    emscripten_set_main_loop_arg(Frame, game, 0, 1);
    return 0;
}

// The browser entry point: wires the web backend to the game and hands the frame loop to the
// browser. Nothing runs after emscripten_set_main_loop: every later call comes from the page
// (display refreshes, visibility changes and keys through the backend, the test hooks below).
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "data/SaveTransfer.h"
#include "gfx/Art.h"
#include "platform/web/WebBackend.h"
#include "runner/RunRecord.h"
#include "screens/LeaderboardPanel.h"
#include "screens/SaveTransferDialog.h"
#include "services/KeyboardControl.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"

namespace {

// Everything the page keeps alive for the life of the tab. The page holds its address and hands
// it back to the test hooks below, so no global is needed.
struct WebGame {
    mr::WebBackend backend;
    std::unique_ptr<mr::GameApp> app;
    std::unique_ptr<mr::FrameLoop> loop;
    std::string dumpText;
    std::string onlineText;  // the last text handed to web/js/online.js
    mr::gfx::Canvas art;     // one picture drawn on its own (the contact-sheet hook)
};

EM_JS(void, mr_js_attach, (void* game), { MRPage.attach(game); });

void Refresh(void* arg) {
    static_cast<WebGame*>(arg)->loop->Refresh();
}

}  // namespace

extern "C" {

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

// Whether the player's gesture under way will press a button whose click writes the clipboard: a
// release at (x, y) in logical pixels (kind 0) or a key pressing the button in focus (kind 1). The
// page asks from inside the gesture, the one moment a browser allows a clipboard write, and keeps
// the write open for the click, which comes with the next frame.
EMSCRIPTEN_KEEPALIVE int mr_web_gesture_writes_clipboard(WebGame* g, int kind, float x, float y) {
    if (!g || !g->app) return 0;
    auto& ctx = g->app->Context();
    if (!ctx.ui) return 0;
    if (kind == 0) return ctx.ui->ClipboardButtonAt({x, y}) ? 1 : 0;
    const auto* keys = mr::As<const mr::KeyboardControl>(ctx.ui->Find("KeyboardControl"));
    const mr::ui::Button* focused = keys ? keys->Focused() : nullptr;
    return focused && focused->writesClipboard && focused->interactable ? 1 : 0;
}

// Shows the screen or dialog called NAME as its own Show does, whatever covers its button: the
// benchmarks stack every dialog at once. Returns 0 when no panel has that name.
EMSCRIPTEN_KEEPALIVE int mr_web_show_panel(WebGame* g, const char* name) {
    if (!g || !g->app || !name) return 0;
    auto* panel = mr::As<mr::ui::Panel>(g->app->GetEngine().FindByName(name));
    if (!panel) return 0;
    panel->Show();
    return 1;
}

// Runs `frames` frames of 1/60 s at once, drawing each into the frame buffer as usual but
// presenting none, and returns the milliseconds they took: the game's own cost per frame in this
// build, apart from the page's (benchmarks compare optimisation levels by it).
EMSCRIPTEN_KEEPALIVE double mr_web_time_frames(WebGame* g, int frames) {
    if (!g || !g->app || frames <= 0) return 0;
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) g->app->Tick(1.0 / 60.0);
    const double ms = emscripten_get_now() - start;
    // Pictures recorded in frames the page never saw: drawn anew from the next frame on.
    g->app->Canvas().ForgetPictures();
    return ms;
}

// How many pointer events reached the game and the last one, then the same for keys: writes
// pointer count, type, x, y, key count, key type.
EMSCRIPTEN_KEEPALIVE void mr_web_input_stats(WebGame* g, float* out) {
    if (!g || !g->loop || !out) return;
    const mr::PointerEvent& last = g->loop->LastPointer();
    out[0] = static_cast<float>(g->loop->PointerEvents());
    out[1] = static_cast<float>(static_cast<int>(last.type));
    out[2] = last.x;
    out[3] = last.y;
    out[4] = static_cast<float>(g->loop->KeyEvents());
    out[5] = static_cast<float>(static_cast<int>(g->loop->LastKey().type));
}

// The web name of the last key that reached the game ("" before the first); valid until the next key.
EMSCRIPTEN_KEEPALIVE const char* mr_web_last_key(WebGame* g) {
    return g && g->loop ? g->loop->LastKey().key.c_str() : "";
}

// Draws the picture `name` on its own, fitted into w x h at the origin, for the browser tests'
// contact sheets of the game's own art. `out` receives the draw list's float index and command
// float count, and its text buffer's address and length, as the page's replayer takes them.
EMSCRIPTEN_KEEPALIVE int mr_web_draw_art(WebGame* g, const char* name, float w, float h, uint32_t* out) {
    if (!g || !name || !out || !mr::gfx::Art::Has(name)) return 0;
    g->art.BeginFrame();
    mr::gfx::Art::Draw(g->art, name, 0, 0, w, h);
    const auto& cmd = g->art.Commands();
    const auto& text = g->art.Texts();
    out[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cmd.data()) >> 2);
    out[1] = static_cast<uint32_t>(cmd.size());
    out[2] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text.data()));
    out[3] = static_cast<uint32_t>(text.size());
    return 1;
}

// --- the game's own service (web/js/online.js does the talking; the game only hands over and shows)

// The runs finished since the last call, as a JSON array of their records (valid until the next
// call). The page keeps them on the device until the service has them.
EMSCRIPTEN_KEEPALIVE const char* mr_web_take_runs(WebGame* g) {
    if (!g || !g->app) return "[]";
    nlohmann::json list = nlohmann::json::array();
    for (const mr::RunRecord& r : g->app->Recorder().TakeFinished()) list.push_back(mr::RunRecordToJson(r));
    g->onlineText = list.dump();
    return g->onlineText.c_str();
}

// The whole save in the copied form, written first so it holds the last change.
EMSCRIPTEN_KEEPALIVE const char* mr_web_export_save(WebGame* g) {
    if (!g || !g->app) return "";
    auto& ctx = g->app->Context();
    ctx.scene.onSaveRequested.Invoke();
    ctx.prefs.Flush();
    g->onlineText = mr::SaveTransfer::Export(ctx.prefs.Values());
    return g->onlineText.c_str();
}

// A save fetched by its transfer code goes the way of a pasted one: the player sees what it holds
// and confirms before it replaces anything.
EMSCRIPTEN_KEEPALIVE int mr_web_offer_save(WebGame* g, const char* text) {
    if (!g || !g->app || !text) return 0;
    auto* dialog = mr::As<mr::SaveTransferDialog>(g->app->GetEngine().FindByName("SaveTransferDialog"));
    if (!dialog) return 0;
    // The dialog belongs to the settings: they come up with it when they are not up already.
    if (auto* settings = mr::As<mr::ui::Panel>(g->app->GetEngine().FindByName("SettingPanel"));
        settings && !settings->IsShown())
        settings->Show();
    dialog->Offer(text);
    return 1;
}

// Whether the ranks screen is up: the page fetches the world board anew each time it opens (the
// screen is made again with every scene, and learns the board only from the page).
EMSCRIPTEN_KEEPALIVE int mr_web_ranks_shown(WebGame* g) {
    if (!g || !g->app) return 0;
    auto* panel = mr::As<mr::LeaderboardPanel>(g->app->GetEngine().FindByName("LeaderboardPanel"));
    return panel && panel->IsShown() ? 1 : 0;
}

// The service's Endless board (GET /v1/leaderboards/endless?around=...) for the leaderboard screen.
// Whatever the JSON holds, only names, ranks and scores reach the screen, as plain text.
EMSCRIPTEN_KEEPALIVE int mr_web_world_board(WebGame* g, const char* text) {
    if (!g || !g->app || !text) return 0;
    auto* panel = mr::As<mr::LeaderboardPanel>(g->app->GetEngine().FindByName("LeaderboardPanel"));
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!panel || !j.is_object()) return 0;
    const auto row = [](const nlohmann::json& e) -> std::optional<mr::LeaderboardPanel::WorldRow> {
        if (!e.is_object() || !e.contains("rank") || !e["rank"].is_number_integer() || !e.contains("score") ||
            !e["score"].is_number_integer())
            return std::nullopt;
        mr::LeaderboardPanel::WorldRow r;
        r.rank = e["rank"].get<int64_t>();
        r.score = e["score"].get<int64_t>();
        if (e.contains("name") && e["name"].is_string()) r.name = e["name"].get<std::string>().substr(0, 32);
        return r;
    };
    mr::LeaderboardPanel::WorldBoard board;
    if (j.contains("top") && j["top"].is_array())
        for (const auto& e : j["top"])
            if (auto r = row(e)) board.top.push_back(*r);
    if (j.contains("player")) board.mine = row(j["player"]);
    panel->ShowWorld(std::move(board));
    return 1;
}

}  // extern "C"

int main() {
    auto* game = new WebGame();  // lives as long as the tab
    mr::GameApp::Options opts;
    opts.prefs = game->backend.OpenPrefs();
    opts.platform = game->backend.Services();
    opts.draw = true;
    game->app = std::make_unique<mr::GameApp>(std::move(opts));
    mr::WebBackend::ConnectConsole(game->app->Log());
    game->loop = std::make_unique<mr::FrameLoop>(game->backend, *game->app);
    mr_js_attach(game);
    emscripten_set_main_loop_arg(Refresh, game, 0, 1);
    return 0;
}

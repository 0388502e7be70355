// The heavy scenes of the game, headless: the board full of units, the catalogue open, the catalogue
// under the offline dialog, every dialog stacked, a Level run and an Endless run. Each scene is set
// up through the driver's own commands, as a player would reach it, then run for a number of frames
// of 1/60 s with drawing on (the draw list recorded, as in the browser) and off (the headless
// driver's way).
//
//   scene_frames [--frames N] [--scene NAME]          a table: time per frame, times real time
//   scene_frames --callgrind --scene NAME --draw on|off [--frames N]
//   scene_frames --pictures --scene NAME [--frames N]   what the picture cache does, frame by frame
//
// With --callgrind, run under `valgrind --tool=callgrind --instr-atstart=no`: only the measured
// frames are counted (bench/callgrind_scenes.sh runs every scene so and prints instructions per
// frame).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "gfx/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "ui/Panel.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

using Lines = std::vector<std::string>;

// 12 places holding units of 12 different levels: nothing merges on its own.
std::string FullBoard() {
    std::ostringstream s;
    s << R"({"listPlanes":[)";
    for (int i = 0; i < 12; ++i)
        s << (i ? "," : "") << R"({"level":)" << i + 1 << R"(,"parkingIndex":)" << i << "}";
    s << R"(],"listBoxes":[]})";
    return s.str();
}

const Lines FULL_BOARD = {"set QIM_NUMPLACE 12", "set QIM_UNLOCK_PLANE_LEVEL 12",
                          "set QIM_PLAYER_COIN 100000", "set QIM_LIST_PLANES " + FullBoard()};

const char* const DIALOGS[] = {
    "offlinePanel",   "adsGetTicketPanel", "adsAirDropTipPanel", "adsUpgradeCharPanel", "speedUpPanel",
    "aotoMergePanel", "tipNewLevel",       "tipNewPlane",        "newThemeTipPanel",    "shopPanel"};

struct SceneSetup {
    const char* name;
    Lines store;  // values stored before the scene loads
    Lines steps;  // driver lines on the board
    bool stackDialogs = false;
};

const std::vector<SceneSetup>& Scenes() {
    static const std::vector<SceneSetup> scenes = {
        {"board full", FULL_BOARD, {}},
        {"catalogue", FULL_BOARD, {"tap ButtonShowShopPanel", "wait 0.5"}},
        {"catalogue + offline",
         FULL_BOARD,
         {"tap ButtonShowShopPanel", "wait 0.5", "background 1800", "wait 0.5"}},
        {"all dialogs", FULL_BOARD, {}, true},
        {"Level run", {}, {"tap ButtonPlayGameLevel", "wait 1"}},
        {"Endless run", {"set QIM_GAME_LEVEL 6"}, {"tap ButtonPlayEndless", "wait 1"}},
    };
    return scenes;
}

// One game on the headless device, set up in a scene.
struct Game {
    mr::HeadlessPlatform device;
    std::unique_ptr<mr::GameApp> app;
    std::unique_ptr<mr::Driver> driver;
    std::ostringstream out;

    Game(const SceneSetup& scene, bool draw) {
        mr::GameApp::Options o;
        o.platform = device.Services();
        o.seed = 7;
        o.draw = draw;
        app = std::make_unique<mr::GameApp>(std::move(o));
        driver = std::make_unique<mr::Driver>(*app, device, out);
        // The player has been through the tutorials, whose hands would hold back the scenes' taps.
        for (const char* line : {"set TutorialMergeStep 3", "set TutorialGameStep 4", "set TutorialEndless 1",
                                 "set TutorialBattle 1", "set TutorialSell 1", "set TutorialGiftBox 1",
                                 "set TutorialBoost 1", "set TutorialSkill 1", "set TutorialTicket 1"})
            Do(line);
        for (const auto& line : scene.store) Do(line);
        Do("reload");
        Do("wait 0.5");
        if (Open("StartPanel")) Do("tap ButtonCharacter");
        Do("wait 0.5");
        for (const auto& line : scene.steps) Do(line);
        if (scene.stackDialogs) {
            for (const char* name : DIALOGS) {
                auto* panel = mr::As<mr::ui::Panel>(app->GetEngine().FindByName(name));
                if (!panel) Fail(std::string("no dialog ") + name);
                panel->Show();
            }
            Do("wait 0.5");
        }
    }
    bool Open(const std::string& dialog) {
        for (const auto& d : app->Dump()["dialogs"])
            if (d == dialog) return true;
        return false;
    }
    void Do(const std::string& line) {
        std::string error;
        if (driver->Execute(line, error) != mr::Driver::Result::Ok) Fail(line + ": " + error);
    }
    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "scene_frames: %s\n", why.c_str());
        std::exit(2);
    }
    int OpenDialogs() { return static_cast<int>(app->Dump()["dialogs"].size()); }
};

double SecondsPerFrame(const SceneSetup& scene, bool draw, int frames) {
    Game g(scene, draw);
    g.driver->Wait(0.5);  // caches filled, tweens settled
    const auto t0 = std::chrono::steady_clock::now();
    g.driver->Wait(frames * mr::Driver::FRAME);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / frames;
}

const SceneSetup* Find(const std::string& name) {
    for (const auto& s : Scenes())
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    std::string only, drawArg = "on";
    bool callgrind = false, pictures = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--frames" && hasValue)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--scene" && hasValue)
            only = argv[++i];
        else if (a == "--draw" && hasValue)
            drawArg = argv[++i];
        else if (a == "--callgrind")
            callgrind = true;
        else if (a == "--pictures")
            pictures = true;
        else {
            std::fprintf(stderr,
                         "usage: scene_frames [--frames N] [--scene NAME] [--callgrind --draw on|off]\n");
            return 2;
        }
    }
    if (!only.empty() && !Find(only)) Game::Fail("no scene called '" + only + "'");

    if (pictures) {
        if (only.empty()) Game::Fail("--pictures looks at one --scene");
        Game g(*Find(only), true);
        g.driver->Wait(0.5);
        const auto& canvas = g.app->Canvas();
        for (int f = 0; f < frames; ++f) {
            g.driver->Wait(mr::Driver::FRAME);
            const auto& cmd = canvas.Commands();
            std::string made;
            int shown = 0, dropped = 0;
            for (size_t i = 0; i < cmd.size();) {
                const auto op = static_cast<mr::gfx::Op>(static_cast<int>(cmd[i]));
                if (op == mr::gfx::Op::PictureBegin)
                    made += " " + std::to_string(static_cast<int>(cmd[i + 4])) + "x" +
                            std::to_string(static_cast<int>(cmd[i + 5]));
                shown += op == mr::gfx::Op::PictureDraw;
                dropped += op == mr::gfx::Op::PictureDrop;
                i += 1 + static_cast<size_t>(std::max(0, mr::gfx::OpArgCount(op)));
            }
            std::printf("frame %d: %d commands, %d pictures shown, %zu kept, %d dropped, made:%s\n", f,
                        canvas.CommandCount(), shown, canvas.KeptPictures(), dropped, made.c_str());
        }
        // What the last frame draws besides pictures.
        std::map<std::string, int> ops;
        const auto& cmd = canvas.Commands();
        for (size_t i = 0; i < cmd.size();) {
            const auto op = static_cast<mr::gfx::Op>(static_cast<int>(cmd[i]));
            ++ops[mr::gfx::OpName(op)];
            i += 1 + static_cast<size_t>(std::max(0, mr::gfx::OpArgCount(op)));
        }
        std::printf("commands of the last frame:");
        for (const auto& [name, n] : ops) std::printf(" %s %d", name.c_str(), n);
        std::printf("\n");
        return 0;
    }

    if (callgrind) {
        if (only.empty()) Game::Fail("--callgrind measures one --scene");
        Game g(*Find(only), drawArg != "off");
        g.driver->Wait(0.5);
        CALLGRIND_START_INSTRUMENTATION;
        g.driver->Wait(frames * mr::Driver::FRAME);
        CALLGRIND_STOP_INSTRUMENTATION;
        std::printf("%s: %d frames, %d dialogs open, %d draw commands in the last\n", only.c_str(), frames,
                    g.OpenDialogs(), g.app->Canvas().CommandCount());
        return 0;
    }

    std::printf("%-20s | %14s | %14s | %16s | %13s\n", "scene", "drawn us/frame", "headless us/f",
                "headless x real", "draw commands");
    std::printf("%s\n", std::string(90, '-').c_str());
    for (const auto& s : Scenes()) {
        if (!only.empty() && only != s.name) continue;
        const double drawn = SecondsPerFrame(s, true, frames);
        const double headless = SecondsPerFrame(s, false, frames);
        Game g(s, true);
        g.driver->Wait(0.5);
        std::printf("%-20s | %14.1f | %14.1f | %15.0fx | %13d\n", s.name, drawn * 1e6, headless * 1e6,
                    mr::Driver::FRAME / headless, g.app->Canvas().CommandCount());
    }
    return 0;
}

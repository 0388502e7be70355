// mergeroll: the game in a desktop window (SDL2). The save lives in the user's data folder.
//
// A script of player actions can drive the window, for tests and demonstrations: --script FILE (or
// MR_DESKTOP_SCRIPT=FILE), one action a line, each posted to SDL as the window's own input events,
// so it takes the path a player's hand does:
//   click NAME            press and release the mouse on the visible button (by handler) or widget NAME
//   touch NAME            the same with a finger on the touch screen
//   key NAME              press and release a key by its SDL name ("Tab", "Return", "Escape", "Space")
//   drag A B              drag the unit on board place A to place B with the mouse
//   until POINTER JSON    wait until the dump's value at the JSON pointer is JSON (at most 20 s)
//   frames N              let N frames pass
//   resize W H            resize the window to W x H points, as the player would with its edges
//   screenshot FILE       write the next frame, as the window shows it, as a PNG
//   dump FILE             write the game's dump (the driver's `dump`) as JSON
//   quit                  close the window as the player would
// A line that cannot be done (an unknown action, a button that is not there, a wait that times
// out) ends the game with status 2 and says why.
#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "platform/desktop/DataFolder.h"
#include "platform/desktop/DesktopBackend.h"
#include "ui/UiRoot.h"

namespace {

using mr::desktop::DesktopBackend;

constexpr int WAIT_LIMIT_FRAMES = 20 * 60;

// Plays a script of actions against the running window, one step between frames.
class Script {
  public:
    Script(std::vector<std::string> lines, DesktopBackend& window, mr::GameApp& app)
        : lines_(std::move(lines)), window_(window), app_(app) {}

    // Runs what is due before the next frame; false once the script failed (the reason printed).
    bool Step() {
        if (failed_) return false;
        if (!pending_.empty()) {
            if (window_.PresentedFrames() < nextAt_) return true;
            SDL_Event e = pending_.front();
            pending_.erase(pending_.begin());
            // The system's own pointer goes there too: SDL reports where it really is (while the
            // mouse is captured it polls it), and a report from elsewhere would move a drag.
            if (e.type == SDL_MOUSEMOTION) window_.WarpPointer(e.motion.x, e.motion.y);
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
                window_.WarpPointer(e.button.x, e.button.y);
            SDL_PushEvent(&e);
            nextAt_ = window_.PresentedFrames() + 1;
            return true;
        }
        if (window_.PresentedFrames() < nextAt_) return true;
        if (waitFor_) {
            if (Matches(*waitFor_)) {
                waitFor_.reset();
            } else if (window_.PresentedFrames() > waitUntil_) {
                return Fail("timed out waiting for " + waitFor_->first + " to be " + waitFor_->second.dump() +
                            " (it is " + Value(waitFor_->first) + ")");
            } else {
                return true;
            }
        }
        while (at_ < lines_.size() && pending_.empty() && !waitFor_ && window_.PresentedFrames() >= nextAt_) {
            const std::string line = lines_[at_++];
            if (!Run(line)) return false;
        }
        return true;
    }
    bool Failed() const { return failed_; }

  private:
    bool Fail(const std::string& why) {
        std::cerr << "script line " << at_ << ": " << why << "\n";
        failed_ = true;
        return false;
    }

    std::string Value(const std::string& pointer) {
        const auto dump = app_.Dump();
        const nlohmann::json::json_pointer p(pointer);
        return dump.contains(p) ? dump.at(p).dump() : "missing";
    }
    bool Matches(const std::pair<std::string, nlohmann::json>& want) {
        const auto dump = app_.Dump();
        const nlohmann::json::json_pointer p(want.first);
        return dump.contains(p) && dump.at(p) == want.second;
    }

    SDL_Event Mouse(Uint32 type, float lx, float ly) {
        int wx = 0, wy = 0;
        window_.ToWindow(lx, ly, wx, wy);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = wx;
            e.motion.y = wy;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = wx;
            e.button.y = wy;
        }
        return e;
    }

    SDL_Event Finger(Uint32 type, float lx, float ly) {
        int wx = 0, wy = 0, w = 1, h = 1;
        window_.ToWindow(lx, ly, wx, wy);
        window_.WindowPoints(w, h);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = static_cast<float>(wx) / static_cast<float>(w);
        e.tfinger.y = static_cast<float>(wy) / static_cast<float>(h);
        e.tfinger.pressure = 1;
        return e;
    }

    SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        return e;
    }

    bool Run(const std::string& line) {
        std::istringstream in(line);
        std::string verb;
        if (!(in >> verb) || verb[0] == '#') return true;
        std::string rest;
        std::getline(in >> std::ws, rest);
        std::istringstream args(rest);
        if (verb == "click" || verb == "touch") {
            const auto* ui = app_.Context().ui;
            const auto target = ui ? ui->TapTarget(rest) : std::nullopt;
            if (!target)
                return Fail("cannot " + verb + " " + rest + ": " + (ui ? ui->TapProblem(rest) : "no UI"));
            const auto c = target->Center();
            if (verb == "click")
                pending_ = {Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y), Mouse(SDL_MOUSEBUTTONUP, c.x, c.y)};
            else
                pending_ = {Finger(SDL_FINGERDOWN, c.x, c.y), Finger(SDL_FINGERUP, c.x, c.y)};
            return true;
        }
        if (verb == "key") {
            const SDL_Keycode key = SDL_GetKeyFromName(rest.c_str());
            if (key == SDLK_UNKNOWN) return Fail("no key called " + rest);
            pending_ = {Key(SDL_KEYDOWN, key), Key(SDL_KEYUP, key)};
            return true;
        }
        if (verb == "drag") {
            int from = -1, to = -1;
            args >> from >> to;
            mr::MergePanel* board = mr::MergeScreenOf(app_.Context());
            mr::ParkingPlace* a = board ? board->GetPlace(from) : nullptr;
            mr::ParkingPlace* b = board ? board->GetPlace(to) : nullptr;
            if (!a || !b || !a->GetPlane())
                return Fail("cannot drag " + rest + ": no unit there or no such place");
            // Press, a first move past the drag threshold, the way to the target, release.
            constexpr float LIFT = 24;
            const auto p = a->GetPlane()->ScreenPosition(), q = b->ScreenPosition();
            pending_ = {Mouse(SDL_MOUSEBUTTONDOWN, p.x, p.y), Mouse(SDL_MOUSEMOTION, p.x, p.y - LIFT),
                        Mouse(SDL_MOUSEMOTION, q.x, q.y - LIFT), Mouse(SDL_MOUSEBUTTONUP, q.x, q.y - LIFT)};
            return true;
        }
        if (verb == "until") {
            std::string pointer, value;
            args >> pointer;
            std::getline(args >> std::ws, value);
            try {
                (void)nlohmann::json::json_pointer(pointer);
                auto want = nlohmann::json::parse(value, nullptr, false);
                if (want.is_discarded()) want = value;
                waitFor_ = std::make_pair(pointer, want);
            } catch (const std::exception& e) {
                return Fail(std::string("until takes a JSON pointer and a value: ") + e.what());
            }
            waitUntil_ = window_.PresentedFrames() + WAIT_LIMIT_FRAMES;
            return true;
        }
        if (verb == "resize") {
            int w = 0, h = 0;
            if (!(args >> w >> h) || w < 1 || h < 1) return Fail("resize takes a width and a height");
            window_.Resize(w, h);
            nextAt_ = window_.PresentedFrames() + 2;
            return true;
        }
        if (verb == "frames") {
            int n = 0;
            if (!(args >> n) || n < 0) return Fail("frames takes a count");
            nextAt_ = window_.PresentedFrames() + n;
            return true;
        }
        if (verb == "screenshot") {
            if (rest.empty()) return Fail("screenshot takes a file name");
            const std::string path = rest;
            window_.ScreenshotNextFrame([this, path](std::optional<mr::Image> image) {
                if (!image || !image->WritePng(path)) Fail("cannot write the screenshot " + path);
            });
            nextAt_ = window_.PresentedFrames() + 1;
            return true;
        }
        if (verb == "dump") {
            std::ofstream out(rest);
            out << app_.Dump().dump() << "\n";
            if (!out) return Fail("cannot write " + rest);
            return true;
        }
        if (verb == "quit") {
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            return true;
        }
        return Fail("unknown action " + verb);
    }

    std::vector<std::string> lines_;
    DesktopBackend& window_;
    mr::GameApp& app_;
    size_t at_ = 0;
    std::vector<SDL_Event> pending_;
    int nextAt_ = 0;
    std::optional<std::pair<std::string, nlohmann::json>> waitFor_;
    int waitUntil_ = 0;
    bool failed_ = false;
};

int Usage() {
    std::cerr << "usage: mergeroll [--save FILE] [--size WxH] [--script FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string savePath = mr::desktop::SavePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::string scriptPath = std::getenv("MR_DESKTOP_SCRIPT") ? std::getenv("MR_DESKTOP_SCRIPT") : "";
    DesktopBackend::Options options;
    options.savePath = savePath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--save" || a == "--script" || a == "--size") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--save") options.savePath = v;
            if (a == "--script") scriptPath = v;
            if (a == "--size" && std::sscanf(v.c_str(), "%dx%d", &options.width, &options.height) != 2)
                return Usage();
        } else if (a == "-h" || a == "--help") {
            Usage();
            return 0;
        } else {
            return Usage();
        }
    }
    if (options.width < 1 || options.height < 1 || options.width > 10000 || options.height > 10000)
        return Usage();
    if (options.savePath.empty())
        std::cerr << "warning: no home folder: the save is kept only while the game runs\n";

    std::vector<std::string> lines;
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        if (!in) {
            std::cerr << "cannot open script " << scriptPath << "\n";
            return 2;
        }
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }

    if (SDL_Init(0) != 0) {
        std::cerr << "SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    int status = 0;
    {
        DesktopBackend window(options);
        if (!window.Ok()) {
            std::cerr << "cannot open a window: " << window.Problem() << "\n";
            SDL_Quit();
            return 1;
        }
        mr::GameApp::Options opts;
        opts.prefs = window.OpenPrefs();
        opts.platform = window.Services();
        opts.draw = true;
        opts.logSink = [](mr::LogLevel level, std::string_view text) {
            if (level == mr::LogLevel::Warning) std::cerr << "warning: " << text << "\n";
        };
        mr::GameApp app(std::move(opts));
        mr::FrameLoop loop(window, app);
        std::unique_ptr<Script> script =
            lines.empty() ? nullptr : std::make_unique<Script>(lines, window, app);
        while (window.Pump()) {
            if (script && !script->Step()) break;
            // A minimised window runs no frames, as a hidden page gets none; it wakes on an event.
            if (!window.Foreground()) {
                SDL_WaitEventTimeout(nullptr, 250);
                continue;
            }
            if (!loop.Refresh()) SDL_Delay(1);
        }
        // Leaving saves, as it does when a page is hidden.
        loop.OnForeground(false);
        if (script && script->Failed()) status = 2;
    }
    SDL_Quit();
    return status;
}

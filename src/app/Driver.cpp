/*
 * Turns text commands into steps of a game running on the headless device. The constructor fills a
 * table of named handlers; Execute splits a line, finds its handler and passes it the words and
 * the untouched remainder, and the handler acts on the app or the device and writes its answer to
 * the output stream. Commands that need the game to react end with Wait, which moves the device
 * clocks and ticks the app frame by frame. Run feeds a whole stream through Execute until quit,
 * the first error or the end of input, and turns the outcome into an exit code.
 */
#include "app/Driver.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "data/SaveTransfer.h"

namespace mr {

// On failure `out` keeps the caller's value, so handlers must test the result and not the number.
bool ParseNumberArg(const std::string& text, double& out) {
    auto v = ParseDouble(text);
    if (!v) return false;
    out = *v;
    return true;
}

// Parses as 64 bits and checks the range before narrowing, so 2147483648 is refused and not
// wrapped by the cast. The range is symmetric: -2147483648 is refused as well. `out` is untouched
// on failure.
bool ParseIntArg(const std::string& text, int& out) {
    auto v = ParseInt64(text);
    if (!v || *v < -2147483647ll || *v > 2147483647ll) return false;
    out = static_cast<int>(*v);
    return true;
}

// Core commands go in first. AddCommand assigns by name, so a game command with the same name as a
// core one would replace it.
Driver::Driver(GameApp& app, HeadlessPlatform& device, std::ostream& out)
    : app_(app), device_(device), out_(out) {
    pacer_.fixedStep = FRAME;
    AddCoreCommands();
    AddGameCommands(*this);
}

// The clocks move before each Tick, so a frame already sees its own time, and afterFrame runs once
// that frame is done.
void Driver::Wait(double seconds) {
    const long frames = pacer_.Steps(seconds);
    for (long i = 0; i < frames; ++i) {
        // The device clock moves with real time, to the millisecond.
        clockCarryMs_ += FRAME * 1000.0;
        // A frame is 16.667 ms but the clock takes whole milliseconds, so the fraction is carried:
        // the first frame moves 16 and keeps 0.667, the second has 17.333, moves 17 and keeps
        // 0.333. Dropping the fraction would lose about 40 ms in each second of play.
        const auto ms = static_cast<int64_t>(clockCarryMs_);
        clockCarryMs_ -= static_cast<double>(ms);
        device_.clock.AdvanceMs(ms);
        device_.monotonicSeconds += FRAME;
        app_.Tick(FRAME);
        if (afterFrame) afterFrame();
    }
}

void Driver::RecordStill(gfx::Canvas& into) {
    into.KeepPictures(false);
    into.BeginFrame();
    into.Clear(gfx::Canvas::BACKDROP);
    app_.Context().scene.onDraw.Invoke(into);
}

Image Driver::Screenshot() {
    gfx::Canvas still;
    RecordStill(still);
    const ScreenArea& area = device_.screen;
    // The image needs whole pixels while the logical area is in floats, so each side is rounded to
    // the nearest, not cut.
    const int w = static_cast<int>(std::lround(area.Width())),
              h = static_cast<int>(std::lround(area.Height()));
    Image image(w, h);
    CairoRenderer renderer;
    renderer.Render(still, image.Surface(), RenderView::Fit(w, h));
    return image;
}

namespace {
// Splits on runs of whitespace, so no word is empty and an argument cannot hold a space; commands
// that need spaces read the rest of the line instead.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}
// The text after the first `n` words.
std::string RestAfter(const std::string& line, size_t n) {
    size_t i = 0;
    // The casts matter for bytes above 127, as in UTF-8 text: a negative char passed to isspace is
    // undefined behaviour.
    for (size_t k = 0; k < n; ++k) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    // Further spaces belong to the text: from "name  a b" with n = 1 the result is " a b". With
    // nothing after the words the result is empty.
    if (i < line.size()) ++i;  // the one separating space
    return line.substr(std::min(i, line.size()));
}
}  // namespace

void Driver::AddCoreCommands() {
    AddCommand("wait", [this](const std::vector<std::string>& a, const std::string&, std::string& err) {
        double s = 0;
        // The upper bound is 30 days, which at 60 frames a second is already 155,520,000 ticks.
        if (a.size() != 1 || !ParseNumberArg(a[0], s) || s < 0 || s > 30 * 24 * 3600.0) {
            err = "wait takes one number of seconds (0 to 2592000)";
            return false;
        }
        Wait(s);
        return true;
    });
    AddCommand("dump", [this](const std::vector<std::string>& a, const std::string&, std::string& err) {
        if (!a.empty()) {
            err = "dump takes no arguments";
            return false;
        }
        nlohmann::json j = app_.Dump();
        if (extendDump) extendDump(j);
        out_ << j.dump() << "\n";
        return true;
    });
    AddCommand("get", [this](const std::vector<std::string>& a, const std::string&, std::string& err) {
        if (a.size() != 1) {
            err = "get takes one key";
            return false;
        }
        // A missing key still prints an empty line, so each successful get gives a line of output;
        // a missing key and an empty value look the same.
        if (auto v = app_.Prefs().GetRaw(a[0])) out_ << *v;
        out_ << "\n";
        return true;
    });
    AddCommand("set", [this](const std::vector<std::string>& a, const std::string& rest, std::string& err) {
        if (a.empty()) {
            err = "set takes a key and a value";
            return false;
        }
        app_.Prefs().SetString(a[0], RestAfter(rest, 1));
        app_.Prefs().Flush();
        // Read by `reload`: if the load count is 3 here and still 3 there, the scene is not asked
        // to save, as that could write its older state over this edit. Once the count has moved
        // on, saving resumes.
        saveEditedInScene_ = app_.SceneLoads();
        return true;
    });
    // Builds one handler per event type. `type` is captured by value because the handler outlives
    // this call. The wait after the push lets the game handle the event before the next command,
    // so a press and a release on successive lines are not queued together.
    auto pointer = [this](PointerEvent::Type type) {
        return [this, type](const std::vector<std::string>& a, const std::string&, std::string& err) {
            double x = 0, y = 0;
            if (a.size() != 2 || !ParseNumberArg(a[0], x) || !ParseNumberArg(a[1], y)) {
                err = "pointer commands take X Y in screen pixels";
                return false;
            }
            app_.PushPointer({type, static_cast<float>(x), static_cast<float>(y)});
            Wait(FRAME);
            return true;
        };
    };
    AddCommand("press", pointer(PointerEvent::Type::Down));
    AddCommand("move", pointer(PointerEvent::Type::Move));
    AddCommand("release", pointer(PointerEvent::Type::Up));
    AddCommand("background", [this](const std::vector<std::string>& a, const std::string&, std::string& err) {
        double s = 0;
        if (a.size() != 1 || !ParseNumberArg(a[0], s) || s < 0 || s > 3650 * 86400.0) {
            err = "background takes one number of seconds";
            return false;
        }
        // Both clocks jump between the two calls without a Tick, so the game meets the absence as
        // one gap on its return, and afterFrame is not called for it.
        app_.SetForeground(false);
        device_.clock.AdvanceMs(static_cast<int64_t>(std::llround(s * 1000.0)));
        device_.monotonicSeconds += s;
        app_.SetForeground(true);
        return true;
    });
    // The whole save as the player copies it from the settings.
    AddCommand("export", [this](const std::vector<std::string>& a, const std::string&, std::string& err) {
        if (!a.empty()) {
            err = "export takes no arguments";
            return false;
        }
        // What is unsaved is part of the save the player copies, as the settings' copy writes it.
        app_.Context().scene.onSaveRequested.Invoke();
        app_.Prefs().Flush();
        out_ << SaveTransfer::Export(app_.Prefs().Values()) << "\n";
        return true;
    });
    // Brings a copied save back as the settings' load does once the player confirms; a text the
    // game refuses changes nothing and is reported, not an error of the script.
    AddCommand("import", [this](const std::vector<std::string>&, const std::string& rest, std::string&) {
        const SaveTransfer::Checked checked = SaveTransfer::Check(rest);
        nlohmann::json line = nlohmann::json::object();
        if (!checked.Ok()) {
            line["import"] = "refused";
            line["reason"] = SaveTransfer::ProblemName(checked.problem);
            if (!checked.badKey.empty()) line["key"] = checked.badKey;
        } else {
            // Summarized from the checked text and not from the running game, so level, coins and
            // unit are reported even when the save could not be written.
            const SaveTransfer::Summary s = SaveTransfer::Summarize(checked.values, app_.Log());
            const bool written = app_.ReplaceSaveNow(checked.values);
            line["import"] = written ? "ok" : "not-written";
            if (!checked.notTaken.empty()) line["notTaken"] = checked.notTaken;
            line["playerLevel"] = s.playerLevel;
            line["coins"] = s.coins;
            line["highestUnit"] = s.highestUnit;
            if (written) Wait(FRAME);
        }
        out_ << line.dump() << "\n";
        return true;
    });
    AddCommand("window", [this](const std::vector<std::string>& a, const std::string&, std::string& err) {
        double w = 0, h = 0;
        // The negated ranges also refuse NaN, for which every comparison is false.
        if (a.size() != 2 || !ParseNumberArg(a[0], w) || !ParseNumberArg(a[1], h) ||
            !(w >= 1 && w <= 10000) || !(h >= 1 && h <= 10000)) {
            err = "window takes a width and a height (1 to 10000)";
            return false;
        }
        const ScreenArea area = ScreenArea::ForWindow(static_cast<float>(w), static_cast<float>(h));
        // Past a few design boxes a window is no phone or desktop, and its screenshot no picture.
        if (area.Width() > 4 * ScreenArea::DESIGN_W || area.Height() > 4 * ScreenArea::DESIGN_H) {
            err = "window is too narrow or too wide (at most 4 of the 720 x 1280 box across or down)";
            return false;
        }
        // Set only after both the window and the resulting area passed, so a refused size leaves
        // the old screen in place.
        device_.screen = area;
        Wait(FRAME);  // laid out for it
        return true;
    });
    AddCommand("screenshot",
               [this](const std::vector<std::string>& a, const std::string& rest, std::string& err) {
                   if (a.empty()) {
                       err = "screenshot takes a file name";
                       return false;
                   }
                   // Takes the rest of the line, so the file name may contain spaces. No frame is
                   // run: the picture shows the state the last command left.
                   if (!Screenshot().WritePng(rest)) {
                       err = "cannot write " + rest;
                       return false;
                   }
                   return true;
               });
    AddCommand("reload", [this](const std::vector<std::string>& a, const std::string&, std::string& err) {
        if (!a.empty()) {
            err = "reload takes no arguments";
            return false;
        }
        // As a finished run does: what is unsaved is written first. A save the script edited with
        // `set` since the scene was built is newer than the scene, and is what the reload loads.
        if (saveEditedInScene_ != app_.SceneLoads()) app_.Context().scene.onSaveRequested.Invoke();
        app_.ReloadNow();
        Wait(FRAME);
        return true;
    });
}

// A trailing carriage return is cut first, or it would end up in values taken from the rest of the
// line. Quit is handled here and not in the table, because a handler's bool can only say Ok or
// Error.
Driver::Result Driver::Execute(const std::string& rawLine, std::string& error) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto words = Words(line);
    if (words.empty() || words[0][0] == '#') return Result::Ok;
    const std::string& name = words[0];
    if (name == "quit") {
        if (words.size() != 1) {
            error = "quit takes no arguments";
            return Result::Error;
        }
        app_.Quit();
        return Result::Quit;
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) {
        error = "unknown command '" + name + "'";
        return Result::Error;
    }
    const std::vector<std::string> args(words.begin() + 1, words.end());
    return it->second(args, RestAfter(line, 1), error) ? Result::Ok : Result::Error;
}

// The frame count check keeps an app that has already run from getting an extra frame.
int Driver::Run(std::istream& in, std::ostream& err) {
    // A script sees the game as a player does: started, with its first frame run.
    if (app_.GetEngine().Time().frameCount == 0) Wait(FRAME);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number reported matches the script file.
        ++lineNo;
        std::string error;
        switch (Execute(line, error)) {
            case Result::Ok:
                break;
            case Result::Quit:
                out_.flush();
                return 0;
            case Result::Error:
                err << "line " << lineNo << ": " << error << "\n";
                out_.flush();
                // An error stops the script without app_.Quit(), so pending preferences are
                // flushed here explicitly.
                app_.Prefs().Flush();
                return 2;
        }
    }
    // End of script: leave the foreground like a player closing the app.
    app_.Quit();
    out_.flush();
    return 0;
}

}  // namespace mr

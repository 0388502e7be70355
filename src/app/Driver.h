#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "app/GameApp.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/headless/HeadlessPlatform.h"

namespace mr {

// The scripted headless driver: one command per line (see the README). Used by mergeroll-cli and by
// the scenario tests, so both run the game the same way. It runs the game on the headless backend
// in fixed steps of the frame pacer, moving the backend's clocks with the frames it runs.
class Driver {
  public:
    static constexpr double FRAME = 1.0 / 60.0;

    Driver(GameApp& app, HeadlessPlatform& device, std::ostream& out);

    enum class Result { Ok, Quit, Error };
    // Runs one line. On error, `error` says why.
    Result Execute(const std::string& line, std::string& error);
    // Runs a whole script; returns the process exit code (0, or 2 after an error, which is printed
    // with its line number on `err`).
    int Run(std::istream& in, std::ostream& err);

    // A command: the words after its name, the rest of the line, and where to put an error.
    using Handler = std::function<bool(const std::vector<std::string>& args, const std::string& rest,
                                       std::string& error)>;
    void AddCommand(const std::string& name, Handler handler) { commands_[name] = std::move(handler); }

    // Advances real time in frames of 1/60 s.
    void Wait(double seconds);
    // Called after every frame the driver runs, whichever command ran it (a watching test looks
    // at the game between frames this way).
    std::function<void()> afterFrame;
    // The frame on screen recorded again into `into`, every picture drawn in line (a list that
    // stands on its own), without running a frame; and that list drawn through the cairo renderer
    // over the whole window (`window W H`), one pixel per logical pixel.
    void RecordStill(gfx::Canvas& into);
    Image Screenshot();
    // Adds to every dump (the online client's section).
    std::function<void(nlohmann::json&)> extendDump;
    GameApp& App() { return app_; }
    HeadlessPlatform& Device() { return device_; }

  private:
    void AddCoreCommands();
    GameApp& app_;
    HeadlessPlatform& device_;
    std::ostream& out_;
    std::map<std::string, Handler> commands_;
    FramePacer pacer_;  // fixed steps of FRAME
    // The scene (by its load count) during which a `set` last changed the save: while that scene
    // lives, the save is newer than the scene.
    int saveEditedInScene_ = -1;
    double clockCarryMs_ = 0;
};

// Commands of the game's own modules (board, runs, ads, widgets); app/DriverCommands.cpp.
void AddGameCommands(Driver& driver);

// Helpers for command handlers.
bool ParseNumberArg(const std::string& text, double& out);
bool ParseIntArg(const std::string& text, int& out);

}  // namespace mr

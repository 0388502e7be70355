#pragma once
#include <optional>

namespace mr {

// Turns the passing of real time into game frames, for every loop the game runs in: the browser's
// animation frames, a desktop window's refreshes (both display-driven) and the headless driver
// (fixed steps). Kept apart from the loops so the pacing is tested without a display.
class FramePacer {
  public:
    // A display-driven loop calls this at every refresh of the display with the monotonic time in
    // seconds. Returns the dt of the game frame to run at this refresh, or nothing when the refresh
    // comes sooner than the target frame rate asks for: a 90 or 120 Hz display still gets 60 game
    // frames, and the shown picture and queued input wait for the next one. The dt is the real time
    // since the previous game frame, at most maxStep; a target of 0 or less runs at every refresh.
    std::optional<double> Refresh(double nowSeconds, int targetFrameRate);
    // The loop was stopped (a hidden tab, a minimised window): the next refresh runs one ordinary
    // frame instead of one as long as the time away, which the game counts as time offline.
    void Restart();

    // A fixed-step loop calls this when `seconds` more of real time have passed; returns how many
    // whole steps of fixedStep to run now. The remainder carries over, so many short waits add up
    // exactly to the frames one long wait would run.
    long Steps(double seconds);

    double fixedStep = 1.0 / 60;
    // Longest frame a display-driven loop gets: a debugger stop or a stalled tab is one short
    // frame, not a jump of the whole world.
    double maxStep = 1.0 / 3;

  private:
    bool started_ = false;
    double lastFrame_ = 0;    // when the last game frame ran
    double lastRefresh_ = 0;  // when the display last offered a frame
    double budget_ = 0;       // seconds of display time not yet spent on game frames
    double stepDebt_ = 0;     // fixed steps owed, in steps
};

}  // namespace mr

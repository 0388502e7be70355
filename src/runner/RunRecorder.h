#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "game/GameContext.h"
#include "runner/RunRecord.h"

namespace mr {

// Records the runs of one game as they are played, on every platform: at a run's start it gives
// the run its seed (GameContext::runRandom), so that what the run draws depends on that seed alone
// and not on whatever the board drew before, and a replay can give the recorded one; it keeps the frame of
// each tap and revive and the game-time step of each frame, and when the run is over it has the finished
// RunRecord. Lives as long as the app (a run ends with a scene reload). Runs held by a tutorial, whose hands
// wait on real time, are played unrecorded.
class RunRecorder {
  public:
    // A run is starting (GameManager::StartGame, before anything of the run is made): returns the
    // run's seed.
    uint64_t RunStarting(GameContext& ctx);
    // A tap reached the player's runner, or a revive was granted.
    void Tap();
    void Revive();
    // One frame ran, advancing the game clock by `step`; ends the record when the run is over.
    void AfterFrame(double step, GameContext& ctx);
    // The scene went away mid-run (the player left it): the run is dropped.
    void Abandon();

    // The next run takes this seed instead of drawing one (a replay).
    void UseSeed(uint64_t seed) { forcedSeed_ = seed; }
    bool Recording() const { return recording_; }
    // Frames of the current record so far.
    int64_t Frame() const { return frame_; }
    // Runs finished and not yet taken (the latest MAX_KEPT).
    static constexpr size_t MAX_KEPT = 16;
    std::vector<RunRecord> TakeFinished() { return std::exchange(finished_, {}); }
    // Called with each run as it finishes (after it is kept for TakeFinished).
    std::function<void(const RunRecord&)> onFinished;
    int recorded = 0;  // runs finished since the app started
    int starts = 0;    // runs started since the app started, recorded or not

  private:
    bool recording_ = false;
    int64_t frame_ = 0;
    RunRecord current_;
    std::optional<uint64_t> forcedSeed_;
    std::vector<RunRecord> finished_;
};

}  // namespace mr

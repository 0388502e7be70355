#include "app/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace mr {

std::optional<double> FramePacer::Refresh(double now, int targetFrameRate) {
    if (!started_) {
        started_ = true;
        lastFrame_ = lastRefresh_ = now;
        budget_ = 0;
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : fixedStep;
    }
    const double sinceRefresh = now - lastRefresh_;
    lastRefresh_ = now;
    if (targetFrameRate > 0) {
        // The budget carries over between refreshes, so a display whose period does not divide the
        // game's (90 Hz for 60) still averages the target rate. It is capped at two periods: after a
        // stall the game catches up by one frame, not by a burst. A refresh a little early (display
        // jitter, a display of 60.05 Hz) still runs and is not owed back: owing it would make such a
        // display skip a frame every few seconds. The cost is a few frames a second over the target
        // on some displays (144 Hz gives about 62 for 60).
        const double period = 1.0 / targetFrameRate;
        budget_ = std::min(budget_ + sinceRefresh, 2 * period);
        if (budget_ < period * 0.85) return std::nullopt;
        budget_ = std::max(0.0, budget_ - period);
    }
    const double dt = now - lastFrame_;
    lastFrame_ = now;
    return std::clamp(dt, 0.0, maxStep);
}

void FramePacer::Restart() {
    started_ = false;
}

long FramePacer::Steps(double seconds) {
    stepDebt_ += seconds / fixedStep;
    // The small allowance makes sixty waits of 1/60 s sixty steps despite rounding in the division.
    const long steps = static_cast<long>(std::floor(stepDebt_ + 1e-6));
    stepDebt_ -= static_cast<double>(steps);
    return steps;
}

}  // namespace mr

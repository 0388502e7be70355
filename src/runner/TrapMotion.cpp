/*
 * Turns frame times into the height of a trap's moving part by running a small phase machine for
 * each trap type. The constructor picks the first phase; Advance runs the time of the current
 * phase and calls Enter when it is over, so one call changes the phase at most once.
 * TrapController calls Advance and then reads Offset and FlameShown to place its nodes. No branch
 * leads out of Stopped.
 */
#include "runner/TrapMotion.h"

#include <algorithm>

namespace mr {

namespace {
// In seconds. With a rise time of 0.6 a thorn's cycle takes about 0.6 + 1 + 0.6 + 2 = 4.2 s.
constexpr float THORN_TOP_WAIT = 1, THORN_BOTTOM_WAIT = 2;
constexpr float JET_RISE = 0.4f, JET_TOP_WAIT = 0.8f, JET_BOTTOM_WAIT = 2;
constexpr float MOVING_WAIT = 2;
// A moving trap stays up for good when its runner is this close at the end of its risen rest.
constexpr float MOVING_STAY_DISTANCE = 3;
}  // namespace

TrapMotion::TrapMotion(TrapType type, float speed, float height)
    : type_(type), speed_(speed), height_(height) {
    switch (type_) {
        case TrapType::THORNS_TRAP:
        case TrapType::JET_TRAP:
            Enter(Phase::Rise);
            break;
        case TrapType::MOVING_TRAP:
            Enter(Phase::Rest, MOVING_WAIT);
            break;
        default:
            phase_ = Phase::Stopped;
            break;
    }
}

// Leaves offset_ alone, so the part holds its height through a rest. Time run past the end of a
// phase is dropped, not carried into the next.
void TrapMotion::Enter(Phase p, float wait) {
    phase_ = p;
    elapsed_ = 0;
    wait_ = wait;
}

// Jumps to full height in one frame. The offset has to be right here, since TrapController neither
// advances nor places the trap again once it is stopped.
void TrapMotion::StopRisen() {
    offset_ = height_;
    phase_ = Phase::Stopped;
}

void TrapMotion::Advance(float dt, const TrapWatch& watch) {
    // The share of a rise or sinking done after this frame.
    auto share = [this](float over) { return over > 0 ? std::min(1.0f, elapsed_ / over) : 1.0f; };
    switch (type_) {
        case TrapType::THORNS_TRAP:
            switch (phase_) {
                case Phase::Rise:
                    elapsed_ += dt;
                    // Capped at height_: with speed 0.5 and height 0.6 the offset is 0.3 at 0.25 s
                    // and exactly 0.6 from 0.5 s on. A speed of 0 reaches the top in one frame.
                    offset_ = height_ * share(speed_);
                    if (elapsed_ >= speed_) Enter(Phase::Top, THORN_TOP_WAIT);
                    break;
                case Phase::Top:
                    if ((wait_ -= dt) <= 0) Enter(Phase::Sink);
                    break;
                case Phase::Sink:
                    elapsed_ += dt;
                    offset_ = height_ * (1 - share(speed_));
                    if (elapsed_ >= speed_) Enter(Phase::Bottom, THORN_BOTTOM_WAIT);
                    break;
                case Phase::Bottom:
                    if ((wait_ -= dt) <= 0) Enter(Phase::Rise);
                    break;
                default:
                    break;
            }
            break;
        case TrapType::JET_TRAP:
            switch (phase_) {
                case Phase::Rise:
                    elapsed_ += dt;
                    offset_ = height_ * share(speed_);
                    // JET_RISE ends the rise, not speed_: with speed 0.8 and height 0.6 it ends
                    // near 0.3; with speed 0.2 the part is up after 0.2 s and waits there.
                    if (elapsed_ >= JET_RISE) {
                        flame_ = true;
                        Enter(Phase::Top, JET_TOP_WAIT);
                    }
                    break;
                case Phase::Top:
                    if ((wait_ -= dt) <= 0) Enter(Phase::Sink);
                    break;
                case Phase::Sink: {
                    // From wherever the rise left it back to the start.
                    const float from = std::min(1.0f, speed_ > 0 ? JET_RISE / speed_ : 1.0f) * height_;
                    elapsed_ += dt;
                    // The shorter way still takes all of speed_: 0.3 units in 0.8 s with the
                    // figures above.
                    offset_ = from * (1 - share(speed_));
                    if (elapsed_ >= speed_) {
                        // Cleared at the bottom, so the flame stays out through the whole sink as
                        // well.
                        flame_ = false;
                        Enter(Phase::Bottom, JET_BOTTOM_WAIT);
                    }
                    break;
                }
                case Phase::Bottom:
                    if ((wait_ -= dt) <= 0) Enter(Phase::Rise);
                    break;
                default:
                    break;
            }
            break;
        case TrapType::MOVING_TRAP:
            if (phase_ == Phase::Stopped) break;
            if (!watch.exists) {
                // Nobody left to watch: the cycle ends where it is.
                phase_ = Phase::Stopped;
                break;
            }
            switch (phase_) {
                case Phase::Rest:
                    // The runner is looked at once per rest, on its first frame; one who turns
                    // invincible later in the rest is noticed on the first frame of the rise.
                    if (!checked_) {
                        checked_ = true;
                        if (watch.invincible) {
                            StopRisen();
                            break;
                        }
                    }
                    if ((wait_ -= dt) <= 0) Enter(Phase::Rise);
                    break;
                case Phase::Rise:
                    if (watch.invincible) {
                        StopRisen();
                        break;
                    }
                    elapsed_ += dt;
                    offset_ = height_ * share(speed_);
                    if (elapsed_ >= speed_) Enter(Phase::Top, MOVING_WAIT);
                    break;
                case Phase::Top:
                    if ((wait_ -= dt) <= 0) {
                        // Invincibility is not read while the trap is up; the first frame of Sink
                        // checks it before lowering anything. At exactly 3 units the trap sinks.
                        if (watch.distance < MOVING_STAY_DISTANCE)
                            StopRisen();
                        else
                            Enter(Phase::Sink);
                    }
                    break;
                case Phase::Sink:
                    if (watch.invincible) {
                        StopRisen();
                        break;
                    }
                    elapsed_ += dt;
                    offset_ = height_ * (1 - share(speed_));
                    if (elapsed_ >= speed_) {
                        checked_ = false;
                        Enter(Phase::Rest, MOVING_WAIT);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace mr

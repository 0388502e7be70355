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

namespace {
using Phase = TrapMotion::Phase;

// One kind of moving trap's cycle: a rise, a rest up, a sinking and a rest down, repeated.
struct Cycle {
    TrapType type;
    Phase start;
    float startWait;
    float riseFor;  // how long the rise lasts (0: the trap's own rise time)
    float topWait;
    Phase down;  // the rest after a sinking
    float downWait;
    bool flame;    // shows a flame from the end of its rise to the end of its sinking
    bool watches;  // stops risen for its runner (see TrapWatch)
};

// clang-format off
constexpr Cycle CYCLES[] = {
    // type                 start        wait         rise for  top wait        down           down wait          flame  watches
    {TrapType::THORNS_TRAP, Phase::Rise, 0,           0,        THORN_TOP_WAIT, Phase::Bottom, THORN_BOTTOM_WAIT, false, false},
    {TrapType::JET_TRAP,    Phase::Rise, 0,           JET_RISE, JET_TOP_WAIT,   Phase::Bottom, JET_BOTTOM_WAIT,   true,  false},
    {TrapType::MOVING_TRAP, Phase::Rest, MOVING_WAIT, 0,        MOVING_WAIT,    Phase::Rest,   MOVING_WAIT,       false, true},
};
// clang-format on

// The cycle of a trap of this type, or null for one that does not move.
const Cycle* CycleOf(TrapType type) {
    for (const Cycle& c : CYCLES) {
        if (c.type == type) return &c;
    }
    return nullptr;
}
}  // namespace

TrapMotion::TrapMotion(TrapType type, float speed, float height)
    : type_(type), speed_(speed), height_(height) {
    if (const Cycle* cycle = CycleOf(type_)) {
        Enter(cycle->start, cycle->startWait);
    } else {
        phase_ = Phase::Stopped;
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
    const Cycle* cycle = CycleOf(type_);
    if (!cycle || phase_ == Phase::Stopped) return;
    if (cycle->watches && !watch.exists) {
        // Nobody left to watch: the cycle ends where it is.
        phase_ = Phase::Stopped;
        return;
    }
    // An invincible runner keeps a watching trap up from the start of a cycle on.
    const bool holdUp = cycle->watches && watch.invincible;
    // The share of a rise or sinking done after this frame.
    auto share = [this](float over) { return over > 0 ? std::min(1.0f, elapsed_ / over) : 1.0f; };
    const float riseFor = cycle->riseFor > 0 ? cycle->riseFor : speed_;
    switch (phase_) {
        case Phase::Rest:
        case Phase::Bottom:
            if (cycle->watches && !checked_) {
                checked_ = true;
                if (holdUp) return StopRisen();
            }
            if ((wait_ -= dt) <= 0) Enter(Phase::Rise);
            break;
        case Phase::Rise:
            if (holdUp) return StopRisen();
            elapsed_ += dt;
            offset_ = height_ * share(speed_);
            if (elapsed_ >= riseFor) {
                if (cycle->flame) flame_ = true;
                Enter(Phase::Top, cycle->topWait);
            }
            break;
        case Phase::Top:
            if ((wait_ -= dt) <= 0) {
                if (cycle->watches && watch.distance < MOVING_STAY_DISTANCE)
                    StopRisen();
                else
                    Enter(Phase::Sink);
            }
            break;
        case Phase::Sink: {
            if (holdUp) return StopRisen();
            // From wherever the rise left it back to the start.
            const float from = std::min(1.0f, speed_ > 0 ? riseFor / speed_ : 1.0f) * height_;
            elapsed_ += dt;
            offset_ = from * (1 - share(speed_));
            if (elapsed_ >= speed_) {
                flame_ = false;
                checked_ = false;
                Enter(cycle->down, cycle->downWait);
            }
            break;
        }
        case Phase::Stopped:
            break;
    }
}

}  // namespace mr

#include "runner/TrapMotion.h"

#include <algorithm>

namespace mr {

namespace {
constexpr float kThornTopWait = 1, kThornBottomWait = 2;
constexpr float kJetRise = 0.4f, kJetTopWait = 0.8f, kJetBottomWait = 2;
constexpr float kMovingWait = 2;
// A moving trap stays up for good when its runner is this close at the end of its risen rest.
constexpr float kMovingStayDistance = 3;
}  // namespace

TrapMotion::TrapMotion(TrapType type, float speed, float height)
    : type_(type), speed_(speed), height_(height) {
    switch (type_) {
        case TrapType::THORNS_TRAP:
        case TrapType::JET_TRAP:
            Enter(Phase::Rise);
            break;
        case TrapType::MOVING_TRAP:
            Enter(Phase::Rest, kMovingWait);
            break;
        default:
            phase_ = Phase::Stopped;
            break;
    }
}

void TrapMotion::Enter(Phase p, float wait) {
    phase_ = p;
    elapsed_ = 0;
    wait_ = wait;
}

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
                    offset_ = height_ * share(speed_);
                    if (elapsed_ >= speed_) Enter(Phase::Top, kThornTopWait);
                    break;
                case Phase::Top:
                    if ((wait_ -= dt) <= 0) Enter(Phase::Sink);
                    break;
                case Phase::Sink:
                    elapsed_ += dt;
                    offset_ = height_ * (1 - share(speed_));
                    if (elapsed_ >= speed_) Enter(Phase::Bottom, kThornBottomWait);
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
                    if (elapsed_ >= kJetRise) {
                        flame_ = true;
                        Enter(Phase::Top, kJetTopWait);
                    }
                    break;
                case Phase::Top:
                    if ((wait_ -= dt) <= 0) Enter(Phase::Sink);
                    break;
                case Phase::Sink: {
                    // From wherever the rise left it back to the start.
                    const float from = std::min(1.0f, speed_ > 0 ? kJetRise / speed_ : 1.0f) * height_;
                    elapsed_ += dt;
                    offset_ = from * (1 - share(speed_));
                    if (elapsed_ >= speed_) {
                        flame_ = false;
                        Enter(Phase::Bottom, kJetBottomWait);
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
                    if (elapsed_ >= speed_) Enter(Phase::Top, kMovingWait);
                    break;
                case Phase::Top:
                    if ((wait_ -= dt) <= 0) {
                        if (watch.distance < kMovingStayDistance)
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
                        Enter(Phase::Rest, kMovingWait);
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

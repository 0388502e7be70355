/*
 * Turns frame time into an eased value and hands it to the tween's callback. A tween stays
 * registered with the engine for its whole lifetime. Advance adds the chosen clock's seconds,
 * waits out the delay, then applies a value in between or ends through Finish.
 */
#include "engine/Tween.h"

#include <cmath>

#include "engine/Engine.h"

namespace mr {

float ApplyEase(Ease e, float t) {
    t = Clamp01(t);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * 3.14159265f);
        // Overshoots before settling: t = 0.5 gives about 1.09, so apply can receive values past
        // `to`.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
    }
    return t;
}

Tween::Tween(Engine& engine, Node* node) : engine_(engine), node_(node) {
    engine_.RegisterTween(this);
}
Tween::~Tween() {
    engine_.UnregisterTween(this);
}

void Tween::Restart() {
    elapsed_ = 0;
    playing_ = true;
    if (apply) apply(from);
}

// Playing is cleared before the callbacks run, so onFinished may call Restart and the tween keeps
// going.
void Tween::Finish() {
    playing_ = false;
    elapsed_ = delay + duration;
    if (apply) apply(to);
    if (onFinished) onFinished();
}

void Tween::Advance(float gameDt, float realDt) {
    if (!playing_) return;
    if (node_ && !node_->ActiveInHierarchy()) return;
    elapsed_ += clock == ClockKind::Game ? gameDt : realDt;
    const float t = elapsed_ - delay;
    if (t < 0) return;
    if (duration <= 0) {
        Finish();
        return;
    }
    float p = t / duration;
    if (p >= 1 && loop == TweenLoop::Once) {
        Finish();
        return;
    }
    if (loop == TweenLoop::Loop) p = std::fmod(p, 1.0f);
    // Folds the second half back: p = 1.25 becomes 0.75.
    if (loop == TweenLoop::PingPong) {
        p = std::fmod(p, 2.0f);
        if (p > 1) p = 2 - p;
    }
    if (apply) apply(from + (to - from) * ApplyEase(ease, p));
}

}  // namespace mr

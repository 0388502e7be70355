#pragma once
#include <functional>

#include "engine/Clock.h"
#include "engine/Math.h"

namespace mr {

class Engine;
class Node;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, OutCubic, InOutSine };
enum class TweenLoop { Once, Loop, PingPong };

float ApplyEase(Ease e, float t);

// A restartable tween: drives a value from `from` to `to` over `duration` after `delay` and hands it
// to `apply`. Owned by whoever holds it (a widget, a screen); it runs only while playing and while its
// node, if any, is active.
class Tween {
  public:
    explicit Tween(Engine& engine, Node* node = nullptr);
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    float from = 0, to = 1;
    float duration = 0.3f;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    TweenLoop loop = TweenLoop::Once;
    ClockKind clock = ClockKind::Game;
    std::function<void(float value)> apply;
    std::function<void()> onFinished;

    // Back to the start and play (also applies the start value at once).
    void Restart();
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    // Jumps to the end value and finishes.
    void Finish();
    bool Playing() const { return playing_; }
    // Advances by the frame's seconds of its clock.
    void Advance(float gameDt, float realDt);

  private:
    Engine& engine_;
    Node* node_;
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace mr

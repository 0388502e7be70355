#pragma once
#include <functional>
#include <memory>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace mr::ui {

class Widget;

// A restartable tween of one property of a widget: its local position, scale, rotation (Euler
// degrees) or alpha (from.x → to.x). It runs only while enabled and while the widget is active.
class UiTween {
  public:
    enum class Property { Position, Scale, Rotation, Alpha };

    UiTween(Widget& target, Property property);
    ~UiTween();
    UiTween(const UiTween&) = delete;
    UiTween& operator=(const UiTween&) = delete;

    Vec3 from, to;
    float duration = 0.3f;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    TweenLoop loop = TweenLoop::Once;
    ClockKind clock = ClockKind::Real;  // UI motion keeps going while the game is paused
    std::function<void()> onFinished;

    // Back to the start value and playing (enables the tween).
    void Restart();
    // Stops where it is (disables the tween).
    void Stop();
    // Jumps to the end value and raises onFinished.
    void Finish();
    bool Playing() const;
    bool Enabled() const { return Playing(); }
    Widget& Target() const { return target_; }

  private:
    void Sync();
    Widget& target_;
    Property property_;
    std::unique_ptr<Tween> tween_;
};

}  // namespace mr::ui

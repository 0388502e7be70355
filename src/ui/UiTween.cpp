/*
 * Animates one widget property by driving a single 0-to-1 engine tween and blending `from` and
 * `to` at each step. Timing settings are plain fields that reach the tween only through Restart or
 * Finish, so changing duration or ease mid-run waits for the next such call. The end values are
 * read live and take effect at the next step.
 */
#include "ui/UiTween.h"

#include "engine/SceneContext.h"
#include "ui/Widget.h"

namespace mr::ui {

UiTween::UiTween(Widget& target, Property property)
    : target_(target), property_(property), tween_(std::make_unique<Tween>(target.Scene().engine, &target)) {
    // Both ends start as the widget's value at construction, so setting only `to` animates from
    // there, even if the widget has moved before Restart.
    switch (property_) {
        case Property::Position:
            from = to = target.localPosition;
            break;
        case Property::Scale:
            from = to = target.localScale;
            break;
        case Property::Rotation:
            from = to = target.localRotation;
            break;
        case Property::Alpha:
            from = to = {target.alpha, 0, 0};
            break;
    }
    tween_->from = 0;
    tween_->to = 1;
    tween_->apply = [this](float t) {
        const Vec3 v = from + (to - from) * t;
        switch (property_) {
            case Property::Position:
                target_.localPosition = v;
                break;
            case Property::Scale:
                target_.localScale = v;
                break;
            case Property::Rotation:
                target_.localRotation = v;
                break;
            case Property::Alpha:
                target_.alpha = v.x;
                break;
        }
    };
}

UiTween::~UiTween() = default;

void UiTween::Sync() {
    tween_->duration = duration;
    tween_->delay = delay;
    tween_->ease = ease;
    tween_->loop = loop;
    tween_->clock = clock;
    // Looks up onFinished when it fires, so a handler assigned after Restart is still called.
    tween_->onFinished = [this] {
        if (onFinished) onFinished();
    };
}

void UiTween::Restart() {
    Sync();
    tween_->Restart();
}

void UiTween::Stop() {
    tween_->Stop();
}

void UiTween::Finish() {
    Sync();
    tween_->Finish();
}

bool UiTween::Playing() const {
    return tween_->Playing();
}

}  // namespace mr::ui

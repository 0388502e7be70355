/*
 * Scrolls a content widget by one number, offset_, which Apply turns into the content's position.
 * Pointer calls arrive as OnPress, OnDrag and OnRelease and set the offset and a velocity; Update
 * carries on once the finger is gone, either towards springTarget_ or by the velocity, with the
 * spring first. Both run on unscaled time. Code that changes offset_ must call Apply, or nothing
 * moves on screen.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneContext.h"

namespace mr::ui {

ScrollView::ScrollView(SceneContext& ctx, std::string name, Direction dir)
    : Widget(ctx, std::move(name)), direction(dir) {
    AddKind(kind::ScrollView);
    size = {600, 800};
    raycastTarget = true;
    content_ = Add<Widget>(ctx, "content");
    content_->anchor = {0, 0};
    content_->pivot = {0, 0};
    content_->size = {0, 0};
}

float ScrollView::ViewLength() const {
    return direction == Direction::Vertical ? size.y : size.x;
}

float ScrollView::ContentLength() const {
    const bool vertical = direction == Direction::Vertical;
    float length = vertical ? content_->size.y : content_->size.x;
    // Rows laid out by hand: measure them at offset 0.
    const Rect origin = content_->ScreenRect();
    // Screen extents are divided by the content's scale to get its own units; subtracting the
    // origin cancels the current scroll. At scale 0.5 a row ending 300 below the origin counts as
    // 600.
    const float scale = vertical ? content_->WorldScale().y : content_->WorldScale().x;
    for (const auto& child : content_->Children()) {
        auto* w = As<Widget>(child.get());
        if (!w || !w->ActiveSelf()) continue;
        const Rect r = w->ScreenRect();
        const float end = vertical ? r.y + r.h - origin.y : r.x + r.w - origin.x;
        length = std::max(length, scale != 0 ? end / scale : end);
    }
    return length;
}

float ScrollView::MaxOffset() const {
    return std::max(0.0f, ContentLength() - ViewLength());
}

void ScrollView::Apply() {
    if (direction == Direction::Vertical) {
        content_->localPosition = {0, -offset_, 0};
        // Only an unset cross size is filled in, so a builder's own width stays.
        if (content_->size.x <= 0) content_->size.x = size.x;
    } else {
        content_->localPosition = {-offset_, 0, 0};
        if (content_->size.y <= 0) content_->size.y = size.y;
    }
}

void ScrollView::SetOffset(float offset) {
    offset_ = offset;
    velocity_ = 0;
    springTarget_.reset();
    Apply();
}

void ScrollView::SpringTo(float offset, float strength) {
    springTarget_ = offset;
    springPower_ = strength > 0 ? strength : springStrength;
    velocity_ = 0;
}

void ScrollView::OnPress(const PointerInfo& p) {
    held_ = true;
    velocity_ = 0;
    springTarget_.reset();
    Widget::OnPress(p);
}

void ScrollView::OnDrag(const PointerInfo& p) {
    float d = direction == Direction::Vertical ? -p.delta.y : -p.delta.x;
    const float max = MaxOffset();
    // Past either end the content follows the finger at half speed, as a rubber band.
    if ((offset_ < 0 && d < 0) || (offset_ > max && d > 0)) d *= 0.5f;
    offset_ += d;
    // The floor of 1/120 s keeps a zero or tiny frame time from giving a huge velocity.
    const float dt = std::max(scene_.engine.Time().unscaledDeltaTime, 1.0f / 120);
    velocity_ = velocity_ * 0.4f + (d / dt) * 0.6f;
    Apply();
    Widget::OnDrag(p);
}

void ScrollView::OnRelease(const PointerInfo& p) {
    held_ = false;
    const float max = MaxOffset();
    if (offset_ < 0 || offset_ > max) {
        SpringTo(std::clamp(offset_, 0.0f, max), springStrength);
    } else if (std::fabs(velocity_) < 60) {
        velocity_ = 0;
    }
    Widget::OnRelease(p);
}

void ScrollView::Update(float) {
    if (held_) return;
    const float dt = scene_.engine.Time().unscaledDeltaTime;
    if (springTarget_) {
        // The exponential makes the approach independent of frame rate: at strength 13 and 1/60 s
        // it covers about a fifth of the remaining way per frame.
        offset_ += (*springTarget_ - offset_) * (1 - std::exp(-springPower_ * dt));
        if (std::fabs(*springTarget_ - offset_) < 0.5f) {
            offset_ = *springTarget_;
            springTarget_.reset();
        }
        Apply();
        return;
    }
    if (velocity_ != 0) {
        offset_ += velocity_ * dt;
        // Decays by time, not by frames: from 1200 at damping 4 the glide covers about 295 before
        // the cut-off at 20.
        velocity_ *= std::exp(-momentumDamping * dt);
        if (std::fabs(velocity_) < 20) velocity_ = 0;
        const float max = MaxOffset();
        if (offset_ < 0 || offset_ > max) {
            velocity_ = 0;
            SpringTo(std::clamp(offset_, 0.0f, max), springStrength);
        }
        Apply();
    }
}

}  // namespace mr::ui

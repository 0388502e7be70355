/*
 * Turns pointer input into a click with a sound and a handler, and draws the button's face.
 * OnPress and OnRelease only set a flag; Update eases the scale toward the matching size frame by
 * frame, so the visual feedback never delays the click.
 */
#include "ui/Button.h"

#include <cmath>

#include "engine/SceneContext.h"
#include "gfx/Art.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"

namespace mr::ui {

Button::Button(SceneContext& ctx, std::string h, std::string f)
    : Widget(ctx, h), handler(std::move(h)), face(std::move(f)) {
    AddKind(kind::Button);
    size = {240, 96};
    raycastTarget = true;
}

Label* Button::AddCaption(const std::string& key, float fontSize) {
    // A second call resizes the existing caption instead of adding another; an empty key leaves
    // its text as it was.
    if (!caption_) {
        caption_ = Add<Label>(scene_, "caption");
        caption_->outlineWidth = 3;
        caption_->outlineColor = {0, 0, 0, 90};
    }
    caption_->size = {size.x - 24, size.y - 12};
    caption_->fontSize = fontSize;
    if (!key.empty()) caption_->SetKey(key);
    return caption_;
}

Sprite* Button::AddIcon(const std::string& sprite, float w, float h) {
    auto* icon = Add<Sprite>(scene_, "icon", sprite);
    icon->size = {w, h};
    return icon;
}

void Button::Draw(gfx::Canvas& c) {
    if (face.empty()) return;
    gfx::ArtStyle style;
    style.grey = !interactable;
    gfx::Art::Draw(c, face, 0, 0, size.x, size.y, 1, style, &scene_.log);
}

void Button::OnPress(const PointerInfo& p) {
    pressed_ = interactable;
    Widget::OnPress(p);
}

void Button::OnRelease(const PointerInfo& p) {
    pressed_ = false;
    Widget::OnRelease(p);
}

void Button::OnClick(const PointerInfo& p) {
    if (!interactable) return;
    if (scene_.ui) scene_.ui->PlaySound(clickSound);
    if (onClicked) onClicked();
    Widget::OnClick(p);
}

void Button::Click() {
    PointerInfo p;
    p.position = p.pressPosition = ScreenRect().Center();
    OnClick(p);
}

void Button::Update(float) {
    // Press feedback on real time: menus must answer while the game is paused.
    const float target = pressed_ ? PRESSED_SCALE : 1.0f;
    if (feedbackScale == target) return;
    const float dt = scene_.engine.Time().unscaledDeltaTime;
    // Exponential easing keeps the same pace at any frame rate: a 0.02 s frame covers about 39% of
    // the gap, from 1 to about 0.969 on the way to 0.92.
    feedbackScale += (target - feedbackScale) * (1 - std::exp(-25 * dt));
    // Easing alone only nears the target; the snap lets the equality test above end the work.
    if (std::fabs(feedbackScale - target) < 0.002f) feedbackScale = target;
}

}  // namespace mr::ui

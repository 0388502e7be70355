#include "ui/Panel.h"

#include <algorithm>

#include "engine/SceneContext.h"
#include "gfx/Art.h"
#include "ui/UiRoot.h"

namespace mr::ui {

Panel::Panel(SceneContext& ctx, std::string name, bool dialog)
    : Widget(ctx, std::move(name)), isDialog(dialog) {
    AddKind(kind::Panel);
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    // A panel is open from the start unless its builder hides it.
    if (scene_.ui) scene_.ui->RequestOpen(*this);
}

Panel::~Panel() = default;

void Panel::StandOverTop(int baseDepth) {
    const Panel* top = scene_.ui ? scene_.ui->Top() : nullptr;
    if (top == this) return;  // shown again while on top: it stays where it is
    depth = top ? std::max(baseDepth, top->depth + 1) : baseDepth;
}

void Panel::Show() {
    SetActive(true);
    // Shown again while open: it still comes to the top.
    if (scene_.ui) scene_.ui->RequestOpen(*this);
    // Players who ask their system for less motion get the dialog at once.
    if (openTween && !scene_.ReducedMotion()) {
        if (!popScale_) {
            popScale_ = std::make_unique<UiTween>(*this, UiTween::Property::Scale);
            popScale_->from = {0.85f, 0.85f, 1};
            popScale_->to = {1, 1, 1};
            popScale_->duration = 0.25f;
            popScale_->ease = Ease::OutBack;
            popAlpha_ = std::make_unique<UiTween>(*this, UiTween::Property::Alpha);
            popAlpha_->from = {0, 0, 0};
            popAlpha_->to = {1, 0, 0};
            popAlpha_->duration = 0.15f;
            popAlpha_->ease = Ease::Linear;
        }
        popScale_->Restart();
        popAlpha_->Restart();
    }
    if (onShown) onShown();
}

void Panel::Hide() {
    SetActive(false);
    if (popScale_ && popScale_->Playing()) popScale_->Finish();
    if (popAlpha_ && popAlpha_->Playing()) popAlpha_->Finish();
    if (onHidden) onHidden();
}

void Panel::OnActiveChanged(bool active) {
    if (!scene_.ui) return;
    if (active)
        scene_.ui->RequestOpen(*this);
    else
        scene_.ui->RequestClose(*this);
}

bool Panel::FullScreenBackground() const {
    return !background.empty() && size == Vec2{ScreenArea::DESIGN_W, ScreenArea::DESIGN_H};
}

bool Panel::HitTest(Vec2 screen) const {
    if (dim) return true;
    // Where its background is drawn, past the design's rectangle on a tall or wide window, it takes
    // the press too: nothing it hides may react.
    return FullScreenBackground() ? ColumnContains(screen) : Contains(screen);
}

void Panel::Draw(gfx::Canvas& c) {
    if (background.empty()) return;
    // A full-screen panel's background goes to the window's edges.
    if (FullScreenBackground()) {
        const Rect r = ColumnRect();
        gfx::Art::Draw(c, background, r.x, r.y, r.w, r.h, 1, {}, &scene_.log);
    } else {
        gfx::Art::Draw(c, background, 0, 0, size.x, size.y, 1, {}, &scene_.log);
    }
}

}  // namespace mr::ui

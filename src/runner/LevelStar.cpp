/*
 * Stacks a lit star over an empty one of the same size and toggles only the lit one, so darkening
 * it uncovers the empty star beneath.
 */
#include "runner/LevelStar.h"

#include "engine/SceneContext.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

LevelStar::LevelStar(SceneContext& ctx, std::string name) : ui::Widget(ctx, std::move(name)) {
    size = {90, 90};
    const ui::UiBuild b(*this);
    b.AddSprite("starHide", "star_off", {.size = size});
    starShow = &b.AddSprite("starShow", "star_on", {.size = size});
    starTween_ = std::make_unique<ui::UiTween>(*starShow, ui::UiTween::Property::Scale);
    // The pop shrinks the 90-unit star from 198 to 90; OutBack dips slightly below full size
    // before settling.
    starTween_->from = {2.2f, 2.2f, 1};
    starTween_->to = {1, 1, 1};
    starTween_->duration = 0.35f;
    starTween_->ease = Ease::OutBack;
    starShow->SetActive(false);
}

void LevelStar::SetStar(bool show, bool anim) {
    if (starShow->ActiveSelf() == show) return;
    starShow->SetActive(show);
    if (anim) starTween_->Restart();
}

}  // namespace mr

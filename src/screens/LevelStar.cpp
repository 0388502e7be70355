/*
 * Lays a lit star over an unlit one and toggles only the lit one, so hiding it uncovers the empty
 * star.
 */
#include "screens/LevelStar.h"

#include "game/GameContext.h"
#include "ui/Sprite.h"

namespace mr {

LevelStar::LevelStar(SceneContext& ctx, std::string name) : ui::Widget(ctx, std::move(name)) {
    size = {90, 90};
    auto* empty = Add<ui::Sprite>(ctx, "starHide", "star_off");
    empty->size = size;
    starShow = Add<ui::Sprite>(ctx, "starShow", "star_on");
    starShow->size = size;
    starTween_ = std::make_unique<ui::UiTween>(*starShow, ui::UiTween::Property::Scale);
    starTween_->from = {2.2f, 2.2f, 1};
    starTween_->to = {1, 1, 1};
    starTween_->duration = 0.35f;
    starTween_->ease = Ease::OutBack;
    starShow->SetActive(false);
}

void LevelStar::SetStar(bool show, bool anim) {
    // Asking for the state already shown does nothing, so repeated calls don't replay the shrink
    // from 2.2 to normal size.
    if (starShow->ActiveSelf() == show) return;
    starShow->SetActive(show);
    if (anim) starTween_->Restart();
}

}  // namespace mr

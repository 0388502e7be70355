#include "services/BlackFade.h"

#include <cmath>

#include "game/GameContext.h"
#include "ui/Layers.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

BlackFade::BlackFade(GameContext& ctx) : ui::Panel(ctx, "BlackFade", false), ctx_(ctx) {
    depth = ui::layer::LOADING;  // over every screen and dialog
    spiteBg = &ui::UiBuild(*this).AddSprite("spiteBg", spiteBgEN, {.size = size});
    spiteBg->coversColumn = true;
    spiteBg->opaque = true;  // nothing under the loading picture can be pressed
    // A new scene's fade picks up where the last scene's left off.
    spiteBg->SetActive(S().pictureShown);
    spiteBg->alpha = S().pictureAlpha;
}

BlackFadeStatics& BlackFade::S() const {
    return ctx_.process.Get<BlackFadeStatics>();
}

void BlackFade::Store() {
    S().pictureShown = spiteBg->ActiveSelf();
    S().pictureAlpha = spiteBg->alpha;
}

void BlackFade::PickPicture() {
    spiteBg->spriteName = ctx_.loc.IsChinese() ? spiteBgCN : spiteBgEN;
}

void BlackFade::Start() {
    PickPicture();
}

void BlackFade::ShowLoading() {
    PickPicture();
    spiteBg->SetActive(true);
    Store();
}

void BlackFade::Fade() {
    S().fade = true;
    S().alphaTarget = 0;
}

bool BlackFade::Covering() const {
    return spiteBg->ActiveSelf();
}

void BlackFade::Update(float dt) {
    BlackFadeStatics& s = S();
    if (s.fade) {
        const float t = Delay * dt;
        const float a = spiteBg->alpha + (s.alphaTarget - spiteBg->alpha) * (t < 0 ? 0 : t > 1 ? 1 : t);
        s.Alpha = a;
        spiteBg->tint = {255, 255, 255, 255};
        spiteBg->alpha = a;
    }
    if (std::fabs(s.Alpha) < 0.1f) {
        // Faded out: back to opaque for the next ShowLoading, and out of the way.
        spiteBg->tint = {255, 255, 255, 255};
        spiteBg->alpha = 1;
        s.Alpha = 1;
        s.alphaTarget = 1;
        s.fade = false;
        spiteBg->SetActive(false);
    }
    Store();
}

BlackFade::View BlackFade::Shown() const {
    using ui::WidgetView;
    View v;
    v.spiteBg = WidgetView::Of(spiteBg);
    return v;
}

}  // namespace mr

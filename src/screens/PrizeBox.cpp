/*
 * Animates the present from closed to gone. One tween drives both lid and size during the opening,
 * and its end calls DestoryBox, which swaps the model for a burst. ResetBox undoes all of this and
 * picks a new look, so it has to run before the box can be opened afresh.
 */
#include "screens/PrizeBox.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Random.h"
#include "game/GameContext.h"
#include "screens/ProgressionEffects.h"

namespace mr {

namespace {
// Share of the opening in which the lid comes off and the box swells; then it shrinks away.
constexpr float LID_SHARE = 0.6f;
// Growth at the peak: 0.2 makes the box 1.2 times its size.
constexpr float SWELL = 0.2f;
}  // namespace

PresentModel::PresentModel(SceneContext& ctx) : ui::Widget(ctx, "meshGift") {
    size = {320, 320};
}

void PresentModel::Draw(gfx::Canvas& c) {
    gfx::DrawPresentModel(c, look, yaw, 0, 0, size.x, size.y);
}

PrizeBox::PrizeBox(GameContext& ctx) : ui::Widget(ctx, "prizeBox"), ctx_(ctx) {
    size = {320, 320};
    for (int i = 0; i < gfx::PRESENT_COLOUR_COUNT; ++i) giftMeshs.push_back(i);
    for (int i = 0; i < gfx::PRESENT_DECORATION_COUNT; ++i) giftObjMeshs.push_back(i);
    meshGift = Add<PresentModel>(ctx_);
    prizeEffect = Add<BurstEffect>(ctx_, "boxEffect", std::vector<std::string>{"star_on", "light_rays"}, 18);
    meshScale = std::make_unique<Tween>(ctx_.engine, meshGift);
    meshScale->from = 0;
    meshScale->to = 1;
    meshScale->duration = OPEN_SECONDS;
    meshScale->ease = Ease::Linear;
    // t runs evenly from 0 to 1. The swell follows a quarter sine wave, as 1.5707963 is half of
    // pi, and both branches meet at 1.2 when t is 0.6. At 0.3 the lid is half off and the scale
    // about 1.14; at 0.8 the scale is 0.6, and at 1 it is 0.
    meshScale->apply = [this](float t) {
        meshGift->look.lidLift = std::min(1.0f, t / LID_SHARE);
        const float s = t < LID_SHARE ? 1 + SWELL * std::sin(t / LID_SHARE * 1.5707963f)
                                      : (1 + SWELL) * (1 - (t - LID_SHARE) / (1 - LID_SHARE));
        meshGift->localScale = {s, s, 1};
    };
    meshScale->onFinished = [this] { DestoryBox(); };
    ResetBox();
}

PrizeBox::~PrizeBox() = default;

void PrizeBox::OnActiveChanged(bool active) {
    if (active) ResetBox();
}

void PrizeBox::ResetBox() {
    open = false;
    // Stopped before the values are put back, or a running opening would overwrite them.
    meshScale->Stop();
    meshGift->localScale = {1, 1, 1};
    meshGift->look.lidLift = 0;
    meshGift->SetActive(true);
    if (giftMeshs.size() > 1)
        meshGift->look.colours =
            giftMeshs[static_cast<size_t>(ctx_.random.Below(static_cast<int>(giftMeshs.size())))];
    meshGift->look.decoration = -1;
    if (!giftObjMeshs.empty())
        meshGift->look.decoration =
            giftObjMeshs[static_cast<size_t>(ctx_.random.Below(static_cast<int>(giftObjMeshs.size())))];
}

void PrizeBox::OpenBox() {
    open = true;
    meshGift->SetActive(true);
    meshScale->Restart();
}

void PrizeBox::DestoryBox() {
    prizeEffect->Play();
    meshGift->SetActive(false);
}

// A full turn takes 360 frames while closed and 30 while open.
void PrizeBox::Update(float) {
    // Stepped once a frame: the turn is counted in degrees a frame.
    meshGift->yaw = std::fmod(meshGift->yaw + (open ? OPEN_TURN : CLOSED_TURN), 360.0f);
}

}  // namespace mr

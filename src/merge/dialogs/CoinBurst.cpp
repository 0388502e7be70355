/*
 * Animates a ring of coins for SECONDS of unscaled time, so pausing or slowing the game clock does
 * not hold it. Play() rewinds and activates the widget, Update() switches it off again, and Draw()
 * derives each coin's position from the elapsed time alone.
 */
#include "merge/dialogs/CoinBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneContext.h"
#include "gfx/Art.h"
#include "gfx/Canvas.h"

namespace mr {

CoinBurst::CoinBurst(SceneContext& ctx) : ui::Widget(ctx, "bigCoinEffect") {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};
    depth = 100;
    SetActive(false);
}

void CoinBurst::Play() {
    time_ = 0;
    SetActive(true);
}

void CoinBurst::Update(float) {
    time_ += static_cast<float>(scene_.engine.Time().unscaledDeltaTime);
    if (time_ >= SECONDS) SetActive(false);
}

void CoinBurst::Draw(gfx::Canvas& c) {
    const float t = std::min(time_ / SECONDS, 1.0f);
    for (int i = 0; i < 14; ++i) {
        // Steps of 0.4488 radians spread 14 coins over a full circle; i % 3 varies their final
        // radius between 312, 396 and 480.
        const float a = static_cast<float>(i) * 0.4488f;
        const float r = 60 + 420 * t * (0.6f + 0.4f * static_cast<float>(i % 3) / 2);
        const float x = 360 + r * std::cos(a), y = 640 + r * std::sin(a) + 300 * t * t;
        gfx::Art::Draw(c, "coin", x - 28, y - 28, 56, 56, 1 - t * t);
    }
}

}  // namespace mr

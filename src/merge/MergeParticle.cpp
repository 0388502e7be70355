#include "merge/MergeParticle.h"

#include <cmath>

#include "gfx/Canvas.h"

namespace mr {

MergeParticle::MergeParticle(SceneContext& ctx) : ui::Widget(ctx, "mergeParticle") {
    size = {0, 0};
    depth = 8;  // over the units of every place
}

void MergeParticle::Play() {
    elapsed_ = 0;
    playing_ = true;
    ++plays_;
}

void MergeParticle::Update(float dt) {
    if (!playing_) return;
    elapsed_ += dt;
    if (elapsed_ >= DURATION) playing_ = false;
}

void MergeParticle::Draw(gfx::Canvas& canvas) {
    if (!playing_) return;
    const float t = elapsed_ / DURATION;
    const float reach = 30 + 80 * t;
    const auto alpha = static_cast<uint8_t>(255 * (1 - t));
    // Twelve sparks on a ring that grows and fades, with a soft flash in the middle.
    canvas.FillCircle(0, 0, 50 * (1 - t) + 10, gfx::Color::Hex(0xFFF3B0, static_cast<uint8_t>(alpha / 2)));
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5235988f + t * 0.8f;
        const float r = (i % 2 ? 0.8f : 1.0f) * reach;
        canvas.FillCircle(std::cos(a) * r, std::sin(a) * r, 9 * (1 - t) + 2,
                          gfx::Color::Hex(i % 3 ? 0xFFD34D : 0xFFFFFF, alpha));
    }
}

}  // namespace mr

#include "merge/MergeParticle.h"

#include <algorithm>
#include <cmath>

#include "gfx/Canvas.h"

namespace mr {

MergeParticle::MergeParticle(SceneContext& ctx) : ui::Widget(ctx, "mergeParticle") {
    size = {0, 0};
    depth = 8;  // over the units of every place
}

void MergeParticle::Play(int level) {
    // A high merge is rarer and worth more: a wider ring, more sparks, a brighter flash.
    strength_ = 1 + 1.2f * static_cast<float>(std::clamp(level, 1, 35) - 1) / 34;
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
    const float k = strength_;
    const float reach = (30 + 80 * t) * k;
    const auto alpha = static_cast<uint8_t>(255 * (1 - t));
    // Sparks on a ring that grows and fades, with a soft flash in the middle; a big merge also
    // sends out a second, slower ring.
    canvas.FillCircle(0, 0, (50 * (1 - t) + 10) * k,
                      gfx::Color::Hex(0xFFF3B0, static_cast<uint8_t>(alpha / 2)));
    const int sparks = 12 + static_cast<int>(std::lround((k - 1) * 10));
    const float step = 6.2831853f / static_cast<float>(sparks);
    for (int i = 0; i < sparks; ++i) {
        const float a = static_cast<float>(i) * step + t * 0.8f;
        const float r = (i % 2 ? 0.8f : 1.0f) * reach;
        canvas.FillCircle(std::cos(a) * r, std::sin(a) * r, (9 * (1 - t) + 2) * (0.6f + 0.4f * k),
                          gfx::Color::Hex(i % 3 ? 0xFFD34D : 0xFFFFFF, alpha));
    }
    if (k > 1.3f) {
        canvas.StrokeColor(gfx::Color::Hex(0xFFE58A, static_cast<uint8_t>(alpha * 0.7f)));
        canvas.LineWidth(6 * (1 - t) + 1);
        canvas.BeginPath();
        canvas.Arc(0, 0, reach * 0.6f, 0, 6.2831853f);
        canvas.Stroke();
    }
}

}  // namespace mr

/*
 * Draws a horizontal progress bar as a track, its outline, a gradient fill and a gloss strip, with
 * the fill's width following a value held between 0 and 1.
 */
#include "ui/ProgressBar.h"

#include <algorithm>

namespace mr::ui {

ProgressBar::ProgressBar(SceneContext& ctx, std::string name) : Widget(ctx, std::move(name)) {
    size = {400, 36};
}

void ProgressBar::SetValue(float v) {
    value = std::clamp(v, 0.0f, 1.0f);
}

void ProgressBar::Draw(gfx::Canvas& c) {
    const float r = size.y / 2;
    c.FillRoundRect(0, 0, size.x, size.y, r, trackColor);
    c.StrokeRoundRect(1, 1, size.x - 2, size.y - 2, r - 1, trackColor.Darker(0.4f), 2);
    const float v = std::clamp(value, 0.0f, 1.0f);
    if (v <= 0) return;
    const float inset = 4;
    // At least as wide as high, so its round ends stay whole: at 400 by 36, a value of 0.05 gives
    // 19.6, raised to 28.
    const float w = std::max(size.y - 2 * inset, (size.x - 2 * inset) * v);
    const float h = size.y - 2 * inset;
    c.LinearGradient(0, inset, 0, inset + h, fillColor.Lighter(0.25f), fillColor.Darker(0.15f));
    c.BeginPath();
    c.RoundRect(inset, inset, w, h, h / 2);
    c.Fill();
    // Glossy top half.
    c.FillRoundRect(inset + h / 4, inset + 2, std::max(0.0f, w - h / 2), h * 0.35f, h * 0.2f,
                    gfx::Color{255, 255, 255, 70});
}

}  // namespace mr::ui

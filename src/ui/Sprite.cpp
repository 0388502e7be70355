/*
 * Draws a named picture, optionally cut to a part of the sprite's rectangle for partial fills. A
 * fill below 1 sets a clip first, the picture is then drawn at full size under it, and the clip is
 * undone, so the picture is cut rather than squeezed.
 */
#include "ui/Sprite.h"

#include <algorithm>

#include "engine/SceneContext.h"
#include "gfx/Art.h"

namespace mr::ui {

Sprite::Sprite(SceneContext& ctx, std::string name, std::string sprite)
    : Widget(ctx, std::move(name)), spriteName(std::move(sprite)) {}

void Sprite::Draw(gfx::Canvas& c) {
    if (spriteName.empty() || fillAmount <= 0) return;
    const float fill = std::min(fillAmount, 1.0f);
    const bool clipped = fill < 1;
    if (clipped) {
        c.Save();
        c.BeginPath();
        switch (fillDirection) {
            case FillDirection::Horizontal:
                c.Rect(0, 0, size.x * fill, size.y);
                break;
            case FillDirection::Vertical:
                // Kept from the bottom: at height 100 and fill 0.25 the clip runs from y 75 to
                // 100.
                c.Rect(0, size.y * (1 - fill), size.x, size.y * fill);
                break;
            case FillDirection::Radial: {
                // A clock hand sweeping clockwise from twelve o'clock.
                const float cx = size.x / 2, cy = size.y / 2, r = std::max(size.x, size.y);
                c.MoveTo(cx, cy);
                // The larger side as radius reaches past the corners. A fill of 0.25 ends at angle
                // 0, three o'clock.
                c.Arc(cx, cy, r, -1.5707963f, -1.5707963f + fill * 6.2831853f);
                c.ClosePath();
                break;
            }
        }
        c.Clip();
    }
    gfx::ArtStyle style;
    style.tint = tint;
    style.grey = grey;
    if (coversColumn) {
        const Rect r = ColumnRect();
        gfx::Art::Draw(c, spriteName, r.x, r.y, r.w, r.h, 1, style, &scene_.log);
    } else {
        gfx::Art::Draw(c, spriteName, 0, 0, size.x, size.y, 1, style, &scene_.log);
    }
    if (clipped) c.Restore();
}

}  // namespace mr::ui

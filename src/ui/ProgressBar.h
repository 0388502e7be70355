#pragma once
#include "gfx/Canvas.h"
#include "ui/Widget.h"

namespace mr::ui {

// A horizontal bar filled to `value` (0..1): a dark rounded track and a glossy fill.
class ProgressBar : public Widget {
  public:
    void* CastTo(CastKey key) override { return CastStep<Widget>(this, key); }

    ProgressBar(SceneContext& ctx, std::string name = {});

    float value = 0;
    gfx::Color fillColor = gfx::Color::Hex(0x5BD13A);
    gfx::Color trackColor = gfx::Color::Hex(0x2A2140);

    void SetValue(float v);
    void Draw(gfx::Canvas& canvas) override;
};

}  // namespace mr::ui

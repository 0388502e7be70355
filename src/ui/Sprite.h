#pragma once
#include <string>

#include "gfx/Canvas.h"
#include "ui/Widget.h"

namespace mr::ui {

// A picture by sprite name, drawn by the procedural art (gfx::Art) into the widget's rectangle.
class Sprite : public Widget {
  public:
    void* CastTo(CastKey key) override { return CastStep<Widget>(this, key); }

    // How a partial fill is cut: from the left, from the bottom, or clockwise from twelve.
    enum class FillDirection { Horizontal, Vertical, Radial };

    // A widget called `name` showing the picture `sprite`.
    Sprite(SceneContext& ctx, std::string name = {}, std::string sprite = {});

    std::string spriteName;               // the picture (gfx::Art name)
    gfx::Color tint{255, 255, 255, 255};  // multiplies the picture's colours
    bool grey = false;                    // drawn without colour (locked, disabled)
    float fillAmount = 1;                 // part of the picture shown, 0..1
    FillDirection fillDirection = FillDirection::Horizontal;
    // A screen's background: drawn over the window's whole column, however tall, not only over
    // its own rectangle.
    bool coversColumn = false;

    void Draw(gfx::Canvas& canvas) override;
    bool HitTest(Vec2 screen) const override {
        return coversColumn ? ColumnContains(screen) : Contains(screen);
    }
};

}  // namespace mr::ui

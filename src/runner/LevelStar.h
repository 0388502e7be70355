#pragma once
#include <memory>

#include "ui/UiTween.h"
#include "ui/Widget.h"

namespace mr {

namespace ui {
class Sprite;
}

// One star of a star row (the battle rank of the run-end screen): an empty star with a lit one on
// top that pops in.
class LevelStar : public ui::Widget {
  public:
    explicit LevelStar(SceneContext& ctx, std::string name = "LevelStar");

    ui::Sprite* starShow = nullptr;  // the lit star; its scale tween is the pop
    ui::UiTween& ScaleTween() { return *starTween_; }

    // Lights (true) or darkens the star; with `anim` the pop restarts. Nothing happens when the
    // star already is in that state.
    void SetStar(bool show, bool anim);

  private:
    std::unique_ptr<ui::UiTween> starTween_;
};

}  // namespace mr

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "ui/Label.h"
#include "ui/UiTween.h"

namespace mr::ui {

// A short message over the screen: a label on a dark pill that rises and fades out, then hides.
// The text is a localisation key; the UiRoot keeps the last key shown (the driver's "toast").
class Toast : public Label {
  public:
    Toast(SceneContext& ctx, std::string name = "toastTip");

    // Sets the text (with its "XXX"-style replacements), shows the toast and restarts both tweens.
    void ShowKey(const std::string& key, Replacements replace = {});
    // Hides it (the tweens' end).
    void End();

    UiTween& PositionTween() { return *position_; }
    UiTween& AlphaTween() { return *fade_; }
    std::function<void()> onEnd;  // after End()

    void Draw(gfx::Canvas& canvas) override;

  private:
    std::unique_ptr<UiTween> position_, fade_;
    Vec3 home_;  // where it starts rising from: its position when first shown
    bool homeSet_ = false;
};

}  // namespace mr::ui

/*
 * Shows a short message on a rounded pill that rises, fades and then hides itself. ShowKey sets
 * the text, activates the widget and restarts two tweens. The fade's finish calls End, which
 * deactivates the widget before onEnd runs.
 */
#include "ui/Toast.h"

#include <algorithm>
#include <utility>

#include "engine/SceneContext.h"
#include "ui/UiRoot.h"

namespace mr::ui {

Toast::Toast(SceneContext& ctx, std::string name) : Label(ctx, std::move(name)) {
    size = {640, 72};
    fontSize = 34;
    depth = 1000;  // over everything of its panel
    position_ = std::make_unique<UiTween>(*this, UiTween::Property::Position);
    fade_ = std::make_unique<UiTween>(*this, UiTween::Property::Alpha);
    position_->duration = 1.6f;
    position_->ease = Ease::OutCubic;
    fade_->from = {1, 0, 0};
    fade_->to = {0, 0, 0};
    // The fade waits 1.1 s and lasts 0.5 s, so it ends with the 1.6 s rise.
    fade_->delay = 1.1f;
    fade_->duration = 0.5f;
    fade_->ease = Ease::Linear;
    fade_->onFinished = [this] { End(); };
    SetActive(false);
}

void Toast::ShowKey(const std::string& key, Replacements replace) {
    SetKey(key, std::move(replace));
    SetActive(true);
    // The start position is kept from the first show only; reading it again mid-rise would make
    // each repeated toast start higher.
    if (!homeSet_) {
        home_ = localPosition;
        homeSet_ = true;
    }
    position_->from = home_;
    position_->to = home_ - Vec3{0, 90, 0};
    position_->Restart();
    fade_->Restart();
    if (scene_.ui) scene_.ui->NoteToast(key);
}

void Toast::End() {
    SetActive(false);
    if (onEnd) onEnd();
}

void Toast::Draw(gfx::Canvas& c) {
    if (Text().empty()) return;
    // Capped at 620 for the default width of 640.
    const float textW = std::min(size.x - 20, gfx::Canvas::MeasureText(Text(), fontSize, bold));
    const float w = textW + 64, h = fontSize * 1.9f;
    const float x = (size.x - w) / 2, y = (size.y - h) / 2;
    c.Shadow(12, 0, 4, {0, 0, 0, 120});
    c.FillRoundRect(x, y, w, h, h / 2, {22, 18, 40, 225});
    c.NoShadow();
    c.StrokeRoundRect(x + 1.5f, y + 1.5f, w - 3, h - 3, h / 2 - 1.5f, {255, 214, 90, 200}, 3);
    Label::Draw(c);
}

}  // namespace mr::ui

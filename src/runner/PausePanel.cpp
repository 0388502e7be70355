#include "runner/PausePanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "game/RunControl.h"
#include "game/RunState.h"
#include "game/ScreenHost.h"
#include "game/SoundManager.h"
#include "runner/CameraController.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layers.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

PausePanel::PausePanel(GameContext& ctx, ScreenHost& host)
    : ui::Panel(ctx, "PausePanel"), ctx_(ctx), host_(host) {
    depth = ui::layer::HOLDS_GAME;  // it stops the clock: always in sight, even over the loading picture
    dim = true;
    cardDim_ = dimAlpha;
    openTween = true;
    escapeHandler = "BtnUnPause";
    const ui::UiBuild b(*this);
    auto& frame = b.AddSprite("frame", "panel_frame", {.size = {560, 680}});
    frame_ = &frame;
    const ui::UiBuild card = b.In(frame);
    card.AddKeyLabel("title", "LABEL_Run_Paused", {.at = {0, 70}, .size = {440, 80}, .anchor = {0.5f, 0}},
                     {.fontSize = 54, .outlineWidth = 4, .outlineColor = gfx::Color{60, 30, 130, 255}});
    struct Choice {
        const char* handler;
        void (PausePanel::*onClick)();
        const char* face;
        const char* captionKey;
        float y;
    };
    unPauseButton = &card.AddGroup("unPauseButton", {.size = {560, 680}});
    const Choice choices[] = {
        {"BtnUnPause", &PausePanel::BtnUnPause, "btn_green", "LABEL_Run_Resume", 200},
        {"ButtonSetting", &PausePanel::ButtonSetting, "btn_blue", "LABEL_Setting_Title", 340},
        {"ButtonLeaveRun", &PausePanel::ButtonLeaveRun, "btn_red", "LABEL_Run_Leave", 480}};
    for (const Choice& c : choices)
        b.In(*unPauseButton)
            .AddButton(c.handler, [this, fn = c.onClick] { (this->*fn)(); },
                       {.at = {0, c.y}, .size = {380, 110}, .anchor = {0.5f, 0}},
                       {.face = c.face,
                        .captionKey = c.captionKey,
                        .fontSize = 40,
                        .clickSound = SoundManager::BUTTON_CLICK});
    ui::TextStyle count{.fontSize = 150,
                        .color = gfx::Color::Hex(0xFFD54A),
                        .outlineWidth = 8,
                        .outlineColor = gfx::Color{60, 30, 130, 255}};
    // On the screen itself, not on the card: the card goes while it counts.
    unPauseLable = &b.AddLabel("unPauseLable", {.size = {220, 180}}, count);
    unPauseLable->SetActive(false);
    host_.Register(&ScreenSlots::pausePanel, this);
    SetActive(false);
}

void PausePanel::OnDestroy() {
    host_.Leave(&ScreenSlots::pausePanel, this);
    // A pause must not outlive its screen (a reload while paused).
    if (IsShown()) ctx_.engine.SetTimeScale(1);
}

ui::Vec2 PausePanel::CountCentre(const ui::Rect& keepOut, ui::Vec2 size) {
    const float above = keepOut.y - COUNT_TOP, below = COUNT_BOTTOM - (keepOut.y + keepOut.h);
    const float x = gfx::Canvas::WIDTH / 2.0f;
    if (keepOut.h <= 0) return {x, COUNT_TOP + size.y / 2};
    if (above >= size.y) return {x, COUNT_TOP + above / 2};
    if (below >= size.y) return {x, keepOut.y + keepOut.h + below / 2};
    return {x, COUNT_TOP + size.y / 2};
}

ui::Rect PausePanel::RunnerView() const {
    const auto* camera = CameraController::Find(ctx_.engine);
    const auto* lead = PlayerRunner(ctx_.Run());
    if (!camera || !lead) return {};
    // The tile its step in progress ends on, and every tile its next steps can reach from there.
    const Vec3 from = lead->Moving() ? lead->StepTarget() : lead->WorldPosition();
    const float tx = std::round(from.x), tz = std::round(from.z);
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    auto cover = [&](const Vec3& p) {
        float sx = 0, sy = 0;
        camera->View().Project(p, sx, sy);
        left = std::min(left, sx);
        right = std::max(right, sx);
        top = std::min(top, sy);
        bottom = std::max(bottom, sy);
    };
    cover(lead->WorldPosition());
    for (int n = 0; n <= COUNT_CLEAR_STEPS; ++n)
        for (int a = 0; a <= n; ++a) cover({tx + static_cast<float>(a), 0, tz + static_cast<float>(n - a)});
    return {left - COUNT_CLEAR_MARGIN, top - COUNT_CLEAR_MARGIN, right - left + 2 * COUNT_CLEAR_MARGIN,
            bottom - top + 2 * COUNT_CLEAR_MARGIN};
}

void PausePanel::ShowCard() {
    if (countTimer_) StopTimer(countTimer_);
    countTimer_ = 0;
    frame_->SetActive(true);
    unPauseButton->SetActive(true);
    unPauseLable->SetActive(false);
    dimAlpha = cardDim_;
}

void PausePanel::Show() {
    ctx_.engine.SetTimeScale(0);
    // Shown again during a count (the app came back from the background): the count starts over
    // from the card.
    ShowCard();
    ui::Panel::Show();
}

void PausePanel::Hide() {
    ShowCard();
    ui::Panel::Hide();
    ctx_.engine.SetTimeScale(1);
}

void PausePanel::BtnUnPause() {
    if (countTimer_) return;
    unPauseButton->SetActive(false);
    // The field as it will move again: no card, no dim; the screen still takes the presses, so
    // nothing turns before the run moves.
    frame_->SetActive(false);
    dimAlpha = 0;
    unPauseLable->SetActive(true);
    // Placed on the screen's design box, the panel's own rectangle, whatever its pop-in scale.
    const ui::Vec2 at = CountCentre(RunnerView(), unPauseLable->size);
    unPauseLable->At(at.x - size.x / 2, at.y - size.y / 2);
    unPauseLable->SetText("3");
    int next = 3;
    // Game time is stopped: the count runs on the real clock.
    countTimer_ =
        StartSequence(std::make_unique<FunctionSequence>([this, next]() mutable -> std::optional<double> {
                          if (next > 0) {
                              unPauseLable->SetText(std::to_string(next));
                              --next;
                              return COUNT_STEP;
                          }
                          countTimer_ = 0;
                          Hide();
                          return std::nullopt;
                      }),
                      ClockKind::Real);
}

void PausePanel::ButtonSetting() {
    // The count has not begun (the button is on the card), so game time stays stopped throughout.
    host_.SettingScreen().ShowOver();
}

void PausePanel::ButtonLeaveRun() {
    Hide();
    ctx_.Control().GameOver();
}

PausePanel::View PausePanel::Shown() const {
    using ui::WidgetView;
    View v;
    v.unPauseButton = WidgetView::Of(unPauseButton);
    v.unPauseLable = WidgetView::Of(unPauseLable);
    return v;
}

}  // namespace mr

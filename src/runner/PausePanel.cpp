#include "runner/PausePanel.h"

#include <memory>
#include <optional>

#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layers.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

PausePanel::PausePanel(GameContext& ctx, GameManager& game)
    : ui::Panel(ctx, "PausePanel"), ctx_(ctx), game_(game) {
    depth = ui::layer::HOLDS_GAME;  // it stops the clock: always in sight, even over the loading picture
    dim = true;
    openTween = true;
    const ui::UiBuild b(*this);
    auto& frame = b.AddSprite("frame", "panel_frame", {.size = {560, 560}});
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
    unPauseButton = &card.AddGroup("unPauseButton", {.size = {560, 560}});
    const Choice choices[] = {
        {"BtnUnPause", &PausePanel::BtnUnPause, "btn_green", "LABEL_Run_Resume", 210},
        {"ButtonLeaveRun", &PausePanel::ButtonLeaveRun, "btn_red", "LABEL_Run_Leave", 360}};
    for (const Choice& c : choices)
        b.In(*unPauseButton)
            .AddButton(c.handler, [this, fn = c.onClick] { (this->*fn)(); },
                       {.at = {0, c.y}, .size = {380, 110}, .anchor = {0.5f, 0}},
                       {.face = c.face,
                        .captionKey = c.captionKey,
                        .fontSize = 40,
                        .clickSound = SoundManager::BUTTON_CLICK});
    ui::TextStyle count{.fontSize = 200,
                        .color = gfx::Color::Hex(0xFFD54A),
                        .outlineWidth = 8,
                        .outlineColor = gfx::Color{60, 30, 130, 255}};
    unPauseLable = &card.AddLabel("unPauseLable", {.at = {0, 40}, .size = {400, 260}}, count);
    unPauseLable->SetActive(false);
    game_.pausePanel = this;
    SetActive(false);
}

void PausePanel::OnDestroy() {
    if (game_.pausePanel == this) game_.pausePanel = nullptr;
    // A pause must not outlive its screen (a reload while paused).
    if (IsShown()) ctx_.engine.SetTimeScale(1);
}

void PausePanel::Show() {
    ctx_.engine.SetTimeScale(0);
    unPauseButton->SetActive(true);
    unPauseLable->SetActive(false);
    ui::Panel::Show();
}

void PausePanel::Hide() {
    if (countTimer_) StopTimer(countTimer_);
    countTimer_ = 0;
    ui::Panel::Hide();
    ctx_.engine.SetTimeScale(1);
}

void PausePanel::BtnUnPause() {
    if (countTimer_) return;
    unPauseButton->SetActive(false);
    unPauseLable->SetActive(true);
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

void PausePanel::ButtonLeaveRun() {
    Hide();
    game_.GameOver();
}

}  // namespace mr

#include "runner/PausePanel.h"

#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

PausePanel::PausePanel(GameContext& ctx, GameManager& game)
    : ui::Panel(ctx, "PausePanel"), ctx_(ctx), game_(game) {
    depth = 150;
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
    const Choice choices[] = {
        {"BtnUnPause", &PausePanel::BtnUnPause, "btn_green", "LABEL_Run_Resume", 210},
        {"ButtonLeaveRun", &PausePanel::ButtonLeaveRun, "btn_red", "LABEL_Run_Leave", 360}};
    for (const Choice& c : choices)
        card.AddButton(c.handler, [this, fn = c.onClick] { (this->*fn)(); },
                       {.at = {0, c.y}, .size = {380, 110}, .anchor = {0.5f, 0}},
                       {.face = c.face,
                        .captionKey = c.captionKey,
                        .fontSize = 40,
                        .clickSound = SoundManager::BUTTON_CLICK});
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
    ui::Panel::Show();
}

void PausePanel::Hide() {
    ui::Panel::Hide();
    ctx_.engine.SetTimeScale(1);
}

void PausePanel::BtnUnPause() {
    Hide();
}

void PausePanel::ButtonLeaveRun() {
    Hide();
    game_.GameOver();
}

}  // namespace mr

#include "runner/PausePanel.h"

#include "game/GameManager.h"
#include "services/ButtonOnClick.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

PausePanel::PausePanel(GameContext& ctx) : ui::Panel(ctx, "PausePanel"), ctx_(ctx) {
    depth = 150;
    dim = true;
    openTween = true;
    auto* frame = Add<ui::Sprite>(ctx, "frame", "panel_frame");
    frame->size = {560, 560};
    auto* title = frame->Add<ui::Label>(ctx, "title");
    title->size = {440, 80};
    title->anchor = {0.5f, 0};
    title->At(0, 70);
    title->fontSize = 54;
    title->outlineWidth = 4;
    title->outlineColor = {60, 30, 130, 255};
    title->SetKey("LABEL_Run_Paused");
    auto addButton = [&](const std::string& handler, const std::string& face, const std::string& key,
                         float y) {
        auto* b = frame->Add<ui::Button>(ctx, handler, face);
        b->size = {380, 110};
        b->anchor = {0.5f, 0};
        b->At(0, y);
        b->Add<ButtonOnClick>(ctx, *b, this, handler);
        b->AddCaption(key, 40);
        return b;
    };
    addButton("BtnUnPause", "btn_green", "LABEL_Run_Resume", 210);
    addButton("ButtonLeaveRun", "btn_red", "LABEL_Run_Leave", 360);
    if (ctx.gameManager) ctx.gameManager->pausePanel = this;
    SetActive(false);
}

PausePanel::~PausePanel() {
    if (ctx_.gameManager && ctx_.gameManager->pausePanel == this) ctx_.gameManager->pausePanel = nullptr;
}

void PausePanel::OnDestroy() {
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
    if (GameManager* gm = ctx_.gameManager) gm->GameOver();
}

bool PausePanel::ReceiveMessage(const std::string& method, Node*) {
    if (method == "BtnUnPause")
        BtnUnPause();
    else if (method == "ButtonLeaveRun")
        ButtonLeaveRun();
    else
        return false;
    return true;
}

}  // namespace mr

#include "runner/EndPanel.h"

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "services/ButtonOnClick.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

namespace {
constexpr float kCardW = 600, kCardH = 720;
}

EndPanel::EndPanel(GameContext& ctx) : ui::Panel(ctx, "EndPanel"), ctx_(ctx) {
    depth = 120;
    dim = true;
    openTween = true;
    auto* frame = Add<ui::Sprite>(ctx, "frame", "panel_frame");
    frame->size = {kCardW, kCardH};
    auto addLabel = [&](const std::string& name, float y, float h, float font) {
        auto* l = frame->Add<ui::Label>(ctx, name);
        l->size = {kCardW - 100, h};
        l->anchor = {0.5f, 0};
        l->At(0, y);
        l->fontSize = font;
        l->outlineWidth = 4;
        l->outlineColor = {60, 30, 130, 255};
        return l;
    };
    // The title sits in the frame's header band; the rest is dark text on the light card.
    auto body = [](ui::Label* l, uint32_t rgb) {
        l->outlineWidth = 0;
        l->color = gfx::Color::Hex(rgb);
        return l;
    };
    gameLevelLabel = addLabel("gameLevelLabel", 52, 80, 54);
    auto* scoreTitle = body(addLabel("scoreTitle", 190, 50, 36), 0x6A5A8A);
    scoreTitle->SetKey("LABEL_Run_Score");
    scoreLabel = body(addLabel("scoreLabel", 290, 130, 120), 0x4A2C8A);
    highscoreLabel = body(addLabel("highscoreLabel", 400, 50, 38), 0xC77800);
    newBestLabel = body(addLabel("newBestLabel", 455, 50, 34), 0x2E9E3A);
    newBestLabel->SetKey("LABEL_Run_NewBest");

    replayButton = frame->Add<ui::Button>(ctx, "ButtonReplay", "btn_green");
    replayButton->size = {400, 120};
    replayButton->anchor = {0.5f, 1};
    replayButton->At(0, -110);
    replayButton->Add<ButtonOnClick>(ctx, *replayButton, this, "ButtonReplay");
    replayButton->AddCaption("LABEL_Run_Continue", 44);

    if (ctx.gameManager) ctx.gameManager->endPanel = this;
    SetActive(false);
}

EndPanel::~EndPanel() {
    if (ctx_.gameManager && ctx_.gameManager->endPanel == this) ctx_.gameManager->endPanel = nullptr;
}

void EndPanel::Show(bool success) {
    success_ = success;
    leaving_ = false;
    ui::Panel::Show();
    if (ctx_.soundManager) ctx_.soundManager->PlaySound(success ? "screenWin" : "screenFail", false);
    const GameMode mode = ctx_.gameManager ? ctx_.gameManager->currentGameMode : GameMode::Level;
    switch (mode) {
        case GameMode::Level:
            gameLevelLabel->SetKey(success ? "LABEL_Level_Success" : "LABEL_Level_Fail");
            break;
        case GameMode::Endless:
            gameLevelLabel->SetKey("LABEL_Run_Endless_Over");
            break;
        case GameMode::Battle:
            gameLevelLabel->SetKey(success ? "LABEL_Run_Battle_Win" : "LABEL_Run_Battle_Lose");
            break;
    }
    const ScoreManager* sm = ctx_.scoreManager;
    scoreLabel->SetText(std::to_string(sm ? sm->Score() : 0));
    highscoreLabel->SetActive(mode == GameMode::Endless);
    highscoreLabel->SetText("TOP " + std::to_string(sm ? sm->HighScore() : 0));
    newBestLabel->SetActive(mode == GameMode::Endless && sm && sm->HasNewHighScore());
}

void EndPanel::Hide() {
    ui::Panel::Hide();
}

void EndPanel::ButtonReplay() {
    // One reload per card: a second press while it is on its way does nothing.
    if (leaving_) return;
    leaving_ = true;
    Hide();
    if (GameManager* gm = ctx_.gameManager) gm->RestartGame();
}

bool EndPanel::ReceiveMessage(const std::string& method, Node*) {
    if (method != "ButtonReplay") return false;
    ButtonReplay();
    return true;
}

}  // namespace mr

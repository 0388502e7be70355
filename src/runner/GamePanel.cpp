#include "runner/GamePanel.h"

#include <algorithm>

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "runner/GroundManager.h"
#include "services/ButtonOnClick.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"

namespace mr {

namespace {
ui::Label* AddLabel(GameContext& ctx, ui::Widget& parent, const std::string& name, float y, float w, float h,
                    float font) {
    auto* l = parent.Add<ui::Label>(ctx, name);
    l->size = {w, h};
    l->anchor = {0.5f, 0};
    l->At(0, y);
    l->fontSize = font;
    l->outlineWidth = font >= 60 ? 6 : 4;
    l->outlineColor = {40, 24, 80, 255};
    return l;
}
}  // namespace

GamePanel::GamePanel(GameContext& ctx) : ui::Panel(ctx, "GamePanel"), ctx_(ctx) {
    size = {gfx::Canvas::kWidth, gfx::Canvas::kHeight};
    depth = 50;  // over the field, under the end and pause screens

    levelLabel = AddLabel(ctx, *this, "levelLabel", 60, 440, 60, 40);
    levelProgress = Add<ui::ProgressBar>(ctx, "levelProgress");
    levelProgress->size = {420, 30};
    levelProgress->anchor = {0.5f, 0};
    levelProgress->At(0, 140);
    topScoreLabel = AddLabel(ctx, *this, "topScoreLabel", 130, 420, 50, 34);
    topScoreLabel->color = gfx::Color::Hex(0xFFD54A);
    scoreLabel = AddLabel(ctx, *this, "scoreLabel", 255, 400, 120, 110);
    scoreLabel->SetText("0");

    pauseButton = Add<ui::Button>(ctx, "BtnPause", "btn_blue");
    pauseButton->size = {96, 96};
    pauseButton->anchor = {1, 0};
    pauseButton->At(-70, 96);
    pauseButton->Add<ButtonOnClick>(ctx, *pauseButton, this, "BtnPause");
    auto* bars = pauseButton->AddCaption("", 48);
    bars->SetText("II");

    // The Battle count covers the HUD until the runners go.
    auto* count = Add<ui::Sprite>(ctx, "battleAnchor", "panel_frame");
    count->size = {560, 520};
    count->anchor = {0.5f, 0.5f};
    count->At(0, -60);
    battleAnchor = count;
    auto* title = AddLabel(ctx, *count, "battleTitle", 52, 460, 70, 48);
    title->SetKey("LABEL_Run_Battle_Title");
    auto* ready = AddLabel(ctx, *count, "battleReady", 170, 460, 60, 40);
    ready->outlineWidth = 0;
    ready->color = gfx::Color::Hex(0x4A2C8A);
    ready->SetKey("LABEL_Run_GetReady");
    conntectTip = AddLabel(ctx, *count, "conntectTip", 330, 300, 200, 180);
    conntectTip->color = gfx::Color::Hex(0xFFD54A);
    battleAnchor->SetActive(false);

    if (ctx.gameManager) ctx.gameManager->gamePanel = this;
    if ((scores_ = ctx.scoreManager)) {
        Listen(scores_->SetScoreLabel, [this](const std::string& t) { SetScoreLabel(t); });
        Listen(scores_->SetTopScoreLabel, [this](const std::string& t) { SetTopScoreLabel(t); });
        SetScoreLabel(scores_->ScoreLabel());
        SetTopScoreLabel(scores_->TopScoreLabel());
    }
    SetActive(false);
}

void GamePanel::OnDestroy() {
    scores_ = nullptr;
}

void GamePanel::SetScoreLabel(const std::string& text) {
    scoreLabel->SetText(text);
}

void GamePanel::SetTopScoreLabel(const std::string& text) {
    topScoreLabel->SetText(text);
}

GamePanel::~GamePanel() {
    if (ctx_.gameManager && ctx_.gameManager->gamePanel == this) ctx_.gameManager->gamePanel = nullptr;
}

void GamePanel::PlaySound(const std::string& name) {
    if (ctx_.soundManager) ctx_.soundManager->PlaySound(name);
}

void GamePanel::Show() {
    ui::Panel::Show();
    battleAnchor->SetActive(false);
    GameManager* gm = ctx_.gameManager;
    const LevelDataManager& ld = ctx_.levelData;
    if (gm) {
        gm->SetHelperCount(0);
    }
    const GameMode mode = gm ? gm->currentGameMode : GameMode::Level;
    levelProgress->SetValue(0);
    levelProgress->SetActive(mode != GameMode::Endless);
    topScoreLabel->SetActive(mode == GameMode::Endless);
    pauseButton->SetActive(mode == GameMode::Endless);
    switch (mode) {
        case GameMode::Level:
            levelLabel->SetKey("LABEL_Run_Level", {{"XXX", std::to_string(ld.GameLevel())}});
            break;
        case GameMode::Endless:
            levelLabel->SetKey("LABEL_Run_Endless");
            break;
        case GameMode::Battle:
            levelLabel->SetKey(LevelDataManager::BattleLevelKey(ld.PlayerBattleLevel()));
            break;
    }
}

void GamePanel::Hide() {
    ui::Panel::Hide();
    if (connectTimer_) StopTimer(connectTimer_);
    connectTimer_ = 0;
}

void GamePanel::UpdateProgress(float position) {
    auto* ground = ctx_.gameManager ? dynamic_cast<GroundManager*>(ctx_.gameManager->ground) : nullptr;
    if (!ground || !ground->HasFinishLine()) return;
    levelProgress->SetValue(
        std::clamp(position / static_cast<float>(ground->FinishPositionNumber()), 0.0f, 1.0f));
}

void GamePanel::StartConnect() {
    battleAnchor->SetActive(true);
    conntectTip->SetText("3");
    if (connectTimer_) StopTimer(connectTimer_);
    int next = 3;
    connectTimer_ =
        StartSequence(std::make_unique<FunctionSequence>([this, next]() mutable -> std::optional<double> {
            if (next > 0) {
                conntectTip->SetText(std::to_string(next));
                PlaySound("button");
                --next;
                return kCountStep;
            }
            connectTimer_ = 0;
            battleAnchor->SetActive(false);
            GameManager* gm = ctx_.gameManager;
            // Only the run that asked for the count is let go: not one that already ended.
            if (gm && gm->Statics().IsConnectOtherPlayer && gm->GetGameState() == GameState::Prepare)
                gm->GameStartPlay();
            return std::nullopt;
        }));
}

void GamePanel::BtnPause() {
    GameManager* gm = ctx_.gameManager;
    if (!gm || !gm->pausePanel || gm->GetGameState() != GameState::Playing) return;
    gm->pausePanel->Show();
}

bool GamePanel::ReceiveMessage(const std::string& method, Node*) {
    if (method != "BtnPause") return false;
    BtnPause();
    return true;
}

}  // namespace mr

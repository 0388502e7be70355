#include "runner/GamePanel.h"

#include <algorithm>

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "runner/GroundManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
// The HUD's texts: white with a dark outline, heavier on the big numbers.
ui::TextStyle HudText(float fontSize) {
    return {.fontSize = fontSize,
            .outlineWidth = fontSize >= 60 ? 6.0f : 4.0f,
            .outlineColor = gfx::Color{40, 24, 80, 255}};
}
// A line of the HUD, centred, `y` pixels below the top of its parent.
ui::Layout Line(float y, float w, float h) {
    return {.at = {0, y}, .size = {w, h}, .anchor = {0.5f, 0}};
}
}  // namespace

GamePanel::GamePanel(GameContext& ctx, GameManager& game, ScoreManager& scores, SoundManager& sound,
                     GroundManager& ground)
    : ui::Panel(ctx, "GamePanel"), ctx_(ctx), game_(game), sound_(sound), ground_(ground) {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    depth = 50;  // over the field, under the end and pause screens

    const ui::UiBuild b(*this);
    levelLabel = &b.AddLabel("levelLabel", Line(60, 440, 60), HudText(40));
    levelProgress = Add<ui::ProgressBar>(ctx, "levelProgress");
    ui::UiBuild::Place(*levelProgress, Line(140, 420, 30));
    ui::TextStyle best = HudText(34);
    best.color = gfx::Color::Hex(0xFFD54A);
    topScoreLabel = &b.AddLabel("topScoreLabel", Line(130, 420, 50), best);
    scoreLabel = &b.AddLabel("scoreLabel", Line(255, 400, 120), HudText(110));
    scoreLabel->SetText("0");

    pauseButton = &b.AddButton("BtnPause", [this] { BtnPause(); },
                               {.at = {-70, 96}, .size = {96, 96}, .anchor = {1, 0}},
                               {.face = "btn_blue", .clickSound = SoundManager::BUTTON_CLICK});
    pauseButton->AddCaption("", 48)->SetText("II");

    // The Battle count covers the HUD until the runners go.
    auto& count = b.AddSprite("battleAnchor", "panel_frame", {.at = {0, -60}, .size = {560, 520}});
    battleAnchor = &count;
    const ui::UiBuild card = b.In(count);
    card.AddKeyLabel("battleTitle", "LABEL_Run_Battle_Title", Line(52, 460, 70), HudText(48));
    ui::TextStyle ready = HudText(40);
    ready.outlineWidth = 0;
    ready.color = gfx::Color::Hex(0x4A2C8A);
    card.AddKeyLabel("battleReady", "LABEL_Run_GetReady", Line(170, 460, 60), ready);
    ui::TextStyle number = HudText(180);
    number.color = gfx::Color::Hex(0xFFD54A);
    conntectTip = &card.AddLabel("conntectTip", Line(330, 300, 200), number);
    battleAnchor->SetActive(false);

    game_.gamePanel = this;
    Listen(scores.SetScoreLabel, [this](const std::string& t) { SetScoreLabel(t); });
    Listen(scores.SetTopScoreLabel, [this](const std::string& t) { SetTopScoreLabel(t); });
    SetScoreLabel(scores.ScoreLabel());
    SetTopScoreLabel(scores.TopScoreLabel());
    SetActive(false);
}

void GamePanel::OnDestroy() {
    if (game_.gamePanel == this) game_.gamePanel = nullptr;
}

void GamePanel::SetScoreLabel(const std::string& text) {
    scoreLabel->SetText(text);
}

void GamePanel::SetTopScoreLabel(const std::string& text) {
    topScoreLabel->SetText(text);
}

void GamePanel::Show() {
    ui::Panel::Show();
    battleAnchor->SetActive(false);
    game_.SetHelperCount(0);
    const LevelDataManager& ld = ctx_.levelData;
    const GameMode mode = game_.currentGameMode;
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
    // Endless has no finish line: no progress to show.
    if (!ground_.HasFinishLine()) return;
    levelProgress->SetValue(
        std::clamp(position / static_cast<float>(ground_.FinishPositionNumber()), 0.0f, 1.0f));
}

void GamePanel::StartConnect() {
    battleAnchor->SetActive(true);
    game_.ConnectOtherPlayer();
    conntectTip->SetText("3");
    if (connectTimer_) StopTimer(connectTimer_);
    int next = 3;
    connectTimer_ =
        StartSequence(std::make_unique<FunctionSequence>([this, next]() mutable -> std::optional<double> {
            if (next > 0) {
                conntectTip->SetText(std::to_string(next));
                sound_.PlaySound("button");
                --next;
                return COUNT_STEP;
            }
            connectTimer_ = 0;
            battleAnchor->SetActive(false);
            // Only the run that asked for the count is let go: not one that already ended.
            if (game_.Statics().IsConnectOtherPlayer && game_.GetGameState() == GameState::Prepare)
                game_.GameStartPlay();
            return std::nullopt;
        }));
}

void GamePanel::BtnPause() {
    if (game_.GetGameState() != GameState::Playing) return;
    game_.PauseScreen().Show();
}

}  // namespace mr

#include "runner/EndPanel.h"

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
constexpr float CARD_W = 600, CARD_H = 720;

// A line of the card, centred, `y` pixels below its top.
ui::Layout Line(float y, float h) {
    return {.at = {0, y}, .size = {CARD_W - 100, h}, .anchor = {0.5f, 0}};
}
// The rest of the card is dark text on the light card.
ui::TextStyle Body(float fontSize, uint32_t rgb) {
    return {.fontSize = fontSize, .color = gfx::Color::Hex(rgb)};
}
}  // namespace

EndPanel::EndPanel(GameContext& ctx, GameManager& game, ScoreManager& scores, SoundManager& sound)
    : ui::Panel(ctx, "EndPanel"), ctx_(ctx), game_(game), scores_(scores), sound_(sound) {
    depth = 120;
    dim = true;
    openTween = true;
    const ui::UiBuild b(*this);
    auto& frame = b.AddSprite("frame", "panel_frame", {.size = {CARD_W, CARD_H}});
    const ui::UiBuild card = b.In(frame);
    // The title sits in the frame's header band.
    gameLevelLabel =
        &card.AddLabel("gameLevelLabel", Line(52, 80),
                       {.fontSize = 54, .outlineWidth = 4, .outlineColor = gfx::Color{60, 30, 130, 255}});
    card.AddKeyLabel("scoreTitle", "LABEL_Run_Score", Line(190, 50), Body(36, 0x6A5A8A));
    scoreLabel = &card.AddLabel("scoreLabel", Line(290, 130), Body(120, 0x4A2C8A));
    highscoreLabel = &card.AddLabel("highscoreLabel", Line(400, 50), Body(38, 0xC77800));
    newBestLabel = &card.AddKeyLabel("newBestLabel", "LABEL_Run_NewBest", Line(455, 50), Body(34, 0x2E9E3A));

    replayButton = &card.AddButton("ButtonReplay", [this] { ButtonReplay(); },
                                   {.at = {0, -110}, .size = {400, 120}, .anchor = {0.5f, 1}},
                                   {.face = "btn_green",
                                    .captionKey = "LABEL_Run_Continue",
                                    .fontSize = 44,
                                    .clickSound = SoundManager::BUTTON_CLICK});

    game_.endPanel = this;
    SetActive(false);
}

void EndPanel::OnDestroy() {
    if (game_.endPanel == this) game_.endPanel = nullptr;
}

void EndPanel::Show(bool success) {
    success_ = success;
    leaving_ = false;
    ui::Panel::Show();
    sound_.PlaySound(success ? "screenWin" : "screenFail", false);
    const GameMode mode = game_.currentGameMode;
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
    scoreLabel->SetText(std::to_string(scores_.Score()));
    highscoreLabel->SetActive(mode == GameMode::Endless);
    highscoreLabel->SetText("TOP " + std::to_string(scores_.HighScore()));
    newBestLabel->SetActive(mode == GameMode::Endless && scores_.HasNewHighScore());
}

void EndPanel::Hide() {
    ui::Panel::Hide();
}

void EndPanel::ButtonReplay() {
    // One reload per card: a second press while it is on its way does nothing.
    if (leaving_) return;
    leaving_ = true;
    Hide();
    game_.RestartGame();
}

}  // namespace mr

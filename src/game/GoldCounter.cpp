/*
 * Shows the wallet's coin figure while a run is on. The constructor builds the icon, label and
 * pulse, then subscribes to two sources: wallet changes rewrite the figure and restart the pulse,
 * and game state changes show or hide the widget.
 */
#include "game/GoldCounter.h"

#include <string>

#include "game/CoinManager.h"
#include "game/GameContext.h"
#include "game/GameManagerStatics.h"
#include "game/GameTypes.h"
#include "gfx/Canvas.h"
#include "ui/Label.h"
#include "ui/UiBuild.h"

namespace mr {

GoldCounter::GoldCounter(GameContext& ctx) : ui::Widget(ctx, "GoldCounter"), ctx_(ctx) {
    ui::UiBuild::Place(
        *this, {.at = {40, 150}, .size = {220, 64}, .anchor = {0, 0}, .pivot = {0, 0.5f}, .depth = 55});
    edge = Edge::Top;  // with the HUD, at a tall window's top
    const ui::UiBuild b(*this);
    b.AddSprite("goldIcon", "coin", {.at = {32, 0}, .size = {56, 56}, .anchor = {0, 0.5f}});
    // Pivot x 0 pins the left edge at 72, so the label ends at 72 + 140 = 212, inside the widget's
    // width of 220.
    goldLabel =
        &b.AddLabel("goldLabel", {.at = {72, 0}, .size = {140, 56}, .anchor = {0, 0.5f}, .pivot = {0, 0.5f}},
                    {.fontSize = 40,
                     .color = gfx::Color::Hex(0xFFE066),
                     .align = gfx::TextAlign::Left,
                     .outlineWidth = 4,
                     .outlineColor = gfx::Color{40, 24, 80, 255}});
    goldLabelTween = std::make_unique<ui::UiTween>(*goldLabel, ui::UiTween::Property::Scale);
    // Each pulse starts at 1.3 and eases down to 1, so the label rests at its normal size.
    goldLabelTween->from = {PULSE_SCALE, PULSE_SCALE, 1};
    goldLabelTween->to = {1, 1, 1};
    goldLabelTween->duration = PULSE_SECONDS;
    goldLabelTween->ease = Ease::OutQuad;

    CoinManager& coins = ctx.Coins();
    goldLabel->SetText(std::to_string(coins.Coins()));
    Listen(coins.CoinsUpdated, [this](int c) { OnCoinsUpdated(c); });
    // A run's counter: hidden on the board and the other screens.
    SetActive(false);
    Listen(ctx.process.Get<GameManagerStatics>().GameStateChanged, [this](GameState now, GameState) {
        // Prepare and GameOver are the states that hide the counter.
        const bool runOn =
            now == GameState::Playing || now == GameState::Paused || now == GameState::PreGameOver;
        SetActive(runOn);
        // Rereads the wallet on showing, so the figure is current, and sets it without a pulse.
        if (runOn) goldLabel->SetText(std::to_string(ctx_.Coins().Coins()));
    });
}

GoldCounter::~GoldCounter() = default;

void GoldCounter::OnCoinsUpdated(int coins) {
    goldLabel->SetText(std::to_string(coins));
    // Players who ask for less motion see the figure change without the pulse.
    if (ctx_.ReducedMotion()) return;
    goldLabelTween->Restart();
}

}  // namespace mr

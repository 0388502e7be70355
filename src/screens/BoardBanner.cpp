#include "screens/BoardBanner.h"

#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "game/RunState.h"
#include "merge/MergePanel.h"
#include "ui/Button.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {
// From the board's first row of places up to the banner's centre: above the board's frame, below
// the row of screen buttons.
constexpr float BOARD_GAP = 145;
}  // namespace

BoardBanner::BoardBanner(GameContext& ctx, std::string name, ui::Vec2 size, std::string handler,
                         std::function<void()> onClick, const ui::ButtonStyle& style)
    : ui::Widget(ctx, std::move(name)), ctx_(ctx) {
    // The board paints the whole screen: placing sets the depth too, so the depth goes with the place.
    ui::UiBuild::Place(*this, {.at = {360, 275}, .size = size, .anchor = {0, 0}, .depth = DEPTH});
    button_ = &ui::UiBuild(*this).AddButton(std::move(handler), std::move(onClick), {.size = size}, style);
    button_->SetActive(false);
}

bool BoardBanner::BoardAlone() const {
    if (!ctx_.runState || ctx_.runState->gameState != GameState::Prepare) return false;
    const auto open = ctx_.Ui().OpenDialogs();
    return open.size() == 1 && open.back() == "MergePanel";
}

void BoardBanner::Update(float) {
    const bool wanted = Wanted();
    if (button_->ActiveSelf() != wanted) button_->SetActive(wanted);
    if (wanted)
        if (auto* board = As<MergePanel>(ctx_.Screens().mergePanel))
            if (const ui::WidgetView places = board->Shown().placeAnchor; places.present)
                localPosition.y = places.rect.y - BOARD_GAP;
}

}  // namespace mr

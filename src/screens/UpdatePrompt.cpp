#include "screens/UpdatePrompt.h"

#include "game/GameContext.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "merge/MergePanel.h"
#include "ui/Button.h"
#include "ui/UiBuild.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {
// From the board's first row of places up to the prompt's centre: above the board's frame, below
// the row of screen buttons.
constexpr float BOARD_GAP = 145;
}  // namespace

UpdatePrompt::UpdatePrompt(GameContext& ctx) : ui::Widget(ctx, "UpdatePrompt"), ctx_(ctx) {
    // Over the board (which paints the whole screen); it never shows while anything else is open.
    // Placing sets the depth too, so the depth goes with the place.
    ui::UiBuild::Place(*this, {.at = {360, 275}, .size = {540, 80}, .anchor = {0, 0}, .depth = DEPTH});
    button_ = &ui::UiBuild(*this).AddButton("ButtonUpdate", [this] { ButtonUpdate(); }, {.size = {540, 80}},
                                            {.face = "btn_yellow",
                                             .captionKey = "LABEL_Update_Prompt",
                                             .fontSize = 34,
                                             .clickSound = SoundManager::BUTTON_CLICK});
    button_->SetActive(false);
}

bool UpdatePrompt::Wanted() const {
    const AppShell* shell = ctx_.platform.shell;
    if (!shell || updating_ || !shell->UpdateReady()) return false;
    if (!ctx_.gameManager || ctx_.gameManager->GetGameState() != GameState::Prepare) return false;
    const auto open = ctx_.Ui().OpenDialogs();
    return open.size() == 1 && open.back() == "MergePanel";
}

void UpdatePrompt::Update(float) {
    const bool wanted = Wanted();
    if (button_->ActiveSelf() != wanted) button_->SetActive(wanted);
    // In the gap between the board's buttons and the board itself, wherever the layout puts them.
    if (wanted)
        if (auto* board = As<MergePanel>(ctx_.gameManager->mergePanel); board && board->placeAnchor)
            localPosition.y = board->placeAnchor->ScreenRect().y - BOARD_GAP;
}

void UpdatePrompt::ButtonUpdate() {
    if (!Wanted()) return;
    updating_ = true;
    button_->SetActive(false);
    // Everything unsaved is written before the new build replaces this page.
    ctx_.scene.onSaveRequested.Invoke();
    ctx_.prefs.Flush();
    ctx_.platform.shell->ApplyUpdate();
}

}  // namespace mr

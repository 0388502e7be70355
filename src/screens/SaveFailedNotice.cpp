#include "screens/SaveFailedNotice.h"

#include "game/GameContext.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "merge/MergePanel.h"
#include "screens/SaveTransferDialog.h"
#include "screens/SettingPanel.h"
#include "ui/Button.h"
#include "ui/UiBuild.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {
// Where the update prompt would stand: above the board's frame, below the row of screen buttons.
// The prompt stays away while saves fail (an update reloads the page onto what is stored).
constexpr float BOARD_GAP = 145;
}  // namespace

SaveFailedNotice::SaveFailedNotice(GameContext& ctx) : ui::Widget(ctx, "SaveFailedNotice"), ctx_(ctx) {
    // Over the board (placing sets the depth); it never shows while anything else is open.
    ui::UiBuild::Place(*this, {.at = {360, 275}, .size = {640, 88}, .anchor = {0, 0}, .depth = 60});
    button_ = &ui::UiBuild(*this).AddButton("ButtonSaveFailedCopy", [this] { ButtonSaveFailedCopy(); },
                                            {.size = {640, 88}},
                                            {.face = "btn_red",
                                             .captionKey = "LABEL_Save_Failing",
                                             .fontSize = 30,
                                             .clickSound = SoundManager::BUTTON_CLICK});
    button_->SetActive(false);
}

bool SaveFailedNotice::Wanted() const {
    if (!ctx_.prefs.Failing()) return false;
    if (!ctx_.gameManager || ctx_.gameManager->GetGameState() != GameState::Prepare) return false;
    const auto open = ctx_.Ui().OpenDialogs();
    return open.size() == 1 && open.back() == "MergePanel";
}

void SaveFailedNotice::Update(float) {
    const bool wanted = Wanted();
    if (button_->ActiveSelf() != wanted) button_->SetActive(wanted);
    if (wanted)
        if (auto* board = As<MergePanel>(ctx_.gameManager->mergePanel); board && board->placeAnchor)
            localPosition.y = board->placeAnchor->ScreenRect().y - BOARD_GAP;
}

void SaveFailedNotice::ButtonSaveFailedCopy() {
    if (!Wanted()) return;
    auto* settings = As<SettingPanel>(ctx_.gameManager->settingPanel);
    if (!settings) return;
    settings->Show();
    settings->SaveDialog().ButtonCopySave();
}

}  // namespace mr

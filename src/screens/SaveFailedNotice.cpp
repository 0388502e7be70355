#include "screens/SaveFailedNotice.h"

#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "game/RunState.h"
#include "game/SoundManager.h"
#include "screens/SaveTransferDialog.h"
#include "screens/SettingPanel.h"

namespace mr {

// Where the update prompt would stand; the prompt stays away while saves fail (an update reloads
// the page onto what is stored).
SaveFailedNotice::SaveFailedNotice(GameContext& ctx)
    : BoardBanner(ctx, "SaveFailedNotice", {640, 88}, "ButtonSaveFailedCopy",
                  [this] { ButtonSaveFailedCopy(); },
                  {.face = "btn_red",
                   .captionKey = "LABEL_Save_Failing",
                   .fontSize = 30,
                   .clickSound = SoundManager::BUTTON_CLICK}) {}

bool SaveFailedNotice::Wanted() const {
    return ctx_.prefs.Failing() && BoardAlone();
}

void SaveFailedNotice::ButtonSaveFailedCopy() {
    if (!Wanted()) return;
    auto* settings = As<SettingPanel>(ctx_.Screens().settingPanel);
    if (!settings) return;
    settings->Show();
    settings->SaveDialog().ButtonCopySave();
}

}  // namespace mr

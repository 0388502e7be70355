#include "screens/UpdatePrompt.h"

#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "ui/Button.h"

namespace mr {

UpdatePrompt::UpdatePrompt(GameContext& ctx)
    : BoardBanner(ctx, "UpdatePrompt", {540, 80}, "ButtonUpdate", [this] { ButtonUpdate(); },
                  {.face = "btn_yellow",
                   .captionKey = "LABEL_Update_Prompt",
                   .fontSize = 34,
                   .clickSound = SoundManager::BUTTON_CLICK}) {}

bool UpdatePrompt::Wanted() const {
    const AppShell* shell = ctx_.platform.shell;
    if (!shell || updating_ || !shell->UpdateReady()) return false;
    // The new build starts from what is stored: while saves fail it would lose what was played.
    if (ctx_.prefs.Failing()) return false;
    return BoardAlone();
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

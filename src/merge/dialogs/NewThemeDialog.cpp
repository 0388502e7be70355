/*
 * Builds a pop-up card with a world's picture, a close cross and a play button. Opening it also
 * unlocks the world shown, so closing without playing still leaves that world open. The play
 * button closes the card and hands over to the run launcher.
 */
#include "merge/dialogs/NewThemeDialog.h"

#include <algorithm>

#include "game/GameContext.h"
#include "game/ScreenHost.h"
#include "ui/Sprite.h"

namespace mr {

NewThemeDialog::NewThemeDialog(GameContext& ctx, MergePanel& board)
    : DialogFrame(ctx, "newThemeTipPanel",
                  {.size = {620, 640}, .titleKey = "NewTheme_Title", .frame = "panel_frame_orange"},
                  /*pausesBoard=*/false),
      runs_(ctx, board) {
    AddCloseCross("ButtonCloseNewThemePanel", [this] { ButtonCloseNewThemePanel(); });
    const ui::UiBuild b = OnCard();
    newThemeIcon_ = &b.AddSprite("newThemeIcon", "theme_Snow", {.at = {0, -40}, .size = {420, 300}});
    AddPlainButton(b, "ButtonStartGameByNewTheme", "btn_green", "NewTheme_Play",
                   {.at = {0, 210}, .size = {380, BUTTON_HEIGHT}}, [this] { ButtonStartGameByNewTheme(); });
}

void NewThemeDialog::Open(int theme) {
    // An out-of-range index is pulled to the nearer end: -3 becomes world 0, and anything past
    // Japan becomes Japan.
    const auto t = static_cast<E_WorldTheme>(std::clamp(theme, 0, static_cast<int>(E_WorldTheme::Japan)));
    PlaySound("unlockNewChar");
    Show();
    newThemeIcon_->spriteName = std::string("theme_") + WorldThemeName(t);
    // The dialog announces `theme`, so that is the world that opens, whichever merge led here.
    ScreenHost& gm = ctx_.Host();
    // Picture and unlock share one name, so they cannot disagree.
    if (!gm.IsThemeUnLockById(WorldThemeName(t))) gm.UnLockThemeById(WorldThemeName(t));
}

const std::string& NewThemeDialog::ThemeSprite() const {
    return newThemeIcon_->spriteName;
}

void NewThemeDialog::ButtonStartGameByNewTheme() {
    Hide();
    runs_.StartLevel();
}

}  // namespace mr

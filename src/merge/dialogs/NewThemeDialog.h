#pragma once
#include <string>

#include "merge/RunLauncher.h"
#include "merge/dialogs/DialogFrame.h"

namespace mr {

class MergePanel;

// A new world (panel "newThemeTipPanel"): the world a new character belongs to opens, and the
// dialog offers a Level run at once. It does not pause the board.
class NewThemeDialog : public DialogFrame {
  public:
    NewThemeDialog(GameContext& ctx, MergePanel& board);

    // Opens the dialog for `theme` (an E_WorldTheme value) and unlocks that world (ShowNewThemePanel).
    void Open(int theme);

    // --- Button handlers
    void ButtonCloseNewThemePanel() { Hide(); }
    // Closes the dialog and starts a Level run exactly as the Level button does.
    void ButtonStartGameByNewTheme();

    // The world's picture.
    const std::string& ThemeSprite() const;

  private:
    RunLauncher runs_;
    ui::Sprite* newThemeIcon_ = nullptr;
};

}  // namespace mr

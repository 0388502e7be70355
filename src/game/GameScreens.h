#pragma once
#include <string>

namespace mr {

// The game manager's view of the screens it owns. Each screen implements the interface that
// fits it and sets itself into the game manager's field (gameManager->endPanel = this) when it is
// built, clearing the field again when it is destroyed. A null field means the screen is not
// part of this build yet; the game manager then skips it.
class IScreen {
  public:
    virtual ~IScreen() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// The in-run HUD.
class IGamePanel : public IScreen {
  public:
    // Starts the Battle opponent search; its end creates the opponent and calls GameStartPlay.
    virtual void StartConnect() = 0;
};

// The end-of-run screen.
class IEndPanel : public IScreen {
  public:
    using IScreen::Show;
    // Shows the win (true) or loss (false) form.
    virtual void Show(bool success) = 0;
};

// The merge screen, as far as the game manager's start needs it.
class IMergePanel : public IScreen {
  public:
    // Writes the daily ticket counts ("3/3", "5/5") into the Endless and Battle buttons.
    virtual void SetPlayNumLabels(const std::string& endless, const std::string& battle) = 0;
};

// The full-screen fade (object named "BlackFade"): found by name, as every user does.
class IBlackFade {
  public:
    virtual ~IBlackFade() = default;
    // Shows the loading picture at once.
    virtual void ShowLoading() = 0;
    // Fades the loading picture out.
    virtual void Fade() = 0;
};

// The tile field, as far as the game manager needs it.
class IWorldGround {
  public:
    virtual ~IWorldGround() = default;
    // Builds a new field for the current mode and theme.
    virtual void InitWorldGround() = 0;
};

}  // namespace mr

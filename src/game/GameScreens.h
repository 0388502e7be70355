#pragma once
#include <string>

#include "engine/Cast.h"
#include "game/Wiring.h"

namespace mr {

// The game manager's view of the screens it shows. Each screen implements the interface that
// fits it and registers itself in its slot of the game manager's ScreenSlots (below) when it is
// built (game.Register(&ScreenSlots::endPanel, this)), leaving it again when it goes.
//
// Where the screens live:
//   src/screens/   the title and settings screens; the character, skill, lucky roller, prize and
//                  gift screens join them
//   src/runner/    the run's HUD, pause and end screens, beside the tile field they cover
//   src/merge/     the merge screen, its controls and its dialogs (one class per dialog)
//   src/services/  what the services put on screen: the loading fade, the browser's sponsor break
//
// Two kinds of slot:
//   - a screen every built scene has (the HUD, the end, pause, merge, title and settings screens,
//     the tile field) sits in a plain pointer slot that the game manager reads only through its
//     checked accessors; its start checks them all, so a screen whose wiring broke is a wiring
//     fault (WiringFault), never a screen skipped without a word;
//   - a screen that not every build has yet (the revive offer and the screens later work brings)
//     sits in an OptionalScreen, whose type says that callers must ask before they use it.
class IScreen {
  public:
    virtual ~IScreen() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Opens over the screen that is up, which stays as it is underneath; closing goes back to it.
    // A screen that always takes the place of what is up just shows.
    virtual void ShowOver() { Show(); }
    virtual void* CastTo(CastKey key) = 0;
};
inline void* IScreen::CastTo(CastKey key) {
    return CastRoot(this, key);
}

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
    // The loading picture still lies over the game (showing, or not yet faded out).
    virtual bool Covering() const = 0;
    // A fade is under way, with its picture shown or not yet (a scene's first fade-in).
    virtual bool Fading() const { return false; }
    virtual void* CastTo(CastKey key) = 0;
};
inline void* IBlackFade::CastTo(CastKey key) {
    return CastRoot(this, key);
}

// The tile field, as far as the game manager needs it.
class IWorldGround {
  public:
    virtual ~IWorldGround() = default;
    // Builds a new field for the current mode and theme.
    virtual void InitWorldGround() = 0;
    virtual void* CastTo(CastKey key) = 0;
};
inline void* IWorldGround::CastTo(CastKey key) {
    return CastRoot(this, key);
}

// The slot of a screen that a build may not have yet: empty until the screen registers. Test it
// (if (slot), Get()) before use; reaching through an empty one with -> is a wiring fault.
template <class T>
class OptionalScreen {
  public:
    // The screen registers (or, with nullptr, leaves).
    OptionalScreen& operator=(T* screen) {
        screen_ = screen;
        return *this;
    }
    explicit operator bool() const { return screen_ != nullptr; }
    // The screen, or null when this build has none.
    T* Get() const { return screen_; }
    T* operator->() const {
        if (!screen_) WiringFault("an optional screen was used without asking whether it is built");
        return screen_;
    }
    friend bool operator==(const OptionalScreen& slot, const T* screen) { return slot.screen_ == screen; }

  private:
    T* screen_ = nullptr;
};

// The screens and the field the game manager shows, by slot (read through GameManager::Screens;
// a screen fills its own slot with GameManager::Register and clears it with Leave).
struct ScreenSlots {
    // Screens every built scene has. The game manager reads them through its checked accessors.
    IScreen* startPanel = nullptr;
    IGamePanel* gamePanel = nullptr;
    IEndPanel* endPanel = nullptr;
    IScreen* pausePanel = nullptr;
    IScreen* settingPanel = nullptr;
    IMergePanel* mergePanel = nullptr;
    IWorldGround* ground = nullptr;
    // Screens this build may not have yet: the revive offer and the screens of later work. Empty
    // until such a screen registers; whoever opens one asks first.
    OptionalScreen<IScreen> characterPanel, prizePanel, giftPanel, luckyRollerPanel, skillPanel, revivePanel;
};

}  // namespace mr

#pragma once
#include <string>

#include "game/GameTypes.h"
#include "merge/RunLauncher.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

class BoardDialogs;
class MergePanel;
namespace ui {
class Label;
}

// The three mode buttons at the bottom of the merge screen. Level starts a run at once; Endless
// and Battle unlock past their game levels and take one of today's plays (shown as "2/3"), or
// offer the ticket refill when none is left and a video is ready.
class ModeButtons : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // y of the row's centre (screen pixels).
    static constexpr float MODE_ROW_Y = 1172;

    ModeButtons(GameContext& ctx, MergePanel& board, BoardDialogs& dialogs);

    // --- Button handlers
    void ButtonPlayGameLevel();
    void ButtonPlayEndless();
    void ButtonPlayBattle();

    // Whether the limited modes look unlocked for the current game level.
    bool EndlessUnlocked() const;
    bool BattleUnlocked() const;

    // One of the limited modes' buttons.
    struct Limited {
        bool unlockedLook, lockedLook;
        std::string plays;     // "2/3"
        std::string lockText;  // what unlocks it
    };
    struct View {
        std::string level;  // the Level button's game level
        Limited endless, battle;
    };
    View Shown() const;

  private:
    // The widgets of a limited mode's button.
    struct LimitedLooks {
        ui::Widget* unlock = nullptr;
        ui::Label* playNum = nullptr;
        ui::Widget* lock = nullptr;
        ui::Label* lockLabel = nullptr;
    };
    ui::Widget& AddModeButton(const std::string& handler, const std::string& face, float x,
                              void (ModeButtons::*onClick)());
    LimitedLooks AddLimitedLooks(ui::Widget& button, const std::string& face, const std::string& captionKey,
                                 const std::string& ticket);
    // Everything the row shows, refreshed when the board is shown.
    void Refresh();
    // Endless or Battle: takes one of today's plays and starts the run, or offers the ticket
    // dialog when none is left, or refuses.
    void StartMode(GameMode mode);
    static Limited LimitedOf(const LimitedLooks& looks);

    MergePanel& board_;
    BoardDialogs& dialogs_;
    RunLauncher runs_;
    ui::Label* buttonLevel_ = nullptr;
    LimitedLooks endless_, battle_;
};

}  // namespace mr

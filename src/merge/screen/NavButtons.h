#pragma once
#include <memory>
#include <string>

#include "ui/Widget.h"

namespace mr {

struct GameContext;

class BoardDialogs;
class BoostDialog;
class IScreen;
class MergePanel;
namespace ui {
class Button;
class Label;
class Sprite;
class UiTween;
}  // namespace ui

// The row of navigation and boost buttons under the top bar: characters (showing the current
// character), skills, the lucky roller, the 2x speed-up, auto-merge and the leaderboard. A running
// boost's remaining time takes the place of its button's caption. Under the row's right end a
// small settings button opens the settings over the board.
//
// Screens that are not part of the build yet (characters, skills, lucky roller, the platform
// leaderboard) keep their buttons visible with a lock badge; a tap on them only plays buttonWrong
// and says "coming soon". Once a screen registers with the game manager its button routes to it.
class NavButtons : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Lucky-roller dot and attention animation from this many gems on (one paid spin).
    static constexpr int GACHA_SPIN_GEMS = 30;
    // y of the row's centre (screen pixels), and the side of a button; six share the row.
    static constexpr float NAV_ROW_Y = 166, NAV_BUTTON_SIZE = 104;
    // The settings button's centre and side: in the corner between the row and the board's tray,
    // clear of the update prompt's band in the middle.
    static constexpr float SETTINGS_X = 672, SETTINGS_Y = 272, SETTINGS_SIZE = 76;

    NavButtons(GameContext& ctx, MergePanel& board, BoardDialogs& dialogs);
    ~NavButtons() override;

    // --- Button handlers
    void ButtonCharacter();
    void ButtonSkill();
    void ButtonGacha();
    void ButtonLeaderboard();
    void ButtonSpeed2X();
    void ButtonAutoMerge();
    void ButtonSetting();

    // The current character's picture on the character button.
    void UpdateCurrentPlane();

    struct View {
        std::string character;  // the character button's picture
        // A screen that is not built: its button's lock badge shows.
        bool characterLocked, skillLocked, gachaLocked, rankLocked;
        bool luckyDot, luckyPulsing;  // a paid spin is affordable
        bool skillPulsing;            // skill points wait
        bool skillDot;                // a point and the gems for one upgrade are there
        bool heroDot;                 // a character unlocked since the character screen was last open
        std::string autoMergeSprite;  // the auto-merge button's word art (by language)
    };
    View Shown() const;
    // A boost button: its remaining time while the boost runs, else its caption.
    struct BoostButton {
        bool timeShown;
        std::string time;
        bool captionShown;
    };
    BoostButton SpeedUpButton() const;
    BoostButton AutoMergeButton() const;

    void Start() override;

  private:
    ui::Button& AddNavButton(const std::string& handler, const std::string& icon,
                             const std::string& captionKey, float x, void (NavButtons::*onClick)());
    ui::Widget& AddLock(ui::Button& button);
    // The red dot in a button's top left corner that says something can be done there.
    ui::Widget& AddDot(ui::Button& button, const std::string& name);
    ui::Label& AddBoostTime(ui::Button& button, const std::string& name);
    // Shows the navigation buttons' locks for screens that are not built.
    void UpdateNavLocks();
    void UpdateIndicators();
    // A boost's time (from its dialog) on its button, in place of the caption.
    void ShowBoostTime(const BoostDialog& boost, ui::Button& button, ui::Label& time);
    // The board gives way to a screen of the game manager, or refuses while it is not built.
    void OpenScreen(IScreen* screen);
    // A button whose screen is missing: wrong-button sound and a short note.
    void RefuseMissingScreen();
    void PlaySound(const std::string& name) const;
    static BoostButton BoostButtonOf(const ui::Button& button, const ui::Label& time);

    MergePanel& board_;
    BoardDialogs& dialogs_;
    ui::Button* characterButton_ = nullptr;
    ui::Button* skillButton_ = nullptr;
    ui::Button* gachaButton_ = nullptr;
    ui::Button* rankButton_ = nullptr;
    ui::Button* speedUpButton_ = nullptr;
    ui::Button* aotoMergeButton_ = nullptr;
    ui::Button* settingButton_ = nullptr;
    ui::Sprite* currentPlaneMesh_ = nullptr;
    ui::Sprite* aotoMergeSprite_ = nullptr;
    ui::Widget* dotSprite_ = nullptr;
    ui::Widget* skillDot_ = nullptr;
    ui::Widget* heroDot_ = nullptr;
    ui::Label* speedUpButtonTimeLabel_ = nullptr;
    ui::Label* aotoMergeButtonTimeLabel_ = nullptr;
    ui::Widget* characterLock_ = nullptr;
    ui::Widget* skillLock_ = nullptr;
    ui::Widget* gachaLock_ = nullptr;
    ui::Widget* rankLock_ = nullptr;
    // Attention animations: the skill button while skill points wait, the lucky roller while a
    // paid spin is affordable.
    std::unique_ptr<ui::UiTween> skillIconTweener_, buttonLuckyTweener_;
};

}  // namespace mr

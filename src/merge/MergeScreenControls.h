#pragma once
#include <memory>
#include <string>

#include "engine/Event.h"
#include "game/GameTypes.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

class MergePanel;
class MergeManager;
class MergeDialogsPanel;
class SDKManager;
namespace ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
class Toast;
class UiTween;
}  // namespace ui

// The merge screen's controls around the board, laid out for a portrait phone (720 x 1280): the
// balances, income and player level at the top; the navigation and boost buttons under them; the
// buy button between the recycle spot and the catalogue button under the board; the three mode
// buttons at the bottom. It lives under the merge screen, so it shows and hides with it, and the
// screen forwards Show() and the daily play counts to it (MergePanel::controls).
//
// Screens that are not part of the build yet (characters, skills, lucky roller, the platform
// leaderboard) keep their buttons visible with a lock badge; a tap on them only plays buttonWrong
// and says "coming soon". Once a screen registers with the game manager its button routes to it.
class MergeScreenControls : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Lucky-roller dot and attention animation from this many gems on (one paid spin).
    static constexpr int kGachaSpinGems = 30;
    // Where the rows of controls sit (screen pixels, y of their centres).
    static constexpr float kTopBarY = 54, kNavRowY = 166, kBuyRowY = 1000, kModeRowY = 1172;
    // Side of a navigation button; six of them share a row.
    static constexpr float kNavButtonSize = 104;
    // Drawing depth over the board's places (a dragged unit is still drawn above).
    static constexpr int kDepth = 1;

    MergeScreenControls(GameContext& ctx, MergePanel& panel);
    ~MergeScreenControls() override;

    // Builds the controls under the merge screen and hands them to it (panel.controls).
    static MergeScreenControls* Attach(GameContext& ctx, MergePanel& panel);

    // --- Buy button
    ui::Button* buyButton = nullptr;
    ui::Widget* buyPlaneLock = nullptr;    // look when the unit is not affordable
    ui::Widget* buyPlaneUnlock = nullptr;  // look when it is
    ui::Sprite* buyPlaneIcon = nullptr;    // the unit it sells
    ui::Label* buyPlanePrice = nullptr;    // its coin price, short format
    // --- Balances and level (texts kept by the merge manager)
    ui::Widget* coinPanel = nullptr;
    ui::Label* coinLabel = nullptr;
    ui::Label* gemLabel = nullptr;
    ui::Label* incomeLabel = nullptr;
    ui::Widget* speedUpCoinEffect = nullptr;  // "x2" badge while a boost runs
    ui::Widget* levelpanel = nullptr;
    ui::Label* playerLevel = nullptr;
    ui::ProgressBar* expBar = nullptr;
    // --- Current character (the character button's face)
    ui::Sprite* CurrentPlaneMesh = nullptr;
    // --- Mode buttons
    ui::Button* levelButton = nullptr;
    ui::Label* buttonLevel = nullptr;
    ui::Button* endlessButton = nullptr;
    ui::Widget* buttonEndlessLock = nullptr;
    ui::Label* endlessLockLabel = nullptr;
    ui::Label* buttonEndlessPlayNum = nullptr;
    ui::Widget* buttonEndlessUnLock = nullptr;
    ui::Button* battleButton = nullptr;
    ui::Widget* buttonBattleLock = nullptr;
    ui::Label* battleLockLabel = nullptr;
    ui::Label* buttonBattlePlayNum = nullptr;
    ui::Widget* buttonBattleUnLock = nullptr;
    // --- Navigation and boost buttons
    ui::Button* characterButton = nullptr;
    ui::Button* skillButton = nullptr;
    ui::Button* gachaButton = nullptr;
    ui::Button* rankButton = nullptr;
    ui::Button* speedUpButton = nullptr;
    ui::Button* aotoMergeButton = nullptr;
    ui::Button* shopButton = nullptr;
    ui::Sprite* aotoMergeSprite = nullptr;
    ui::Widget* dotSprite = nullptr;
    ui::Label* speedUpButtonTimeLabel = nullptr;
    ui::Label* aotoMergeButtonTimeLabel = nullptr;
    // --- Toast used when the dialogs (which own the screen's toast) are not built
    ui::Toast* toastTip = nullptr;

    // Attention animations: the skill button while skill points wait, the lucky roller while a
    // paid spin is affordable.
    std::unique_ptr<ui::UiTween> skillIconTweener, buttonLuckyTweener;

    // Everything the screen shows, refreshed; called by MergePanel::Show().
    void OnShow();
    // Refreshes the buy button: the unit, its price and the lock look.
    void UpdatePrice();
    // After a coin or gem change: the buy button (the catalogue refreshes its own rows).
    void UpdatePlanePrice();
    // The current character's picture on the character button.
    void UpdateCurrentPlane();
    // Writes the daily play counts ("2/3", "5/5") into the Endless and Battle buttons.
    void SetPlayNumLabels(const std::string& endless, const std::string& battle);

    // --- Button handlers
    void BuyPlaneClick();
    void ButtonPlayGameLevel();
    void ButtonPlayEndless();
    void ButtonPlayBattle();
    void ButtonCharacter();
    void ButtonSkill();
    void ButtonGacha();
    void ButtonLeaderboard();
    void ButtonSpeed2X();
    void ButtonAutoMerge();
    void ButtonShowShopPanel();

    // Whether the mode buttons look unlocked for the current game level.
    bool EndlessUnlocked() const;
    bool BattleUnlocked() const;
    // The player's progress through the current level, 0..1 (full beyond the last level).
    static float LevelProgress(int64_t exp, int playerLevel);

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void BuildTopBar();
    void BuildNavRow();
    void BuildBuyRow();
    void BuildModeRow();
    ui::Button* AddNavButton(const std::string& handler, const std::string& icon,
                             const std::string& captionKey, float x, void (MergeScreenControls::*onClick)());
    ui::Button* AddModeButton(const std::string& handler, const std::string& face, float x,
                              void (MergeScreenControls::*onClick)());
    // Shows the navigation buttons' locks for screens that are not built.
    void UpdateNavLocks();
    void UpdateIndicators();
    void UpdateModeButtons();
    void SyncLabels();
    void SubscribeBoard();
    void UnsubscribeBoard();
    // A button whose screen is missing: wrong-button sound and a short note.
    void RefuseMissingScreen();
    void ShowToast(const std::string& key);
    void PlaySound(const std::string& name) const;
    void GameEvent(const std::string& key) const;
    // Endless or Battle: takes one of today's plays and starts the run, or offers the ticket
    // dialog when none is left, or refuses.
    void StartMode(GameMode mode);
    MergeDialogsPanel* Dialogs() const;
    MergeManager* Board() const;
    SDKManager* Sdk() const;

    MergePanel& panel_;
    MergeManager* boardEvents_ = nullptr;        // the merge manager we listen to
    Connection boardConnections_[3];             // labels, coins, gems
    MergeDialogsPanel* dialogEvents_ = nullptr;  // the dialogs we listen to and lend labels
    Connection dialogConnections_[2];            // current character, skill points
    ui::Widget* characterLock_ = nullptr;
    ui::Widget* skillLock_ = nullptr;
    ui::Widget* gachaLock_ = nullptr;
    ui::Widget* rankLock_ = nullptr;
};

}  // namespace mr

#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Scheduler.h"
#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

class ScreenHost;
class GroundManager;
class IRunner;
class ScoreManager;
class SoundManager;

namespace ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
class UiTween;
}  // namespace ui

// The in-run HUD over the field, laid out by mode: Level has the score, the helper count, the
// progress bar to the finish line and the energy bar; Endless the score, the best score, the helper
// count, the energy bar and the pause button; Battle only the two rows of each side's picture,
// score and energy. Before a Battle it shows the opponent search: pictures flip while it
// "searches", the opponent's character and rank are drawn, and a 3-2-1 count lets the runners go.
// Registers as the game manager's `gamePanel`.
class GamePanel : public ui::Panel, public IGamePanel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IGamePanel>(this, key); }

    // Game-clock seconds of the search: before the first flip, between flips, after the match and
    // each number of the count. 0.8 + 25 x 0.1 + 0.2 + 3 x 0.6 = 5.3 s in all.
    static constexpr double SEARCH_START = 0.8;
    static constexpr double FLIP_STEP = 0.1;
    static constexpr int FLIPS = 25;
    static constexpr double FOUND_PAUSE = 0.2;
    static constexpr double COUNT_STEP = 0.6;
    static constexpr double SEARCH_SECONDS = SEARCH_START + FLIPS * FLIP_STEP + FOUND_PAUSE + 3 * COUNT_STEP;

    GamePanel(GameContext& ctx, ScreenHost& host, ScoreManager& scores, SoundManager& sound,
              GroundManager& ground);

    // The gold label's pulse on every change (a gold pick-up, a prize draw).
    ui::UiTween& GoldLabelTween() { return *goldLabelTween_; }

    // What the HUD shows, widget by widget.
    struct View {
        // Level and Endless.
        ui::WidgetView scoreObj, charNumObj, playerEnergyObj;
        ui::WidgetView scoreLabel, topScoreLabel, levelLabel, helperLabel;
        ui::WidgetView levelProgress, levelProgressObj;
        ui::WidgetView playerEnergyFullTag, playerEnergyProgress;
        ui::WidgetView playerEnergyIcon, helperIcon;  // what the two counters count
        ui::WidgetView pauseButton;
        ui::WidgetView goldLabel;
        // Battle.
        ui::WidgetView battleScoreObj;
        ui::WidgetView playerScoreIcon, otherPlayerScoreIcon;
        ui::WidgetView playerBattleScore, otherPlayerBattleScore;
        ui::WidgetView playerBattleFullTag, otherPlayerBattleFullTag;
        ui::WidgetView playerBattleProgress, otherplayerBattleProgress;
        // The opponent search.
        ui::WidgetView battleAnchor;
        ui::WidgetView playerIcon, otherPlayerIcon;
        ui::WidgetView playerBattleLevel, otherPlayerBattleLevel;
        ui::WidgetView conntectTip;
    };
    View Shown() const;

    bool isConnect = false;  // the pictures are flipping

    void Show() override;
    void Hide() override;
    // The Battle opponent search, then the count; its end lets the runners go.
    void StartConnect() override;
    // The player's runner reached position number x + z = `position`.
    void UpdateProgress(float position);
    // The pause button: shows the pause screen.
    void BtnPause();
    // The app leaves the foreground: a run that can pause is paused, so on return it waits for
    // the player (a pause count under way starts over from the pause screen).
    void PauseWhileAway();

    // The search or its count is on screen.
    bool Connecting() const { return connectTimer_ != 0; }

    // The score service's label texts.
    void SetScoreLabel(const std::string& text);
    void SetAIScoreLabel(const std::string& text);
    void SetTopScoreLabel(const std::string& text);
    // Shows the helper count.
    void SetHelperLabel();
    // The energy bars from the runners' energy.
    void UpdateEnergyProgressUI();
    void InitBattleProgressUI();
    void UpdateBattleProgressUI();

    // The opponent's rank for a player of rank `rank`, with `draw` in 0..2: one below, equal or one
    // above, inside the ranks.
    static int OpponentRank(int rank, int draw);
    // The number below which the opponent's character is drawn, for a highest unit level `u`.
    static int OpponentCharacterBound(int u);

    void Update(float dt) override;
    void OnDestroy() override;

  private:
    // Shows one runner's energy on a bar and its full marker.
    static void ShowEnergy(const IRunner* runner, ui::ProgressBar& bar, ui::Widget& fullTag);

    // Level and Endless.
    ui::Widget *scoreObj = nullptr, *charNumObj = nullptr, *playerEnergyObj = nullptr;
    ui::Label* scoreLabel = nullptr;           // the player's score
    ui::Label* topScoreLabel = nullptr;        // the best Endless score (Endless)
    ui::Label* levelLabel = nullptr;           // the level, or the mode's name
    ui::Label* helperLabel = nullptr;          // helpers picked up in this run
    ui::ProgressBar* levelProgress = nullptr;  // the way to the finish line (Level)
    ui::Widget* levelProgressObj = nullptr;    // a second progress group, kept hidden
    ui::Sprite* playerEnergyFullTag = nullptr;
    ui::ProgressBar* playerEnergyProgress = nullptr;
    ui::Button* pauseButton = nullptr;  // opens the pause screen (Endless)
    // The coin wallet, pulsing on every change (a gold pick-up, a prize draw).
    ui::Label* goldLabel = nullptr;
    // Battle.
    ui::Widget* battleScoreObj = nullptr;
    ui::Sprite *playerScoreIcon = nullptr, *otherPlayerScoreIcon = nullptr;
    ui::Label *playerBattleScore = nullptr, *otherPlayerBattleScore = nullptr;
    ui::Sprite *playerBattleFullTag = nullptr, *otherPlayerBattleFullTag = nullptr;
    ui::ProgressBar *playerBattleProgress = nullptr, *otherplayerBattleProgress = nullptr;
    // The opponent search.
    ui::Widget* battleAnchor = nullptr;
    ui::Sprite *playerIcon = nullptr, *otherPlayerIcon = nullptr;
    ui::Label *playerBattleLevel = nullptr, *otherPlayerBattleLevel = nullptr;
    ui::Label* conntectTip = nullptr;  // the count's number

    ScreenHost& host_;
    ScoreManager& scores_;
    SoundManager& sound_;
    GroundManager& ground_;
    TimerId connectTimer_ = 0;
    std::unique_ptr<ui::UiTween> tipTween_, goldLabelTween_;
};

}  // namespace mr

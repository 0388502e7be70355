#pragma once
#include <memory>

#include <cstdint>
#include <string>
#include "ui/UiTween.h"

#include "ui/Widget.h"

namespace mr {

struct GameContext;

class MergePanel;
namespace ui {
class Label;
class ProgressBar;
}  // namespace ui

// The merge screen's top bar: the player level with its progress, the coin and gem balances, the
// board's income and the boost badge. Its texts are the merge manager's labels.
class TopBar : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // y of the bar's centre (screen pixels).
    static constexpr float TOP_BAR_Y = 54;

    TopBar(GameContext& ctx, MergePanel& board);

    // The player's progress through the current level, 0..1 (full beyond the last level).
    static float LevelProgress(int64_t exp, int playerLevel);

    // What the bar shows.
    struct View {
        std::string coins, gems, income, playerLevel;
        float progress;
        bool levelPanel;  // the player-level panel (hidden while a dialog is open)
        bool boostBadge;  // the "boost" badge beside the income
        bool coinPanel;   // the coin and gem counters (away while a run's HUD is up)
    };
    View Shown() const;

    // The screen area the bar's panels and labels cover (hints keep off it).
    ui::Rect Area() const;
    // Screen points the coin and gem flights land on (the counters' icons).
    ui::Vec2 CoinTarget() const;
    ui::Vec2 GemTarget() const;
    // The coin (or gem) counter swells and settles: a flight landed on it.
    void Pulse(bool gems);
    // The counters' pulse tweens (tests look at them).
    const ui::UiTween& CoinPulse() const { return *coinPulse_; }

    void Start() override;

  private:
    void SyncLabels();

    ui::Widget* levelpanel_ = nullptr;
    ui::Widget* coinPanel_ = nullptr;
    ui::Label* playerLevel_ = nullptr;
    ui::ProgressBar* expBar_ = nullptr;
    ui::Label* coinLabel_ = nullptr;
    ui::Label* gemLabel_ = nullptr;
    ui::Label* incomeLabel_ = nullptr;
    ui::Widget* speedUpCoinEffect_ = nullptr;  // "boost" badge while a boost runs
    ui::Widget* coinIcon_ = nullptr;
    ui::Widget* gemIcon_ = nullptr;
    std::unique_ptr<ui::UiTween> coinPulse_, gemPulse_;
};

}  // namespace mr

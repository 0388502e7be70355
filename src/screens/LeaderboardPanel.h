#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/GameContext.h"
#include "services/SocialGameCenter.h"
#include "ui/Panel.h"

namespace mr {

namespace ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
class Toast;
}  // namespace ui

// The game service's screen, over the board: the player's own leaderboards (the best Level
// reached, the Battle rank, the best Endless scores with their dates) on one tab, the
// achievements with their progress on the other, and a button that shares a picture of it. The
// social facade opens it (it registers as the facade's view); it follows every new report while
// it is open.
class LeaderboardPanel : public ui::Panel, public GameServiceView {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Endless scores listed, best first.
    static constexpr int ENDLESS_ROWS = 5;

    LeaderboardPanel(GameContext& ctx, SocialGameCenter& social);
    ~LeaderboardPanel() override;
    // Found by name from the page (its world board); no one casts to its service side.
    void* CastTo(CastKey key) override { return CastStep<ui::Panel>(this, key); }

    void OpenLeaderboards() override;
    void OpenAchievements() override;

    void ButtonTabScores();
    void ButtonTabAchievements();
    void ButtonTabWorld();

    // The board of every player that the game's own service keeps (the best Endless scores), as
    // the page last fetched it. Its tab stays hidden until one arrives: offline the screen is the
    // device's own boards alone. Names come from other players and are shown as plain text.
    static constexpr int WORLD_ROWS = 8;
    struct WorldRow {
        int64_t rank = 0;
        std::string name;
        int64_t score = 0;
    };
    struct WorldBoard {
        std::vector<WorldRow> top;     // best first
        std::optional<WorldRow> mine;  // the player's own place, when the player has a score
    };
    void ShowWorld(WorldBoard board);
    void ButtonShare();
    void ButtonCloseLeaderboard();

    // What the screen shows.
    struct AchievementRow {
        std::string id;
        std::string title, progress;  // "Make a level 10 unit", "40%" (or the done text)
        bool done = false;            // the medal is lit
    };
    struct View {
        bool scoresTab = true;
        bool worldTab = false;             // the world board's tab is on show
        std::vector<std::string> world;    // "1. name 120" per row, best first
        std::string worldPlace;            // the player's own place
        std::string level, battle;         // the two bests' texts
        std::vector<std::string> endless;  // one score per row, best first
        std::vector<AchievementRow> achievements;
    };
    View Shown() const;

    // The outcome of the last share (none before the first finished).
    std::optional<ShareOutcome> lastShare;

  private:
    ui::Toast* shareToast = nullptr;  // says how the last share ended
    struct AchievementWidgets {
        ui::Sprite* medal;
        ui::Label* title;
        ui::ProgressBar* bar;
        ui::Label* percent;
    };
    enum class Tab { Scores, Achievements, World };
    void ShowTab(Tab tab);
    void Refresh();

    SocialGameCenter& social_;
    ui::Widget* scoresGroup_ = nullptr;
    ui::Widget* achievementsGroup_ = nullptr;
    ui::Button* scoresTab_ = nullptr;
    ui::Button* achievementsTab_ = nullptr;
    ui::Widget* worldGroup_ = nullptr;
    ui::Button* worldTab_ = nullptr;
    ui::Label* worldPlace_ = nullptr;
    ui::Label* noWorld_ = nullptr;
    std::vector<ui::Label*> worldRanks_, worldNames_, worldScores_;
    std::optional<WorldBoard> world_;
    ui::Label* levelBest_ = nullptr;
    ui::Label* battleBest_ = nullptr;
    ui::Label* noEndless_ = nullptr;
    std::vector<ui::Label*> endlessRanks_, endlessScores_, endlessDates_;
    std::vector<AchievementWidgets> achievementRows_;
    bool sharing_ = false;  // a picture is on its way: one at a time
};

}  // namespace mr

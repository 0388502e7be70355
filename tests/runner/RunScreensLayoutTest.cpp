// The run's screens in Chinese, every state a run can show, including those a browser test cannot
// reach by playing (a revive offer, a won Level, a won Battle): every label's text fits its box at
// the game's own text measure, wrapped text fits its height, every label lies on the screen and
// none is smaller than a phone can show. The browser test measures the reachable states again with
// the page's real fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "gfx/Canvas.h"
#include "runner/EndPanel.h"
#include "runner/GamePanel.h"
#include "support/GameSession.h"
#include "ui/Label.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

// The smallest text size, in logical pixels: 9 CSS pixels on a 360-pixel-wide phone.
constexpr float MIN_FONT = 18;

struct ZhGame : testing::GameSession {
    explicit ZhGame(PrefMap seed = {}) : GameSession({.seedValues = std::move(seed), .language = "zh"}) {}
    GameManager& Gm() { return *Ctx().gameManager; }
    EndPanel& End() { return *As<EndPanel>(Gm().Screens().endPanel); }
    GamePanel& Hud() { return *As<GamePanel>(Gm().Screens().gamePanel); }
    void Start(const std::string& button) {
        Do("tap " + button);
        for (int i = 0; i < 8 * 60 && Dump()["state"] != "Playing"; ++i) Do("wait 0.0166667");
        ASSERT_EQ(Dump()["state"], "Playing");
    }
};

// What is wrong with the labels on screen now.
std::vector<std::string> Overflows(ZhGame& g) {
    std::vector<std::string> bad;
    for (ui::Widget* w : g.Ctx().Ui().DrawOrder()) {
        const auto* label = As<const ui::Label>(w);
        if (!label || label->Text().empty() || label->EffectiveAlpha() < 0.05f) continue;
        const std::string what = "\"" + label->Text() + "\" (" + label->name + ")";
        const auto lines = label->Lines();
        for (const std::string& line : lines) {
            const float width = gfx::Canvas::MeasureText(line, label->fontSize, label->bold);
            if (width > label->size.x + 0.5f)
                bad.push_back(what + " is " + std::to_string(width) + " wide in " +
                              std::to_string(label->size.x));
        }
        if (label->wrap) {
            const float height = static_cast<float>(lines.size()) * label->fontSize * label->lineSpacing;
            if (height > label->size.y + 0.5f)
                bad.push_back(what + " takes " + std::to_string(lines.size()) + " lines");
        }
        const ui::Rect r = label->ScreenRect();
        if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > gfx::Canvas::WIDTH + 0.5f ||
            r.y + r.h > gfx::Canvas::HEIGHT + 0.5f)
            bad.push_back(what + " leaves the screen");
        const ui::Affine m = label->WorldMatrix();
        const float shown = label->fontSize * std::hypot(m.c, m.d);
        if (shown < MIN_FONT) bad.push_back(what + " is " + std::to_string(shown) + " px high");
    }
    return bad;
}

#define EXPECT_FITS(g, state)                                           \
    do {                                                                \
        (g).Do("wait 0.5"); /* past the pop-ins */                      \
        EXPECT_EQ(Overflows(g), std::vector<std::string>{}) << (state); \
    } while (0)

TEST(RunScreensLayoutTest, EveryLevelScreenFitsInChinese) {
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win);
        ZhGame g;
        g.Start("ButtonPlayGameLevel");
        EXPECT_EQ(g.Hud().Shown().levelLabel.text, "第 1 关") << "the screens speak Chinese";
        EXPECT_FITS(g, "Level HUD");
        if (win) {
            g.Gm().GameSuccess(true);
            g.Do("wait 2.05");
        } else {
            g.Gm().GameOver();
            g.Do("wait 0.6");
        }
        ASSERT_TRUE(g.DialogOpen("EndPanel"));
        EXPECT_FITS(g, "Level card");
        g.Do("wait 2");  // the banner row and the share button
        EXPECT_FITS(g, "Level card with its banner");
    }
}

TEST(RunScreensLayoutTest, TheReviveOfferAndThePauseScreenFitInChinese) {
    ZhGame g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    g.Start("ButtonPlayEndless");
    g.Ctx().scoreManager->AddScore(5);  // a new best: the gift pop-up comes over the card
    EXPECT_FITS(g, "Endless HUD");
    g.Do("tap BtnPause");
    EXPECT_FITS(g, "pause");
    g.Do("tap BtnUnPause");
    EXPECT_FITS(g, "pause count");
    g.Do("wait 3");
    g.Gm().GameRevive();
    ASSERT_TRUE(g.DialogOpen("RevivePanel"));
    EXPECT_FITS(g, "revive offer");
    g.Do("tap BtnSkip");
    g.Do("wait 0.6");
    ASSERT_TRUE(g.DialogOpen("EndPanel"));
    EXPECT_FITS(g, "Endless card");
    g.Do("wait 1.5");
    ASSERT_TRUE(g.DialogOpen("NewReward"));
    EXPECT_FITS(g, "gift pop-up over the card");
    g.Do("tap ButtonClose");
    EXPECT_FITS(g, "Endless card with its banner");
}

TEST(RunScreensLayoutTest, TheBattleScreensFitInChineseAtEveryRank) {
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win);
        ZhGame g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "3"}});
        g.Do("tap ButtonPlayBattle");
        EXPECT_FITS(g, "opponent search");
        g.Do("wait 3.5");
        EXPECT_FITS(g, "opponent found, counting");
        for (int i = 0; i < 4 * 60 && g.Dump()["state"] != "Playing"; ++i) g.Do("wait 0.0166667");
        EXPECT_FITS(g, "Battle HUD");
        if (win) {
            g.Gm().GameSuccess(true);
            g.Do("wait 2.05");
        } else {
            g.Gm().GameOver();
            g.Do("wait 0.6");
        }
        ASSERT_TRUE(g.DialogOpen("EndPanel"));
        EXPECT_FITS(g, "Battle card");
        g.Do("wait 1.5");
        EXPECT_EQ(g.DialogOpen("NewReward"), win) << "a won Battle brings the gift pop-up";
        EXPECT_FITS(g, "Battle card after the rank update");

        // Every rank's name in every box that shows one.
        EndPanel& end = g.End();
        GamePanel& hud = g.Hud();
        for (int rank = 1; rank <= LevelDataManager::BATTLE_MAX_PLAYERLEVEL; ++rank) {
            const std::string name = g.Ctx().loc.Get(LevelDataManager::BattleLevelKey(rank));
            const EndPanel::View card = end.Shown();
            const GamePanel::View bar = hud.Shown();
            for (const ui::WidgetView& box :
                 {card.gameBattleLabel, bar.playerBattleLevel, bar.otherPlayerBattleLevel, bar.levelLabel}) {
                EXPECT_LE(gfx::Canvas::MeasureText(name, box.fontSize, box.bold), box.size.x)
                    << name << " in " << box.name;
            }
        }
    }
}

}  // namespace
}  // namespace mr

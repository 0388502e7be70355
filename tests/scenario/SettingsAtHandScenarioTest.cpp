// The settings reached from the board and from a paused run through the headless driver: they open
// over what called them, and closing leaves that as it was, with the change kept.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergePanel.h"
#include "merge/ParkingPlace.h"
#include "merge/screen/MergeScreenControls.h"
#include "merge/screen/TopBar.h"
#include "screens/SettingPanel.h"
#include "support/GameSession.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace mr {
namespace {

// Both the dialog stack and the widget boxes are read afresh on each call, so a value kept in a
// test is a snapshot from before its later commands.
struct Game : testing::GameSession {
    explicit Game(PrefMap seed = {}) : GameSession({.seedValues = std::move(seed)}) {}
    // The open screens and dialogs, bottom first.
    nlohmann::json Dialogs() { return Dump()["dialogs"]; }
    // Needs at least one open dialog, since the last element of an empty array can't be read.
    std::string TopDialog() { return Dialogs().back(); }
    // A missing target is recorded as a failure but still yields an empty rectangle, so the
    // remaining checks of the test run.
    ui::Rect Box(const std::string& name) {
        const auto r = Ctx().Ui().TapTarget(name);
        EXPECT_TRUE(r.has_value()) << name;
        return r.value_or(ui::Rect{});
    }
};

// The comparisons are strict, so boxes that merely touch don't overlap: one from x 0 to 10 and
// another starting at x 10 are clear of each other.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(SettingsAtHandScenarioTest, TheBoardsSettingsButtonOpensThemOverTheBoardAndClosingComesBack) {
    Game g;
    ASSERT_EQ(g.TopDialog(), "MergePanel");
    // Nothing is stored yet, so the music starts from its default and the first tap on the switch
    // turns it off.
    ASSERT_EQ(g.Get("MusicPreference"), "");
    g.Do("tap ButtonSetting");
    g.Do("wait 0.3");
    auto d = g.Dialogs();
    ASSERT_EQ(d.back(), "SettingPanel") << d;
    EXPECT_EQ(d.size(), 2u) << "the board stays open beneath: " << d;
    g.Do("tap ButtonSound");
    EXPECT_TRUE(g.Ctx().Sound().IsMusicOff());
    g.Do("tap ButtonClose");
    g.Do("wait 0.3");
    d = g.Dialogs();
    EXPECT_EQ(d, nlohmann::json::array({"MergePanel"}));
    EXPECT_TRUE(g.Ctx().Sound().IsMusicOff()) << "the change is kept";
    // Stored, so it outlives the scene.
    g.Do("reload");
    g.Do("wait 0.3");
    EXPECT_TRUE(g.Ctx().Sound().IsMusicOff());
    // A second tap after the reload has to switch the music back on, which shows that the switch
    // works from the stored state.
    g.Do("tap ButtonSetting");
    g.Do("tap ButtonSound");
    g.Do("tap ButtonClose");
    EXPECT_FALSE(g.Ctx().Sound().IsMusicOff());
}

TEST(SettingsAtHandScenarioTest, FromThePauseScreenTheRunStaysPausedUnderTheSettingsAndResumesAfter) {
    Game g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    g.Do("tap ButtonPlayEndless");
    g.Do("wait 1");
    ASSERT_EQ(g.Dump()["state"], "Playing");
    g.Do("tap BtnPause");
    ASSERT_EQ(g.TopDialog(), "PausePanel");
    // Taken while paused, as the reference for the later checks. The waits up to the return to the
    // pause screen add up to 3 seconds, in which a run that was still moving would have scored.
    const int score = g.Dump()["score"];
    g.Do("tap ButtonSetting");
    g.Do("wait 0.5");
    auto d = g.Dump();
    ASSERT_EQ(d["dialogs"].back(), "SettingPanel") << d["dialogs"];
    EXPECT_EQ(d["timeScale"], 0);
    EXPECT_EQ(d["language"], "en");
    g.Do("tap ButtonLanguage");
    g.Do("wait 1");
    d = g.Dump();
    EXPECT_EQ(d["language"], "zh");
    EXPECT_EQ(d["timeScale"], 0) << "still paused under the settings";
    EXPECT_EQ(d["score"], score);
    // The save's own dialog opens over the settings there too, and goes back to them.
    g.Do("tap ButtonCopySave");
    g.Do("wait 0.5");
    ASSERT_EQ(g.Dump()["dialogs"].back(), "SaveTransferDialog") << g.Dump()["dialogs"];
    g.Do("tap ButtonCloseSaveDialog");
    g.Do("wait 0.5");
    ASSERT_EQ(g.Dump()["dialogs"].back(), "SettingPanel") << g.Dump()["dialogs"];
    g.Do("tap ButtonClose");
    g.Do("wait 0.5");
    d = g.Dump();
    EXPECT_EQ(d["dialogs"].back(), "PausePanel") << d["dialogs"];
    EXPECT_FALSE(g.DialogOpen("SettingPanel"));
    EXPECT_FALSE(g.DialogOpen("MergePanel")) << "closing goes back to the pause screen, not the board";
    // The state stays "Playing" during a pause, so it is the time scale of 0 that shows the run
    // standing still.
    EXPECT_EQ(d["state"], "Playing");
    EXPECT_EQ(d["timeScale"], 0);
    EXPECT_EQ(d["score"], score);
    EXPECT_EQ(d["language"], "zh") << "the change is kept";
    g.Do("tap BtnUnPause");
    // The time scale is checked after 3.1 seconds, not straight after the tap, to leave the run
    // time to resume.
    g.Do("wait 3.1");
    d = g.Dump();
    EXPECT_FALSE(g.DialogOpen("PausePanel"));
    EXPECT_EQ(d["timeScale"], 1);
    g.Do("wait 1");
    EXPECT_GT(g.Dump()["score"], score) << "the run moves on";
    EXPECT_EQ(g.Get(SettingPanel::LANGUAGE_KEY), "zh");
}

TEST(SettingsAtHandScenarioTest, TheTitleScreensSettingsStillLeadToTheBoard) {
    Game g;
    // The title screen is shown directly, because the session starts on the board.
    g.Ctx().Game().Screens().startPanel->Show();
    g.Do("wait 0.3");
    g.Do("tap ButtonSetting");
    g.Do("wait 0.3");
    ASSERT_EQ(g.TopDialog(), "SettingPanel");
    g.Do("tap ButtonClose");
    g.Do("wait 0.3");
    // Here closing doesn't go back to the caller, unlike from the pause screen: the title screen's
    // settings lead on to the board.
    EXPECT_EQ(g.TopDialog(), "MergePanel");
}

TEST(SettingsAtHandScenarioTest, TheBoardsSettingsButtonKeepsClearOfTheBuyButtonTheTopBarAndTheTray) {
    Game g(PrefMap{{"QIM_NUMPLACE", "12"}});
    const ui::Rect gear = g.Box("ButtonSetting");
    EXPECT_GE(gear.w, 72) << "a thumb's target";
    for (const char* other : {"BuyPlaneClick", "ButtonShowShopPanel", "ButtonLeaderboard", "ButtonAutoMerge",
                              "levelpanel", "coinPanel", "gemPanel"}) {
        if (!g.Ctx().Ui().TapTarget(other)) continue;  // checked below when it is a group
        EXPECT_FALSE(Overlap(gear, g.Box(other))) << other;
    }
    // The top bar: every widget of it on screen.
    auto* controls = As<MergeScreenControls>(MergeScreenOf(g.Ctx())->Find("MergeScreenControls"));
    ASSERT_NE(controls, nullptr);
    int checked = 0;
    // Held in a std::function so that the lambda can call itself for the children.
    std::function<void(Node&)> walk = [&](Node& n) {
        // The bar's own widget is left out, as it is the container of what is measured. The
        // children are walked outside this condition, so a plain or hidden node doesn't cut off
        // those below it.
        if (auto* w = As<ui::Widget>(&n);
            w && w->Visible() && w != &static_cast<ui::Widget&>(controls->Top())) {
            const ui::Rect r = w->ScreenRect();
            // Widgets without an area can't be overlapped in a useful way, and those 700 or wider
            // are not measured either.
            if (r.w > 0 && r.h > 0 && r.w < 700) {
                EXPECT_FALSE(Overlap(gear, r)) << "top bar's " << w->name;
                ++checked;
            }
        }
        for (const auto& c : n.Children()) walk(*c);
    };
    walk(controls->Top());
    // At least five widgets must have been measured, or the walk would pass by finding nothing.
    EXPECT_GT(checked, 4);
    // The tray of twelve places, and the band of the update prompt.
    for (ParkingPlace* p : MergeScreenOf(g.Ctx())->places) {
        // A place is known by a point, so a square reaching TRAY_MARGIN to each side of it stands
        // for the room it takes.
        const ui::Vec2 at = p->ScreenPosition();
        const float m = MergePanel::TRAY_MARGIN;
        EXPECT_FALSE(Overlap(gear, {at.x - m, at.y - m, 2 * m, 2 * m})) << "place at " << at.x << "," << at.y;
    }
    auto* prompt = As<ui::Widget>(g.Ctx().Ui().Find("UpdatePrompt"));
    ASSERT_NE(prompt, nullptr);
    // The prompt isn't required to be visible here: its band has to stay free for when it does
    // appear.
    EXPECT_FALSE(Overlap(gear, prompt->ScreenRect())) << "the update prompt";
}

}  // namespace
}  // namespace mr

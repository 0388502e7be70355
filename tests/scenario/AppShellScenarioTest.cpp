// The app around the game on the headless shell: the waiting update's prompt, the save kept from
// clean-up, and the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/SaveTransfer.h"
#include "game/GameManager.h"
#include "runner/PausePanel.h"
#include "support/GameSession.h"
#include "ui/Label.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace mr {
namespace {

// Each helper takes a new dump instead of keeping one, so its answer reflects the last command
// that ran. The seed values go to the session's constructor, so a test that uses them needs no
// reload.
struct Shell : testing::GameSession {
    explicit Shell(PrefMap seed = {}) : GameSession({.seedValues = std::move(seed)}) {}
    bool Shows(const std::string& handler) {
        const auto b = Dump()["buttons"];
        return std::find(b.begin(), b.end(), handler) != b.end();
    }
    // Pushing a key just hands the app an event. The short wait runs about three frames at 60 a
    // second, so that the effect shows in the next dump. Down and up go in together, so a key that
    // must stay held while another is pressed is pushed by hand instead.
    void Key(const std::string& key) {
        app->PushKey({KeyEvent::Type::Down, key});
        app->PushKey({KeyEvent::Type::Up, key});
        Do("wait 0.05");
    }
    int Turns() { return Dump()["runners"][0]["turns"]; }
};

// With the device's storage full every save fails: the board says so for as long as it lasts, offers
// the copy of the save (which holds what the failed saves did not keep), and the update prompt waits,
// since the new build would start from what is stored. The first save that goes through clears it.
TEST(AppShellScenarioTest, WhileSavesFailTheBoardSaysSoAndOffersTheCopyUntilASaveGoesThrough) {
    Shell g(PrefMap{{"QIM_PLAYER_COIN", "100000"}});
    g.device.shell.updateReady = true;
    g.Do("wait 0.5");
    ASSERT_TRUE(g.Shows("ButtonUpdate"));
    EXPECT_FALSE(g.Shows("ButtonSaveFailedCopy"));
    EXPECT_FALSE(g.Dump()["savesFailing"]);

    g.disk->failWrites = true;
    g.Do("tap BuyPlaneClick");
    g.Do("wait 1.5");
    EXPECT_TRUE(g.Dump()["savesFailing"]);
    EXPECT_TRUE(g.Shows("ButtonSaveFailedCopy"));
    EXPECT_FALSE(g.Shows("ButtonUpdate")) << "an update now would lose the purchase";
    // Drawn over the board, as it takes the tap there.
    const auto order = g.Ctx().Ui().DrawOrder();
    const auto at = [&](const char* name) {
        return std::find_if(order.begin(), order.end(),
                            [&](const ui::Widget* w) { return w->name == name; }) -
               order.begin();
    };
    EXPECT_GT(at("ButtonSaveFailedCopy"), at("mergeBackdrop"));
    EXPECT_GT(at("ButtonSaveFailedCopy"), at("placeAnchor"));
    const std::string storedCoins = g.Get("QIM_PLAYER_COIN");
    g.Do("tap BuyPlaneClick");
    g.Do("wait 5");
    EXPECT_TRUE(g.Shows("ButtonSaveFailedCopy")) << "it lasts while saves fail";

    // Over a screen it stays away, as the prompt does; back on the board it is there again.
    g.Ctx().Game().Screens().settingPanel->Show();
    g.Do("wait 0.5");
    EXPECT_FALSE(g.Shows("ButtonSaveFailedCopy"));
    g.Key("Escape");
    g.Do("wait 0.5");
    ASSERT_TRUE(g.Shows("ButtonSaveFailedCopy"));

    g.Do("tap ButtonSaveFailedCopy");
    EXPECT_TRUE(g.DialogOpen("SettingPanel"));
    EXPECT_EQ(g.Dump()["saveDialog"]["mode"], "copied");
    const auto copied = SaveTransfer::Check(g.device.shell.clipboard);
    ASSERT_TRUE(copied.Ok());
    EXPECT_EQ(copied.values.at("QIM_PLAYER_COIN"), std::to_string(g.app->MergeData().PlayerCoin()))
        << "the copy holds what the failed saves did not keep";
    EXPECT_NE(copied.values.at("QIM_PLAYER_COIN"), storedCoins);
    g.Do("tap ButtonCloseSaveDialog");
    g.Key("Escape");
    g.Do("wait 0.5");

    g.disk->failWrites = false;
    g.Do("tap BuyPlaneClick");
    g.Do("wait 1.5");
    EXPECT_FALSE(g.Dump()["savesFailing"]);
    EXPECT_FALSE(g.Shows("ButtonSaveFailedCopy"));
    EXPECT_TRUE(g.Shows("ButtonUpdate"));
    EXPECT_EQ(g.Get("QIM_PLAYER_COIN"), std::to_string(g.app->MergeData().PlayerCoin()));
}

TEST(AppShellScenarioTest, TheUpdatePromptShowsOnTheBoardOnlyAndSavesBeforeUpdating) {
    Shell g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    g.Do("wait 1");
    EXPECT_FALSE(g.Shows("ButtonUpdate")) << "nothing waits yet";
    g.device.shell.updateReady = true;
    g.Do("wait 0.1");
    EXPECT_TRUE(g.Shows("ButtonUpdate"));

    // Over a dialog or a screen, and during a run, it stays away.
    g.Ctx().Game().Screens().settingPanel->Show();
    g.Do("wait 0.5");
    EXPECT_FALSE(g.Shows("ButtonUpdate"));
    g.Key("Escape");
    g.Do("wait 0.5");
    ASSERT_FALSE(g.DialogOpen("SettingPanel"));
    EXPECT_TRUE(g.Shows("ButtonUpdate"));
    g.Do("tap ButtonPlayEndless");
    g.Do("wait 0.5");
    ASSERT_EQ(g.Dump()["state"], "Playing");
    EXPECT_FALSE(g.Shows("ButtonUpdate"));
    EXPECT_EQ(g.device.shell.updatesApplied, 0);

    g.Do("reload");
    g.Do("wait 0.5");
    ASSERT_TRUE(g.Shows("ButtonUpdate"));
    g.Do("wait 3");  // income comes in, held in memory until the next save
    g.Do("tap ButtonUpdate");
    EXPECT_EQ(g.device.shell.updatesApplied, 1);
    EXPECT_EQ(g.Get("QIM_PLAYER_COIN"), std::to_string(g.app->MergeData().PlayerCoin()))
        << "the coins of the moment are saved before the new build takes over";
    EXPECT_FALSE(g.app->Prefs().Dirty());
    EXPECT_FALSE(g.Shows("ButtonUpdate")) << "asked once";
}

TEST(AppShellScenarioTest, TheSaveIsKeptFromCleanUpOnceThePlayerHasMergedNeverAtStart) {
    Shell g;
    g.Do(
        R"(set QIM_LIST_PLANES {"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1},{"level":1,"parkingIndex":2},{"level":1,"parkingIndex":3}],"listBoxes":[]})");
    // With level 3 already reached, a merge into level 2 or 3 makes no new unit, so no new-unit
    // dialog comes between the drags.
    g.Do("set QIM_UNLOCK_PLANE_LEVEL 3");
    g.Do("reload");
    g.Do("wait 2");
    EXPECT_EQ(g.device.shell.protectRequests, 0) << "not before any progress";
    g.Do("drag 0 1");
    g.Do("wait 0.5");  // the merged unit shows
    EXPECT_EQ(g.device.shell.protectRequests, 1);
    EXPECT_EQ(g.device.shell.protection, SaveProtection::Protected);
    g.Do("drag 2 3");
    g.Do("wait 0.5");
    g.Do("reload");
    // Putting the state back to unprotected removes the other reason for not asking again. If the
    // count still stays at 1, it is because this start has asked already.
    g.device.shell.protection = SaveProtection::NotProtected;
    // By now places 1 and 3 each hold a level 2 unit, from the drags 0 to 1 and 2 to 3, so this
    // merge makes the level 3 unit expected on place 3. The assertion on it proves that a merge
    // really took place after the reload.
    g.Do("drag 1 3");
    g.Do("wait 0.5");
    ASSERT_EQ(g.Dump()["places"][3], nlohmann::json::parse(R"({"unit":3})"));
    EXPECT_EQ(g.device.shell.protectRequests, 1) << "asked once per start of the app";
}

TEST(AppShellScenarioTest, TheSettingsSayWhetherTheSaveIsProtectedAndOfferInstallingWhereTheDeviceDoes) {
    Shell g;
    g.Ctx().Game().Screens().settingPanel->Show();
    g.Do("wait 0.5");
    EXPECT_FALSE(g.Shows("ButtonInstall"));
    EXPECT_TRUE(g.Shows("ButtonCopySave"));
    EXPECT_TRUE(g.Shows("ButtonLoadSave"));
    // The line under the rows: what the browser answered, nothing while it has not.
    auto protection = [&g]() -> std::string {
        auto* label = As<const ui::Label>(g.Ctx().Ui().Find("protection"));
        return label && label->Visible() ? label->Key() : "";
    };
    const struct {
        SaveProtection answer;
        const char* line;
    } answers[] = {{SaveProtection::NotProtected, "LABEL_Setting_NotProtected"},
                   {SaveProtection::Protected, "LABEL_Setting_Protected"},
                   // A browser that cannot promise to keep the save (WebKit) is the likeliest to clear it.
                   {SaveProtection::Unsupported, "LABEL_Setting_Unsupported"},
                   {SaveProtection::Unknown, ""}};
    for (const auto& a : answers) {
        g.device.shell.protection = a.answer;
        g.Do("wait 0.1");
        EXPECT_EQ(protection(), a.line) << static_cast<int>(a.answer);
    }
    auto* label = As<ui::Label>(g.Ctx().Ui().Find("protection"));
    ASSERT_NE(label, nullptr);
    for (const char* line :
         {"LABEL_Setting_Protected", "LABEL_Setting_NotProtected", "LABEL_Setting_Unsupported"})
        for (const char* language : {"en", "zh"}) {
            g.Ctx().loc.SetLanguage(language);
            label->SetKey(line);
            EXPECT_LE(label->Lines().size() * label->fontSize * label->lineSpacing, label->size.y)
                << line << " in " << language << " fits its place";
            if (std::string(line) == "LABEL_Setting_Protected") continue;
            EXPECT_NE(label->Text().find(g.Ctx().loc.Get("LABEL_Setting_CopySave")), std::string::npos)
                << line << " in " << language << " names the button that keeps a copy";
        }
    g.Ctx().loc.SetLanguage("en");
    g.device.shell.installOffered = true;
    g.Do("wait 0.1");
    EXPECT_TRUE(g.Shows("ButtonInstall"));
    g.Do("tap ButtonInstall");
    EXPECT_EQ(g.device.shell.installs, 1);
}

// The settings go by what the device says it can do, whatever its shell answers: a device that
// cannot install (a desktop window) never shows the install row, and one without a clipboard sends
// "Copy save" straight to the file.
TEST(AppShellScenarioTest, TheSettingsOfferOnlyWhatTheDeviceSaysItCanDo) {
    const struct {
        bool install, clipboard;
    } devices[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& d : devices) {
        SCOPED_TRACE(std::string("install ") + (d.install ? "yes" : "no") + ", clipboard " +
                     (d.clipboard ? "yes" : "no"));
        testing::GameSession g({.platform = [&d](PlatformServices& p) {
            p.capabilities.install = d.install;
            p.capabilities.clipboard = d.clipboard;
        }});
        g.device.shell.installOffered = true;
        g.Ctx().Game().SettingScreen().Show();
        g.Do("wait 0.5");
        const auto buttons = g.Dump()["buttons"];
        const bool install = std::find(buttons.begin(), buttons.end(), "ButtonInstall") != buttons.end();
        EXPECT_EQ(install, d.install);
        g.Do("tap ButtonCopySave");
        EXPECT_EQ(!g.device.shell.clipboard.empty(), d.clipboard)
            << "the clipboard is asked only where there is one";
        EXPECT_TRUE(g.DialogOpen("SaveTransferDialog"));
        const auto texts = g.Dump()["buttons"];
        EXPECT_NE(std::find(texts.begin(), texts.end(), "ButtonDownloadSave"), texts.end())
            << "the file is offered";
    }
}

TEST(AppShellScenarioTest, SpaceAndEnterTurnTheRunnerAndEscapePausesARunThatCanPause) {
    Shell g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    g.Do("tap ButtonPlayEndless");
    g.UntilRunnersGo();
    g.Do("wait 0.6");
    ASSERT_EQ(g.Dump()["state"], "Playing");
    EXPECT_EQ(g.Turns(), 0);
    g.Key(" ");
    EXPECT_EQ(g.Turns(), 1);
    g.Do("wait 0.4");  // the next step
    g.Key("Enter");
    EXPECT_EQ(g.Turns(), 2);
    g.Key("Escape");
    g.Do("wait 0.1");
    EXPECT_TRUE(g.DialogOpen("PausePanel"));
    g.Key(" ");
    EXPECT_EQ(g.Turns(), 2) << "the pause screen keeps the keys off the field";
}

// Escape on a screen whose way out is not a cross: the pause screen resumes (once; the count
// takes no second), the end card collects its reward rather than leaving it behind.
TEST(AppShellScenarioTest, EscapeResumesAPauseAndCollectsTheEndCardsReward) {
    Shell g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    g.Do("tap ButtonPlayEndless");
    g.Do("wait 0.6");
    ASSERT_EQ(g.Dump()["state"], "Playing");
    g.Key("Escape");
    g.Do("wait 0.5");
    ASSERT_TRUE(g.DialogOpen("PausePanel"));
    auto& pause = *As<PausePanel>(g.Ctx().Game().Screens().pausePanel);
    g.Key("Escape");
    EXPECT_TRUE(pause.Counting()) << "Escape resumes";
    g.Do("wait 1");
    g.Key("Escape");
    EXPECT_TRUE(pause.Counting());
    g.Do("wait 2.2");
    EXPECT_FALSE(g.DialogOpen("PausePanel"));
    EXPECT_EQ(g.Dump()["timeScale"], 1);
    EXPECT_EQ(g.Dump()["state"], "Playing");

    g.Do("tap BtnPause");
    g.Do("tap ButtonLeaveRun");
    g.Do("wait 1.5");
    ASSERT_TRUE(g.DialogOpen("EndPanel"));
    const int gems = g.Dump()["gems"];
    g.Key("Escape");
    EXPECT_GT(g.Dump()["gems"].get<int>(), gems) << "Escape collects the card's reward";
}

// The first Tab on the end card lands on its main button, Collect, not on the cross above it; the
// next one walks on in reading order.
TEST(AppShellScenarioTest, TheFirstTabOnTheEndCardLandsOnCollect) {
    Shell g(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    g.Do("tap ButtonPlayEndless");
    g.Do("wait 0.6");
    g.Do("tap BtnPause");
    g.Do("tap ButtonLeaveRun");
    g.Do("wait 1.5");
    ASSERT_TRUE(g.DialogOpen("EndPanel"));
    EXPECT_TRUE(g.Dump()["focus"].is_null());
    g.Key("Tab");
    EXPECT_EQ(g.Dump()["focus"], "ButtonGetRewardToReplay");
    g.Key("Tab");
    EXPECT_NE(g.Dump()["focus"], "ButtonGetRewardToReplay");
    const int gems = g.Dump()["gems"];
    g.Key("Tab");
    g.Key("Tab");
    g.Key("Tab");
    EXPECT_EQ(g.Dump()["gems"], gems) << "moving the focus presses nothing";
}

// A Shift let go while the app was away (in another window) does not keep Tab going backwards.
TEST(AppShellScenarioTest, AShiftReleasedWhileAwayIsForgotten) {
    Shell g(PrefMap{{"QIM_PLAYER_COIN", "5000"}});
    g.Do("wait 0.5");
    g.Key("Tab");
    g.Key("Tab");
    const std::string second = g.Dump()["focus"];
    g.app->PushKey({KeyEvent::Type::Down, "Shift"});
    g.Key("Tab");
    const std::string first = g.Dump()["focus"];
    ASSERT_NE(first, second);
    g.Do("background 1");
    g.Key("Tab");
    EXPECT_EQ(g.Dump()["focus"], second) << "Tab goes forwards again";
}

TEST(AppShellScenarioTest, TabWalksTheBoardsButtonsInReadingOrderAndEnterPressesTheOneInFocus) {
    Shell g(PrefMap{{"QIM_PLAYER_COIN", "5000"}});
    g.Do("wait 0.5");
    EXPECT_TRUE(g.Dump()["focus"].is_null());
    std::vector<std::string> order;
    // The limit of 30 ends the walk if focus does not come back to the first button; the list then
    // fails the comparison below instead of hanging the test. The break comes before the push, so
    // the first button is listed once, and it leaves focus on that button.
    for (int i = 0; i < 30; ++i) {
        g.Key("Tab");
        const std::string f = g.Dump()["focus"];
        if (!order.empty() && f == order.front()) break;
        order.push_back(f);
    }
    // Every button a finger could press, each once, and round again.
    auto buttons = g.Dump()["buttons"].get<std::vector<std::string>>();
    // Sorting works on a copy because the walk's own order is needed again for Shift+Tab: from the
    // first button, going back must land on the last.
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(sorted, buttons);
    const auto buy = std::find(order.begin(), order.end(), "BuyPlaneClick");
    const auto play = std::find(order.begin(), order.end(), "ButtonPlayGameLevel");
    // These assertions also guard the loop further down, which tabs until the buy button has focus
    // and would not end if the walk had missed it.
    ASSERT_NE(buy, order.end());
    ASSERT_NE(play, order.end());

    // Shift+Tab goes back.
    g.app->PushKey({KeyEvent::Type::Down, "Shift"});
    g.Key("Tab");
    g.app->PushKey({KeyEvent::Type::Up, "Shift"});
    EXPECT_EQ(g.Dump()["focus"], order.back());

    while (g.Dump()["focus"] != "BuyPlaneClick") g.Key("Tab");
    const auto before = g.Dump()["places"];
    g.Key("Enter");
    g.Do("wait 0.2");
    EXPECT_NE(g.Dump()["places"], before) << "Enter bought a unit";
}

}  // namespace
}  // namespace mr

/*
 * Plays the settings screen, the title screen, the driver's tap and dump commands and the level
 * star in launches of the game. Where a test needs a save, it owns the map and declares it before
 * the launch, so it can read stored values directly and start a second launch on the same data.
 * Driver commands move the game, and the checks then read the panels' shown state, the dump or the
 * context. A panel must be opened before its buttons are tapped, since a tap on a hidden one is an
 * error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

#include "ScreenLaunch.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "engine/ScreenArea.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/dialogs/AdUpgradeDialog.h"
#include "merge/dialogs/BoardDialogs.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runner/LevelStar.h"
#include "screens/SettingPanel.h"
#include "screens/StartPanel.h"
#include "services/MsgTip.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

using testing::Launch;

TEST(SettingPanelTest, AFirstStartShowsMusicAndVibrationOn) {
    PrefMap save;
    Launch game(&save);
    ASSERT_NE(game.Settings(), nullptr);
    EXPECT_FALSE(game.DialogOpen("SettingPanel"));
    game.OpenSettings();
    EXPECT_TRUE(game.DialogOpen("SettingPanel"));
    EXPECT_TRUE(game.Settings()->Shown().SoundIcon.visible);
    EXPECT_TRUE(game.Settings()->Shown().VibrationIcon.visible);
    // An icon covered by another screen has no tap target, so this checks more than visibility.
    EXPECT_TRUE(game.Ctx().ui->TapTarget("SoundIcon"));
}

TEST(SettingPanelTest, EachSwitchIsStoredAtOnceAndFlipsBack) {
    PrefMap save;
    Launch game(&save);
    game.OpenSettings();
    SettingPanel* s = game.Settings();
    struct Step {
        const char* tap;
        const char* key;
        const char* value;
        bool soundIcon, vibrationIcon, batteryIcon;
        const char* speaker;  // the sound row's icon
    };
    EXPECT_FALSE(s->Shown().BatteryIcon.visible) << "battery saving starts off";
    // The steps run on one launch and each row holds the state left by the rows before it. The
    // stored values differ in sense: music is on at 1, while vibration is off at 1 and battery
    // saving is on at 1.
    const Step steps[] = {
        {"ButtonSound", SoundManager::KEY_MUSIC, "0", false, true, false, "icon_sound_off"},
        {"ButtonSound", SoundManager::KEY_MUSIC, "1", true, true, false, "icon_sound"},
        {"ButtonVibration", GameManager::QIM_VIBRATION_KEY, "1", true, false, false, "icon_sound"},
        {"ButtonVibration", GameManager::QIM_VIBRATION_KEY, "0", true, true, false, "icon_sound"},
        {"ButtonBattery", GameManager::BATTERY_SAVE_KEY, "1", true, true, true, "icon_sound"},
        {"ButtonBattery", GameManager::BATTERY_SAVE_KEY, "0", true, true, false, "icon_sound"},
    };
    for (const Step& st : steps) {
        game.Do(std::string("tap ") + st.tap);
        EXPECT_EQ(save[st.key], st.value) << st.tap << " is on disk at once";
        EXPECT_EQ(s->Shown().SoundIcon.visible, st.soundIcon) << st.tap;
        EXPECT_EQ(s->Shown().VibrationIcon.visible, st.vibrationIcon) << st.tap;
        EXPECT_EQ(s->Shown().BatteryIcon.visible, st.batteryIcon) << st.tap << ": the switch shows its state";
        EXPECT_EQ(s->Shown().soundRowIcon.spriteName, st.speaker) << st.tap;
    }
    // The sound switch turns the effects off and on with the music.
    EXPECT_EQ(save[SoundManager::KEY_MUTE], "0");
    game.Do("tap ButtonSound");
    EXPECT_EQ(save[SoundManager::KEY_MUTE], "1");
    EXPECT_TRUE(game.Ctx().soundManager->IsMuted());
    EXPECT_TRUE(game.Ctx().soundManager->IsMusicOff());
}

TEST(SettingPanelTest, EachRowsTextEndsClearOfItsSwitchInBothLanguages) {
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        PrefMap save;
        Launch game(&save, "headless", language);
        game.OpenSettings();
        SettingPanel* s = game.Settings();
        const char* switches[] = {"ButtonSound", "ButtonVibration", "ButtonBattery", "ButtonLanguage"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(switches[i]);
            // Rows are numbered in the order of the switch names above, so row 0 belongs to
            // ButtonSound and row 3 to ButtonLanguage.
            auto* text = As<ui::Widget>(s->Find("frame/row" + std::to_string(i) + "/text"));
            auto* button = As<ui::Widget>(s->Find(switches[i]));
            ASSERT_TRUE(text && button);
            const ui::Rect t = text->ScreenRect(), b = button->ScreenRect();
            // The caption's right edge must lie at least 16 units left of the button: with a
            // button at x = 500, the text may reach 484.
            EXPECT_LE(t.x + t.w, b.x - 16) << "the caption ends clear of its switch";
        }
    }
}

TEST(SettingPanelTest, TheChineseSaveNotesBreakBetweenWords) {
    // Each note as its lines should read: a clause to a line, none broken inside a phrase.
    const struct {
        const char* key;
        std::vector<std::string> lines;
    } notes[] = {
        {"LABEL_Setting_NotProtected", {"空间不足时浏览器可能清除存档：", "请不时用“复制存档”留一份。"}},
        {"LABEL_Setting_Unsupported", {"这个浏览器不保证保留你的存档：", "请不时用“复制存档”留一份。"}},
        {"LABEL_Setting_Protected", {"你的存档受到保护，浏览器不会清除它。"}},
    };
    PrefMap save;
    Launch game(&save);
    // The launch starts in English, so the language is changed before the panel opens and the note
    // is read.
    game.Ctx().loc.SetLanguage("zh");
    game.OpenSettings();
    auto* note = As<ui::Label>(game.Settings()->Find("frame/protection"));
    ASSERT_NE(note, nullptr);
    for (const auto& n : notes) {
        SCOPED_TRACE(n.key);
        // Puts all three texts through the same label, so each is broken at the width the panel
        // really gives it.
        note->SetKey(n.key);
        EXPECT_EQ(note->Lines(), n.lines);
    }
}

// A reload builds a new scene within the launch, while the second launch starts again from the
// save alone. Both must show the same switches.
TEST(SettingPanelTest, SwitchesSurviveAReloadAndARestart) {
    PrefMap save;
    {
        Launch game(&save);
        game.OpenSettings();
        game.Do("tap ButtonSound");
        game.Do("tap ButtonVibration");
        game.Do("tap ButtonBattery");
        game.Do("tap ButtonLanguage");
        game.Do("reload");
        game.OpenSettings();
        EXPECT_FALSE(game.Settings()->Shown().SoundIcon.visible);
        EXPECT_EQ(game.Settings()->Shown().soundRowIcon.spriteName, "icon_sound_off");
        EXPECT_FALSE(game.Settings()->Shown().VibrationIcon.visible);
        EXPECT_TRUE(game.Settings()->Shown().BatteryIcon.visible);
        EXPECT_EQ(game.Dump()["language"], "zh");
        // Quits before the scope ends, so the first launch is gone when the second one opens the
        // save.
        game.app->Quit();
    }
    // Launched with the default language en, so the Chinese seen below can come only from the
    // save.
    Launch again(&save);
    EXPECT_EQ(again.Dump()["language"], "zh") << "the chosen language is kept between starts";
    again.OpenSettings();
    EXPECT_FALSE(again.Settings()->Shown().SoundIcon.visible);
    EXPECT_FALSE(again.Settings()->Shown().VibrationIcon.visible);
    EXPECT_EQ(again.Settings()->Shown().languageLabel.text, "简体中文");
}

// Labels made from a localised word and a figure follow a switch too, both ways: the board's level,
// the best score, and the captions of the dialogs that are open.
TEST(SettingPanelTest, LabelsMadeFromLocalisedWordsFollowALanguageSwitch) {
    PrefMap save;
    Launch game(&save);
    game.Do("set QIM_PLAYER_LEVEL 5");
    game.Do("set HIGHSCORE 420");
    game.Do("reload");
    GameContext& ctx = game.Ctx();
    // A lambda, like the one after it, because the words must be looked up again after each
    // switch; a stored list would keep the old language.
    auto expected = [&] {
        return std::vector<std::string>{ctx.loc.Get("LABEL_Grade") + " 5", ctx.loc.Get("LABEL_TOP") + " 420"};
    };
    auto shown = [&] {
        return std::vector<std::string>{ctx.Merge().Labels().playerLevelLabel, ctx.Score().TopScoreLabel()};
    };
    EXPECT_EQ(shown(), expected());
    const std::vector<std::string> english = shown();
    game.OpenSettings();
    game.Do("tap ButtonLanguage");
    ASSERT_EQ(ctx.loc.Language(), "zh");
    EXPECT_EQ(shown(), expected());
    // Without this, labels and lookups that both stayed English would still agree.
    EXPECT_NE(shown(), english);
    game.Do("tap ButtonLanguage");
    EXPECT_EQ(shown(), english) << "and back";

    // A dialog open while the language changes.
    auto* dialogs = dynamic_cast<BoardDialogs*>(MergeScreenOf(ctx)->dialogs);
    ASSERT_NE(dialogs, nullptr);
    dialogs->ShowAdsUpgradePanel(9);
    game.Do("wait 0.3");
    const std::string front = dialogs->AdUpgrade().Shown().frontLevel;
    ASSERT_TRUE(ctx.loc.SetLanguage("zh"));
    // This caption joins word and figure without a space, unlike the board's level label.
    EXPECT_EQ(dialogs->AdUpgrade().Shown().frontLevel, ctx.loc.Get("LABEL_Grade") + "9");
    EXPECT_NE(dialogs->AdUpgrade().Shown().frontLevel, front);
}

TEST(SettingPanelTest, LanguageButtonSwitchesBetweenEnglishAndChinese) {
    PrefMap save;
    Launch game(&save);
    game.OpenSettings();
    const auto name = [&] { return game.Settings()->Shown().languageLabel; };
    EXPECT_EQ(name().text, "English");
    game.Do("tap ButtonLanguage");
    EXPECT_EQ(game.Ctx().loc.Language(), "zh");
    EXPECT_EQ(name().text, "简体中文") << "labels follow at once";
    EXPECT_EQ(save[SettingPanel::LANGUAGE_KEY], "zh");
    game.Do("tap ButtonLanguage");
    EXPECT_EQ(game.Ctx().loc.Language(), "en");
    EXPECT_EQ(name().text, "English");

    // From simplified Chinese the first press gives English.
    game.Ctx().loc.LoadLanguage("zh-CN", R"({"LABEL_Language_Name": "简体中文"})");
    // Only the language's own name is loaded for zh-CN, which is enough for it to be chosen.
    ASSERT_TRUE(game.Ctx().loc.SetLanguage("zh-CN"));
    // zh-CN counts as Chinese for the button, so the press leads to English and not to zh.
    game.Do("tap ButtonLanguage");
    EXPECT_EQ(game.Ctx().loc.Language(), "en");
}

TEST(SettingPanelTest, ADeviceInChineseStartsInChineseUntilThePlayerChooses) {
    PrefMap save;
    {
        Launch game(&save, "headless", "zh-CN");
        EXPECT_EQ(game.Dump()["language"], "zh");
        game.OpenSettings();
        game.Do("tap ButtonLanguage");
        game.app->Quit();
    }
    // The same device language is given again, so English can come only from the choice stored by
    // the press.
    Launch again(&save, "headless", "zh-CN");
    EXPECT_EQ(again.Dump()["language"], "en") << "the stored choice wins over the device";
}

TEST(SettingPanelTest, CloseHidesItAndShowsTheBoard) {
    PrefMap save;
    Launch game(&save);
    game.OpenSettings();
    game.Do("tap ButtonClose");
    EXPECT_FALSE(game.DialogOpen("SettingPanel"));
    EXPECT_TRUE(game.DialogOpen("MergePanel"));
    // Fails returns the error text of the refused command; finding the word shows that the tap was
    // refused because the button is hidden.
    EXPECT_NE(game.Fails("tap ButtonSound").find("hidden"), std::string::npos);
}

TEST(StartPanelTest, UpOnlyOnTheFirstSceneOfABrowserStart) {
    PrefMap save;
    {
        Launch headless(&save);
        EXPECT_FALSE(headless.DialogOpen("StartPanel")) << "scripted sessions start on the board";
    }
    // Both launches use the same save and language, so the platform kind is what differs between
    // them.
    Launch web(&save, "web");
    EXPECT_TRUE(web.DialogOpen("StartPanel"));
    EXPECT_TRUE(web.Ctx().ui->TapTarget("ButtonCharacter"));
    EXPECT_FALSE(web.Ctx().ui->TapTarget("BuyPlaneClick")) << "the board under the title takes no presses";
    web.Do("reload");
    EXPECT_FALSE(web.DialogOpen("StartPanel")) << "a run's reload goes straight back to the board";
}

TEST(StartPanelTest, OnATallOrWideWindowTheTitleHidesAndHoldsTheBoardsButtonsPastTheDesignsEdge) {
    // A tall phone shows more than the 720 x 1280 design: the board lays its mode buttons out past
    // the design's bottom, where the title's background is drawn too.
    for (const auto& [w, h] : {std::pair{390, 844}, {360, 960}, {1280, 800}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // Declared before the session, whose platform services point to it, and so destroyed after
        // it. A window of 390 x 844 is 2.16 times as tall as wide against 1.78 for the design, and
        // 1280 x 800 is wider than tall.
        ScreenArea area = ScreenArea::ForWindow(w, h, 0, 0);
        testing::GameSession web({.platformKind = "web",
                                  .warmup = 0.2,
                                  .platform = [&area](PlatformServices& p) { p.screen = &area; }});
        ASSERT_TRUE(web.DialogOpen("StartPanel"));
        for (const char* under :
             {"ButtonPlayGameLevel", "ButtonPlayEndless", "ButtonPlayBattle", "BuyPlaneClick"}) {
            EXPECT_FALSE(web.Ctx().ui->TapTarget(under)) << under << " takes no press under the title";
            const auto buttons = web.Dump()["buttons"];
            EXPECT_EQ(std::find(buttons.begin(), buttons.end(), under), buttons.end()) << under;
        }
        // A finger where the Level button lies, under the title, starts nothing.
        const auto* button = As<ui::Widget>(web.Ctx().Ui().Find("ButtonPlayGameLevel"));
        ASSERT_NE(button, nullptr);
        const ui::Rect level = button->ScreenRect();
        const std::string at =
            std::to_string(level.x + level.w / 2) + " " + std::to_string(level.y + level.h / 2);
        // Pressed by coordinates, because a tap by name would be refused with an error before
        // reaching the screen.
        web.Do("press " + at);
        web.Do("release " + at);
        web.Do("wait 0.5");
        EXPECT_EQ(web.Dump()["state"], "Prepare");
        EXPECT_TRUE(web.DialogOpen("StartPanel"));
    }
}

TEST(StartPanelTest, PlayLeadsToTheBoardAndTheGearToTheSettings) {
    PrefMap save;
    Launch game(&save, "web");
    game.Do("tap ButtonSetting");
    EXPECT_FALSE(game.DialogOpen("StartPanel"));
    EXPECT_TRUE(game.DialogOpen("SettingPanel"));
    // Closing the settings leads to the board, not back to the title they were opened from, so the
    // title is shown directly for the second half.
    game.Do("tap ButtonClose");
    EXPECT_TRUE(game.DialogOpen("MergePanel"));

    game.Start()->Show();
    game.Do("wait 0.1");
    game.Do("tap ButtonCharacter");
    EXPECT_FALSE(game.DialogOpen("StartPanel"));
    EXPECT_TRUE(game.DialogOpen("MergePanel"));
    // Every tap on those buttons was heard.
    int clicks = 0;
    for (const char* s : {"button1", "button2", "button3"}) clicks += game.device.audio.CountOf(s);
    // The three taps are the gear, the close button and ButtonCharacter; which of the three click
    // sounds each one plays does not matter.
    EXPECT_EQ(clicks, 3);
}

TEST(TapCommandTest, UnknownOrHiddenNamesAreErrors) {
    PrefMap save;
    Launch game(&save);
    EXPECT_NE(game.Fails("tap NoSuchButton").find("no button or widget"), std::string::npos);
    EXPECT_NE(game.Fails("tap BtnUnPause").find("hidden"), std::string::npos);
    // Both a missing name and a second name get the same message about the number of arguments.
    EXPECT_NE(game.Fails("tap").find("takes one"), std::string::npos);
    EXPECT_NE(game.Fails("tap A B").find("takes one"), std::string::npos);

    // Through the command line as well: the error names the line and the exit status is 2.
    std::istringstream script("dump\ntap NoSuchButton\ndump\n");
    std::ostringstream err;
    EXPECT_EQ(game.driver->Run(script, err), 2);
    EXPECT_NE(err.str().find("line 2"), std::string::npos);
}

TEST(TapCommandTest, DumpNamesTheLastToast) {
    PrefMap save;
    Launch game(&save);
    EXPECT_TRUE(game.Dump()["toast"].is_null());
    auto* tip = game.Ctx().ui->Add<MsgTip>(game.Ctx(), "testTip");
    tip->ShowToast("LABEL_Toast_Full");
    game.Do("wait 3");
    EXPECT_EQ(game.Dump()["toast"], "LABEL_Toast_Full") << "the key, even after the toast has gone";
    game.Do("reload");
    EXPECT_TRUE(game.Dump()["toast"].is_null()) << "a new scene has shown none";
}

// --------------------------------------------------------------------------------------------

TEST(LevelStarTest, SettingTheSameStateDoesNotReplayThePop) {
    PrefMap save;
    Launch game(&save);
    auto* star = game.Ctx().ui->Add<LevelStar>(game.Ctx());
    EXPECT_FALSE(star->starShow->ActiveSelf());
    // The first argument is the state and the second asks for the pop; a star that is already in
    // that state is left alone.
    star->SetStar(false, true);
    EXPECT_FALSE(star->ScaleTween().Playing()) << "already dark: nothing happens";
    star->SetStar(true, true);
    EXPECT_TRUE(star->starShow->ActiveSelf());
    EXPECT_TRUE(star->ScaleTween().Playing());
    // The scale must be at the tween's starting value right after the call, before any time
    // passes; otherwise the star would first show at its old size.
    EXPECT_FLOAT_EQ(star->starShow->localScale.x, star->ScaleTween().from.x) << "from the beginning";
    game.Do("wait 1");
    EXPECT_FALSE(star->ScaleTween().Playing());
    EXPECT_FLOAT_EQ(star->starShow->localScale.x, 1);
    star->SetStar(true, true);
    EXPECT_FALSE(star->ScaleTween().Playing()) << "already lit: no replay";
    // Put out first, so that the next call is a real change from dark to lit and only its second
    // argument can keep the pop away.
    star->SetStar(false, false);
    EXPECT_FALSE(star->starShow->ActiveSelf());
    star->SetStar(true, false);
    EXPECT_TRUE(star->starShow->ActiveSelf());
    EXPECT_FALSE(star->ScaleTween().Playing()) << "no animation asked";
}

}  // namespace
}  // namespace mr

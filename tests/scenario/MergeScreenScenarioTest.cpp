// The merge screen's controls played through the headless driver: the buy button, the balances and
// level bar, the mode buttons with their locks and daily plays, and the navigation buttons.
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameManager.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergeStatics.h"
#include "merge/board/BoardIncome.h"
#include "merge/dialogs/BoardDialogs.h"
#include "merge/screen/BuyRow.h"
#include "merge/screen/MergeScreenControls.h"
#include "merge/screen/ModeButtons.h"
#include "merge/screen/NavButtons.h"
#include "merge/screen/TopBar.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/SDKManager.h"
#include "support/GameSession.h"
#include "ui/Label.h"

namespace mr {
namespace {

// One launch of the game on a store that starts with the given values, driven by the driver's commands.
struct Screen : testing::GameSession {
    // The seed is in the store before the launch, so the game reads these values as if an earlier
    // session had saved them. A key left out of the seed takes the game's own default, which is
    // why several tests can count on a first unit and full daily plays.
    explicit Screen(PrefMap seed = {}, bool reducedMotion = false)
        : GameSession({.seedValues = std::move(seed), .reducedMotion = reducedMotion, .warmup = 0.1}) {}
    GameContext& Ctx() { return app->Context(); }
    MergeDataManager& Data() { return Ctx().mergeData; }
    LevelDataManager& Levels() { return Ctx().levelData; }
    // The controls are found by name on each call instead of being kept, so a call made after
    // "reload" reaches the new board. A test that holds the returned reference must not reload
    // while it uses it.
    MergeScreenControls& Controls() {
        auto* c = As<MergeScreenControls>(MergeScreenOf(Ctx())->Find("MergeScreenControls"));
        EXPECT_NE(c, nullptr) << "the merge screen has its controls";
        return *c;
    }
    // The count runs from the launch and does not restart between commands, so a test compares
    // running totals.
    int Sounds(const std::string& name) const { return device.audio.CountOf(name); }
    // The last toast shown, or "" for none.
    std::string Toast() {
        // With no toast the dump holds a JSON null, and get<std::string>() throws on null, so the
        // null is tested first.
        const auto t = Dump()["toast"];
        return t.is_null() ? "" : t.get<std::string>();
    }
};

// The balance is written over an entry for the same key in the extra values, so the first argument
// wins. Stored values are text, hence the conversion.
PrefMap Coins(int64_t coins, PrefMap more = {}) {
    more[MergeDataManager::KEY_PLAYER_COIN] = std::to_string(coins);
    return more;
}

// ---------------------------------------------------------------- buying

TEST(MergeScreenScenarioTest, BuyButtonSellsAtRisingPricesUntilTheBoardIsFull) {
    // The three purchases cost 333 in total, which leaves 667. That is more than the fourth price
    // of 139, so the refusal at the end can come from the full board and not from the balance.
    Screen s(Coins(1000));
    // Level 1 starts at 100 and each purchase adds 3 x (purchases so far) + 10.
    const int64_t prices[] = {100, 110, 123};
    // The expected balance is kept here, apart from the game's own, and goes down by the listed
    // price after each tap.
    int64_t coins = 1000;
    for (int i = 0; i < 3; ++i) {
        // The dump is a snapshot. The price is checked on the one taken before the tap, then a new
        // one is taken to see the effect.
        auto d = s.Dump();
        ASSERT_EQ(d["buyLevel"], 1);
        ASSERT_EQ(d["buyPrice"], prices[i]) << "purchase " << i;
        EXPECT_EQ(s.Controls().Buy().Shown().price, std::to_string(prices[i]));
        s.Do("tap BuyPlaneClick");
        coins -= prices[i];
        d = s.Dump();
        EXPECT_EQ(d["coins"], coins);
        // Place 0 already holds the starting unit, so purchases 0, 1 and 2 land on places 1, 2 and
        // 3 and leave no open place.
        EXPECT_EQ(d["places"][i + 1], nlohmann::json({{"unit", 1}})) << "on the first empty place";
        // The purchase counts are indexed from 0, so index 0 belongs to level 1.
        EXPECT_EQ(s.Data().GetPriceCoinCount(0), i + 1);
    }
    EXPECT_EQ(s.Sounds("mergeBuy"), 3);
    // The price after the third purchase follows the same rule: 123 + 3 x 2 + 10 = 139.
    EXPECT_EQ(s.Dump()["buyPrice"], 139);
    EXPECT_EQ(s.Controls().Top().Shown().coins, "667");

    // Full: a wrong-button sound and the toast; nothing paid, no price or count change.
    s.Do("tap BuyPlaneClick");
    // Coins, price and purchase count are compared with their values before the tap, because a
    // refusal must leave the three of them alone.
    const auto d = s.Dump();
    EXPECT_EQ(d["coins"], coins);
    EXPECT_EQ(d["buyPrice"], 139);
    EXPECT_EQ(s.Data().GetPriceCoinCount(0), 3);
    EXPECT_EQ(d["toast"], "LABEL_Toast_Full");
    EXPECT_EQ(s.Sounds("buttonWrong"), 1);
    EXPECT_EQ(s.Sounds("mergeBuy"), 3);
    EXPECT_EQ(s.Ctx().process.Get<MergeStatics>().showAdsUpgradeCharInt, 2)
        << "purchases that left a place free count; the one that filled the board and the refusal do not";
}

// The cases stand on both sides of the price of 100: 99 is one short, 0 is the empty balance, and
// exactly 100 buys and leaves 0.
TEST(MergeScreenScenarioTest, TooFewCoinsOnlyToastsAndExactlyThePriceBuys) {
    struct Case {
        int64_t coins;
        bool buys;
    } cases[] = {{99, false}, {0, false}, {100, true}};
    for (const auto& c : cases) {
        // A fresh launch for each case starts the toast and the sound counts from nothing, so a
        // refusal in one case cannot show up in the next.
        Screen s(Coins(c.coins));
        s.Do("tap BuyPlaneClick");
        const auto d = s.Dump();
        EXPECT_EQ(d["coins"], c.buys ? 0 : c.coins) << c.coins;
        // An empty place is null in the dump. Place 1 is the first one free beside the starting
        // unit, so it stays null exactly when the purchase was refused.
        EXPECT_EQ(d["places"][1].is_null(), !c.buys) << c.coins;
        EXPECT_EQ(d["buyPrice"], c.buys ? 110 : 100) << c.coins;
        EXPECT_EQ(s.Toast(), c.buys ? "" : "LABEL_Toast_Gold_Not") << c.coins;
        EXPECT_EQ(s.Sounds("buttonWrong"), 0) << "a refusal for coins is the toast alone";
    }
}

// The first pair of cases sits around a price of 100 and the second pair around 1500, where 1499
// is one coin short. The icon and the price follow the level on sale alone; the balance changes
// just the lock look.
TEST(MergeScreenScenarioTest, BuyButtonLooksFollowTheBalanceAndTheLevelOnSale) {
    struct Case {
        int64_t coins;
        int unlockLevel;
        const char* icon;
        const char* price;
        bool locked;
    } cases[] = {
        {200, 1, "char_001", "100", false},
        {99, 1, "char_001", "100", true},
        // With level 10 reached the button sells level 2 for 1500 (the store's rule).
        {1499, 10, "char_002", "1.50k", true},
        {1500, 10, "char_002", "1.50k", false},
    };
    for (const auto& c : cases) {
        Screen s(Coins(c.coins, {{MergeDataManager::KEY_UNLOCK_PLANE_LEVEL, std::to_string(c.unlockLevel)}}));
        // The view is read straight after the launch with no tap before it, so the look must come
        // from the first showing of the screen.
        const BuyRow::View k = s.Controls().Buy().Shown();
        EXPECT_EQ(k.unit, c.icon) << c.coins;
        EXPECT_EQ(k.price, c.price) << c.coins;
        EXPECT_EQ(k.lockLook, c.locked) << c.coins;
        // The two looks are separate flags, so both are checked: a button that showed both or
        // neither would pass a check of one.
        EXPECT_EQ(k.unlockLook, !c.locked) << c.coins;
    }
}

// The start of 90 coins is 10 short of the first price, so a single payment of 20 is enough to
// change the button's look.
TEST(MergeScreenScenarioTest, IncomeTicksUnlockTheBuyButtonAndRefreshTheCoinLabel) {
    Screen s(Coins(90));
    MergeScreenControls& k = s.Controls();
    EXPECT_TRUE(k.Buy().Shown().lockLook);
    EXPECT_EQ(k.Top().Shown().coins, "90");
    // The rate is the starting unit's pay spread over its period: 20 coins / 5 s = 4 a second.
    EXPECT_EQ(k.Top().Shown().income, "+4/s");
    // Twelve seconds are long enough for two payments, which would give 90 + 2 x 20 = 130. One
    // payment already gives 110 and passes the bound below, so the test does not hang on the exact
    // moment of a tick.
    s.Do("wait 12");
    const int64_t coins = s.Dump()["coins"];
    ASSERT_GE(coins, 100) << "the level-1 unit pays 20 coins every 5 s";
    EXPECT_EQ(k.Top().Shown().coins, std::to_string(coins));
    // Nothing was tapped or shown again since the first look, so the income itself must have
    // refreshed the button.
    EXPECT_TRUE(k.Buy().Shown().unlockLook);
    EXPECT_FALSE(k.Buy().Shown().lockLook);
}

TEST(MergeScreenScenarioTest, AdUpgradeIsOfferedOnEveryFifthPurchaseOnceTheConditionsHold) {
    // Level 8 reached and the three lowest levels made dear, so the button sells level 4 (8 - 4),
    // which is within six levels of the top.
    PrefMap seed = Coins(10000000, {{MergeDataManager::KEY_UNLOCK_PLANE_LEVEL, "8"},
                                    {LevelDataManager::KEY_GAME_LEVEL, "6"},
                                    {MergeDataManager::PriceCoinKey(0), "900000"},
                                    {MergeDataManager::PriceCoinKey(1), "900000"},
                                    {MergeDataManager::PriceCoinKey(2), "900000"},
                                    {BoardUnits::KEY_LIST_PLANES, R"({"listPlanes":[],"listBoxes":[]})"}});
    // The seeded board is empty, so here the first free place is 0 and not 1, and the purchase
    // leaves places free.
    Screen s(seed);
    s.Do("ad success");
    const int level = s.Dump()["buyLevel"];
    // The offer depends on the level on sale, so the test stops here if the seeded prices lead to
    // another one. Level 4 is 8 - 4 = 4 levels below the top, inside the limit of six.
    ASSERT_EQ(level, 4);
    s.Do("tap BuyPlaneClick");
    EXPECT_TRUE(s.DialogOpen("adsUpgradeCharPanel")) << "counter 0 and a video ready: the offer comes first";
    EXPECT_TRUE(s.Dump()["places"][0].is_null()) << "nothing is bought yet";
    // The counter moves when the offer is shown, not when it is accepted.
    EXPECT_EQ(s.Ctx().process.Get<MergeStatics>().showAdsUpgradeCharInt, 1);
    // The offer is closed without taking it. Since the counter already stands at 1, the next tap
    // does not bring the offer back but buys with coins.
    s.Do("tap HideAdsUpgradePanel");
    s.Do("tap BuyPlaneClick");
    EXPECT_FALSE(s.DialogOpen("adsUpgradeCharPanel")) << "counter 1: a plain purchase";
    EXPECT_EQ(s.Dump()["places"][0], nlohmann::json({{"unit", level}}));
}

// ---------------------------------------------------------------- balances and level

TEST(MergeScreenScenarioTest, TopBarShowsShortBalancesAndTheLevelProgress) {
    // 1234567 coins are 1.234567 million, shown with two decimals as 1.23m; 45 gems are too few to
    // be shortened.
    Screen s(Coins(1234567, {{MergeDataManager::KEY_PLAYER_GEM, "45"},
                             {MergeDataManager::KEY_PLAYER_LEVEL, "2"},
                             {MergeDataManager::KEY_PLAYER_EXP, "11"}}));
    const TopBar::View top = s.Controls().Top().Shown();
    EXPECT_EQ(top.coins, "1.23m");
    EXPECT_EQ(top.gems, "45");
    EXPECT_EQ(top.playerLevel, "Lv. 2");
    // Level 2 runs from 5 to 20 experience: 11 is 6 of 15.
    EXPECT_FLOAT_EQ(top.progress, 6.0f / 15.0f);
    const NavButtons::View nav = s.Controls().Nav().Shown();
    EXPECT_TRUE(nav.luckyDot) << "45 gems pay for a spin";
    EXPECT_TRUE(nav.luckyPulsing);
}

// LevelProgress is called without a launch, because it works from its two arguments alone. It
// takes the level as given and does not work it out from the experience, so the two can disagree,
// as with 999 experience at level 1.
TEST(MergeScreenScenarioTest, LevelProgressCoversEveryLevelAndClampsStrayValues) {
    // Experience is measured from the start of the level: 4 of level 1's 5 points give 0.8, and 70
    // is 5 points into level 4, which starts at 65 and is 135 wide. Experience below the level's
    // start gives 0 and above its end gives 1. Level 0 counts as empty, while levels 31 and 99
    // count as full even with no experience.
    struct Case {
        int64_t exp;
        int level;
        float progress;
    } cases[] = {{0, 1, 0},   {4, 1, 0.8f}, {5, 2, 0}, {20, 3, 0}, {70, 4, 5.0f / 135},
                 {-10, 1, 0}, {999, 1, 1},  {0, 0, 0}, {0, 31, 1}, {0, 99, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(TopBar::LevelProgress(c.exp, c.level), c.progress) << c.exp << " " << c.level;
}

TEST(MergeScreenScenarioTest, LuckyDotAndSkillAnimationFollowGemsAndSkillPoints) {
    // 29 gems are one below the price of a spin, so the single gem added below crosses the limit.
    Screen s(Coins(0, {{MergeDataManager::KEY_PLAYER_GEM, "29"}}));
    const NavButtons& k = s.Controls().Nav();
    EXPECT_FALSE(k.Shown().luckyDot);
    EXPECT_FALSE(k.Shown().luckyPulsing);
    EXPECT_FALSE(k.Shown().skillPulsing);
    // The gem goes through the balances, and the dot and its pulsing follow at once, without
    // showing the screen again.
    s.Ctx().mergeManager->Balances().UpdateGem(1);
    EXPECT_TRUE(k.Shown().luckyDot) << "30 gems: one paid spin";
    EXPECT_TRUE(k.Shown().luckyPulsing);
    s.Levels().SetSkillPoint(2);
    // The skill points were set directly in the level data, so the screen is shown again before
    // the button is read.
    MergeScreenOf(s.Ctx())->Show();
    EXPECT_TRUE(k.Shown().skillPulsing);
    EXPECT_EQ(k.Shown().autoMergeSprite, "hecheng_en");
}

// ---------------------------------------------------------------- mode buttons

TEST(MergeScreenScenarioTest, ModeButtonsUnlockPastTheirLevelsAndRefuseWhileLocked) {
    // A mode opens once its level has been passed, so the game level must be above it: Battle
    // (level 2) opens at 3 and Endless (level 4) at 5. Levels 2 and 4 are the last locked ones.
    struct Case {
        int gameLevel;
        bool endless, battle;
    } cases[] = {{1, false, false}, {2, false, false}, {3, false, true}, {4, false, true}, {5, true, true}};
    for (const auto& c : cases) {
        Screen s(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, std::to_string(c.gameLevel)}});
        const ModeButtons::View k = s.Controls().Modes().Shown();
        EXPECT_EQ(k.endless.unlockedLook, c.endless) << c.gameLevel;
        EXPECT_EQ(k.endless.lockedLook, !c.endless) << c.gameLevel;
        EXPECT_EQ(k.battle.unlockedLook, c.battle) << c.gameLevel;
        EXPECT_EQ(k.battle.lockedLook, !c.battle) << c.gameLevel;
        EXPECT_EQ(k.level, "Level " + std::to_string(c.gameLevel));
        EXPECT_EQ(k.endless.lockText, "Pass level 4");
        EXPECT_EQ(k.battle.lockText, "Pass level 2");
        // The button is tapped just while it is locked, since an open one would start a run and
        // hide the board that the next check needs.
        if (!c.endless) {
            s.Do("tap ButtonPlayEndless");
            EXPECT_EQ(s.Dump()["state"], "Prepare");
            // 3 is the full daily allowance for Endless, so the refused tap has taken no play.
            EXPECT_EQ(s.Levels().TodayEndlessPlayNum(), 3);
        }
        if (!c.battle) {
            s.Do("tap ButtonPlayBattle");
            EXPECT_EQ(s.Dump()["state"], "Prepare");
            EXPECT_EQ(s.Levels().TodayBattlePlayNum(), 5);
        }
        // The bools add up to the number of locked buttons tapped: 2 at levels 1 and 2, 1 at
        // levels 3 and 4, and 0 at level 5.
        EXPECT_EQ(s.Sounds("buttonWrong"), !c.endless + !c.battle) << c.gameLevel;
    }
}

TEST(MergeScreenScenarioTest, ALockedModeRefusesWithTheToastOfWhatOpensIt) {
    struct Case {
        int gameLevel;
        const char* language;
        const char *tap, *key, *text;
    } cases[] = {
        {1, "en", "ButtonPlayEndless", "LABEL_Toast_Endless_Locked", "Pass level 4 to unlock Endless"},
        {4, "en", "ButtonPlayEndless", "LABEL_Toast_Endless_Locked", "Pass level 4 to unlock Endless"},
        {2, "en", "ButtonPlayBattle", "LABEL_Toast_Battle_Locked", "Pass level 2 to unlock Battle"},
        {1, "zh", "ButtonPlayEndless", "LABEL_Toast_Endless_Locked", "通过第4关解锁无尽模式"},
        {1, "zh", "ButtonPlayBattle", "LABEL_Toast_Battle_Locked", "通过第2关解锁对战"},
    };
    for (const Case& c : cases) {
        // The cases share the same checks, so the trace tells which of them failed.
        SCOPED_TRACE(std::string(c.tap) + " at level " + std::to_string(c.gameLevel) + " in " + c.language);
        // The session is built directly here because Screen's constructor has no argument for the
        // language.
        testing::GameSession s(
            {.seedValues = {{LevelDataManager::KEY_GAME_LEVEL, std::to_string(c.gameLevel)}},
             .language = c.language,
             .warmup = 0.1});
        s.Do(std::string("tap ") + c.tap);
        EXPECT_EQ(s.device.audio.CountOf("buttonWrong"), 1);
        // The dump gives the toast's key, which is the same in each language; the label below
        // gives the translated text. Checking both tells a wrong toast from a wrong translation.
        EXPECT_EQ(s.Dump()["toast"], c.key);
        const auto* toast = As<ui::Label>(MergeScreenOf(s.Ctx())->Find("toastTip"));
        ASSERT_NE(toast, nullptr);
        EXPECT_TRUE(toast->Visible());
        EXPECT_EQ(toast->Text(), c.text);
        EXPECT_EQ(s.Dump()["state"], "Prepare") << "no run starts";
    }
}

TEST(MergeScreenScenarioTest, LevelButtonStartsARunInLevelMode) {
    Screen s(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "7"}});
    // Another mode is chosen first, so that "Level" in the dump can only come from the button and
    // not from a mode left as it was.
    s.Ctx().gameManager->ChooseMode(GameMode::Battle);
    s.Do("tap ButtonPlayGameLevel");
    const auto d = s.Dump();
    EXPECT_EQ(d["state"], "Playing");
    EXPECT_EQ(d["mode"], "Level");
    EXPECT_FALSE(s.DialogOpen("MergePanel")) << "the board hides while the run is on";
    // A level run is not limited by the day, so both allowances stay full.
    EXPECT_EQ(s.Levels().TodayEndlessPlayNum(), 3);
    EXPECT_EQ(s.Levels().TodayBattlePlayNum(), 5);
}

TEST(MergeScreenScenarioTest, LimitedModesTakeADailyPlayAndShowWhatIsLeft) {
    struct Case {
        const char* handler;
        const char* mode;
        const char* before;
        const char* after;
    } cases[] = {{"ButtonPlayEndless", "Endless", "3/3", "2/3"},
                 {"ButtonPlayBattle", "Battle", "5/5", "4/5"}};
    for (const auto& c : cases) {
        // Level 6 is past both locks, so the daily plays alone decide whether the mode starts.
        Screen s(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
        const bool endless = std::string(c.mode) == "Endless";
        // The lambda asks for the controls on each call, so the same check works on the board
        // built by the reload.
        auto count = [&] {
            const ModeButtons::View k = s.Controls().Modes().Shown();
            return endless ? k.endless.plays : k.battle.plays;
        };
        EXPECT_EQ(count(), c.before);
        s.Do(std::string("tap ") + c.handler);
        const auto d = s.Dump();
        EXPECT_EQ(d["mode"], c.mode);
        EXPECT_FALSE(s.DialogOpen("MergePanel")) << "the run has begun (Battle searches for a rival first)";
        // Battle stays in Prepare while it looks for a rival, so the state alone does not show
        // that the tap was accepted. The hidden board and the lower count do: the play is taken at
        // the tap, before a rival is found.
        EXPECT_EQ(d["state"], endless ? "Playing" : "Prepare");
        EXPECT_EQ(count(), c.after);
        // The count is stored: the next board shows it.
        s.Do("reload");
        EXPECT_EQ(count(), c.after);
    }
}

TEST(MergeScreenScenarioTest, NoPlaysLeftOffersTheTicketDialogOnlyWithAVideo) {
    for (const bool video : {true, false}) {
        Screen s(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
        // The day's plays are used up (set after the start: a first start is a new day).
        s.Levels().SetTodayEndlessPlayNum(0);
        s.Levels().SetTodayBattlePlayNum(0);
        // The plays were changed directly in the data, so the screen is shown again to bring the
        // buttons to 0/3 and 0/5.
        MergeScreenOf(s.Ctx())->Show();
        s.Do(video ? "ad success" : "ad none");
        EXPECT_EQ(s.Controls().Modes().Shown().endless.plays, "0/3");
        EXPECT_EQ(s.Controls().Modes().Shown().battle.plays, "0/5");
        s.Do("tap ButtonPlayEndless");
        EXPECT_EQ(s.DialogOpen("adsGetTicketPanel"), video);
        EXPECT_EQ(s.Dump()["state"], "Prepare");
        // Both modes use the same dialog. It must be closed here, or the check after the Battle
        // tap would see the one that Endless opened.
        if (video) s.Do("tap HideAdsGetTicketPanel");
        s.Do("tap ButtonPlayBattle");
        EXPECT_EQ(s.DialogOpen("adsGetTicketPanel"), video);
        // Without a video both taps end in the refusal sound; with one, both open the dialog
        // silently.
        EXPECT_EQ(s.Sounds("buttonWrong"), video ? 0 : 2);
        // Opening the dialog grants nothing and the refused tap takes nothing, so the count stays
        // at 0 and does not fall below it.
        EXPECT_EQ(s.Levels().TodayEndlessPlayNum(), 0);
        EXPECT_EQ(s.Levels().TodayBattlePlayNum(), 0);
    }
}

TEST(MergeScreenScenarioTest, BattleWithoutNetworkToastsAndKeepsThePlay) {
    Screen s(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    // The network goes away after the launch, so the tap must look at the connection as it is at
    // that moment.
    s.device.online = false;
    s.Do("tap ButtonPlayBattle");
    EXPECT_EQ(s.Toast(), "LABEL_Network_NotReachable");
    // The full count shows that the network is checked before a play is taken.
    EXPECT_EQ(s.Levels().TodayBattlePlayNum(), 5);
    EXPECT_EQ(s.Dump()["state"], "Prepare");
    EXPECT_EQ(s.Controls().Modes().Shown().battle.plays, "5/5");
    // The device is still offline here, in the same session, so the Battle refusal must also have
    // left the board ready for another tap.
    s.Do("tap ButtonPlayEndless");
    EXPECT_EQ(s.Dump()["mode"], "Endless") << "Endless needs no network";
}

// ---------------------------------------------------------------- navigation and boosts

TEST(MergeScreenScenarioTest, NavigationButtonsRouteToTheirScreens) {
    Screen s;
    const NavButtons& k = s.Controls().Nav();
    // The game service's screen opens over the board, which stays behind it.
    EXPECT_FALSE(k.Shown().rankLocked);
    // The leaderboard is tested apart from the routes below because it leaves the board open,
    // while those screens replace it.
    s.Do("tap ButtonLeaderboard");
    EXPECT_TRUE(s.DialogOpen("LeaderboardPanel"));
    EXPECT_TRUE(s.DialogOpen("MergePanel")) << "the board stays";
    s.Do("tap ButtonCloseLeaderboard");
    EXPECT_FALSE(s.DialogOpen("LeaderboardPanel"));

    // The lock is held as a function so that it is read when its turn comes in the loop, not when
    // the table is built. The close command is part of the route because the screens do not share
    // one.
    struct Route {
        const char* handler;
        std::function<bool()> locked;
        const char* screen;
        const char* close;
    } routes[] = {
        {"ButtonCharacter", [&] { return k.Shown().characterLocked; }, "CharacterPanel", "ButtonClose"},
        {"ButtonSkill", [&] { return k.Shown().skillLocked; }, "SkillPanel", "ButtonClose"},
        {"ButtonGacha", [&] { return k.Shown().gachaLocked; }, "LuckyRollerPanel", "CloseGachaPanel"}};
    // The routes run in one session, so each has to end back on the board, where the next button
    // is.
    for (const auto& r : routes) {
        EXPECT_FALSE(r.locked()) << r.handler;
        s.Do(std::string("tap ") + r.handler);
        EXPECT_TRUE(s.DialogOpen(r.screen)) << r.handler;
        EXPECT_FALSE(s.DialogOpen("MergePanel")) << r.handler << ": the board gives way";
        s.Do(std::string("tap ") + r.close);
        EXPECT_FALSE(s.DialogOpen(r.screen)) << r.handler;
        EXPECT_TRUE(s.DialogOpen("MergePanel")) << r.handler << ": back to the board";
    }
    // The sound count covers the whole session, the leaderboard tap included.
    EXPECT_EQ(s.Sounds("buttonWrong"), 0) << "none of them refused";
    EXPECT_EQ(s.Dump()["toast"], nullptr) << "and none said it was coming";
}

TEST(MergeScreenScenarioTest, TheRankButtonWaitsForItsService) {
    Screen s;
    // A scene without the game service: the button keeps its lock and refuses.
    s.Ctx().Sdk().leaderboard = nullptr;
    // The service was removed after the launch, so the screen is shown again to let the button
    // take its locked look.
    s.Ctx().Game().MergeScreen().Show();
    s.Do("wait 0.1");
    s.Do("tap ButtonLeaderboard");
    EXPECT_EQ(s.Sounds("buttonWrong"), 1);
    EXPECT_EQ(s.Toast(), "LABEL_Coming_Soon");
    EXPECT_TRUE(s.DialogOpen("MergePanel")) << "the board stays";
    EXPECT_FALSE(s.DialogOpen("LeaderboardPanel"));
    EXPECT_TRUE(s.Controls().Nav().Shown().rankLocked);
}

TEST(MergeScreenScenarioTest, BoostAndCatalogueButtonsOpenTheirDialogs) {
    struct Case {
        const char* handler;
        const char* dialog;
    } cases[] = {{"ButtonSpeed2X", "speedUpPanel"},
                 {"ButtonAutoMerge", "aotoMergePanel"},
                 {"ButtonShowShopPanel", "shopPanel"}};
    // Each dialog gets its own launch, so no dialog left open by one case lies over the button of
    // the next. The names are matched as spelled in the table, aotoMergePanel included.
    for (const auto& c : cases) {
        Screen s;
        s.Do(std::string("tap ") + c.handler);
        EXPECT_TRUE(s.DialogOpen(c.dialog)) << c.handler;
    }
}

TEST(MergeScreenScenarioTest, CharacterButtonShowsTheCurrentCharacter) {
    // The id is stored with its leading zero and goes into the picture's name as it is: "012"
    // gives "char_012".
    Screen s(PrefMap{{GameManager::CURRENT_CHARACTER_KEY, "012"}});
    EXPECT_EQ(s.Controls().Nav().Shown().character, "char_012");
    s.Ctx().gameManager->SetCurrentCharacterIndex("bogus");
    // Setting the index changes the manager's value, and this call makes the button read it again.
    s.Controls().Nav().UpdateCurrentPlane();
    EXPECT_EQ(s.Controls().Nav().Shown().character, "char_001")
        << "an unreadable id shows the first character";
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST(MergeScreenScenarioTest, ARunningBoostShowsItsTimeOnItsButtonAndTheBoostBadge) {
    Screen s(PrefMap{{MergeDataManager::KEY_PLAYER_GEM, "50"}});
    MergeScreenControls& k = s.Controls();
    // The idle state is checked first, so the checks after the purchase prove a change.
    EXPECT_FALSE(k.Nav().SpeedUpButton().timeShown);
    EXPECT_TRUE(k.Nav().SpeedUpButton().captionShown);
    EXPECT_FALSE(k.Top().Shown().boostBadge);
    s.Do("tap ButtonSpeed2X");
    // The boost is paid with gems from the seeded 50, so the test needs no video.
    s.Do("tap ButtonSpeedUpByGem");
    s.Do("wait 0.5");
    EXPECT_TRUE(k.Nav().SpeedUpButton().timeShown);
    EXPECT_FALSE(k.Nav().SpeedUpButton().time.empty());
    EXPECT_FALSE(k.Nav().SpeedUpButton().captionShown) << "the time takes the caption's place";
    EXPECT_TRUE(k.Top().Shown().boostBadge);
    // The boost doubles the starting unit's 4 coins a second to 8.
    EXPECT_EQ(k.Top().Shown().income, "+8/s");
    // The boosts are separate, so the other button keeps its caption while this one runs.
    EXPECT_TRUE(k.Nav().AutoMergeButton().captionShown);
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST(MergeScreenScenarioTest, LessMotionKeepsTheLuckyDotButStopsThePulsing) {
    // 45 gems pay for a spin and there are skill points to spend, so with full motion both buttons
    // would pulse. Reduced motion is then the one reason for them to stand still, while the dot
    // stays because it carries the information.
    Screen s(PrefMap{{MergeDataManager::KEY_PLAYER_GEM, "45"}, {LevelDataManager::KEY_SKILL_POINT, "3"}},
             /*reducedMotion=*/true);
    EXPECT_TRUE(s.Controls().Nav().Shown().luckyDot);
    EXPECT_FALSE(s.Controls().Nav().Shown().luckyPulsing);
    EXPECT_FALSE(s.Controls().Nav().Shown().skillPulsing);
}

}  // namespace
}  // namespace mr

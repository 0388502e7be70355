// The merge screen's controls played through the headless driver: the buy button, the balances and
// level bar, the mode buttons with their locks and daily plays, and the navigation buttons.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameManager.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergeScreenControls.h"
#include "merge/MergeStatics.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/GameSession.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"
#include "ui/UiTween.h"

namespace mr {
namespace {

// One launch of the game on a store that starts with the given values, driven by the driver's commands.
struct Screen : testing::GameSession {
    explicit Screen(PrefMap seed = {}, bool reducedMotion = false)
        : GameSession({.seedValues = std::move(seed), .reducedMotion = reducedMotion, .warmup = 0.1}) {}
    GameContext& Ctx() { return app->Context(); }
    MergeDataManager& Data() { return Ctx().mergeData; }
    LevelDataManager& Levels() { return Ctx().levelData; }
    MergeScreenControls& Controls() { return *Ctx().mergeManager->mergePanel->controls; }
    int Sounds(const std::string& name) const { return device.audio.CountOf(name); }
    // The last toast shown, or "" for none.
    std::string Toast() {
        const auto t = Dump()["toast"];
        return t.is_null() ? "" : t.get<std::string>();
    }
};

PrefMap Coins(int64_t coins, PrefMap more = {}) {
    more[MergeDataManager::KEY_PLAYER_COIN] = std::to_string(coins);
    return more;
}

// ---------------------------------------------------------------- buying

TEST(MergeScreenScenarioTest, BuyButtonSellsAtRisingPricesUntilTheBoardIsFull) {
    Screen s(Coins(1000));
    // Level 1 starts at 100 and each purchase adds 3 x (purchases so far) + 10.
    const int64_t prices[] = {100, 110, 123};
    int64_t coins = 1000;
    for (int i = 0; i < 3; ++i) {
        auto d = s.Dump();
        ASSERT_EQ(d["buyLevel"], 1);
        ASSERT_EQ(d["buyPrice"], prices[i]) << "purchase " << i;
        EXPECT_EQ(s.Controls().buyPlanePrice->Text(), std::to_string(prices[i]));
        s.Do("tap BuyPlaneClick");
        coins -= prices[i];
        d = s.Dump();
        EXPECT_EQ(d["coins"], coins);
        EXPECT_EQ(d["places"][i + 1], nlohmann::json({{"unit", 1}})) << "on the first empty place";
        EXPECT_EQ(s.Data().GetPriceCoinCount(0), i + 1);
    }
    EXPECT_EQ(s.Sounds("mergeBuy"), 3);
    EXPECT_EQ(s.Dump()["buyPrice"], 139);
    EXPECT_EQ(s.Controls().coinLabel->Text(), "667");

    // Full: a wrong-button sound and the toast; nothing paid, no price or count change.
    s.Do("tap BuyPlaneClick");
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

TEST(MergeScreenScenarioTest, TooFewCoinsOnlyToastsAndExactlyThePriceBuys) {
    struct Case {
        int64_t coins;
        bool buys;
    } cases[] = {{99, false}, {0, false}, {100, true}};
    for (const auto& c : cases) {
        Screen s(Coins(c.coins));
        s.Do("tap BuyPlaneClick");
        const auto d = s.Dump();
        EXPECT_EQ(d["coins"], c.buys ? 0 : c.coins) << c.coins;
        EXPECT_EQ(d["places"][1].is_null(), !c.buys) << c.coins;
        EXPECT_EQ(d["buyPrice"], c.buys ? 110 : 100) << c.coins;
        EXPECT_EQ(s.Toast(), c.buys ? "" : "LABEL_Toast_Gold_Not") << c.coins;
        EXPECT_EQ(s.Sounds("buttonWrong"), 0) << "a refusal for coins is the toast alone";
    }
}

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
        MergeScreenControls& k = s.Controls();
        EXPECT_EQ(k.buyPlaneIcon->spriteName, c.icon) << c.coins;
        EXPECT_EQ(k.buyPlanePrice->Text(), c.price) << c.coins;
        EXPECT_EQ(k.buyPlaneLock->Visible(), c.locked) << c.coins;
        EXPECT_EQ(k.buyPlaneUnlock->Visible(), !c.locked) << c.coins;
    }
}

TEST(MergeScreenScenarioTest, IncomeTicksUnlockTheBuyButtonAndRefreshTheCoinLabel) {
    Screen s(Coins(90));
    MergeScreenControls& k = s.Controls();
    EXPECT_TRUE(k.buyPlaneLock->Visible());
    EXPECT_EQ(k.coinLabel->Text(), "90");
    EXPECT_EQ(k.incomeLabel->Text(), "+4/s");
    s.Do("wait 12");
    const int64_t coins = s.Dump()["coins"];
    ASSERT_GE(coins, 100) << "the level-1 unit pays 20 coins every 5 s";
    EXPECT_EQ(k.coinLabel->Text(), std::to_string(coins));
    EXPECT_TRUE(k.buyPlaneUnlock->Visible());
    EXPECT_FALSE(k.buyPlaneLock->Visible());
}

TEST(MergeScreenScenarioTest, AdUpgradeIsOfferedOnEveryFifthPurchaseOnceTheConditionsHold) {
    // Level 8 reached and the three lowest levels made dear, so the button sells level 4 (8 - 4),
    // which is within six levels of the top.
    PrefMap seed = Coins(10000000, {{MergeDataManager::KEY_UNLOCK_PLANE_LEVEL, "8"},
                                    {LevelDataManager::KEY_GAME_LEVEL, "6"},
                                    {MergeDataManager::PriceCoinKey(0), "900000"},
                                    {MergeDataManager::PriceCoinKey(1), "900000"},
                                    {MergeDataManager::PriceCoinKey(2), "900000"},
                                    {MergeManager::KEY_LIST_PLANES, R"({"listPlanes":[],"listBoxes":[]})"}});
    Screen s(seed);
    s.Do("ad success");
    const int level = s.Dump()["buyLevel"];
    ASSERT_EQ(level, 4);
    s.Do("tap BuyPlaneClick");
    EXPECT_TRUE(s.DialogOpen("adsUpgradeCharPanel")) << "counter 0 and a video ready: the offer comes first";
    EXPECT_TRUE(s.Dump()["places"][0].is_null()) << "nothing is bought yet";
    EXPECT_EQ(s.Ctx().process.Get<MergeStatics>().showAdsUpgradeCharInt, 1);
    s.Do("tap HideAdsUpgradePanel");
    s.Do("tap BuyPlaneClick");
    EXPECT_FALSE(s.DialogOpen("adsUpgradeCharPanel")) << "counter 1: a plain purchase";
    EXPECT_EQ(s.Dump()["places"][0], nlohmann::json({{"unit", level}}));
}

// ---------------------------------------------------------------- balances and level

TEST(MergeScreenScenarioTest, TopBarShowsShortBalancesAndTheLevelProgress) {
    Screen s(Coins(1234567, {{MergeDataManager::KEY_PLAYER_GEM, "45"},
                             {MergeDataManager::KEY_PLAYER_LEVEL, "2"},
                             {MergeDataManager::KEY_PLAYER_EXP, "11"}}));
    MergeScreenControls& k = s.Controls();
    EXPECT_EQ(k.coinLabel->Text(), "1.23m");
    EXPECT_EQ(k.gemLabel->Text(), "45");
    EXPECT_EQ(k.playerLevel->Text(), "Lv. 2");
    // Level 2 runs from 5 to 20 experience: 11 is 6 of 15.
    EXPECT_FLOAT_EQ(k.expBar->value, 6.0f / 15.0f);
    EXPECT_TRUE(k.dotSprite->Visible()) << "45 gems pay for a spin";
    EXPECT_TRUE(k.buttonLuckyTweener->Playing());
}

TEST(MergeScreenScenarioTest, LevelProgressCoversEveryLevelAndClampsStrayValues) {
    struct Case {
        int64_t exp;
        int level;
        float progress;
    } cases[] = {{0, 1, 0},   {4, 1, 0.8f}, {5, 2, 0}, {20, 3, 0}, {70, 4, 5.0f / 135},
                 {-10, 1, 0}, {999, 1, 1},  {0, 0, 0}, {0, 31, 1}, {0, 99, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MergeScreenControls::LevelProgress(c.exp, c.level), c.progress)
            << c.exp << " " << c.level;
}

TEST(MergeScreenScenarioTest, LuckyDotAndSkillAnimationFollowGemsAndSkillPoints) {
    Screen s(Coins(0, {{MergeDataManager::KEY_PLAYER_GEM, "29"}}));
    MergeScreenControls& k = s.Controls();
    EXPECT_FALSE(k.dotSprite->Visible());
    EXPECT_FALSE(k.buttonLuckyTweener->Playing());
    EXPECT_FALSE(k.skillIconTweener->Playing());
    s.Ctx().mergeManager->UpdateGem(1);
    EXPECT_TRUE(k.dotSprite->Visible()) << "30 gems: one paid spin";
    EXPECT_TRUE(k.buttonLuckyTweener->Playing());
    s.Levels().SetSkillPoint(2);
    s.Ctx().mergeManager->mergePanel->Show();
    EXPECT_TRUE(k.skillIconTweener->Playing());
    EXPECT_EQ(k.aotoMergeSprite->spriteName, "hecheng_en");
}

// ---------------------------------------------------------------- mode buttons

TEST(MergeScreenScenarioTest, ModeButtonsUnlockPastTheirLevelsAndRefuseWhileLocked) {
    struct Case {
        int gameLevel;
        bool endless, battle;
    } cases[] = {{1, false, false}, {2, false, false}, {3, false, true}, {4, false, true}, {5, true, true}};
    for (const auto& c : cases) {
        Screen s(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, std::to_string(c.gameLevel)}});
        MergeScreenControls& k = s.Controls();
        EXPECT_EQ(k.buttonEndlessUnLock->Visible(), c.endless) << c.gameLevel;
        EXPECT_EQ(k.buttonEndlessLock->Visible(), !c.endless) << c.gameLevel;
        EXPECT_EQ(k.buttonBattleUnLock->Visible(), c.battle) << c.gameLevel;
        EXPECT_EQ(k.buttonBattleLock->Visible(), !c.battle) << c.gameLevel;
        EXPECT_EQ(k.buttonLevel->Text(), "Level " + std::to_string(c.gameLevel));
        EXPECT_EQ(k.endlessLockLabel->Text(), "Pass level 4");
        EXPECT_EQ(k.battleLockLabel->Text(), "Pass level 2");
        if (!c.endless) {
            s.Do("tap ButtonPlayEndless");
            EXPECT_EQ(s.Dump()["state"], "Prepare");
            EXPECT_EQ(s.Levels().TodayEndlessPlayNum(), 3);
        }
        if (!c.battle) {
            s.Do("tap ButtonPlayBattle");
            EXPECT_EQ(s.Dump()["state"], "Prepare");
            EXPECT_EQ(s.Levels().TodayBattlePlayNum(), 5);
        }
        EXPECT_EQ(s.Sounds("buttonWrong"), !c.endless + !c.battle) << c.gameLevel;
    }
}

TEST(MergeScreenScenarioTest, LevelButtonStartsARunInLevelMode) {
    Screen s(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "7"}});
    s.Ctx().gameManager->currentGameMode = GameMode::Battle;
    s.Do("tap ButtonPlayGameLevel");
    const auto d = s.Dump();
    EXPECT_EQ(d["state"], "Playing");
    EXPECT_EQ(d["mode"], "Level");
    EXPECT_FALSE(s.DialogOpen("MergePanel")) << "the board hides while the run is on";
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
        Screen s(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
        MergeScreenControls& k = s.Controls();
        ui::Label* count = std::string(c.mode) == "Endless" ? k.buttonEndlessPlayNum : k.buttonBattlePlayNum;
        EXPECT_EQ(count->Text(), c.before);
        s.Do(std::string("tap ") + c.handler);
        const auto d = s.Dump();
        EXPECT_EQ(d["mode"], c.mode);
        EXPECT_FALSE(s.DialogOpen("MergePanel")) << "the run has begun (Battle searches for a rival first)";
        EXPECT_EQ(d["state"], std::string(c.mode) == "Endless" ? "Playing" : "Prepare");
        EXPECT_EQ(count->Text(), c.after);
        // The count is stored: the next board shows it.
        s.Do("reload");
        ui::Label* again = std::string(c.mode) == "Endless" ? s.Controls().buttonEndlessPlayNum
                                                            : s.Controls().buttonBattlePlayNum;
        EXPECT_EQ(again->Text(), c.after);
    }
}

TEST(MergeScreenScenarioTest, NoPlaysLeftOffersTheTicketDialogOnlyWithAVideo) {
    for (const bool video : {true, false}) {
        Screen s(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
        // The day's plays are used up (set after the start: a first start is a new day).
        s.Levels().SetTodayEndlessPlayNum(0);
        s.Levels().SetTodayBattlePlayNum(0);
        s.Ctx().mergeManager->mergePanel->Show();
        s.Do(video ? "ad success" : "ad none");
        EXPECT_EQ(s.Controls().buttonEndlessPlayNum->Text(), "0/3");
        EXPECT_EQ(s.Controls().buttonBattlePlayNum->Text(), "0/5");
        s.Do("tap ButtonPlayEndless");
        EXPECT_EQ(s.DialogOpen("adsGetTicketPanel"), video);
        EXPECT_EQ(s.Dump()["state"], "Prepare");
        if (video) s.Do("tap HideAdsGetTicketPanel");
        s.Do("tap ButtonPlayBattle");
        EXPECT_EQ(s.DialogOpen("adsGetTicketPanel"), video);
        EXPECT_EQ(s.Sounds("buttonWrong"), video ? 0 : 2);
        EXPECT_EQ(s.Levels().TodayEndlessPlayNum(), 0);
        EXPECT_EQ(s.Levels().TodayBattlePlayNum(), 0);
    }
}

TEST(MergeScreenScenarioTest, BattleWithoutNetworkToastsAndKeepsThePlay) {
    Screen s(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    s.device.online = false;
    s.Do("tap ButtonPlayBattle");
    EXPECT_EQ(s.Toast(), "LABEL_Network_NotReachable");
    EXPECT_EQ(s.Levels().TodayBattlePlayNum(), 5);
    EXPECT_EQ(s.Dump()["state"], "Prepare");
    EXPECT_EQ(s.Controls().buttonBattlePlayNum->Text(), "5/5");
    s.Do("tap ButtonPlayEndless");
    EXPECT_EQ(s.Dump()["mode"], "Endless") << "Endless needs no network";
}

// ---------------------------------------------------------------- navigation and boosts

TEST(MergeScreenScenarioTest, NavigationButtonsRouteToTheirScreensAndTheRankButtonWaitsForItsService) {
    Screen s;
    MergeScreenControls& k = s.Controls();
    // The platform leaderboard is not part of this build: its button keeps its lock and refuses.
    s.Do("tap ButtonLeaderboard");
    EXPECT_EQ(s.Sounds("buttonWrong"), 1);
    EXPECT_EQ(s.Toast(), "LABEL_Coming_Soon");
    EXPECT_TRUE(s.DialogOpen("MergePanel")) << "the board stays";
    EXPECT_TRUE(k.rankButton->Find("lockBadge")->ActiveInHierarchy());

    struct Route {
        const char* handler;
        ui::Button* button;
        const char* screen;
        const char* close;
    } routes[] = {{"ButtonCharacter", k.characterButton, "CharacterPanel", "ButtonClose"},
                  {"ButtonSkill", k.skillButton, "SkillPanel", "ButtonClose"},
                  {"ButtonGacha", k.gachaButton, "LuckyRollerPanel", "CloseGachaPanel"}};
    for (const auto& r : routes) {
        EXPECT_FALSE(r.button->Find("lockBadge")->ActiveInHierarchy()) << r.handler;
        s.Do(std::string("tap ") + r.handler);
        EXPECT_TRUE(s.DialogOpen(r.screen)) << r.handler;
        EXPECT_FALSE(s.DialogOpen("MergePanel")) << r.handler << ": the board gives way";
        s.Do(std::string("tap ") + r.close);
        EXPECT_FALSE(s.DialogOpen(r.screen)) << r.handler;
        EXPECT_TRUE(s.DialogOpen("MergePanel")) << r.handler << ": back to the board";
    }
    EXPECT_EQ(s.Sounds("buttonWrong"), 1) << "none of the three refused";
    EXPECT_EQ(s.Toast(), "LABEL_Coming_Soon") << "and none said it was coming";
}

TEST(MergeScreenScenarioTest, BoostAndCatalogueButtonsOpenTheirDialogs) {
    struct Case {
        const char* handler;
        const char* dialog;
    } cases[] = {{"ButtonSpeed2X", "speedUpPanel"},
                 {"ButtonAutoMerge", "aotoMergePanel"},
                 {"ButtonShowShopPanel", "shopPanel"}};
    for (const auto& c : cases) {
        Screen s;
        s.Do(std::string("tap ") + c.handler);
        EXPECT_TRUE(s.DialogOpen(c.dialog)) << c.handler;
    }
}

TEST(MergeScreenScenarioTest, CharacterButtonShowsTheCurrentCharacter) {
    Screen s(PrefMap{{GameManager::CURRENT_CHARACTER_KEY, "012"}});
    EXPECT_EQ(s.Controls().CurrentPlaneMesh->spriteName, "char_012");
    s.Ctx().gameManager->SetCurrentCharacterIndex("bogus");
    s.Controls().UpdateCurrentPlane();
    EXPECT_EQ(s.Controls().CurrentPlaneMesh->spriteName, "char_001")
        << "an unreadable id shows the first character";
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST(MergeScreenScenarioTest, ARunningBoostShowsItsTimeOnItsButtonAndTheBoostBadge) {
    Screen s(PrefMap{{MergeDataManager::KEY_PLAYER_GEM, "50"}});
    MergeScreenControls& k = s.Controls();
    EXPECT_FALSE(k.speedUpButtonTimeLabel->Visible());
    EXPECT_TRUE(k.speedUpButton->Find("caption")->ActiveInHierarchy());
    EXPECT_FALSE(k.speedUpCoinEffect->Visible());
    s.Do("tap ButtonSpeed2X");
    s.Do("tap ButtonSpeedUpByGem");
    s.Do("wait 0.5");
    EXPECT_TRUE(k.speedUpButtonTimeLabel->Visible());
    EXPECT_FALSE(k.speedUpButtonTimeLabel->Text().empty());
    EXPECT_FALSE(k.speedUpButton->Find("caption")->ActiveInHierarchy())
        << "the time takes the caption's place";
    EXPECT_TRUE(k.speedUpCoinEffect->Visible());
    EXPECT_EQ(k.incomeLabel->Text(), "+8/s");
    EXPECT_TRUE(k.aotoMergeButton->Find("caption")->ActiveInHierarchy());
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST(MergeScreenScenarioTest, LessMotionKeepsTheLuckyDotButStopsThePulsing) {
    Screen s(PrefMap{{MergeDataManager::KEY_PLAYER_GEM, "45"}, {LevelDataManager::KEY_SKILL_POINT, "3"}},
             /*reducedMotion=*/true);
    EXPECT_TRUE(s.Controls().dotSprite->Visible());
    EXPECT_FALSE(s.Controls().buttonLuckyTweener->Playing());
    EXPECT_FALSE(s.Controls().skillIconTweener->Playing());
}

}  // namespace
}  // namespace mr

// The skill screen played through the headless driver: opened from the board, skills bought for
// gems and for videos, the gray faces of what cannot be bought.
#include <gtest/gtest.h>

#include <string>

#include "ProgressionSession.h"
#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "merge/MergeManager.h"
#include "screens/SkillPanel.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace mr {
namespace {

using testing::ProgressionSession;

// Builds the save a session starts from, with each number stored as text. The order is points,
// gems, then the speed, fill and coin levels, so Player(3, 5, 1, 6, 1) is three points, five gems
// and a fill level of 6.
PrefMap Player(int points, int gems, int speed = 1, int fill = 1, int coin = 1) {
    return {{LevelDataManager::KEY_SKILL_POINT, std::to_string(points)},
            {MergeDataManager::KEY_PLAYER_GEM, std::to_string(gems)},
            {LevelDataManager::KEY_SKILL_SPEED_LEVEL, std::to_string(speed)},
            {LevelDataManager::KEY_SKILL_FILL_LEVEL, std::to_string(fill)},
            {LevelDataManager::KEY_SKILL_COIN_LEVEL, std::to_string(coin)}};
}

struct SkillScreen : ProgressionSession {
    // Opens the panel through the board's own button, so the tests below begin with it on screen
    // and can tap its buttons by name.
    explicit SkillScreen(PrefMap seed) : ProgressionSession(std::move(seed)) { Do("tap ButtonSkill"); }
    SkillPanel& P() { return Skills(); }
    LevelDataManager& Levels() { return Ctx().levelData; }
    int Gems() { return Ctx().mergeData.PlayerGem(); }
};

TEST(SkillPanelTest, OpensFromTheBoardWithTheStoredLevelsValuesAndPrices) {
    SkillScreen s(Player(3, 100, 4, 12, 7));
    SkillPanel& p = s.P();
    EXPECT_TRUE(s.DialogOpen("SkillPanel"));
    EXPECT_FALSE(s.Ctx().mergeManager->Labels().levelpanelVisible);
    EXPECT_EQ(p.Shown().skillUpgradeNumLabel.text, "Skill points: 3");
    // At level 4 the power time is 2 + 3 x 0.1 = 2.3 s and the price 4 + 5 = 9 gems; the coin
    // skill at level 7 gives 100 + 6 = 106% and costs 7 + 5 = 12.
    EXPECT_EQ(p.Shown().speedSkillLevel.text, "Lv.4");
    EXPECT_EQ(p.Shown().speedSkillDetail.text, "Power time 2.3s") << "character 001's 2 s and three steps";
    EXPECT_EQ(p.Shown().speedSkillUpgradGem.text, "9");
    EXPECT_EQ(p.Shown().fillSkillLevel.text, "Lv.12");
    EXPECT_EQ(p.Shown().fillSkillDetail.text, "Energy per pick-up 12");
    EXPECT_EQ(p.Shown().fillSkillUpgradGem.text, "10");
    EXPECT_EQ(p.Shown().coinSkillLevel.text, "Lv.7");
    EXPECT_EQ(p.Shown().coinSkillDetail.text, "Coin bonus 106%");
    EXPECT_EQ(p.Shown().coinSkillUpgradGem.text, "12");
    for (const ui::WidgetView& b :
         {p.Shown().speedSkillGemButtonbg, p.Shown().fillSkillGemButtonbg, p.Shown().coinSkillGemButtonbg})
        EXPECT_EQ(b.face, SkillPanel::GEM_FACE) << b.handler;
    for (const ui::WidgetView& b :
         {p.Shown().speedSkillAdsButtonbg, p.Shown().fillSkillAdsButtonbg, p.Shown().coinSkillAdsButtonbg})
        EXPECT_EQ(b.face, SkillPanel::VIDEO_FACE) << b.handler;
    s.Do("tap ButtonClose");
    EXPECT_TRUE(s.DialogOpen("MergePanel"));
    EXPECT_TRUE(s.Ctx().mergeManager->Labels().levelpanelVisible);
}

// Each skill's first level leaves the base value alone and later levels add to it. For character
// 005, speed level 50 gives 2.4 + 49 x 0.1 = 7.3 s, and coin level 301 gives 100 + 300 = 400%.
TEST(SkillPanelTest, TheValuesShownAreWhatARunGivesAtTheFirstLevelTheBaseGame) {
    struct Case {
        const char* character;
        int speed, fill, coin;
        const char *power, *energy, *bonus;
    } cases[] = {{"001", 1, 1, 1, "Power time 2s", "Energy per pick-up 1", "Coin bonus 100%"},
                 {"005", 1, 1, 1, "Power time 2.4s", "Energy per pick-up 1", "Coin bonus 100%"},
                 {"005", 50, 20, 301, "Power time 7.3s", "Energy per pick-up 20", "Coin bonus 400%"}};
    for (const Case& c : cases) {
        PrefMap seed = Player(0, 0, c.speed, c.fill, c.coin);
        // Added to the seed before the session is built, because the character is part of what the
        // launch loads.
        seed["QIM_CURRENT_CHARACTER"] = c.character;
        SkillScreen s(seed);
        EXPECT_EQ(s.P().Shown().speedSkillDetail.text, c.power);
        EXPECT_EQ(s.P().Shown().fillSkillDetail.text, c.energy);
        EXPECT_EQ(s.P().Shown().coinSkillDetail.text, c.bonus);
    }
}

// Fill prices change in steps: 9 gems at level 9, 10 at levels 10 and 14, 11 at levels 15 and 19.
// The rows sit at the edges of those steps.
TEST(SkillPanelTest, AGemUpgradePaysThePriceAndAPointForOneLevel) {
    struct Case {
        const char* tap;
        int fillLevel;
        int price;
    } cases[] = {{"ButtonFillUpgradeByGem", 9, 9},
                 {"ButtonFillUpgradeByGem", 10, 10},
                 {"ButtonFillUpgradeByGem", 14, 10},
                 {"ButtonFillUpgradeByGem", 15, 11},
                 {"ButtonFillUpgradeByGem", 19, 11}};
    for (const Case& c : cases) {
        SkillScreen s(Player(2, 50, 1, c.fillLevel));
        s.Do(std::string("tap ") + c.tap);
        EXPECT_EQ(s.Gems(), 50 - c.price) << "fill level " << c.fillLevel;
        EXPECT_EQ(s.Levels().SkillFillLevel(), c.fillLevel + 1);
        EXPECT_EQ(s.Levels().SkillPoint(), 1);
        EXPECT_EQ(s.Stored(LevelDataManager::KEY_SKILL_FILL_LEVEL), std::to_string(c.fillLevel + 1));
        EXPECT_EQ(s.Dump()["gems"], 50 - c.price) << "the board's balance";
    }
    // Two points pay for two purchases: speed at level 3 costs 8 gems and coin at level 8 costs
    // 13, leaving 29 gems and no points.
    SkillScreen s(Player(2, 50, 3, 1, 8));
    s.Do("tap ButtonSpeedUpgradeByGem");
    s.Do("tap ButtonCoinUpgradeByGem");
    EXPECT_EQ(s.Levels().SkillSpeedLevel(), 4);
    EXPECT_EQ(s.Levels().SkillCoinLevel(), 9);
    EXPECT_EQ(s.Gems(), 50 - 8 - 13);
    EXPECT_EQ(s.Levels().SkillPoint(), 0);
    EXPECT_EQ(s.P().Shown().skillUpgradeNumLabel.text, "Skill points: 0");
    EXPECT_EQ(s.P().Shown().speedSkillUpgradGem.text, "9") << "the price of the next level";
}

TEST(SkillPanelTest, WithNoSkillPointsEveryFaceIsGrayAndNoButtonActs) {
    // With 500 gems and levels of 5, below the limits, the missing skill point is the only thing
    // that can refuse an upgrade.
    SkillScreen s(Player(0, 500, 5, 5, 5));
    SkillPanel& p = s.P();
    for (const ui::WidgetView& b :
         {p.Shown().speedSkillGemButtonbg, p.Shown().speedSkillAdsButtonbg, p.Shown().fillSkillGemButtonbg,
          p.Shown().fillSkillAdsButtonbg, p.Shown().coinSkillGemButtonbg, p.Shown().coinSkillAdsButtonbg})
        EXPECT_EQ(b.face, SkillPanel::GRAY_FACE) << b.handler;
    // Set so that a video, if one were asked for, would succeed; otherwise an unchanged level
    // could just mean that the video failed.
    s.Do("ad success");
    for (const char* tap : {"ButtonSpeedUpgradeByGem", "ButtonFillUpgradeByGem", "ButtonCoinUpgradeByGem",
                            "ButtonSpeedUpgradeByAds", "ButtonFillUpgradeByAds", "ButtonCoinUpgradeByAds"})
        s.Do(std::string("tap ") + tap);
    s.Do("wait 2");
    EXPECT_EQ(s.Gems(), 500);
    EXPECT_EQ(s.Levels().SkillSpeedLevel(), 5);
    EXPECT_EQ(s.Levels().SkillFillLevel(), 5);
    EXPECT_EQ(s.Levels().SkillCoinLevel(), 5);
    // Counts are not negative, so a sum of zero means none of the three events was logged.
    EXPECT_EQ(s.Events("AdsSpeedUpgrade") + s.Events("AdsFillUpgrade") + s.Events("AdsCoinUpgrade"), 0);
    EXPECT_TRUE(s.Dump()["video"]["result"].is_null()) << "no video was asked for";
    EXPECT_EQ(s.Sounds("buttonWrong"), 0) << "refused silently";
}

// Level 1 of the speed skill and level 6 of the fill skill both cost 6 gems, one more than the 5
// held. With three points at hand, the gems alone decide.
TEST(SkillPanelTest, TooFewGemsChangeNothing) {
    SkillScreen s(Player(3, 5, 1, 6, 1));
    s.Do("tap ButtonSpeedUpgradeByGem");  // 6 gems
    s.Do("tap ButtonFillUpgradeByGem");   // 6 gems
    EXPECT_EQ(s.Gems(), 5);
    EXPECT_EQ(s.Levels().SkillPoint(), 3);
    EXPECT_EQ(s.Levels().SkillSpeedLevel(), 1);
    EXPECT_EQ(s.Levels().SkillFillLevel(), 6);
}

// The speed skill ends at level 50 and the fill skill at level 20, whatever points and gems are
// left. The coin skill has no such stop at 300: it costs 300 + 5 = 305 gems, and level 301 gives
// 100 + 300 = 400%.
TEST(SkillPanelTest, SpeedFiftyAndFillTwentyGrayOutWhileTheCoinSkillKeepsRising) {
    SkillScreen s(Player(3, 1000, 50, 20, 300));
    SkillPanel& p = s.P();
    for (const ui::WidgetView& b : {p.Shown().speedSkillGemButtonbg, p.Shown().speedSkillAdsButtonbg,
                                    p.Shown().fillSkillGemButtonbg, p.Shown().fillSkillAdsButtonbg})
        EXPECT_EQ(b.face, SkillPanel::GRAY_FACE) << b.handler;
    EXPECT_EQ(p.Shown().coinSkillGemButtonbg.face, SkillPanel::GEM_FACE);
    EXPECT_EQ(p.Shown().coinSkillAdsButtonbg.face, SkillPanel::VIDEO_FACE);
    s.Do("ad success");
    for (const char* tap : {"ButtonSpeedUpgradeByGem", "ButtonFillUpgradeByGem", "ButtonSpeedUpgradeByAds",
                            "ButtonFillUpgradeByAds"})
        s.Do(std::string("tap ") + tap);
    s.Do("wait 2");
    EXPECT_EQ(s.Levels().SkillSpeedLevel(), 50);
    EXPECT_EQ(s.Levels().SkillFillLevel(), 20);
    EXPECT_EQ(s.Levels().SkillPoint(), 3);
    EXPECT_EQ(s.Gems(), 1000);
    s.Do("tap ButtonCoinUpgradeByGem");
    EXPECT_EQ(s.Levels().SkillCoinLevel(), 301);
    EXPECT_EQ(s.Gems(), 1000 - 305);
    EXPECT_EQ(p.Shown().coinSkillDetail.text, "Coin bonus 400%");
}

// Starting from speed 3, fill 2 and coin 3, each row raises only the skill whose button is tapped.
// The other two levels are checked too, so an upgrade paid to the wrong skill fails the row.
TEST(SkillPanelTest, AVideoUpgradeTakesAPointAndNoGems) {
    struct Case {
        const char* tap;
        const char* event;
        int speed, fill, coin;
    } cases[] = {{"ButtonSpeedUpgradeByAds", "AdsSpeedUpgrade", 4, 2, 3},
                 {"ButtonFillUpgradeByAds", "AdsFillUpgrade", 3, 3, 3},
                 {"ButtonCoinUpgradeByAds", "AdsCoinUpgrade", 3, 2, 4}};
    for (const Case& c : cases) {
        SkillScreen s(Player(2, 40, 3, 2, 3));
        s.Do("ad success");
        s.Do(std::string("tap ") + c.tap);
        EXPECT_EQ(s.Events(c.event), 1) << c.tap;
        EXPECT_EQ(s.Dump()["video"]["type"], 9) << c.tap;
        // The levels are checked only once the break is over and a further second has passed, as
        // the tap alone pays nothing yet.
        s.FinishBreak();
        s.Do("wait 1");
        EXPECT_EQ(s.Dump()["video"]["result"], "success");
        EXPECT_EQ(s.Levels().SkillSpeedLevel(), c.speed) << c.tap;
        EXPECT_EQ(s.Levels().SkillFillLevel(), c.fill) << c.tap;
        EXPECT_EQ(s.Levels().SkillCoinLevel(), c.coin) << c.tap;
        EXPECT_EQ(s.Levels().SkillPoint(), 1) << c.tap;
        EXPECT_EQ(s.Gems(), 40) << c.tap;
        EXPECT_EQ(s.P().Shown().skillUpgradeNumLabel.text, "Skill points: 1") << "refreshed";
    }
}

TEST(SkillPanelTest, AFailedOrMissingVideoChangesNothing) {
    for (const char* outcome : {"fail", "none"}) {
        // Two points and level 1 make the upgrade possible, so only the video's outcome can stop
        // it; neither outcome may cost a point.
        SkillScreen s(Player(2, 40));
        s.Do(std::string("ad ") + outcome);
        s.Do("tap ButtonSpeedUpgradeByAds");
        s.Do("wait 2");
        EXPECT_EQ(s.Levels().SkillSpeedLevel(), 1) << outcome;
        EXPECT_EQ(s.Levels().SkillPoint(), 2) << outcome;
    }
}

TEST(SkillPanelTest, AVideoThatEndsAfterAGemUpgradeTookTheLastLevelOrPointPaysNothing) {
    // The video is asked for while the upgrade can be made; before it ends, gems buy the same
    // skill's last level or the last point. When it ends there is nothing left for it to buy.
    struct Case {
        const char *video, *gem;
        int points, speed, fill, coin;  // before
        int pointsAfter, speedAfter, fillAfter, coinAfter;
    } cases[] = {
        {"ButtonSpeedUpgradeByAds", "ButtonSpeedUpgradeByGem", 2, 49, 1, 1, 1, 50, 1, 1},
        {"ButtonFillUpgradeByAds", "ButtonFillUpgradeByGem", 2, 1, 19, 1, 1, 1, 20, 1},
        {"ButtonCoinUpgradeByAds", "ButtonCoinUpgradeByGem", 1, 1, 1, 3, 0, 1, 1, 4},
        {"ButtonSpeedUpgradeByAds", "ButtonCoinUpgradeByGem", 1, 3, 1, 3, 0, 3, 1, 4},
    };
    // The first two rows reach the last level, 50 or 20, with one point left over. The third
    // spends the only point on the same skill, and the fourth spends it on the coin skill while
    // the video is for speed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.video) + " then " + c.gem);
        SkillScreen s(Player(c.points, 500, c.speed, c.fill, c.coin));
        s.Do("ad success");
        s.Do(std::string("tap ") + c.video);
        // Unless the video is still running here, the gem purchase would not fall between its
        // start and its end and the case would prove nothing.
        ASSERT_TRUE(s.Dump()["video"]["waiting"]);
        // No finger reaches the screen under the break; a video answered by a back-end that draws
        // nothing of its own would leave it open to one.
        s.PressUnderBreak(c.gem);
        // However long the video plays.
        for (int i = 0; i < 240 && s.Dump()["video"]["waiting"]; ++i) s.Do("wait 0.25");
        // The wait above stops after at most 240 steps of 0.25 s, which is 60 s. The video must
        // have succeeded, or its missing reward would say nothing about the points and levels.
        ASSERT_EQ(s.Dump()["video"]["result"], "success");
        EXPECT_EQ(s.Levels().SkillPoint(), c.pointsAfter);
        EXPECT_EQ(s.Levels().SkillSpeedLevel(), c.speedAfter);
        EXPECT_EQ(s.Levels().SkillFillLevel(), c.fillAfter);
        EXPECT_EQ(s.Levels().SkillCoinLevel(), c.coinAfter);
        // Reads the saved text as well as the live values, so a difference between the two would
        // be noticed.
        EXPECT_EQ(s.Get(LevelDataManager::KEY_SKILL_SPEED_LEVEL), std::to_string(c.speedAfter))
            << "as stored";
        EXPECT_EQ(s.Get(LevelDataManager::KEY_SKILL_POINT), std::to_string(c.pointsAfter)) << "as stored";
        EXPECT_EQ(s.P().Shown().skillUpgradeNumLabel.text, "Skill points: " + std::to_string(c.pointsAfter));
    }
}

}  // namespace
}  // namespace mr

// The merge screen's dialogs played through the headless driver: each way out of each dialog and
// what it pays, the rewarded videos by type code, the catalogue and the gift pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameManager.h"
#include "game/GameManagerStatics.h"
#include "merge/FlyBox.h"
#include "merge/GiftBox.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/MergeStatics.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardIncome.h"
#include "merge/dialogs/AdUpgradeDialog.h"
#include "merge/dialogs/AirDropDialog.h"
#include "merge/dialogs/BoardDialogs.h"
#include "merge/dialogs/BoostDialog.h"
#include "merge/dialogs/CatalogueScreen.h"
#include "merge/dialogs/NewLevelDialog.h"
#include "merge/dialogs/NewReward.h"
#include "merge/dialogs/NewThemeDialog.h"
#include "merge/dialogs/NewUnitDialog.h"
#include "merge/dialogs/OfflineDialog.h"
#include "merge/dialogs/TicketDialog.h"
#include "merge/dialogs/UIMergePlaneItem.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/AnalyticsLog.h"
#include "services/SDKManager.h"
#include "support/GameSession.h"
#include "ui/Button.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

// A board save with units at the given (level, place) pairs and no boxes.
std::string BoardOf(const std::vector<std::pair<int, int>>& units, const std::string& boxes = "") {
    // Written by hand as compact JSON, with a comma before each unit but the first. BoardOf({{3,
    // 0}}) gives {"listPlanes":[{"level":3,"parkingIndex":0}],"listBoxes":[]}. The boxes argument
    // is pasted in as it stands, so it must already be valid JSON objects separated by commas.
    std::string s = R"({"listPlanes":[)";
    for (size_t i = 0; i < units.size(); ++i) {
        if (i) s += ",";
        s += R"({"level":)" + std::to_string(units[i].first) + R"(,"parkingIndex":)" +
             std::to_string(units[i].second) + "}";
    }
    return s + R"(],"listBoxes":[)" + boxes + "]}";
}

// One launch of the game driven by the driver's commands, with helpers to set up a saved state.
struct Game : testing::GameSession {
    // Links the game asked to open, in order. The platform hook in the constructor writes here
    // instead of opening anything. It captures this, and the vector is constructed only after the
    // base class, so the hook may run only once construction has got that far.
    std::vector<std::string> openedUrls;

    explicit Game(uint64_t seed = 5)
        : GameSession({.seed = seed, .warmup = 0.2, .platform = [this](PlatformServices& p) {
                           p.openUrl = [this](const std::string& url) { openedUrls.push_back(url); };
                       }}) {}
    // Stores these values, then reloads the scene on them, as the next launch would see them.
    void Setup(const std::vector<std::pair<std::string, std::string>>& values) {
        // Every value is stored before the single reload, so the scene reads them together and no
        // half-set state is loaded.
        for (const auto& [k, v] : values) Do("set " + k + " " + v);
        Do("reload");
        Do("wait 0.2");
    }
    bool Open(const std::string& dialog) { return DialogOpen(dialog); }
    MergeManager& Board() { return *Ctx().mergeManager; }
    MergeDataManager& Data() { return Ctx().mergeData; }
    LevelDataManager& Level() { return Ctx().levelData; }
    // Looked up through the current merge screen on every call, with nothing cached, so it still
    // works after a reload. It must not be called once the dialogs are destroyed: the expectation
    // records a failure but does not stop the function.
    BoardDialogs& Dialogs() {
        auto* d = dynamic_cast<BoardDialogs*>(MergeScreenOf(Ctx())->dialogs);
        EXPECT_NE(d, nullptr) << "the merge screen has its dialogs";
        return *d;
    }
    int Events(const std::string& key) { return Ctx().process.Get<AnalyticsLog>().Count(key); }
    // A press and release on the place of the board with this index.
    void TapPlace(int index) {
        // Press and release use the same point, so the board sees a tap and not a drag.
        const ui::Vec2 p = MergeScreenOf(Ctx())->GetPlace(index)->ScreenPosition();
        Do("press " + std::to_string(p.x) + " " + std::to_string(p.y));
        Do("release " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    // Opens a dialog directly (its board button is not what the test is about) and waits for
    // its opening tween, as a player's finger would.
    template <class F>
    void OpenBy(F open) {
        // The callback gets the BoardDialogs itself. It can therefore open a dialog whose board
        // button is covered, by another dialog or by a running video break.
        open(Dialogs());
        Do("wait 0.3");
    }
    // The rewarded video's result arrives a moment after the request.
    void WatchVideo() {
        FinishBreak();
        Do("wait 0.5");
    }
};

// --- Offline earnings ------------------------------------------------------------------------

// Five units earning 19 + 19 + 9 + 9 + 4 = 60 coins a second.
const std::string SIXTY_PER_SECOND = BoardOf({{3, 0}, {3, 1}, {2, 2}, {2, 3}, {1, 4}});

TEST(DialogScenarioTest, OfflineEarningsPayOnceTwiceForGemsOrThreeTimesForAVideo) {
    // The time away is capped at 80 minutes, 4800 seconds, so 60 coins a second make 288000. Gems
    // double that to 576000 and a video triples it to 864000. The doubling costs 5 gems at game
    // level 9 (7 - 5 = 2 left) and 20 at level 30 (20 - 20 = 0 left).
    struct Case {
        const char* name;
        int gameLevel;
        int gems;
        std::string way;  // tap target, or "video"
        int64_t coins;    // credited
        int gemsAfter;
    } cases[] = {
        {"plain", 1, 0, "CloseOfflinePanel", 288000, 0},
        {"gems below game level 10", 9, 7, "ButtonGetOfflineRewardByGem", 576000, 2},
        {"gems from game level 30", 30, 20, "ButtonGetOfflineRewardByGem", 576000, 0},
        {"video", 12, 0, "video", 864000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.Setup({{"QIM_LIST_PLANES", SIXTY_PER_SECOND},
                 {"QIM_NUMPLACE", "5"},
                 {"QIM_PLAYER_GEM", std::to_string(c.gems)},
                 {"QIM_GAME_LEVEL", std::to_string(c.gameLevel)}});
        // The coin figures in the table hold for an income of exactly 60, so a change in unit
        // income stops the test here instead of showing up as a wrong reward.
        ASSERT_EQ(g.Dump()["income"], 60);
        // 200 minutes away pay like 80.
        g.Do("background 12000");
        g.Do("wait 0.5");
        ASSERT_TRUE(g.Open("offlinePanel"));
        // The dialog shows the plain amount whichever way out is taken later; the doubling or
        // tripling happens at payment.
        EXPECT_EQ(g.Dialogs().Offline().Shown().reward, "288.00k");
        EXPECT_FALSE(g.Board().Labels().levelpanelVisible);
        // Read after the dialog has opened, so the difference below holds the reward and not what
        // was earned before.
        const int64_t before = g.Data().PlayerCoin();
        // A video has two steps with an event each: one when it is asked for, one when it has
        // paid. Gems and the plain close pay within the tap.
        if (c.way == "video") {
            g.Do("tap ButtonGetOfflineRewardByAds");
            EXPECT_EQ(g.Events("AdsGetOfflineCoin"), 1);
            g.WatchVideo();
            EXPECT_EQ(g.Events("AdsGetOfflineCoinSuccess"), 1);
        } else {
            g.Do("tap " + c.way);
        }
        EXPECT_FALSE(g.Open("offlinePanel"));
        EXPECT_TRUE(g.Board().Labels().levelpanelVisible);
        EXPECT_FALSE(g.Board().Income().isShowingOffline);
        // The income ticks of the few frames since also land; the reward is the bulk of it.
        const int64_t gained = g.Data().PlayerCoin() - before;
        // A window instead of an exact sum: the 1000 coins of slack are under 17 seconds of income
        // at 60 a second, far less than the step from one reward to the next.
        EXPECT_GE(gained, c.coins);
        EXPECT_LT(gained, c.coins + 1000);
        EXPECT_EQ(g.Data().PlayerGem(), c.gemsAfter);
    }
}

TEST(DialogScenarioTest, OfflineDoublingAsksGemsByGameLevelAndRefusesShortBalances) {
    // Both ends of each price band: 5 gems for levels 1 to 9, 10 up to 19, 15 up to 29, and 20
    // from 30 on. Testing 9 against 10, 19 against 20 and 29 against 30 pins where the price
    // changes.
    const std::pair<int, int> prices[] = {{1, 5},   {9, 5},   {10, 10}, {19, 10},
                                          {20, 15}, {29, 15}, {30, 20}, {99, 20}};
    for (auto [gameLevel, gems] : prices) {
        SCOPED_TRACE(gameLevel);
        Game g;
        // The balance is one gem below the price, the closest amount that must still be refused.
        g.Setup(
            {{"QIM_GAME_LEVEL", std::to_string(gameLevel)}, {"QIM_PLAYER_GEM", std::to_string(gems - 1)}});
        g.Do("background 600");
        g.Do("wait 0.5");
        ASSERT_TRUE(g.Open("offlinePanel"));
        EXPECT_EQ(g.Dialogs().Offline().NeedGems(), gems);
        EXPECT_EQ(g.Dialogs().Offline().Shown().gemPrice, "x " + std::to_string(gems));
        const int64_t coins = g.Data().PlayerCoin();
        g.Do("tap ButtonGetOfflineRewardByGem");
        EXPECT_TRUE(g.Open("offlinePanel")) << "one gem short: nothing paid, still open";
        EXPECT_EQ(g.Data().PlayerGem(), gems - 1);
        // The board goes on earning during the tap, so the coins are held under a small bound
        // instead of being compared for equality.
        EXPECT_LT(g.Data().PlayerCoin() - coins, 100);
    }
}

TEST(DialogScenarioTest, AFailedOrMissingVideoLeavesTheOfflineDialogOpenAndUnpaid) {
    // A video that fails and one that is not there must end alike: dialog open, no success event,
    // no reward.
    for (const char* outcome : {"fail", "none"}) {
        SCOPED_TRACE(outcome);
        Game g;
        g.Do("background 600");
        g.Do("wait 0.5");
        ASSERT_TRUE(g.Open("offlinePanel"));
        // Set before the tap, because the outcome has to be in place when the video is asked for.
        g.Do(std::string("ad ") + outcome);
        const int64_t coins = g.Data().PlayerCoin();
        g.Do("tap ButtonGetOfflineRewardByAds");
        g.WatchVideo();
        EXPECT_TRUE(g.Open("offlinePanel"));
        EXPECT_LT(g.Data().PlayerCoin() - coins, 50);
        EXPECT_EQ(g.Events("AdsGetOfflineCoinSuccess"), 0);
        // The plain way out still works afterwards.
        g.Do("tap CloseOfflinePanel");
        EXPECT_FALSE(g.Open("offlinePanel"));
    }
}

// --- Boosts ----------------------------------------------------------------------------------

TEST(DialogScenarioTest, SpeedUpBoughtWhileRunningRefillsTo150Seconds) {
    Game g;
    // Enough for two purchases at 10 gems with 5 left over, so the third press below meets a
    // balance that is too short.
    g.Setup({{"QIM_PLAYER_GEM", "25"}});
    g.Do("tap ButtonSpeed2X");
    g.Do("wait 0.3");
    ASSERT_TRUE(g.Open("speedUpPanel"));
    EXPECT_EQ(g.Dialogs().SpeedUp().TimeText(), "0s");
    // With no time left the board button's time is hidden and its text falls back to "2x". A
    // purchase changes both at once, as the checks after the tap show.
    EXPECT_FALSE(g.Dialogs().SpeedUp().BoardButtonTime().visible);
    EXPECT_EQ(g.Dialogs().SpeedUp().BoardButtonTime().text, "2x");

    g.Do("tap ButtonSpeedUpByGem");
    EXPECT_EQ(g.Data().COIN_SPEED_UP, 150);
    EXPECT_EQ(g.Data().PlayerGem(), 15);
    // The dialog counts in plain seconds while the board button shows minutes and seconds: the
    // same 150 reads "150s" here and "02:30" there.
    EXPECT_EQ(g.Dialogs().SpeedUp().TimeText(), "150s");
    EXPECT_EQ(g.Dialogs().SpeedUp().BoardButtonTime().text, "02:30");
    EXPECT_TRUE(g.Dialogs().SpeedUp().BoardButtonTime().visible);
    EXPECT_TRUE(g.Open("speedUpPanel")) << "the dialog stays open";

    g.Do("wait 10");
    // 150 - 10 = 140, give or take the one second that depends on where the countdown's ticks
    // fall.
    EXPECT_NEAR(g.Data().COIN_SPEED_UP, 140, 1);
    g.Do("tap ButtonSpeedUpByGem");
    // The purchase refills and does not add: 140 + 150 would be 290.
    EXPECT_EQ(g.Data().COIN_SPEED_UP, 150) << "capped at 150 s, the 10 gems paid in any case";
    EXPECT_EQ(g.Data().PlayerGem(), 5);

    g.Do("tap ButtonSpeedUpByGem");
    EXPECT_EQ(g.Data().PlayerGem(), 5) << "short of 10 gems: nothing paid";

    // Lets the time run down to about 130, so the video's refill to 150 can be told from no
    // payment at all.
    g.Do("wait 20");
    g.Do("tap ButtonSpeedUpByAds");
    EXPECT_EQ(g.Events("AdsSpeedup"), 1);
    g.WatchVideo();
    EXPECT_EQ(g.Events("AdsSpeedupSuccess"), 1);
    EXPECT_NEAR(g.Data().COIN_SPEED_UP, 150, 1);
    g.Do("tap HideSpeedUpPanel");
    EXPECT_FALSE(g.Open("speedUpPanel"));
    EXPECT_TRUE(g.Board().Labels().levelpanelVisible);
}

TEST(DialogScenarioTest, AutoMergeShowsMinutesAndSecondsInBothPlaces) {
    Game g;
    // One gem below the price of 50. The first press must leave both the balance and the timer
    // alone.
    g.Setup({{"QIM_PLAYER_GEM", "49"}});
    g.Do("tap ButtonAutoMerge");
    g.Do("wait 0.3");
    EXPECT_EQ(g.Dialogs().AutoMerge().TimeText(), "0s");
    EXPECT_EQ(g.Dialogs().AutoMerge().BoardButtonTime().text, "Auto");
    EXPECT_FALSE(g.Dialogs().AutoMerge().BoardButtonTime().visible);
    g.Do("tap ButtonAotoMergeByGem");
    EXPECT_EQ(g.Data().PLANE_AUTO_MERGE, 0) << "49 gems are not enough";
    EXPECT_EQ(g.Data().PlayerGem(), 49);

    // Written straight to the store with the dialog open and no reload; the next press already has
    // to see the new balance.
    g.Do("set QIM_PLAYER_GEM 50");
    g.Do("tap ButtonAotoMergeByGem");
    EXPECT_EQ(g.Data().PLANE_AUTO_MERGE, 150);
    EXPECT_EQ(g.Data().PlayerGem(), 0);
    // Unlike the speed-up dialog, which shows "150s", this one uses the same minutes and seconds
    // as its board button.
    EXPECT_EQ(g.Dialogs().AutoMerge().TimeText(), "02:30");
    EXPECT_EQ(g.Dialogs().AutoMerge().BoardButtonTime().text, "02:30");
    EXPECT_TRUE(g.Dialogs().AutoMerge().BoardButtonTime().visible);

    g.Do("tap ButtonAotoMergeByAds");
    g.WatchVideo();
    EXPECT_EQ(g.Events("AdsAotoMergeSuccess"), 1);
    // 150 + 150 = 300, less the little that ran down during the video. A refill in the manner of
    // the speed-up boost would stop at 150, so the bound of 290 tells the two apart.
    EXPECT_GE(g.Data().PLANE_AUTO_MERGE, 290) << "the video adds another 150 s";
    g.Do("tap HideAotoMergePanel");
    EXPECT_FALSE(g.Open("aotoMergePanel"));
}

// --- New player level ------------------------------------------------------------------------

TEST(DialogScenarioTest, LevelUpAddsAPlaceUntilTwelveAndPaysIncomeAndTheShownGems) {
    // The income is paid for 30 seconds on a plain close and 60 after a video. Places go 4 to 5
    // and 6 to 7, while 12 is the most a board can have and stays 12.
    struct Case {
        const char* name;
        int places;
        int gameLevel;
        bool video;
        int placesAfter;
        int incomeSeconds;
    } cases[] = {
        {"plain close adds a place", 4, 1, false, 5, 30},
        {"twelve places add none", 12, 1, false, 12, 30},
        {"video doubles the coins", 6, 6, true, 7, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        // Two level-1 units; one merge adds 4 experience and reaches level 2 (5 needed).
        g.Setup({{"QIM_LIST_PLANES", BoardOf({{1, 0}, {1, 1}})},
                 {"QIM_NUMPLACE", std::to_string(c.places)},
                 {"QIM_UNLOCK_PLANE_LEVEL", "3"},
                 {"QIM_PLAYER_EXP", "4"},
                 {"QIM_PLAYER_GEM", "0"},
                 {"QIM_GAME_LEVEL", std::to_string(c.gameLevel)}});
        // The merge takes experience from 4 to 8, past the 5 that level 2 needs. Its product is a
        // level 2 unit, and with 3 already reached that is no new unit, so the level-up dialog
        // opens without a new-unit dialog before it.
        g.Do("drag 0 1");
        g.Do("wait 0.5");
        ASSERT_TRUE(g.Open("tipNewLevel"));
        const NewLevelDialog& d = g.Dialogs().NewLevel();
        EXPECT_EQ(d.Shown().level, "2");
        EXPECT_EQ(d.Shown().gems[0], "3");
        // The card has two layouts and shows exactly one: with a new place below twelve places,
        // without it from twelve on.
        EXPECT_EQ(d.Shown().newPlaceLayout, c.places < 12);
        EXPECT_EQ(d.Shown().noPlaceLayout, c.places >= 12);
        // In these cases the two buttons exclude each other: game level 1 offers the plain claim,
        // game level 6 the video.
        EXPECT_EQ(d.Shown().videoButton, c.video);
        EXPECT_EQ(d.Shown().plainButton, !c.video);
        EXPECT_FALSE(g.Board().Labels().levelpanelVisible);
        g.Do("wait 0.5");
        // Taken from the live board after the merge, since the merge itself changes what the units
        // earn.
        const int64_t income = g.Board().Income().GetCurrentRewardBySecond();
        EXPECT_EQ(d.Shown().coins[0], "+" + MergeDataManager::GetPriceFormat(income * 30))
            << "the figure is what closing pays";
        const int64_t coins = g.Data().PlayerCoin();
        if (c.video) {
            g.Do("tap ButtonNewLevelAds");
            g.WatchVideo();
            EXPECT_EQ(g.Events("AdsNewLevelAddgemSuccess"), 1);
        } else {
            g.Do("tap ButtonCloseNewLevelTip");
        }
        EXPECT_FALSE(g.Open("tipNewLevel"));
        const nlohmann::json s = g.Dump();
        EXPECT_EQ(s["numPlaces"], c.placesAfter);
        EXPECT_EQ(s["places"].size(), static_cast<size_t>(c.placesAfter));
        // The balance started at 0, so these are the 3 gems shown on the card. They are the same
        // with and without the video, which doubles only the coins.
        EXPECT_EQ(s["gems"], 3);
        const int64_t gained = g.Data().PlayerCoin() - coins;
        // The lower bound is the promised reward, and the 100 above it leaves room for income
        // earned in the meantime. Had the video paid like a plain close, the gain would stay near
        // half the lower bound.
        EXPECT_GE(gained, income * c.incomeSeconds);
        EXPECT_LT(gained, income * c.incomeSeconds + 100);
    }
}

TEST(DialogScenarioTest, AtHigherGameLevelsTheLevelUpCanBeLeftWithoutAVideo) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{1, 0}, {1, 1}})},
             {"QIM_UNLOCK_PLANE_LEVEL", "3"},
             {"QIM_PLAYER_EXP", "4"},
             {"QIM_GAME_LEVEL", "8"}});
    // No video is available from here on, so the press on the video button cannot pay and the
    // dialog must stay usable.
    g.Do("ad none");
    g.Do("drag 0 1");
    g.Do("wait 0.5");
    ASSERT_TRUE(g.Open("tipNewLevel"));
    g.Do("tap ButtonNewLevelAds");
    g.WatchVideo();
    EXPECT_TRUE(g.Open("tipNewLevel")) << "no video: still open";
    g.Do("tap ButtonCloseNewLevelTip");
    EXPECT_FALSE(g.Open("tipNewLevel"));
    // The place comes with the level and not with the video: the board's four places become five
    // after the plain close.
    EXPECT_EQ(g.Dump()["numPlaces"], 5);
}

// --- New unit --------------------------------------------------------------------------------

TEST(DialogScenarioTest, NewUnitGrantsSkillPointsAndItsExperienceWhenClosed) {
    Game g;
    // Merging two level 2 units with 2 as the highest level gives the first level 3 unit, which
    // opens the dialog. The one skill point in the save makes the grant visible as a sum, 1 + 2 =
    // 3.
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{2, 0}, {2, 1}})},
             {"QIM_UNLOCK_PLANE_LEVEL", "2"},
             {"QIM_SKILL_POINT", "1"}});
    g.Do("drag 0 1");
    g.Do("wait 0.5");
    ASSERT_TRUE(g.Open("tipNewPlane"));
    const NewUnitDialog& d = g.Dialogs().NewUnit();
    EXPECT_EQ(d.TipPlaneLevel(), 3);
    EXPECT_EQ(d.Shown().character, "char_003");
    EXPECT_EQ(d.Shown().skillUp, "Skill points +2");
    EXPECT_EQ(d.Shown().skillSpeed, "Power time 2.2s");
    EXPECT_EQ(d.Shown().skillCoin, "Coin bonus 102%");
    // The points are in the balance before any button is pressed, so they do not depend on how the
    // dialog is left. The experience behaves the other way round and comes with the close.
    EXPECT_EQ(g.Level().SkillPoint(), 3) << "granted as the dialog opens";
    EXPECT_EQ(g.Events("CharLevel_3"), 1);
    EXPECT_TRUE(d.Shown().plainButton);
    EXPECT_FALSE(d.Shown().videoButton);
    EXPECT_EQ(g.Dump()["exp"], 0) << "the merge's experience waits for the dialog";

    g.Do("tap ButtonCloseNewPlaneTip");
    EXPECT_FALSE(g.Open("tipNewPlane"));
    // Producing level 3 is worth 16 experience: enough for player level 2.
    const nlohmann::json s = g.Dump();
    EXPECT_EQ(s["exp"], 16);
    // Dialogs follow each other here: closing this one books the experience, the experience raises
    // the player level, and that opens the level-up dialog. Tests that merge to a new unit have to
    // expect the second dialog.
    EXPECT_EQ(s["playerLevel"], 2);
    EXPECT_TRUE(g.Open("tipNewLevel"));
}

TEST(DialogScenarioTest, NewUnitVideoDropsTwoBattleBoxesAndDoublesTheSkillPoints) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{2, 0}, {2, 1}})},
             {"QIM_UNLOCK_PLANE_LEVEL", "2"},
             {"QIM_GAME_LEVEL", "6"},
             {"QIM_SKILL_POINT", "0"}});
    g.Do("drag 0 1");
    g.Do("wait 0.5");
    ASSERT_TRUE(g.Open("tipNewPlane"));
    // At game level 6 the video is offered together with a skip button, while the default game
    // level in the test before shows the plain button alone.
    EXPECT_TRUE(g.Dialogs().NewUnit().Shown().videoButton);
    EXPECT_TRUE(g.Dialogs().NewUnit().Shown().skipButton);
    g.Do("tap ButtonNewPlaneAds");
    g.WatchVideo();
    EXPECT_EQ(g.Events("AdsNewPlaneAddgemSuccess"), 1);
    EXPECT_FALSE(g.Open("tipNewPlane"));
    // 0 + 2 as the dialog opened, and 2 more from the video.
    EXPECT_EQ(g.Level().SkillPoint(), 4);
    // The video doubles the skill points but not the experience, which stays at the 16 of a plain
    // close.
    EXPECT_EQ(g.Dump()["exp"], 16);
    // Two battle boxes land on empty places (or wait for one).
    const nlohmann::json board = g.Dump();
    int battleBoxes = 0;
    // Empty places are null in the dump and units have no "box" entry, so both are passed over
    // before the box type is compared.
    for (const auto& p : board["places"])
        if (p.is_object() && p.contains("box") && p["box"] == 3) ++battleBoxes;
    // A box that finds no free place is kept in DROP_BATTLE_GIFTBOX until one is free. The sum of
    // landed and waiting boxes is therefore fixed at 2, while either part depends on timing and on
    // the board.
    EXPECT_EQ(battleBoxes + (g.Data().DROP_BATTLE_GIFTBOX), 2);
}

TEST(DialogScenarioTest, TheLastUnitLevelShowsAndGrantsTheLastTableEntry) {
    Game g;
    // Merging two units of level 34 gives level 35, the last one there is: the catalogue has 35
    // rows as well.
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{34, 0}, {34, 1}})},
             {"QIM_UNLOCK_PLANE_LEVEL", "34"},
             {"QIM_SKILL_POINT", "0"}});
    g.Do("drag 0 1");
    g.Do("wait 0.5");
    ASSERT_TRUE(g.Open("tipNewPlane"));
    EXPECT_EQ(g.Dialogs().NewUnit().Shown().skillUp, "Skill points +5");
    // In line with level 3's 2.2s and 102%: 32 levels further up, at 0.1 s and 1% a level, give
    // 2.2 + 3.2 = 5.4 s and 102 + 32 = 134%. An index one past or one short of the last entry
    // would show here.
    EXPECT_EQ(g.Dialogs().NewUnit().Shown().skillSpeed, "Power time 5.4s");
    EXPECT_EQ(g.Dialogs().NewUnit().Shown().skillCoin, "Coin bonus 134%");
    EXPECT_EQ(g.Level().SkillPoint(), 5);
}

TEST(DialogScenarioTest, ASecondVideoRequestBeforeTheFirstOutcomeTakesTheReward) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{2, 0}, {2, 1}})},
             {"QIM_UNLOCK_PLANE_LEVEL", "2"},
             {"QIM_GAME_LEVEL", "6"}});
    g.Do("drag 0 1");
    g.Do("wait 0.5");
    ASSERT_TRUE(g.Open("tipNewPlane"));
    // The speed-up dialog over it asks for its video (code 2) and is taken away by the game at
    // once; then the new-unit video (code 7) is asked for while the first is still playing.
    g.OpenBy([&](BoardDialogs& d) { d.ShowSpeedUpPanel(); });
    g.Do("tap ButtonSpeedUpByAds");
    // Hidden by a direct call, because the dialog's own close button waits while the video is up.
    g.Dialogs().SpeedUp().Hide();
    g.Do("wait 0.1");
    // The button lies under the running break, where an ordinary tap would not reach it.
    g.PressUnderBreak("ButtonNewPlaneAds");
    g.WatchVideo();
    // One result arrives for two requests. It goes to the later one, the new-unit video, and the
    // speed-up request is dropped without being paid.
    EXPECT_EQ(g.Events("AdsNewPlaneAddgemSuccess"), 1);
    EXPECT_EQ(g.Events("AdsSpeedupSuccess"), 0);
    EXPECT_EQ(g.Data().COIN_SPEED_UP, 0);
    EXPECT_FALSE(g.Open("tipNewPlane"));
}

// --- Ticket ----------------------------------------------------------------------------------

TEST(DialogScenarioTest, TicketVideoSetsTheDailyPlaysToFull) {
    for (bool endless : {true, false}) {
        SCOPED_TRACE(endless ? "endless" : "battle");
        Game g;
        // The mode under test has no plays left and the other has a count that is neither empty
        // nor full, 2 or 1. A refill that hit the wrong mode, or both, would change that second
        // number.
        g.Setup({{"ENDLESS_PLAY_NUM", endless ? "0" : "1"},
                 {"BATTLE_PLAY_NUM", endless ? "2" : "0"},
                 {"QIM_GAME_LEVEL", "7"}});
        ASSERT_EQ(endless ? g.Level().TodayEndlessPlayNum() : g.Level().TodayBattlePlayNum(), 0);
        // The mode button with no plays left offers the refill while a video is ready.
        g.Do(endless ? "tap ButtonPlayEndless" : "tap ButtonPlayBattle");
        g.Do("wait 0.3");
        ASSERT_TRUE(g.Open("adsGetTicketPanel"));
        EXPECT_EQ(g.Dialogs().Ticket().Shown().endless, endless);
        EXPECT_EQ(g.Dialogs().Ticket().Shown().ticket, endless ? "juan" : "juan_battle");
        // A full refill is 3 endless plays or 5 battles. The dialog must show the figure that the
        // counters and the board's labels reach after the video.
        EXPECT_EQ(g.Dialogs().Ticket().Shown().count, endless ? "x 3" : "x 5");
        // The failed video comes first, to show that the same open dialog can ask again and is
        // then paid.
        g.Do("ad fail");
        g.Do("tap ButtonAdsToGetTicket");
        g.WatchVideo();
        EXPECT_TRUE(g.Open("adsGetTicketPanel"));
        g.Do("ad success");
        g.Do("tap ButtonAdsToGetTicket");
        // Requests are counted whatever their outcome, so the failed one and this one make 2,
        // while the success event stays at 1.
        EXPECT_EQ(g.Events("AdsGetTicket"), 2);
        g.WatchVideo();
        EXPECT_EQ(g.Events("AdsGetTicketSuccess"), 1);
        EXPECT_FALSE(g.Open("adsGetTicketPanel"));
        EXPECT_EQ(g.Level().TodayEndlessPlayNum(), endless ? 3 : 1);
        EXPECT_EQ(g.Level().TodayBattlePlayNum(), endless ? 2 : 5);
        MergePanel& panel = *MergeScreenOf(g.Ctx());
        EXPECT_EQ(endless ? panel.endlessPlayNumText : panel.battlePlayNumText, endless ? "3/3" : "5/5");
        EXPECT_EQ(g.Dump()["state"], "Prepare") << "no run starts by itself";
        // Declining keeps the count.
        g.Do("set " + std::string(endless ? "ENDLESS_PLAY_NUM" : "BATTLE_PLAY_NUM") + " 0");
        // The count was just put back to 0 in the store, so the mode button offers the refill a
        // second time in the same launch.
        g.Do(endless ? "tap ButtonPlayEndless" : "tap ButtonPlayBattle");
        g.Do("wait 0.3");
        g.Do("tap HideAdsGetTicketPanel");
        EXPECT_FALSE(g.Open("adsGetTicketPanel"));
        EXPECT_EQ(endless ? g.Level().TodayEndlessPlayNum() : g.Level().TodayBattlePlayNum(), 0);
    }
}

// --- Air drop --------------------------------------------------------------------------------

// A board of four places: three units and an air-drop box on the last place.
const std::string AIR_DROP_BOARD =
    BoardOf({{1, 0}, {1, 1}, {2, 2}}, R"({"planeLevel":1,"boxType":2,"parkingIndex":3})");

TEST(DialogScenarioTest, AirDropOnAFullBoardOffersTheFiveTimesBoost) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", AIR_DROP_BOARD}, {"QIM_UNLOCK_PLANE_LEVEL", "6"}});
    // Tapping the box itself opens the offer. With three units and the box on four places there is
    // no room left for gifts.
    g.TapPlace(3);
    g.Do("wait 0.3");
    ASSERT_TRUE(g.Open("adsAirDropTipPanel"));
    const AirDropDialog& d = g.Dialogs().AirDrop();
    // The full board decides this: four gifts would have nowhere to land, so the offer is the
    // boost. The three kinds of offer exclude each other, and the two checks below make sure of
    // it.
    EXPECT_TRUE(d.OffersSpeedUp5x());
    EXPECT_TRUE(d.Shown().speedUp5x);
    EXPECT_FALSE(d.Shown().fourGifts);
    EXPECT_FALSE(d.Shown().newGame) << "no store link is set: never a promotion";
    g.Do("tap ButtonAdsAirDrop");
    g.WatchVideo();
    EXPECT_EQ(g.Events("AdsAirDropSuccess"), 1);
    EXPECT_FALSE(g.Open("adsAirDropTipPanel"));
    // A lower bound, because the boost has been counting down since the video paid.
    EXPECT_GT(g.Data().COIN_SPEED_UP_5X, 55);
    EXPECT_TRUE(g.Dump()["places"][3].is_null()) << "the box is used up";
}

TEST(DialogScenarioTest, DecliningTheAirDropRemovesTheBoxAndEndsTheAirDrop) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", AIR_DROP_BOARD}, {"QIM_UNLOCK_PLANE_LEVEL", "6"}});
    // Nothing but the save set this flag: a box of type 2 on the board is enough to have the air
    // drop running after a reload.
    ASSERT_TRUE(g.Data().IS_AIR_DROP_EFFECT);
    g.TapPlace(3);
    g.Do("wait 0.3");
    g.Do("tap HideAdsAirDropTipPanel");
    EXPECT_FALSE(g.Open("adsAirDropTipPanel"));
    EXPECT_FALSE(g.Data().IS_AIR_DROP_EFFECT);
    EXPECT_EQ(g.Data().COIN_SPEED_UP_5X, 0);
    // The box leaves the board shortly after the dialog closes, so the place is read only after a
    // moment.
    g.Do("wait 0.2");
    EXPECT_TRUE(g.Dump()["places"][3].is_null());
}

TEST(DialogScenarioTest, TheOfflineDialogWaitsForNoAirDropOffer) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", AIR_DROP_BOARD}, {"QIM_UNLOCK_PLANE_LEVEL", "6"}});
    g.TapPlace(3);
    g.Do("wait 0.3");
    ASSERT_TRUE(g.Open("adsAirDropTipPanel"));
    // Ten minutes away are enough to bring up the offline dialog elsewhere in these tests; here
    // the open air-drop offer is what holds it back.
    g.Do("background 600");
    g.Do("wait 0.5");
    EXPECT_FALSE(g.Open("offlinePanel")) << "not over the air-drop offer, and not kept for later";
    EXPECT_FALSE(g.Board().Income().isShowingOffline);
    g.Do("tap HideAdsAirDropTipPanel");
    // Gives an offer that had only been postponed the time to appear, so the check after it shows
    // that it was dropped.
    g.Do("wait 1");
    EXPECT_FALSE(g.Open("offlinePanel"));
}

TEST(DialogScenarioTest, ThePromotionNeedsAStoreLinkAndIsFollowedOncePerLaunch) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", AIR_DROP_BOARD},
             {"QIM_UNLOCK_PLANE_LEVEL", "6"},
             {"QIM_NEW_GAME_URL_VARNOLY", "https://store.invalid/varnoly"}});
    BoardDialogs& d = g.Dialogs();
    AirDropDialog& drop = d.AirDrop();
    // The first two offers of a launch are boosts; from then on four in five are the promotion.
    int shown = 0;
    // The promotion can come with the third offer at the earliest: calls 0 and 1 are boosts, call
    // 2 may be it, and the step expression then makes shown 3. Twelve offers leave ten chances at
    // four in five, a miss in about one run of ten million, and the seed is fixed anyway.
    for (int i = 0; i < 12 && !drop.Shown().newGame; ++i, ++shown) {
        d.ShowAdsAirDropTipPanel(nullptr);
        // Only the boosts are closed. The promotion stays open for the checks and the tap that
        // follow.
        if (!drop.Shown().newGame) drop.HideAdsAirDropTipPanel();
    }
    ASSERT_TRUE(drop.Shown().newGame);
    g.Do("wait 0.3");
    EXPECT_GE(shown, 3);
    EXPECT_EQ(drop.NewGameUrl(), "https://store.invalid/varnoly");
    EXPECT_EQ(drop.Shown().gameName, "Varnoly");
    EXPECT_FALSE(drop.Shown().speedUp5x);
    EXPECT_FALSE(drop.Shown().fourGifts);
    g.Do("tap ButtonNewGameAirDrop");
    // One entry from the platform hook in Game, which records the link in place of opening it.
    ASSERT_EQ(g.openedUrls.size(), 1u);
    EXPECT_EQ(g.openedUrls[0], "https://store.invalid/varnoly");
    g.Do("wait 0.5");
    EXPECT_FALSE(g.Open("adsAirDropTipPanel")) << "closes a moment after the link opens";
    // Shown at most once per launch.
    for (int i = 0; i < 10; ++i) {
        d.ShowAdsAirDropTipPanel(nullptr);
        EXPECT_FALSE(drop.Shown().newGame);
        drop.HideAdsAirDropTipPanel();
    }
    // The handler is called directly since the dialog is closed and has no button to tap. The
    // promotion was already followed, so no second link may open.
    drop.ButtonNewGameAirDrop();
    EXPECT_EQ(g.openedUrls.size(), 1u) << "a second press does nothing";
}

TEST(DialogScenarioTest, AStoredLinkThatIsNoWebAddressIsNeverPromoted) {
    Game g;
    g.Setup({{"QIM_UNLOCK_PLANE_LEVEL", "6"}, {"QIM_NEW_GAME_URL_VARNOLY", "javascript:alert(1)"}});
    BoardDialogs& d = g.Dialogs();
    // As many offers as the test before allows for the promotion to turn up with a proper link, so
    // its absence comes from the address and not from too few tries.
    for (int i = 0; i < 12; ++i) {
        d.ShowAdsAirDropTipPanel(nullptr);
        EXPECT_FALSE(d.AirDrop().Shown().newGame);
        d.AirDrop().HideAdsAirDropTipPanel();
    }
    EXPECT_TRUE(g.openedUrls.empty());
}

// --- Ad upgrade ------------------------------------------------------------------------------

TEST(DialogScenarioTest, AdUpgradeGivesABoxTwoLevelsUpOrBuysPlainlyWhenDeclined) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "declined");
        Game g;
        g.Setup({{"QIM_LIST_PLANES", BoardOf({{1, 0}})},
                 {"QIM_UNLOCK_PLANE_LEVEL", "10"},
                 {"QIM_GAME_LEVEL", "6"},
                 {"QIM_PLAYER_COIN", "100000000"}});
        // Prices are indexed from zero, so index 3 is level 4. Read before the purchase, because
        // buying raises it.
        const int64_t price = g.Data().GetPriceCoin(3);
        // The panel takes the level itself, counted from one, unlike the price lookup above.
        g.OpenBy([&](BoardDialogs& d) { d.ShowAdsUpgradePanel(4); });
        ASSERT_TRUE(g.Open("adsUpgradeCharPanel"));
        EXPECT_EQ(g.Dialogs().AdUpgrade().Shown().frontChar, "char_004");
        // The offer is two levels above the one being bought: 4 + 2 = 6.
        EXPECT_EQ(g.Dialogs().AdUpgrade().Shown().hindChar, "char_006");
        EXPECT_EQ(g.Dialogs().AdUpgrade().Shown().hindLevel, "Lv.6");
        const int64_t coins = g.Data().PlayerCoin();
        if (watch) {
            g.Do("tap ButtonAdsUpgradeChar");
            g.WatchVideo();
        } else {
            g.Do("tap HideAdsUpgradePanel");
        }
        EXPECT_FALSE(g.Open("adsUpgradeCharPanel"));
        const nlohmann::json place = g.Dump()["places"][1];
        // The two ways differ in form as well as level: the video gives a closed box of type 1
        // holding level 6, while declining puts the level 4 unit straight on the board.
        EXPECT_EQ(place, watch ? (nlohmann::json{{"box", 1}, {"level", 6}}) : (nlohmann::json{{"unit", 4}}));
        // The price is paid either way; the video improves what is bought and does not make it
        // free. The 100 coins of tolerance cover the income earned meanwhile.
        EXPECT_NEAR(static_cast<double>(g.Data().PlayerCoin() - coins), static_cast<double>(-price), 100)
            << "the price of level 4 is paid";
        EXPECT_GT(g.Data().GetPriceCoin(3), price);
    }
}

TEST(DialogScenarioTest, TheUpgradeRewardOfTheVideoRowLevelIsNotAnotherVideoRequest) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{10, 0}})},
             {"QIM_UNLOCK_PLANE_LEVEL", "10"},
             {"QIM_GAME_LEVEL", "6"},
             {"QIM_PLAYER_COIN", "100000000"}});
    g.OpenBy([&](BoardDialogs& d) { d.ShowAdsUpgradePanel(5); });
    g.Do("tap ButtonAdsUpgradeChar");
    g.WatchVideo();
    // With 10 as the highest level, row 5 of the catalogue is the one sold for a video. Upgrading
    // a purchase of that level must deliver 5 + 2 = 7 without starting the row's own video.
    EXPECT_EQ(g.Events("AdsMergeChar"), 0);
    EXPECT_EQ(g.Dump()["places"][1], (nlohmann::json{{"box", 1}, {"level", 7}}));
}

// --- Catalogue -------------------------------------------------------------------------------

// The look of a catalogue row: 'c' coins buyable, 'C' coins too dear, 'g'/'G' gems, 'a' video,
// 'L' locked.
char RowLook(const UIMergePlaneItem& row) {
    // Besides naming the look, this checks that the row agrees with itself, so every test that
    // reads a row also tests its backgrounds.
    const UIMergePlaneItem::Looks look = row.Shown();
    // A locked row may not show a price of any kind, and its background is the locked one.
    if (look.locked) {
        EXPECT_FALSE(look.coins || look.gems || look.video);
        EXPECT_TRUE(look.priceBgLock);
        return 'L';
    }
    // Exactly one of the two backgrounds is on, and it has to follow CanPurchase().
    EXPECT_EQ(look.priceBgUnlock, row.CanPurchase());
    EXPECT_NE(look.priceBgLock, row.CanPurchase());
    // A video row that cannot be bought gives '?', as does a row with no price at all. No expected
    // string holds that mark, so such a row fails the comparison.
    if (look.video) return row.CanPurchase() ? 'a' : '?';
    if (look.gems) return row.CanPurchase() ? 'g' : 'G';
    if (look.coins) return row.CanPurchase() ? 'c' : 'C';
    return '?';
}

TEST(DialogScenarioTest, CatalogueRowsFollowTheHighestLevelReached) {
    // Reading "ccccaCggLLLL" for level 10: rows 1 to 4 are within 14880 coins, row 5 is the video,
    // row 6 costs more coins than there are, rows 7 and 8 take gems, and from row 9 on everything
    // is locked. With 14 gems row 8, at 15, turns to 'G' while row 7, at 10, stays 'g'.
    struct Case {
        int unlock;
        int gems;
        std::string looks;  // rows 1 to 12
    } cases[] = {
        {1, 15, "cLLLLLLLLLLL"}, {2, 15, "cLLLLLLLLLLL"},  {3, 15, "cLLLLLLLLLLL"},  {6, 15, "ccggLLLLLLLL"},
        {6, 3, "ccgGLLLLLLLL"},  {10, 15, "ccccaCggLLLL"}, {10, 14, "ccccaCgGLLLL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlock);
        Game g;
        // Exactly the first price of level 4 in coins; the gem prices of levels 7 and 8 are 10 and 15.
        g.Setup({{"QIM_UNLOCK_PLANE_LEVEL", std::to_string(c.unlock)},
                 {"QIM_PLAYER_COIN", "14880"},
                 {"QIM_PLAYER_GEM", std::to_string(c.gems)}});
        g.Do("tap ButtonShowShopPanel");
        g.Do("wait 0.3");
        ASSERT_TRUE(g.Open("shopPanel"));
        EXPECT_FALSE(g.Board().Labels().levelpanelVisible);
        const auto& rows = g.Dialogs().Catalogue().Rows();
        // One row for each unit level. Rows are indexed from zero, so rows[6] is the row labelled
        // 7.
        ASSERT_EQ(rows.size(), 35u);
        std::string looks;
        for (int i = 0; i < 12; ++i) looks += RowLook(*rows[static_cast<size_t>(i)]);
        EXPECT_EQ(looks, c.looks);
        // The highest level reached in the table is 10, which leaves every row past the twelfth
        // locked in each case.
        for (size_t i = 12; i < rows.size(); ++i) EXPECT_EQ(RowLook(*rows[i]), 'L');
        EXPECT_EQ(rows[3]->CoinPriceText(), "14.88k");
        EXPECT_EQ(rows[6]->GemPriceText(), "10");
        EXPECT_EQ(rows[0]->CharacterSprite(), "char_001");
        EXPECT_EQ(rows[6]->IndexText(), "7");
        g.Do("tap ButtonCloseShopPanel");
        EXPECT_FALSE(g.Open("shopPanel"));
        EXPECT_TRUE(g.Board().Labels().levelpanelVisible);
    }
}

TEST(DialogScenarioTest, CatalogueScrollsToTheHighestLevelsAndRefreshesOnEveryBalanceChange) {
    Game g;
    g.Setup({{"QIM_UNLOCK_PLANE_LEVEL", "10"}, {"QIM_PLAYER_COIN", "1000"}, {"QIM_PLAYER_GEM", "0"}});
    g.Do("tap ButtonShowShopPanel");
    g.Do("wait 0.3");
    g.Do("wait 3");
    // 1300 - 737 = 563. The 3 seconds before it give the opening scroll time to come to rest.
    EXPECT_NEAR(g.Dialogs().Catalogue().ScrollOffset(), 10 * 130 - 737, 2);
    // A reference taken once and read again after the balance changes: the refresh has to update
    // the existing row, not put another in its place.
    UIMergePlaneItem& row7 = *g.Dialogs().Catalogue().Rows()[6];
    EXPECT_EQ(RowLook(row7), 'G');
    // Row 7 costs 10 gems, so going from 0 to 10 is just enough.
    g.Board().Balances().UpdateGem(10);
    EXPECT_EQ(RowLook(row7), 'g') << "a gem change refreshes the open catalogue";
    UIMergePlaneItem& row3 = *g.Dialogs().Catalogue().Rows()[2];
    EXPECT_EQ(RowLook(row3), 'C');
    // About 1000 + 3800 = 4800 coins, which covers row 3; before that it was too dear.
    g.Board().Balances().UpdateCoin(3800);
    EXPECT_EQ(RowLook(row3), 'c');
}

TEST(DialogScenarioTest, BuyingFromTheCataloguePutsABoxOnTheBoardAndRaisesThePrice) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{1, 0}})},
             {"QIM_UNLOCK_PLANE_LEVEL", "3"},
             {"QIM_PLAYER_COIN", "1600"}});
    g.Do("tap ButtonShowShopPanel");
    g.Do("wait 0.3");
    // Kept from before the tap, since the purchase itself raises the price that a later lookup
    // returns.
    const int64_t price = g.Data().GetPriceCoin(0);
    g.Do("tap PlaneItem_1");
    nlohmann::json s = g.Dump();
    EXPECT_EQ(s["places"][1], (nlohmann::json{{"box", 1}, {"level", 1}}));
    // An exact figure, where most of these tests allow a margin: only about half a second has been
    // waited since the reload, and the check counts on no income having landed by then.
    EXPECT_EQ(s["coins"], 1600 - price);
    // The price grows by a fixed step for the level, and the purchase count that goes with it
    // moves from 0 to 1.
    EXPECT_EQ(g.Data().GetPriceCoin(0), price + MergeDataManager::BASE_PRICE_RATE[0]);
    EXPECT_EQ(g.Data().GetPriceCoinCount(0), 1);
    EXPECT_TRUE(g.Open("shopPanel")) << "the catalogue stays open for more";
    // Level 2 is not for sale yet (the highest level reached and the one below are locked).
    g.Do("tap PlaneItem_2");
    EXPECT_TRUE(g.Dump()["places"][2].is_null());
}

TEST(DialogScenarioTest, TheCatalogueVideoRowGivesAFreeBoxAndClosesTheCatalogue) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{10, 0}})},
             {"QIM_UNLOCK_PLANE_LEVEL", "10"},
             {"QIM_PLAYER_COIN", "0"}});
    g.Do("tap ButtonShowShopPanel");
    g.Do("wait 0.3");
    // The catalogue opens scrolled towards the highest levels, so it is put back to the top for
    // row 5 to be within reach of a tap.
    g.Dialogs().Catalogue().SetScrollOffset(0);
    g.Do("wait 0.1");
    const int64_t price = g.Data().GetPriceCoin(4);
    g.Do("tap PlaneItem_5");
    EXPECT_EQ(g.Events("AdsMergeChar"), 1);
    g.WatchVideo();
    EXPECT_EQ(g.Events("AdsMergeCharSuccess"), 1);
    EXPECT_FALSE(g.Open("shopPanel"));
    EXPECT_EQ(g.Dump()["places"][1], (nlohmann::json{{"box", 1}, {"level", 5}}));
    // Price index 4 belongs to level 5. With no coins in the save, the box can only have come from
    // the video.
    EXPECT_EQ(g.Data().GetPriceCoin(4), price) << "free, and no price change";
}

TEST(DialogScenarioTest, AFullBoardRefusesACataloguePurchase) {
    Game g;
    // Units on all four places leave no room for a box. The 1000 coins are there so that the lack
    // of space is the reason for the refusal and not the price.
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{1, 0}, {2, 1}, {1, 2}, {2, 3}})},
             {"QIM_UNLOCK_PLANE_LEVEL", "3"},
             {"QIM_PLAYER_COIN", "1000"}});
    g.Do("tap ButtonShowShopPanel");
    g.Do("wait 0.3");
    g.Do("tap PlaneItem_1");
    const nlohmann::json s = g.Dump();
    EXPECT_EQ(s["toast"], "LABEL_Toast_Full");
    // Income may add to the balance, but the refused purchase may not take from it.
    EXPECT_GE(s["coins"], 1000);
    EXPECT_EQ(g.Data().GetPriceCoinCount(0), 0);
    // This counter decides when the upgrade offer is due, so a refused purchase must not use up a
    // turn.
    EXPECT_EQ(g.Ctx().process.Get<MergeStatics>().showAdsUpgradeCharInt, 0) << "a full board does not count";
}

TEST(DialogScenarioTest, TheCatalogueOffersTheUpgradeOnEveryFifthPurchase) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{10, 0}})},
             {"QIM_UNLOCK_PLANE_LEVEL", "10"},
             {"QIM_GAME_LEVEL", "6"},
             {"QIM_PLAYER_COIN", "100000000"}});
    g.Do("tap ButtonShowShopPanel");
    g.Do("wait 0.3");
    g.Dialogs().Catalogue().SetScrollOffset(0);
    g.Do("wait 0.1");
    g.Do("tap PlaneItem_4");
    ASSERT_TRUE(g.Open("adsUpgradeCharPanel")) << "the first purchase of the launch gets the offer";
    EXPECT_EQ(g.Ctx().process.Get<MergeStatics>().showAdsUpgradeCharInt, 1);
    g.Do("tap HideAdsUpgradePanel");
    // Declining the offer completes the plain purchase as an open unit. The next purchase gets no
    // offer and arrives in a box.
    EXPECT_EQ(g.Dump()["places"][1], (nlohmann::json{{"unit", 4}}));
    g.Do("tap PlaneItem_4");
    EXPECT_FALSE(g.Open("adsUpgradeCharPanel"));
    EXPECT_EQ(g.Dump()["places"][2], (nlohmann::json{{"box", 1}, {"level", 4}}));
    // Rows below U - 6 never get the offer.
    g.Ctx().process.Get<MergeStatics>().showAdsUpgradeCharInt = 5;
    // The counter was just set to 5, where the next offer would be due. With 10 as the highest
    // level the limit is 10 - 6 = 4: row 4 got the offer above, row 3 lies below it and does not.
    g.Do("tap PlaneItem_3");
    EXPECT_FALSE(g.Open("adsUpgradeCharPanel"));
}

// --- New theme -------------------------------------------------------------------------------

TEST(DialogScenarioTest, ANewUnitOfALockedWorldOpensItAfterTheLevelUp) {
    Game g;
    // Merging two level 6 units gives the first level 7 unit, and that one belongs to the Snow
    // world.
    g.Setup({{"QIM_LIST_PLANES", BoardOf({{6, 0}, {6, 1}})}, {"QIM_UNLOCK_PLANE_LEVEL", "6"}});
    GameManager& gm = *g.Ctx().gameManager;
    ASSERT_FALSE(gm.IsThemeUnLockById("Snow"));
    g.Do("drag 0 1");
    g.Do("wait 0.5");
    // The three dialogs come one after another: new unit, level-up, then the new world. Each
    // appears only after the one before has been closed, hence the wait after each tap.
    g.Do("tap ButtonCloseNewPlaneTip");
    g.Do("wait 0.3");
    ASSERT_TRUE(g.Open("tipNewLevel"));
    g.Do("tap ButtonCloseNewLevelTip");
    g.Do("wait 0.3");
    ASSERT_TRUE(g.Open("newThemeTipPanel"));
    EXPECT_EQ(g.Dialogs().NewTheme().ThemeSprite(), "theme_Snow");
    EXPECT_TRUE(gm.IsThemeUnLockById("Snow"));
    EXPECT_FALSE(g.Board().Labels().levelpanelVisible);
    // The button leaves the board and starts a run at once, so the dump shows a level being played
    // and not a closed dialog.
    g.Do("tap ButtonStartGameByNewTheme");
    const nlohmann::json s = g.Dump();
    EXPECT_EQ(s["mode"], "Level");
    EXPECT_EQ(s["state"], "Playing");
    EXPECT_EQ(g.Events("Button_Level_1"), 1);
}

// --- Stacked dialogs -------------------------------------------------------------------------

TEST(DialogScenarioTest, StackedDialogsKeepTheLevelPanelHiddenUntilTheLastCloses) {
    Game g;
    g.Setup({{"QIM_LIST_PLANES", SIXTY_PER_SECOND}, {"QIM_NUMPLACE", "5"}});
    // Opened directly for level 7, with no merge or experience involved. At 60 coins a second the
    // card shows 60 x 30 = 1800, written as "1.80k".
    g.OpenBy([&](BoardDialogs& d) { d.ShowNewLevelTip(7); });
    // 30 seconds of the board's income, and the gem figure of level 7.
    EXPECT_EQ(g.Dialogs().NewLevel().Shown().coins[0], "+1.80k");
    EXPECT_EQ(g.Dialogs().NewLevel().Shown().coins[1], "+1.80k");
    EXPECT_EQ(g.Dialogs().NewLevel().Shown().gems[1], "8");
    g.OpenBy([&](BoardDialogs& d) { d.ShowSpeedUpPanel(); });
    g.OpenBy([&](BoardDialogs& d) { d.ShowAotoMergePanel(); });
    const auto d = g.Dump()["dialogs"];
    ASSERT_GE(d.size(), 2u);
    EXPECT_EQ(d[d.size() - 1], "aotoMergePanel") << "the later dialog is on top";
    // Fails() hands back the reason a command was refused. Looking for "covered" makes sure the
    // tap failed because of the dialog on top and not because the button is missing.
    EXPECT_NE(g.Fails("tap HideSpeedUpPanel").find("covered"), std::string::npos)
        << "the lower dialog is out of reach";
    g.Do("tap HideAotoMergePanel");
    // Closing one dialog may not bring the level panel back by itself; two are still open here and
    // one after the next close.
    EXPECT_FALSE(g.Board().Labels().levelpanelVisible);
    g.Do("tap HideSpeedUpPanel");
    EXPECT_FALSE(g.Board().Labels().levelpanelVisible) << "the level-up dialog is still open";
    g.Do("tap ButtonCloseNewLevelTip");
    EXPECT_TRUE(g.Board().Labels().levelpanelVisible);
    EXPECT_EQ(g.Dump()["gems"], 8 + 1);
}

// --- The shared dialog frame -----------------------------------------------------------------

TEST(DialogScenarioTest, EveryBoardDialogButTheNewWorldHoldsTheBoardWhileOpen) {
    // holdsBoard is what IsAnyBoardDialogOpen() should answer. The new-world panel and the gift
    // pop-up hide the level panel like the others but do not count as holding the board.
    struct Case {
        const char* dialog;
        std::function<void(Game&)> open;
        bool holdsBoard;
    } cases[] = {
        {"offlinePanel", [](Game& g) { g.Dialogs().ShowOfflinePanel(5); }, true},
        {"adsGetTicketPanel", [](Game& g) { g.Dialogs().ShowAdsGetTicketPanel(true); }, true},
        {"adsAirDropTipPanel", [](Game& g) { g.Dialogs().ShowAdsAirDropTipPanel(nullptr); }, true},
        {"adsUpgradeCharPanel", [](Game& g) { g.Dialogs().ShowAdsUpgradePanel(3); }, true},
        {"speedUpPanel", [](Game& g) { g.Dialogs().ShowSpeedUpPanel(); }, true},
        {"aotoMergePanel", [](Game& g) { g.Dialogs().ShowAotoMergePanel(); }, true},
        {"tipNewLevel", [](Game& g) { g.Dialogs().ShowNewLevelTip(2); }, true},
        {"tipNewPlane", [](Game& g) { g.Dialogs().ShowMergeNewPlaneTip(2); }, true},
        {"shopPanel", [](Game& g) { g.Dialogs().ShowShopPanel(); }, true},
        {"newThemeTipPanel", [](Game& g) { g.Dialogs().ShowNewThemePanel(0); }, false},
        {"NewReward", [](Game& g) { g.Ctx().ui->Add<NewReward>(g.Ctx())->Show(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // A new game for each case, so no dialog is left over to hold the board in the next one.
        Game g;
        MergePanel& board = *MergeScreenOf(g.Ctx());
        ASSERT_FALSE(board.IsAnyBoardDialogOpen());
        c.open(g);
        g.Do("wait 0.3");
        ASSERT_TRUE(g.Open(c.dialog));
        EXPECT_EQ(board.IsAnyBoardDialogOpen(), c.holdsBoard);
        EXPECT_FALSE(g.Board().Labels().levelpanelVisible) << "every dialog hides the level panel";
        // A dialog left open under a hidden board (a run, another screen) still holds it.
        board.Hide();
        // The answer may not depend on the board being visible, or hiding the board would look
        // like closing its dialogs.
        EXPECT_EQ(board.IsAnyBoardDialogOpen(), c.holdsBoard);
    }
}

TEST(DialogScenarioTest, ACardsTitleKeepsClearOfItsCloseCrossAndOfTheCardsEdgeInEveryLanguage) {
    struct Case {
        const char* dialog;
        const char* cross;
        std::function<void(Game&)> open;
    } cases[] = {
        {"newThemeTipPanel", "ButtonCloseNewThemePanel", [](Game& g) { g.Dialogs().ShowNewThemePanel(0); }},
        {"NewReward", "ButtonClose", [](Game& g) { g.Ctx().ui->Add<NewReward>(g.Ctx())->Show(); }},
        {"adsGetTicketPanel", "HideAdsGetTicketPanel",
         [](Game& g) { g.Dialogs().ShowAdsGetTicketPanel(true); }},
    };
    // Room a bold, outlined title needs to read as apart from the cross and the frame.
    constexpr float GAP = 36;
    for (const char* lang : {"en", "zh"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.dialog) + " " + lang);
            Game g;
            // Chosen before the dialog opens, so its texts are laid out in this language from the
            // start.
            g.Ctx().loc.SetLanguage(lang);
            c.open(g);
            g.Do("wait 0.5");
            ASSERT_TRUE(g.Open(c.dialog));
            const auto* panel = g.app->GetEngine().FindByName(c.dialog);
            ASSERT_NE(panel, nullptr);
            const auto* card = As<const ui::Widget>(panel->Find("card"));
            // The title is looked for inside the card, so a title of the same name elsewhere in
            // the panel cannot be taken for it.
            const auto* title = card ? As<const ui::Widget>(card->Find("title")) : nullptr;
            ASSERT_NE(title, nullptr);
            // The area that takes the tap, which is what the title has to keep away from.
            const auto cross = g.Ctx().ui->TapTarget(c.cross);
            ASSERT_TRUE(cross);
            const ui::Rect t = title->ScreenRect(), k = card->ScreenRect();
            // Only horizontal distances are checked. The title's right edge is t.x + t.w; it must
            // end 36 units before the cross starts and keep the same room to both sides of the
            // card.
            EXPECT_GE(cross->x - (t.x + t.w), GAP)
                << "title ends " << t.x + t.w << ", cross starts " << cross->x;
            EXPECT_GE(t.x - k.x, GAP);
            EXPECT_GE(k.x + k.w - (t.x + t.w), GAP);
            EXPECT_NEAR(t.x + t.w / 2, k.x + k.w / 2, 0.5f) << "centred on the card";
        }
    }
}

TEST(DialogScenarioTest, ADialogsVideoRewardEndsWithTheDialog) {
    Game g;
    g.OpenBy([](BoardDialogs& d) { d.ShowSpeedUpPanel(); });
    g.Dialogs().Destroy();
    // Gives the destruction a moment to take effect before the screen's pointer is read.
    g.Do("wait 0.1");
    ASSERT_EQ(MergeScreenOf(g.Ctx())->dialogs, nullptr) << "the board runs on without its dialogs";
    EXPECT_FALSE(g.Open("speedUpPanel"));
    // Asked for at the SDK itself, since the button that would normally do it is gone with its
    // dialog.
    g.Ctx().Sdk().PlayVideoAd(AdType::SpeedUp);
    g.WatchVideo();
    // The video did succeed, so the missing payment below is due to the missing dialog and not to
    // a failed video.
    EXPECT_EQ(g.Ctx().process.Get<SdkStatics>().lastResult, "success");
    EXPECT_EQ(g.Events("AdsSpeedupSuccess"), 0) << "no dialog is left to be paid";
    EXPECT_EQ(g.Data().COIN_SPEED_UP, 0);
}

// --- Gift pop-up -----------------------------------------------------------------------------

TEST(DialogScenarioTest, TheGiftPopUpPaysTenToTwentyNineGems) {
    std::vector<int> paid;
    // Thirty launches with different seeds, because one launch gives only one draw.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Game g(seed);
        // The UI owns the pop-up. Closing hides it without destroying it, so the pointer can still
        // be asked afterwards.
        auto* gift = g.Ctx().ui->Add<NewReward>(g.Ctx());
        gift->Show();
        g.Do("wait 0.3");
        EXPECT_FALSE(g.Board().Labels().levelpanelVisible);
        EXPECT_TRUE(gift->Shown().closedPresent);
        EXPECT_FALSE(gift->Shown().openedPresent);
        const int gems = g.Data().PlayerGem();
        g.Do("tap ButtonOpenGift");
        EXPECT_EQ(g.Events("OpenGift"), 1);
        g.WatchVideo();
        EXPECT_EQ(g.Events("OpenGiftOK"), 1);
        EXPECT_TRUE(gift->Shown().openedPresent);
        const int won = g.Data().PlayerGem() - gems;
        // The figure on the card must be the amount really added, so the draw may not be made
        // twice.
        EXPECT_EQ(gift->Shown().gems, "+" + std::to_string(won));
        paid.push_back(won);
        g.Do("tap ButtonClose");
        EXPECT_FALSE(gift->IsShown());
        EXPECT_TRUE(g.Board().Labels().levelpanelVisible);
    }
    for (int w : paid) {
        EXPECT_GE(w, 10);
        EXPECT_LE(w, 29);
    }
    // The possible amounts span 29 - 10 = 19, so thirty draws that differ by 5 or less would mean
    // the amount hardly varies.
    EXPECT_GT(*std::max_element(paid.begin(), paid.end()) - *std::min_element(paid.begin(), paid.end()), 5)
        << "the amount is drawn, not fixed";
}

TEST(DialogScenarioTest, TheGiftStaysClosedWithoutAVideoAndCanBeLeftAnyTime) {
    Game g;
    // A board dialog under the pop-up: closing the pop-up still shows the level panel directly.
    g.OpenBy([&](BoardDialogs& d) { d.ShowSpeedUpPanel(); });
    auto* gift = g.Ctx().ui->Add<NewReward>(g.Ctx());
    gift->Show();
    g.Do("wait 0.3");
    g.Do("ad fail");
    const int gems = g.Data().PlayerGem();
    g.Do("tap ButtonOpenGift");
    g.WatchVideo();
    EXPECT_TRUE(gift->Shown().closedPresent);
    EXPECT_EQ(g.Data().PlayerGem(), gems);
    g.Do("tap ButtonClose");
    EXPECT_FALSE(gift->IsShown());
    // The speed-up dialog is still open underneath. Stacked board dialogs would keep the level
    // panel hidden in that case, but the pop-up shows it regardless.
    EXPECT_TRUE(g.Board().Labels().levelpanelVisible);
    // A late success after closing pays nothing.
    gift->OpenGiftSuccess();
    // The success handler was called directly on the hidden pop-up, and it must leave the balance
    // as it was.
    EXPECT_EQ(g.Data().PlayerGem(), gems);
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST(DialogScenarioTest, DialogsAreDrawnOverTheBoardAndTheAirDrop) {
    Game g;
    g.Setup({{"QIM_UNLOCK_PLANE_LEVEL", "6"}});
    MergePanel& panel = *MergeScreenOf(g.Ctx());
    // Starts the flying gift, so there is a moving object on the board for the dialog to be drawn
    // over.
    panel.flyBox->StartFly();
    g.Do("tap ButtonSpeed2X");
    g.Do("wait 0.3");
    const auto order = g.Ctx().ui->DrawOrder();
    // A position in the draw order, where a higher one is drawn later and so on top. A widget that
    // is not drawn gets the size of the list; the assertion below rules that out for the dialog,
    // and one missing on the left side would fail its comparison.
    auto at = [&](const ui::Widget* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    const auto dialog = at(&g.Dialogs().SpeedUp());
    ASSERT_LT(dialog, static_cast<long>(order.size()));
    EXPECT_LT(at(panel.flyBox->giftBoxTrans), dialog);
    EXPECT_LT(at(panel.GetPlace(0)), dialog);
    for (const ui::Widget* w : order) {
        if (w->name == "BuyPlaneClick") {
            EXPECT_LT(at(w), dialog);
        }
    }
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

// Every board dialog that pays by video: a video asked for and then left by closing the dialog
// pays nothing, a video asked for in an earlier opening pays nothing to the next one, and each
// request is paid once.
TEST(DialogScenarioTest, AVideoPaysOnlyTheOpenDialogThatAskedForItAndOnlyOnce) {
    // Each row knows how to open its dialog, which button asks for the video, which one closes it
    // and which event marks a payment. The numbers in the names are the video type codes. An empty
    // save means the default game is used without a reload.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> save;
        std::function<void(Game&)> open;
        std::function<DialogFrame&(BoardDialogs&)> dialog;
        const char *video, *close, *paidEvent;
    } cases[] = {
        {"catalogue video row (1)",
         {{"QIM_LIST_PLANES", BoardOf({{10, 0}})}, {"QIM_UNLOCK_PLANE_LEVEL", "10"}},
         [](Game& g) {
             // As its board button does (covered while a break is up).
             g.OpenBy([](BoardDialogs& d) { d.ShowShopPanel(); });
             // Row 5 is the video row at highest level 10, and the catalogue opens scrolled away
             // from it.
             g.Dialogs().Catalogue().SetScrollOffset(0);
             g.Do("wait 0.1");
         },
         [](BoardDialogs& d) -> DialogFrame& { return d.Catalogue(); },
         "PlaneItem_5",
         "ButtonCloseShopPanel",
         "AdsMergeCharSuccess"},
        {"speed-up (2)",
         {},
         [](Game& g) { g.OpenBy([](BoardDialogs& d) { d.ShowSpeedUpPanel(); }); },
         [](BoardDialogs& d) -> DialogFrame& { return d.SpeedUp(); },
         "ButtonSpeedUpByAds",
         "HideSpeedUpPanel",
         "AdsSpeedupSuccess"},
        {"ticket (5)",
         {},
         [](Game& g) { g.OpenBy([](BoardDialogs& d) { d.ShowAdsGetTicketPanel(true); }); },
         [](BoardDialogs& d) -> DialogFrame& { return d.Ticket(); },
         "ButtonAdsToGetTicket",
         "HideAdsGetTicketPanel",
         "AdsGetTicketSuccess"},
        {"auto-merge (10)",
         {},
         [](Game& g) { g.OpenBy([](BoardDialogs& d) { d.ShowAotoMergePanel(); }); },
         [](BoardDialogs& d) -> DialogFrame& { return d.AutoMerge(); },
         "ButtonAotoMergeByAds",
         "HideAotoMergePanel",
         "AdsAotoMergeSuccess"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        if (!c.save.empty()) g.Setup(c.save);
        // Starting values of the two timers, so that a payment to the wrong dialog shows even
        // though its event is not the one being counted.
        const int64_t speedUp = g.Data().COIN_SPEED_UP, autoMerge = g.Data().PLANE_AUTO_MERGE;
        // Taken after Setup, whose reload comes first, so the reference is to the dialog the rest
        // of the case uses.
        DialogFrame& dialog = c.dialog(g.Dialogs());

        // Asked for, then the dialog is hidden by the game (not by its buttons, which wait for
        // the video) before the video ends.
        c.open(g);
        g.Do(std::string("tap ") + c.video);
        // Hide() goes around the close button, which is out of reach while the video plays.
        dialog.Hide();
        g.WatchVideo();
        // The video ended well, so the zero that follows comes from the closed dialog alone.
        EXPECT_EQ(g.Ctx().process.Get<SdkStatics>().lastResult, "success");
        EXPECT_EQ(g.Events(c.paidEvent), 0) << "the dialog that asked is closed";
        EXPECT_EQ(g.Data().COIN_SPEED_UP, speedUp);
        EXPECT_EQ(g.Data().PLANE_AUTO_MERGE, autoMerge);

        // Asked for in one opening, answered in the next.
        c.open(g);
        g.Do(std::string("tap ") + c.video);
        dialog.Hide();
        // Reopened while the first video is still running. This is why the open callbacks go
        // through BoardDialogs: the board's buttons are covered at this point.
        c.open(g);
        g.WatchVideo();
        EXPECT_EQ(g.Events(c.paidEvent), 0) << "a later opening did not ask";

        // Asked for and watched with the dialog open: paid once, however often the network reports.
        g.Do(std::string("tap ") + c.close);
        // A new opening that asks for itself. The count was still 0, so exactly 1 afterwards is
        // this request's payment.
        c.open(g);
        g.Do(std::string("tap ") + c.video);
        g.WatchVideo();
        EXPECT_EQ(g.Events(c.paidEvent), 1);
        // The speed-up and auto-merge dialogs stay open after paying and could take a second
        // report. The ticket and catalogue dialogs close with the payment, so the check does not
        // concern them.
        if (g.Open(g.Dialogs().SpeedUp().name) || g.Open(g.Dialogs().AutoMerge().name)) {
            g.Ctx().Sdk().PlayAdCallback("success");
            EXPECT_EQ(g.Events(c.paidEvent), 1) << "a second report answers no request";
        }
    }
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

// The comparisons are strict, so rectangles that only touch do not overlap: one from 0 to 10 and
// one starting at 10 give 10 < 10, which is false.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
ui::Rect RectOf(Node* n) {
    auto* w = As<ui::Widget>(n);
    EXPECT_NE(w, nullptr);
    // A node that is missing or is no widget has been recorded as a failure above; the empty
    // rectangle lets the remaining checks run without a null access.
    return w ? w->ScreenRect() : ui::Rect{};
}

// In both languages: every dialog title ends clear of its close cross, the level-up card keeps no
// empty band under a lone claim button, and the short message never covers the board's units.
TEST(DialogScenarioTest, TitlesTheLevelUpCardAndTheToastKeepClearOfWhatIsNextToThem) {
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        Game g;
        ASSERT_TRUE(g.Ctx().loc.SetLanguage(language));
        BoardDialogs& d = g.Dialogs();
        // The dialogs are members of one BoardDialogs and the callbacks capture it by reference,
        // so the table is valid only as long as this game is.
        struct Titled {
            ui::Panel* dialog;
            const char* close;
            std::function<void()> open;
        } titled[] = {
            {&d.NewTheme(), "ButtonCloseNewThemePanel", [&] { d.ShowNewThemePanel(0); }},
            {&d.Ticket(), "HideAdsGetTicketPanel", [&] { d.ShowAdsGetTicketPanel(true); }},
            {&d.SpeedUp(), "HideSpeedUpPanel", [&] { d.ShowSpeedUpPanel(); }},
            {&d.AutoMerge(), "HideAotoMergePanel", [&] { d.ShowAotoMergePanel(); }},
            {&d.Catalogue(), "ButtonCloseShopPanel", [&] { d.ShowShopPanel(); }},
        };
        for (const Titled& t : titled) {
            SCOPED_TRACE(t.dialog->name);
            t.open();
            g.Do("wait 0.4");
            const ui::Rect title = RectOf(t.dialog->Find("title")), cross = RectOf(t.dialog->Find(t.close));
            // Both rectangles are in screen coordinates. The title's whole box counts, not just
            // its letters, and it has to end at least 16 units before the cross.
            EXPECT_LE(title.x + title.w, cross.x - 16) << "the title's box ends clear of the close cross";
            // Closed before the next one opens, so each dialog is measured alone and not in a
            // stack.
            t.dialog->Hide();
            g.Do("wait 0.1");
        }

        // The level-up card at a game level without its video: the claim button alone.
        d.ShowNewLevelTip(2);
        g.Do("wait 0.4");
        const ui::Rect card = RectOf(d.NewLevel().Find("card"));
        const ui::Rect claim = g.Ctx().ui->TapTarget("ButtonCloseNewLevelTip").value_or(ui::Rect{});
        // Measured from the bottom of the button to the bottom of the card: at most 80, so no gap
        // is left where a second button would be, and at least 30, so the button does not sit on
        // the edge.
        EXPECT_LE(card.y + card.h - (claim.y + claim.h), 80) << "no empty band under the claim button";
        EXPECT_GE(card.y + card.h - (claim.y + claim.h), 30);
        d.NewLevel().Hide();
        g.Do("wait 0.1");
    }

    // The "board is full" message on every size of board, at the start and the end of its rise.
    for (int places = 4; places <= 12; ++places) {
        SCOPED_TRACE(places);
        Game g;
        std::vector<std::pair<int, int>> units;
        // Fills every place, with levels repeating 1, 2, 3 so that neighbours in the list differ:
        // four places get 1, 2, 3, 1.
        for (int i = 0; i < places; ++i) units.push_back({1 + i % 3, i});
        g.Setup({{"QIM_LIST_PLANES", BoardOf(units)},
                 {"QIM_NUMPLACE", std::to_string(places)},
                 {"QIM_UNLOCK_PLANE_LEVEL", "3"},
                 {"QIM_PLAYER_COIN", "5000"}});
        g.Do("tap BuyPlaneClick");
        // The dump gives the text's key and not its translation, so this holds in any language. It
        // also confirms that the message being measured is the one about the full board.
        ASSERT_EQ(g.Dump()["toast"], "LABEL_Toast_Full");
        auto* toast = As<ui::Widget>(MergeScreenOf(g.Ctx())->Find("toastTip"));
        ASSERT_NE(toast, nullptr);
        // The waits follow each other: the first pass measures the message where it starts, the
        // second 1.6 seconds later, after its rise.
        for (double wait : {0.0, 1.6}) {
            g.Do("wait " + std::to_string(wait));
            const ui::Rect shown = toast->ScreenRect();
            for (ParkingPlace* p : MergeScreenOf(g.Ctx())->places) {
                EXPECT_FALSE(Overlap(shown, p->ScreenRect())) << "over place " << p->GetPlaceIndex();
                if (MergePlane* u = p->GetPlane()) {
                    // A level badge has a rectangle of its own, so it is checked besides the place
                    // it belongs to.
                    EXPECT_FALSE(Overlap(shown, u->levelTag->ScreenRect())) << "over a level badge";
                }
            }
        }
    }
}

}  // namespace
}  // namespace mr

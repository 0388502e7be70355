// The board's dots through the headless driver: on Skills while a point and the gems for an
// upgrade are there, on Heroes from a character's unlock until the character screen has shown it,
// beside the lucky roller's.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/SaveKeys.h"
#include "game/GameManager.h"
#include "merge/MergeManager.h"
#include "merge/board/PlayerBalances.h"
#include "support/GameSession.h"

namespace mr {
namespace {

// One launch of the game, started either from a value map of its own or from the caller's map
// through a pointer. The pointer form is what lets two launches follow each other: what the first
// one stores is there for the second. Badges() takes a fresh dump on each call, so a json value
// kept from an earlier call does not follow later changes.
struct Board : testing::GameSession {
    explicit Board(PrefMap seed = {}) : GameSession({.seedValues = std::move(seed)}) {}
    explicit Board(PrefMap* save) : GameSession({.save = save}) {}
    nlohmann::json Badges() { return Dump()["badges"]; }
};

// Argument order matters, since five plain ints are easy to swap: points, gems, then the levels of
// speed, fill and coin. The store holds text, hence the to_string calls.
PrefMap Skills(int points, int gems, int speed, int fill, int coin) {
    return {{LevelDataManager::KEY_SKILL_POINT, std::to_string(points)},
            {MergeDataManager::KEY_PLAYER_GEM, std::to_string(gems)},
            {LevelDataManager::KEY_SKILL_SPEED_LEVEL, std::to_string(speed)},
            {LevelDataManager::KEY_SKILL_FILL_LEVEL, std::to_string(fill)},
            {LevelDataManager::KEY_SKILL_COIN_LEVEL, std::to_string(coin)}};
}

TEST(BadgeScenarioTest, SkillsShowADotWhileAPointAndTheGemsForAnUpgradeAreThere) {
    // The dot needs a point and at least one affordable upgrade. Fill at 1 costs 1 gem and at 9
    // costs 9. With speed at 50 and fill at 20 nothing but coin is left, and from level 1 it costs
    // 6, so 5 gems give no dot and 6 do.
    struct Case {
        const char* what;
        int points, gems, speed, fill, coin;
        bool dot;
    } cases[] = {
        {"no point", 0, 500, 1, 1, 1, false},
        {"a point, no gems", 1, 0, 1, 1, 1, false},
        {"a point and the fill skill's one gem", 1, 1, 1, 1, 1, true},
        {"fill at 9 costs 9", 1, 9, 9, 9, 9, true},
        {"each skill dearer than the gems", 1, 8, 5, 9, 9, false},
        {"speed and fill at the top, coin 6", 1, 5, 50, 20, 1, false},
        {"speed and fill at the top, coin paid", 1, 6, 50, 20, 1, true},
    };
    for (const Case& c : cases) {
        Board b(Skills(c.points, c.gems, c.speed, c.fill, c.coin));
        EXPECT_EQ(b.Badges()["skills"], c.dot) << c.what;
    }
}

TEST(BadgeScenarioTest, TheSkillDotGoesWithTheLastPointSpentAndComesWithGems) {
    Board b(Skills(1, 1, 1, 1, 1));
    ASSERT_EQ(b.Badges()["skills"], true);
    b.Do("tap ButtonSkill");
    b.Do("tap ButtonFillUpgradeByGem");
    b.Do("tap ButtonClose");
    b.Do("wait 0.3");
    auto d = b.Dump();
    // Proves the purchase went through, fill going from 1 to 2, before the missing dot is read as
    // its result.
    ASSERT_EQ(d["skills"]["fill"], 2);
    EXPECT_EQ(d["badges"]["skills"], false) << "no point left";

    // Only the coin skill is left to buy, for 6 gems: a gem less takes the dot away at once, a
    // gem more brings it back.
    Board coin(Skills(1, 6, 50, 20, 1));
    ASSERT_EQ(coin.Badges()["skills"], true);
    // UpdateGem takes a change, not a new balance: 6 - 1 = 5 hides the dot and 5 + 1 = 6 shows it
    // again. No wait stands between, so the dump has to follow at once.
    coin.Ctx().Merge().Balances().UpdateGem(-1);
    EXPECT_EQ(coin.Badges()["skills"], false);
    coin.Ctx().Merge().Balances().UpdateGem(1);
    EXPECT_EQ(coin.Badges()["skills"], true);
}

TEST(BadgeScenarioTest, HeroesShowADotFromAnUnlockUntilTheCharacterScreenIsOpened) {
    // Two level 2 units side by side, with 2 as the highest level reached: merging them makes the
    // first level 3 unit and so an unlock.
    PrefMap save = {{"QIM_LIST_PLANES", R"({"listPlanes":[{"level":2,"parkingIndex":0},)"
                                        R"({"level":2,"parkingIndex":1}],"listBoxes":[]})"},
                    {"QIM_UNLOCK_PLANE_LEVEL", "2"}};
    // try_emplace leaves keys that are already there alone, so the board and level above win.
    for (auto& [key, value] : testing::TutorialsDone()) save.try_emplace(key, value);
    {
        // The inner scope ends this launch before the next one opens on the same map.
        Board b(&save);
        EXPECT_EQ(b.Badges()["heroes"], false) << "the first character is given, not news";
        const int before = b.Ctx().Game().GetUnlockCharacterNum();
        b.Do("drag 0 1");
        b.Do("wait 0.5");
        ASSERT_EQ(b.Ctx().Game().GetUnlockCharacterNum(), before + 1);
        EXPECT_EQ(b.Badges()["heroes"], true) << "as the new unit's character unlocks";
        b.Do("tap ButtonCloseNewPlaneTip");
        b.Do("wait 0.5");
        // The merge can be followed by a level-up and a new-world dialog. Each round closes
        // whichever is listed and waits; four rounds bound the loop, and the assertion after it
        // catches a board still covered.
        for (int i = 0; i < 4 && b.Dump()["dialogs"].back() != "MergePanel"; ++i) {
            const auto buttons = b.Dump()["buttons"];
            for (const char* close : {"ButtonCloseNewLevelTip", "ButtonCloseNewThemeTip"})
                if (std::find(buttons.begin(), buttons.end(), close) != buttons.end())
                    b.Do(std::string("tap ") + close);
            b.Do("wait 0.5");
        }
        ASSERT_EQ(b.Dump()["dialogs"].back(), "MergePanel");
        EXPECT_EQ(b.Badges()["heroes"], true);
        b.Do("reload");
        b.Do("wait 0.3");
        EXPECT_EQ(b.Badges()["heroes"], true) << "stored: it waits through a reload";
        // Opening the character screen is what clears the dot; the checks before it show that
        // neither time nor a reload does.
        b.Do("tap ButtonCharacter");
        b.Do("wait 0.3");
        b.Do("tap ButtonClose");
        b.Do("wait 0.3");
        EXPECT_EQ(b.Badges()["heroes"], false) << "seen";
    }
    Board again(&save);
    EXPECT_EQ(again.Badges()["heroes"], false) << "and stays seen in the next launch";
    EXPECT_EQ(SaveKeyKind(GameManager::HEROES_SEEN_KEY), SaveValueKind::Int)
        << "a key a copied save may hold";
}

}  // namespace
}  // namespace mr

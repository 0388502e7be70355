#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "data/MergeDataManager.h"
#include "game/GameManager.h"
#include "merge/MergeManager.h"
#include "merge/board/BoardBoosts.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/GameSession.h"

namespace mr {
namespace {

// One launch of the game on a save that outlives it, driven through the driver's commands.
struct Launch : testing::GameSession {
    explicit Launch(PrefMap* save, int64_t clockMs = 0)
        : GameSession({.save = save, .seed = 11, .clockMs = clockMs, .warmup = 0.1}) {}
    MergeManager& Board() { return *app->Context().mergeManager; }
};

TEST(MergeBoardScenarioTest, FreshGameShowsTheStartingBoard) {
    PrefMap save;
    Launch game(&save);
    const auto d = game.Dump();
    EXPECT_EQ(d["places"], nlohmann::json::parse(R"([{"unit":1},null,null,null])"));
    EXPECT_EQ(d["income"], 4);
    EXPECT_EQ(d["coins"], 200);
    EXPECT_EQ(d["gems"], 1);
    EXPECT_EQ(d["numPlaces"], 4);
}

TEST(MergeBoardScenarioTest, DragMergesMovesAndSellsAndTheBoardIsSavedOnLeaving) {
    PrefMap save;
    Launch game(&save);
    game.Do(
        R"(set QIM_LIST_PLANES {"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1},{"level":3,"parkingIndex":3}],"listBoxes":[]})");
    game.Do("set QIM_UNLOCK_PLANE_LEVEL 3");  // level 2 is not new: no new-unit dialog over the board
    game.Do("reload");
    game.Do("drag 0 1");
    game.Do("wait 0.5");
    auto d = game.Dump();
    EXPECT_EQ(d["places"], nlohmann::json::parse(R"([null,{"unit":2},null,{"unit":3}])"));
    EXPECT_EQ(d["exp"], 4) << "a repeat merge into level 2 gives its experience at once";
    EXPECT_EQ(d["income"], 9 + 19);

    game.Do("drag 1 2");
    game.Do("drag 3 2");  // different levels swap
    d = game.Dump();
    EXPECT_EQ(d["places"], nlohmann::json::parse(R"([null,null,{"unit":3},{"unit":2}])"));

    const int64_t before = game.Dump()["coins"];
    game.Do("recycle 2");
    const int64_t gained = static_cast<int64_t>(game.Dump()["coins"]) - before;
    // The sale pays the first price of level 3; a unit's income tick may land in the same frames.
    EXPECT_TRUE(gained == 4800 || gained == 4800 + 45 || gained == 4800 + 95) << gained;
    EXPECT_EQ(game.Dump()["places"], nlohmann::json::parse(R"([null,null,null,{"unit":2}])"));

    game.Do("background 30");
    EXPECT_EQ(game.Get("QIM_LIST_PLANES"), R"({"listPlanes":[{"level":2,"parkingIndex":3}],"listBoxes":[]})");
    EXPECT_EQ(game.Get("QIM_PLAYER_COIN"), game.Dump()["coins"].dump());
}

TEST(MergeBoardScenarioTest, DriverRefusesBoardCommandsItCannotCarryOut) {
    PrefMap save;
    Launch game(&save);
    EXPECT_EQ(game.Fails("drag 7 0"), "no place 7 (the board has 4 places, 0 to 3)");
    EXPECT_EQ(game.Fails("drag 1 0"), "place 1 is empty");
    EXPECT_EQ(game.Fails("drag 0 9"), "no place 9 (the board has 4 places, 0 to 3)");
    EXPECT_EQ(game.Fails("drag 0"), "drag takes two place indexes");
    EXPECT_EQ(game.Fails("recycle x"), "a place index is a whole number");
    EXPECT_EQ(game.Dump()["places"][0], nlohmann::json::parse(R"({"unit":1})")) << "nothing moved";
}

TEST(MergeBoardScenarioTest, ColdStartAfterTimeAwayDropsAFreeBoxPerMinute) {
    PrefMap save;
    int64_t leftAt = 0;
    {
        Launch first(&save);
        first.app->Quit();
        leftAt = first.device.clock.NowMs();
    }
    Launch second(&save, leftAt + (5 * 60 + 50) * 1000);
    const auto d = second.Dump();
    EXPECT_EQ(
        d["places"],
        nlohmann::json::parse(R"([{"unit":1},{"box":0,"level":1},{"box":0,"level":1},{"box":0,"level":1}])"));
    second.Do("wait 4");
    EXPECT_EQ(second.Dump()["places"],
              nlohmann::json::parse(R"([{"unit":1},{"unit":1},{"unit":1},{"unit":1}])"))
        << "the dropped boxes open by themselves";
}

TEST(MergeBoardScenarioTest, BoostsAndOwedDropsSurviveTheReloadAfterARun) {
    PrefMap save;
    Launch game(&save);
    game.Board().Boosts().StartSpeedUp(100);
    game.Board().Boosts().StartAutoMerge(50);
    game.Do("wait 10");
    const int left = game.app->Context().mergeData.COIN_SPEED_UP;
    EXPECT_NEAR(left, 90, 1);
    game.Do("reload");
    EXPECT_EQ(game.Dump()["income"], 8) << "one level-1 unit, doubled";
    game.Do("wait 10");
    EXPECT_NEAR(game.app->Context().mergeData.COIN_SPEED_UP, left - 10, 1);
    EXPECT_NEAR(game.app->Context().mergeData.PLANE_AUTO_MERGE, 30, 1);
    game.Do("wait 90");
    EXPECT_EQ(game.app->Context().mergeData.COIN_SPEED_UP, 0);
    EXPECT_EQ(game.app->Context().mergeData.PLANE_AUTO_MERGE, 0);
    EXPECT_FALSE(game.Board().Labels().speedUpCoinEffectVisible);
}

// A board text that cannot be restored whole is kept aside under its own key, not lost; what reads
// is restored and saved as usual from then on.
TEST(MergeBoardScenarioTest, UnreadableBoardIsKeptAsideAndWhatCanBeReadIsRestored) {
    PrefMap save;
    Launch game(&save);
    const std::string broken =
        R"({"listPlanes":[{"level":5,"parkingIndex":2},{"level":"six","parkingIndex":3}]})";
    game.Do("set QIM_LIST_PLANES " + broken);
    game.Do("reload");
    EXPECT_EQ(game.Dump()["places"], nlohmann::json::parse(R"([null,null,{"unit":5},null])"))
        << "the record that is not a number is the only one left out";
    EXPECT_EQ(game.Get("QIM_LIST_PLANES_UNREADABLE"), broken);
    game.Do("background 120");
    game.Do("reload");
    EXPECT_EQ(game.Get("QIM_LIST_PLANES"), R"({"listPlanes":[{"level":5,"parkingIndex":2}],"listBoxes":[]})");
    EXPECT_EQ(game.Get("QIM_LIST_PLANES_UNREADABLE"), broken) << "kept through every later save";

    const std::string partly =
        R"({"listPlanes":[{"level":5,"parkingIndex":2},{"level":40,"parkingIndex":3}]})";
    game.Do("set QIM_LIST_PLANES " + partly);
    game.Do("reload");
    EXPECT_EQ(game.Dump()["places"], nlohmann::json::parse(R"([null,null,{"unit":5},null])"));
    EXPECT_EQ(game.Get("QIM_LIST_PLANES_UNREADABLE_2"), partly);
    game.Do("background 5");
    EXPECT_EQ(game.Get("QIM_LIST_PLANES"), R"({"listPlanes":[{"level":5,"parkingIndex":2}],"listBoxes":[]})");
}

TEST(MergeBoardScenarioTest, ARunBeginningSavesTheBoard) {
    PrefMap save;
    Launch game(&save);
    game.Do("set QIM_LIST_PLANES {\"listPlanes\":[{\"level\":4,\"parkingIndex\":0}],\"listBoxes\":[]}");
    game.Do("reload");
    game.Do("drag 0 3");
    EXPECT_NE(game.Get("QIM_LIST_PLANES"), R"({"listPlanes":[{"level":4,"parkingIndex":3}],"listBoxes":[]})");
    game.app->Context().gameManager->SetGameState(GameState::Playing);
    EXPECT_EQ(game.Get("QIM_LIST_PLANES"), R"({"listPlanes":[{"level":4,"parkingIndex":3}],"listBoxes":[]})");
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

// A crash between leaving the app and the next run must not lose what the player did: every change
// worth keeping is written, at most once a second.
TEST(MergeBoardScenarioTest, ChangesWorthKeepingAreSavedAtMostOnceASecond) {
    PrefMap save;
    Launch game(&save);
    game.Do("set QIM_PLAYER_COIN 1000");
    game.Do("set QIM_UNLOCK_PLANE_LEVEL 3");
    game.Do("reload");
    game.Do("wait 2");
    auto board = [&] { return nlohmann::json::parse(save.at("QIM_LIST_PLANES")); };
    auto coins = [&] { return std::stoll(save.at("QIM_PLAYER_COIN")); };

    // A purchase is written at once (with the frame it was made in).
    game.Do("tap BuyPlaneClick");
    EXPECT_EQ(board()["listPlanes"].size(), 2u);
    EXPECT_EQ(coins(), game.Dump()["coins"].get<int64_t>()) << "the unit and its price together";
    // A second one within the second waits for the second to end, then is written with it.
    game.Do("tap BuyPlaneClick");
    EXPECT_EQ(board()["listPlanes"].size(), 2u) << "not yet: one write a second";
    game.Do("wait 1");
    EXPECT_EQ(board()["listPlanes"].size(), 3u);
    EXPECT_EQ(game.Dump()["places"], nlohmann::json::parse(R"([{"unit":1},{"unit":1},{"unit":1},null])"));

    // A merge is written when its result appears.
    game.Do("drag 1 2");
    game.Do("wait 1.5");
    EXPECT_EQ(save.at("QIM_LIST_PLANES"),
              R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":2,"parkingIndex":2}],"listBoxes":[]})");
    const int64_t afterMerge = coins();

    // The units' own income ticks are no reason to write.
    game.Do("wait 20");
    EXPECT_EQ(coins(), afterMerge);
    EXPECT_GT(game.Dump()["coins"].get<int64_t>(), afterMerge);

    // The free drop at half a minute opens by itself: the unit it holds is written.
    game.Do("wait 10");
    ASSERT_EQ(game.Dump()["places"], nlohmann::json::parse(R"([{"unit":1},{"unit":1},{"unit":2},null])"));
    EXPECT_EQ(board()["listPlanes"].size(), 3u);
}

}  // namespace
}  // namespace mr

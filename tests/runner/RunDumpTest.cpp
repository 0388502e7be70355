// The run as the driver's dump tells it: the player's lead runner as a player watching the
// screen knows it (its tile, which way its next step goes, what lies on the tiles it can still
// reach), the follower chain and where each follower is drawn. Browser tests steer runs by it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "runner/GroundManager.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "support/GameSession.h"

namespace mr {
namespace {

struct LevelRun : testing::GameSession {
    explicit LevelRun(int level = 6)
        : GameSession(
              {.seedValues = {{LevelDataManager::KEY_GAME_LEVEL, std::to_string(level)}}, .seed = 17}) {
        Do("tap ButtonPlayGameLevel");
        UntilRunnersGo();
        Do("wait 0.05");
    }
    GameManager& Gm() { return *Ctx().gameManager; }
    GroundManager& Ground() { return *As<GroundManager>(Gm().Screens().ground); }
    PlayerController& Lead() { return *PlayerRunner(Gm().Run()); }
    Node* Put(TileThing thing, const Vec3& cell) {
        return Ground().PutOnTile(thing, static_cast<int>(std::lround(cell.x)),
                                  static_cast<int>(std::lround(cell.z)));
    }
};

nlohmann::json Cell(const Vec3& p) {
    return nlohmann::json::array({std::lround(p.x), std::lround(p.z)});
}

// The entries of `lead.ahead` by cell.
std::map<std::pair<int, int>, nlohmann::json> AheadByCell(const nlohmann::json& lead) {
    std::map<std::pair<int, int>, nlohmann::json> by;
    for (const auto& c : lead["ahead"]) by[{c["x"].get<int>(), c["z"].get<int>()}] = c;
    return by;
}

TEST(RunDumpTest, TheLeadsViewNamesItsStepItsNextWayAndWhatLiesOnTheTilesItCanReach) {
    LevelRun r;
    PlayerController& lead = r.Lead();
    ASSERT_TRUE(lead.Moving());
    const Vec3 to = lead.StepTarget();
    const Vec3 next = lead.NextMove();
    const Vec3 other = next == dir::right ? dir::forward : dir::right;
    // Two steps and more ahead, so nothing is met before the dump.
    ASSERT_NE(r.Put(TileThing::Helper, to + next * 2), nullptr);
    ASSERT_NE(r.Put(TileThing::Obstacle, to + next + other), nullptr);
    ASSERT_NE(r.Put(TileThing::Trap, to + next * 3), nullptr);
    ASSERT_NE(r.Put(TileThing::Hidden, to + other * 2 + next), nullptr);
    ASSERT_NE(r.Put(TileThing::EnergyChip, to + other), nullptr);

    auto d = r.Dump();
    const auto& view = d["lead"];
    EXPECT_EQ(view["to"], Cell(to));
    EXPECT_EQ(view["at"], Cell(lead.WorldPosition()));
    EXPECT_EQ(view["next"], next == dir::right ? "x" : "z");
    EXPECT_EQ(view["moving"], true);
    EXPECT_EQ(view["steered"], true);
    EXPECT_EQ(view["character"], "001");
    ASSERT_TRUE(view["screen"].is_array());
    EXPECT_EQ(d["finish"], 2 * LevelDataManager::LevelTargetLength(6) - 1);

    // Every cell the next eight steps can reach, once each.
    const auto ahead = AheadByCell(view);
    EXPECT_EQ(view["ahead"].size(), 44u);
    EXPECT_EQ(ahead.size(), 44u);
    const int tx = static_cast<int>(std::lround(to.x)), tz = static_cast<int>(std::lround(to.z));
    for (const auto& [cell, c] : ahead) {
        const int steps = cell.first - tx + cell.second - tz;
        EXPECT_TRUE(cell.first >= tx && cell.second >= tz && steps >= 1 && steps <= 8) << c;
        const bool off = GroundManager::IsVectorOutGround(
            {static_cast<float>(cell.first), 0, static_cast<float>(cell.second)});
        EXPECT_EQ(c["ground"] == "off", off) << c;
    }
    auto at = [&](const Vec3& p) {
        return ahead.at({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
    };
    EXPECT_EQ(at(to + next * 2)["pickup"], "helper");
    EXPECT_EQ(at(to + next * 2)["ground"], "tile");
    EXPECT_EQ(at(to + next + other)["stands"], "obstacle");
    EXPECT_EQ(at(to + next * 3)["ground"], "trap");
    EXPECT_EQ(at(to + other * 2 + next)["ground"], "hole");
    EXPECT_EQ(at(to + other)["pickup"], "chip");
    EXPECT_FALSE(at(to + next).contains("pickup"));
    EXPECT_FALSE(at(to + next).contains("stands"));

    // A tap turns the next step, and the view says so.
    r.Do("touch");
    d = r.Dump();
    EXPECT_EQ(d["lead"]["to"], Cell(to)) << "the same step";
    EXPECT_EQ(d["lead"]["next"], next == dir::right ? "z" : "x");
}

TEST(RunDumpTest, TheChainListsEachFollowerWhereItStandsAndIsDrawn) {
    LevelRun r;
    PlayerController& lead = r.Lead();
    EXPECT_TRUE(r.Dump()["chain"].empty());
    EXPECT_EQ(r.Dump()["hudHelpers"], "0");
    ASSERT_NE(r.Put(TileThing::Helper, lead.StepTarget() + lead.NextMove()), nullptr);
    r.Do("wait 0.7");
    ASSERT_EQ(r.Gm().Run().followers.size(), 1u);
    const auto& follower = *FollowerRunner(r.Gm().Run(), false, 0);
    const auto d = r.Dump();
    ASSERT_EQ(d["chain"].size(), 1u);
    const auto& link = d["chain"][0];
    EXPECT_EQ(link["side"], "player");
    EXPECT_EQ(link["character"], follower.characterId);
    EXPECT_EQ(link["at"], Cell(follower.WorldPosition()));
    EXPECT_EQ(d["helpers"], 1);
    EXPECT_EQ(d["hudHelpers"], "1") << "as the HUD shows it";
    EXPECT_EQ(
        link["body"], "#" + [&] {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06x", follower.look.body);
            return std::string(hex);
        }());
    // Drawn one tile behind its lead: lower on the screen, by less than two tiles' height.
    const auto& screen = link["screen"];
    const auto& leadScreen = d["lead"]["screen"];
    ASSERT_TRUE(screen.is_array() && leadScreen.is_array());
    const double dx = screen[0].get<double>() - leadScreen[0].get<double>();
    const double dy = screen[1].get<double>() - leadScreen[1].get<double>();
    EXPECT_GT(dy, 0) << "below its lead";
    EXPECT_LT(std::hypot(dx, dy), 2 * 66.0);
}

}  // namespace
}  // namespace mr

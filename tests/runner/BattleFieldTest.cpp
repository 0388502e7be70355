// What a Battle field holds for the two sides: energy chips where a Level field would seat a
// waiting helper (the rival steers by the same records), the first run's helper that both lead
// runners can take, and the rival's own chain when it takes a helper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "runner/Pickups.h"
#include "runner/RunDump.h"
#include "runner/RunFixture.h"
#include "runner/RunRunners.h"
#include "runner/RunnerBot.h"

namespace mr {
namespace {

using testing::RunFixture;

using Cell = std::pair<int, int>;

Cell CellOf(const Vec3& p) {
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))};
}

// What the live rows carry, by cell.
struct Contents {
    std::set<Cell> chips, helpers, coins;
    std::set<Cell> edges;  // edge tiles of the live rows
};

Contents Look(const GroundManager& ground) {
    Contents c;
    for (size_t i = static_cast<size_t>(ground.listIndex); i < ground.listGroundManager.size(); ++i) {
        const FieldRow* row = ground.listGroundManager[i];
        if (!row) continue;
        const int count = row->dark ? 6 : 5;
        for (int t = 0; t < count; t += count - 1) {
            const int x = row->dark ? row->k - 1 + t : row->k + t, z = row->k - 1 - t;
            c.edges.insert({x, z});
        }
        for (const auto& child : row->Children()) {
            if (child->IsDestroying()) continue;
            if (const auto* g = As<const GoldController>(child.get())) {
                (g->isEnergy && !g->isGem ? c.chips : c.coins).insert(CellOf(g->WorldPosition()));
            } else if (As<const HelpController>(child.get())) {
                c.helpers.insert(CellOf(child->WorldPosition()));
            }
        }
    }
    return c;
}

TEST(BattleFieldTest, HelperSlotsHoldChipsAndOnlyTheFirstRunsHelperWaitsOnTheField) {
    // Game level 1 with the first-run tutorial still to do, and a player past it. The board opens
    // Battle only above level 2, so in play a Battle field never has the tutorial's helper; the
    // field itself places it in every mode.
    for (int level : {1, 6}) {
        SCOPED_TRACE("game level " + std::to_string(level));
        RunFixture f(level, "001", 11);
        Node hand1("hand"), hand2("hand");
        f.tutorial->tutorialGameSteps = {&hand1, &hand2};
        // Every tile that draws the helper kind takes it (one a row), so each row shows the rule.
        f.ground->field.goldFrequency = 1;
        f.Start(GameMode::Battle);
        // Twenty rows more, as the race would build them (a Battle is 60 rows or more).
        for (int i = 0; i < 20; ++i) f.ground->GenerateGround();
        const bool tutorial = level == 1;
        ASSERT_EQ(f.tutorial->IsGameTutorialEnd(), !tutorial);
        const Contents c = Look(*f.ground);
        int slots = 0;
        for (const BuffInGround& r : f.ground->field.buffInGrounds) {
            if (r.buffType != E_BuffInGroundType::BuffHelper) continue;
            const Cell cell = CellOf(r.buffPos);
            if (tutorial && cell == Cell{11, 7}) continue;
            ++slots;
            if (c.edges.count(cell)) {
                EXPECT_FALSE(c.chips.count(cell)) << "no chip on an edge, only the record";
            } else {
                EXPECT_TRUE(c.chips.count(cell)) << "a chip at " << cell.first << "," << cell.second;
            }
            EXPECT_FALSE(c.helpers.count(cell));
        }
        EXPECT_GE(slots, 8) << "most rows from 13 on draw the helper kind";
        EXPECT_EQ(c.chips.size(),
                  static_cast<size_t>(std::count_if(
                      f.ground->field.buffInGrounds.begin(), f.ground->field.buffInGrounds.end(),
                      [&](const BuffInGround& r) {
                          return r.buffType == E_BuffInGroundType::BuffHelper &&
                                 !c.edges.count(CellOf(r.buffPos)) &&
                                 !(tutorial && CellOf(r.buffPos) == Cell{11, 7});
                      })))
            << "a Battle field has no chips of its own beside the helper slots";
        if (tutorial) {
            EXPECT_EQ(c.helpers, (std::set<Cell>{{11, 7}})) << "the first run's helper waits in Battle too";
        } else {
            EXPECT_TRUE(c.helpers.empty());
        }
        // A Level field of the same player seats helpers in the same kind of slot.
        RunFixture level_(level, "001", 11);
        level_.tutorial->tutorialGameSteps = {&hand1, &hand2};
        level_.ground->field.goldFrequency = 1;
        level_.Start(GameMode::Level);
        for (int i = 0; i < 20; ++i) level_.ground->GenerateGround();
        const Contents l = Look(*level_.ground);
        EXPECT_GT(l.helpers.size(), tutorial ? 1u : 0u);
    }
}

// A Battle on a plain band of tiles, both lead runners rolling; the player's runner is kept on
// the band by a bot's taps.
struct OpenBattle : RunFixture {
    RunnerBot bot{*t.ctx, {0, 2, 1}};
    OpenBattle() : RunFixture(6, "001", 23) {
        Start(GameMode::Battle);
        Frames(1);
        ClearField();
    }
    // Frames (the player steered) until `done` holds, at most `seconds`; whether it held.
    template <class F>
    bool Play(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
            if (bot.TapNow()) Player().Touch();
            Frames(1);
        }
        return done();
    }
    void Frame() {
        Play([] { return false; }, 1.0 / 60);
    }
    template <class T = Node>
    T* Put(TileThing thing, const Vec3& cell) {
        return As<T>(ground->PutOnTile(thing, static_cast<int>(std::lround(cell.x)),
                                       static_cast<int>(std::lround(cell.z))));
    }
    // Frames until the rival's step in progress is new and leads away from every cell the
    // player's runner is on or about to step on (so what is put there is the rival's alone).
    bool RivalStepApart() {
        return Play(
            [&] {
                const Vec3 r = Rival().StepTarget(), p = Player().StepTarget();
                return Rival().Moving() && Rival().StepProgress() < 0.3f && !(r == p) &&
                       !(r == p + dir::right) && !(r == p + dir::forward);
            },
            3);
    }
};

TEST(BattleFieldTest, TheRivalTakesTheChipOnAHelperSlotForItsOwnEnergy) {
    OpenBattle f;
    PlayerController& rival = f.Rival();
    ASSERT_TRUE(f.RivalStepApart());
    auto* chip = f.Put<GoldController>(TileThing::EnergyChip, rival.StepTarget());
    ASSERT_NE(chip, nullptr);
    ASSERT_TRUE(f.Play([&] { return chip->collected; }, 2));
    EXPECT_FLOAT_EQ(rival.theNumGetEnergyInBattle, 1);
    EXPECT_FLOAT_EQ(f.Player().theNumGetEnergyInBattle, 0);
}

TEST(BattleFieldTest, TheRivalTakesAHelperIntoItsOwnChainWhichTrailsItAndTakesOverAtItsDeath) {
    OpenBattle f;
    f.mergeData.SetUnlockPlaneLevel(1);
    PlayerController& rival = f.Rival();
    ASSERT_TRUE(f.RivalStepApart());
    auto* helper = f.Put<HelpController>(TileThing::Helper, rival.StepTarget());
    ASSERT_NE(helper, nullptr);
    ASSERT_TRUE(f.Play([&] { return !f.gm->Run().otherfollowers.empty(); }, 2));
    EXPECT_TRUE(f.gm->Run().followers.empty()) << "the helper joins the side that took it";
    EXPECT_EQ(f.gm->HelperCount(), 1) << "the count is of both sides' helpers";
    auto& follower = *FollowerRunner(f.gm->Run(), true, 0);
    EXPECT_EQ(follower.characterId, "001");
    EXPECT_TRUE(follower.isAI);
    EXPECT_TRUE(follower.isFollower);
    EXPECT_EQ(follower.tag, "FollowPlayer");
    EXPECT_EQ(follower.followParent, &rival);
    EXPECT_EQ(rival.followChild, &follower);
    EXPECT_EQ(follower.playerMark, nullptr);
    EXPECT_FLOAT_EQ(follower.movingTime, rival.movingTime);

    // Step by step it moves onto the tile the rival has just left.
    for (int i = 0; i < 5 && !rival.isDie; ++i) {
        const Vec3 leadAt = rival.StepTarget();
        ASSERT_TRUE(f.Play([&] { return rival.StepTarget() != leadAt || rival.isDie; }, 2));
        if (rival.isDie) break;
        f.Frame();
        EXPECT_EQ(follower.StepTarget(), leadAt) << "step " << i;
    }
    ASSERT_FALSE(rival.isDie);

    // A trap ahead of the rival kills it; its follower leads the rival's side on.
    const Vec3 leadAt = rival.StepTarget();
    ASSERT_TRUE(f.Play([&] { return rival.StepTarget() != leadAt; }, 2));
    f.Put(TileThing::Trap, rival.StepTarget());
    ASSERT_TRUE(f.Play([&] { return rival.isDie; }, 2));
    EXPECT_EQ(f.gm->Run().otherPlayerController, &follower);
    EXPECT_FALSE(follower.isFollower);
    EXPECT_TRUE(follower.isAI);
    EXPECT_EQ(follower.tag, "Player");
    EXPECT_TRUE(f.gm->Run().otherfollowers.empty());
    EXPECT_EQ(f.gm->GetGameState(), GameState::Playing) << "the race goes on";
    EXPECT_EQ(f.died, 0);
}

// A runner's body can leave the field while the race goes on: a runner falling through a hole
// takes whatever lies below it, another runner's dead body too. Nothing may point at it after.
TEST(BattleFieldTest, ARunnerWhoseBodyLeavesTheFieldIsForgottenByBothSidesAndItsChain) {
    struct Case {
        const char* what;
        bool leadDiedFirst;  // the player's lead died and its first follower took over
        std::function<IRunner*(GameManager&)> pick;
    };
    const Case cases[] = {
        {"the player's lead", false, [](GameManager& gm) { return gm.Run().mPlayerController; }},
        {"the rival's lead", false, [](GameManager& gm) { return gm.Run().otherPlayerController; }},
        {"the player's first follower", false, [](GameManager& gm) { return gm.Run().followers[0]; }},
        {"the player's last follower", false, [](GameManager& gm) { return gm.Run().followers[1]; }},
        {"the rival's follower", false, [](GameManager& gm) { return gm.Run().otherfollowers[0]; }},
        {"the follower that took the dead lead's place", true,
         [](GameManager& gm) { return gm.Run().mPlayerController; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenBattle f;
        f.gm->AddPlayFollower("002", false);
        f.gm->AddPlayFollower("004", false);
        f.gm->AddPlayFollower("002", true);
        f.Seconds(0.3);  // the chains move up behind their leads
        std::vector<IRunner*> all;
        for (IRunner* r : {f.gm->Run().mPlayerController, f.gm->Run().otherPlayerController})
            all.push_back(r);
        for (auto* side : {&f.gm->Run().followers, &f.gm->Run().otherfollowers})
            all.insert(all.end(), side->begin(), side->end());
        if (c.leadDiedFirst) {
            f.Player().Die(false);
            ASSERT_EQ(f.gm->Run().mPlayerController, all[2]);
        }
        IRunner* gone = c.pick(*f.gm);
        ASSERT_NE(gone, nullptr);
        std::vector<IRunner*> others = all;
        std::erase(others, gone);
        const size_t runners = f.gm->Run().followers.size() + f.gm->Run().otherfollowers.size() + 2;

        gone->Destroy();
        f.Frame();
        EXPECT_NE(f.gm->Run().mPlayerController, gone);
        EXPECT_NE(f.gm->Run().otherPlayerController, gone);
        for (auto* side : {&f.gm->Run().followers, &f.gm->Run().otherfollowers})
            EXPECT_EQ(std::count(side->begin(), side->end(), gone), 0);
        size_t left = f.gm->Run().followers.size() + f.gm->Run().otherfollowers.size();
        for (IRunner* r : {f.gm->Run().mPlayerController, f.gm->Run().otherPlayerController})
            left += r != nullptr;
        EXPECT_EQ(left, runners - 1) << "only that runner is forgotten";
        for (IRunner* r : others) {
            EXPECT_NE(r->followParent, gone);
            EXPECT_NE(r->followChild, gone);
        }
        // The race and its record go on without it.
        nlohmann::json dump;
        for (int i = 0; i < 30; ++i) {
            f.Frame();
            DumpRun(*f.t.ctx, dump);
        }
    }
}

TEST(BattleFieldTest, TheRivalsDeadBodyTakenByALaterFallStillCountsAsTheRivalsDeath) {
    OpenBattle f;
    PlayerController& rival = f.Rival();
    rival.Die(false);  // its last runner: the race is over
    ASSERT_EQ(f.died, 1);
    rival.Destroy();  // what a runner falling through the same hole does to it
    f.Seconds(GameManager::GAME_OVER_END_DELAY + 0.1);
    EXPECT_EQ(f.gm->Run().otherPlayerController, nullptr);
    EXPECT_EQ(f.screens.Count("end.Win"), 1);
    EXPECT_EQ(f.screens.Count("end.Loss"), 0);
}

}  // namespace
}  // namespace mr

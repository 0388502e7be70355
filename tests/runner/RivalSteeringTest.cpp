// The Battle rival's way at a step end: what it sees along each way in the field's records, the
// rules that keep or turn it, and a rival left alone on an open field.
#include <gtest/gtest.h>

#include "runner/RivalSteering.h"
#include "runner/RunFixture.h"
#include "runner/RunnerBot.h"
#include "runner/TileField.h"

namespace mr {
namespace {

// A tile two columns from the field's +z edge: three steps along +z are off the field.
constexpr Vec3 NEAR_EDGE{11, 0, 9};
// A tile in the middle of the band: six steps either way end on the edge at the sixth.
constexpr Vec3 MIDDLE{12, 0, 7};

TEST(RivalSteeringTest, AScanStopsAtTheEdgeOrAnObstacleRecordAndNotesTheFirstPickUp) {
    TileField field;
    const Vec3 px = Heading::RollMove(dir::back), pz = Heading::RollMove(dir::right);
    RivalScan s = ScanForRival(field, NEAR_EDGE, pz);
    EXPECT_EQ(s.run, 3);
    EXPECT_EQ(s.blocker, E_ObstacleInGroundType::OutGround);
    s = ScanForRival(field, MIDDLE, px);
    EXPECT_EQ(s.run, 6);
    EXPECT_EQ(s.blocker, E_ObstacleInGroundType::OutGround);

    field.buffInGrounds.push_back({MIDDLE + px * 2, E_BuffInGroundType::BuffGold});
    field.buffInGrounds.push_back({MIDDLE + px * 3, E_BuffInGroundType::BuffHelper});
    field.obstacleInGrounds.push_back({MIDDLE + px * 4, E_ObstacleInGroundType::TrapGround});
    s = ScanForRival(field, MIDDLE, px);
    EXPECT_EQ(s.run, 4);
    EXPECT_EQ(s.blocker, E_ObstacleInGroundType::TrapGround);
    EXPECT_EQ(s.pickup, 2) << "the nearest pick-up";
    EXPECT_EQ(ScanForRival(field, MIDDLE + px * 4, px).pickup, 0) << "nothing behind it counts";
}

TEST(RivalSteeringTest, TheRulesKeepOrTurnInTheirOrder) {
    using T = E_ObstacleInGroundType;
    struct Case {
        const char* what;
        RivalScan current, other;
        bool tapIsOther;
        int keeps;  // out of 1000 draws: 1000, 0, or about half (-1)
    } cases[] = {
        {"longer run", {4, T::OutGround, 0}, {3, T::Null, 1}, false, 1000},
        {"shorter run", {3, T::Null, 1}, {4, T::OutGround, 0}, false, 0},
        {"equal runs, worse blocker the other way", {3, T::Obstacle, 0}, {3, T::OutGround, 0}, false, 1000},
        {"equal runs, worse blocker this way", {3, T::TrapGround, 0}, {3, T::HideGround, 0}, false, 0},
        {"exact tie", {6, T::Null, 0}, {6, T::Null, 0}, false, -1},
        {"exact tie, nearer pick-up here", {6, T::Null, 2}, {6, T::Null, 4}, false, 1000},
        {"exact tie, pick-up only here", {6, T::Null, 2}, {6, T::Null, 0}, false, -1},
        {"pick-up nearer the other way", {6, T::Null, 4}, {6, T::Null, 2}, false, -1},
        {"last step already went the other way", {3, T::HideGround, 0}, {3, T::Null, 0}, true, 1000},
    };
    for (const auto& c : cases) {
        Random random;
        random.Seed(5);
        int keeps = 0;
        for (int i = 0; i < 1000; ++i) keeps += RivalKeepsWay(c.current, c.other, random, c.tapIsOther);
        if (c.keeps < 0) {
            EXPECT_NEAR(keeps, 500, 60) << c.what;
        } else {
            EXPECT_EQ(keeps, c.keeps) << c.what;
        }
    }
}

TEST(RivalSteeringTest, TheRivalHeadsForTheObstacleRatherThanTheEdgeAndKeepsToANearerPickUp) {
    // An obstacle three tiles along +x, the edge three along +z.
    TileField field;
    const Vec3 px = Heading::RollMove(dir::back);
    field.obstacleInGrounds.push_back({NEAR_EDGE + px * 3, E_ObstacleInGroundType::Obstacle});
    for (bool headingX : {true, false}) {
        Random random;
        random.Seed(headingX ? 1 : 2);
        for (int i = 0; i < 50; ++i) {
            Heading h;
            h.rollingDirection = h.tapDirection = headingX ? dir::back : dir::right;
            ChooseRivalWay(h, NEAR_EDGE + Vec3{0.02f, 0.6f, -0.03f}, field, random);
            ASSERT_TRUE(dir::Same(h.rollingDirection, dir::back)) << "always +x, towards the obstacle";
        }
    }
    // A pick-up two tiles ahead, one four the other way, both ways ending on the edge at six.
    TileField picks;
    const Vec3 pz = Heading::RollMove(dir::right);
    picks.buffInGrounds.push_back({MIDDLE + px * 2, E_BuffInGroundType::BuffGold});
    picks.buffInGrounds.push_back({MIDDLE + pz * 4, E_BuffInGroundType::BuffGold});
    Random random;
    for (int i = 0; i < 200; ++i) {
        Heading h;
        h.rollingDirection = h.tapDirection = dir::back;
        ChooseRivalWay(h, MIDDLE, picks, random);
        ASSERT_TRUE(dir::Same(h.rollingDirection, dir::back)) << "whatever the draw";
    }
}

TEST(RivalSteeringTest, AHoppingRivalChangesItsWayEveryStep) {
    TileField field;
    Random random;
    Heading h;
    h.animationType = AnimationType::JUMP;
    h.movingDirection = dir::forward;
    ChooseRivalWay(h, MIDDLE, field, random);
    EXPECT_TRUE(dir::Same(h.movingDirection, dir::right));
    ChooseRivalWay(h, MIDDLE, field, random);
    EXPECT_TRUE(dir::Same(h.movingDirection, dir::forward));
}

TEST(RivalSteeringTest, ARivalAloneOnAnOpenFieldStaysOnItAndTurnsAtSomeOfItsStepEnds) {
    testing::RunFixture f(3, "001", 11);
    f.Start(GameMode::Battle);
    f.Frames(1);
    f.ClearField();
    PlayerController& rival = f.Rival();
    int turns = 0, ends = 0;
    Vec3 last = rival.StepMove();
    int score = f.scores->AIScore();
    // The player's runner steers clear of the edge as a player would; the field grows while the
    // run goes on.
    RunnerBot bot(*f.t.ctx, {0, 4, 3});
    for (int i = 0; i < 60 * 12 && !rival.isDie && f.gm->GetGameState() == GameState::Playing; ++i) {
        if (bot.TapNow()) f.Player().Touch();
        f.Frames(1);
        if (f.scores->AIScore() != score) {
            score = f.scores->AIScore();
            ++ends;
            if (rival.StepMove() != last) ++turns;
            last = rival.StepMove();
        }
    }
    EXPECT_FALSE(rival.isDie) << "an open field has nothing to kill it: " << DeathCauseName(rival.deathCause)
                              << " at " << rival.WorldPosition().x << "," << rival.WorldPosition().z
                              << " after " << ends;
    ASSERT_GT(ends, 30);
    EXPECT_GT(turns, ends / 5);
    EXPECT_LT(turns, ends * 4 / 5);
}

}  // namespace
}  // namespace mr

// The runner's rules as plain data: its pace, how taps turn it, what a step end decides from what
// its rays find, where a revived runner stands, the invincibility countdowns, and how each
// moving trap moves.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "runner/RunnerRules.h"
#include "runner/TrapMotion.h"

namespace mr {
namespace {

// The expected seconds follow one slope: 0.3 s less 0.001 s for each level or star past the first,
// so level 11 gives 0.29, and it stops at 0.23 from level 71 on. Battle uses the stars instead of
// the level: 21 stars give 0.28. Once a rival is known, a lower rank adds 0.01 s and an equal rank
// takes 0.015 s off. Endless starts at 0.25 s whatever its level and stars.
TEST(RunnerRulesTest, PaceFollowsModeLevelStarsAndTheRivalsRank) {
    struct Case {
        const char* what;
        PaceInputs in;
        float seconds;
    } cases[] = {
        {"level 1", {GameMode::Level, 1}, 0.3f},
        {"level 11", {GameMode::Level, 11}, 0.29f},
        {"level 70", {GameMode::Level, 70}, 0.231f},
        {"level 71", {GameMode::Level, 71}, 0.23f},
        {"level 200", {GameMode::Level, 200}, 0.23f},
        {"battle, 21 stars", {GameMode::Battle, 6, 21}, 0.28f},
        {"rival of lower rank", {GameMode::Battle, 6, 21, true, 2, 5}, 0.29f},
        {"rival of equal rank", {GameMode::Battle, 6, 21, true, 5, 5}, 0.265f},
        {"endless", {GameMode::Endless, 40, 80}, 0.25f},
    };
    for (const auto& c : cases) EXPECT_NEAR(StepTime(c.in), c.seconds, 1e-5f) << c.what;
}

// The third argument is a lower bound on seconds per step, so it limits the speed.
TEST(RunnerRulesTest, EndlessSpeedsUpByOneStepNeverBelowTheFloor) {
    float t = 0.25f;
    t = EndlessSpeedUp(t, 0.01f, 0.15f);
    EXPECT_NEAR(t, 0.24f, 1e-6f);
    // From 0.24 s, nine steps of 0.01 reach 0.15. The other passes check that float error never
    // carries the time below the floor.
    for (int i = 0; i < 30; ++i) {
        t = EndlessSpeedUp(t, 0.01f, 0.15f);
        ASSERT_GE(t, 0.15f) << "step " << i;
    }
    EXPECT_FLOAT_EQ(t, 0.15f);
    EXPECT_FLOAT_EQ(EndlessSpeedUp(0.1f, 0.01f, 0.15f), 0.15f) << "at or below the floor it is the floor";
}

// A roller's turn is held by two fields. Tap changes rollingDirection and works only while it
// still equals tapDirection, so the first tap of a step uses up the turn. A hopper has no such
// lock and flips movingDirection each time.
TEST(RunnerRulesTest, ARollerTurnsOncePerStepAHopperTogglesOnEveryTap) {
    Heading roll;
    roll.rollingDirection = roll.tapDirection = dir::right;  // this step and the next go +z
    EXPECT_EQ(roll.NextMove(), (Vec3{0, 0, 1}));
    EXPECT_TRUE(roll.Tap());
    EXPECT_EQ(roll.NextMove(), (Vec3{1, 0, 0}));
    EXPECT_FALSE(roll.Tap()) << "a second tap in the same step cannot take the turn back";
    EXPECT_EQ(roll.NextMove(), (Vec3{1, 0, 0}));
    // Copying this way round keeps the turn already made and opens the lock again. The next tap
    // therefore leads from +x back to +z.
    roll.tapDirection = roll.rollingDirection;  // the next step starts
    EXPECT_TRUE(roll.Tap());
    EXPECT_EQ(roll.NextMove(), (Vec3{0, 0, 1}));

    Heading hop;
    hop.animationType = AnimationType::JUMP;
    hop.movingDirection = dir::forward;
    EXPECT_EQ(hop.NextMove(), (Vec3{0, 0, 1}));
    EXPECT_TRUE(hop.Tap());
    EXPECT_EQ(hop.NextMove(), (Vec3{1, 0, 0}));
    EXPECT_TRUE(hop.Tap());
    EXPECT_EQ(hop.NextMove(), (Vec3{0, 0, 1})) << "two taps in one hop cancel";
}

// A field of cells for the rays: what stands on which cell.
struct GridSense : FieldSense {
    std::map<std::pair<int, int>, char> cells;       // 'T' tile, 'X' trap, 'O' tile with an obstacle
    // The address only has to be non-null, because the test just compares the pointer with
    // nullptr. Nothing may dereference it.
    Node* obstacle = reinterpret_cast<Node*>(0x10);  // stands for the obstacle object
    // Height is ignored and x and z are rounded to the nearest cell, so a ray may start from the
    // runner's height of 0.6. A cell missing from the map reads as a blank, which means a hole.
    char At(const Vec3& p) const {
        auto it = cells.find({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
        return it == cells.end() ? ' ' : it->second;
    }
    // An obstacle's cell counts as Tile here, because the obstacle stands on ordinary ground. Only
    // a blank is Nothing.
    Below Down(const Vec3& from) const override {
        Below b;
        const char c = At(from);
        b.ground = c == ' ' ? Ground::Nothing : c == 'X' ? Ground::Trap : Ground::Tile;
        b.at = {std::round(from.x), 0, std::round(from.z)};
        return b;
    }
    // The neighbouring cell is one unit away, so a ray shorter than 1 finds no obstacle.
    Node* ObstacleAhead(const Vec3& from, const Vec3& d, float length) const override {
        return length >= 1 && At(from + d) == 'O' ? obstacle : nullptr;
    }
    // Traps and obstacles count as ground too. Only a hole makes this false, and the ray's length
    // plays no part.
    bool Hits(const Vec3& from, const Vec3& d, float) const override { return At(from + d) != ' '; }
};

// The cases fix the order of the decision. The ground below comes first, and a hole or a trap ends
// the walk with the heading unchanged. On a tile a normal runner turns away from an obstacle
// ahead, while an invincible one knocks it away and turns only when there is no ground ahead.
TEST(RunnerRulesTest, AStepEndTestsTheTileAndThenBouncesOrSteers) {
    struct Case {
        const char* what;
        std::map<std::pair<int, int>, char> cells;  // around the runner on (0, 0)
        bool invincible;
        // True stands for +x and false for +z, the two ways a runner can go.
        bool towardsX;  // the next step's way before the step end
        StepEndPlan::Outcome outcome;
        bool bounced, knocked;
        Vec3 next;
    } cases[] = {
        {"a hole", {{{1, 0}, 'T'}}, false, true, StepEndPlan::Outcome::Fall, false, false, {1, 0, 0}},
        {"a trap",
         {{{0, 0}, 'X'}, {{1, 0}, 'T'}},
         false,
         true,
         StepEndPlan::Outcome::TrapLanding,
         false,
         false,
         {1, 0, 0}},
        {"a tile, open ahead",
         {{{0, 0}, 'T'}, {{1, 0}, 'T'}},
         false,
         true,
         StepEndPlan::Outcome::Walk,
         false,
         false,
         {1, 0, 0}},
        {"an obstacle ahead bounces",
         {{{0, 0}, 'T'}, {{1, 0}, 'O'}, {{0, 1}, 'T'}},
         false,
         true,
         StepEndPlan::Outcome::Walk,
         true,
         false,
         {0, 0, 1}},
        {"the bounce does not test the new way again",
         {{{0, 0}, 'T'}, {{0, 1}, 'O'}, {{1, 0}, 'O'}},
         false,
         false,
         StepEndPlan::Outcome::Walk,
         true,
         false,
         {1, 0, 0}},
        {"invincible on a trap walks on",
         {{{0, 0}, 'X'}, {{1, 0}, 'T'}, {{0, 1}, 'T'}},
         true,
         true,
         StepEndPlan::Outcome::Walk,
         false,
         false,
         {1, 0, 0}},
        {"invincible keeps to the ground ahead in +z",
         {{{0, 0}, 'T'}, {{0, 1}, 'T'}},
         true,
         true,
         StepEndPlan::Outcome::Walk,
         false,
         false,
         {0, 0, 1}},
        {"invincible with nothing in +z goes +x",
         {{{0, 0}, 'T'}, {{1, 0}, 'T'}},
         true,
         false,
         StepEndPlan::Outcome::Walk,
         false,
         false,
         {1, 0, 0}},
        {"invincible knocks the obstacle ahead away",
         {{{0, 0}, 'T'}, {{1, 0}, 'O'}, {{0, 1}, 'T'}},
         true,
         true,
         StepEndPlan::Outcome::Walk,
         false,
         true,
         {1, 0, 0}},
    };
    for (const auto& c : cases) {
        // Both kinds must reach the same plan, although they keep their heading in different
        // fields.
        for (AnimationType kind : {AnimationType::ROLL, AnimationType::JUMP}) {
            SCOPED_TRACE(std::string(c.what) + (kind == AnimationType::ROLL ? " (roll)" : " (hop)"));
            GridSense sense;
            sense.cells = c.cells;
            Heading h;
            h.animationType = kind;
            // The same name means different ways for the two kinds: dir::right moves a roller
            // along +z but a hopper along +x. A roller needs dir::back to go along +x.
            h.rollingDirection = h.tapDirection = c.towardsX ? dir::back : dir::right;
            h.movingDirection = c.towardsX ? dir::right : dir::forward;
            const StepEndPlan plan = DecideStepEnd(h, {0, 0.6f, 0}, c.invincible, sense);
            EXPECT_EQ(plan.outcome, c.outcome);
            EXPECT_EQ(plan.bounced, c.bounced);
            EXPECT_EQ(plan.knock != nullptr, c.knocked);
            // DecideStepEnd changes the heading it is given, so a bounce or a steer shows up in h
            // and not in the plan.
            EXPECT_EQ(h.NextMove(), c.next);
        }
    }
}

// The result is the position less one step of the move, with the height set back to 0.6. From (7,
// -3.2, 3) moving +z it is (7, 0.6, 2).
TEST(RunnerRulesTest, ARevivedRunnerStandsOnTheTileItCameFrom) {
    EXPECT_EQ(RevivePosition({7, 0.6f, 3}, {1, 0, 0}), (Vec3{6, 0.6f, 3}));
    EXPECT_EQ(RevivePosition({7, -3.2f, 3}, {0, 0, 1}), (Vec3{7, 0.6f, 2})) << "however far it fell";
}

// Each tick takes 0.06 s off the remaining time. BeginInvincible swaps the pace for 0.15 and
// remembers the old one, which comes back when less than 0.9 s is left, before the invincibility
// itself ends.
TEST(RunnerRulesTest, TheItemCountdownTicksEverySixHundredthsAndGivesTouchBackForItsLastPart) {
    InvincibilityState s;
    float movingTime = 0.25f;
    s.theTimeToCount = 2.0f;  // character "001"
    // Starting from a count other than zero lets the last check show that the end of the countdown
    // clears it.
    s.theNumGetEnergyInBattle = 3;
    s.BeginInvincible(movingTime, 0.15f);
    EXPECT_TRUE(s.isInInvincibleMode && s.touchDisable && s.effectShown && s.isCountingDownTime);
    EXPECT_FLOAT_EQ(movingTime, 0.15f);
    int ticks = 0, touchBackAt = -1;
    // The call that ends the countdown returns false and is not counted. From 2.0 s, 33 ticks
    // leave 0.02, the 34th goes below zero, and the next call ends it.
    while (s.TickItem(movingTime, 2.0f)) {
        ++ticks;
        if (!s.touchDisable && touchBackAt < 0) {
            touchBackAt = ticks;
            EXPECT_FLOAT_EQ(movingTime, 0.25f) << "its own pace for the last part";
            EXPECT_TRUE(s.isInInvincibleMode) << "still invincible";
        }
        if (s.touchDisable) {
            EXPECT_FLOAT_EQ(movingTime, 0.15f);
        }
    }
    EXPECT_EQ(ticks, 34) << "about 2.04 s";
    // After 18 ticks 0.92 s is left and after 19 it is 0.86, the first value under 0.9.
    EXPECT_EQ(touchBackAt, 19) << "the first tick below 0.9 s left";
    EXPECT_FALSE(s.isInInvincibleMode || s.isCountingDownTime || s.touchDisable || s.effectShown);
    EXPECT_FLOAT_EQ(movingTime, 0.25f);
    EXPECT_FLOAT_EQ(s.theTimeToCount, 2.0f) << "ready for the next one";
    EXPECT_EQ(s.theNumGetEnergyInBattle, 0);

    InvincibilityState b;
    float pace = 0.28f;
    b.theTimeToCountInBattle = 3;
    b.BeginInvincible(pace, 0.15f);
    int battleTicks = 0;
    while (b.TickBattle(pace, 3)) ++battleTicks;
    // Fifty ticks of 0.06 s bring 3 s down to about zero, and one more is still counted before the
    // end.
    EXPECT_EQ(battleTicks, 51) << "about 3.06 s";
    EXPECT_FLOAT_EQ(b.theTimeToCountInBattle, 3);
    EXPECT_FLOAT_EQ(pace, 0.28f);
}

// Runs a trap's motion frame by frame and records when its phases begin.
struct TrapClock {
    TrapMotion m;
    float t = 0;
    // An entry is added only when the phase changes, stamped with the time at which that frame
    // began.
    std::vector<std::pair<TrapMotion::Phase, float>> phases;
    void Run(float seconds, const TrapWatch& w = {}) {
        // The small margin keeps rounding in the summed frame times from adding an extra frame.
        for (float end = t + seconds; t < end - 1e-6f; t += 1.0f / 60) {
            m.Advance(1.0f / 60, w);
            if (phases.empty() || phases.back().first != m.Current()) phases.push_back({m.Current(), t});
        }
    }
};

TEST(RunnerRulesTest, AThornRisesStaysUpSinksAndRestsInACycleOfTwoRisesAndThreeSeconds) {
    TrapClock c{TrapMotion(TrapType::THORNS_TRAP, 0.5f, 0.6f)};
    c.Run(0.26f);
    // After 0.26 s of a 0.5 s rise to 0.6, the offset is about 0.31. The tolerance covers the
    // rounding up to whole frames.
    EXPECT_NEAR(c.m.Offset(), 0.3f, 0.03f) << "halfway up";
    c.Run(0.3f);
    EXPECT_FLOAT_EQ(c.m.Offset(), 0.6f);
    c.Run(12);
    // Rise 0.5 s, top 1 s, sink 0.5 s, rest 2 s: a rise begins every 4 s.
    std::vector<float> rises;
    for (auto& [phase, at] : c.phases)
        if (phase == TrapMotion::Phase::Rise) rises.push_back(at);
    ASSERT_GE(rises.size(), 3u);
    EXPECT_NEAR(rises[1] - rises[0], 4.0f, 0.05f);
    EXPECT_NEAR(rises[2] - rises[1], 4.0f, 0.05f);
}

// The jet turns after about 0.4 s, whether or not it has reached its top. A 0.3 s rise gets to the
// full 0.6 in time, while a 0.8 s rise is only halfway, at 0.3.
TEST(RunnerRulesTest, AJetReachesItsTopOnlyWhenItRisesFasterThanItsTurn) {
    for (auto [speed, top] : {std::pair{0.3f, 0.6f}, std::pair{0.8f, 0.3f}}) {
        TrapClock c{TrapMotion(TrapType::JET_TRAP, speed, 0.6f)};
        c.Run(0.42f);
        EXPECT_NEAR(c.m.Offset(), top, 0.02f) << speed;
        EXPECT_TRUE(c.m.FlameShown()) << "the flame is out at the top";
        c.Run(0.75f);
        EXPECT_TRUE(c.m.FlameShown());
        c.Run(0.1f + speed);
        EXPECT_FALSE(c.m.FlameShown()) << "and out of it while it sinks back";
        EXPECT_NEAR(c.m.Offset(), 0, 0.02f);
    }
}

// The watch holds whether there is a runner, whether it is invincible and how far away it is. With
// a far runner the trap rests 2 s, rises in 0.2 s, stays up about 2 s and sinks in 0.2 s.
TEST(RunnerRulesTest, AMovingTrapRisesFromBelowAndStaysUpOnceItsRunnerIsNearOrInvincible) {
    TrapWatch far{true, false, 20};
    TrapClock c{TrapMotion(TrapType::MOVING_TRAP, 0.2f, 5)};
    c.Run(1.9f, far);
    EXPECT_EQ(c.m.Offset(), 0) << "it rests sunk for 2 s";
    c.Run(0.35f, far);
    EXPECT_FLOAT_EQ(c.m.Offset(), 5) << "then rises in its rise time";
    // This ends at about 4.35 s, inside the sink that begins near 4.2 s, so the offset is below 5
    // but need not be 0 yet.
    c.Run(2.1f, far);
    EXPECT_LT(c.m.Offset(), 5) << "a runner far away: it sinks again";
    c.Run(0.3f, far);
    EXPECT_EQ(c.m.Offset(), 0);

    TrapClock near{TrapMotion(TrapType::MOVING_TRAP, 0.2f, 5)};
    near.Run(2.3f, far);
    // By 4.4 s a trap with a far runner would have sunk again. At a distance of 2.5 it stops at
    // the top instead.
    near.Run(2.1f, {true, false, 2.5f});
    EXPECT_TRUE(near.m.Stopped());
    EXPECT_FLOAT_EQ(near.m.Offset(), 5) << "risen for good with its runner close";

    TrapClock safe{TrapMotion(TrapType::MOVING_TRAP, 0.2f, 5)};
    // A tenth of a second is less than both the 2 s rest and the 0.2 s rise, so the trap must skip
    // them and jump to its top.
    safe.Run(0.1f, {true, true, 20});
    EXPECT_TRUE(safe.m.Stopped());
    EXPECT_FLOAT_EQ(safe.m.Offset(), 5) << "an invincible runner finds it risen";

    TrapClock lost{TrapMotion(TrapType::MOVING_TRAP, 0.2f, 5)};
    // At 2.1 s the trap is about halfway through its rise, which lets the next checks tell a stop
    // in place from a jump to either end.
    lost.Run(2.1f, far);
    lost.Run(0.1f, {});
    EXPECT_TRUE(lost.m.Stopped()) << "with nobody to watch it stops where it is";
    EXPECT_GT(lost.m.Offset(), 0);
    EXPECT_LT(lost.m.Offset(), 5);
}

TEST(RunnerRulesTest, StillTrapsDoNotMove) {
    for (TrapType t :
         {TrapType::DEFAULT_TRAP, TrapType::WATER_TRAP, TrapType::FIRE_TRAP, TrapType::NEONLIGHT_TRAP,
          TrapType::GUIHUO_TRAP, TrapType::TRNADO_TRAP, TrapType::CASHBOX_TRAP, TrapType::TNTGROUND_TRAP}) {
        // The rise time and height are real values, so an offset of 0 shows that these types
        // ignore them.
        TrapClock c{TrapMotion(t, 0.5f, 0.6f)};
        c.Run(5);
        EXPECT_TRUE(c.m.Stopped()) << TrapTypeName(t);
        EXPECT_EQ(c.m.Offset(), 0) << TrapTypeName(t);
    }
}

}  // namespace
}  // namespace mr

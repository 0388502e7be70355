// One runner on a field shaped tile by tile: its pace, its taps, what its step ends do with the
// tile under it and the thing ahead, every trap's death, falls, thorns, invincibility, the hand-over
// to a follower, the revive and the end of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "runner/RunFixture.h"
#include "runner/RunRunners.h"
#include "runner/RunnerBot.h"

namespace mr {
namespace {

using testing::CountingScreen;
using testing::RunFixture;

// A run on a plain band, its first step under way.
struct Plain : RunFixture {
    // The order counts: the run starts, one frame passes so that the start-up field is gone, and
    // then the band is cleared. Tiles a test puts down afterwards are therefore the ones the
    // runner meets. The seed defaults to 7, so a test that names none repeats the same run.
    explicit Plain(GameMode mode = GameMode::Level, int level = 1, const std::string& character = "001",
                   uint64_t seed = 7)
        : RunFixture(level, character, seed) {
        Start(mode);
        Frames(1);  // the start-up field goes
        ClearField();
        EXPECT_TRUE(Player().startRun);
    }
    // The cell the player's next step lands on, from the end of the step in progress.
    Vec3 NextCell() { return Player().StepTarget() + Player().NextMove(); }
    // Rounds instead of truncating, because positions are floats built up from moves: a coordinate
    // of 4.9999 must give tile 5, where a plain cast would give 4.
    int Cell(float v) { return static_cast<int>(std::lround(v)); }
    Node* Put(TileThing thing, const Vec3& cell, TrapType trap = TrapType::DEFAULT_TRAP) {
        return ground->PutOnTile(thing, Cell(cell.x), Cell(cell.z), trap);
    }
    // Looks at the direct children of the scene root and no deeper, so an effect hung under
    // another node is not counted. Callers use it both for a burst that has appeared and for one
    // that has gone.
    int Effects(EffectKind kind) {
        int n = 0;
        for (const auto& c : t.engine.Root().Children())
            if (auto* e = As<FieldEffect>(c.get()); e && e->kind == kind) ++n;
        return n;
    }
    // Frame numbers of the next `n` step ends of the player (by its score).
    std::vector<int> StepEnds(int n) {
        // A change of score marks a step end, so a frame in which the score rises by two still
        // counts once. Frame numbers start from 0 at this call. After 3600 frames, a minute at 60
        // a second, it gives up and returns fewer than `n` entries, which is why a caller that
        // needs them should check the size.
        std::vector<int> at;
        // The bot keeps the runner on the field while steps are counted; with no taps it would run
        // straight on to the edge and fall.
        RunnerBot bot(*t.ctx, {0, 4, 3});
        int score = scores->Score();
        for (int frame = 0; static_cast<int>(at.size()) < n && frame < 60 * 60; ++frame) {
            // The tap goes in before the frame is run, so it can still turn a step that starts
            // within that frame.
            if (bot.TapNow()) Player().Touch();
            Frames(1);
            if (scores->Score() != score) {
                score = scores->Score();
                at.push_back(frame);
            }
        }
        return at;
    }
};

// Gives one entry fewer than it gets: ends at 10, 28 and 46 make gaps of 18 and 18. An empty list
// or a single end gives no gaps.
std::vector<int> Gaps(const std::vector<int>& at) {
    std::vector<int> g;
    for (size_t i = 1; i < at.size(); ++i) g.push_back(at[i] - at[i - 1]);
    return g;
}

TEST(PlayerControllerTest, ARollerStepsAtItsLevelsPace) {
    struct Case {
        int level;
        float seconds;
    } cases[] = {{1, 0.3f}, {40, 0.261f}, {71, 0.23f}, {120, 0.23f}};
    // The expected times fit 0.3 s less 0.001 s for each level above the first: 39 thousandths off
    // at level 40 gives 0.261, 70 off at level 71 gives 0.23. Level 120 has the same 0.23, so the
    // shortening has stopped by then.
    for (const auto& c : cases) {
        Plain f(GameMode::Level, c.level);
        EXPECT_NEAR(f.Player().movingTime, c.seconds, 1e-5f);
        // Twenty-one ends enclose twenty whole steps. The step already under way when counting
        // starts is left out, as its length would be cut short.
        const std::vector<int> at = f.StepEnds(21);
        ASSERT_EQ(at.size(), 21u) << "level " << c.level;
        // Averaging over twenty steps gets below the size of a frame: at level 40 a step is 15.66
        // frames, which no single gap can show. The tolerance is half a frame spread over the
        // twenty steps, plus a little for float error.
        EXPECT_NEAR((at.back() - at.front()) / 20.0 / 60.0, c.seconds, 0.5 / 60 / 20 + 1e-4)
            << "level " << c.level;
        // The average alone would let a long step make up for a short one, so single gaps are held
        // to within a frame as well: 15.66 frames may show as 15 or 16.
        for (int g : Gaps(at)) EXPECT_LE(std::abs(g - c.seconds * 60), 1.0f) << "level " << c.level;
    }
}

TEST(PlayerControllerTest, EndlessShortensTheStepEveryHundredPointsDownToItsFloor) {
    Plain f(GameMode::Endless, 6);
    f.gm->AddPlayFollower("002", false);
    EXPECT_FLOAT_EQ(f.Player().movingTime, 0.25f);
    // From 98 the next step end makes 99 and the one after it 100, so the two calls sit on either
    // side of the hundred and show that the pace changes exactly there.
    f.scores->SetScore(98);
    f.StepEnds(1);
    EXPECT_FLOAT_EQ(f.Player().movingTime, 0.25f) << "99 is no step";
    f.StepEnds(1);
    EXPECT_EQ(f.scores->Score(), 100);
    EXPECT_NEAR(f.Player().movingTime, 0.24f, 1e-6f);
    EXPECT_NEAR(f.gm->Run().followers[0]->movingTime, 0.24f, 1e-6f) << "the chain keeps its lead's pace";
    // Measured again in frames, since a new movingTime could be stored without the steps really
    // getting shorter. Eleven ends give ten steps.
    const std::vector<int> at = f.StepEnds(11);
    EXPECT_NEAR((at.back() - at.front()) / 10.0 / 60.0, 0.24, 0.002);
    // Each pass puts the score one short of a hundred and lets a step end cross it, from 200 up to
    // 1500. At 0.01 s a hundred, 0.24 reaches 0.15 on the ninth pass, at 1000 points; the five
    // passes left show that it goes no lower.
    for (int i = 0; i < 14; ++i) {
        f.scores->SetScore(199 + i * 100);
        f.StepEnds(1);
        ASSERT_GE(f.Player().movingTime, 0.15f);
    }
    EXPECT_FLOAT_EQ(f.Player().movingTime, 0.15f);
}

TEST(PlayerControllerTest, AHopperHopsAtItsClipsPaceInEveryMode) {
    for (GameMode mode : {GameMode::Level, GameMode::Endless}) {
        // Level 80 lies between two levels where a roller takes 0.23 s a step, so a hopper that
        // wrongly followed the level's pace would be caught by the comparison with its clip's
        // length.
        Plain f(mode, 80, "006");
        EXPECT_EQ(f.Player().animationType, AnimationType::JUMP);
        EXPECT_FLOAT_EQ(f.Player().movingTime, f.Player().jumpClipLength);
        const std::vector<int> at = f.StepEnds(11);
        EXPECT_NEAR((at.back() - at.front()) / 10.0 / 60.0, f.Player().jumpClipLength, 0.002);
    }
}

TEST(PlayerControllerTest, TapsTurnOnlyTheNextStepARollerOnceAHopperBackAndForth) {
    for (const char* character : {"001", "006"}) {
        for (int taps : {1, 2, 3}) {
            // Past the first level, where the game turns a hopper at every step end itself.
            Plain f(GameMode::Level, 2, character);
            PlayerController& p = f.Player();
            // Both moves are read before the taps. StepMove is the step being made now and
            // NextMove the one planned after it; a tap may change the second but not the first.
            const Vec3 now = p.StepMove(), next = p.NextMove();
            for (int i = 0; i < taps; ++i) p.Touch();
            EXPECT_EQ(p.StepMove(), now) << "the step in progress goes on";
            // A roller turns once however often it is tapped. For a hopper each tap flips the
            // plan, so an odd number turns it and an even number puts it back: after two taps it
            // goes on as first planned.
            const bool turned = p.IsRoll() || taps % 2 == 1;
            // The runner moves along +x or +z and nowhere else, so the other way is simply
            // whichever of the two was not planned.
            const Vec3 other = next == Vec3{1, 0, 0} ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
            EXPECT_EQ(f.NextStep(), turned ? other : next) << character << ", " << taps << " taps";
            // The count follows accepted taps, not the final direction: a hopper tapped twice ends
            // up on its old way and still has two turns.
            EXPECT_EQ(p.turns, p.IsRoll() ? 1 : taps);
        }
    }
}

TEST(PlayerControllerTest, TapsDoNothingForTheRivalAFollowerWhileTouchIsOffOrPastTheFinish) {
    Plain f(GameMode::Battle, 3);
    PlayerController& rival = f.Rival();
    const Vec3 rivalNext = rival.NextMove();
    rival.Touch();
    EXPECT_EQ(rival.NextMove(), rivalNext);
    f.gm->AddPlayFollower("002", false);
    auto& follower = *FollowerRunner(f.gm->Run(), false, 0);
    // The follower gets two frames to settle into the chain, so that its planned move is read from
    // a runner already taking part.
    f.Frames(2);
    const Vec3 followerNext = follower.NextMove();
    follower.Touch();
    EXPECT_EQ(follower.NextMove(), followerNext);
    PlayerController& p = f.Player();
    p.touchDisable = true;
    Vec3 next = p.NextMove();
    p.Touch();
    EXPECT_EQ(p.NextMove(), next) << "touch off";
    // Touch is allowed again before the finish is tested, so that the last refusal is not just
    // this flag still being set.
    p.touchDisable = false;
    f.gm->GameSuccess(true);
    p.Touch();
    EXPECT_EQ(p.NextMove(), next) << "past the finish";
}

TEST(PlayerControllerTest, AnObstacleAheadTurnsTheRunnerAwayAndNeverKillsIt) {
    for (const char* character : {"001", "006"}) {
        Plain f(GameMode::Level, 9, character);
        PlayerController& p = f.Player();
        const Vec3 target = p.StepTarget(), towards = p.NextMove();
        ASSERT_NE(f.Put(TileThing::Obstacle, target + towards), nullptr);
        // Read beforehand because the haptics counter belongs to the device and may already have
        // counted taps; the test is about the one the bump adds.
        const int taps = f.t.device.haptics.light;
        const Vec3 step = f.NextStep();
        EXPECT_NE(step, towards) << character << ": turned away";
        EXPECT_FALSE(p.isDie);
        EXPECT_EQ(f.t.device.haptics.light, taps + 1) << "a light haptic tap";
        // The squash is a short animation: two frames after the step end the body must be visibly
        // flattened, and ten frames later, a fifth of a second in all, it must be back to full
        // height.
        f.Frames(2);
        EXPECT_LT(p.theChild.scale.y, 0.95f) << "the bump squashes the body";
        f.Frames(10);
        EXPECT_FLOAT_EQ(p.theChild.scale.y, 1) << "and it springs back";
        EXPECT_EQ(f.died, 0);
    }
}

// The table holds the traps whose landing always kills in one way. Thorns, jets and moving traps
// are left to tests of their own, because there the outcome depends on where the trap is in its
// movement.
TEST(PlayerControllerTest, EveryTrapKillsWithItsOwnEffect) {
    struct Case {
        TrapType type;
        EffectKind effect;
        bool visible;  // the dead runner stays in sight
    } cases[] = {
        {TrapType::DEFAULT_TRAP, EffectKind::DeathCube, false},
        {TrapType::WATER_TRAP, EffectKind::FreezeCube, true},
        {TrapType::FIRE_TRAP, EffectKind::Fire, true},
        {TrapType::NEONLIGHT_TRAP, EffectKind::GuiHuo, false},
        {TrapType::GUIHUO_TRAP, EffectKind::GuiHuo, false},
        {TrapType::TRNADO_TRAP, EffectKind::Tornado, false},
        {TrapType::CASHBOX_TRAP, EffectKind::CashBox, false},
        {TrapType::TNTGROUND_TRAP, EffectKind::TntGround, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TrapTypeName(c.type));
        Plain f(GameMode::Level, 9);
        PlayerController& p = f.Player();
        // The trap lies one step beyond the step in progress, so the runner reaches it after two
        // step ends at most, well within the two seconds allowed below.
        auto* trap = As<TrapController>(f.Put(TileThing::Trap, f.NextCell(), c.type));
        ASSERT_NE(trap, nullptr);
        ASSERT_TRUE(f.Until([&] { return p.isDie; }, 2));
        EXPECT_EQ(p.deathCause, DeathCause::Trap);
        EXPECT_EQ(p.deathTrap, c.type);
        EXPECT_EQ(f.died, 1);
        EXPECT_EQ(f.gm->GetGameState(), GameState::GameOver);
        EXPECT_EQ(f.t.device.audio.CountOf("trap"), 1);
        EXPECT_EQ(p.theChild.visible, c.visible);
        EXPECT_LT(p.localScale.x, 1) << "shrunk";
        EXPECT_EQ(f.Effects(c.effect), 1);
        // Taken at the moment of death, as the base for the sinking check: at 10 units a second,
        // half a second takes the runner 5 units down.
        const Vec3 at = p.WorldPosition();
        f.Seconds(0.5);
        EXPECT_FALSE(p.Moving()) << "a trap landing starts no next step";
        if (c.type == TrapType::WATER_TRAP) {
            EXPECT_NEAR(p.WorldPosition().y, at.y - 5, 0.2f) << "it sinks";
        }
        if (c.type == TrapType::FIRE_TRAP) {
            EXPECT_NE(p.theChild.tint, 0u) << "burnt";
        }
        if (c.type == TrapType::CASHBOX_TRAP) {
            EXPECT_TRUE(trap->Find("CaseOpen")->ActiveSelf());
        }
        // The TNT tile sets off two effects, its own and a tornado, so the tornado is counted
        // apart from the table's effect.
        if (c.type == TrapType::TNTGROUND_TRAP) {
            EXPECT_FALSE(trap->ActiveSelf()) << "the TNT tile is blown away";
            EXPECT_EQ(f.Effects(EffectKind::Tornado), 1);
        }
        // Together with the half second above, this makes 2.7 seconds since the death, by which
        // time the burst must have left the scene root.
        f.Seconds(2.2);
        EXPECT_EQ(f.Effects(c.effect), 0) << "bursts go after their time";
    }
}

TEST(PlayerControllerTest, ThornsAndJetsKillOnLandingAndWhileTheyAreUp) {
    for (TrapType type : {TrapType::THORNS_TRAP, TrapType::JET_TRAP}) {
        Plain f(GameMode::Level, 9);
        PlayerController& p = f.Player();
        ASSERT_NE(f.Put(TileThing::Trap, f.NextCell(), type), nullptr);
        ASSERT_TRUE(f.Until([&] { return p.isDie; }, 2)) << TrapTypeName(type);
        // Either cause is right here: the thorn or jet runs on its own clock, so it may hit the
        // runner on the way in, or the landing itself may come first.
        EXPECT_TRUE(p.deathCause == DeathCause::Trap || p.deathCause == DeathCause::Thorn);
        EXPECT_TRUE(p.theChild.visible == (p.deathCause == DeathCause::Trap)) << "a thorn hides the runner";
    }
    // A risen thorn kills the runner stepping onto it before it lands.
    Plain f(GameMode::Level, 9);
    PlayerController& p = f.Player();
    auto* trap = As<TrapController>(f.Put(TileThing::Trap, f.NextCell(), TrapType::THORNS_TRAP));
    // A very short move time has the thorn up before the runner arrives, which leaves the thorn's
    // touch as the one possible cause and lets the checks below be exact.
    trap->thornMovingSpeed = 0.05f;  // up at once
    ASSERT_TRUE(f.Until([&] { return p.isDie; }, 2));
    EXPECT_EQ(p.deathCause, DeathCause::Thorn);
    EXPECT_FALSE(p.theChild.visible);
    EXPECT_EQ(f.t.device.audio.CountOf("thornTrap"), 1);
    EXPECT_EQ(f.Effects(EffectKind::DeathCube), 1);
}

TEST(PlayerControllerTest, AHalloweenThornImpalesTheRunner) {
    // Built on the bare fixture, because the theme that comes with character 019 has to be checked
    // before the run starts. The steps after that are the same as in Plain.
    RunFixture f(9, "019");
    ASSERT_EQ(f.gm->Run().currentTheme, E_WorldTheme::Halloween);
    f.Start(GameMode::Level);
    f.Frames(1);
    f.ClearField();
    PlayerController& p = f.Player();
    const Vec3 cell = p.StepTarget() + p.NextMove();
    auto* trap = As<TrapController>(f.ground->PutOnTile(TileThing::Trap, static_cast<int>(cell.x),
                                                        static_cast<int>(cell.z), TrapType::THORNS_TRAP));
    trap->thornMovingSpeed = 0.05f;
    ASSERT_TRUE(f.Until([&] { return p.isDie; }, 2));
    EXPECT_EQ(p.deathCause, DeathCause::Thorn);
    // Unlike the plain thorn, which hides the runner, this one keeps it in sight, tinted and
    // placed 0.75 above the thorn.
    EXPECT_TRUE(p.theChild.visible);
    EXPECT_NE(p.theChild.tint, 0u);
    EXPECT_NEAR(p.WorldPosition().y, trap->thorn->WorldPosition().y + 0.75f, 1e-4f) << "on the thorn";
}

TEST(PlayerControllerTest, AHoleOrTheEdgeOfTheFieldIsAFall) {
    for (bool hole : {true, false}) {
        Plain f(GameMode::Level, 9);
        PlayerController& p = f.Player();
        if (hole) {
            ASSERT_NE(f.Put(TileThing::Hidden, f.NextCell()), nullptr);
        } else {
            // Straight on to the edge.
            ASSERT_TRUE(f.Until([&] { return p.isDie; }, 4));
        }
        // In the edge case the runner is already dead here and this wait has nothing left to do;
        // for the hole this is the wait that counts. The checks that follow are shared, as both
        // deaths are the same fall.
        ASSERT_TRUE(f.Until([&] { return p.isDie; }, 2));
        EXPECT_EQ(p.deathCause, DeathCause::Fall);
        EXPECT_EQ(f.t.device.audio.CountOf("falling"), 1);
        EXPECT_EQ(f.died, 1);
        const float y = p.WorldPosition().y;
        f.Seconds(0.5);
        EXPECT_NEAR(p.WorldPosition().y, y - 5, 0.2f) << "10 units a second";
    }
}

TEST(PlayerControllerTest, AFallThroughASunkMovingTrapTakesTheTrapAway) {
    Plain f(GameMode::Level, 9);
    PlayerController& p = f.Player();
    Node* trap = f.Put(TileThing::Trap, f.NextCell(), TrapType::MOVING_TRAP);
    // The row is kept because the trap is taken away during the fall: its own pointer must not be
    // used after that, while the row can still be asked for its children.
    Node* row = trap->Parent();
    auto traps = [row] {
        int n = 0;
        for (const auto& c : row->Children()) n += As<TrapController>(c.get()) != nullptr;
        return n;
    };
    ASSERT_EQ(traps(), 1);
    ASSERT_TRUE(f.Until([&] { return p.isDie; }, 2)) << "sunk: a hole";
    EXPECT_EQ(p.deathCause, DeathCause::Fall);
    EXPECT_EQ(traps(), 0) << "nothing below may stop the fall";
}

TEST(PlayerControllerTest, ARisenMovingTrapCarriesTheRunnerLikeATile) {
    Plain f(GameMode::Level, 9);
    PlayerController& p = f.Player();
    f.Head(true);
    const Vec3 cell = p.StepTarget() + Vec3{2, 0, 0};
    auto* trap = As<TrapController>(f.Put(TileThing::Trap, cell, TrapType::MOVING_TRAP));
    ASSERT_NE(trap, nullptr);
    // One frame lets the new trap take its place in the run before its clock is driven by hand.
    f.Frames(1);
    // The trap's own clock runs on while the runner waits two tiles away: it rises and, with its
    // runner near at the end of its risen rest, stays up.
    for (int i = 0; i < 60 * 5; ++i) trap->Update(1.0f / 60);
    ASSERT_TRUE(trap->Motion()->Stopped());
    ASSERT_NEAR(trap->WorldPosition().y, 0, 1e-4f);
    // The wait ends when the runner's last position lies at least one past the trap's cell, so it
    // has to land on the trap and then step off it. A runner that fell would never get there and
    // the wait would time out.
    ASSERT_TRUE(f.Until(
        [&] {
            return GroundManager::GetIntPosByPostion(p.lastPosition) >=
                   GroundManager::GetIntPosByPostion(cell) + 1;
        },
        3));
    EXPECT_FALSE(p.isDie) << "a risen moving trap is ground";
}

TEST(PlayerControllerTest, AnInvincibleRunnerRevealsHolesWalksOverTrapsAndKnocksObstaclesAway) {
    for (TileThing ahead : {TileThing::Hidden, TileThing::Trap, TileThing::Obstacle}) {
        SCOPED_TRACE(static_cast<int>(ahead));
        Plain f(GameMode::Endless, 9);
        PlayerController& p = f.Player();
        // Starts the countdown directly, without chips or an item, so that the test depends on
        // nothing but the invincible state.
        p.StartCountDownTime();
        EXPECT_FLOAT_EQ(p.movingTime, p.limitedMovingTime);
        EXPECT_TRUE(p.touchDisable);
        const Vec3 cell = f.NextCell();
        Node* thing = f.Put(ahead, cell, TrapType::DEFAULT_TRAP);
        ASSERT_NE(thing, nullptr);
        // A step end gives one point: the first is for the step in progress, the second for
        // landing on the cell with the thing on it. Two points thus mean that the thing has been
        // met.
        ASSERT_TRUE(f.Until([&] { return f.scores->Score() >= 2; }, 1));
        EXPECT_FALSE(p.isDie);
        if (ahead == TileThing::Hidden) {
            EXPECT_TRUE(thing->ActiveSelf()) << "brought back by the countdown's ticks";
        }
        if (ahead == TileThing::Obstacle) {
            EXPECT_TRUE(As<FieldObstacle>(thing)->knocked) << "sent flying";
            f.Seconds(0.3);
            EXPECT_GT(thing->WorldPosition().y, 1);
        }
    }
}

TEST(PlayerControllerTest, AnInvincibleRunnerKeepsToTheFieldWithoutATapUntilItsTimeIsUp) {
    Plain f(GameMode::Endless, 9);
    PlayerController& p = f.Player();
    p.StartCountDownTime();
    f.Seconds(1.9);
    EXPECT_FALSE(p.isDie) << "it turns itself away from the edges";
    // Ten points in 1.9 s need steps of 0.19 s or less. At the base pace of 0.25 s there would be
    // about seven, so this fails if the faster pace is not used.
    EXPECT_GE(f.scores->Score(), 10) << "at its fastest pace";
    // This brings the time to 2.1 s, just past the end of the 2 s countdown; pace and touch must
    // both be given back with it.
    f.Seconds(0.2);
    EXPECT_FALSE(p.isInInvincibleMode) << "2 s for character 001";
    EXPECT_FLOAT_EQ(p.movingTime, 0.25f);
    EXPECT_FALSE(p.touchDisable);
}

TEST(PlayerControllerTest, ADeathPastTheFinishIsNoDeathButTheTrapStillPlays) {
    Plain f(GameMode::Level, 9);
    PlayerController& p = f.Player();
    f.gm->GameSuccess(true);
    f.Put(TileThing::Trap, f.NextCell(), TrapType::DEFAULT_TRAP);
    // The sound is waited for instead of isDie, which stays false past the finish.
    ASSERT_TRUE(f.Until([&] { return f.t.device.audio.CountOf("trap") == 1; }, 2));
    EXPECT_FALSE(p.isDie);
    EXPECT_FALSE(p.theChild.visible);
    EXPECT_EQ(f.Effects(EffectKind::DeathCube), 1);
    f.Seconds(0.5);
    EXPECT_FALSE(p.Moving()) << "it stands where the trap got it";
    EXPECT_EQ(f.died, 0);
    EXPECT_EQ(p.deathCause, DeathCause::None);
}

TEST(PlayerControllerTest, AFollowerTakesTheLeadTurnsAndStepsOnAtOnceExceptAfterAThorn) {
    for (bool thorn : {false, true}) {
        SCOPED_TRACE(thorn ? "thorn" : "trap");
        Plain f(GameMode::Level, 9);
        f.gm->AddPlayFollower("002", false);
        f.gm->AddPlayFollower("004", false);
        f.Frames(20);  // the chain moves up behind the lead
        // Bound before the death, because Player() gives whichever runner leads at the time and
        // would return the follower after the hand-over.
        PlayerController& lead = f.Player();
        auto* first = FollowerRunner(f.gm->Run(), false, 0);
        ASSERT_NE(first, nullptr);
        const int score = f.scores->Score();
        if (thorn) {
            // A bare node with the tag and a trigger collider stands in for a thorn. Calling the
            // trigger directly kills the lead in mid-step, with no landing involved, unlike the
            // trap in the other branch.
            Node spike("spike");
            spike.tag = "Thorn";
            Collider& c = spike.AddCollider({0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
            lead.OnTriggerEnter(c);
        } else {
            f.Put(TileThing::Trap, f.NextCell(), TrapType::DEFAULT_TRAP);
            ASSERT_TRUE(f.Until([&] { return lead.isDie; }, 2));
        }
        const Vec3 before = first->rollingDirection;
        ASSERT_TRUE(lead.isDie);
        EXPECT_EQ(f.gm->Run().mPlayerController, first);
        EXPECT_FALSE(first->isFollower);
        EXPECT_EQ(first->followParent, nullptr);
        EXPECT_EQ(lead.followChild, nullptr) << "a dead runner leads no chain";
        EXPECT_EQ(first->tag, "Player");
        EXPECT_EQ(f.gm->Run().followers.size(), 1u);
        EXPECT_EQ(f.gm->GetGameState(), GameState::Playing) << "the run goes on";
        EXPECT_EQ(f.died, 0);
        if (!thorn) {
            EXPECT_TRUE(first->Moving()) << "a step at once";
            // The trap that killed the lead lay on the lead's way, so the new leader takes the
            // other one instead of following into it.
            EXPECT_TRUE(dir::Same(first->rollingDirection, Heading::OtherRolling(lead.rollingDirection)))
                << "the other way from its old lead's";
        } else {
            EXPECT_TRUE(dir::Same(first->rollingDirection, before)) << "after a thorn it keeps its way";
        }
        f.Seconds(1);
        EXPECT_GT(f.scores->Score(), score) << "and scores on";
    }
}

// Every follower, hopper or roller, steps only onto tiles its lead has stood on, however the lead
// turns, and the one that takes the lead stands on the field and steps away from where its lead died.
TEST(PlayerControllerTest, AChainOfEitherKindTreadsOnlyWhereItsLeadTrodAndTakesOverOnTheField) {
    // The order of the followers matters: the first one walks directly behind the lead and is the
    // one that takes over when it dies.
    struct Chain {
        const char* lead;
        std::vector<std::string> followers;
    };
    const Chain chains[] = {
        {"006", {"009", "010"}},  // hoppers behind a hopper
        {"006", {"002", "009"}},  // a roller and a hopper behind a hopper
        {"001", {"009", "004"}},  // a hopper and a roller behind a roller
        {"001", {"002", "004"}},  // rollers behind a roller
    };
    using Cell = std::pair<long, long>;
    auto cell = [](const Vec3& v) { return Cell{std::lround(v.x), std::lround(v.z)}; };
    // Where a runner's latest step goes; where it stands before its first.
    auto bound = [](const PlayerController& r) {
        // Before its first step a runner has no step target to go by; a step duration of 0 tells
        // that case, and its position is used instead.
        return r.StepDuration() > 0 ? r.StepTarget() : r.WorldPosition();
    };
    for (const Chain& c : chains) {
        SCOPED_TRACE(std::string(c.lead) + " leads " + c.followers[0] + ", " + c.followers[1]);
        Plain f(GameMode::Level, 9, c.lead);
        PlayerController& lead = f.Player();
        ASSERT_EQ(lead.IsRoll(), std::string(c.lead) == "001");
        // Starts with the two tiles of the step in progress: the one the lead is leaving, found by
        // taking the move off the target, and the one it will land on.
        std::set<Cell> trod{cell(lead.StepTarget() - lead.StepMove()), cell(lead.StepTarget())};
        std::vector<PlayerController*> chain;
        // One helper a step, as the field hands them out.
        for (const std::string& id : c.followers) {
            f.gm->AddPlayFollower(id, false);
            chain.push_back(As<PlayerController>(f.gm->Run().followers.back()));
            f.NextStep();
            trod.insert(cell(lead.StepTarget()));
        }
        ASSERT_EQ(chain.size(), 2u);
        RunnerBot bot(*f.t.ctx, {0, 4, 3});
        bool strayed = false;
        for (int frame = 0; frame < 60 * 8 && !strayed; ++frame) {
            if (bot.TapNow()) lead.Touch();
            f.Frames(1);
            ASSERT_FALSE(lead.isDie);
            // The lead's target is added before the followers are checked, so the tile the lead is
            // just stepping onto already counts as trodden.
            trod.insert(cell(lead.StepTarget()));
            for (size_t i = 0; i < chain.size(); ++i)
                if (const Vec3 to = bound(*chain[i]); !trod.count(cell(to))) {
                    ADD_FAILURE() << "follower " << i << " steps onto (" << to.x << ", " << to.z
                                  << "), where its lead never went, at frame " << frame;
                    strayed = true;
                }
        }
        // Guards the test itself: on a straight run any follower would keep to the lead's tiles,
        // so the loop proves something only if the lead has turned.
        EXPECT_GE(lead.turns, 3) << "the lead turned on its way";

        // The lead dies on a trap: the first follower takes over where it stands, on the field.
        const Vec3 deathCell = f.NextCell();
        f.Put(TileThing::Trap, deathCell, TrapType::DEFAULT_TRAP);
        ASSERT_TRUE(f.Until([&] { return lead.isDie; }, 2));
        PlayerController& next = *chain[0];
        ASSERT_EQ(f.gm->Run().mPlayerController, &next);
        f.Frames(1);
        // Target less move gives the tile the new leader's step starts from, however far along
        // that step it is by now.
        const Vec3 standsOn = next.StepTarget() - next.StepMove();
        EXPECT_TRUE(trod.count(cell(standsOn))) << "it takes over on a tile its lead trod";
        EXPECT_FALSE(GroundManager::IsVectorOutGround({standsOn.x, 0, standsOn.z}));
        EXPECT_NE(cell(next.StepTarget()), cell(deathCell)) << "it steps away from where its lead died";
        EXPECT_TRUE(next.Moving());
        EXPECT_FALSE(next.isDie);
    }
}

TEST(PlayerControllerTest, TheLastDeathAboveOneHundredTwentyPointsOffersOneRevive) {
    for (int score : {120, 121}) {
        Plain f(GameMode::Endless, 9);
        CountingScreen revive;
        f.gm->Register(&ScreenSlots::revivePanel, &revive);
        // For 121 the score is set to 119: the step in progress makes it 120 and the landing on
        // the hole 121. The case of 120 starts at 118 and ends one short of the offer, so the
        // limit is tested on both sides.
        f.scores->SetScore(score - 2);  // a point at this step's end, one at the hole's
        // Three tiles off in both directions, the moving trap is out of the runner's way and takes
        // no part in the death. It is there to show later which runner it watches.
        const Vec3 aside = f.Player().StepTarget() + Vec3{3, 0, 3};
        auto* moving = As<TrapController>(f.Put(TileThing::Trap, aside, TrapType::MOVING_TRAP));
        f.Put(TileThing::Hidden, f.NextCell());
        ASSERT_TRUE(f.Until([&] { return f.Player().isDie; }, 2));
        EXPECT_EQ(f.scores->Score(), score);
        if (score == 120) {
            EXPECT_EQ(revive.shows, 0) << "at 120 points the run is over";
            EXPECT_EQ(f.died, 1);
            EXPECT_EQ(f.gm->GetGameState(), GameState::GameOver);
            continue;
        }
        EXPECT_EQ(revive.shows, 1);
        EXPECT_TRUE(f.gm->Run().isReviveShow && f.gm->Run().hasRevive);
        EXPECT_EQ(f.died, 0);
        EXPECT_EQ(f.gm->GetGameState(), GameState::Playing) << "while the offer is up";
        PlayerController& dead = f.Player();
        const Vec3 expected =
            RevivePosition(dead.lastPosition, PlayerController::RollMove(dead.tapDirection));
        EXPECT_TRUE(f.ground->TileAt(static_cast<int>(expected.x), static_cast<int>(expected.z)) != nullptr);
        f.gm->ReviveOK();
        PlayerController& back = f.Player();
        EXPECT_NE(&back, &dead);
        EXPECT_EQ(back.WorldPosition(), expected) << "on the tile before the one it died on";
        // Four frames are 0.067 s, still short of the 0.1 s delay. The 0.05 s further down makes
        // it 0.117 s, just past it.
        f.Frames(4);
        ASSERT_NE(moving, nullptr);
        EXPECT_EQ(moving->parentPlayerController, &back) << "a moving trap watches the runner that leads now";
        EXPECT_FALSE(back.isInInvincibleMode) << "not yet";
        f.Seconds(0.05);
        EXPECT_TRUE(back.isInInvincibleMode) << "0.1 s after it is made";
        // About 2.02 s after the runner was made, and the countdown that began at 0.1 s lasts
        // until 2.1 s. The 0.2 s that follows takes it to about 2.22 s, beyond the end.
        f.Seconds(1.9);
        EXPECT_TRUE(back.isInInvincibleMode);
        f.Seconds(0.2);
        EXPECT_FALSE(back.isInInvincibleMode) << "its character's 2 s";
        EXPECT_FLOAT_EQ(back.movingTime, 0.25f) << "Endless starts again at the base pace";
        // The next death ends the run.
        back.Die(false);
        EXPECT_EQ(revive.shows, 1);
        EXPECT_EQ(f.died, 1);
        EXPECT_EQ(f.gm->GetGameState(), GameState::GameOver);
    }
}

TEST(PlayerControllerTest, BattleNeverOffersARevive) {
    Plain f(GameMode::Battle, 9);
    CountingScreen revive;
    f.gm->Register(&ScreenSlots::revivePanel, &revive);
    // Far above the 120 points that bring an offer in Endless, so the mode is the one thing left
    // to hold it back.
    f.scores->SetScore(500);
    f.Player().Die(false);
    EXPECT_EQ(revive.shows, 0);
    EXPECT_EQ(f.died, 1);
}

TEST(PlayerControllerTest, ARunnerNeverStartsTowardsAnEdgeTwoTilesAwayAndTheTutorialSendsItUpTheMiddle) {
    // Several seeds are tried because a start heading drawn at random could come out right by luck
    // in a single run.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        RunFixture f(1, "001", seed);
        f.Start(GameMode::Level);
        f.gm->AddPlayer({5, 0.6f, -5});  // the right edge of the first row: +x leaves the band
        f.Frames(1);
        // The rolling direction is the axis the body turns about, not the way it travels:
        // dir::right rolls the runner along +z, and dir::back along +x.
        EXPECT_TRUE(dir::Same(f.Player().rollingDirection, dir::right)) << "seed " << seed;
    }
    RunFixture f(1);
    Node hand1("hand"), hand2("hand");
    f.tutorial->tutorialGameSteps = {&hand1, &hand2};
    EXPECT_FALSE(f.tutorial->IsGameTutorialEnd());
    f.Start(GameMode::Level);
    f.Frames(1);
    EXPECT_TRUE(dir::Same(f.Player().rollingDirection, dir::back));
    EXPECT_TRUE(dir::Same(f.Player().movingDirection, dir::forward));
    // During the tutorial only a tap a hint asks for counts.
    const Vec3 next = f.Player().NextMove();
    f.Player().Touch();
    EXPECT_EQ(f.Player().NextMove(), next);
    // With the hint showing, the same tap that was ignored a moment ago now turns the runner.
    f.tutorial->isShowTutorial = true;
    f.Player().Touch();
    EXPECT_NE(f.Player().NextMove(), next);
}

TEST(PlayerControllerTest, ThreeChipsOrTheItemMakeTheRunnerAndItsChainInvincible) {
    Plain f(GameMode::Level, 9);
    f.gm->AddPlayFollower("002", false);
    f.Frames(1);
    PlayerController& p = f.Player();
    p.AddEnergyShip();
    p.AddEnergyShip();
    EXPECT_FALSE(p.isInInvincibleMode);
    p.AddEnergyShip();
    EXPECT_TRUE(p.isInInvincibleMode);
    EXPECT_TRUE(FollowerRunner(f.gm->Run(), false, 0)->isInInvincibleMode);
    // The lead and its follower both become invincible, yet the sound is played once for the whole
    // chain.
    EXPECT_EQ(f.t.device.audio.CountOf("invincible"), 1);
    const float energy = p.theNumGetEnergyInBattle;
    p.AddEnergyShip();
    EXPECT_EQ(p.theNumGetEnergyInBattle, energy) << "no chips count while invincible";
    // The item during a countdown: its effect, nothing more.
    Node item("item");
    // The tag tells the runner what it has touched, so a plain tagged node with a trigger collider
    // is enough to act as the item.
    item.tag = "InvisibleItem";
    Collider& c = item.AddCollider({0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    const float left = p.theTimeToCount;
    p.OnTriggerEnter(c);
    EXPECT_EQ(f.Effects(EffectKind::HitInvisibleItem), 1);
    EXPECT_LE(p.theTimeToCount, left) << "no second countdown";
}

TEST(PlayerControllerTest, TheFillItemBringsBackEveryHiddenTile) {
    Plain f(GameMode::Level, 9);
    PlayerController& p = f.Player();
    // Sets the runner's way along +x, so that the offsets below lie ahead of it: the item at one
    // tile, a hidden tile at three on the same line, and another at three but two tiles to the
    // side.
    f.Head(true);
    const Vec3 t = p.StepTarget();
    f.Put(TileThing::Hidden, t + Vec3{3, 0, 0});
    f.Put(TileThing::Hidden, t + Vec3{3, 0, 2});
    f.Put(TileThing::FillItem, t + Vec3{1, 0, 0});
    // The item is reached two tiles before the hole, so waiting for its sound stops the test
    // before the runner would step where the hidden tile was.
    ASSERT_TRUE(f.Until([&] { return f.t.device.audio.CountOf("item") == 1; }, 2));
    EXPECT_TRUE(f.ground->TileAt(static_cast<int>(t.x) + 3, static_cast<int>(t.z))->ActiveSelf());
    EXPECT_TRUE(f.ground->TileAt(static_cast<int>(t.x) + 3, static_cast<int>(t.z) + 2)->ActiveSelf());
    EXPECT_EQ(f.Effects(EffectKind::HitReplaceItem), 3) << "the pick-up's own burst and one per tile";
}

}  // namespace
}  // namespace mr

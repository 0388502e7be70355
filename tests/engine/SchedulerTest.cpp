/*
 * Checks the engine's timers, sequences and tweens by ticking a fresh Engine in fixed steps and
 * looking at what ran and when. Work is scheduled on a node, on the game clock, which the time
 * scale can stop, or on the real clock, which it cannot. The last test uses no fixture, because it
 * needs a new engine for every pair of elapsed frames and wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Tween.h"

namespace mr {
namespace {

constexpr double DT = 1.0 / 60.0;

// The logger is declared before the engine that is constructed with it, so it is also destroyed
// after it.
struct EngineFixture : ::testing::Test {
    Logger log;
    Engine engine{log};
    // Rounds to the nearest whole frame, as a quotient just under an integer would otherwise lose
    // one: Run(0.5) is 30 ticks and Run(0.45) is 27.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / DT + 0.5); i < n; ++i) engine.Tick(DT);
    }
};

using SchedulerTest = EngineFixture;

TEST_F(SchedulerTest, DelayRunsOnGameTimeAndFreezesAtTimeScaleZero) {
    Node* owner = engine.Root().Add<Node>("owner");
    int calls = 0;
    owner->DelayActoin(1.0, [&] { ++calls; });
    Run(0.5);
    engine.SetTimeScale(0);
    Run(5);
    EXPECT_EQ(calls, 0) << "game-clock delay must not advance while the time scale is 0";
    engine.SetTimeScale(1);
    // Game time reaches 57 frames here, 30 before the freeze and 27 after, short of the 60 the
    // delay needs. The next 0.1 s adds 6 and passes it.
    Run(0.45);
    EXPECT_EQ(calls, 0);
    Run(0.1);
    EXPECT_EQ(calls, 1);
    Run(2);
    EXPECT_EQ(calls, 1) << "a delayed call runs once";
}

TEST_F(SchedulerTest, RealClockSequenceKeepsRunningAtTimeScaleZero) {
    Node* owner = engine.Root().Add<Node>("owner");
    std::vector<double> at;
    auto seq = std::make_unique<Steps>();
    seq->Wait(0.25).Then([&] { at.push_back(engine.Time().realTime); }).Wait(0.25).Then([&] {
        at.push_back(engine.Time().realTime);
    });
    owner->StartSequence(std::move(seq), ClockKind::Real);
    engine.SetTimeScale(0);
    Run(1);
    ASSERT_EQ(at.size(), 2u);
    // Nothing ticked before the sequence started, so the engine's real time can be compared with
    // the waits directly, to within two frames.
    EXPECT_NEAR(at[0], 0.25, 2 * DT);
    EXPECT_NEAR(at[1], 0.5, 2 * DT);
}

TEST_F(SchedulerTest, ChainedWaitsLoseNoTime) {
    Node* owner = engine.Root().Add<Node>("owner");
    int steps = 0;
    // 0.1 s is not a whole number of frames; lateness must not pile up over 30 waits.
    owner->StartSequence(std::make_unique<FunctionSequence>([&]() -> std::optional<double> {
        // The first 30 calls each ask for a wait of 0.1 s and the 31st returns nullopt, which ends
        // the sequence, so steps stops at 31.
        if (steps++ == 30) return std::nullopt;
        return 0.1;
    }));
    // Thirty waits take 3.0 s, or 180 frames, and only two spare frames are allowed. Losing a
    // single frame per wait would need 210.
    Run(3.0 + 2 * DT);
    EXPECT_EQ(steps, 31);
}

TEST_F(SchedulerTest, RepeatingTimerFirstDelayThenInterval) {
    Node* owner = engine.Root().Add<Node>("owner");
    std::vector<double> at;
    owner->InvokeRepeating("tick", 2.0, 5.0, [&] { at.push_back(engine.Time().gameTime); });
    // Stops between the fourth call at 17 s and a fifth that would be due at 22 s, so the count of
    // four is exact.
    Run(17.5);
    ASSERT_EQ(at.size(), 4u);
    const double expected[] = {2, 7, 12, 17};
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], expected[i], 1.5 * DT);
}

TEST_F(SchedulerTest, SameNameReplacesEarlierScheduleAndCancelStopsIt) {
    Node* owner = engine.Root().Add<Node>("owner");
    int a = 0, b = 0;
    owner->InvokeRepeating("drop", 1, 1, [&] { ++a; });
    owner->InvokeRepeating("drop", 1, 1, [&] { ++b; });
    // Three intervals end by 3 s, and the extra 0.05 s, three frames, keeps the third call from
    // hanging on rounding.
    Run(3.05);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
    owner->CancelInvoke("drop");
    EXPECT_FALSE(owner->IsInvoking("drop"));
    Run(3);
    EXPECT_EQ(b, 3);
}

TEST_F(SchedulerTest, DestroyingOwnerCancelsItsTimersAndSequences) {
    Node* owner = engine.Root().Add<Node>("owner");
    Node* child = owner->Add<Node>("child");
    int calls = 0;
    owner->DelayActoin(1, [&] { ++calls; });
    child->InvokeRepeating("r", 0.5, 0.5, [&] { ++calls; });
    child->StartSequence(std::make_unique<FunctionSequence>([&]() -> std::optional<double> {
        ++calls;
        return 0.2;
    }));
    EXPECT_EQ(calls, 1);  // a sequence's first step runs at once
    // Destroy only marks the node; the following tick frees it together with its child, whose
    // timer and sequence must go too. Neither is due within that one frame, so calls stays at 1.
    owner->Destroy();
    engine.Tick(DT);
    Run(3);
    EXPECT_EQ(calls, 1);
    // Shows that the timers were removed, not merely kept from calling back.
    EXPECT_EQ(engine.Timers().PendingCount(), 0u);
}

TEST_F(SchedulerTest, TimerAddedDuringAPassRunsInTheNextFrame) {
    Node* owner = engine.Root().Add<Node>("owner");
    int64_t firstFrame = -1, secondFrame = -1;
    owner->DelayActoin(0, [&] {
        firstFrame = engine.Time().frameCount;
        // Set while timers are being run and already due. If the same pass picked it up, a
        // callback that re-arms itself with no delay could keep that frame from ever ending.
        owner->DelayActoin(0, [&] { secondFrame = engine.Time().frameCount; });
    });
    Run(4 * DT);
    EXPECT_EQ(secondFrame, firstFrame + 1);
}

TEST_F(SchedulerTest, TweenOnGameClockStopsAtTimeScaleZeroAndRestarts) {
    Node* owner = engine.Root().Add<Node>("owner");
    Tween t(engine, owner);
    // Starts outside the 0 to 10 range, so reading 0 right after Restart proves the tween applied
    // its first value at once, before any tick.
    float value = -1;
    int finished = 0;
    t.from = 0;
    t.to = 10;
    t.duration = 1;
    t.ease = Ease::Linear;
    t.apply = [&](float v) { value = v; };
    t.onFinished = [&] { ++finished; };
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0);
    Run(0.5);
    EXPECT_NEAR(value, 5, 0.2);
    engine.SetTimeScale(0);
    Run(1);
    EXPECT_NEAR(value, 5, 0.2);
    engine.SetTimeScale(1);
    // Brings the game time played to 1.1 s, past the duration of 1 s, so the value must rest
    // exactly on the end and onFinished must have run once.
    Run(0.6);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(finished, 1);
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_TRUE(t.Playing());
}

TEST_F(SchedulerTest, HugeFrameGapIsClamped) {
    Node* owner = engine.Root().Add<Node>("owner");
    int calls = 0;
    owner->InvokeRepeating("r", 1, 1, [&] { ++calls; });
    // One frame an hour long. Game time may grow by no more than maxDeltaTime, and the repeating
    // timer, first due at 1 s, must not fire to catch up.
    engine.Tick(3600);
    EXPECT_LE(engine.Time().gameTime, engine.maxDeltaTime + 1e-9);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST(SchedulerClockTest, AWaitTakesTheSameFramesWhateverTheClockReadWhenItWasSet) {
    // A run's timers must come due after the same frames whether the game had been running for a
    // second or for hours before: a sum of floating seconds rounds differently at each total.
    for (int before : {0, 7, 61, 1000, 12345, 60 * 60 * 3}) {
        for (double wait : {0.5, 2.0, 0.3, 5.3}) {
            SCOPED_TRACE(std::to_string(before) + " frames before, a wait of " + std::to_string(wait));
            Logger log;
            Engine engine{log};
            for (int i = 0; i < before; ++i) engine.Tick(1.0 / 60);
            Node* owner = engine.Root().Add<Node>("owner");
            int frames = 0;
            bool fired = false;
            owner->DelayActoin(wait, [&] { fired = true; });
            // The cap turns a timer that never fires into a failed check instead of an endless
            // loop; the longest wait, 5.3 s, needs only 318 frames.
            while (!fired && frames < 1000) {
                engine.Tick(1.0 / 60);
                ++frames;
            }
            // Adding 0.5 before the cut rounds to the nearest frame, giving 30, 120, 18 and 318
            // for the four waits. No tolerance is allowed, since a shift of one frame is what this
            // test looks for.
            EXPECT_EQ(frames, static_cast<int>(wait * 60 + 0.5)) << "exactly the wait's frames";
        }
    }
}

}  // namespace
}  // namespace mr

#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace mr {
namespace {

// Offers `refreshes` display refreshes at `hz` from time `start`; returns the dt of every game frame
// that ran, in order.
std::vector<double> RunDisplay(FramePacer& pacer, double hz, int refreshes, int targetFps, double start = 0) {
    std::vector<double> frames;
    for (int i = 0; i < refreshes; ++i)
        if (auto dt = pacer.Refresh(start + i / hz, targetFps)) frames.push_back(*dt);
    return frames;
}

TEST(FramePacerTest, ADisplayOfAnyRateGivesTheTargetRate) {
    struct Case {
        double displayHz;
        int targetFps;
        double low, high;  // game frames a second
    };
    const Case cases[] = {
        {60, 60, 60, 60},
        {60, 30, 30, 30},
        {90, 60, 60, 60},
        {120, 60, 60, 60},
        {120, 30, 30, 30},
        // Early refreshes are not owed back (FramePacer.cpp says why), so some rates run a little over.
        {144, 60, 60, 62.5},
        // A display a hair fast loses no frame.
        {60.05, 60, 60, 60.05},
        // A slower display runs a frame at every refresh.
        {50, 60, 50, 50},
        // No target: every refresh.
        {75, 0, 75, 75},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        const int seconds = 20;
        const auto frames =
            RunDisplay(pacer, c.displayHz, static_cast<int>(c.displayHz * seconds), c.targetFps);
        const double perSecond = static_cast<double>(frames.size()) / seconds;
        const std::string what = std::to_string(c.displayHz) + " Hz for " + std::to_string(c.targetFps);
        EXPECT_GE(perSecond, c.low - 0.05) << what;
        EXPECT_LE(perSecond, c.high + 0.05) << what;
    }
}

TEST(FramePacerTest, AHalfRateTargetSkipsEveryOtherRefreshOfA60HzDisplay) {
    FramePacer pacer;
    std::vector<bool> ran;
    std::vector<double> dts;
    for (int i = 0; i < 12; ++i) {
        auto dt = pacer.Refresh(i / 60.0, 30);
        ran.push_back(dt.has_value());
        if (dt) dts.push_back(*dt);
    }
    EXPECT_EQ(ran, (std::vector<bool>{true, false, true, false, true, false, true, false, true, false, true,
                                      false}));
    ASSERT_EQ(dts.size(), 6u);
    EXPECT_NEAR(dts[0], 1.0 / 30, 1e-9) << "the first frame is one ordinary frame";
    for (size_t i = 1; i < dts.size(); ++i) EXPECT_NEAR(dts[i], 2.0 / 60, 1e-9) << "frame " << i;
}

TEST(FramePacerTest, GameTimeKeepsUpWithRealTimeOnAnUnevenDisplay) {
    // On 144 Hz the game frames fall two and three refreshes apart; each frame's dt is the real time
    // since the one before, so the sum of the frames is the time that passed, without drift.
    FramePacer pacer;
    const double hz = 144;
    const int refreshes = 144 * 600;  // ten minutes
    double gameTime = 0;
    double lastRan = 0;
    for (int i = 0; i < refreshes; ++i) {
        const double now = i / hz;
        if (auto dt = pacer.Refresh(now, 60)) {
            gameTime += *dt;
            lastRan = now;
        }
    }
    EXPECT_NEAR(gameTime, lastRan + 1.0 / 60, 1e-6);
    EXPECT_GT(lastRan, 600 - 3 / hz);
}

TEST(FramePacerTest, AHugeGapIsOneClampedFrameAndARestartIsOneOrdinaryFrame) {
    FramePacer pacer;
    pacer.maxStep = 0.25;
    RunDisplay(pacer, 60, 10, 60);
    // A stall of 5 s (a debugger, a busy phone): one frame of at most maxStep, then on as before.
    auto dt = pacer.Refresh(5.0, 60);
    ASSERT_TRUE(dt);
    EXPECT_DOUBLE_EQ(*dt, 0.25);
    const auto after = RunDisplay(pacer, 60, 60, 60, 5.0 + 1 / 60.0);
    EXPECT_NEAR(static_cast<double>(after.size()), 60, 1) << "no burst of catch-up frames";
    for (double d : after) EXPECT_LT(d, 0.02);

    // Back from a hidden tab: the time away is not a frame at all.
    pacer.Restart();
    dt = pacer.Refresh(3600.0, 60);
    ASSERT_TRUE(dt);
    EXPECT_NEAR(*dt, 1.0 / 60, 1e-12);
    dt = pacer.Refresh(3600.0 + 1 / 60.0, 60);
    ASSERT_TRUE(dt) << "pacing starts over from the restart";
    EXPECT_NEAR(*dt, 1.0 / 60, 1e-9);
}

TEST(FramePacerTest, AClockThatGoesBackRunsNoNegativeFrame) {
    FramePacer pacer;
    RunDisplay(pacer, 60, 5, 0);
    auto dt = pacer.Refresh(0.01, 0);
    ASSERT_TRUE(dt);
    EXPECT_EQ(*dt, 0.0);
}

TEST(FramePacerTest, FixedStepsCarryTheRemainderSoShortWaitsAddUpExactly) {
    struct Case {
        std::string what;
        double wait;
        int times;
        long steps;  // in all
    };
    const Case cases[] = {
        {"one second", 1.0, 1, 60},
        {"sixty single frames", 1.0 / 60, 60, 60},
        {"hundredths of a second", 0.01, 100, 60},
        {"half frames", 1.0 / 120, 7, 3},
        {"less than a frame", 0.016, 1, 0},
        {"thousandths for six minutes", 0.001, 360000, 21600},
        {"single frames for an hour", 1.0 / 60, 216000, 216000},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        long steps = 0;
        for (int i = 0; i < c.times; ++i) steps += pacer.Steps(c.wait);
        EXPECT_EQ(steps, c.steps) << c.what;
    }
    FramePacer pacer;
    pacer.fixedStep = 0.1;
    EXPECT_EQ(pacer.Steps(0.25), 2);
    EXPECT_EQ(pacer.Steps(0.05), 1) << "the half step left over from before";
}

}  // namespace
}  // namespace mr

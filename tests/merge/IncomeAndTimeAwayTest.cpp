// The board's income figure, the time away and what it pays: offline earnings, the cold-start drop
// and the return from a sibling game's store page.
#include "merge/BoardFixture.h"

#include <cstdint>

#include "engine/Clock.h"
#include "game/GameManagerStatics.h"
#include "services/AnalyticsLog.h"

namespace mr::testing {
namespace {

using IncomeAndTimeAwayTest = BoardFixture;

// ---------------------------------------------------------------- income

TEST_F(IncomeAndTimeAwayTest, IncomeFigure) {
    // The expected income is the sum over the units, doubled while speedUp is above zero and
    // multiplied by five while speedUp5x is. Two level 1 units with both boosts give (4 + 4) * 2 *
    // 5 = 80. A closed box earns nothing, so the level 9 box in the last row leaves the figure at
    // 19.
    struct Case {
        const char* board;
        int speedUp, speedUp5x;
        int64_t income;
    } cases[] = {
        {R"({"listPlanes":[]})", 0, 0, 0},
        {R"({"listPlanes":[{"level":1,"parkingIndex":0}]})", 0, 0, 4},
        {R"({"listPlanes":[{"level":2,"parkingIndex":0}]})", 0, 0, 9},
        {R"({"listPlanes":[{"level":10,"parkingIndex":0}]})", 0, 0, 3815},
        {R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1}]})", 10, 10, 80},
        {R"({"listPlanes":[{"level":3,"parkingIndex":0}]})", 10, 10, 190},
        {R"({"listPlanes":[{"level":3,"parkingIndex":0}]})", 10, 0, 38},
        {R"({"listPlanes":[{"level":3,"parkingIndex":0}],"listBoxes":[{"planeLevel":9,"boxType":1,"parkingIndex":1}]})",
         0, 0, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        // A new board resumes boosts that still have time left, so the counters are zeroed before
        // Build and given the case's values only afterwards.
        D().COIN_SPEED_UP = 0;
        D().COIN_SPEED_UP_5X = 0;
        Build(c.board);
        D().COIN_SPEED_UP = c.speedUp;
        D().COIN_SPEED_UP_5X = c.speedUp5x;
        EXPECT_EQ(mm->Income().GetCurrentRewardBySecond(), c.income);
        // Checked before UpdateIncome on purpose: working out the figure is already enough for the
        // effect flag to follow the counters, while the label text needs the update below.
        EXPECT_EQ(mm->Labels().speedUpCoinEffectVisible, c.speedUp > 0 || c.speedUp5x > 0);
        mm->Income().UpdateIncome();
        EXPECT_EQ(mm->Labels().incomeLabel, MergeDataManager::GetPriceFormat(c.income) + "/s");
    }
}

TEST_F(IncomeAndTimeAwayTest, OfflineRewardPaysAtMostEightyMinutes) {
    Build(R"({"listPlanes":[{"level":2,"parkingIndex":0}]})");
    // 200 minutes are cut to 80, so the pay is 80 * 60 * 9 = 43200. Below the cap, parts of a
    // minute count too: 30.5 * 60 * 9 = 16470.
    EXPECT_EQ(mm->Income().GetOfflineReward(200), 80 * 60 * 9);
    EXPECT_EQ(mm->Income().GetOfflineReward(30.5), static_cast<int64_t>(30.5 * 60 * 9));
}

// ---------------------------------------------------------------- time away

TEST_F(IncomeAndTimeAwayTest, ComingBackAfterAMinuteOpensTheOfflineDialogOnce) {
    Build();
    LeaveFor(59);
    t.Run(0.3);
    EXPECT_TRUE(dialogs.offline.empty()) << "59 seconds away: no dialog";
    // LeaveFor takes seconds, so this is 200 minutes. The dialog is handed the full 200; the
    // 80-minute cap applies only when the reward is worked out.
    LeaveFor(200 * 60);
    EXPECT_TRUE(mm->Income().isShowingOffline);
    t.Run(0.1);
    EXPECT_TRUE(dialogs.offline.empty()) << "the dialog opens 0.15 s later";
    t.Run(0.1);
    ASSERT_EQ(dialogs.offline.size(), 1u);
    EXPECT_NEAR(dialogs.offline[0], 200, 1e-6);
    // The return has already been used up by the dialog above, so asking again must not open a
    // second one.
    mm->Income().CheckAndShowOfflineEarning();
    t.Run(0.3);
    EXPECT_EQ(dialogs.offline.size(), 1u) << "once per return";
}

TEST_F(IncomeAndTimeAwayTest, EmptyBoardStillOffersOfflineDialog) {
    Build(R"({"listPlanes":[]})");
    LeaveFor(120);
    t.Run(0.3);
    ASSERT_EQ(dialogs.offline.size(), 1u);
    // The time away alone decides whether the dialog opens; with no units on the board the reward
    // it offers is simply 0.
    EXPECT_EQ(mm->Income().GetOfflineReward(dialogs.offline[0]), 0);
    EXPECT_EQ(mm->Labels().incomeLabel, "0/s");
}

TEST_F(IncomeAndTimeAwayTest, LeavingCountsAndStampsEveryTime) {
    Build();
    t.ctx->scene.onApplicationPause.Invoke(true);
    t.ctx->scene.onApplicationPause.Invoke(false);
    // Read after the return and compared after the next leaving, so the increase of one belongs to
    // that leaving alone.
    const std::string once = t.Saved(TimeAway::KEY_TOTAL_GIFTS_COUNT);
    t.ctx->scene.onApplicationPause.Invoke(true);
    EXPECT_EQ(std::stoll(t.Saved(TimeAway::KEY_TOTAL_GIFTS_COUNT)), std::stoll(once) + 1);
    EXPECT_EQ(t.Saved(TimeAway::KEY_LAST_FREE_GIFT_DATE),
              std::to_string(UnixMsToFileTime(t.device.clock.NowMs())));
    EXPECT_EQ(mm->Away().spanMinutes, 0);
    EXPECT_FALSE(Statics().ShowOfflineReward);
}

TEST_F(IncomeAndTimeAwayTest, UnreadableCountAndDateAndAClockSetBack) {
    // Both values are stored before Build because the board reads them while it starts up, and by
    // the end of the build it has replaced them with readable ones.
    t.prefs->SetString(TimeAway::KEY_TOTAL_GIFTS_COUNT, "lots");
    t.prefs->SetString(TimeAway::KEY_LAST_FREE_GIFT_DATE, "yesterday");
    Build();
    EXPECT_EQ(mm->Away().spanMinutes, 359) << "an unreadable date counts as 359 minutes";
    EXPECT_EQ(t.Saved(TimeAway::KEY_TOTAL_GIFTS_COUNT), "1") << "an unreadable count starts again";
    EXPECT_EQ(t.Saved(TimeAway::KEY_LAST_FREE_GIFT_DATE),
              std::to_string(UnixMsToFileTime(t.device.clock.NowMs())));

    t.ctx->scene.onApplicationPause.Invoke(true);
    // Only the device clock goes back; the monotonic clock stands still, so no time has really
    // passed.
    t.device.clock.AdvanceMs(-3 * 3600 * 1000);
    t.ctx->scene.onApplicationPause.Invoke(false);
    EXPECT_EQ(mm->Away().spanMinutes, 0) << "a clock set back by hours counts nothing";
    EXPECT_EQ(t.Saved(TimeAway::KEY_LAST_FREE_GIFT_DATE),
              std::to_string(UnixMsToFileTime(t.device.clock.NowMs())));
    // Both clocks move together here, as they do in normal use. 90 s gives 1.5 minutes, which
    // shows that the three hours lost are not held against the player.
    t.device.clock.AdvanceMs(90 * 1000);
    t.device.monotonicSeconds += 90;
    EXPECT_NEAR(mm->Away().GetTimeToLastSpin(), 1.5, 1e-9) << "measured again from the moment it went back";
}

TEST_F(IncomeAndTimeAwayTest, ColdStartDropsOneFreeBoxPerWholeMinuteAway) {
    struct Case {
        int places;
        int boxes;
    } cases[] = {{4, 3}, {11, 5}};
    // The time away is 5 min 50 s, which counts as 5 whole minutes and so up to 5 boxes. With 4
    // places and one unit only 3 fit; with 11 places all 5 do.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.places);
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        // The cold-start drop happens once per process and is remembered in these statics.
        // Resetting them makes each case a first start; the later start at the end of the test
        // leaves them alone.
        Statics() = MergeStatics{};
        const int64_t away = t.device.clock.NowMs() - (5 * 60 + 50) * 1000;
        t.prefs->SetString(TimeAway::KEY_LAST_FREE_GIFT_DATE, std::to_string(UnixMsToFileTime(away)));
        Build(R"({"listPlanes":[{"level":1,"parkingIndex":0}]})", c.places);
        int boxes = 0;
        for (ParkingPlace* p : panel->places)
            if (GiftBox* b = p->GetBox()) {
                ++boxes;
                EXPECT_EQ(b->giftBoxType, GiftBoxType::FreeBox);
            }
        EXPECT_EQ(boxes, c.boxes);
    }
    // A later start in the same process drops nothing.
    t.engine.ClearScene();
    t.ctx->scene.onApplicationPause.Clear();
    t.prefs->SetString(TimeAway::KEY_LAST_FREE_GIFT_DATE,
                       std::to_string(UnixMsToFileTime(t.device.clock.NowMs() - 10 * 60 * 1000)));
    Build(R"({"listPlanes":[]})");
    // Ten minutes away would have brought ten boxes on a first start. Build was given no place
    // count, and the eleven places of the last case still apply, all of them empty.
    EXPECT_EQ(mm->Units().GetEmptyPlaceNum(), 11);
}

// A stored moment anywhere in the 64-bit range gives a span every later step can convert: the far
// past counts as the longest span (and drops its boxes), the far future as a clock set back.
TEST_F(IncomeAndTimeAwayTest, StoredDatesAtTheExtremesOfTheRange) {
    // These dates are counts of 100 ns ticks. Taking INT64_MIN from a positive present time
    // overflows 64 bits, and -1150000000000000000 alone is about 1.9 billion minutes, close to the
    // limit of a 32-bit int. The span therefore has to be limited before anything narrows it.
    struct Case {
        std::string date;
        double minutes;
        int boxes;
    } cases[] = {
        {"-9000000000000000000", TimeAway::MAX_SPAN_MINUTES, 3},
        {std::to_string(INT64_MIN), TimeAway::MAX_SPAN_MINUTES, 3},
        {std::to_string(INT64_MIN + 1), TimeAway::MAX_SPAN_MINUTES, 3},
        {"-1150000000000000000", TimeAway::MAX_SPAN_MINUTES, 3},
        {std::to_string(INT64_MAX), 0, 0},
        {"900000000000000000", 0, 0},  // about the year 4452
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        Statics() = MergeStatics{};
        t.prefs->SetString(TimeAway::KEY_LAST_FREE_GIFT_DATE, c.date);
        dialogs.offline.clear();
        Build(R"({"listPlanes":[{"level":1,"parkingIndex":0}]})");
        EXPECT_EQ(mm->Away().spanMinutes, c.minutes);
        int boxes = 0;
        for (ParkingPlace* p : panel->places) boxes += p->GetBox() != nullptr;
        EXPECT_EQ(boxes, c.boxes);
        t.Run(0.3);
        EXPECT_EQ(dialogs.offline.size(), c.minutes > 0 ? 1u : 0u);
        if (c.minutes > 0) {
            // The longest span is still subject to the offline cap: 80 * 60 * 4 = 19200 for the
            // one level 1 unit.
            EXPECT_EQ(mm->Income().GetOfflineReward(dialogs.offline[0]), 80 * 60 * 4);
        } else {
            EXPECT_EQ(t.Saved(TimeAway::KEY_LAST_FREE_GIFT_DATE),
                      std::to_string(UnixMsToFileTime(t.device.clock.NowMs())))
                << "a moment in the future is a clock set back: measured from now on";
        }
    }
}

// While the app runs, the time away is what the monotonic clock saw pass: the device clock moved
// while it is in the background pays nothing, either way.
TEST_F(IncomeAndTimeAwayTest, TheDeviceClockMovedInTheBackgroundPaysNothing) {
    struct Case {
        const char* name;
        int64_t deviceMs;
        double monotonicSeconds;
        double minutes;
    } cases[] = {
        {"forward 80 minutes in 10 s", 80 * 60000, 10, 10.0 / 60},
        {"back two hours in 30 minutes", -2 * 3600000, 30 * 60, 30},
        {"forward a day in 5 minutes", 86400000, 5 * 60, 5},
        {"unchanged for 3 minutes", 0, 3 * 60, 3},
    };
    // One board serves all the cases, so each departure follows the previous return, and a clock
    // moved in one case must not leak into the next.
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.ctx->scene.onApplicationPause.Invoke(true);
        t.device.clock.AdvanceMs(c.deviceMs);
        t.device.monotonicSeconds += c.monotonicSeconds;
        t.ctx->scene.onApplicationPause.Invoke(false);
        // In every row the minutes are monotonicSeconds / 60, whatever deviceMs says: a day
        // forward during 5 real minutes still counts as 5.
        EXPECT_NEAR(mm->Away().spanMinutes, c.minutes, 1e-9);
    }
}

// Across starts only the device clock is there; the latest device time seen is kept in the save,
// and a start earlier than it counts as no time away.
TEST_F(IncomeAndTimeAwayTest, AcrossStartsNoTimeCountsBeforeTheLatestDeviceTimeSeen) {
    Build();
    const int64_t leftAt = t.device.clock.NowMs();
    t.ctx->scene.onApplicationPause.Invoke(true);
    EXPECT_EQ(t.Saved(TimeAway::KEY_LATEST_DEVICE_TIME), std::to_string(UnixMsToFileTime(leftAt)));
    // A new start of the app: nothing of the last one's clocks is left but the save.
    auto restartAt = [&](int64_t deviceMs) {
        t.engine.ClearScene();
        t.ctx->scene.onApplicationPause.Clear();
        t.ctx->scene.onApplicationQuit.Clear();
        Statics() = MergeStatics{};
        t.process.Get<TimeAwayStatics>() = {};
        t.device.monotonicSeconds = 0;
        t.device.clock.SetMs(deviceMs);
        Build();
        return mm->Away().spanMinutes;
    };
    EXPECT_EQ(restartAt(leftAt - 3600000), 0) << "an hour before the time seen last";
    // The start before this one ran an hour earlier but did not lower the latest time seen. The
    // span is therefore measured from leftAt and is 80 minutes, not 140.
    EXPECT_NEAR(restartAt(leftAt + 80 * 60000), 80, 1e-9) << "the clock moved forward: paid once";
    t.ctx->scene.onApplicationPause.Invoke(true);  // left at the moved clock: that is the latest seen
    EXPECT_EQ(restartAt(leftAt + 10 * 60000), 0) << "back to the true time: earlier than seen";
    t.ctx->scene.onApplicationPause.Invoke(true);
    EXPECT_EQ(t.Saved(TimeAway::KEY_LATEST_DEVICE_TIME),
              std::to_string(UnixMsToFileTime(leftAt + 80 * 60000)))
        << "the latest time seen never goes back";
    // The latest time seen is still leftAt + 80 minutes, so a start at leftAt + 85 minutes counts
    // 5.
    EXPECT_NEAR(restartAt(leftAt + 85 * 60000), 5, 1e-9) << "only the time past the latest seen counts";
}

TEST_F(IncomeAndTimeAwayTest, SiblingGameReturnPaysThirtyGemsAfterMoreThanSixSeconds) {
    Build();
    auto& gm = t.process.Get<GameManagerStatics>();
    gm.IsDownLoadingNewGame = true;
    gm.HasDownLoadNewGameType = 1;
    LeaveFor(5);
    EXPECT_EQ(D().PlayerGem(), 1);
    // The return clears the flag even when the stay was too short to pay, so it has to be set
    // again before the next try.
    EXPECT_FALSE(gm.IsDownLoadingNewGame);
    gm.IsDownLoadingNewGame = true;
    LeaveFor(7);
    // The single gem held before plus the 30 paid. The flag is not set again after this, so the
    // next seven-second absence adds neither gems nor a second report.
    EXPECT_EQ(D().PlayerGem(), 31);
    EXPECT_EQ(t.prefs->GetInt("QIM_DOWNLOAD_OSQUEN"), 1);
    EXPECT_EQ(t.device.audio.CountOf("getBigGem"), 1);
    EXPECT_EQ(t.process.Get<AnalyticsLog>().Count("DownLoadNewGame"), 1) << "reported through the facade";
    LeaveFor(7);
    EXPECT_EQ(D().PlayerGem(), 31) << "once";
    EXPECT_EQ(t.process.Get<AnalyticsLog>().Count("DownLoadNewGame"), 1);
}

}  // namespace
}  // namespace mr::testing

// The daily reset, the free-gift timer and the reminder schedule.
#include <gtest/gtest.h>

#include <cstdint>

#include "data/TestContext.h"
#include "game/DailyTimers.h"
#include "services/LocalNotifications.h"
#include "services/SDKManager.h"

namespace mr {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

// Gives the moment in milliseconds, noon UTC unless told otherwise. The offset names the zone the
// given hour is local to: 09:00 with an offset of -300 is 14:00 UTC.
int64_t At(int y, int mo, int d, int h = 12, int mi = 0, int offsetMinutes = 0) {
    CivilDateTime t;
    t.date = {y, mo, d};
    t.hour = h;
    t.minute = mi;
    return FromCivil(t, offsetMinutes);
}

// The timers are built from the context in t, so t has to be declared first. Tests write to the
// store after the timers exist, which works only while stored values are read when a question is
// asked and not on construction.
struct DailyTest : ::testing::Test {
    testing::TestContext t;
    DailyTimers daily{*t.ctx};
    void SetNow(int64_t ms) { t.device.clock.SetMs(ms); }
};

TEST_F(DailyTest, FirstStartCountsAsANewDayAndStoresToday) {
    SetNow(At(2027, 3, 10, 9));
    EXPECT_TRUE(daily.CheckDailyGift());
    EXPECT_EQ(t.Saved("GetDailyGiftDay"), "2027-03-10");
    // Asking also takes the day: the first call stored today's date, so a caller that ignores a
    // true answer does not get another one until tomorrow.
    EXPECT_FALSE(daily.CheckDailyGift()) << "the same day again";
}

// A day is new when today's date is later than the stored one, or when the stored text is no real
// date. Comparing only the day number, or only day and month, would fail the next-month and
// next-year cases.
TEST_F(DailyTest, ANewDayIsTheWholeCalendarDate) {
    struct Case {
        const char* stored;
        int64_t now;
        bool newDay;
        const char* why;
    } cases[] = {
        {"2027-01-05", At(2027, 1, 5, 23, 59), false, "same day, late evening"},
        {"2027-01-05", At(2027, 1, 6, 0, 1), true, "just after midnight"},
        {"2027-01-05", At(2027, 2, 5), true, "same day number, next month"},
        {"2026-03-05", At(2027, 3, 5), true, "same day and month, next year"},
        {"2026-12-31", At(2027, 1, 1), true, "across the new year"},
        {"2027-01-31", At(2027, 2, 1), true, "across a month end"},
        {"2027-02-10", At(2027, 2, 9), false, "clock set back a day"},
        {"2028-01-05", At(2027, 1, 5), false, "clock set back a year"},
        {"05/01/2027", At(2027, 1, 5), true, "unreadable text starts the day over"},
        {"2027-02-30", At(2027, 1, 5), true, "no such date"},
    };
    // One set of timers serves all cases while the stored text changes under it, so the date has
    // to be read from the store at each check.
    for (const auto& c : cases) {
        t.prefs->SetString("GetDailyGiftDay", c.stored);
        SetNow(c.now);
        EXPECT_EQ(daily.CheckDailyGift(), c.newDay) << c.why;
        const std::string today = DailyTimers::FormatDate(ToCivil(c.now).date);
        // Only a new day rewrites the store. A refused check leaves the stored text as it was,
        // even when it lies a year ahead of the clock.
        EXPECT_EQ(t.prefs->GetString("GetDailyGiftDay"), c.newDay ? today : std::string(c.stored)) << c.why;
    }
}

TEST_F(DailyTest, AClockSetBackWaitsUntilTheStoredDayHasPassed) {
    SetNow(At(2027, 6, 20));
    ASSERT_TRUE(daily.CheckDailyGift());
    SetNow(At(2027, 6, 18));
    // This check must not store the 18th. If it did, the 20th would look new again and one day
    // would count twice.
    EXPECT_FALSE(daily.CheckDailyGift());
    SetNow(At(2027, 6, 20, 23));
    EXPECT_FALSE(daily.CheckDailyGift());
    SetNow(At(2027, 6, 21, 0, 30));
    EXPECT_TRUE(daily.CheckDailyGift());
}

TEST_F(DailyTest, TheDayFollowsThePlayersTimeZone) {
    t.device.clock.offsetMinutes = 8 * 60;  // UTC+8
    t.prefs->SetString("GetDailyGiftDay", "2027-04-01");
    SetNow(At(2027, 4, 1, 17, 0));  // 17:00 UTC is already 01:00 on 2 April there
    // By the UTC date it is still 1 April, the stored day, so a check that ignored the offset
    // would answer false.
    EXPECT_TRUE(daily.CheckDailyGift());
    EXPECT_EQ(t.prefs->GetString("GetDailyGiftDay"), "2027-04-02");
}

TEST_F(DailyTest, FreeGiftWaitsGrowWithEveryGiftTaken) {
    SetNow(At(2027, 1, 1));
    EXPECT_EQ(daily.GetTimeToNextSpin(), milliseconds(0)) << "the first gift is there at once";
    // Minutes to wait after the first gift, the second and so on. The number of gifts taken picks
    // the step, and the seventh gift repeats the 360 of the sixth.
    const int expectedMinutes[] = {3, 6, 30, 60, 180, 360, 360};
    for (int waitMinutes : expectedMinutes) {
        daily.SetLastFreeSpinDateAsNow();
        EXPECT_EQ(daily.GetTimeToNextSpin(), minutes(waitMinutes));
        // Stops one second before the end, then crosses it, to see both sides of the limit. For
        // the 3-minute wait this advances 180000 - 1000 = 179000 ms.
        t.device.clock.AdvanceMs(int64_t{waitMinutes} * 60000 - 1000);
        EXPECT_EQ(daily.GetTimeToNextSpin(), milliseconds(1000)) << waitMinutes;
        t.device.clock.AdvanceMs(1000);
        // A gift that is ready shows as zero or less, so callers have to test for that range and
        // not for exactly zero.
        EXPECT_LE(daily.GetTimeToNextSpin().count(), 0) << waitMinutes;
    }
    EXPECT_EQ(t.Saved("TotalSpinsCount"), "7");
    // The seventh gift was taken at the start of the last pass, and the clock has moved 360
    // minutes since. The store therefore holds that earlier moment, converted to file time.
    EXPECT_EQ(t.Saved("LastFreeSpinDate"),
              std::to_string(UnixMsToFileTime(t.device.clock.NowMs() - 360 * 60000)));
}

TEST_F(DailyTest, FreeGiftTimerIsReadBackByTheNextScene) {
    SetNow(At(2027, 1, 1));
    daily.SetLastFreeSpinDateAsNow();
    t.device.clock.AdvanceMs(60000);
    // The second object shares only the context with the first, so its answer has to come from
    // what was stored: 3 minutes less the one that passed.
    DailyTimers next(*t.ctx);
    EXPECT_EQ(next.GetTimeToNextSpin(), minutes(2));
}

TEST_F(DailyTest, AClockThatWentBackRestartsTheCurrentWait) {
    SetNow(At(2027, 1, 1));
    daily.SetLastFreeSpinDateAsNow();
    daily.SetLastFreeSpinDateAsNow();  // two gifts: a 6-minute wait
    t.device.clock.AdvanceMs(-900);    // less than a second back: tolerated
    // The stored moment is now 900 ms ahead of the clock. It is kept, and the difference is simply
    // added to the wait.
    EXPECT_EQ(daily.GetTimeToNextSpin(), minutes(6) + milliseconds(900));
    t.device.clock.AdvanceMs(-5000);
    // The clock is now 5900 ms behind the stored moment, which is past the tolerance. The question
    // itself stores the present moment, so the player waits a whole 6 minutes, and setting the
    // clock back neither frees the gift nor blocks it for long.
    EXPECT_EQ(daily.GetTimeToNextSpin(), minutes(6)) << "restarted from now";
    EXPECT_EQ(t.Saved("LastFreeSpinDate"), std::to_string(UnixMsToFileTime(t.device.clock.NowMs())));
    EXPECT_EQ(t.Saved("TotalSpinsCount"), "2") << "a restart is no gift";
}

TEST_F(DailyTest, MissingOrBrokenMomentsRestartTheTimer) {
    SetNow(At(2027, 1, 1));
    t.prefs->SetString("TotalSpinsCount", "4");
    // With gifts counted but no usable moment, the answer is 359 minutes and not the 60 that
    // follow a fourth gift or the 180 that follow a fifth. Unlike a restart after the clock went
    // back, this one also raises the count.
    EXPECT_EQ(daily.GetTimeToNextSpin(), minutes(359)) << "gifts taken but no moment stored";
    EXPECT_EQ(t.Saved("TotalSpinsCount"), "5");

    DailyTimers other(*t.ctx);
    t.prefs->SetString("LastFreeSpinDate", "yesterday");
    EXPECT_EQ(other.GetTimeToNextSpin(), minutes(359));
    EXPECT_EQ(t.Saved("LastFreeSpinDate"), std::to_string(UnixMsToFileTime(t.device.clock.NowMs())));

    DailyTimers third(*t.ctx);
    t.prefs->SetString("TotalSpinsCount", "lots");
    t.prefs->SetString("LastFreeSpinDate", "");
    // A count of zero opens the gift at once, as on a first start, whatever the state of the
    // stored moment.
    EXPECT_EQ(third.GetTimeToNextSpin(), milliseconds(0)) << "an unreadable count counts as none";
    EXPECT_TRUE(t.log.Contains("TotalSpinsCount"));
}

// Stored values at the ends of the 64-bit range: the count saturates instead of wrapping, and a
// moment at the range's start is long past, one at its end a clock that went back.
TEST_F(DailyTest, StoredCountsAndMomentsAtTheExtremesOfTheRange) {
    SetNow(At(2027, 1, 1));
    t.prefs->SetString("TotalSpinsCount", std::to_string(INT64_MAX));
    daily.SetLastFreeSpinDateAsNow();
    EXPECT_EQ(t.Saved("TotalSpinsCount"), std::to_string(INT64_MAX)) << "one more gift than the most";
    // A count far beyond the list of waits still has to give the last step.
    EXPECT_EQ(daily.GetTimeToNextSpin(), minutes(360));

    struct Case {
        std::string stored;
        bool available;
    } cases[] = {
        {std::to_string(INT64_MIN), true},
        {std::to_string(INT64_MIN + 1), true},
        {"-9000000000000000000", true},
        {std::to_string(INT64_MAX), false},
    };
    // For the two lowest values, the present moment minus the stored one does not fit in 64 bits.
    // A plain subtraction could wrap and make the distant past look like the future, which would
    // restart the wait.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Two gifts taken select the 6-minute wait, which is what the restarted case expects.
        t.prefs->SetString("TotalSpinsCount", "2");
        t.prefs->SetString("LastFreeSpinDate", c.stored);
        DailyTimers fresh(*t.ctx);
        const auto wait = fresh.GetTimeToNextSpin();
        if (c.available) {
            EXPECT_LE(wait.count(), 0) << "a moment that long ago has let every wait pass";
        } else {
            EXPECT_EQ(wait, minutes(6)) << "a moment in the future restarts the wait from now";
            EXPECT_EQ(t.Saved("LastFreeSpinDate"), std::to_string(UnixMsToFileTime(t.device.clock.NowMs())));
        }
    }
}

TEST_F(DailyTest, FreeGiftUsesTheUnbiasedClock) {
    // A device whose wall clock jumps ahead does not shorten the wait.
    ManualClock unbiased(At(2027, 1, 1));
    // The clock is replaced after the timers were built, so they have to look it up when asked and
    // not hold on to the one they started with.
    t.services.unbiasedClock = &unbiased;
    SetNow(At(2027, 1, 1));
    daily.SetLastFreeSpinDateAsNow();
    t.device.clock.AdvanceMs(3600000);
    EXPECT_EQ(daily.GetTimeToNextSpin(), minutes(3));
    // Only this clock moves the wait on: one minute here takes 3 down to 2, while the hour on the
    // wall clock took nothing off.
    unbiased.AdvanceMs(60000);
    EXPECT_EQ(daily.GetTimeToNextSpin(), minutes(2));
}

// The language texts have to be loaded before scheduling, because the title and the three reminder
// texts are taken from these keys.
struct ReminderTest : DailyTest {
    SDKManager* sdk = nullptr;
    void SetUp() override {
        t.loc.LoadLanguage("en", R"({"Game_Name": "Merge Roll", "Notification_Label_1": "noon",
                                     "Notification_Label_2": "evening", "Notification_Label_3": "miss you"})");
        sdk = t.engine.Root().Add<SDKManager>(*t.ctx);
    }
    // Seeds the random source until its next draw below 10 falls on the wanted side of 5.
    void ForceBranch(bool noon) {
        // A throwaway generator tries each seed, and the first that fits is given to the shared
        // one, which then repeats the same draw. This holds only while scheduling starts with
        // Below(10) and nothing else draws in between, so call it right before
        // RegisterNotificationsByTime.
        for (uint64_t seed = 1;; ++seed) {
            Random probe(seed);
            if ((probe.Below(10) < 5) == noon) {
                t.random.Seed(seed);
                return;
            }
        }
    }
    // Returns the recorder's live list, so scheduling again changes what an earlier reference
    // shows.
    const std::vector<RecordedNotifications::Pending>& Pending() {
        return t.process.Get<RecordedNotifications>().pending;
    }
};

TEST_F(ReminderTest, SchedulesTheSameDayReminderAndOneInTwoDays) {
    struct Case {
        int hour, minute;
        bool noon;
        // Minutes to 12:00 or to 20:00, whichever the draw picked: from 8:10 that is 230 or 710.
        // More than 30 are needed, so 11:29 with its 31 gets a reminder and 19:30 with exactly 30
        // gets none.
        int sameDayMinutes;  // 0: none
        const char* text;
    } cases[] = {
        {8, 10, true, 230, "noon"}, {8, 10, false, 710, "evening"},
        {11, 45, true, 0, nullptr},                               // 15 minutes away: skipped
        {11, 29, true, 31, "noon"}, {19, 30, false, 0, nullptr},  // exactly 30 minutes away: skipped
        {21, 0, true, 0, nullptr},                                // both hours have passed
        {21, 0, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        SetNow(At(2027, 5, 3, c.hour, c.minute) + 42000);  // seconds are ignored
        ForceBranch(c.noon);
        daily.RegisterNotificationsByTime();
        const auto& p = Pending();
        // The two-day reminder is scheduled in each case, after the same-day one if there is any.
        // That is why it is read from the back of the list.
        ASSERT_EQ(p.size(), c.sameDayMinutes ? 2u : 1u) << c.hour << ":" << c.minute;
        if (c.sameDayMinutes) {
            EXPECT_EQ(p[0].delay, minutes(c.sameDayMinutes));
            EXPECT_EQ(p[0].text, c.text);
            EXPECT_EQ(p[0].title, "Merge Roll");
        }
        // 2880 minutes are two days of 24 hours, counted from now and independent of the draw.
        EXPECT_EQ(p.back().delay, minutes(2880));
        EXPECT_EQ(p.back().text, "miss you");
    }
    EXPECT_EQ(t.process.Get<RecordedNotifications>().clears, 7) << "each schedule replaces the last";
}

TEST_F(ReminderTest, UsesTheLocalHour) {
    t.device.clock.offsetMinutes = -5 * 60;
    SetNow(At(2027, 5, 3, 9, 0, -5 * 60));  // 09:00 local
    ForceBranch(true);
    daily.RegisterNotificationsByTime();
    // 09:00 local is 14:00 UTC. Taken from the UTC hour, noon would have passed and only the
    // two-day reminder would be left.
    ASSERT_EQ(Pending().size(), 2u);
    EXPECT_EQ(Pending()[0].delay, minutes(180));
}

}  // namespace
}  // namespace mr

/*
 * Decides when a new local day has begun, how long the next free gift is still locked, and which
 * reminders to queue. The day check goes by the device's calendar, while the gift timer measures
 * elapsed time on the unbiased clock. Both keep their state as text in the preferences, and text
 * that can't be read is logged and replaced with a usable state. The gift timer rests on a gift
 * count and the moment of the last gift, which is also cached in memory.
 */
#include "game/DailyTimers.h"

#include <cstdio>
#include <tuple>

#include "data/SaturatingMath.h"
#include "game/GameServices.h"

namespace mr {

namespace {
constexpr int64_t TICKS_PER_MS = 10000;  // file time counts 100 ns
constexpr int64_t TICKS_PER_SECOND = 1000 * TICKS_PER_MS;
constexpr int64_t DAY_MS = 86400000;

bool Before(const CivilDate& a, const CivilDate& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}
}  // namespace

std::string DailyTimers::FormatDate(const CivilDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::optional<CivilDate> DailyTimers::ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Once these eight positions are known to be digits, the stoi calls below can't throw.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    CivilDate d;
    d.year = std::stoi(text.substr(0, 4));
    d.month = std::stoi(text.substr(5, 2));
    d.day = std::stoi(text.substr(8, 2));
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
    // Round trip through the calendar: 31 April and 29 February of a common year are refused.
    CivilDateTime t;
    t.date = d;
    if (!(ToCivil(FromCivil(t)).date == d)) return std::nullopt;
    return d;
}

CivilDate DailyTimers::Today() const {
    return ToCivil(ctx_.NowMs(), ctx_.UtcOffsetMinutes()).date;
}

bool DailyTimers::CheckDailyGift() {
    const CivilDate today = Today();
    std::optional<CivilDate> stored;
    const std::string text = ctx_.prefs.GetString(DAILY_GIFT_DAY_KEY);
    if (!text.empty()) {
        stored = ParseDate(text);
        if (!stored)
            ctx_.log.Warn("GetDailyGiftDay holds \"" + text + "\", not a date; starting the day over");
    }
    // With no usable date, yesterday is stored, so the comparison below sees a new day and a first
    // start gets its daily reset.
    if (!stored) {
        CivilDateTime midnight;
        midnight.date = today;
        const int64_t yesterdayMs = FromCivil(midnight, ctx_.UtcOffsetMinutes()) - DAY_MS;
        stored = ToCivil(yesterdayMs, ctx_.UtcOffsetMinutes()).date;
        ctx_.prefs.SetString(DAILY_GIFT_DAY_KEY, FormatDate(*stored));
        ctx_.prefs.Flush();
    }
    // The clock was set back before the stored day, or it is still the same day.
    if (!Before(*stored, today)) return false;
    // Stored before returning true, so a second call on the same day returns false.
    ctx_.prefs.SetString(DAILY_GIFT_DAY_KEY, FormatDate(today));
    ctx_.prefs.Flush();
    return true;
}

int64_t DailyTimers::NowFileTime() const {
    return UnixMsToFileTime(ctx_.UnbiasedNowMs());
}

void DailyTimers::StoreNowAsLastSpin() {
    lastFreeSpinDate_ = std::to_string(NowFileTime());
    ctx_.prefs.SetString(LAST_FREE_SPIN_KEY, lastFreeSpinDate_);
    ctx_.prefs.Flush();
}

void DailyTimers::SetLastFreeSpinDateAsNow() {
    // An unreadable count becomes 0 and is stored as 1. The flush in StoreNowAsLastSpin covers
    // this write too.
    const auto n = ParseInt64(ctx_.prefs.GetString(TOTAL_SPINS_KEY, "0")).value_or(0);
    ctx_.prefs.SetString(TOTAL_SPINS_KEY, std::to_string(SatAdd(n, 1)));
    StoreNowAsLastSpin();
}

int64_t DailyTimers::ClampTimeSpan(int64_t ticks) {
    // A step back of up to a second passes through and merely lengthens the wait by that much. A
    // larger one restarts the wait from now, without raising the gift count.
    if (ticks >= -TICKS_PER_SECOND) return ticks;
    StoreNowAsLastSpin();
    return 0;
}

std::chrono::minutes DailyTimers::FreeGiftWait(int64_t n) {
    if (n <= 1) return std::chrono::minutes(3);
    switch (n) {
        case 2:
            return std::chrono::minutes(6);
        case 3:
            return std::chrono::minutes(30);
        case 4:
            return std::chrono::minutes(60);
        case 5:
            return std::chrono::minutes(180);
        default:
            return std::chrono::minutes(360);
    }
}

std::chrono::milliseconds DailyTimers::GetTimeToNextSpin() {
    using std::chrono::milliseconds;
    const std::string countText = ctx_.prefs.GetString(TOTAL_SPINS_KEY, "0");
    auto count = ParseInt64(countText);
    if (!count) {
        ctx_.log.Warn("TotalSpinsCount holds \"" + countText + "\", not a number; counting from 0");
        count = 0;
    }
    const int64_t n = *count;
    // Read from the preferences once. An empty result differs from NULL_DATE, so it is cached as
    // well.
    if (lastFreeSpinDate_ == NULL_DATE) lastFreeSpinDate_ = ctx_.prefs.GetString(LAST_FREE_SPIN_KEY, "");
    const auto restart = [this] {
        SetLastFreeSpinDateAsNow();
        return std::chrono::duration_cast<milliseconds>(std::chrono::minutes(359));
    };
    if (lastFreeSpinDate_.empty()) {
        if (n <= 1) return milliseconds(0);
        return restart();
    }
    const auto stored = ParseInt64(lastFreeSpinDate_);
    if (!stored) {
        ctx_.log.Warn("LastFreeSpinDate holds \"" + lastFreeSpinDate_ +
                      "\", not a moment; restarting the timer");
        return restart();
    }
    // Saturating: a stored moment near either end of the 64-bit range must not wrap around.
    const int64_t elapsedTicks = ClampTimeSpan(SatSub(NowFileTime(), *stored));
    const auto wait = std::chrono::duration_cast<milliseconds>(FreeGiftWait(n));
    // With two gifts counted the wait is 6 minutes: 4 minutes after the last one this gives 2
    // minutes, after 7 it gives -1, which means available.
    return wait - milliseconds(elapsedTicks / TICKS_PER_MS);
}

void DailyTimers::RegisterNotificationsByTime() {
    GameSdk& sdk = ctx_.SdkForGame();
    sdk.ClearLocalNotifications();
    const CivilDateTime now = ToCivil(ctx_.NowMs(), ctx_.UtcOffsetMinutes());
    // At 10:45 this is 2 * 60 - 45 = 75 minutes; past noon it is negative, so the check below
    // drops it.
    const int toNoon = (12 - now.hour) * 60 - now.minute;
    const int toEvening = (20 - now.hour) * 60 - now.minute;
    const std::string title = ctx_.loc.Get("Game_Name");
    // One draw picks noon or evening, and the other is not tried if the pick is too close or
    // already past.
    if (ctx_.random.Below(10) < 5) {
        if (toNoon > 30)
            sdk.RegisterLocalNotifications(title, ctx_.loc.Get("Notification_Label_1"),
                                           std::chrono::minutes(toNoon));
    } else {
        if (toEvening > 30)
            sdk.RegisterLocalNotifications(title, ctx_.loc.Get("Notification_Label_2"),
                                           std::chrono::minutes(toEvening));
    }
    sdk.RegisterLocalNotifications(title, ctx_.loc.Get("Notification_Label_3"), std::chrono::minutes(2880));
}

}  // namespace mr

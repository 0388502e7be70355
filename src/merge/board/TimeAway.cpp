#include "merge/board/TimeAway.h"

#include <algorithm>
#include <cmath>

#include "data/SaturatingMath.h"
#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "game/GameContext.h"

namespace mr {

namespace {

constexpr double MS_PER_MINUTE = 60000.0;
constexpr int64_t CLOCK_TOLERANCE_MS = 1000;

}  // namespace

void TimeAway::Leave() {
    spanMinutes = 0;
    SetLastFreeSpinDateAsNow();
    NoteDeviceTime();
    ctx_.process.Get<TimeAwayStatics>().leftAtMonotonic = ctx_.MonotonicSeconds();
}

int64_t TimeAway::getNowTime() const {
    return ctx_.UnbiasedNowMs();
}

void TimeAway::SetLastFreeSpinDateAsNow() {
    const std::string countText = ctx_.prefs.GetString(KEY_TOTAL_GIFTS_COUNT, "0");
    auto count = ParseInt64(countText);
    if (!count) {
        // An unreadable count starts again from 0 rather than stopping the time measurement.
        ctx_.log.Warn("TotalGiftsCount '" + countText + "' is not a number; counting from 0");
        count = 0;
    }
    ctx_.prefs.SetString(KEY_TOTAL_GIFTS_COUNT, std::to_string(SatAdd(*count, 1)));
    lastFreeSpinDate = std::to_string(UnixMsToFileTime(getNowTime()));
    ctx_.prefs.SetString(KEY_LAST_FREE_GIFT_DATE, lastFreeSpinDate);
    ctx_.prefs.Flush();
}

std::optional<int64_t> TimeAway::LatestDeviceTime() const {
    const auto raw = ctx_.prefs.GetRaw(KEY_LATEST_DEVICE_TIME);
    if (!raw) return std::nullopt;
    const auto fileTime = ParseInt64(*raw);
    if (!fileTime) {
        ctx_.log.Warn(std::string(KEY_LATEST_DEVICE_TIME) + " '" + *raw + "' is not a time; ignored");
        return std::nullopt;
    }
    return FileTimeToUnixMs(*fileTime);
}

void TimeAway::NoteDeviceTime() {
    const int64_t now = getNowTime();
    const auto latest = LatestDeviceTime();
    if (latest && *latest >= now) return;
    ctx_.prefs.SetString(KEY_LATEST_DEVICE_TIME, std::to_string(UnixMsToFileTime(now)));
    ctx_.prefs.Flush();
}

double TimeAway::GetTimeToLastSpin() {
    if (lastFreeSpinDate == NULL_GIFT_DATE)
        lastFreeSpinDate = ctx_.prefs.GetString(KEY_LAST_FREE_GIFT_DATE, "");
    // Left in this start of the app: the monotonic clock saw all of the time away, and the device
    // clock says nothing about it. A device clock set back still moves the stored moment back, as
    // a later start will measure from it.
    if (const auto leftAt = ctx_.process.Get<TimeAwayStatics>().leftAtMonotonic) {
        if (const auto now = ctx_.MonotonicSeconds()) {
            if (const auto stored = ParseInt64(lastFreeSpinDate))
                if (getNowTime() < SatSub(FileTimeToUnixMs(*stored), CLOCK_TOLERANCE_MS)) MeasureFromNow();
            return ClampTimeSpan((*now - *leftAt) / 60.0);
        }
    }
    if (lastFreeSpinDate.empty()) {
        SetLastFreeSpinDateAsNow();
        return 0;
    }
    const auto fileTime = ParseInt64(lastFreeSpinDate);
    if (!fileTime) {
        ctx_.log.Warn("LastFreeGiftDate '" + lastFreeSpinDate + "' is not a time; counting 359 minutes away");
        SetLastFreeSpinDateAsNow();
        return UNREADABLE_DATE_MINUTES;
    }
    const int64_t now = getNowTime();
    int64_t from = FileTimeToUnixMs(*fileTime);
    if (const auto latest = LatestDeviceTime()) {
        // Earlier than a time already seen: the clock was moved back, and nothing counts.
        if (now < SatSub(*latest, CLOCK_TOLERANCE_MS)) return 0;
        from = std::max(from, *latest);
    }
    // In 64 bits first: a stored moment near either end of the range must not wrap around.
    return ClampTimeSpan(static_cast<double>(SatSub(now, from)) / MS_PER_MINUTE);
}

double TimeAway::ClampTimeSpan(double minutes) {
    if (std::isnan(minutes)) return 0;
    if (minutes >= -1.0 / 60.0) return std::min(minutes, MAX_SPAN_MINUTES);
    // The clock went back: measure from now on.
    MeasureFromNow();
    return 0;
}

void TimeAway::MeasureFromNow() {
    lastFreeSpinDate = std::to_string(UnixMsToFileTime(getNowTime()));
    ctx_.prefs.SetString(KEY_LAST_FREE_GIFT_DATE, lastFreeSpinDate);
    ctx_.prefs.Flush();
}

}  // namespace mr

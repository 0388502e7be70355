#include "merge/board/TimeAway.h"

#include "data/SaturatingMath.h"
#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "game/GameContext.h"

namespace mr {

namespace {

constexpr double MS_PER_MINUTE = 60000.0;

}  // namespace

void TimeAway::Leave() {
    spanMinutes = 0;
    SetLastFreeSpinDateAsNow();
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

double TimeAway::GetTimeToLastSpin() {
    if (lastFreeSpinDate == NULL_GIFT_DATE)
        lastFreeSpinDate = ctx_.prefs.GetString(KEY_LAST_FREE_GIFT_DATE, "");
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
    const double ms = static_cast<double>(getNowTime()) - static_cast<double>(FileTimeToUnixMs(*fileTime));
    return ClampTimeSpan(ms / MS_PER_MINUTE);
}

double TimeAway::ClampTimeSpan(double minutes) {
    if (minutes >= -1.0 / 60.0) return minutes;
    // The clock went back: measure from now on.
    lastFreeSpinDate = std::to_string(UnixMsToFileTime(getNowTime()));
    ctx_.prefs.SetString(KEY_LAST_FREE_GIFT_DATE, lastFreeSpinDate);
    ctx_.prefs.Flush();
    return 0;
}

}  // namespace mr

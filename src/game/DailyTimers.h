#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "game/GameContext.h"

namespace mr {

// The game manager's calendar and clock rules: the once-a-day reset, the free-gift timer whose
// waits grow with every gift taken, and the local reminder schedule. One per game manager.
class DailyTimers {
  public:
    static constexpr const char* DAILY_GIFT_DAY_KEY = "GetDailyGiftDay";
    static constexpr const char* TOTAL_SPINS_KEY = "TotalSpinsCount";
    static constexpr const char* LAST_FREE_SPIN_KEY = "LastFreeSpinDate";
    // What the cache of the last free-gift moment holds before its first read.
    static constexpr const char* NULL_DATE = "NULLDATE";

    explicit DailyTimers(GameContext& ctx) : ctx_(ctx) {}

    // True once per new local calendar day (the whole date counts: 5 January and 5 February are
    // different days); false again on the same day and while the device clock lies before the
    // stored day.
    bool CheckDailyGift();

    // Time until the next free gift; zero or less: available now.
    std::chrono::milliseconds GetTimeToNextSpin();
    // Restarts the free-gift timer after a gift was given; the next wait is longer.
    void SetLastFreeSpinDateAsNow();
    // The wait after the n-th gift taken: 3, 6, 30, 60, 180, then 360 minutes.
    static std::chrono::minutes FreeGiftWait(int64_t giftsTaken);

    // Clears the pending reminders and schedules today's noon or evening one (when it is more
    // than half an hour away) and one 48 hours from now, through the ad facade.
    void RegisterNotificationsByTime();

    // The stored form of a date, "2027-01-05", and its reading (nothing for any other text).
    static std::string FormatDate(const CivilDate& d);
    static std::optional<CivilDate> ParseDate(const std::string& text);

  private:
    // The elapsed time since the stored moment, or zero after restarting the timer when the clock
    // went back more than a second.
    int64_t ClampTimeSpan(int64_t ticks);
    int64_t NowFileTime() const;
    void StoreNowAsLastSpin();
    CivilDate Today() const;

    GameContext& ctx_;
    std::string lastFreeSpinDate_ = NULL_DATE;
};

}  // namespace mr

#pragma once
#include <cstdint>
#include <string>

namespace mr {

struct GameContext;

// How long the player was away: the moment the app last left the foreground ("LastFreeGiftDate",
// a UTC file time) and how often that moment was written ("TotalGiftsCount"). The only owner of
// both keys. Times come from the unbiased clock, so a device clock moved by hand fools nothing.
class TimeAway {
  public:
    static constexpr const char* KEY_LAST_FREE_GIFT_DATE = "LastFreeGiftDate";
    static constexpr const char* KEY_TOTAL_GIFTS_COUNT = "TotalGiftsCount";
    // Marker of a not-yet-loaded `lastFreeSpinDate`.
    static constexpr const char* NULL_GIFT_DATE = "NULLGIFTDATE";
    // Minutes counted for a stored moment that cannot be read.
    static constexpr double UNREADABLE_DATE_MINUTES = 359;

    explicit TimeAway(GameContext& ctx) : ctx_(ctx) {}
    TimeAway(const TimeAway&) = delete;
    TimeAway& operator=(const TimeAway&) = delete;

    // Minutes away, measured when the board is made and at each return; 0 after leaving.
    double spanMinutes = 0;
    // Cached copy of the stored moment.
    std::string lastFreeSpinDate = NULL_GIFT_DATE;

    // Measures spanMinutes now.
    void Measure() { spanMinutes = GetTimeToLastSpin(); }
    // The app leaves the foreground: nothing counts as away until it is back, from now on.
    void Leave();

    // Now on the unbiased clock, as milliseconds since 1970 UTC.
    int64_t getNowTime() const;
    void SetLastFreeSpinDateAsNow();
    // Minutes since the app last left the foreground.
    double GetTimeToLastSpin();
    // A span (minutes) that went back more than a second restarts the measurement and counts 0.
    double ClampTimeSpan(double minutes);

  private:
    GameContext& ctx_;
};

}  // namespace mr

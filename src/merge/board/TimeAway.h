#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace mr {

struct GameContext;

// What the time away knows for as long as the app runs (process state): when it last left the
// foreground on the monotonic clock.
struct TimeAwayStatics {
    std::optional<double> leftAtMonotonic;
};

// How long the player was away: the moment the app last left the foreground ("LastFreeGiftDate",
// a UTC file time), how often that moment was written ("TotalGiftsCount") and the latest device
// time ever seen ("LatestDeviceTime"). The only owner of these keys.
//
// Within one start of the app the time away is what the monotonic clock saw pass, so moving the
// device clock while the app is in the background pays nothing. Across starts only the device
// clock is there: a device time earlier than the latest one seen counts as no time away, so a
// clock moved forward and back again pays the forward jump at most once.
class TimeAway {
  public:
    static constexpr const char* KEY_LAST_FREE_GIFT_DATE = "LastFreeGiftDate";
    static constexpr const char* KEY_TOTAL_GIFTS_COUNT = "TotalGiftsCount";
    static constexpr const char* KEY_LATEST_DEVICE_TIME = "LatestDeviceTime";
    // Marker of a not-yet-loaded `lastFreeSpinDate`.
    static constexpr const char* NULL_GIFT_DATE = "NULLGIFTDATE";
    // Minutes counted for a stored moment that cannot be read.
    static constexpr double UNREADABLE_DATE_MINUTES = 359;
    // The longest time away counted (ten years): whatever a stored date says, the span stays a
    // number every later step can convert.
    static constexpr double MAX_SPAN_MINUTES = 10 * 365.0 * 24 * 60;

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
    // Minutes since the app last left the foreground, within 0 and MAX_SPAN_MINUTES.
    double GetTimeToLastSpin();
    // A span (minutes) that went back more than a second restarts the measurement and counts 0;
    // a span beyond MAX_SPAN_MINUTES (or not a number) is cut to it (to 0).
    double ClampTimeSpan(double minutes);

  private:
    // Moves the stored moment to now, without counting it as a leave.
    void MeasureFromNow();
    // The stored latest device time (Unix ms), when there is a readable one.
    std::optional<int64_t> LatestDeviceTime() const;
    // Raises the stored latest device time to now, if now is later.
    void NoteDeviceTime();

    GameContext& ctx_;
};

}  // namespace mr

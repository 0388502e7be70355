#pragma once
#include <cstdint>
#include <string>

namespace mr {

// Which clock a timer, tween or sequence counts: game time follows the time scale (0 freezes it),
// real time does not.
enum class ClockKind { Game, Real };

// The engine's clocks count whole ticks, so that when a timer comes due depends only on the frames
// since it was set and never on how long the clock had run before (a sum of floating seconds rounds
// differently at different totals). 60 million a second: a frame of 1/60 s and a whole microsecond
// (what a display's frame times are rounded to) are whole ticks.
constexpr int64_t CLOCK_TICKS_PER_SECOND = 60'000'000;
inline int64_t SecondsToTicks(double seconds) {
    return static_cast<int64_t>(seconds * static_cast<double>(CLOCK_TICKS_PER_SECOND) +
                                (seconds < 0 ? -0.5 : 0.5));
}
inline double TicksToSeconds(int64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(CLOCK_TICKS_PER_SECOND);
}

// Frame timing of one engine instance.
struct FrameTime {
    double gameTime = 0;  // seconds of game time since start
    double realTime = 0;  // seconds of real time since start
    float deltaTime = 0;  // game seconds of the current frame (dt × time scale)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
    int64_t gameTicks = 0;  // gameTime in clock ticks, exactly
    int64_t realTicks = 0;
};

// Wall clock of the device, milliseconds since 1970-01-01 UTC. The player may change it.
class DeviceClock {
  public:
    virtual ~DeviceClock() = default;
    virtual int64_t NowMs() const = 0;
    // Minutes east of UTC of the player's time zone, for calendar dates.
    virtual int UtcOffsetMinutes() const { return 0; }
};

// A clock that does not follow changes of the device clock. Platforms without one fall back to
// the device clock.
class UnbiasedClock {
  public:
    virtual ~UnbiasedClock() = default;
    virtual int64_t NowMs() const = 0;
};

class SystemDeviceClock : public DeviceClock {
  public:
    int64_t NowMs() const override;
    int UtcOffsetMinutes() const override;
};

// A clock that moves only when told: headless runs and tests.
class ManualClock : public DeviceClock, public UnbiasedClock {
  public:
    explicit ManualClock(int64_t startMs = 1798761600000ll /* 2027-01-01 */) : nowMs_(startMs) {}
    int64_t NowMs() const override { return nowMs_; }
    int UtcOffsetMinutes() const override { return offsetMinutes; }
    void AdvanceMs(int64_t ms) { nowMs_ += ms; }
    void SetMs(int64_t ms) { nowMs_ = ms; }
    int offsetMinutes = 0;

  private:
    int64_t nowMs_;
};

// A calendar date.
struct CivilDate {
    int year = 1970, month = 1, day = 1;
    bool operator==(const CivilDate&) const = default;
};
struct CivilDateTime {
    CivilDate date;
    int hour = 0, minute = 0, second = 0;
};

// Calendar date and time of a moment, shifted by a zone offset in minutes.
CivilDateTime ToCivil(int64_t unixMs, int offsetMinutes = 0);
// Milliseconds since 1970 of a calendar time in the given zone.
int64_t FromCivil(const CivilDateTime& t, int offsetMinutes = 0);

// Windows file time (100 ns ticks since 1601-01-01 UTC), the form stored timestamps use.
int64_t UnixMsToFileTime(int64_t unixMs);
int64_t FileTimeToUnixMs(int64_t fileTime);

}  // namespace mr

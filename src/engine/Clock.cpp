/*
 * Reads the device's wall clock and zone offset, and converts moments between Unix milliseconds,
 * calendar fields and Windows file time. The calendar conversions split a moment into whole days
 * and seconds within the day, leaving the date to a pair of inverse day-count helpers. Division
 * rounds down, so moments before 1970 convert like later ones.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace mr {

int64_t SystemDeviceClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemDeviceClock::UtcOffsetMinutes() const {
    std::time_t now = std::time(nullptr);
    std::tm local{}, utc{};
#if defined(_WIN32)
    localtime_s(&local, &now);
    gmtime_s(&utc, &now);
#else
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
#endif
    // Local 01:30 against 20:00 UTC the day before gives -1110 minutes, and the day difference
    // adds 1440, making 330.
    int diff = (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
    int dayDiff = local.tm_yday - utc.tm_yday;
    // At New Year the day numbers jump: local 31 December (364) against UTC 1 January (0) is
    // really one day behind.
    if (dayDiff > 1) dayDiff = -1;  // year wrap
    if (dayDiff < -1) dayDiff = 1;
    return diff + dayDiff * 24 * 60;
}

namespace {
// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int y, int m, int d) {
    // Years start in March here, so a leap day comes last: 1970-01-01 becomes day 306 of year
    // 1969.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
CivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}
int64_t FloorDiv(int64_t a, int64_t b) {
    // Plain division truncates toward zero; this takes one off an inexact negative quotient, so -1
    // / 1000 gives -1, not 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
constexpr int64_t FILE_TIME_EPOCH_OFFSET_MS = 11644473600000ll;  // 1601-01-01 to 1970-01-01
}  // namespace

CivilDateTime ToCivil(int64_t unixMs, int offsetMinutes) {
    const int64_t secs = FloorDiv(unixMs, 1000) + static_cast<int64_t>(offsetMinutes) * 60;
    const int64_t days = FloorDiv(secs, 86400);
    // Never negative, since days was floored: -1 second is day -1 with 86399 left, 23:59:59.
    const int64_t rem = secs - days * 86400;
    CivilDateTime t;
    t.date = CivilFromDays(days);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

int64_t FromCivil(const CivilDateTime& t, int offsetMinutes) {
    const int64_t days = DaysFromCivil(t.date.year, t.date.month, t.date.day);
    // The fields are not range-checked, and milliseconds are lost in a round trip through ToCivil.
    const int64_t secs = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second - offsetMinutes * 60ll;
    return secs * 1000;
}

int64_t UnixMsToFileTime(int64_t unixMs) {
    return (unixMs + FILE_TIME_EPOCH_OFFSET_MS) * 10000;
}
int64_t FileTimeToUnixMs(int64_t fileTime) {
    return FloorDiv(fileTime, 10000) - FILE_TIME_EPOCH_OFFSET_MS;
}

}  // namespace mr

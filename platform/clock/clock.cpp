/*
 * Reads the system clock as local time and builds LocalTime values for given dates. Either way the
 * weekday is filled in, 0 for Sunday, which the trace log needs for its stamps and file names.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace platform {

LocalTime SystemClock::now() const
{
    using namespace std::chrono;
    auto tp = system_clock::now();
    std::time_t secs = system_clock::to_time_t(tp);
    std::tm tm{};
    localtime_r(&secs, &tm);
    // Taken from the same reading as the seconds, so the two belong together: 5789 ms since the
    // epoch gives 789.
    auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000;
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>(ms)};
}

const SystemClock& SystemClock::instance()
{
    static const SystemClock clock;
    return clock;
}

int weekdayOf(int year, int month, int day)
{
    using namespace std::chrono;
    return static_cast<int>(weekday(sys_days(std::chrono::year(year) / month / day)).c_encoding());
}

LocalTime makeLocalTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    return LocalTime{year, month, day, weekdayOf(year, month, day), hour, minute, second, millisecond};
}

}  // namespace platform

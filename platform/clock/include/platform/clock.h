// Local time as the logs and date texts need it, behind an interface so that
// tests can fix the clock.
#pragma once

namespace platform {

struct LocalTime {
    int year = 1970;
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int weekday = 4;  // 0 Sunday .. 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    LocalTime now() const override;
    static const SystemClock& instance();
};

// A clock that stands still until it is set; tests use it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalTime t = {}) : time_(t) {}
    LocalTime now() const override { return time_; }
    void set(LocalTime t) { time_ = t; }

private:
    LocalTime time_;
};

// The weekday of a calendar date (0 Sunday .. 6 Saturday).
int weekdayOf(int year, int month, int day);

// A LocalTime for the date and time given, with its weekday filled in.
LocalTime makeLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);

}  // namespace platform

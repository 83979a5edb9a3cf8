// The calendar arithmetic of date and period objects: proleptic Gregorian
// dates of the years 0 to 3999, which is what a record's shift saturates at.
#include "draw/datetime.h"

#include <array>

namespace {

const platform::Clock* g_clock = nullptr;

constexpr int kLastYear = 3999;

// Days before each month, and in the whole year, of a common year.
constexpr std::array<int, 13> kDaysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

bool leap(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInYear(int year)
{
    return leap(year) ? 366 : 365;
}

int daysInMonth(int year, int month)
{
    if (month == 2) return leap(year) ? 29 : 28;
    return kDaysBefore[month] - kDaysBefore[month - 1];
}

int daysBeforeMonth(int year, int month)
{
    return kDaysBefore[month - 1] + (month > 2 && leap(year) ? 1 : 0);
}

// Floor division, so that negative counts borrow from the next larger unit.
int floorDiv(int a, int b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

void saturate(DateTimeRec* rec)
{
    rec->year = kLastYear;
    rec->month = 12;
    rec->day = 31;
}

void shiftMonths(DateTimeRec* rec, int count)
{
    const int index = rec->month - 1 + count;
    const int year = rec->year + floorDiv(index, 12);
    if (year < 0 || year > kLastYear) {
        saturate(rec);
        return;
    }
    rec->year = static_cast<std::uint16_t>(year);
    rec->month = static_cast<std::uint16_t>(index - floorDiv(index, 12) * 12 + 1);
    const int last = daysInMonth(year, rec->month);
    if (rec->day > last) rec->day = static_cast<std::uint16_t>(last);
}

void shiftYears(DateTimeRec* rec, int count)
{
    const int year = rec->year + count;
    if (year < 0 || year > kLastYear) {
        saturate(rec);
        return;
    }
    rec->year = static_cast<std::uint16_t>(year);
    if (rec->month == 2 && rec->day > daysInMonth(year, 2)) rec->day = static_cast<std::uint16_t>(daysInMonth(year, 2));
}

void shiftDays(DateTimeRec* rec, int count)
{
    int year = rec->year;
    int dayOfYear = daysBeforeMonth(year, rec->month) + rec->day + count;
    while (dayOfYear > daysInYear(year)) dayOfYear -= daysInYear(year++);
    while (dayOfYear <= 0) dayOfYear += daysInYear(--year);
    // Days reach the same end of the calendar as months and years do.
    if (year < 0 || year > kLastYear) {
        saturate(rec);
        return;
    }
    int month = 12;
    while (month > 1 && daysBeforeMonth(year, month) >= dayOfYear) --month;
    rec->year = static_cast<std::uint16_t>(year);
    rec->month = static_cast<std::uint16_t>(month);
    rec->day = static_cast<std::uint16_t>(dayOfYear - daysBeforeMonth(year, month));
}

bool validMonth(const DateTimeRec* rec)
{
    return rec->month >= 1 && rec->month <= 12;
}

}  // namespace

namespace draw::datetime {

const platform::Clock* setClock(const platform::Clock* clock)
{
    const platform::Clock* previous = g_clock;
    g_clock = clock;
    return previous;
}

}  // namespace draw::datetime

extern "C" {

void GetRealTimeFnV(DateTimeRec* rec)
{
    if (!rec) return;
    const platform::Clock& clock = g_clock ? *g_clock : platform::SystemClock::instance();
    const platform::LocalTime t = clock.now();
    *rec = DateTimeRec{static_cast<std::uint16_t>(t.day),   static_cast<std::uint16_t>(t.month),
                       static_cast<std::uint16_t>(t.year),  static_cast<std::uint16_t>(t.weekday),
                       static_cast<std::uint16_t>(t.hour),  static_cast<std::uint16_t>(t.minute),
                       static_cast<std::uint16_t>(t.second)};
}

void ShiftDateTimeFnV(DateTimeRec* rec, std::int16_t count, std::uint8_t unit)
{
    // A record with no real month has no place in the calendar to move from.
    if (!rec || count == 0 || !validMonth(rec)) return;
    switch (unit) {
        case 1:
            shiftMonths(rec, count);
            break;
        case 2:
            shiftYears(rec, count);
            break;
        case 3: {
            const int hours = rec->hour + count;
            const int days = floorDiv(hours, 24);
            rec->hour = static_cast<std::uint16_t>(hours - days * 24);
            if (days == 0) return;
            shiftDays(rec, days);
            break;
        }
        default:
            shiftDays(rec, count);
            break;
    }
    GetDayOfWeekFnV(rec);
}

std::int16_t GetDayIntervalFnSW(const DateTimeRec* a, const DateTimeRec* b)
{
    if (!a || !b || !validMonth(a) || !validMonth(b)) return 0;
    long totalA = daysBeforeMonth(a->year, a->month) + a->day;
    long totalB = daysBeforeMonth(b->year, b->month) + b->day;
    // The whole years between the two go to the later year's side.
    for (int y = b->year; y < a->year; ++y) totalA += daysInYear(y);
    for (int y = a->year; y < b->year; ++y) totalB += daysInYear(y);
    return static_cast<std::int16_t>(totalA - totalB);
}

void GetDayOfWeekFnV(DateTimeRec* rec)
{
    if (!rec || !validMonth(rec)) return;
    // Days since 1 January of year 0 (a Saturday), counted like the interval.
    long days = daysBeforeMonth(rec->year, rec->month) + rec->day - 1;
    for (int y = 0; y < rec->year; ++y) days += daysInYear(y);
    rec->weekday = static_cast<std::uint16_t>((days + 6) % 7);
}

int IsLeapYearFnBL(std::uint16_t year)
{
    return leap(year) ? 1 : 0;
}

int CheckDateTimeFnBL(const DateTimeRec* rec)
{
    // Years after 2020 are as valid as the ones before: the record's
    // calendar reaches 3999, where shifting saturates.
    if (!rec || rec->year < 1970 || rec->year > kLastYear || !validMonth(rec)) return 0;
    if (rec->day < 1 || rec->day > daysInMonth(rec->year, rec->month)) return 0;
    return rec->hour <= 23 && rec->minute <= 59 && rec->second <= 59 ? 1 : 0;
}

}  // extern "C"

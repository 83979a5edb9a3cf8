// Calendar services of the drawing library: the local clock as a date-time
// record, shifting by days, months, years or hours, day intervals, weekdays,
// the validity test, and the formatting of a record into label text through
// a stored format with ESC tags; kanji numerals to and from digit texts.
//
// Texts are bytes of the character set passed (CP932 for 128). None of the
// functions keeps state between calls; the clock is a seam for tests.
#pragma once

#include "platform/clock.h"
#include "platform/export.h"

#include <cstddef>
#include <cstdint>

// Seven unsigned 16-bit fields, as date objects and the print engine pass it.
struct DateTimeRec {
    std::uint16_t day;      // 1-31
    std::uint16_t month;    // 1-12
    std::uint16_t year;     // full year
    std::uint16_t weekday;  // 0 Sunday .. 6 Saturday
    std::uint16_t hour;     // 0-23
    std::uint16_t minute;   // 0-59
    std::uint16_t second;   // 0-59
};
static_assert(sizeof(DateTimeRec) == 14);
static_assert(offsetof(DateTimeRec, second) == 12);

// A stored date format: a little-endian 16-bit total length that counts
// itself, then the format bytes. A total below 3 is an empty format.
struct DateFormatText {
    std::uint8_t length[2];
    std::uint8_t bytes[1];  // total - 2 bytes in truth
};

extern "C" {

WMS_EXPORT void GetRealTimeFnV(DateTimeRec* rec);
// unit: 1 months, 2 years, 3 hours, anything else days.
WMS_EXPORT void ShiftDateTimeFnV(DateTimeRec* rec, std::int16_t count, std::uint8_t unit);
// Days from b to a, positive when a is later; the time fields are ignored.
WMS_EXPORT std::int16_t GetDayIntervalFnSW(const DateTimeRec* a, const DateTimeRec* b);
WMS_EXPORT void GetDayOfWeekFnV(DateTimeRec* rec);
WMS_EXPORT int IsLeapYearFnBL(std::uint16_t year);
// 1 for a real date and time of the years 1970 to 3999.
WMS_EXPORT int CheckDateTimeFnBL(const DateTimeRec* rec);

// Formats rec by the format; the output is ended by a zero byte and the
// result is its length. The buffer must hold GetTimeStrLenFnUW's room plus
// the zero byte. charset null: the system's character set.
WMS_EXPORT std::uint16_t GetTimeStringExFnUW(char* out, DateTimeRec rec, const DateFormatText* format,
                                             const std::uint8_t* charset);
WMS_EXPORT std::uint16_t GetTimeStringFnUW(char* out, DateTimeRec rec, const DateFormatText* format,
                                           std::uint8_t charset);
// The output room in bytes (bits 0-14), with 0x8000 when the output may hold
// double-byte characters.
WMS_EXPORT std::uint16_t GetTimeStrLenFnUW(const DateFormatText* format);

WMS_EXPORT std::uint16_t XferDigitToKanjiExFnUW(char* out, const char* digits, std::uint8_t charset);
WMS_EXPORT std::uint16_t XferDigitToKanjiFnUW(char* out, const char* digits);
// 1 when at least one Shift-JIS kanji numeral was turned into digits.
WMS_EXPORT int XferKanjiToDigitFnBL(const char* text, char* out);
}

namespace draw::datetime {

// The clock GetRealTimeFnV reads (the system clock unless a test sets one);
// null restores the system clock. Returns the previous one.
const platform::Clock* setClock(const platform::Clock* clock);

}  // namespace draw::datetime

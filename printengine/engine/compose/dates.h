// Date and period objects: the print date of a label, rounded and
// formatted, or shifted from it (or from a date read out of another
// object) by days, months, years or hours for best-before and expiry
// dates. The reader below takes a date and time back out of a label text
// in the layouts the designer offers.
#pragma once

#include "draw/datetime.h"

#include <cstddef>
#include <cstdint>

namespace printengine {

inline constexpr std::uint16_t kMsgPeriodOffset = 40116;

// Sets the print date that every date and period of the coming label
// starts from: from the clock tests set, else the local time.
void TakePrintDateFnV();
// The clock the print date comes from; null goes back to the local time.
void setPrintDateClock(const platform::Clock* clock);

void ComposeDateFnV(std::size_t index, int firstLabel);
void ComposePeriodFnV(std::size_t index, int firstLabel);

// 0 parsed into rec (which holds the start values on entry); -1 the text
// does not fit the layouts; -2 the date is not valid.
std::int16_t ParseDateTimeFnSW(DateTimeRec* rec, const char* text, std::uint8_t dateLayout, std::uint8_t timeLayout);
// order: 0 year-month-day, 1 month-day-year, 2 day-month-year; separator:
// 0 none, 1 '/', 2 '-', 3 '.', 4 space, 5 marker characters. 0, -1 bad
// text, -3 bad code.
std::int16_t ParseDateFnSW(DateTimeRec* rec, const char* text, int order, int separator, int westernYear,
                           int kanjiNumerals);
// separator 1-4: 0, -1, or -2 for a bad order.
std::int16_t ParseSeparatedDateFnSW(DateTimeRec* rec, const char* text, int order, int separator);
std::int16_t ParseKanjiDateFnSW(DateTimeRec* rec, const char* text, int kanjiNumerals);
// 0 when each marker lies more than two bytes behind the one before.
std::int16_t CheckMarkerGapFnSW(int year, int month, int day);
// Hour, minute and second from up to three numbers, ':'-separated or
// separated by the marker characters: 0 or -1.
std::int16_t ParseTimeFnSW(DateTimeRec* rec, const char* text, int markers);

}  // namespace printengine

// The monthly totals (t_monthly) and the queries of the monthly screens:
// the suppliers of a closing day, a supplier's monthly close and its
// reorder levels, the usage and stock report and the case totals of a
// month. Widget-free; the periods are worked out from the program clock by
// pure functions the screens and the tests share.
#pragma once

#include "platform/clock.h"
#include "warehouse/records/record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace closing {

// A calendar day.
struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const Day&, const Day&) = default;
};
int DaysInMonth(int year, int month);
Day DayOf(const platform::LocalTime& t);
// The day n days later (earlier for a negative n).
Day AddDays(Day d, int n);
// "yyyy-mm-dd".
std::string DayText(const Day& d);
// The text as a day ("yyyy-mm-dd" or "yyyy/mm/dd", a time after it left
// aside); nullopt when it is none.
std::optional<Day> ParseDay(const std::string& text);

// A closing day of 28 and above closes at the month's end.
inline constexpr int kMonthEnd = 99;

// The period a close covers: from start to end, both days included, and
// the year and month its totals are kept under.
struct ClosingPeriod {
    Day start;
    Day end;
    int year = 0;
    int month = 0;
    friend bool operator==(const ClosingPeriod&, const ClosingPeriod&) = default;
};
// The period of a close with the closing day run on today; nullopt for a
// closing day below 1, which gives no end day.
std::optional<ClosingPeriod> ClosingPeriodOf(int shimeDay, const Day& today);

// The two months whose usage a year earlier gives the reorder levels of a
// close run on today: the two that follow yesterday's month, a year back.
struct YearMonth {
    int year = 0;
    int month = 0;
    friend bool operator==(const YearMonth&, const YearMonth&) = default;
};
std::array<YearMonth, 2> BaseMonths(const Day& today);

// What a supplier's close came to.
inline constexpr std::int32_t kMonthlyDone = 0;
inline constexpr std::int32_t kMonthlyRefused = -1;  // the month is already closed: nothing written
inline constexpr std::int32_t kMonthlyFailed = -2;   // a statement failed or no period: nothing written

class Cls_Monthly : public records::RecordBase {
public:
    Cls_Monthly();

    // The month of CaseView and DateSearch (its year and month).
    Day DateStart;
    Day DateEnd;  // kept for the callers; no operation reads it
    std::string ItemCodeStart;
    std::string ItemCodeEnd;
    std::string Deptcode;
    std::string SupCodeStart;
    std::string SupCodeEnd;

    // Each query writes its rows into the query result file and answers
    // the row count, -1 when the database refused the statement and 0
    // after a reported fault.
    std::int32_t CaseView();
    std::int32_t DateSearch();
    // The reorder levels of the supplier's parts from last year's usage of
    // the two months after the program clock's yesterday.
    void UpdateBase(const std::string& supplier);
    // The supplier's monthly totals of the period the closing day gives on
    // the program clock's today, with every cell quantity of its parts kept
    // as the quantity at the last close; all of it in one transaction.
    std::int32_t AddMonthly(const std::string& supplier, std::int16_t shimeDay);
    // The suppliers whose closing day (memo, read as a whole number; 0
    // when it is none) is shimeDate.
    std::int32_t GetMonthDatList(std::int16_t shimeDate);
};

}  // namespace closing

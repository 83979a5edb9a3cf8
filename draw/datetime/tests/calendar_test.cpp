// Shifting, intervals, weekdays, leap years and the validity test, with
// expected dates read off the Gregorian calendar.
#include "draw/datetime.h"
#include "platform/test_cases.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

using datetime_test::rec;

// One row is one shift. The weekday in the expected record matters, because a shift that moves the
// date works it out again, while hours that stay within the day leave it as it was.
struct ShiftCase {
    const char* name;
    DateTimeRec from;
    std::int16_t count;
    // The rows use both 0 and 9 for days, since every unit other than 1, 2 and 3 takes that path.
    std::uint8_t unit;
    DateTimeRec to;  // weekday included
};
WMS_CASE_PRINTS_NAME(ShiftCase)

const ShiftCase kShifts[] = {
    // 2004 is a leap year, 2005 is not.
    {"month_end_into_leap_february", rec(2004, 1, 31, 10, 20, 30), 1, 1, rec(2004, 2, 29, 10, 20, 30, 0)},
    {"month_end_into_common_february", rec(2005, 1, 31), 1, 1, rec(2005, 2, 28, 0, 0, 0, 1)},
    {"back_from_march_31", rec(2004, 3, 31), -1, 1, rec(2004, 2, 29, 0, 0, 0, 0)},
    {"into_a_30_day_month", rec(2004, 5, 31), -1, 1, rec(2004, 4, 30, 0, 0, 0, 5)},
    {"minus_12_months", rec(2004, 1, 1), -12, 1, rec(2003, 1, 1, 0, 0, 0, 3)},
    {"minus_13_months_borrows_a_year", rec(2004, 1, 15), -13, 1, rec(2002, 12, 15, 0, 0, 0, 0)},
    {"months_past_3999_saturate", rec(3999, 6, 1), 7, 1, rec(3999, 12, 31, 0, 0, 0, 5)},
    {"leap_day_plus_a_year", rec(2004, 2, 29), 1, 2, rec(2005, 2, 28, 0, 0, 0, 1)},
    {"years_past_3999_saturate", rec(3990, 3, 3, 8, 9, 10), 20, 2, rec(3999, 12, 31, 8, 9, 10, 5)},
    {"years_before_0_saturate", rec(10, 3, 3), -11, 2, rec(3999, 12, 31, 0, 0, 0, 5)},
    {"midnight_minus_24_hours", rec(2004, 3, 1), -24, 3, rec(2004, 2, 29, 0, 0, 0, 0)},
    {"23h_plus_1_hour_next_day", rec(2004, 12, 31, 23), 1, 3, rec(2005, 1, 1, 0, 0, 0, 6)},
    {"hours_within_the_day_keep_the_date", rec(2004, 12, 31, 10, 0, 0, 3), 5, 3, rec(2004, 12, 31, 15, 0, 0, 3)},
    {"minus_one_hour_at_midnight", rec(2005, 1, 1), -1, 3, rec(2004, 12, 31, 23, 0, 0, 5)},
    {"new_year_by_one_day", rec(2004, 12, 31), 1, 0, rec(2005, 1, 1, 0, 0, 0, 6)},
    {"back_onto_leap_day", rec(2004, 3, 1), -1, 0, rec(2004, 2, 29, 0, 0, 0, 0)},
    {"a_thousand_days", rec(2019, 4, 30), 1000, 0, rec(2022, 1, 24, 0, 0, 0, 1)},
    {"back_over_several_years", rec(2024, 3, 1), -1500, 9, rec(2020, 1, 22, 0, 0, 0, 3)},
    {"over_a_century_not_leap", rec(2100, 2, 28), 1, 0, rec(2100, 3, 1, 0, 0, 0, 1)},
    {"over_2000_leap", rec(2000, 2, 28), 1, 0, rec(2000, 2, 29, 0, 0, 0, 2)},
};

class Shift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(Shift, MovesTheRecord)
{
    // The shift works in place and the parameter is const, so each case moves a copy.
    DateTimeRec r = GetParam().from;
    ShiftDateTimeFnV(&r, GetParam().count, GetParam().unit);
    const DateTimeRec& e = GetParam().to;
    EXPECT_EQ(r.year, e.year);
    EXPECT_EQ(r.month, e.month);
    EXPECT_EQ(r.day, e.day);
    // The time is compared for date shifts as well: 3 March 3990 at 8:09:10 plus 20 years
    // saturates to 31 December 3999 but keeps 8:09:10.
    EXPECT_EQ(r.hour, e.hour);
    EXPECT_EQ(r.minute, e.minute);
    EXPECT_EQ(r.second, e.second);
    EXPECT_EQ(r.weekday, e.weekday);
}

INSTANTIATE_TEST_SUITE_P(ShiftDateTimeFnV, Shift, ::testing::ValuesIn(kShifts), platform::testing::CaseName{});

TEST(ShiftDateTimeFnV, ZeroChangesNothing)
{
    DateTimeRec r = rec(2004, 1, 31, 1, 2, 3, 6);  // weekday wrong on purpose: not recomputed
    // A count of 0 returns before the unit is looked at, so one record can go through all four
    // units in turn.
    for (std::uint8_t unit : {0, 1, 2, 3}) ShiftDateTimeFnV(&r, 0, unit);
    EXPECT_EQ(r.day, 31);
    EXPECT_EQ(r.weekday, 6);
}

struct IntervalCase {
    const char* name;
    DateTimeRec a, b;
    // Days from b to a, so the result is negative when a is the earlier date.
    std::int16_t days;
};
WMS_CASE_PRINTS_NAME(IntervalCase)

const IntervalCase kIntervals[] = {
    {"same_day_other_time", rec(2004, 5, 5, 23, 59), rec(2004, 5, 5, 0, 0), 0},
    {"over_leap_february", rec(2004, 3, 1), rec(2004, 2, 1), 29},
    {"earlier_is_negative", rec(2004, 2, 1), rec(2004, 3, 1), -29},
    {"over_years", rec(2024, 1, 1), rec(2019, 5, 1), 1706},
    {"whole_leap_year", rec(2001, 1, 1), rec(2000, 1, 1), 366},
};

class Interval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(Interval, CountsDays)
{
    // The 1706 of over_years comes from 1 January being day 1 and 1 May 2019 being day 121: the
    // years 2019 to 2023 add 1826 to the first, and 1827 - 121 is 1706.
    EXPECT_EQ(GetDayIntervalFnSW(&GetParam().a, &GetParam().b), GetParam().days);
}

INSTANTIATE_TEST_SUITE_P(GetDayIntervalFnSW, Interval, ::testing::ValuesIn(kIntervals), platform::testing::CaseName{});

TEST(GetDayOfWeekFnV, SetsOnlyTheWeekday)
{
    // The year 1 row shows the count from year 0: that leap year puts 366 days before 1 January of
    // year 1, and (366 + 6) % 7 is 1, a Monday.
    struct {
        DateTimeRec r;
        int weekday;
    } days[] = {{rec(2019, 5, 1, 7, 8, 9), 3},
                {rec(1970, 1, 1), 4},
                {rec(2000, 1, 1), 6},
                {rec(1, 1, 1), 1},
                {rec(3999, 12, 31), 5}};
    for (auto& d : days) {
        // The call writes into a copy, so the row still holds the hour and day to compare with.
        DateTimeRec r = d.r;
        GetDayOfWeekFnV(&r);
        // The year is printed on failure, because all rows share this one test and have no names.
        EXPECT_EQ(r.weekday, d.weekday) << r.year;
        EXPECT_EQ(r.hour, d.r.hour);
        EXPECT_EQ(r.day, d.r.day);
    }
}

TEST(IsLeapYearFnBL, FollowsTheGregorianRule)
{
    EXPECT_EQ(IsLeapYearFnBL(2004), 1);
    EXPECT_EQ(IsLeapYearFnBL(2000), 1);
    // 1900 divides by 100 but not by 400, so it is a common year, unlike 2000 above.
    EXPECT_EQ(IsLeapYearFnBL(1900), 0);
    EXPECT_EQ(IsLeapYearFnBL(2005), 0);
    // Year 0 divides by 400 and so has 366 days. The weekday count starts there and depends on it.
    EXPECT_EQ(IsLeapYearFnBL(0), 1);
}

struct CheckCase {
    const char* name;
    DateTimeRec r;
    // The exact return value, 1 or 0, since the function returns an int.
    int valid;
};
WMS_CASE_PRINTS_NAME(CheckCase)

const CheckCase kChecks[] = {
    {"leap_day_2000", rec(2000, 2, 29), 1},
    {"end_of_2020", rec(2020, 12, 31, 23, 59, 59), 1},
    // Dates after 2020 are real dates: the record is valid up to 3999.
    {"year_2021", rec(2021, 1, 1), 1},
    {"reiwa_era", rec(2024, 6, 30, 12), 1},
    {"last_day_3999", rec(3999, 12, 31), 1},
    {"year_4000", rec(4000, 1, 1), 0},
    {"leap_day_2001", rec(2001, 2, 29), 0},
    {"april_31", rec(2004, 4, 31), 0},
    {"day_0", rec(2004, 4, 0), 0},
    {"month_13", rec(2004, 13, 1), 0},
    {"month_0", rec(2004, 0, 1), 0},
    {"hour_24", rec(2004, 4, 1, 24), 0},
    {"minute_60", rec(2004, 4, 1, 0, 60), 0},
    {"second_60", rec(2004, 4, 1, 0, 0, 60), 0},
    {"end_of_1969", rec(1969, 12, 31), 0},
    {"start_of_1970", rec(1970, 1, 1), 1},
};

class Check : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Check, AcceptsRealDatesOnly)
{
    // The weekday plays no part in validity, so rows need not give a matching one. The year limits
    // are tested from both sides: 1969 and 1970, 3999 and 4000.
    EXPECT_EQ(CheckDateTimeFnBL(&GetParam().r), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(CheckDateTimeFnBL, Check, ::testing::ValuesIn(kChecks), platform::testing::CaseName{});

TEST(GetRealTimeFnV, ReadsTheClock)
{
    platform::FixedClock clock(platform::makeLocalTime(2019, 4, 30, 23, 59, 58));
    // The setter keeps only the pointer, so the local clock must stay alive for as long as it is
    // set.
    const platform::Clock* previous = draw::datetime::setClock(&clock);
    DateTimeRec r{};
    GetRealTimeFnV(&r);
    // Put back before the checks and before the local clock goes out of scope; otherwise later
    // reads of the time would go through a dangling pointer.
    draw::datetime::setClock(previous);
    EXPECT_EQ(r.year, 2019);
    EXPECT_EQ(r.month, 4);
    EXPECT_EQ(r.day, 30);
    // Taken from the clock's own local time; GetRealTimeFnV does not compute it from the date.
    EXPECT_EQ(r.weekday, 2);  // a Tuesday
    EXPECT_EQ(r.hour, 23);
    EXPECT_EQ(r.minute, 59);
    EXPECT_EQ(r.second, 58);
}

}  // namespace

// Reading dates and times out of label texts: a table of layouts, then era
// years against ICU's Japanese calendar, which the project did not write.
#include "dates.h"

#include "platform/test_cases.h"
#include "platform/text.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace printengine::testing {
namespace {

// Takes the date year first, while the record is filled day, month, year; every value is a plain
// number, so a mix-up of the two orders would still compile. The fourth member is 0 whatever the
// date is: no weekday is worked out here.
DateTimeRec rec(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // Braces refuse an int that might not fit a narrower member, so each value is cast first.
    auto u = [](int v) { return static_cast<std::uint16_t>(v); };
    return DateTimeRec{u(day), u(month), u(year), 0, u(hour), u(minute), u(second)};
}

// Zero-padded to a fixed width, so records compare as texts and a failed check prints a readable
// date. The weekday is not part of the text, so checks through this function do not see it.
std::string shown(const DateTimeRec& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", r.year, r.month, r.day, r.hour, r.minute,
                  r.second);
    return text;
}

// The start records matter in two ways. Their time, 05:09:37, shows whether a parse without a time
// layout leaves the time alone, and their date picks the era in which a short year is counted:
// "060309" from kReiwa is 2024-03-09, "010203" from kHeisei is 1989-02-03.
const DateTimeRec kReiwa = rec(2026, 12, 27, 5, 9, 37);
const DateTimeRec kHeisei = rec(1995, 6, 1, 5, 9, 37);

struct ParseCase {
    const char* name;
    const char* text;  // UTF-8, read as CP932
    std::uint8_t dateLayout, timeLayout;
    DateTimeRec start;
    // 0 for a text that was read, -1 for one that does not fit its layouts, -2 for one that fits
    // but names no valid date or time, such as 2024/02/30 or 25:00.
    int result;
    const char* expected;  // the record afterwards
};
WMS_CASE_PRINTS_NAME(ParseCase)

const ParseCase kParses[] = {
    {"six_digits_year_99_is_1999", "990102", 0, 0, kReiwa, 0, "1999-01-02 05:09:37"},
    {"six_digits_year_05_is_2005", "050102", 0, 0, kReiwa, 0, "2005-01-02 05:09:37"},
    {"six_digits_year_69_is_2069", "691231", 0, 0, kReiwa, 0, "2069-12-31 05:09:37"},
    {"eight_digits", "20310102", 0, 0, kReiwa, 0, "2031-01-02 05:09:37"},
    {"seven_digits_do_not_fit", "2031012", 0, 0, kReiwa, -1, "2026-12-27 05:09:37"},
    {"layout_above_23_is_layout_0", "20310102", 40, 0, kReiwa, 0, "2031-01-02 05:09:37"},
    {"month_day_year_digits", "030924", 5, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"month_day_year_dots", "03.09.2024", 8, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"day_month_year_digits", "09032024", 10, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"day_month_year_slashes", "9/3/2024", 11, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"year_month_day_spaces", "2024 3 9", 4, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"leading_separators_are_skipped", "//2024/3/9", 1, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"a_field_that_is_no_number", "2024/0a/09", 1, 0, kReiwa, -1, "2026-12-27 05:09:37"},
    {"marker_characters", "2024年3月9日", 15, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"kanji_numerals", "二〇二四年三月九日", 22, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"markers_too_close", "2024年月9日", 15, 0, kReiwa, -1, "2026-12-27 05:09:37"},
    {"a_missing_marker", "2024年3月9", 15, 0, kReiwa, -1, "2026-12-27 05:09:37"},
    {"era_digits_in_heisei", "010203", 16, 0, kHeisei, 0, "1989-02-03 05:09:37"},
    {"era_digits_in_reiwa", "060309", 16, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"era_markers", "6年3月9日", 21, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"era_kanji_numerals", "六年三月九日", 23, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"hour_digits", "2024030915", 0, 1, kReiwa, 0, "2024-03-09 15:00:00"},
    {"hour_minute_digits", "202403091504", 0, 2, kReiwa, 0, "2024-03-09 15:04:00"},
    {"hour_minute_second_digits", "20240309150405", 0, 3, kReiwa, 0, "2024-03-09 15:04:05"},
    {"time_behind_the_last_space", "2024/03/09 15:04:05", 1, 4, kReiwa, 0, "2024-03-09 15:04:05"},
    {"no_space_for_the_time", "2024/03/09", 1, 4, kReiwa, -1, "2026-12-27 05:09:37"},
    {"afternoon_word_before_the_time", "2024/03/09 PM 3:04", 1, 5, kReiwa, 0, "2024-03-09 15:04:00"},
    {"morning_word_before_the_time", "2024/03/09 AM 3:04", 1, 5, kReiwa, 0, "2024-03-09 03:04:00"},
    {"afternoon_word_behind_the_time", "2024/03/09 3:04pm", 1, 6, kReiwa, 0, "2024-03-09 15:04:00"},
    {"time_with_markers", "2024年3月9日15時04分", 15, 7, kReiwa, 0, "2024-03-09 15:04:00"},
    {"marked_time_without_a_date", "15時04分", 15, 7, kReiwa, -1, "2026-12-27 05:09:37"},
    {"afternoon_marker_word", "2024年3月9日午後3時04分", 15, 8, kReiwa, 0, "2024-03-09 15:04:00"},
    {"morning_marker_word", "2024年3月9日午前3時04分", 15, 8, kReiwa, 0, "2024-03-09 03:04:00"},
    {"three_digit_minute", "2024/03/09 15:004", 1, 4, kReiwa, -1, "2026-12-27 05:09:37"},
    {"day_30_of_february_is_no_date", "2024/02/30", 1, 0, kReiwa, -2, "2026-12-27 05:09:37"},
    {"hour_25_is_no_time", "2024/03/09 25:00", 1, 4, kReiwa, -2, "2026-12-27 05:09:37"},
    {"before_1970_is_no_date", "1969/12/31", 1, 0, kReiwa, -2, "2026-12-27 05:09:37"},
    {"years_after_2020", "2099/12/31", 1, 0, kReiwa, 0, "2099-12-31 05:09:37"},
    {"trailing_spaces_are_dropped", "2024/03/09   ", 1, 0, kReiwa, 0, "2024-03-09 05:09:37"},
    {"empty_text", "   ", 1, 0, kReiwa, -1, "2026-12-27 05:09:37"},
};

class Parses : public ::testing::TestWithParam<ParseCase> {};

// The record is compared after failures too: with -1 or -2 it must still equal the start, so a
// parser that stores the year before it has checked the day fails here.
TEST_P(Parses, ReadTheLayouts)
{
    const ParseCase& c = GetParam();
    DateTimeRec r = c.start;
    // The parser works on CP932 bytes, where a marker such as 年 takes two bytes instead of the
    // three of UTF-8, so the table's texts are converted first.
    const std::string text = platform::text::cp932(c.text);
    EXPECT_EQ(ParseDateTimeFnSW(&r, text.c_str(), c.dateLayout, c.timeLayout), c.result);
    EXPECT_EQ(shown(r), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ParseDateTimeFnSW, Parses, ::testing::ValuesIn(kParses), platform::testing::CaseName{});

// Kept apart from the table because shown() leaves the weekday out.
TEST(ParseDateTimeFnSW, SetsTheWeekdayOfTheParsedDate)
{
    DateTimeRec r = kReiwa;
    ASSERT_EQ(ParseDateTimeFnSW(&r, "2024/03/09", 1, 0), 0);
    // Saturday as 6 fits a week counted from Sunday as 0.
    EXPECT_EQ(r.weekday, 6);  // a Saturday
}

// The text itself is well formed, so the refusal comes from the codes alone. The answers belong to
// each function: -2 means an unknown code here for ParseSeparatedDateFnSW, but an invalid date for
// ParseDateTimeFnSW.
TEST(ParseDateFnSW, RefusesUnknownCodes)
{
    DateTimeRec r = kReiwa;
    EXPECT_EQ(ParseDateFnSW(&r, "2024/03/09", 3, 1, 1, 0), -3);
    EXPECT_EQ(ParseDateFnSW(&r, "2024/03/09", 0, 6, 1, 0), -3);
    EXPECT_EQ(ParseSeparatedDateFnSW(&r, "2024/03/09", 3, 1), -2);
    // One check behind all three calls is enough, as a write by any of them would stay in the
    // record.
    EXPECT_EQ(shown(r), shown(kReiwa));
}

// The last argument picks the separators: 0 for colons, 1 for the Japanese markers. Numbers that
// are left out become 0 instead of keeping the old time, so "7" turns 05:09:37 into 07:00:00, and
// the date is not touched.
TEST(ParseTimeFnSW, ReadsUpToThreeNumbers)
{
    DateTimeRec r = kReiwa;
    EXPECT_EQ(ParseTimeFnSW(&r, "7", 0), 0);
    EXPECT_EQ(shown(r), "2026-12-27 07:00:00");
    EXPECT_EQ(ParseTimeFnSW(&r, "7:08:09", 0), 0);
    EXPECT_EQ(shown(r), "2026-12-27 07:08:09");
    EXPECT_EQ(ParseTimeFnSW(&r, platform::text::cp932("7時8分9秒").c_str(), 1), 0);
    EXPECT_EQ(shown(r), "2026-12-27 07:08:09");
    EXPECT_EQ(ParseTimeFnSW(&r, "7-08", 0), -1);
    EXPECT_EQ(ParseTimeFnSW(&r, "123", 0), -1);
}

// The arguments are byte positions of the markers. A CP932 marker takes two bytes, so a distance
// of 2 leaves no room for a number: in "2024年月9日" the markers 年 and 月 stand at 4 and 6, and the
// text is refused.
TEST(CheckMarkerGapFnSW, WantsMoreThanTwoBytesBetweenMarkers)
{
    EXPECT_EQ(CheckMarkerGapFnSW(4, 7, 10), 0);
    EXPECT_EQ(CheckMarkerGapFnSW(4, 6, 10), -1);
    EXPECT_EQ(CheckMarkerGapFnSW(4, 7, 9), -1);
}

// The Japanese calendar's western date of an era year, counted in the era
// that holds the start date; an empty text when the calendar has no such
// day.
std::string icuEraDate(const DateTimeRec& start, int year, int month, int day)
{
    // ICU calls do nothing once this code holds a failure, so a chain of calls needs only one
    // check at its end.
    UErrorCode e = U_ZERO_ERROR;
    // createInstance takes ownership of the zone, while getGMT hands out a shared one, hence the
    // clone. Both calendars use GMT so that one instant falls on the same day in each.
    std::unique_ptr<icu::Calendar> japanese(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("ja_JP@calendar=japanese"), e));
    std::unique_ptr<icu::Calendar> western(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("en_US@calendar=gregorian"), e));
    // Must come before the first use of the calendars, which may be null after a failure.
    if (U_FAILURE(e)) return {};
    western->clear();
    // ICU counts months from 0, so 1 is taken off here and added again when the date is printed.
    western->set(start.year, start.month - 1, start.day);
    // Passing the start over as an instant lets the Japanese calendar itself name the era.
    japanese->setTime(western->getTime(e), e);
    const int era = japanese->get(UCAL_ERA, e);
    japanese->clear();
    // A lenient calendar would roll a missing day onward, such as 29 February of Heisei 2 (1990)
    // into 1 March. The strict one fails in getTime instead, and that failure becomes the empty
    // text.
    japanese->setLenient(false);
    japanese->set(UCAL_ERA, era);
    japanese->set(UCAL_YEAR, year);
    japanese->set(UCAL_MONTH, month - 1);
    japanese->set(UCAL_DATE, day);
    western->setTime(japanese->getTime(e), e);
    if (U_FAILURE(e)) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", western->get(UCAL_YEAR, e), western->get(UCAL_MONTH, e) + 1,
                  western->get(UCAL_DATE, e));
    return U_FAILURE(e) ? std::string() : text;
}

TEST(ParseDateTimeFnSW, EraYearsAgreeWithTheJapaneseCalendar)
{
    // Showa, Heisei with its last day, Reiwa with its first day, and later Reiwa dates. The
    // neighbours 2019-04-30 and 2019-05-01 catch an era change that is off by one day.
    const DateTimeRec starts[] = {rec(1988, 6, 1), rec(1990, 6, 1),   rec(2019, 4, 30),
                                  rec(2019, 5, 1), rec(2026, 12, 27), rec(2060, 1, 1)};
    struct EraDate {
        int year, month, day;
    };
    // Year 1 is tried on both sides of 1 May, where Reiwa begins. 29 February of year 2 exists in
    // Reiwa (2020) but not in Heisei (1990), and year 45 of Showa is 1970, the first year the
    // record takes.
    const EraDate dates[] = {{1, 5, 1}, {1, 1, 10}, {6, 3, 9}, {31, 4, 30}, {2, 2, 29}, {63, 12, 31}, {45, 7, 1}};
    // The loop reads an empty answer as a day that does not exist, so an ICU without this calendar
    // would otherwise look like a parser error.
    ASSERT_FALSE(icuEraDate(rec(2026, 1, 1), 1, 5, 1).empty()) << "ICU's Japanese calendar answers no date";
    for (const DateTimeRec& start : starts) {
        for (const EraDate& d : dates) {
            const std::string icu = icuEraDate(start, d.year, d.month, d.day);
            char text[48];
            std::snprintf(text, sizeof text, "%02d/%02d/%02d", d.year, d.month, d.day);
            // A fresh copy for each date, since a date parsed before could lie in another era and
            // change how the next year is counted.
            DateTimeRec r = start;
            const std::int16_t result = ParseDateTimeFnSW(&r, text, 17, 0);
            // The record's calendar starts in 1970: earlier days are no date,
            // as are days the Japanese calendar does not have.
            const std::string where = std::string(text) + " from " + shown(start);
            // Comparing texts works because the year comes first with four digits: "1969-12-31"
            // sorts before "1970", and "1970-01-01" behind it.
            if (icu.empty() || icu < "1970") {
                EXPECT_EQ(result, -2) << where;
            } else {
                ASSERT_EQ(result, 0) << where << " (ICU: " << icu << ")";
                EXPECT_EQ(shown(r).substr(0, 10), icu) << where;
            }
        }
    }
}

}  // namespace
}  // namespace printengine::testing

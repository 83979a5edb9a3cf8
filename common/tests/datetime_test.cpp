/*
 * Checks two functions for date and time texts: one answers whether a text has the parts that the
 * flags ask for, the other writes the parts it finds in a fixed form. Both read groups of digits,
 * and the flags say whether these are a date, a time or a date followed by a time. The check looks
 * at the shape of the text and not at the calendar.
 */
#include "platform/test_cases.h"
#include "support.h"

#include <cstring>

namespace {

struct CheckCase {
    const char* name;
    std::string text;
    // 0x100 expects a date, 0x200 a time and 0 both; 0x400 takes a compact date before the time.
    // So "20081231 10:20:30" passes with 0x400 and fails with 0, which reads the eight digits as
    // one value.
    std::uint16_t flags;
    int expected;
};
WMS_CASE_PRINTS_NAME(CheckCase)

const CheckCase kChecks[] = {
    {"date", "2008/12/31", 0x100, 1},
    {"date_missing_day", "2008/12", 0x100, 0},
    {"no_calendar_check", "2008/13/45", 0x100, 1},
    {"compact_date_text", "20081231", 0x100, 1},
    {"six_digit_date_text", "081231", 0x100, 1},
    {"dots_and_dashes", "2008.12-31", 0x100, 1},
    {"three_digit_month", "2008/123/1", 0x100, 0},
    {"time", "12:30:15", 0x200, 1},
    {"time_missing_second", "12:30", 0x200, 0},
    {"first_value_unchecked", "99:30:15", 0x200, 1},
    {"time_slash_is_no_separator", "12/30/15", 0x200, 0},
    {"date_and_time", "2008/12/31 10:20:30", 0, 1},
    {"compact_with_time", "20081231 10:20:30", 0x400, 1},
    {"compact_read_as_one_value", "20081231 10:20:30", 0, 0},
    {"letters_skipped", "2008/x/12/31", 0x100, 1},
    {"empty", "", 0x100, 0},
    {"only_separators", "//", 0x100, 0},
};

class DateChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DateChecks, Answer)
{
    EXPECT_EQ(ChkDateTimeFmtFnBL(GetParam().text.c_str(), GetParam().flags), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, DateChecks, ::testing::ValuesIn(kChecks), platform::testing::CaseName{});

struct ConvertCase {
    const char* name;
    std::string text;
    // In form, the high digit picks the date part: 0x10 year and month, 0x20 the year, 0x30 the
    // full date. The low digit picks the time: 1 hour and minute, 2 the hour, 3 all three. So 0x31
    // turns "20080105 9:5" into "2008/01/05 09:05".
    std::uint16_t flags, form;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(ConvertCase)

const ConvertCase kConversions[] = {
    {"full_date", "2008-1-5", 0x100, 0x30, "2008/01/05"},
    {"year_and_month", "2008-1-5", 0x100, 0x10, "2008/01"},
    {"year_only", "2008-1-5", 0x100, 0x20, "2008"},
    {"two_digit_year", "8.1.5", 0x100, 0x30, "08/01/05"},
    {"compact_with_time", "20080105 9:5", 0x400, 0x31, "2008/01/05 09:05"},
    {"compact_with_hour_only", "20080105 9:5", 0x400, 0x32, "2008/01/05 09"},
    {"compact_with_full_time", "20080105 9:5:7", 0x400, 0x33, "2008/01/05 09:05:07"},
    {"compact_not_first_is_skipped", "7 20080105", 0x400, 0x30, "07/00/00 00:00:00"},
    {"compact_without_flag", "080105", 0x100, 0x30, "08/01/05"},
    {"time_text", "9:5:7", 0x200, 0x03, "09:05:07"},
    {"time_text_short_form", "9:5:7", 0x200, 0x01, "09:05"},
    {"time_text_skips_compact", "123456 9", 0x200, 0x02, "09"},
};

class DateConversions : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(DateConversions, WriteTheFixedForm)
{
    const ConvertCase& c = GetParam();
    char result[64] = "untouched";
    ConvertDateTimeFmtFnV(c.text.c_str(), result, c.flags, c.form);
    EXPECT_EQ(std::string(result), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, DateConversions, ::testing::ValuesIn(kConversions), platform::testing::CaseName{});

TEST(DateConversion, NoPartsLeaveTheBufferAlone)
{
    // A text without digits writes not even a NUL, so the buffer has to hold something valid
    // before the call.
    char result[32] = "untouched";
    ConvertDateTimeFmtFnV("", result, 0x100, 0x30);
    EXPECT_STREQ(result, "untouched");
    ConvertDateTimeFmtFnV("/ /", result, 0x100, 0x30);
    EXPECT_STREQ(result, "untouched");
    ConvertDateTimeFmtFnV(nullptr, result, 0x100, 0x30);
    EXPECT_STREQ(result, "untouched");
}

TEST(DateConversion, LongTextsAreCutNotOverrun)
{
    // The call is not told the size of the buffer, so what it writes has to stay short however
    // long a group of digits is.
    std::string huge(5000, '1');
    char result[64] = "";
    ConvertDateTimeFmtFnV(huge.c_str(), result, 0x100, 0x30);
    EXPECT_LT(std::strlen(result), sizeof result);
    EXPECT_EQ(ChkDateTimeFmtFnBL(huge.c_str(), 0x100), 0);
}

}  // namespace

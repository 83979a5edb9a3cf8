/*
 * Checks platform::vb against tables of named cases, each run as a test of its own, and against
 * short lists of single calls. The tables pair an input with the exact result the screens rely on:
 * rounding, overflow, what counts as a number, and formatted text. The number format table is used
 * twice, once case by case and once in sequence, to show that no call depends on the one before.
 */
#include "platform/vb.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace platform::vb;

namespace {

struct Rounding {
    const char* name;
    double in;
    int expected;  // 99999: overflow
};
WMS_CASE_PRINTS_NAME(Rounding)

// CInt rounds half to even and overflows outside the 16-bit range.
const Rounding kCInt[] = {
    {"half_down_to_even", 2.5, 2},
    {"half_up_to_even", 3.5, 4},
    {"negative_half", -2.5, -2},
    {"below_half", 2.49, 2},
    {"max", 32767.4, 32767},
    {"max_rounds_over", 32767.5, 99999},
    {"min_half_to_even", -32768.5, -32768},
    {"below_min", -32769, 99999},
};

class VbCInt : public ::testing::TestWithParam<Rounding> {};

// A half goes to the even neighbour before the range is checked. 32767.5 lies between 32767 and
// 32768, becomes 32768 and overflows, while -32768.5 becomes -32768 and still fits.
TEST_P(VbCInt, RoundsHalfToEvenAndOverflows)
{
    const Rounding& c = GetParam();
    if (c.expected == 99999) {
        try {
            CInt(c.in);
            // Reached only when CInt did not raise; without it a missing overflow would pass
            // unnoticed.
            FAIL() << "no overflow";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), kOverflow);
            EXPECT_STREQ(e.what(), "オーバーフローしました。");
        }
    } else {
        EXPECT_EQ(CInt(c.in), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Vb, VbCInt, ::testing::ValuesIn(kCInt), platform::testing::CaseName{});

TEST(VbConversions, LongFixIntAndTexts)
{
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    // The half rounds to the even 2147483648, one above the largest 32-bit value, while
    // 2147483647.4 above rounds down and fits.
    EXPECT_THROW(CLng(2147483647.5), VbError);
    EXPECT_EQ(CLng(-0.5), 0);
    EXPECT_EQ(Fix(-2.7), -2);
    // Int and Fix differ only below zero: -2.7 gives -3 here and -2 with Fix.
    EXPECT_EQ(Int(-2.7), -3);
    EXPECT_EQ(Fix(2.7), 2);
    // The text form takes the blanks and the thousands separator that IsNumeric accepts.
    EXPECT_EQ(CInt(" 1,234 "), 1234);
    try {
        CInt("12abc");
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), kTypeMismatch);
    }
}

struct Numeric {
    const char* name;
    std::string text;
    bool numeric;
    // What Val gives, also for texts that are not numeric; it can differ from CDbl's number.
    double val;
};
WMS_CASE_PRINTS_NAME(Numeric)

const Numeric kNumeric[] = {
    {"digits", "12", true, 12},
    {"blanks_around", " 12 ", true, 12},
    {"thousands", "1,000", true, 1},  // Val stops at the comma
    {"exponent", "1.5e2", true, 150},
    {"hex", "&H1F", true, 31},
    {"hex_16_bit_negative", "&HFFFF", true, -1},
    {"octal", "&O17", true, 15},
    {"negative_decimal", "-3.75", true, -3.75},
    {"trailing_letters", "12abc", false, 12},
    {"blanks_inside", " 1 2 3", false, 123},
    {"letters", "abc", false, 0},
    {"empty", "", false, 0},
    {"sign_only", "-", false, 0},
    {"point_only", ".", false, 0},
    {"two_points", "1.2.3", false, 1.2},
};

class VbNumeric : public ::testing::TestWithParam<Numeric> {};

// The two readings disagree on purpose. "1,000" is numeric, yet Val stops at the comma and gives
// 1; " 1 2 3" is not numeric, yet Val skips the blanks and gives 123. "&HFFFF" is read as a signed
// 16-bit value, hence -1.
TEST_P(VbNumeric, IsNumericAndVal)
{
    const Numeric& c = GetParam();
    EXPECT_EQ(IsNumeric(c.text), c.numeric);
    EXPECT_DOUBLE_EQ(Val(c.text), c.val);
    // The one read gives what the two do: nothing where IsNumeric refuses,
    // else CDbl's number.
    const std::optional<double> once = NumericValue(c.text);
    // An assertion, so that the comparison below runs only when both agree that there is a number.
    ASSERT_EQ(once.has_value(), c.numeric);
    if (once) {
        EXPECT_EQ(*once, CDbl(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(Vb, VbNumeric, ::testing::ValuesIn(kNumeric), platform::testing::CaseName{});

// CDbl reads a whole decimal text as the nearest double, whatever its
// sign, point or exponent looks like; one too large for a double is
// infinite.
TEST(VbCDbl, ReadsEveryFormOfADecimalText)
{
    // D marks an exponent as E does, so "1D3" is 1000. The last text needs all of its digits: read
    // as 0.3 it would be a different double.
    const std::pair<const char*, double> kTexts[] = {
        {"+2.5", 2.5},     {"5.", 5},        {".5", 0.5},         {"-0.1", -0.1},   {"1,234.5", 1234.5},
        {"1D3", 1000},     {"2.5E-3", 0.0025}, {"5000.25", 5000.25}, {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL},
        {"0.30000000000000004", 0.30000000000000004},
    };
    // EXPECT_EQ and not EXPECT_DOUBLE_EQ, which would let a neighbouring double pass.
    for (const auto& [text, value] : kTexts) EXPECT_EQ(CDbl(text), value) << text;
}

struct NumberFormat {
    const char* name;
    double value;
    std::string pattern;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(NumberFormat)

const NumberFormat kFormats[] = {
    {"thousands_two_decimals", 1234.5, "#,##0.00", "1,234.50"},
    {"zero_with_zero_place", 0, "#,##0", "0"},
    {"half_away_point_five", 0.5, "0", "1"},
    {"half_away_two_point_five", 2.5, "0", "3"},
    {"as_written_1_005", 1.005, "0.00", "1.01"},
    {"negative_thousands", -1234.567, "#,##0.0", "-1,234.6"},
    {"leading_zeros", 5, "000", "005"},
    {"optional_decimals_keep_point", 1, "#.##", "1."},
    {"optional_decimals", 1.5, "0.##", "1.5"},
    {"zero_hash_is_empty", 0, "#", ""},
    {"negative_section", -5, "0;(0)", "(5)"},
    {"zero_section", 0, "0.0;-0.0;zero", "zero"},
    {"percent", 0.123, "0.0%", "12.3%"},
    {"millions", 1234567, "#,##0", "1,234,567"},
    {"negative_rounds_to_zero", -0.001, "0.00", "0.00"},
    {"carry", 9.996, "0.00", "10.00"},
    {"literal_prefix", 7, "\"No.\"000", "No.007"},
    {"big", 123456789012.0, "0", "123456789012"},
    {"literal_inside_places", 1234567, "000-0000", "123-4567"},
    {"literal_inside_short_number", 42, "000-0000", "000-0042"},
};

class VbFormat : public ::testing::TestWithParam<NumberFormat> {};

// Format rounds a half away from zero, so 2.5 gives "3" where CInt gives 2. Digits fill the places
// from the right around literals: 42 in "000-0000" becomes "000-0042". A value that rounds to zero
// loses its sign, and 9.996 carries into a new digit as "10.00".
TEST_P(VbFormat, NumberPatterns)
{
    const NumberFormat& c = GetParam();
    EXPECT_EQ(Format(c.value, c.pattern), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Vb, VbFormat, ::testing::ValuesIn(kFormats), platform::testing::CaseName{});

// A grid formats column after column: each value comes out in its own
// pattern, whatever pattern came before it, and a pattern used again
// gives what it gave the first time.
TEST(VbFormatInTurns, EachValueTakesItsOwnPattern)
{
    // Two passes over the whole table: each pattern comes back after all the others have been
    // used.
    for (int round = 0; round < 2; ++round)
        for (const NumberFormat& c : kFormats) EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.name;
    // Here the same pattern is used twice in a row, the case the passes above do not reach.
    for (const NumberFormat& c : kFormats) {
        EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.name;
        EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.name << " again";
    }
}

TEST(VbRound, HalfAwayOnTheWrittenNumber)
{
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00.
    EXPECT_DOUBLE_EQ(RoundHalfAway(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(RoundHalfAway(-2.5, 0), -3);
    // The sum comes out slightly above 1.2 in binary; rounding to one decimal removes that
    // remainder.
    EXPECT_DOUBLE_EQ(RoundHalfAway(0.4 + 0.4 + 0.4, 1), 1.2);
    EXPECT_DOUBLE_EQ(RoundHalfAway(123.456, 0), 123);
}

struct DateFormat {
    const char* name;
    std::string pattern;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(DateFormat)

// 31 January 2024 was a Wednesday.
const DateFormat kDates[] = {
    {"slashes_and_nn", "yyyy/mm/dd hh:nn:ss", "2024/01/31 09:05:07"},
    {"mm_after_hh_is_minutes", "yyyy-mm-dd hh:mm:ss", "2024-01-31 09:05:07"},
    {"short_month_day", "m/d", "1/31"},
    {"two_digit_year", "yymmdd", "240131"},
    {"japanese_weekday", "aaa", "水"},
    {"japanese_weekday_long", "aaaa", "水曜日"},
    {"english_weekday", "ddd dddd", "Wed Wednesday"},
    {"short_time", "h:m", "9:5"},
    {"quoted_literal", "yyyy\"年\"m\"月\"d\"日\"", "2024年1月31日"},
    {"escaped", "hh\\h", "09h"},
};

class VbDateFormat : public ::testing::TestWithParam<DateFormat> {};

// "mm" is the month after "yyyy/" but the minutes after "hh:", so one pattern can hold both. The
// backslash in the last case makes the second h a literal, giving "09h".
TEST_P(VbDateFormat, DatePatterns)
{
    // Month 1 and minute 5 differ, so an m taken for the wrong one shows in the result.
    DateTime t{2024, 1, 31, 9, 5, 7};
    EXPECT_EQ(Format(t, GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Vb, VbDateFormat, ::testing::ValuesIn(kDates), platform::testing::CaseName{});

// 1900 is divisible by 100 but not by 400 and has no 29 February; 2000 is divisible by 400 and has
// one.
TEST(VbDates, Validity)
{
    EXPECT_TRUE(isValidDate(2024, 2, 29));
    EXPECT_FALSE(isValidDate(2023, 2, 29));
    EXPECT_FALSE(isValidDate(1900, 2, 29));
    EXPECT_TRUE(isValidDate(2000, 2, 29));
    EXPECT_FALSE(isValidDate(2024, 4, 31));
    EXPECT_FALSE(isValidDate(2024, 13, 1));
}

// A count or start beyond the end is cut to what is there, but a start of 0 raises because Mid
// counts from 1. LenB counts CP932 bytes: two for each of the three kanji and one for "a" make 7,
// and half-width katakana take one each.
TEST(VbCharacters, CountCharactersNotBytes)
{
    EXPECT_EQ(Len("日本語"), 3u);
    EXPECT_EQ(Left("日本語", 2), "日本");
    EXPECT_EQ(Left("日本語", 9), "日本語");
    EXPECT_EQ(Right("日本語", 1), "語");
    EXPECT_EQ(Mid("日本語", 2), "本語");
    EXPECT_EQ(Mid("日本語", 2, 1), "本");
    EXPECT_EQ(Mid("日本語", 5), "");
    EXPECT_THROW(Mid("abc", 0), VbError);
    EXPECT_EQ(LenB("日本語a"), 7u);
    EXPECT_EQ(LenB("ｱｲ"), 2u);
    EXPECT_EQ(Trim("  a b  "), "a b");
}

}  // namespace

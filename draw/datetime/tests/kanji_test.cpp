// Kanji numerals to and from digit texts.
#include "draw/datetime.h"
#include "platform/test_cases.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using datetime_test::sjis;

// One row type serves both directions: DigitsToKanji feeds digits and expects kanji, KanjiToDigits
// the reverse. The kanji pass through sjis() first because the functions under test work on CP932
// bytes.
struct NumeralCase {
    const char* name;
    const char* digits;
    const char* kanji;  // UTF-8
};
WMS_CASE_PRINTS_NAME(NumeralCase)

const NumeralCase kNumerals[] = {
    {"tens_and_units", "24", "二十四"},     {"whole_tens", "30", "三十"}, {"ten", "10", "十"},
    {"ten_and_units", "15", "十五"},        {"leading_zero", "05", "五"}, {"zero_zero", "00", "〇"},
    {"digit_by_digit", "2004", "二〇〇四"}, {"one_digit", "7", "七"},     {"three_digits", "120", "一二〇"},
};

class DigitsToKanji : public ::testing::TestWithParam<NumeralCase> {};

TEST_P(DigitsToKanji, WritesNumerals)
{
    char out[64];
    // Filled with non-zero bytes so that the terminator has to come from the call.
    std::memset(out, 'x', sizeof out);
    const std::string expected = sjis(GetParam().kanji);
    // The result counts bytes without the terminator: "24" becomes three double-byte characters,
    // so 6.
    EXPECT_EQ(XferDigitToKanjiExFnUW(out, GetParam().digits, 128), expected.size());
    EXPECT_EQ(std::string(out), expected);
}

INSTANTIATE_TEST_SUITE_P(XferDigitToKanjiExFnUW, DigitsToKanji, ::testing::ValuesIn(kNumerals),
                         platform::testing::CaseName{});

// The way back gives the digits the tens form came from.
const NumeralCase kBack[] = {
    {"tens_and_units", "24", "二十四"}, {"whole_tens", "20", "二十"},           {"ten_and_units", "15", "十五"},
    {"ten_alone", "10", "十"},          {"digit_by_digit", "2004", "二〇〇四"},
};

// Runs on kBack, which leaves out numerals that lost a digit on the way: 五 written from "05" no
// longer shows the zero.
class KanjiToDigits : public ::testing::TestWithParam<NumeralCase> {};

TEST_P(KanjiToDigits, WritesDigits)
{
    char out[64];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(XferKanjiToDigitFnBL(sjis(GetParam().kanji).c_str(), out), 1);
    EXPECT_STREQ(out, GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(XferKanjiToDigitFnBL, KanjiToDigits, ::testing::ValuesIn(kBack),
                         platform::testing::CaseName{});

// A result of 1 means a numeral was replaced, 0 that the text came through unchanged.
TEST(XferKanjiToDigitFnBL, CopiesOtherText)
{
    char out[64];
    EXPECT_EQ(XferKanjiToDigitFnBL("2004/5", out), 0);
    EXPECT_STREQ(out, "2004/5");
    // 令和 is copied and 六 shrinks to one byte, so 6 bytes become 5.
    EXPECT_EQ(XferKanjiToDigitFnBL(sjis("令和六").c_str(), out), 1);
    EXPECT_EQ(std::string(out), sjis("令和") + "6");
    // The second byte of ａ (0x82 0x81) and the Z after it look like 〇
    // (0x81 0x5A); they are a letter and a Z, not a numeral.
    EXPECT_EQ(XferKanjiToDigitFnBL(sjis("ａZ").c_str(), out), 0);
    EXPECT_EQ(std::string(out), sjis("ａZ"));
}

// Not even a terminator is written for empty input, so the buffer keeps what the caller put there.
TEST(XferKanjiToDigitFnBL, LeavesTheOutputForAnEmptyText)
{
    char out[4] = "abc";
    EXPECT_EQ(XferKanjiToDigitFnBL("", out), 0);
    EXPECT_STREQ(out, "abc");
}

// The short form has to match the Ex form called with 1 as its third argument.
TEST(XferDigitToKanjiFnUW, UsesTheSystemCharacterSet)
{
    char a[32], b[32];
    XferDigitToKanjiFnUW(a, "24");
    XferDigitToKanjiExFnUW(b, "24", 1);
    EXPECT_STREQ(a, b);
}

}  // namespace

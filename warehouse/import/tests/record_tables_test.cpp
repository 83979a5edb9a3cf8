// The record tables' conversions and checks: quotes of a field value, the
// padding of a code, and the failure texts of each test.
#include "warehouse/import/record_tables.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace hostimport {
namespace {

// Checks by example how one field of a host line is cleaned, tested and reported. The quote cases
// run as a table through a parameterised test, and the conversion, the failure texts and the
// checks follow as plain tests. No test leaves state behind for another, so a case can be added on
// its own.
struct QuoteCase {
    std::string name, value, stripped;
};
WMS_CASE_PRINTS_NAME(QuoteCase)

class StripQuotesTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(StripQuotesTest, PairsBecomeOneAndTheOuterQuotesGo)
{
    // StripQuotes changes the string it is given as well as returning the result, so it gets a
    // copy and both are compared.
    std::string value = GetParam().value;
    EXPECT_EQ(StripQuotes(value), GetParam().stripped);
    EXPECT_EQ(value, GetParam().stripped);
}

// Pairs shrink before the outer quotes go: four quotes become two, and those two are then the
// outer ones, which leaves nothing.
const QuoteCase kQuoteCases[] = {
    {"Plain", "abc", "abc"},
    {"Quoted", "\"abc\"", "abc"},
    {"QuotedDoubleByte", "\"東\"", "東"},
    {"DoubledInside", "ab\"\"c", "ab\"c"},
    {"FourQuotesAreEmpty", "\"\"\"\"", ""},
    {"OpeningQuoteOfTwoCharacters", "\"a", ""},
    {"OpeningQuoteOfThree", "\"ab", "ab"},
    {"ClosingQuote", "a\"", "a"},
    {"LoneQuote", "\"", ""},
    {"Empty", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Values, StripQuotesTest, ::testing::ValuesIn(kQuoteCases), platform::testing::CaseName{});

TEST(RecordTables, FieldsAreUnquotedTrimmedAndPadded)
{
    EXPECT_EQ(ConvertedField(" \"1\" ", true, 2), "01");
    // A blank field stays empty; it is not padded to six zeros.
    EXPECT_EQ(ConvertedField("  ", true, 6), "");
    EXPECT_EQ(ConvertedField("A1", false, 6), "A1");
    // With the flag false the outer blanks still go but the quotes stay.
    EXPECT_EQ(ConvertedField(" \"x\" ", false, 0), "\"x\"");
}

TEST(RecordTables, FailureTextsEndInTheirTail)
{
    EXPECT_EQ(CheckFailureText("棚番", "X", CheckTail::LengthError), "棚番[X]の長さエラー；");
    EXPECT_EQ(CheckFailureText("備考", "X", CheckTail::Over), "備考[X]の長さはオーバーしました！；");
    EXPECT_EQ(CheckFailureText("在庫数", "X", CheckTail::Error), "在庫数[X]エラー；");
    // Far beyond its column a value is quoted cut at the column's width,
    // a double-byte character whole, and marked.
    EXPECT_EQ(CheckFailureText("備考", std::string(100, 'x'), CheckTail::Over, 80),
              "備考[" + std::string(80, 'x') + "…]の長さはオーバーしました！；");
    EXPECT_EQ(CheckFailureText("名称", "あ" + std::string(1 << 20, 'x'), CheckTail::Over, ColumnBytes(CheckTest::MaxChars, 1)),
              "名称[あ" + std::string(62, 'x') + "…]の長さはオーバーしました！；");
    EXPECT_TRUE(PassesCheck(CheckTest::EmptyOrNumeric, 0, ""));
    EXPECT_TRUE(PassesCheck(CheckTest::EmptyOrNumeric, 0, "-12.5"));
    EXPECT_FALSE(PassesCheck(CheckTest::EmptyOrNumeric, 0, "12a"));
    EXPECT_TRUE(PassesCheck(CheckTest::MaxBytes, 4, "東京"));
    // 東京 fills the 4 bytes, so the a is a fifth; MaxChars below counts the same text as 3.
    EXPECT_FALSE(PassesCheck(CheckTest::MaxBytes, 4, "東京a"));
    EXPECT_TRUE(PassesCheck(CheckTest::MaxChars, 3, "東京a"));
    EXPECT_FALSE(PassesCheck(CheckTest::MaxChars, 2, "東京a"));
    EXPECT_TRUE(PassesCheck(CheckTest::ExactBytes, 2, "01"));
    EXPECT_FALSE(PassesCheck(CheckTest::ExactBytes, 2, "1"));
    EXPECT_FALSE(PassesCheck(CheckTest::ExactBytes, 2, ""));
    // The nearest whole number, a half to the even one.
    EXPECT_FALSE(PassesCheck(CheckTest::WholeUpTo, 9, "9.5"));
    EXPECT_TRUE(PassesCheck(CheckTest::WholeUpTo, 9, "8.5"));
    EXPECT_TRUE(PassesCheck(CheckTest::WholeUpTo, 9, "-0.5"));
    // -0.5 rounds to 0 and passes, -0.6 rounds to -1 and falls below the range.
    EXPECT_FALSE(PassesCheck(CheckTest::WholeUpTo, 9, "-0.6"));
    EXPECT_FALSE(PassesCheck(CheckTest::WholeUpTo, 9, ""));
}

}  // namespace
}  // namespace hostimport

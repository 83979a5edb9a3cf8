/*
 * Drives TextCal through two tables of expressions that share one parameterised test: kEvaluated
 * must return 1 with the listed value, kRefused must return 0 and leave 0 behind. Separate tests
 * then cover what a table row cannot express: the length limit, null arguments and the process
 * locale. TextCal keeps no result between calls, so the cases can run in any order; the locale
 * test alone changes process-wide state and puts it back.
 */
#include "calc/yvcalc.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct Case {
    const char* name;
    std::string expression;
    int result;    // what TextCal returns
    double value;  // the value stored when it returns 1
};
WMS_CASE_PRINTS_NAME(Case)

// Values are those of IEEE doubles, worked by hand or, for the inexact ones,
// by Python's float arithmetic.
const Case kEvaluated[] = {
    {"precedence", "1+2*3", 1, 7},
    {"parentheses", "(1+2)*3", 1, 9},
    {"division", "10/4", 1, 2.5},
    {"minus_left_assoc", "2-3-4", 1, -5},
    {"division_left_assoc", "8/2/2", 1, 2},
    {"negation_binds_to_operand", "-2+3", 1, 1},
    {"negated_group", "-(2+3)", 1, -5},
    {"negated_right_operand", "2*-3", 1, -6},
    {"negated_after_star", "3*-2", 1, -6},
    {"double_negation", "--2", 1, 2},
    {"minus_minus", "2--3", 1, 5},
    {"negation_before_product", "-2*3+1", 1, -5},
    {"exponent", "1.5e3", 1, 1500},
    {"negative_exponent", "1e-2", 1, 0.01},
    {"signed_upper_exponent", "1E+2", 1, 100},
    {"exponent_without_digits", "1e", 1, 1},
    {"trailing_point", "3.", 1, 3},
    {"blanks_around_numbers", " 12 + 3 ", 1, 15},
    {"blanks_inside_parentheses", "( 1 + 2 )*3", 1, 9},
    {"blank_after_minus", "- 2", 1, -2},
    {"inexact_sum", "0.1+0.2", 1, 0.30000000000000004},
    {"inexact_product", "1.1*3", 1, 3.3000000000000003},
    {"thirds", "7/3", 1, 2.3333333333333335},
    {"mixed", "-1.5e3/4+2", 1, -373},
    {"near_double_max", "1e308*1.5", 1, 1.5e308},
    {"zero_numerator", "0/5", 1, 0},
};

// The expected value is 0 throughout because TextCal clears *result before it parses. The last two
// rows show why a fault has to stick: 1/(1e308*10) ends as 1/inf = 0, a finite value, so only the
// Overflow recorded at the inner product refuses it.
const Case kRefused[] = {
    {"two_points", "1.2.3", 0, 0},
    {"leading_point", ".5", 0, 0},
    {"blank_after_parenthesis", "(1+2) *3", 0, 0},
    {"blank_after_inner_parenthesis", "((1) )", 0, 0},
    {"division_by_zero", "5/0", 0, 0},
    {"division_by_zero_expression", "1/(2-2)", 0, 0},
    {"division_by_negative_zero", "1/-0", 0, 0},
    {"power_not_evaluated", "2^3", 0, 0},
    {"less_not_evaluated", "1<2", 0, 0},
    {"greater_not_evaluated", "2>1", 0, 0},
    {"not_not_evaluated", "!1", 0, 0},
    {"bars_not_evaluated", "|1-2|", 0, 0},
    {"empty", "", 0, 0},
    {"blanks_only", "   ", 0, 0},
    {"missing_operand", "1+", 0, 0},
    {"missing_parenthesis", "(1+2", 0, 0},
    {"missing_bar", "|1", 0, 0},
    {"two_numbers", "1 2", 0, 0},
    {"letters", "a+1", 0, 0},
    {"trailing_characters", "3x", 0, 0},
    {"second_exponent", "2e3e4", 0, 0},
    {"literal_overflow", "1e999", 0, 0},
    {"product_overflow", "1e308*10", 0, 0},
    {"overflow_hidden_by_division", "1/(1e308*10)", 0, 0},
    {"overflow_cancelled", "1e308*10-1e308*10", 0, 0},
};

class TextCalCases : public ::testing::TestWithParam<Case> {};

TEST_P(TextCalCases, GivesTheResultAndValue)
{
    const Case& c = GetParam();
    // No row expects 123, so a call that left the result untouched would fail the comparison in
    // both tables.
    double value = 123.0;
    EXPECT_EQ(TextCal(c.expression.c_str(), &value), c.result);
    EXPECT_DOUBLE_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Evaluated, TextCalCases, ::testing::ValuesIn(kEvaluated), platform::testing::CaseName{});
INSTANTIATE_TEST_SUITE_P(Refused, TextCalCases, ::testing::ValuesIn(kRefused), platform::testing::CaseName{});

// "1+1+...+1" of the given length; an even length ends in "10".
std::string sumOfOnes(std::size_t characters)
{
    std::string text = "1";
    while (text.size() + 2 <= characters) text += "+1";
    // For 200 the loop stops at 199 characters, since another "+1" would make 201, and the "0"
    // turns the last 1 into 10.
    if (text.size() < characters) text += "0";
    return text;
}

TEST(TextCal, AcceptsUpTo199Characters)
{
    const std::string longest = sumOfOnes(199);
    ASSERT_EQ(longest.size(), 199u);
    double value = 0;
    EXPECT_EQ(TextCal(longest.c_str(), &value), 1);
    EXPECT_DOUBLE_EQ(value, 100);  // 100 ones

    // Still a well-formed sum (99 ones and a 10, 109 in all), so its length is the only ground for
    // refusing it.
    const std::string tooLong = sumOfOnes(200);
    ASSERT_EQ(tooLong.size(), 200u);
    // Starts from a nonzero value so that the clearing of *result shows.
    value = 5;
    EXPECT_EQ(TextCal(tooLong.c_str(), &value), 0);
    EXPECT_EQ(value, 0);
}

TEST(TextCal, RefusesNullArguments)
{
    double value = 5;
    EXPECT_EQ(TextCal(nullptr, &value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(TextCal("1+1", nullptr), 0);
}

TEST(TextCal, ReadsThePointWhateverTheLocale)
{
    // A program may run under a locale whose decimal mark is a comma.
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!set) set = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    double value = 0;
    EXPECT_EQ(TextCal("2.5*2", &value), 1);
    EXPECT_DOUBLE_EQ(value, 5);
    // Restored before the skip below, because GTEST_SKIP returns from the test and later tests
    // would inherit the comma locale.
    std::setlocale(LC_NUMERIC, "C");
    if (!set) GTEST_SKIP() << "no locale with a decimal comma is installed";
}

}  // namespace

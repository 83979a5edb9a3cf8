// Check digits: the shared rules, the price and inner check digits of the
// 13-digit codes, and the checks of the symbologies that have their own.
#include "draw/barcode.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace draw::barcode {
namespace {

std::vector<uint8_t> digits(std::string_view s)
{
    std::vector<uint8_t> v;
    for (char c : s) v.push_back(static_cast<uint8_t>(c - '0'));
    return v;
}

struct Rule {
    const char* name;
    int mode;
    std::vector<uint8_t> values;
    uint16_t expected;
};
WMS_CASE_PRINTS_NAME(Rule)

const Rule kRules[] = {
    // GS1 modulo 10: the EAN-13 of the worked example, and UPC-A 036000291452.
    {"gs1_ean13", 1, digits("490123456789"), 4},
    {"gs1_upca", 1, digits("03600029145"), 2},
    {"gs1_result_zero", 1, digits("1234567"), 0},
    {"gs1_no_values", 1, {}, 0},
    {"sum_mod7", 2, {1, 2, 3, 4, 5}, 1},
    // Luhn: the standard example 7992739871 with check digit 3.
    {"luhn", 3, digits("7992739871"), 3},
    {"luhn_doubles_over_nine", 3, digits("9"), 1},
    {"weights_1_2_from_left", 4, {1, 2, 3, 4, 5}, 1},
    {"weights_from_left_not_right", 4, {1, 2, 3, 4}, 6},
    {"mode_5_has_no_rule", 5, {1, 2, 3}, kNoCheckDigit},
    {"mode_0_has_no_rule", 0, {1, 2, 3}, kNoCheckDigit},
    // 3000 × 43 = 129000 wraps to 63464 in 16 bits: 63464 mod 7 = 2 (not 4).
    {"sum_wraps_at_16_bits", 2, std::vector<uint8_t>(3000, 43), 2},
};

class CheckDigitRules : public ::testing::TestWithParam<Rule> {};

TEST_P(CheckDigitRules, GiveTheRulesValue)
{
    const Rule& c = GetParam();
    EXPECT_EQ(CheckDigit(c.mode, c.values), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Barcode, CheckDigitRules, ::testing::ValuesIn(kRules), platform::testing::CaseName{});

struct Inner {
    const char* name;
    uint8_t type;
    std::string data;
    char inner;
    char check;
};
WMS_CASE_PRINTS_NAME(Inner)

// Price check digits of the GS1 worked examples (price 2875 gives 9, price
// 14685 gives 6); the inner check digit by its rule: S = 3 × the odd
// positions + the even ones, r = S mod 10, r up to 5 else 10 − r.
const Inner kInner[] = {
    {"price4_2875", 6, "20123452875", '9', '6'},      {"price4_zeros", 6, "20000000000", '0', '8'},
    {"price5_14685", 7, "20123414685", '6', '2'},     {"price5_middle_weight_zero", 7, "20000000000", '0', '8'},
    {"inner_r_above_5", 13, "11111123456", '2', '2'}, {"inner_r_up_to_5", 13, "12345683456", '3', '0'},
};

class InnerDigits : public ::testing::TestWithParam<Inner> {};

TEST_P(InnerDigits, TakeTheirPlaceInTheSymbolAndText)
{
    const Inner& c = GetParam();
    const EncodeResult r = encode({.type = c.type, .flags = flags::kCheckDigit, .text = c.data});
    ASSERT_TRUE(r.encoded()) << refusalText(r.refusal);
    EXPECT_EQ(r.symbol.innerDigit, c.inner);
    EXPECT_EQ(r.symbol.checkChar, c.check);
    const size_t at = c.type == 7 ? 6 : 7;
    std::string expected = c.data;
    expected.insert(expected.begin() + static_cast<long>(at), c.inner);
    EXPECT_EQ(r.symbol.text, expected + c.check);
}

INSTANTIATE_TEST_SUITE_P(Barcode, InnerDigits, ::testing::ValuesIn(kInner), platform::testing::CaseName{});

struct OwnCheck {
    const char* name;
    uint8_t type;
    uint8_t mode;
    std::string data;
    char check;
};
WMS_CASE_PRINTS_NAME(OwnCheck)

const OwnCheck kOwnChecks[] = {
    // Code 39 modulo 43: A B C are 10 11 12, sum 33 = "X".
    {"code39_mod43", 0, 0, "ABC", 'X'},
    {"code39_value_38_is_space", 0, 0, "W6", ' '},
    {"code39_value_39_is_dollar", 0, 0, "W7", '$'},
    {"code39_mode_1", 0, 1, "12345", '7'},
    // NW-7 modulo 16 with the default start A (16): (16 − 26 mod 16) mod 16.
    {"nw7_mod16", 5, 0, "1234", '6'},
    {"nw7_mod16_with_stop", 5, 0, "A12B34", ':'},
    {"nw7_mode_3", 5, 3, "1234", '4'},
    {"ean13_mode_2", 3, 2, "490123456789", '2'},
    {"itf_mode_4", 1, 4, "12345", '1'},
};

class OwnChecks : public ::testing::TestWithParam<OwnCheck> {};

TEST_P(OwnChecks, GiveTheCheckCharacter)
{
    const OwnCheck& c = GetParam();
    const EncodeResult r = encode({.type = c.type, .flags = flags::kCheckDigit, .checkMode = c.mode, .text = c.data});
    ASSERT_TRUE(r.encoded()) << refusalText(r.refusal);
    EXPECT_EQ(r.symbol.checkChar, c.check);
}

INSTANTIATE_TEST_SUITE_P(Barcode, OwnChecks, ::testing::ValuesIn(kOwnChecks), platform::testing::CaseName{});

TEST(CustomerBarcodeCheck, ValueTenDrawsTheHyphen)
{
    // 1+2+3+4+5+2+0 = 17 and 13 fillers of 14 = 182: 199 mod 19 = 9, check 10.
    const EncodeResult r = encode({.type = 10, .flags = flags::kCheckDigit, .text = "1234520"});
    ASSERT_TRUE(r.encoded());
    ASSERT_EQ(r.symbol.symbols.size(), 23u);
    EXPECT_EQ(r.symbol.symbols[21], 10);
}

TEST(CustomerBarcodeCheck, IsWrittenWithoutTheCheckBitToo)
{
    // 28 + 182 = 210, 210 mod 19 = 1: check 18 (CC8).
    const EncodeResult r = encode({.type = 10, .text = "1234567"});
    ASSERT_TRUE(r.encoded());
    ASSERT_EQ(r.symbol.symbols.size(), 23u);
    EXPECT_EQ(r.symbol.symbols[21], 18);
}

TEST(GivenCheckDigit, WrongOneIsDrawnWithAWarning)
{
    const EncodeResult wrong = encode({.type = 3, .text = "4901234567890"});
    ASSERT_TRUE(wrong.encoded());
    EXPECT_TRUE(wrong.symbol.givenCheckDigitWrong);
    EXPECT_EQ(wrong.symbol.text, "4901234567890");
    const EncodeResult right = encode({.type = 14, .text = "6543217"});
    ASSERT_TRUE(right.encoded());
    EXPECT_FALSE(right.symbol.givenCheckDigitWrong);
}

}  // namespace
}  // namespace draw::barcode

// Computed and function fields by the examples of their rules; check
// digits against values computed by python3-stdnum and zint.
#include "compose_fixture.h"

#include "computed.h"

#include <cstring>

namespace printengine::testing {
namespace {

// Copies the double's bytes as they lie in memory. The record must already reach at + 8, since
// memcpy does not lengthen a string; copying also spares the field any alignment, as offset 132 is
// no multiple of 8.
void putReal(std::string& record, std::size_t at, double value)
{
    std::memcpy(record.data() + at, &value, sizeof value);
}

// A compute object printed as it comes out (number style set) unless
// zeroFilled.
lt::Object compute(std::uint16_t width, int operation, std::uint8_t decimals, std::uint8_t rounding,
                   bool zeroFilled = false)
{
    lt::Object o = object(8, 0x80, width, 272);
    // The operation sits from bit 13 up, beside bit 2, which switches zero filling off: a division
    // (3) printed as it comes out gives 3 << 13 | 4 = 0x6004. The cases use 0 to add, 2 to
    // multiply, 3 to divide, 4 for the remainder and 5 for the power.
    lt::put32(o.record, 0, static_cast<std::uint32_t>(operation << 13) | (zeroFilled ? 0 : 0x4));
    o.record[69] = static_cast<char>(decimals);
    // Rounding 0 takes 3.5 to 4 and 1 cuts it to 3; 2 goes away from zero, so -3.5 becomes -4.
    o.record[70] = static_cast<char>(rounding);
    return o;
}

// The operand at 132 is the left one: 7 and 2 under division give 3.5. An operand that fromObjects
// takes from an object passes over its constant.
lt::Object constants(lt::Object o, double a, double b)
{
    putReal(o.record, 132, a);
    putReal(o.record, 140, b);
    return o;
}

// Byte 74 makes the object go by its text, so the operation 0 that the cases pass to compute does
// not mean addition here. In the text, #n stands for the value of object n, counted from 1; at
// most 249 characters are stored.
lt::Object expression(lt::Object o, const std::string& text)
{
    o.record[74] = 1;
    lt::putText(o.record, 148, text.substr(0, 249));
    return o;
}

struct ComputeCase {
    const char* name;
    lt::Object object;
    std::string operand;  // the value of object 1
    std::string expected;
    // Message boxes expected; at 0 a case also checks that marks such as #### come without one.
    std::size_t boxes = 0;
};

class Compute : public ComposeTest, public ::testing::WithParamInterface<ComputeCase> {};

TEST_P(Compute, GivesTheRoundedValue)
{
    const ComputeCase& c = GetParam();
    load({input(20), c.object});
    set(0, c.operand);
    // Leaves a stale value in the target, so that a case expecting an empty string passes only if
    // composing cleared the object.
    std::memcpy(objectValue(1), "OLD", 4);
    ComposeLabelDataFnSW(1);
    EXPECT_EQ(value(1), c.expected);
    EXPECT_EQ(boxesShown(), c.boxes);
}

lt::Object fromObjects(lt::Object o, std::uint8_t which, std::uint8_t emptyAsZero = 0)
{
    o.record[71] = static_cast<char>(which);
    // With this byte set an empty operand counts as 0, so empty plus 5 gives 5; if both operands
    // are empty, the target is cleared all the same.
    o.record[72] = static_cast<char>(emptyAsZero);
    lt::put16(o.record, 128, 1);
    lt::put16(o.record, 130, 1);
    return o;
}

// A result too wide for its object prints as # over the full width: 123456.78 needs nine
// characters and the object has eight. Division by zero gives 0 as an operation but marks as an
// expression. A reference outside the table, such as #0 or #3 among two objects, shows a box and
// clears the value, while an empty object clears it silently.
INSTANTIATE_TEST_SUITE_P(
    Computed, Compute,
    ::testing::Values(
        ComputeCase{"HalfAwayFromZero", constants(compute(4, 3, 0, 0), 7, 2), "", "4"},
        ComputeCase{"TowardZero", constants(compute(4, 3, 0, 1), 7, 2), "", "3"},
        ComputeCase{"NegativeHalfAwayFromZero", constants(compute(4, 3, 0, 0), -7, 2), "", "-4"},
        ComputeCase{"NegativeAwayFromZero", constants(compute(4, 3, 0, 2), -7, 2), "", "-4"},
        ComputeCase{"ZeroFilled", constants(compute(3, 3, 0, 0, true), 7, 2), "", "004"},
        ComputeCase{"DivisionByZeroIsZero", constants(compute(4, 3, 0, 0), 10, 0), "", "0"},
        ComputeCase{"RemainderByZeroIsZero", constants(compute(4, 4, 0, 0), 10, 0), "", "0"},
        ComputeCase{"Remainder", constants(compute(4, 4, 0, 0), 7, 3), "", "1"},
        ComputeCase{"Power", constants(compute(6, 5, 0, 0), 2, 10), "", "1024"},
        ComputeCase{"TooLongForItsObject", constants(compute(8, 0, 2, 0), 123456.78, 0), "", "########"},
        ComputeCase{"OperandFromAnObject", constants(fromObjects(compute(8, 2, 2, 0), 0x1), 0, 1.5), "2.5", "3.75"},
        ComputeCase{"EmptyOperandClears", fromObjects(compute(8, 0, 0, 0), 0x1), "", ""},
        ComputeCase{"EmptyOperandAsZero", constants(fromObjects(compute(8, 0, 0, 0), 0x1, 1), 0, 5), "", "5"},
        ComputeCase{"BothEmptyClearEvenAsZero", fromObjects(compute(8, 0, 0, 0), 0x3, 1), "", ""},
        ComputeCase{"ExpressionOfAnObject", expression(compute(6, 0, 0, 0), "#1*1.08"), "1000", "1080"},
        ComputeCase{"ExpressionDividingByZero", expression(compute(6, 0, 0, 0), "10/0"), "", "######"},
        ComputeCase{"ExpressionEndingInAMark", expression(compute(4, 0, 0, 0), "1+#"), "1", "####"},
        ComputeCase{"ExpressionOfObjectZero", expression(compute(4, 0, 0, 0), "#0+1"), "1", "", 1},
        ComputeCase{"ExpressionBeyondTheTable", expression(compute(4, 0, 0, 0), "#3+1"), "1", "", 1},
        ComputeCase{"ExpressionOfElevenDigits", expression(compute(4, 0, 0, 0), "#00000000001"), "1", "", 1},
        ComputeCase{"ExpressionWithAnEmptyObject", expression(compute(4, 0, 0, 0), "#1+1"), "", ""},
        ComputeCase{"ExpressionBeyond250Characters",
                    expression(compute(4, 0, 0, 0), "#1+#1+#1+#1+#1+#1+#1+#1+#1+#1+#1+#1+#1+#1"),
                    "1.0000000000000000000", "####"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Function objects ---------------------------------------------------

lt::Object function(std::uint16_t width, int group, std::uint8_t code, std::uint8_t decimals = 0,
                    std::uint8_t rounding = 0, std::uint16_t classes = 0)
{
    lt::Object o = object(16, 0x80, width, 0);
    o.record.assign(6, '\0');  // the function's record has one size
    // The group is 0 for text, 1 for numbers and 2 for check digits. It shares the flags with the
    // character classes of random text, and this assignment replaces whatever flags object() gave.
    o.flags = static_cast<std::uint16_t>(0x80 | group | classes);
    lt::put16(o.record, 0, 1);
    o.record[2] = static_cast<char>(code);
    o.record[4] = static_cast<char>(decimals);
    o.record[5] = static_cast<char>(rounding);
    return o;
}

struct FunctionCase {
    const char* name;
    lt::Object object;
    std::string source;
    std::string expected;  // data-length bytes
};

class Functions : public ComposeTest, public ::testing::WithParamInterface<FunctionCase> {};

TEST_P(Functions, Apply)
{
    const FunctionCase& c = GetParam();
    load({input(20), c.object});
    set(0, c.source);
    ComposeLabelDataFnSW(1);
    // Compares raw bytes rather than a C string, so what follows the text counts too: left
    // alignment must leave blanks behind AB, trimming must leave NULs.
    EXPECT_EQ(std::string(objectValue(1), c.expected.size()), c.expected);
}

// n must not be below the text's length: the unsigned subtraction would wrap to a huge count and
// the string constructor would throw.
std::string padded(const std::string& text, std::size_t n, char filler = '\0')
{
    return text + std::string(n - text.size(), filler);
}

// A sign stays in front when zeros are added or dropped, so -12 fills six places as -00012. 71 is
// 1 * 36 + 35 and becomes 1Z; on the way back the ! in 1z! is passed over, whereas a letter in a
// decimal source gives ###.
INSTANTIATE_TEST_SUITE_P(
    Computed, Functions,
    ::testing::Values(FunctionCase{"TrimLeft", function(6, 0, 0), "  AB ", padded("AB ", 6)},
                      FunctionCase{"TrimRight", function(6, 0, 1), " AB  ", padded(" AB", 6)},
                      FunctionCase{"ZeroFill", function(6, 0, 2), "-12", "-00012"},
                      FunctionCase{"LeadingZerosDropped", function(6, 0, 3), "-000120", padded("-120", 6)},
                      FunctionCase{"AllZerosLeaveOne", function(6, 0, 3), "0000", padded("0", 6)},
                      FunctionCase{"Capitals", function(4, 0, 6), "ab1c", "AB1C"},
                      FunctionCase{"SmallLetters", function(4, 0, 7), "AB1C", "ab1c"},
                      FunctionCase{"RightAligned", function(5, 0, 10), "AB", "   AB"},
                      FunctionCase{"LeftAligned", function(5, 0, 11), "AB", "AB   "},
                      FunctionCase{"Absolute", function(8, 1, 0, 2, 0), "-3.14159", padded("3.14", 8)},
                      FunctionCase{"WholeNumber", function(8, 1, 1, 2, 2), "2.1", padded("3.00", 8)},
                      FunctionCase{"DecimalToHex", function(4, 1, 2), "255", padded("FF", 4)},
                      FunctionCase{"HexToDecimal", function(4, 1, 3), "ff", padded("255", 4)},
                      FunctionCase{"NotDecimal", function(4, 1, 2), "12a", padded("###", 4)},
                      FunctionCase{"DecimalToBase36", function(4, 1, 4), "71", padded("1Z", 4)},
                      FunctionCase{"Base36ToDecimal", function(4, 1, 5), "1z!", padded("71", 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComposeTest, RandomTextOfDigitsOnlyNeedsNoSource)
{
    // Class 0x400 asks for digits and 0x100 for capitals. The text is random, so the test looks at
    // length and alphabet instead of a fixed value.
    lt::Object o = function(4, 0, 12, 0, 0, 0x400);
    lt::put16(o.record, 0, 0);
    load({o, function(4, 0, 12, 0, 0, 0x100)});
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    const std::string digits = value(0);
    ASSERT_EQ(digits.size(), 4u);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
    const std::string capitals = value(1);
    EXPECT_EQ(capitals.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
}

// ---- Check digits -------------------------------------------------------

struct CheckCase {
    const char* name;
    int method;
    std::string source;
    // No value means that the method refuses the source; an empty string means that no single
    // digit exists for it. Modulus 11 weights a lone digit by 2: 1 gives 11 - 2 = 9, while 6 gives
    // 12, remainder 1, and 11 - 1 = 10, which is left empty.
    std::optional<std::string> expected;
};

class CheckDigits : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckDigits, MatchTheOutsideTools)
{
    // Method 1 weights the digits 3, 1, 3 and so on from the right, so eleven and twelve digits go
    // the same way: 400638133393 sums to 89 and needs 1 to reach 90. Methods 6 and 8 subtract the
    // remainder from 7 or 9, so a remainder of 0 gives 7 or 9, not 0.
    EXPECT_EQ(checkCharacter(GetParam().method, GetParam().source), GetParam().expected);
}

// Methods 0 and 1: /usr/bin/python3 -c "from stdnum import luhn, ean;
//   print(luhn.calc_check_digit('7992739871'), ean.calc_check_digit('400638133393'))"
// (python3-stdnum 1.18), one call per row. Methods 3 and 4: the check
// character that zint 2.11 prints in the human-readable text of
//   zint -b CODABAR --vers=2 -d 'A37859B' -o x.svg
//   zint -b CODE39 --vers=1 -d 'CODE39' -o x.svg
INSTANTIATE_TEST_SUITE_P(
    Computed, CheckDigits,
    ::testing::Values(CheckCase{"Luhn", 0, "7992739871", "3"}, CheckCase{"LuhnCard", 0, "4111111111111", "4"},
                      CheckCase{"LuhnOneDigit", 0, "9", "1"}, CheckCase{"LuhnFive", 0, "12345", "5"},
                      CheckCase{"LuhnZeros", 0, "000000", "0"}, CheckCase{"LuhnRefusesLetters", 0, "12A", std::nullopt},
                      CheckCase{"Ean13", 1, "400638133393", "1"}, CheckCase{"Ean13Second", 1, "590123412345", "7"},
                      CheckCase{"Ean13Isbn", 1, "978030640615", "7"}, CheckCase{"Ean13Zeros", 1, "000000000000", "0"},
                      CheckCase{"UpcA", 1, "03600029145", "2"}, CheckCase{"UpcASecond", 1, "01234567890", "5"},
                      CheckCase{"UpcAThird", 1, "72527273070", "6"}, CheckCase{"Modulus11", 2, "1", "9"},
                      CheckCase{"Modulus11OfTen", 2, "6", ""}, CheckCase{"Modulus11RemainderZero", 2, "00", "0"},
                      CheckCase{"Codabar", 3, "A37859B", "+"}, CheckCase{"CodabarDigits", 3, "A1234B", "5"},
                      CheckCase{"CodabarSigns", 3, "C-$:/.+D", "0"}, CheckCase{"CodabarSmallLetters", 3, "a0b", "+"},
                      CheckCase{"CodabarRefusesOthers", 3, "A#B", std::nullopt}, CheckCase{"Code39", 4, "CODE39", "W"},
                      CheckCase{"Code39Dash", 4, "ABC-123", "W"}, CheckCase{"Code39Blank", 4, "HELLO WORLD", "."},
                      CheckCase{"Code39Digits", 4, "12345", "F"}, CheckCase{"Code39Signs", 4, "A.B/C+D%E$", "1"},
                      CheckCase{"Code39SmallLetters", 4, "code39", "W"},
                      CheckCase{"Code39Backslash", 4, "A.B/C+D%E\\", "1"},
                      CheckCase{"Code39RefusesOthers", 4, "AB!", std::nullopt}, CheckCase{"Remainder7", 5, "100", "2"},
                      CheckCase{"SevenLess", 6, "100", "5"}, CheckCase{"SevenLessOfZero", 6, "7", "7"},
                      CheckCase{"Remainder9", 7, "100", "1"}, CheckCase{"NineLessOfZero", 8, "18", "9"},
                      CheckCase{"RemainderOfText", 5, "1x", std::nullopt},
                      CheckCase{"UnknownMethod", 9, "1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComposeTest, ACheckDigitObjectTakesItsSourceOrShows40416)
{
    load({input(20), function(1, 2, 1)});
    set(0, "400638133393");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(1), "1");
    set(0, "40063813339X");
    // X is no digit, so composing fails and the earlier digit remains, unlike a computed object,
    // which is emptied when its expression names no object of the table.
    EXPECT_EQ(ComposeLabelDataFnSW(1), -1);
    EXPECT_EQ(value(1), "1");  // the value stays
    EXPECT_EQ(boxesShown(), 1u);
}

}  // namespace
}  // namespace printengine::testing

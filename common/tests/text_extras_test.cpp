/*
 * Checks the text, BCD, name and array helpers against fixed bytes and values. Conversions with
 * many inputs run from case tables, and the BCD table unpacks into a guarded buffer so that a
 * stray byte shows. The width functions and the name check take no code page or charset argument
 * and use the system's own, so the double-byte expectations hold only where that is Japanese.
 */
#include "platform/test_cases.h"
#include "support.h"

#include <cstring>

namespace {

struct WidthCase {
    const char* name;
    std::uint16_t half;
    std::uint16_t full;  // first byte high
};
WMS_CASE_PRINTS_NAME(WidthCase)

// Full-width forms as the Shift-JIS table gives them.
const WidthCase kWidths[] = {
    {"letter_a", 'A', 0x8260},    {"digit_1", '1', 0x8250},     {"blank", ' ', 0x8140},
    {"katakana_a", 0xB1, 0x8341}, {"katakana_n", 0xDD, 0x8393}, {"long_vowel", 0xB0, 0x815B},
};

class Widths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(Widths, BothWays)
{
    EXPECT_EQ(hantozen(GetParam().half), GetParam().full);
    EXPECT_EQ(zentohan(GetParam().full), GetParam().half);
}

INSTANTIATE_TEST_SUITE_P(Shiftjis, Widths, ::testing::ValuesIn(kWidths), platform::testing::CaseName{});

TEST(Widths, CharactersWithoutAnotherFormStay)
{
    EXPECT_EQ(zentohan(0x82A0), 0x82A0);  // あ
    EXPECT_EQ(hantozen(0x0A), 0x0A);
    EXPECT_EQ(zentohan(0x834B), 0x834B);  // ガ has no single half-width byte
}

TEST(Bcd, CodeTextPacksTwoDigitsToAByte)
{
    char packed[16] = {};
    // Packing returns bytes: 1-2, 3-4 and 5-F make 12 34 5F, the F nibble closing the odd digit.
    // Unpacking below returns digits and stops at that F.
    EXPECT_EQ(AsciiAndBcdExFnSW("12345", packed, 20, 1, 1), 3);
    EXPECT_EQ(std::string(packed, 3), "\x12\x34\x5F");
    char text[32] = {};
    EXPECT_EQ(AsciiAndBcdExFnSW(packed, text, 20, 0, 1), 5);
    EXPECT_STREQ(text, "12345");
    EXPECT_EQ(AsciiAndBcdExFnSW("12a4", packed, 20, 1, 1), -1);
    const char full[] = "\x01\x23\x45\x67\x89\x01\x23\x45\x67\x89";
    // Ten full bytes have no closing F, so the size of 20 ends the loop; the target needs 21 bytes
    // with the NUL.
    EXPECT_EQ(AsciiAndBcdExFnSW(full, text, 20, 0, 1), 20);
    EXPECT_STREQ(text, "01234567890123456789");
}

// The target between guard bytes, exactly as large as the code's digits
// and their NUL: nothing may be written outside it.
struct BcdCase {
    const char* name;
    std::string packed;
    // Digits wanted, not bytes: with 5, the packed 12 34 56 yields 1 to 5 and the nibble 6 is not
    // taken.
    int size;
    std::string digits;
};
WMS_CASE_PRINTS_NAME(BcdCase)

const BcdCase kBcds[] = {
    {"odd_size_stops_at_its_digits", "\x12\x34\x56", 5, "12345"},
    {"odd_size_closed_early", "\x12\x3F", 5, "123"},
    {"one_digit", "\x78", 1, "7"},
    {"even_size_full", "\x12\x34", 4, "1234"},
    {"code_field_of_twenty", "\x01\x23\x45\x67\x89\x01\x23\x45\x67\x89", 20, "01234567890123456789"},
    {"closed_at_once", "\xF0", 6, ""},
};

class BcdDigits : public ::testing::TestWithParam<BcdCase> {};

TEST_P(BcdDigits, StayWithinTheTarget)
{
    const BcdCase& c = GetParam();
    // Room for size digits and the NUL. The 0x55 filler is not a NUL, so the string compare also
    // shows that the call ended the text itself.
    yvtest::Guarded target(std::string(static_cast<std::size_t>(c.size) + 1, '\x55'));
    EXPECT_EQ(AsciiAndBcdExFnSW(c.packed.c_str(), target.data(), c.size, 0, 1), static_cast<int>(c.digits.size()));
    EXPECT_STREQ(target.data(), c.digits.c_str());
    EXPECT_TRUE(target.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Bcd, BcdDigits, ::testing::ValuesIn(kBcds), platform::testing::CaseName{});

struct SqlNameCase {
    const char* name;
    std::string input;
    // Counts the NUL: 5 leaves abcd of abcdefgh.
    int size;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(SqlNameCase)

const SqlNameCase kSqlNames[] = {
    {"plain", "t_item", 32, "t_item"},
    {"owner_qualified", "public.t_item", 32, "public.t_item"},
    {"list_with_blanks", "code , name", 64, "code,name"},
    {"double_byte_name", "\x8F\xA4\x95\x69", 32, "\x8F\xA4\x95\x69"},  // 商品
    {"quote_refused", "t\"; drop table t_item; --", 64, ""},
    {"semicolon_refused", "t;x", 32, ""},
    {"cut_to_size", "abcdefgh", 5, "abcd"},
};

class SqlNames : public ::testing::TestWithParam<SqlNameCase> {};

TEST_P(SqlNames, KeepOnlyIdentifiers)
{
    const SqlNameCase& c = GetParam();
    char buffer[128];
    std::strcpy(buffer, c.input.c_str());
    CheckSqlNameFnV(buffer, c.size);
    EXPECT_EQ(std::string(buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, SqlNames, ::testing::ValuesIn(kSqlNames), platform::testing::CaseName{});

TEST(TextExtras, CountsJisAndCompare)
{
    EXPECT_EQ(btom("A\x8A\xBF"
                   "B",
                   4, 128),
              3);
    // The length cuts the pair after its lead byte; the lone lead counts as one character, so A
    // and it make 2.
    EXPECT_EQ(btom("A\x8A\xBF"
                   "B",
                   2, 128),
              2);
    EXPECT_EQ(btom("AB", 2, 0), 2);
    EXPECT_EQ(JisSToSJisSFnUW(0x3441), 0x8ABF);  // 漢: JIS 3441 is Shift-JIS 8ABF
    EXPECT_EQ(JisSToSJisSFnUW(0x0041), 0x0041);
    EXPECT_EQ(yv_strncmp("abc", "abd", 2), 0);
    EXPECT_NE(yv_strncmp("abc", "abd", 3), 0);
}

TEST(Arrays, FindAndSort)
{
    const std::uint8_t bytes[] = {5, 7, 9};
    EXPECT_EQ(FindByteArray(bytes, 3, 9), 2);
    EXPECT_LT(FindByteArray(bytes, 3, 1), 0);
    const std::uint16_t words[] = {100, 200};
    EXPECT_EQ(FindWordArray(words, 2, 200), 1);
    // The result is unsigned, so not found is 0xFFFF instead of a negative number.
    EXPECT_EQ(FindWordArray(words, 2, 300), 0xFFFF);
    const double keys[] = {3.0, 1.0, 2.0, 1.0};
    std::int32_t up[] = {0, 1, 2, 3};
    ShellSortFnV(up, keys, 8, 4, 0);
    // Only the indexes move. Keys 3, 1, 2, 1 give 1, 3, 2, 0: the equal keys at 1 and 3 keep their
    // order, and they keep it in the descending sort below too.
    EXPECT_EQ(std::vector<std::int32_t>(up, up + 4), (std::vector<std::int32_t>{1, 3, 2, 0}));
    std::int32_t down[] = {0, 1, 2, 3};
    ShellSortFnV(down, keys, 8, 4, 1);
    EXPECT_EQ(std::vector<std::int32_t>(down, down + 4), (std::vector<std::int32_t>{0, 2, 1, 3}));
    const std::int16_t shorts[] = {-1, 5, 0};
    std::int32_t s[] = {0, 1, 2};
    // Width 2 compares signed 16-bit keys; read as unsigned, -1 would be 65535 and come last.
    ShellSortFnV(s, shorts, 2, 3, 0);
    EXPECT_EQ(std::vector<std::int32_t>(s, s + 3), (std::vector<std::int32_t>{0, 2, 1}));
}

}  // namespace

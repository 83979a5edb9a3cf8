/*
 * Checks the byte-level helpers for double-byte text: finding a byte's role, searching, trimming,
 * shifting, replacing and reading digits. A byte such as 5C can be a backslash or the second half
 * of a character, so its role depends on the bytes before it, and searching and trimming have to
 * respect that. The edits work in place on the caller's buffer, so the tests hand them writable
 * copies.
 */
#include "platform/test_cases.h"
#include "support.h"

#include <cstring>

namespace {

struct KindCase {
    const char* name;
    std::string text;
    int position;
    int charset;
    // 0 is a single byte, 1 a lead byte, 2 a second byte, and 255 a position past the end or one
    // where a lead byte has no valid partner.
    int kind;
};
WMS_CASE_PRINTS_NAME(KindCase)

const KindCase kKinds[] = {
    {"kanji_second_byte", "\x8A\xBF", 1, 128, 2},  // 漢
    {"kanji_first_byte_after_ascii", "A\x8A\xBF", 1, 128, 1},
    {"ascii", "AB", 1, 128, 0},
    {"lead_then_blank", "\x8A\x20", 1, 128, 255},
    {"past_the_end", "A", 3, 128, 255},
    {"halfwidth_katakana_single", "\xB1\xB2", 1, 128, 0},
    {"big5_lead_range", "\xA4\x40", 1, 136, 2},
    {"big5_gap_is_single", "\xC7\x40", 0, 136, 0},
    {"gbk_lead", "\xB0\xA1", 0, 134, 1},
    {"hangeul_second", "\xB0\xA1", 1, 129, 2},
    {"western_no_pairs", "\x8A\xBF", 1, 0, 0},
    {"system_set", "\x8A\xBF", 1, 1, 2},
};

class PositionKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PositionKinds, WalkFromTheStart)
{
    const KindCase& c = GetParam();
    EXPECT_EQ(nthctype_ex(c.text.c_str(), static_cast<std::uint16_t>(c.position), c.charset), c.kind);
}

INSTANTIATE_TEST_SUITE_P(Bytes, PositionKinds, ::testing::ValuesIn(kKinds), platform::testing::CaseName{});

TEST(ByteTests, RangesBySet)
{
    EXPECT_EQ(iskanjiex(0x81, 128), 1);
    EXPECT_EQ(iskanjiex(0xA0, 128), 0);
    EXPECT_EQ(iskanjiex(0xFD, 128), 0);
    EXPECT_EQ(iskanjiex(0xFF, 134), 1);
    EXPECT_EQ(iskanjiex(0xC8, 136), 0);
    EXPECT_EQ(iskanji2ex(0x7F, 128), 0);
    EXPECT_EQ(iskanji2ex(0xFC, 128), 1);
    EXPECT_EQ(iskanji2ex(0x80, 136), 0);
    EXPECT_EQ(iskanji(0x95), 1);
    EXPECT_EQ(iskanji2(0x5C), 1);
    EXPECT_EQ(nthctype(nullptr, 0), 255);
}

TEST(Searches, NeverStopInsideADoubleByteCharacter)
{
    const char hyouji[] = "\x95\x5C\x8E\xA6";  // 表示
    EXPECT_EQ(mbstrchr(hyouji, '\\'), nullptr);
    EXPECT_EQ(mbstrrchr(hyouji, '\\'), nullptr);
    // The bytes are a, 5C, 95, 5C, 5C, b. The 5C at offset 3 is the second half of a character, so
    // the last real backslash is at offset 4.
    const char path[] = "a\\\x95\x5C\\b";
    EXPECT_EQ(mbstrchr(path, '\\'), path + 1);
    EXPECT_EQ(mbstrrchr(path, '\\'), path + 4);
    const char16_t wide[] = u"a\\b\\c";
    EXPECT_EQ(mbstrchrex(wide, u'\\'), wide + 1);
    EXPECT_EQ(mbstrrchrex(wide, u'\\'), wide + 3);
    EXPECT_EQ(mbstrchrex(wide, u'x'), nullptr);
}

struct TrimCase {
    const char* name;
    std::string text;
    int flag;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(TrimCase)

const TrimCase kTrims[] = {
    {"blanks_and_fullwidth_blank", std::string("AB  \x81\x40 "), 0, "AB"},
    {"lone_lead_byte_stays", "AB\x8A", 0, "AB\x8A"},
    {"lone_lead_byte_goes_with_flag", "AB\x8A", 1, "AB"},
    {"fullwidth_blank_inside_kept",
     "A\x81\x40"
     "B",
     0,
     "A\x81\x40"
     "B"},
    {"blank_second_byte_not_half_a_blank", "\x82\xA0 ", 0, "\x82\xA0"},
    {"all_blank", "   ", 0, ""},
};

class TrailingBlanks : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrailingBlanks, AreRemoved)
{
    const TrimCase& c = GetParam();
    char buffer[64];
    std::strcpy(buffer, c.text.c_str());
    DeleteSpaceFnV(buffer, c.flag);
    EXPECT_EQ(std::string(buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, TrailingBlanks, ::testing::ValuesIn(kTrims), platform::testing::CaseName{});

TEST(Blanks, EmptyTextTest)
{
    EXPECT_EQ(IsEmptyStrFnB("", -1), 1);
    EXPECT_EQ(IsEmptyStrFnB(" \x81\x40 ", -1), 1);
    // A length of 1 ends in the middle of the full-width blank, and its lead byte alone is not a
    // blank.
    EXPECT_EQ(IsEmptyStrFnB("\x81\x40", 1), 0);
    EXPECT_EQ(IsEmptyStrFnB(" a", -1), 0);
    EXPECT_EQ(IsEmptyStrFnB("  a", 2), 1);
}

// A buffer of exactly length bytes between guards: a NUL goes only where
// blanks were cut.
struct TrimTailCase {
    const char* name;
    std::string text;
    std::string after;
};
WMS_CASE_PRINTS_NAME(TrimTailCase)

const TrimTailCase kTrimTails[] = {
    {"nothing_to_trim", "abcd", "abcd"},
    {"blanks_cut", "ab  ", std::string("ab\0 ", 4)},
    {"all_blanks", "    ", std::string("\0   ", 4)},
    {"nul_inside", std::string("ab\0 ", 4), std::string("ab\0 ", 4)},
};

class TrimTail : public ::testing::TestWithParam<TrimTailCase> {};

TEST_P(TrimTail, WritesOnlyInsideTheLength)
{
    const TrimTailCase& c = GetParam();
    // The text fills the buffer, with no NUL behind it. A call that wrote one at the given length
    // when nothing was cut would hit the guard.
    yvtest::Guarded buffer(c.text);
    TrimTailFnV(buffer.data(), static_cast<int>(c.text.size()));
    EXPECT_EQ(buffer.inside(), c.after);
    EXPECT_TRUE(buffer.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Texts, TrimTail, ::testing::ValuesIn(kTrimTails), platform::testing::CaseName{});

TEST(Blanks, TrimTailAndAppendNull)
{
    char t[16] = "ab  cd";
    // Just the first four bytes count, so the blanks are at the end of that part and the text is
    // cut at offset 2.
    TrimTailFnV(t, 4);
    EXPECT_STREQ(t, "ab");
    char u[16] = "ab";
    TrimTailFnV(u, 0);
    EXPECT_STREQ(u, "ab");
    char v[8];
    std::memset(v, 'x', sizeof v);
    std::strcpy(v, "ab");
    // Offsets 2 to 5 become NUL: the fill includes the byte at the given length, so the buffer
    // must be at least one byte larger than that length. A length shorter than the text cuts it,
    // as below.
    AppendNullFnV(v, 5);
    EXPECT_EQ(std::string(v, 6), std::string("ab\0\0\0\0", 6));
    char w[8] = "abcdef";
    AppendNullFnV(w, 3);
    EXPECT_STREQ(w, "abc");
    char16_t x[] = u"ab \r\n";
    YvRTrim(x);
    EXPECT_EQ(std::u16string(x), u"ab");
}

struct ShiftCase {
    const char* name;
    std::string text;
    // A length of -1 takes the whole text. A positive shift puts blanks in front and makes the
    // text longer, so the buffer needs that much room; a negative one drops characters from the
    // front. With length 2 and shift 1, "abcdef" gives " ab" and the rest is lost.
    int length, shift;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(ShiftCase)

const ShiftCase kShifts[] = {
    {"right_by_two", "abc", -1, 2, "  abc"},  {"left_by_two", "abc", -1, -2, "c"},
    {"left_past_the_end", "abc", -1, -5, ""}, {"zero_shift", "abc", -1, 0, "abc"},
    {"given_length", "abcdef", 2, 1, " ab"},
};

class Shifts : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(Shifts, MoveInPlace)
{
    const ShiftCase& c = GetParam();
    char buffer[32];
    std::strcpy(buffer, c.text.c_str());
    strshift(buffer, static_cast<std::int16_t>(c.length), static_cast<std::int16_t>(c.shift));
    EXPECT_EQ(std::string(buffer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, Shifts, ::testing::ValuesIn(kShifts), platform::testing::CaseName{});

TEST(Edits, ReplaceAndReverse)
{
    char a[32] = "a--b";
    strreplace(a, "--", "+");
    EXPECT_STREQ(a, "a+b");
    char b[32] = "a--b";
    // Each mark is replaced on its own, so the text grows from 4 to 6 bytes and needs a buffer
    // with room for that.
    strreplace(b, "-", "==");
    EXPECT_STREQ(b, "a====b");
    // A new text that holds the old one would never end: refused.
    char c[32] = "a-b";
    strreplace(c, "-", "--");
    EXPECT_STREQ(c, "a-b");
    char d[8] = "abc";
    EXPECT_EQ(lstrrev(d), 1);
    EXPECT_STREQ(d, "cba");
}

TEST(Digits, NumberFieldBytes)
{
    // The accepted bytes are 2A to 3F without a gap, plus carriage return and escape; '@' is 40,
    // just beyond. A failing byte is printed as a number because the last two are not printable.
    for (char ok : std::string("*?0123456789+,-./:;<=>\r\x1B")) EXPECT_EQ(isdigit2(ok), 1) << int(ok);
    EXPECT_EQ(isdigit2('@'), 0);
    EXPECT_EQ(isdigit2(' '), 0);
    EXPECT_EQ(IsOnlyDigitFnBL("12:30"), 1);
    EXPECT_EQ(IsOnlyDigitFnBL("12a"), 0);
    EXPECT_EQ(IsOnlyDigitFnBL(""), 1);
    EXPECT_EQ(IsOnlyRomanFnBL("abc"), 1);
    EXPECT_EQ(IsOnlyRomanFnBL("a\x82\xA0"), 0);
}

TEST(Digits, ValueOfAPrefix)
{
    // The length counts bytes and not digits: two blanks and three digits fill the five, which
    // gives 123. When the length is beyond the text, reading ends at the NUL.
    EXPECT_EQ(StrToIbyLen("  12345", 5), 123);
    EXPECT_EQ(StrToIbyLen("-0042xyz", 5), -42);
    EXPECT_EQ(StrToIbyLen("abc", 3), 0);
    EXPECT_EQ(StrToIbyLen("12", 10), 12);
}

}  // namespace

#include "platform/text.h"

#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

using namespace platform::text;

namespace {

struct RoundTrip {
    const char* name;
    std::string utf8;
    std::string cp932;
};
WMS_CASE_PRINTS_NAME(RoundTrip)

// Expected bytes as the CP932 code table gives them; the NEC and IBM rows
// are the vendor characters that plain Shift-JIS lacks.
const RoundTrip kRoundTrips[] = {
    {"ascii", "abc 123", "abc 123"},
    {"kanji", "日本語", "\x93\xFA\x96\x7B\x8C\xEA"},
    {"halfwidth_katakana", "ｱｲｳ", "\xB1\xB2\xB3"},
    {"nec_circled_digit", "①", "\x87\x40"},
    {"nec_numero", "№", "\x87\x82"},
    {"ibm_extension", "髙", "\xFB\xFC"},
    {"ibm_roman_small", "ⅰ", "\xFA\x40"},
    {"wave_dash_fullwidth_tilde", "～", "\x81\x60"},
    {"parallel", "∥", "\x81\x61"},
    {"fullwidth_minus", "－", "\x81\x7C"},
    {"second_byte_5c_so", "ソ", "\x83\x5C"},
    {"second_byte_5c_hyo", "表", "\x95\x5C"},
    {"second_byte_5c_ibm", "纊", "\xFA\x5C"},
    {"mixed", "A表B",
     "A\x95\x5C"
     "B"},
    {"empty", "", ""},
};

class TextRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(TextRoundTrip, ConvertsBothWaysWithoutLoss)
{
    const RoundTrip& c = GetParam();
    Converted to = toCp932(c.utf8);
    EXPECT_TRUE(to.ok());
    EXPECT_EQ(to.text, c.cp932);
    Converted back = fromCp932(c.cp932);
    EXPECT_TRUE(back.ok());
    EXPECT_EQ(back.text, c.utf8);
    EXPECT_EQ(byteWidth(c.utf8), c.cp932.size());
}

INSTANTIATE_TEST_SUITE_P(Cp932, TextRoundTrip, ::testing::ValuesIn(kRoundTrips), platform::testing::CaseName{});

struct Invalid {
    const char* name;
    std::string input;
    bool toCp932Direction;
    std::string expected;
    std::size_t count;
    std::size_t first;
};
WMS_CASE_PRINTS_NAME(Invalid)

const Invalid kInvalid[] = {
    {"emoji_unmappable", "a😀b", true, "a?b", 1, 1},
    {"two_unmappable", "😀x😀", true, "?x?", 2, 0},
    {"broken_utf8",
     "a\xFF"
     "b",
     true, "a?b", 1, 1},
    {"undefined_pair", "a\x85\x40z", false, "a\xEF\xBF\xBDz", 1, 1},
    {"stray_byte_fd", "ab\xFD", false, "ab\xEF\xBF\xBD", 1, 2},
    {"lead_byte_at_end", "ab\x93", false, "ab\xEF\xBF\xBD", 1, 2},
};

class TextInvalid : public ::testing::TestWithParam<Invalid> {};

TEST_P(TextInvalid, ReplacesAndReports)
{
    const Invalid& c = GetParam();
    Converted r = c.toCp932Direction ? toCp932(c.input) : fromCp932(c.input);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.text, c.expected);
    EXPECT_EQ(r.invalidCount, c.count);
    EXPECT_EQ(r.firstInvalid, c.first);
}

INSTANTIATE_TEST_SUITE_P(Cp932, TextInvalid, ::testing::ValuesIn(kInvalid), platform::testing::CaseName{});

// Lengths on both sides of the converter's room: the short texts that are
// converted on the stack, those that outgrow it, and long ones whose output
// is more than half as long again as the input (half-width katakana take
// three UTF-8 bytes for one CP932 byte; shift sequences of ISO-2022-JP).
// The iconv program gives the expected bytes.
struct Length {
    const char* name;
    const char* piece;  // UTF-8
    int times;
};
WMS_CASE_PRINTS_NAME(Length)

const Length kLengths[] = {
    {"katakana_on_the_stack", "ｱｲｳ", 20}, {"katakana_outgrowing_the_stack", "ｱｲｳ", 34},
    {"katakana_long", "ｱｲｳ", 700},        {"kanji_long", "倉庫の棚", 2000},
    {"ascii_long", "A0042-X 12.5 ", 400}, {"alternating_long", "日a", 900},
};

class TextLengths : public ::testing::TestWithParam<Length> {};

TEST_P(TextLengths, AgreeWithTheIconvProgram)
{
    std::string utf8;
    for (int i = 0; i < GetParam().times; ++i) utf8 += GetParam().piece;
    const std::string sjis = platform::testing::iconvProgram("UTF-8", "CP932", utf8);
    Converted to = toCp932(utf8);
    EXPECT_TRUE(to.ok());
    EXPECT_EQ(to.text, sjis);
    Converted back = fromCp932(sjis);
    EXPECT_TRUE(back.ok());
    EXPECT_EQ(back.text, utf8);
    // ISO-2022-JP has no half-width katakana: refused there, reported here.
    const std::string jisExpected = platform::testing::iconvProgram("UTF-8", "ISO-2022-JP", utf8);
    Converted jis = utf8ToIso2022Jp(utf8);
    if (jisExpected == "<iconv failed>") {
        EXPECT_FALSE(jis.ok());
    } else {
        EXPECT_TRUE(jis.ok());
        EXPECT_EQ(jis.text, jisExpected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cp932, TextLengths, ::testing::ValuesIn(kLengths), platform::testing::CaseName{});

TEST(TextInvalidInALongText, IsCountedWhereItStands)
{
    std::string cp932(5000, 'a');
    cp932[4321] = '\xFD';
    cp932 += "\x93\xFA\x85\x40";  // 日, then a pair without a character
    Converted r = fromCp932(cp932);
    EXPECT_EQ(r.invalidCount, 2u);
    EXPECT_EQ(r.firstInvalid, 4321u);
    EXPECT_EQ(r.text, std::string(4321, 'a') + "\xEF\xBF\xBD" + std::string(678, 'a') + "日\xEF\xBF\xBD");
}

struct Cut {
    const char* name;
    std::string cp932;
    std::size_t width;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(Cut)

const Cut kCuts[] = {
    {"fits", "abc", 5, "abc"},
    {"exact", "abc", 3, "abc"},
    {"single_bytes", "abcdef", 4, "abcd"},
    {"keeps_whole_pair", "a\x93\xFA", 3, "a\x93\xFA"},
    {"does_not_split_pair", "a\x93\xFA", 2, "a"},
    {"does_not_split_5c_pair", "\x83\x5C\x83\x5C", 3, "\x83\x5C"},
    {"zero", "\x83\x5C", 0, ""},
    {"halfwidth_kana_single", "\xB1\xB2\xB3", 2, "\xB1\xB2"},
};

class TextCut : public ::testing::TestWithParam<Cut> {};

TEST_P(TextCut, NeverSplitsADoubleByteCharacter)
{
    const Cut& c = GetParam();
    EXPECT_EQ(std::string(cutBytes(c.cp932, c.width)), c.expected);
    std::string fitted = fitBytes(c.cp932, c.width);
    EXPECT_EQ(fitted.size(), c.width);
    EXPECT_EQ(fitted.substr(0, c.expected.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cp932, TextCut, ::testing::ValuesIn(kCuts), platform::testing::CaseName{});

TEST(TextSplit, PiecesAreShortenedInsteadOfSplittingAPair)
{
    // 3 single bytes, then two pairs: the first 4-byte piece would end
    // inside a pair, so it stops after the single bytes.
    std::string s = "abc\x93\xFA\x96\x7B";
    auto pieces = splitBytes(s, 4);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "abc");
    EXPECT_EQ(pieces[1], "\x93\xFA\x96\x7B");
    EXPECT_TRUE(splitBytes("", 4).empty());
    EXPECT_EQ(splitBytes(std::string(300, 'x'), 128).back().size(), 44u);
}

TEST(TextCase, FoldsOnlySingleByteLetters)
{
    // 0x83 0x61 is a katakana whose second byte is 'a': it must stay.
    EXPECT_EQ(upperAscii("ab\x83\x61z"), "AB\x83\x61Z");
    EXPECT_TRUE(equalsNoCase("System", "SYSTEM"));
    EXPECT_FALSE(equalsNoCase("\x83\x61", "\x83\x41"));
}

TEST(TextJis, ConvertsRowCellCodesAndBack)
{
    // JIS 0x3021 is the first level-1 kanji, Shift-JIS 0x889F; 0x2421 is
    // hiragana small a, 0x829F.
    struct {
        std::uint8_t j1, j2, s1, s2;
    } cases[] = {
        {0x30, 0x21, 0x88, 0x9F}, {0x24, 0x21, 0x82, 0x9F}, {0x24, 0x22, 0x82, 0xA0},
        {0x21, 0x21, 0x81, 0x40}, {0x7E, 0x7E, 0xEF, 0xFC}, {0x25, 0x3D, 0x83, 0x5C},
    };
    for (auto c : cases) {
        std::uint8_t s1 = 0, s2 = 0, j1 = 0, j2 = 0;
        ASSERT_TRUE(jisToSjis(c.j1, c.j2, s1, s2));
        EXPECT_EQ(s1, c.s1);
        EXPECT_EQ(s2, c.s2);
        ASSERT_TRUE(sjisToJis(s1, s2, j1, j2));
        EXPECT_EQ(j1, c.j1);
        EXPECT_EQ(j2, c.j2);
    }
    std::uint8_t a, b;
    EXPECT_FALSE(jisToSjis(0x20, 0x21, a, b));
    EXPECT_FALSE(sjisToJis(0x41, 0x41, a, b));
}

TEST(TextOtherEncodings, IsoAndEucAgreeWithCp932)
{
    Converted jis = utf8ToIso2022Jp("日本");
    ASSERT_TRUE(jis.ok());
    EXPECT_EQ(jis.text, "\x1B$BF|K\\\x1B(B");
    EXPECT_EQ(iso2022JpToUtf8(jis.text).text, "日本");
    EXPECT_EQ(eucJpToUtf8("\xC6\xFC\xCB\xDC").text, "日本");
}

}  // namespace

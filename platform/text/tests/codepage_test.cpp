// Code pages other than 932: each row is converted here and by the iconv
// program, which must agree byte for byte, and back again without loss.
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace platform::text;
using platform::testing::iconvProgram;

namespace {

struct PageCase {
    const char* name;
    unsigned codePage;
    const char* encoding;  // the name the iconv program knows it by
    std::string utf8;
};
WMS_CASE_PRINTS_NAME(PageCase)

const PageCase kPages[] = {
    {"gbk_simplified", 936, "CP936", "这是中文简体字。"},
    {"gbk_numerals_weekdays", 936, "CP936", "〇一二三四五六七八九十日一二三四五六"},
    {"gbk_punctuation", 936, "CP936", "、，。”’）］｝〉》」』】〕·"},
    {"big5_traditional", 950, "CP950", "這是中文繁體字。民國"},
    {"big5_fullwidth_forms", 950, "CP950", "﹐﹒﹚〕｝＞》」』】「｛〔﹙＄﹝【『《＜‘“"},
    {"uhc_korean", 949, "CP949", "한국어 텍스트"},
    {"thai", 874, "CP874", "ภาษาไทย"},
    {"western", 1252, "CP1252", "Grüße €"},
    {"cp932_through_same_call", 932, "CP932", "日本語①髙"},
    {"ascii_only", 936, "CP936", "Marquill 4.3"},
};

class CodePageRoundTrip : public ::testing::TestWithParam<PageCase> {};

TEST_P(CodePageRoundTrip, AgreesWithIconvBothWays)
{
    const PageCase& c = GetParam();
    EXPECT_STREQ(codePageEncoding(c.codePage), c.encoding);
    Converted to = toCodePage(c.codePage, c.utf8);
    ASSERT_TRUE(to.ok());
    EXPECT_EQ(to.text, iconvProgram("UTF-8", c.encoding, c.utf8));
    Converted back = fromCodePage(c.codePage, to.text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.text, c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Pages, CodePageRoundTrip, ::testing::ValuesIn(kPages), platform::testing::CaseName{});

TEST(CodePage, UnknownPageConvertsNothing)
{
    EXPECT_FALSE(knownCodePage(12345));
    EXPECT_EQ(codePageEncoding(0), nullptr);
    Converted c = fromCodePage(12345, "abc");
    EXPECT_FALSE(c.ok());
    EXPECT_TRUE(c.text.empty());
    EXPECT_TRUE(toCodePage(12345, "").ok());
}

TEST(CodePage, InvalidBytesAreReportedWhereTheyStand)
{
    // 0x81 0x20 is a GBK lead byte followed by a byte that cannot follow it.
    Converted c = fromCodePage(936, "ab\x81\x20z");
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.firstInvalid, 2u);
    // A character that Big5 lacks becomes '?' and is counted.
    Converted d = toCodePage(950, "a😀");
    EXPECT_EQ(d.text, "a?");
    EXPECT_EQ(d.invalidCount, 1u);
}

struct Utf16Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};
WMS_CASE_PRINTS_NAME(Utf16Case)

const Utf16Case kUtf16[] = {
    {"ascii", "abc", u"abc"},
    {"kanji", "漢字", u"\u6F22\u5B57"},
    {"surrogate_pair", "😀", u"\xD83D\xDE00"},
    {"empty", "", u""},
    {"nul_inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

class Utf16RoundTrip : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16RoundTrip, ConvertsBothWays)
{
    const Utf16Case& c = GetParam();
    EXPECT_EQ(toUtf16(c.utf8), c.utf16);
    EXPECT_EQ(fromUtf16(c.utf16), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Utf16, Utf16RoundTrip, ::testing::ValuesIn(kUtf16), platform::testing::CaseName{});

TEST(Utf16, RefusesBrokenSequences)
{
    EXPECT_FALSE(toUtf16("a\xFF"));
    EXPECT_FALSE(toUtf16("\xE6\xBC"));      // cut short
    EXPECT_FALSE(toUtf16("\xC0\xAF"));      // overlong '/'
    EXPECT_FALSE(toUtf16("\xED\xA0\x80"));  // an encoded surrogate
    EXPECT_FALSE(fromUtf16(u"\xD83D"));     // lone high surrogate
    EXPECT_FALSE(fromUtf16(u"\xDE00x"));    // lone low surrogate
}

}  // namespace

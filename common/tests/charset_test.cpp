/*
 * Checks text conversion between code pages, the buffer that conversions share, and the lookups
 * between code pages, charsets and locales. The parameterised conversion tests have iconv turn a
 * UTF-8 text into each code page and compare the library's result with iconv's; the other tests
 * use fixed values. Conversions without the new-block flag write into one shared buffer, so both
 * conversion fixtures release it after each test.
 */
#include "platform/test_cases.h"
#include "support.h"

#include <cstdlib>
#include <cstring>

namespace {

using yvtest::iconvProgram;

// The bytes of a UTF-16 text as they lie in memory, two per unit, for comparison with iconv's
// UTF-16LE output. The two agree on a little-endian machine.
std::string bytesOf(const char16_t* wide, int units)
{
    return std::string(reinterpret_cast<const char*>(wide), static_cast<std::size_t>(units) * 2);
}

struct PageCase {
    const char* name;
    unsigned codePage;
    const char* encoding;
    std::string utf8;
};
WMS_CASE_PRINTS_NAME(PageCase)

const PageCase kPages[] = {
    {"japanese_932", 932, "CP932", "フォーマット名称①"},
    {"simplified_936", 936, "CP936", "格式名称 简体"},
    {"korean_949", 949, "CP949", "한글"},
    {"traditional_950", 950, "CP950", "格式名稱 繁體"},
    {"thai_874", 874, "CP874", "ไทย"},
    {"ascii_1252", 1252, "CP1252", "Format Name"},
};

class CodePageConversion : public ::testing::TestWithParam<PageCase> {
protected:
    // Conversions with flag 0 leave their result in the shared buffer; releasing it here keeps one
    // case's buffer from reaching the next.
    void TearDown() override { ReleaseLangBuffer(); }
};

// Multibyte -> UTF-16 and back must agree with what iconv makes of the same
// bytes, and give the bytes back unchanged.
TEST_P(CodePageConversion, RoundTripsAgreeWithIconv)
{
    const PageCase& c = GetParam();
    std::string mb = iconvProgram("UTF-8", c.encoding, c.utf8);
    int units = -1;
    // The length -1 means the text runs to its NUL. The result needs a block of its own, because
    // the way back writes to the shared buffer and could overwrite the text it is reading.
    char16_t* wide = ConvMultiByte2WideChar(c.codePage, YV_CONV_NEW_BLOCK, mb.c_str(), -1, &units);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(bytesOf(wide, units), iconvProgram(c.encoding, "UTF-16LE", mb));
    EXPECT_EQ(wide[units], u'\0');
    int bytes = -1;
    char* back = ConvWideChar2MultiByte(c.codePage, 0, wide, units, &bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back, static_cast<std::size_t>(bytes)), mb);
    // wide has its own block and is freed here. back lies in the shared buffer, which TearDown
    // releases.
    FreeConvBuffer(wide);
}

TEST_P(CodePageConversion, CodePageToCodePageAgreesWithIconv)
{
    const PageCase& c = GetParam();
    std::string mb = iconvProgram("UTF-8", c.encoding, c.utf8);
    int bytes = 0;
    char* utf8 = ConvMultiByte2MultiByte(c.codePage, 65001, 0, mb.data(), static_cast<int>(mb.size()), &bytes);
    ASSERT_NE(utf8, nullptr);
    EXPECT_EQ(std::string(utf8, static_cast<std::size_t>(bytes)), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Pages, CodePageConversion, ::testing::ValuesIn(kPages), platform::testing::CaseName{});

class SharedBuffer : public ::testing::Test {
protected:
    void TearDown() override
    {
        ReleaseLangBuffer();
        yvlib::setDebugSink({});
    }
};

TEST_F(SharedBuffer, GrowsButNeverShrinks)
{
    EXPECT_EQ(GetLangBufferLength(0), 0);
    // One unit is added for the terminator: 99 wide units become 100, which is 200 bytes. Argument
    // 0 of GetLangBufferLength asks for bytes, 1 for UTF-16 units.
    EXPECT_EQ(ReserveLangBuffer(99, 1), 1);
    EXPECT_EQ(GetLangBufferLength(0), 200);
    EXPECT_EQ(GetLangBufferLength(1), 100);
    EXPECT_EQ(ReserveLangBuffer(10, 0), 1);
    EXPECT_EQ(GetLangBufferLength(0), 200);
    ReleaseLangBuffer();
    EXPECT_EQ(GetLangBufferLength(0), 0);
}

TEST_F(SharedBuffer, ConversionsWithoutANewBlockShareOnePointer)
{
    char16_t* first = ConvMultiByte2WideChar(932, 0, "abc", -1, nullptr);
    ASSERT_NE(first, nullptr);
    // The second text is shorter, so the buffer need not grow. It overwrites the first result,
    // which a caller has to copy if it is still needed.
    char16_t* second = ConvMultiByte2WideChar(932, 0, "xy", -1, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::u16string(second), u"xy");
}

TEST_F(SharedBuffer, EmptyTextGivesOnlyTheTerminator)
{
    int units = 7;
    char16_t* wide = ConvMultiByte2WideChar(932, 0, "", -1, &units);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(units, 0);
    EXPECT_EQ(wide[0], u'\0');
}

TEST_F(SharedBuffer, FreeingTheSharedBufferOrNullIsRefusedAndReported)
{
    std::string debug;
    yvlib::setDebugSink([&](std::string_view s) { debug += s; });
    FreeConvBuffer(nullptr);
    EXPECT_EQ(debug, "Illegal call to free common buffer in lang\r\n");
    char* shared = ConvWideChar2MultiByte(932, 0, u"abc", -1, nullptr);
    debug.clear();
    FreeConvBuffer(shared);
    EXPECT_EQ(debug, "Illegal call to free common buffer in lang\r\n");
    EXPECT_STREQ(shared, "abc");  // still ours, still there
}

TEST_F(SharedBuffer, BadInputFails)
{
    int n = 5;
    // 0x81 followed by 0x20 is no Shift-JIS character.
    EXPECT_EQ(ConvMultiByte2WideChar(932, 0, "a\x81\x20", -1, &n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ConvMultiByte2WideChar(4242, 0, "abc", -1, nullptr), nullptr);
    EXPECT_EQ(ConvMultiByte2WideChar(932, 0, nullptr, -1, nullptr), nullptr);
    // A high surrogate with no low one behind it is not valid UTF-16. It fails the whole
    // conversion, unlike a valid character missing from the code page, which becomes a question
    // mark.
    const char16_t lone[] = {0xD800, 0};
    EXPECT_EQ(ConvWideChar2MultiByte(932, 0, lone, -1, nullptr), nullptr);
    EXPECT_EQ(ConvMultiByte2MultiByte(932, 4242, 0, "abc", -1, nullptr), nullptr);
}

TEST_F(SharedBuffer, UnmappableCharactersBecomeQuestionMarks)
{
    int n = 0;
    char* s = ConvWideChar2MultiByte(932, 0, u"a\u20AC", -1, &n);  // no euro sign in Shift-JIS
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s, 2), "a?");
}

struct CharsetCase {
    const char* name;
    unsigned codePage;
    int charset;
};
WMS_CASE_PRINTS_NAME(CharsetCase)

const CharsetCase kCharsets[] = {
    {"japanese", 932, 128},    {"korean", 949, 129}, {"simplified", 936, 134},
    {"traditional", 950, 136}, {"thai", 874, 222},   {"western", 1252, 0},
};

class CharsetTranslation : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(CharsetTranslation, GoesBothWays)
{
    EXPECT_EQ(ConvCodePage2Charset(GetParam().codePage), GetParam().charset);
    EXPECT_EQ(ConvCharset2CodePage(GetParam().charset), GetParam().codePage);
}

INSTANTIATE_TEST_SUITE_P(Sets, CharsetTranslation, ::testing::ValuesIn(kCharsets), platform::testing::CaseName{});

TEST(Charsets, UnknownValuesGiveZero)
{
    // The 0 for an unknown code page is also the charset of 1252, so that answer alone does not
    // tell the two apart.
    EXPECT_EQ(ConvCodePage2Charset(4242), 0);
    EXPECT_EQ(ConvCharset2CodePage(77), 0u);
    EXPECT_EQ(ConvLocale2Codepage(0x7777), 0u);
}

TEST(Charsets, LocalesAndLanguages)
{
    EXPECT_EQ(ConvLocale2Codepage(1041), 932u);
    EXPECT_EQ(ConvLocale2Charset(2052), 134);
    EXPECT_EQ(ConvLangID2Charset(1028), 136);
    char name[32];
    // The answer counts the eight letters without the NUL, so the name needs a buffer of nine
    // bytes.
    EXPECT_EQ(GetLocaleName(1041, name, sizeof name), 8);
    EXPECT_STREQ(name, "Japanese");
    EXPECT_EQ(GetLocaleName(1041, name, 8), 0);  // no room for the NUL
    EXPECT_EQ(GetLocaleName(0x7777, name, sizeof name), 0);
    EXPECT_EQ(IsMBCharsetFnBL(128), 1);
    EXPECT_EQ(IsMBCharsetFnBL(129), 0);
    EXPECT_EQ(IsMBLanguageFnBL(2052), 1);
    EXPECT_EQ(IsMBLanguageFnBL(1033), 0);
    EXPECT_EQ(GetKeyLangFnLG(), 1041);
    EXPECT_EQ(GetLanguageId(), 0);
    EXPECT_EQ(GetDefaultCharset(), 0);
}

TEST(Charsets, SystemCharsetFollowsTheDevicesCodePage)
{
    EXPECT_EQ(GetSystemCharset(), 128);
    EXPECT_EQ(GetActiveCharset(), 128);
    EXPECT_EQ(IsMultiByteWindowFnBL(), 1);
    // This changes state outside the test and no fixture undoes it, so the last line sets 932
    // again. The checks between are EXPECT and not ASSERT: a failure does not return early and
    // skip that line.
    yvlib::setAnsiCodePage(1252);
    EXPECT_EQ(GetSystemCharset(), 0);
    EXPECT_EQ(GetActiveCharset(), 0);
    EXPECT_EQ(IsMultiByteWindowFnBL(), 0);
    yvlib::setAnsiCodePage(932);
}

}  // namespace

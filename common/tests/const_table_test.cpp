/*
 * Checks the table of built-in texts, looked up by row number and charset, and what goes with it:
 * copies into caller buffers, era names and base years, and the line-break tests for characters.
 * The charset picks a block and the number a row in it; the row is text in that block's code page,
 * so the expected bytes come from iconv. In the row and era lookups charset 1 stands for the
 * system set, which these tests expect to be Japanese.
 */
#include "platform/test_cases.h"
#include "support.h"

#include <cstring>

namespace {

using yvtest::iconvProgram;

// charset is what the caller asks for, encoding is that of the block that answers. They can
// differ: Korean, 129, gets English text, so its row 20 is "A.M." in CP1252.
struct RowCase {
    const char* name;
    int row;
    int charset;
    const char* encoding;  // of the block, for iconv
    std::string utf8;
};
WMS_CASE_PRINTS_NAME(RowCase)

// The texts as the table gives them; their bytes come from iconv.
const RowCase kRows[] = {
    {"japanese_sentence", 1, 128, "CP932", "これは日本語漢字フォントです。"},
    {"japanese_numerals", 2, 128, "CP932", "〇一二三四五六七八九十"},
    {"japanese_call_code_halfwidth", 9, 128, "CP932", "呼出ｺｰﾄﾞ"},
    {"japanese_era", 25, 128, "CP932", "平成"},
    {"simplified_status", 13, 134, "CP936", "状态"},
    {"simplified_date_units", 22, 134, "CP936", "年月日时分秒午上下星期"},
    {"traditional_numerals", 2, 136, "CP950", "零一二三四五六七八九十"},
    {"traditional_era", 25, 136, "CP950", "民國"},
    {"english_weekdays", 3, 0, "CP1252", "SuMoTuWeThFrSa"},
    {"english_for_korean", 20, 129, "CP1252", "A.M."},
    {"english_blank_pair", 19, 0, "CP1252", "  "},
    {"system_set_is_japanese", 21, 1, "CP932", "午後"},
    {"empty_row", 23, 128, "CP932", ""},
};

class ConstRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(ConstRows, HoldTheTextInTheBlocksCodePage)
{
    const RowCase& c = GetParam();
    const char* row = GetStaticStringExFnPUB(c.row, c.charset);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::string(row), iconvProgram("UTF-8", c.encoding, c.utf8));
}

INSTANTIATE_TEST_SUITE_P(Table, ConstRows, ::testing::ValuesIn(kRows), platform::testing::CaseName{});

TEST(ConstTable, EveryTextConvertsWithoutLoss)
{
    for (int cs : {128, 134, 136, 0})
        for (int r = 0; r < 30; ++r) {
            std::string row = GetStaticStringExFnPUB(r, cs);
            // A character lost on the way into the block's code page would show as a question
            // mark.
            EXPECT_EQ(row.find('?'), std::string::npos) << "charset " << cs << " row " << r;
            EXPECT_LT(row.size(), 64u);
        }
}

TEST(ConstTable, LineBreakRowsKeepTheirTail)
{
    std::string jp = GetStaticStringExFnPUB(26, 128);
    // The tail is the four visible characters backslash, 0, backslash, 0, and not two NUL bytes.
    // Row 27 for charset 134 has no such tail.
    EXPECT_EQ(jp.substr(jp.size() - 4), "\x5C\x30\x5C\x30");
    EXPECT_EQ(jp.substr(0, jp.size() - 4), iconvProgram("UTF-8", "CP932", "、。，．’”）〕］｝〉》」』】"));
    std::string tc = GetStaticStringExFnPUB(27, 136);
    EXPECT_EQ(tc.substr(tc.size() - 4), "\x5C\x30\x5C\x30");
    std::string sc = GetStaticStringExFnPUB(27, 134);
    EXPECT_NE(sc.substr(sc.size() - 2), "\x5C\x30");
}

TEST(ConstTable, LineBreakRowsHoldOnlyDoubleByteCharacters)
{
    for (int cs : {128, 134, 136})
        for (int row : {26, 27}) {
            std::string text = GetStaticStringExFnPUB(row, cs);
            // The tail is made of single bytes and would fail the lead-byte test, so it is cut
            // before the text is walked two bytes at a time. The rows for 134 have no tail to cut.
            if (cs != 134) text.resize(text.size() - 4);
            ASSERT_EQ(text.size() % 2, 0u) << cs << " " << row;
            for (std::size_t i = 0; i < text.size(); i += 2)
                EXPECT_EQ(iskanjiex(static_cast<unsigned char>(text[i]), cs), 1) << cs << " " << row << " " << i;
        }
}

TEST(ConstTable, RowNumbersUseTheirLowByte)
{
    EXPECT_EQ(GetStaticStringExFnPUB(30, 128), nullptr);
    // 286 is 256 + 30, so its low byte asks for row 30, which does not exist, and the answer is
    // null. 256 + 24 reaches row 24 in the same way.
    EXPECT_EQ(GetStaticStringExFnPUB(286, 128), nullptr);
    EXPECT_STREQ(GetStaticStringExFnPUB(256 + 24, 0), "Marquill");
    EXPECT_STREQ(GetStaticStringFnPUB(8), "1,2,4,5,7,8,9,10,11,12,13,15,129,128");
}

TEST(ConstTable, SpecialStringsCopyOnlyWhenTheyFit)
{
    const std::size_t n = std::strlen(GetStaticStringExFnPUB(10, 0));  // "Format Name"
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    // n is 11, the length without the NUL. A size of 11 is refused and the buffer stays as it was;
    // 12 holds the text and its NUL, and the answer is 11.
    EXPECT_EQ(GetSpecialStringExFnSW(buffer, static_cast<std::uint16_t>(n), 10, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(GetSpecialStringExFnSW(buffer, static_cast<std::uint16_t>(n + 1), 10, 0), static_cast<int>(n));
    EXPECT_STREQ(buffer, "Format Name");
    EXPECT_EQ(GetSpecialStringExFnSW(buffer, sizeof buffer, 30, 0), 0);
    EXPECT_EQ(GetSpecialStringFnSW(buffer, sizeof buffer, 14), 4);  // 番号 in the system block
}

TEST(ConstTable, ConstStrings)
{
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    // Number 12 is one kanji of two bytes, yet it asks for four: two NULs follow, and a size of 3
    // is refused.
    ASSERT_EQ(YvGetConstStringEx(12, buffer, 4, 128), buffer);
    EXPECT_EQ(std::string(buffer, 4), std::string("\x93\xFA\0\0", 4));  // 日
    ASSERT_EQ(YvGetConstStringEx(18, buffer, 4, 0), buffer);
    EXPECT_EQ(std::string(buffer, 4), std::string("Sa\0\0", 4));
    EXPECT_EQ(YvGetConstStringEx(19, buffer, sizeof buffer, 128), nullptr);
    EXPECT_EQ(YvGetConstStringEx(12, buffer, 3, 128), nullptr);
    EXPECT_EQ(YvGetConstStringEx(10, buffer, 22, 128), nullptr);
    // Eleven characters of two bytes make 22, and the NUL makes 23; a size of 22 is refused above.
    ASSERT_EQ(YvGetConstStringEx(10, buffer, 23, 128), buffer);
    EXPECT_EQ(std::string(buffer), iconvProgram("UTF-8", "CP932", "〇一二三四五六七八九十"));
    ASSERT_EQ(YvGetConstString(11, buffer, 15), buffer);
    EXPECT_EQ(std::string(buffer), iconvProgram("UTF-8", "CP932", "日月火水木金土"));
}

TEST(ConstTable, FullWidthBlankBothByteOrders)
{
    EXPECT_EQ(YvGetConstWCharEx(0, 1, 128), 0x8140);
    // With 0 as the second argument the lead byte 81 is the low byte, so on a little-endian
    // machine the value lies in memory in text order.
    EXPECT_EQ(YvGetConstWCharEx(0, 0, 128), 0x4081);
    EXPECT_EQ(YvGetConstWCharEx(0, 1, 134), 0xA1A1);  // GB2312
    EXPECT_EQ(YvGetConstWChar(0, 0), 0x4081);
    EXPECT_EQ(YvGetConstWCharEx(0, 0, 0), 0x2020);
}

TEST(ConstTable, VersionAndPrinterTypes)
{
    EXPECT_STREQ(GetVersionStringFnPUB(24), "Marquill (Marquill) 4.3");
    EXPECT_STREQ(GetDefPrinterTypeList(), "1,2,4,5,7,8,9,10,11,12,13,15,129,128");
}

struct EraCase {
    const char* name;
    int charset, year, month, day;
    // The year before the era's first, so that year minus base is the year of the era: 2019 - 2018
    // = 1 for Reiwa.
    int base;
    const char* eraUtf8;
    const char* encoding;
};
WMS_CASE_PRINTS_NAME(EraCase)

const EraCase kEras[] = {
    {"heisei_2008", 128, 2008, 12, 31, 1988, "平成", "CP932"},
    {"last_day_of_heisei", 128, 2019, 4, 30, 1988, "平成", "CP932"},
    {"first_day_of_reiwa", 128, 2019, 5, 1, 2018, "令和", "CP932"},
    {"reiwa_2026", 128, 2026, 1, 1, 2018, "令和", "CP932"},
    {"showa_1988", 128, 1988, 12, 31, 1925, "昭和", "CP932"},
    {"system_set", 1, 2026, 6, 1, 2018, "令和", "CP932"},
    {"english_reiwa", 0, 2020, 1, 1, 2018, "Reiwa", "CP1252"},
    {"republic", 136, 2026, 1, 1, 1911, "民國", "CP950"},
};

class Eras : public ::testing::TestWithParam<EraCase> {};

TEST_P(Eras, DatedFormsFollowTheEraChange)
{
    const EraCase& c = GetParam();
    EXPECT_EQ(GetEraBaseYearFnSW(c.charset, c.year, c.month, c.day), c.base);
    EXPECT_EQ(std::string(GetEraNameFnPUB(c.charset, c.year, c.month, c.day)),
              iconvProgram("UTF-8", c.encoding, c.eraUtf8));
}

INSTANTIATE_TEST_SUITE_P(Table, Eras, ::testing::ValuesIn(kEras), platform::testing::CaseName{});

TEST(ConstTable, BaseYearOfTheTableEra)
{
    // No date is passed here, so the answer is the base of the era named in the table, 平成, and
    // does not follow the change of 2019.
    EXPECT_EQ(GetBaseYear(128), 1988);
    EXPECT_EQ(2008 - GetBaseYear(128), 20);
    EXPECT_EQ(GetBaseYear(136), 1911);
    EXPECT_EQ(GetBaseYear(1), 1988);  // 1 is taken as it stands
}

TEST(ConstTable, LineBreakCharacters)
{
    // The first byte is the low byte of the value.
    EXPECT_EQ(IsMustReturnKanjiCharFnBL(0x6981, 128), 1);  // （ 81 69
    EXPECT_EQ(IsMustReturnKanjiCharFnBL(0x4281, 128), 0);  // 。 is not an opening mark
    EXPECT_EQ(IsNoReturnKanjiCharFnBL(0x4281, 128), 1);    // 。 81 42
    EXPECT_EQ(IsNoReturnKanjiCharFnBL(0x8142, 128), 0);    // bytes swapped
    // Two single-byte marks are asked for as one value: 2E, the point, is the low byte and comes
    // first.
    EXPECT_EQ(IsNoReturnKanjiCharFnBL(0x2C2E, 0), 1);      // ".,"
    EXPECT_EQ(IsNoReturnKanjiCharFnBL(0x4281, 1), 1);
}

}  // namespace

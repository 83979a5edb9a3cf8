#include "draw_fixture.h"
#include "text/text_state.h"

#include "platform/test_cases.h"

#include <string>
#include <vector>

namespace draw_test {
namespace {

using namespace yvdrw::text;

struct TagCase {
    const char* name;
    const char* text;
    std::uint32_t flags;
    std::string stripped;
    std::vector<std::uint16_t> attrs;
};
WMS_CASE_PRINTS_NAME(TagCase)

class TagParsing : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagParsing, FillsTheAttributeTable)
{
    const TagCase& c = GetParam();
    std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
    TextObjectRec rec = textRecord();
    rec.flags = c.flags;
    tags().clear();
    parseTagString(text.data(), rec);
    EXPECT_EQ(std::string(text.data()), c.stripped);
    EXPECT_EQ(rec.length, c.stripped.size());
    EXPECT_EQ(GetTagStringLengthFnUW(c.text, 128), c.stripped.size());
    for (std::size_t i = 0; i < c.attrs.size(); ++i) EXPECT_EQ(tags().at(int(i)), c.attrs[i]) << "byte " << i;
    EXPECT_EQ(tags().at(int(c.stripped.size())), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, TagParsing,
    ::testing::Values(TagCase{"bold_on_and_off", "^BAB^BC", 0, "ABC", {kAttrBold, kAttrBold, 0}},
                      TagCase{"lower_case_is_text", "^bA", 0, "^bA", {0, 0, 0}},
                      TagCase{"doubled_caret", "^^B", 0, "^B", {0, 0}}, TagCase{"caret_at_end", "A^", 0, "A^", {0, 0}},
                      TagCase{"object_underline_stays",
                              "A^UB^UC",
                              kTextUnderline,
                              "ABC",
                              {kAttrUnderline, kAttrUnderline, kAttrUnderline}},
                      TagCase{"underline_toggles", "A^UB^UC", 0, "ABC", {0, kAttrUnderline, 0}},
                      TagCase{"raised_then_lowered", "^H^FA", 0, "A", {kAttrLowered}},
                      TagCase{"lowered_off_again", "^F^FA", 0, "A", {0}},
                      TagCase{"three_breaks", "^R^R^RA", 0, "A", {kAttrBreak | 0x2000}},
                      TagCase{"break_applies_once", "A^RBC", 0, "ABC", {0, kAttrBreak, 0}},
                      TagCase{"object_box_strike_inverse",
                              "A",
                              kTextBox | kTextStrike | kTextInverse,
                              "A",
                              {kAttrBox | kAttrStrike | kAttrInverse}},
                      TagCase{"double_half_italic", "^DA^D^SB^S^IC", 0, "ABC", {kAttrDouble, kAttrHalf, kAttrItalic}},
                      TagCase{"tag_after_lead_byte_is_text", "\x82\xA0^B", 0, "\x82\xA0", {0, 0}},
                      TagCase{"kanji_takes_attribute", "^K\x8A\xBF", 0, "\x8A\xBF", {kAttrBox, kAttrBox}}),
    platform::testing::CaseName{});

TEST(TagTests, DoubledCaretStillCountsAsTag)
{
    EXPECT_TRUE(hasTag("^^B", 128));
    EXPECT_FALSE(hasTag("^b", 128));
    EXPECT_TRUE(hasTag("x^Iy", 128, true));
    EXPECT_FALSE(hasTag("x^Uy", 128, true));
    EXPECT_EQ(GetTagStringLengthFnUW("\x82", 128), 1);
}

TEST(TagTests, LongTextsStayInsideTheTable)
{
    std::string text(2000, 'A');
    text.insert(1500, "^B");
    TextObjectRec rec = textRecord();
    parseTagString(text.data(), rec);
    EXPECT_EQ(rec.length, 2000);
    EXPECT_EQ(tags().at(1500), 0);  // beyond the table: the object's own attributes
    std::uint16_t table[600] = {};
    table[599] = kAttrBold;
    EXPECT_EQ(SetStrTagFlagFnV(table, 600), 600);
    EXPECT_EQ(tags().at(599), kAttrBold);
}

TEST(TagTests, NoReturnCharacters)
{
    for (char c : std::string(" !\"'),.;>?]")) EXPECT_EQ(IsNoReturnCharFnBL(std::uint8_t(c)), 1) << c;
    for (char c : std::string("A(0$")) EXPECT_EQ(IsNoReturnCharFnBL(std::uint8_t(c)), 0) << c;
    EXPECT_EQ(IsNoReturnCharFnBL(0x1000 + '.'), 0);
}

TEST(TagTests, TrimLengthDropsBothBlanks)
{
    EXPECT_EQ(trimLength("AB  ", 128), 2);
    EXPECT_EQ(trimLength("AB\x81\x40 ", 128), 2);
    EXPECT_EQ(trimLength("\x82\xA0", 128), 2);
    EXPECT_EQ(trimLength("   ", 128), 0);
}

struct SplitCase {
    const char* name;
    const char* text;
    std::uint16_t cpl;
    std::uint16_t length;
    std::vector<std::uint16_t> lines;
    std::uint16_t cplAfter;
    std::uint16_t lengthAfter;
};
WMS_CASE_PRINTS_NAME(SplitCase)

class SplitByCount : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitByCount, RecordsLineLengths)
{
    const SplitCase& c = GetParam();
    std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
    TextObjectRec rec = textRecord();
    tags().clear();
    parseTagString(text.data(), rec);
    rec.charsPerLine = c.cpl;
    rec.length = c.length ? c.length : rec.length;
    std::uint16_t table[64] = {};
    const int m = splitLinesByCount(rec, text.data(), table, 64);
    EXPECT_EQ(std::vector<std::uint16_t>(table, table + m), c.lines);
    EXPECT_EQ(rec.charsPerLine, c.cplAfter);
    EXPECT_EQ(rec.length, c.lengthAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SplitByCount,
    ::testing::Values(SplitCase{"break_tag_without_limit", "AB^RCD", 0, 0, {2, 2}, 2, 4},
                      SplitCase{"starts_with_break", "^RAB", 0, 0, {0, 2}, 2, 4},
                      SplitCase{"empty_lines_from_count", "A^R^R^RB", 0, 0, {1, 0, 0, 1}, 1, 4},
                      SplitCase{"by_count", "ABCDEFGHIJ", 4, 0, {4, 4, 2}, 4, 12},
                      SplitCase{"break_after_full_line_dropped", "ABCD^REF", 4, 0, {4, 2}, 4, 8},
                      SplitCase{"trailing_blanks_no_line", "AB    ", 2, 0, {2}, 2, 6},
                      SplitCase{"kanji_never_split", "\x82\xA0\x82\xA2\x82\xA4", 3, 0, {2, 2, 2}, 3, 9},
                      SplitCase{"closing_mark_pulled_up", "\x82\xA0\x82\xA2\x81\x42\x82\xA4", 4, 0, {6, 2}, 4, 8},
                      SplitCase{"one_line_keeps_no_limit", "ABC", 0, 0, {3}, 0, 3}),
    platform::testing::CaseName{});

class WordWrap : public ::testing::Test {
protected:
    WordWrap() : canvas(400, 100)
    {
        setUp(80);
        rec = textRecord("Courier New");
        CreateUserFontFnSW(canvas.dc, &rec);
    }
    ~WordWrap() override { DeleteUserFontFnV(canvas.dc); }
    std::int32_t widthOf(const char* s)
    {
        std::int32_t w = 0, h = 0;
        GetCharCellFnV(canvas.dc, s, int(std::strlen(s)), &w, &h, &rec);
        return w;
    }
    std::vector<std::uint16_t> wrap(std::string& text, std::int32_t width)
    {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.resize(text.size() + 32, 0);
        tags().clear();
        parseTagString(buffer.data(), rec);
        rec.charsPerLine = 40;
        rec.width = std::int16_t(width);
        std::uint16_t table[64] = {};
        const int m = wrapLinesByWidth(canvas.dc, rec, buffer.data(), buffer.size(), table, 64);
        text = buffer.data();
        return m < 0 ? std::vector<std::uint16_t>{} : std::vector<std::uint16_t>(table, table + m);
    }
    Canvas canvas;
    TextObjectRec rec;
};

TEST_F(WordWrap, BreaksBetweenWords)
{
    std::string text = "ABC DEF";
    // The blank may not begin a line, so the first line takes it.
    EXPECT_EQ(wrap(text, widthOf("ABC D") - 1), (std::vector<std::uint16_t>{4, 3}));
}

TEST_F(WordWrap, LongWordSplitAfterItsLastVowelWithHyphen)
{
    std::string text = "international";
    const auto lines = wrap(text, widthOf("internat"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], 8);  // "interna" and the hyphen
    EXPECT_EQ(text.substr(0, 8), "interna-");
}

TEST_F(WordWrap, OpeningBracketMovesToTheNextLine)
{
    std::string text = "AB (CD)";
    const auto lines = wrap(text, widthOf("AB (C") - 1);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(text.substr(0, lines[0]).back(), '(');
}

TEST_F(WordWrap, FirstCharacterWiderThanFrameRefused)
{
    std::string text = "WIDE";
    EXPECT_TRUE(wrap(text, 1).empty());
}

}  // namespace
}  // namespace draw_test

// The rules the second and third generations share without drawing: their
// six tags, the split by characters per line, the pitch steps and the
// pitch compensation.
#include "draw_fixture.h"
#include "text/family.h"

#include "platform/test_cases.h"

#include <string>
#include <vector>

namespace draw_test {
namespace {

using namespace yvdrw::text;

// One entry of attrs stands for one byte of the stripped text; bytes past the end of attrs go
// unchecked. Raised, lowered and break marks set hasTags alone, while bold and italic set
// boldItalic as well.
struct SixTagCase {
    const char* name;
    const char* text;
    std::string stripped;
    std::vector<std::uint16_t> attrs;
    bool hasTags;
    bool boldItalic;
};
WMS_CASE_PRINTS_NAME(SixTagCase)

class SixTags : public ::testing::TestWithParam<SixTagCase> {};

TEST_P(SixTags, StripTheTextAndFillTheTable)
{
    const SixTagCase& c = GetParam();
    TextObjectRec rec = textRecord();
    // 77 fits none of the texts, so a load that wrote the text's length into the record would
    // show.
    rec.length = 77;
    TaggedText t;
    t.load(c.text, rec);
    EXPECT_EQ(std::string(t.bytes.data()), c.stripped);
    EXPECT_EQ(t.length, int(c.stripped.size()));
    EXPECT_EQ(rec.length, 77);  // the record's length is not the text's
    // Both length functions count without the tags. tags() is shared state: the checks below read
    // what stands in it after the load and these two calls.
    EXPECT_EQ(GetTagStringLengthFnUW_V1(c.text), c.stripped.size());
    EXPECT_EQ(GetTagStringLengthFnUW_V2(c.text), c.stripped.size());
    for (std::size_t i = 0; i < c.attrs.size(); ++i) EXPECT_EQ(tags().at(int(i)), c.attrs[i]) << "byte " << i;
    EXPECT_EQ(tags().hasTags, c.hasTags);
    EXPECT_EQ(tags().hasBoldItalic, c.boldItalic);
}

// In r_toggles_a_bit the first ^R sets kAttrBreak for A and the second clears it, so B gets 0. In
// unknown_letter_is_text neither K nor a small b names a tag, so the five bytes stay and the table
// holds zeros.
INSTANTIATE_TEST_SUITE_P(
    Tags, SixTags,
    ::testing::Values(
        SixTagCase{"bold_abc_counts_three", "^Babc^B", "abc", {kAttrBold, kAttrBold, kAttrBold}, true, true},
        // The first caret is a character, the second opens the bold tag.
        SixTagCase{"caret_caret_b", "^^Bx", "^x", {0, kAttrBold}, true, true},
        SixTagCase{"unknown_letter_is_text", "^KA^b", "^KA^b", {0, 0, 0, 0, 0}, false, false},
        SixTagCase{"raised_and_lowered_together", "^H^FA^H", "A", {kAttrRaised | kAttrLowered}, true, false},
        SixTagCase{"r_toggles_a_bit", "^RA^RB", "AB", {kAttrBreak, 0}, true, false},
        SixTagCase{"underline_italic", "^U^IA", "A", {kAttrUnderline | kAttrItalic}, true, true},
        SixTagCase{"object_flags_start_nothing", "A", "A", {0}, false, false},
        SixTagCase{"caret_at_end", "AB^", "AB^", {0, 0, 0}, false, false},
        // 0x81 0x5E has a caret for its trail byte: no tag opens there.
        SixTagCase{"trail_byte_caret", "\x81^B", "\x81^B", {0, 0, 0}, false, false}),
    platform::testing::CaseName{});

TEST(SixTagText, LongTextsAreCutOnACharacterBoundary)
{
    TextObjectRec rec = textRecord();
    // A text may hold 603 bytes. Here the 603rd is a lead byte that would lose its trail byte, so
    // the cut falls back to 602; the 700 single bytes below fill the 603 and end in a zero.
    std::string text(602, 'A');
    text += "\x82\xA0";  // the character would end at byte 604
    TaggedText t;
    t.load(text.c_str(), rec);
    EXPECT_EQ(t.length, 602);
    std::string whole(700, 'B');
    t.load(whole.c_str(), rec);
    EXPECT_EQ(t.length, 603);
    EXPECT_EQ(t.bytes[603], 0);
}

struct EvenSplitCase {
    const char* name;
    const char* text;
    std::uint16_t cpl;
    std::uint16_t length;
    std::vector<std::uint16_t> lines;
    std::uint16_t lengthAfter;
};
WMS_CASE_PRINTS_NAME(EvenSplitCase)

class EvenSplit : public ::testing::TestWithParam<EvenSplitCase> {};

TEST_P(EvenSplit, CutsLinesOfCharactersPerLine)
{
    const EvenSplitCase& c = GetParam();
    TextObjectRec rec = textRecord();
    rec.charsPerLine = c.cpl;
    rec.length = c.length;
    std::uint16_t table[kMaxLines] = {};
    // The text's length is passed on its own because rec.length describes the frame:
    // length_stays_within_16_bits has a 3-byte text in a frame of 65535.
    const int m = splitLinesEvenly(rec, c.text, int(std::strlen(c.text)), table, kMaxLines);
    EXPECT_EQ(std::vector<std::uint16_t>(table, table + m), c.lines);
    EXPECT_EQ(rec.length, c.lengthAfter);
}

// The rounding starts from the length, not from the number of lines cut: 7 bytes at 3 a line
// become 9, while 6 stay 6 although the split gives three lines. 65535 at 40000 a line would
// become 80000, too large for 16 bits, so it stays. The literals break after \xBF because c, d and
// e are hex digits and would be read into the escape.
INSTANTIATE_TEST_SUITE_P(Rules, EvenSplit,
                         ::testing::Values(
                             // Two letters, a double-byte character and three letters: the character
                             // that would straddle the first line's end starts the second.
                             EvenSplitCase{"two_three_two",
                                           "ab\x8A\xBF"
                                           "cde",
                                           3,
                                           7,
                                           {2, 3, 2},
                                           9},
                             EvenSplitCase{"two_more_letters",
                                           "ab\x8A\xBF"
                                           "cd",
                                           3,
                                           6,
                                           {2, 3, 1},
                                           6},
                             EvenSplitCase{"one_byte_lines_keep_one_byte", "\x8A\xBF\x8A\xBF", 1, 4, {1, 1, 1, 1}, 4},
                             EvenSplitCase{"no_line_rules_for_blanks", "AB  CD", 2, 6, {2, 2, 2}, 6},
                             EvenSplitCase{"length_becomes_whole_lines", "ABCDE", 2, 5, {2, 2, 1}, 6},
                             EvenSplitCase{"length_stays_within_16_bits", "ABC", 40000, 65535, {3}, 65535}),
                         platform::testing::CaseName{});

TEST(EvenSplitLimit, AtMost600Lines)
{
    TextObjectRec rec = textRecord();
    // One byte a line would take 603 lines; the split stops at the size of the table.
    const std::string text(603, 'A');
    rec.charsPerLine = 1;
    rec.length = 603;
    std::uint16_t table[kMaxLines] = {};
    EXPECT_EQ(splitLinesEvenly(rec, text.c_str(), 603, table, kMaxLines), kMaxLines);
}

TEST(PitchStepsOfAGeneration, TenthsAddUpToWholeDots)
{
    // 0.1 mm at 8 dots per mm is 8 tenths of a dot.
    PitchSteps steps = pitchSteps(8, 8, false, 10);
    // The gaps add up to 0, 0, 1, 2, 3, 4, 4, the whole dots in 0, 8, 16, 24, 32, 40 and 48
    // tenths. What a gap leaves over shows in a later one, so the first gap gets nothing.
    std::vector<std::int32_t> gaps;
    for (int i = 0; i < 7; ++i) gaps.push_back(steps.next());
    EXPECT_EQ(gaps, (std::vector<std::int32_t>{0, 0, 1, 1, 1, 1, 0}));
}

TEST(PitchStepsOfAGeneration, JustifySpreadsTheRestOverTheGaps)
{
    // 10 dots over 4 gaps of a 5-character line: 2 each, the rest of 2 on top.
    PitchSteps tenths = pitchSteps(100, 5, true, 10), dots = pitchSteps(10, 5, true, 1);
    std::int32_t sumTenths = 0, sumDots = 0;
    // Five characters have four gaps, hence four calls. The sums alone are compared, so the place
    // of the extra dot is not fixed here.
    for (int i = 0; i < 4; ++i) {
        sumTenths += tenths.next();
        sumDots += dots.next();
    }
    EXPECT_EQ(sumTenths, 9);  // 2, 2, 2, 3: the rest of 2 per gap adds up to one more dot
    EXPECT_EQ(sumDots, sumTenths);
    PitchSteps whole = pitchSteps(3, 4, false, 1);
    EXPECT_EQ(whole.next(), 3);
    EXPECT_EQ(whole.next(), 3);
}

int settingOn()
{
    return 1;
}
int settingOff()
{
    return 0;
}
// Fails the case when the setting is read although another condition fails.
int settingNotRead()
{
    // ADD_FAILURE records the failure and goes on, so a value still has to be returned.
    ADD_FAILURE() << "the setting is read only when the rest holds";
    return 1;
}

struct CompensationCase {
    const char* name;
    Compensation in;
    bool applies;
};
WMS_CASE_PRINTS_NAME(CompensationCase)

class PitchCompensation : public ::testing::TestWithParam<CompensationCase> {};

TEST_P(PitchCompensation, NeedsAllFourConditions)
{
    EXPECT_EQ(pitchCompensates(GetParam().in), GetParam().applies);
}

// Each failing row breaks one condition and keeps the others. 80 and 81 mark the limit, which is
// inclusive, and settingOff is read because the three conditions before it hold.
INSTANTIATE_TEST_SUITE_P(Conditions, PitchCompensation,
                         ::testing::Values(CompensationCase{"all_met", {true, true, 80, settingOn}, true},
                                           CompensationCase{"small_size", {true, true, 20, settingOn}, true},
                                           CompensationCase{
                                               "single_byte_cells", {false, true, 80, settingNotRead}, false},
                                           CompensationCase{"not_nt", {true, false, 80, settingNotRead}, false},
                                           CompensationCase{"over_8_points", {true, true, 81, settingNotRead}, false},
                                           CompensationCase{"setting_off", {true, true, 80, settingOff}, false}),
                         platform::testing::CaseName{});

}  // namespace
}  // namespace draw_test

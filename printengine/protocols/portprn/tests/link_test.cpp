// The status messages, the temperature points, the command buffer's room,
// the row shifts against a dot-by-dot shift made here, the raster record,
// the fixed buffers' limits and the line-content map.
#include "printengine/protocols/portprn/link.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace printengine::protocols::portprn {
namespace {

TEST(Status, IndexesGiveTheirMessagesAnd3Reads40085UnderOption2)
{
    // Written out again rather than taken from the code under test, so a changed entry there fails
    // here.
    const std::uint16_t expected[8] = {0, 40080, 40082, 40081, 40091, 40079, 40092, 40093};
    for (unsigned i = 0; i < 8; ++i) {
        EXPECT_EQ(statusMessage(i, 0), expected[i]) << i;
        // Option 0x2 must change index 3 and leave the other seven alone.
        EXPECT_EQ(statusMessage(i, 0x2), i == 3 ? 40085 : expected[i]) << i;
    }
}

struct TemperatureCase {
    std::string name;
    // The raw reading and the expected temperature in tenths of a degree.
    int reading, tenths;
};
WMS_CASE_PRINTS_NAME(TemperatureCase)
class Temperatures : public ::testing::TestWithParam<TemperatureCase> {};
TEST_P(Temperatures, ConvertByTheTable)
{
    EXPECT_EQ(temperatureOf(GetParam().reading), GetParam().tenths);
}
const TemperatureCase kTemperatures[] = {
    {"zero_degrees", 217, 0},
    {"hundred_degrees", 27, 1000},
    {"minus_15", 244, -150},
    {"five_degrees", 208, 50},
    {"fifteen", 186, 150},
    {"twenty_five", 160, 250},
    {"fifty", 96, 500},
    {"between_0_and_5", 212, 27},     // (0 x 208 - 1 x 217 + 212) x 50 / -9 = -250 / -9
    {"between_95_and_100", 28, 983},  // (19 x 27 - 20 x 30 + 28) x 50 / -3 = -59 x 50 / -3
    {"at_253_stops_at_minus_20", 253, -200},
    {"past_the_top_stops", 300, -200},
    {"below_27_stops_at_100", 20, 1000},
};
INSTANTIATE_TEST_SUITE_P(Reading, Temperatures, ::testing::ValuesIn(kTemperatures), platform::testing::CaseName{});

TEST(CommandBuffer, DropsWhatDoesNotFitAndSaysSo)
{
    CommandBuffer b;
    // Leaves two of the 600 bytes free, too few for a three-byte pair but enough for two single
    // bytes. The values wrap at 256 and do not matter here.
    for (std::size_t i = 0; i < 598; ++i) ASSERT_EQ(b.addByte(static_cast<std::uint8_t>(i)), 0);
    EXPECT_EQ(b.addWord(58, 2296), -1) << "three bytes into two: the pair is dropped whole";
    EXPECT_EQ(b.bytes().size(), 598u);
    EXPECT_EQ(b.addByte(1), 0);
    EXPECT_EQ(b.addByte(2), 0);
    EXPECT_EQ(b.addByte(3), -1);
    EXPECT_EQ(b.bytes().size(), 600u);
    b.clear();
    // After clear the whole room is back. 2296 is 0x08F8, so the high byte must come first.
    EXPECT_EQ(b.addWord(58, 0x08F8), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(b.bytes().begin(), b.bytes().end()),
              (std::vector<std::uint8_t>{58, 0x08, 0xF8}));
}

TEST(Limits, RowsUpTo320BytesAndMapsUpTo12000LinesFit)
{
    // 2560 dots are 160 words of 16 dots, or 320 bytes; one dot more rounds up to 161 words and
    // 322 bytes.
    EXPECT_TRUE(rowFits(2560));
    EXPECT_FALSE(rowFits(2561));
    EXPECT_TRUE(mapFits(12000));
    EXPECT_FALSE(mapFits(12001));
}

// A label whose dots are a pattern that no shift leaves alike.
LabelBits patterned(int width, int rows)
{
    LabelBits l{width, rows, static_cast<std::size_t>((width + 15) / 16 * 2), {}};
    l.bits.resize(l.rowBytes * static_cast<std::size_t>(rows));
    // 73 is odd, so 256 bytes in a row all differ. The 42 bytes of a 100-dot, 3-row label are thus
    // all different, and a byte taken from the wrong place shows.
    for (std::size_t i = 0; i < l.bits.size(); ++i) l.bits[i] = static_cast<std::uint8_t>(i * 73 + 19);
    return l;
}

bool whiteAt(const LabelBits& l, int x, int y)
{
    // Outside the row counts as white, which is what the shifts must bring in. The limit is the
    // padded row, not the width, so padding dots are compared too.
    if (x < 0 || x >= static_cast<int>(l.rowBytes) * 8) return true;
    // A set bit is white, and the leftmost dot is the highest bit of its byte.
    return l.row(y)[x / 8] & (0x80 >> (x % 8));
}

struct ShiftCase {
    std::string name;
    bool card;
    int s;
    int moved;  // the dots every row moves (0: left as it is)
};
WMS_CASE_PRINTS_NAME(ShiftCase)
class Shifts : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(Shifts, MoveEveryDotAndFillWhite)
{
    const ShiftCase& c = GetParam();
    const LabelBits before = patterned(100, 3);
    // The shifts work in place, so the untouched copy is what the result is compared with.
    LabelBits after = before;
    if (c.card) {
        ShiftCardRowsFnV(after, c.s);
    } else {
        shiftParallelRows(after, c.s);
    }
    // Dot x must hold what was at x - moved: with 3, dot 3 holds the old dot 0, and dots 0 to 2
    // look outside the row and must be white.
    for (int y = 0; y < before.rows; ++y)
        for (int x = 0; x < static_cast<int>(before.rowBytes) * 8; ++x)
            ASSERT_EQ(whiteAt(after, x, y), whiteAt(before, x - c.moved, y)) << "dot " << x << " row " << y;
}

// 8 and 16 move whole bytes with no dots left over, 11 mixes both, and 1 and 3 stay within
// neighbouring bytes. 17 and 9 are the first shifts past the card and the parallel limits.
const ShiftCase kShifts[] = {
    {"card_plus_1", true, 1, 1},         {"card_minus_3", true, -3, -3},      {"card_plus_8", true, 8, 8},
    {"card_minus_8", true, -8, -8},      {"card_plus_11", true, 11, 11},      {"card_plus_16", true, 16, 16},
    {"card_minus_16", true, -16, -16},   {"card_17_leaves", true, 17, 0},     {"card_minus_17_leaves", true, -17, 0},
    {"parallel_plus_3", false, 3, 3},    {"parallel_minus_3", false, -3, -3}, {"parallel_plus_8", false, 8, 8},
    {"parallel_minus_8", false, -8, -8}, {"parallel_9_leaves", false, 9, 0},  {"parallel_16_leaves", false, 16, 0},
};
INSTANTIATE_TEST_SUITE_P(Rows, Shifts, ::testing::ValuesIn(kShifts), platform::testing::CaseName{});

TEST(RasterRecord, IsTheHeaderThenTheRowsAsTheyAre)
{
    const LabelBits l = patterned(100, 3);
    const std::vector<std::uint8_t> r = rasterRecord(l);
    // 100 dots pad to 112, so each row has 14 bytes, behind 8 bytes of header.
    ASSERT_EQ(r.size(), 8 + 14 * 3u);
    EXPECT_EQ(r[0] | r[1] << 8 | r[2] << 16 | r[3] << 24, 100);
    EXPECT_EQ(r[4] | r[5] << 8 | r[6] << 16 | r[7] << 24, 3);
    EXPECT_TRUE(std::equal(l.bits.begin(), l.bits.end(), r.begin() + 8));
}

// A white label with black rows where the test says.
LabelBits withBlackRows(int width, int rows, std::initializer_list<int> black)
{
    LabelBits l{width, rows, static_cast<std::size_t>((width + 15) / 16 * 2), {}};
    l.bits.assign(l.rowBytes * static_cast<std::size_t>(rows), 0xFF);
    // 0xEF clears one bit, dot 11 of the row; a single black dot is enough to mark a row.
    for (const int y : black) l.row(y)[1] = 0xEF;
    return l;
}

TEST(ContentMap, MarksBlackRowsFromTheBottomLine)
{
    const LabelBits l = withBlackRows(100, 20, {0, 7});
    const ContentMap m = contentMapOf(l, 100, 20);
    ASSERT_EQ(m.bytes.size(), 3u);
    for (int j = 0; j < 20; ++j) EXPECT_EQ(m.line(j), j == 19 || j == 12) << j;
}

TEST(ContentMap, ThePaddingPastTheWidthIsFilledOnlyFor8To15SpareDots)
{
    // 100 dots: 4 dots into the last pair's second byte's... k = 4: no fill,
    // so a black padding dot of the last byte counts.
    LabelBits l = withBlackRows(100, 2, {});
    // Clears dot 111, which lies past the 100 dots of the label.
    l.row(0)[13] = 0xFE;
    EXPECT_TRUE(contentMapOf(l, 100, 2).line(1));
    // 108 dots: k = 12, the last byte keeps its first 4 dots, the rest is filled.
    LabelBits m = withBlackRows(108, 2, {});
    // Dot 108 is the first padding dot, and dot 107 in the next row is the last real one, so the
    // pair brackets the edge of the fill.
    m.row(0)[13] = 0xF7;
    m.row(1)[13] = 0xEF;
    const ContentMap got = contentMapOf(m, 108, 2);
    EXPECT_FALSE(got.line(1)) << "a padding dot";
    EXPECT_TRUE(got.line(0)) << "the fourth dot of the byte";
}

TEST(ContentMap, ABlankLabelHasOnlyItsMiddleLineBeforeTheMinimumShare)
{
    const LabelBits l = withBlackRows(64, 50, {});
    ContentMap m = contentMapOf(l, 64, 50);
    // A share of 100 asks for 0 lines, so the top-up adds nothing and the middle line, 50 / 2 =
    // 25, stands alone.
    const Widening w =
        WidenContentMapFnV(m, {.lengthDots = 50, .gapDots = 10, .speed = 100, .unit = 8, .minimumShare = 100});
    for (int j = 0; j < 50; ++j) EXPECT_EQ(m.line(j), j == 25) << j;
    EXPECT_EQ(w.a, 0);
    EXPECT_EQ(w.b, 0);
}

TEST(ContentMap, WideningRunsForwardBySixMillimetresAndBackByTheSpeed)
{
    // 200 lines, unit 2 dots per mm: F = 12 lines forward, A = 100 x 2 / 10
    // = 20 lines backward. One black line at map line 100.
    const LabelBits l = withBlackRows(64, 200, {99});
    ContentMap m = contentMapOf(l, 64, 200);
    ASSERT_TRUE(m.line(100));
    // Both widenings come out negative, so nothing is carried to the other end of the map and only
    // the two runs show.
    const Widening w =
        WidenContentMapFnV(m, {.lengthDots = 200, .gapDots = 300, .speed = 100, .unit = 2, .minimumShare = 100});
    for (int j = 0; j < 200; ++j) EXPECT_EQ(m.line(j), j >= 80 && j <= 112) << j;
    EXPECT_EQ(w.a, 20 - 100) << "A - Lead";
    EXPECT_EQ(w.b, 12 - 87) << "F - Trail, counted after the forward run (lines 113-199)";
}

TEST(ContentMap, TheMinimumShareGrowsTheSetLinesDownFromTheTop)
{
    const LabelBits l = withBlackRows(64, 60, {10});
    ContentMap m = contentMapOf(l, 64, 60);
    // e = (60 + 0) x (100 - 50) / 100 = 30 lines wanted.
    WidenContentMapFnV(m, {.lengthDots = 60, .gapDots = 0, .speed = 0, .unit = 1, .minimumShare = 50});
    int set = 0;
    for (int j = 0; j < 60; ++j) set += m.line(j);
    EXPECT_EQ(set, 30);
}

TEST(ContentMap, TheCommandCountsItsBytesAndEndsWithLeadGapAndTrail)
{
    const LabelBits l = withBlackRows(64, 60, {});
    // Speed 0 makes the backward run 0, and the blank label keeps both widenings at 0, so the
    // whole gap is sent as clear bits.
    const std::vector<std::uint8_t> c =
        contentMapCommand(l, 64, {.lengthDots = 60, .gapDots = 24, .speed = 0, .unit = 1, .minimumShare = 100});
    // 10 groups of 6 lines, only the group of line 30 set; a = b = 0; 4
    // clear bits for the gap: 14 bits, 2 bytes.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], 90);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[2], 0x04) << "group 5 of 0-9";
    EXPECT_EQ(c[3], 0x00);
}

}  // namespace
}  // namespace printengine::protocols::portprn

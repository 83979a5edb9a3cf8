/*
 * Tests the print condition's conversion from the engine's form and back, its 16-byte wire form,
 * the label size and print time, and the turning of a drawn label into the printer's image. Flag
 * and width rules run as tables of named cases, while the wire form and the image rules have tests
 * of their own. Expected values are written out as numbers or worked out dot by dot with the
 * helpers here, so the code under test does not supply its own answers.
 */
#include "printengine/protocols/qkd/condition.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <vector>

namespace printengine::protocols::qkd {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The fixed fields hold different values, so that a mix-up between two of them shows. The high
// byte of contrast is set to prove that only the low byte, 0x03, is carried over.
PrintCondition engineCondition(std::uint16_t option, std::uint8_t optionByte)
{
    PrintCondition c{};
    c.type = 16;
    c.speed = 150;
    c.contrast = 0x0203;
    c.cutNum = 7;
    c.headDpm = optionByte;
    c.slip = 9;
    c.option = option;
    return c;
}

struct FlagCase {
    const char* name;
    std::uint16_t option;
    std::uint8_t optionByte;
    std::uint16_t flags;
    std::uint8_t mark;
    std::uint8_t peel;
};
WMS_CASE_PRINTS_NAME(FlagCase)

class QkdConditionFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(QkdConditionFlags, ComeFromTheOptionWordAndTheOptionByte)
{
    const FlagCase& c = GetParam();
    // Not const, because the conversion also writes to its source: it sets or clears option bit
    // 0x0010 to agree with the peel mode.
    PrintCondition source = engineCondition(c.option, c.optionByte);
    QkdPrintCond q{};
    q.labelWidth = 1040;
    q.labelLength = 500;
    QKD3000_CondConvFromMQL(q, source);
    EXPECT_EQ(q.flags, c.flags);
    EXPECT_EQ(q.mark, c.mark);
    EXPECT_EQ(q.peelMode, c.peel);
    EXPECT_EQ(q.labelWidth, 1040);
    EXPECT_EQ(q.labelLength, 500);
    EXPECT_EQ(q.contrast, 0x03);
    EXPECT_EQ(q.speed, 150);
    EXPECT_EQ(q.cutCount, 7);
    EXPECT_EQ(q.slip, 9);
    EXPECT_EQ((source.option & 0x0010) != 0, c.peel == 1);

    // And back: every bit that has a flag returns to its place.
    PrintCondition back = engineCondition(0xFFFF, 0xFF);
    QKD3K_CondFromQkd(back, q);
    // Bit 0x0010 is missing from the mask because the way back leaves it clear, even for peel mode
    // 1.
    EXPECT_EQ(back.option, c.option & 0x0127);
    EXPECT_EQ(back.headDpm, c.optionByte & 0x3F);
}

// The single cases add up in the last one: flags 0x00EA from the option word and 0x0105 from the
// option byte give 0x01EF. Byte bit 0x10 turns the mark off, and the two lowest bits carry the
// peel mode.
INSTANTIATE_TEST_SUITE_P(Cases, QkdConditionFlags,
                         ::testing::Values(FlagCase{"Nothing", 0, 0, 0, 1, 0}, FlagCase{"NoMark", 0, 0x10, 0, 0, 0},
                                           FlagCase{"OptionWord", 0x0127, 0, 0x00EA, 1, 0},
                                           FlagCase{"OptionByte", 0, 0x2C, 0x0105, 1, 0},
                                           FlagCase{"PeelOneSetsThePeelBit", 0, 0x01, 0, 1, 1},
                                           FlagCase{"PeelThreeClearsIt", 0x0010, 0x03, 0, 1, 3},
                                           FlagCase{"Everything", 0x0137, 0x3D, 0x01EF, 0, 1}),
                         platform::testing::CaseName{});

// Widths are in tenths of a millimetre; the alignment is the number of bytes a row must be a
// multiple of.
struct WidthCase {
    const char* name;
    std::uint16_t width;
    std::uint16_t dotsPerMm;
    std::uint16_t alignment;
    std::uint16_t expected;
};
WMS_CASE_PRINTS_NAME(WidthCase)

class QkdLabelWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(QkdLabelWidth, IsRoundedUpToWholeBytesOfDots)
{
    const WidthCase& c = GetParam();
    QkdPrintCond q{};
    QKD3K_SetCondLabelSize(q, c.width, 777, c.dotsPerMm, c.alignment);
    EXPECT_EQ(q.labelWidth, c.expected);
    EXPECT_EQ(q.labelLength, 777);
}

// Width 1010 at 8 dots per mm is 808 dots or 101 bytes; alignment 4 makes that 104 bytes, 832
// dots, hence 1040. Width 1001 at 12 needs 151 bytes, 1208 dots, which is 1006 after the fraction
// is dropped.
INSTANTIATE_TEST_SUITE_P(Cases, QkdLabelWidth,
                         ::testing::Values(WidthCase{"Whole100mmAt8", 1000, 8, 1, 1000},
                                           WidthCase{"Wide101mmAt8Align4", 1010, 8, 4, 1040},
                                           WidthCase{"Wide101mmAt8", 1010, 8, 1, 1010},
                                           WidthCase{"OddAt12", 1001, 12, 1, 1006},
                                           WidthCase{"Full104mmAt12", 1040, 12, 1, 1040}),
                         platform::testing::CaseName{});

TEST(QkdConditionWire, IsBigEndianWithFastStatusInverted)
{
    QkdPrintCond q{.flags = 0x0104,
                   .speed = 0x0096,
                   .contrast = 3,
                   .mark = 1,
                   .peelMode = 2,
                   .reserved1 = 0,
                   .cutCount = 0x0102,
                   .slip = 4,
                   .reserved2 = 0,
                   .labelWidth = 0x0410,
                   .labelLength = 0x01F4};
    const Bytes b = conditionBytes(q);
    // Flag 0x0100 is set in memory and clear on the wire, so 0x0104 is sent as 00 04. Reading must
    // turn it round again, which the last check confirms.
    EXPECT_EQ(b, (Bytes{0x00, 0x04, 0x00, 0x96, 3, 1, 2, 0, 0x01, 0x02, 4, 0, 0x04, 0x10, 0x01, 0xF4}));
    const QkdPrintCond back = conditionFromBytes(b);
    EXPECT_EQ(conditionBytes(back), b);
    EXPECT_EQ(back.flags, 0x0104);
}

TEST(QkdCondition, PrintTimeOfOneLabel)
{
    QkdPrintCond q{};
    q.labelLength = 1000;  // 100 mm
    q.speed = 150;
    // 1000 * 100 / 150 is 666.67 and the fraction is dropped. A speed of 0 has to give 0, not a
    // division by zero.
    EXPECT_EQ(labelPrintTime(q), 666u);
    q.speed = 0;
    EXPECT_EQ(labelPrintTime(q), 0u);
}

// A dot of the drawn label: black when its bit is 0.
bool drawnBlack(const Bytes& bits, std::size_t stride, std::size_t x, std::size_t y)
{
    // The leftmost dot is the top bit of its byte.
    return !(bits[y * stride + x / 8] & (0x80 >> (x % 8)));
}
// Takes a prepared row, counted from the bottom of the label, where a set bit is a black dot.
bool preparedSet(const PreparedImage& p, std::size_t x, std::size_t r)
{
    return p.row(r)[x / 8] & (0x80 >> (x % 8));
}

TEST(QkdImage, RowsAreReversedAndDotsInvertedUpToTheWidth)
{
    const std::size_t width = 13, rows = 5, stride = 4;  // rows padded as a bitmap's are
    Bytes bits(stride * rows);
    // Gives neighbouring bytes different patterns, so that swapped rows or shifted columns are
    // noticed.
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const PreparedImage p = prepareImage(bits.data(), stride, width, rows);
    // 13 dots need 2 bytes, so the stride's padding is gone and 5 rows take 10 bytes.
    ASSERT_EQ(p.bytesPerRow, 2u);
    ASSERT_EQ(p.bits.size(), 10u);
    for (std::size_t y = 0; y < rows; ++y)
        for (std::size_t x = 0; x < width; ++x)
            EXPECT_EQ(preparedSet(p, x, rows - 1 - y), drawnBlack(bits, stride, x, y)) << x << "," << y;
    // The three bits past the width are carried as they were.
    for (std::size_t y = 0; y < rows; ++y) EXPECT_EQ(p.row(rows - 1 - y)[1] & 0x07, bits[y * stride + 1] & 0x07);
}

TEST(QkdImage, ATopBandOfATallLabelLiesAtTheBottomOfThePreparedImage)
{
    const Region r = bandRegion(0, 0, 64, 40, 600);
    // The band's y is counted from the bottom: 600 - 0 - 40 = 560.
    EXPECT_EQ(r.y, 560);
    EXPECT_EQ(r.height, 40);
}

TEST(QkdImage, ARegionTakesItsBytesOfEachRow)
{
    const std::size_t width = 32, rows = 4;
    Bytes bits(4 * rows, 0xFF);  // all white
    bits[2 * 4 + 1] = 0x00;      // drawn row 2, byte 1 black
    const PreparedImage p = prepareImage(bits.data(), 4, width, rows);
    // Drawn row 2 of 4 becomes prepared row 4 - 1 - 2 = 1. Starting at x 8 skips one byte, so the
    // black byte comes first as 0xFF and the white one after it as 0x00.
    const Bytes region = regionBytes(p, Region{.x = 8, .y = 1, .width = 16, .height = 1});
    EXPECT_EQ(region, (Bytes{0xFF, 0x00}));
    // A region that reaches past an edge gives no bytes at all instead of a clipped part: here 24
    // + 16 exceeds the width of 32, and below 3 + 2 exceeds the 4 rows.
    EXPECT_TRUE(regionBytes(p, Region{.x = 24, .y = 0, .width = 16, .height = 1}).empty());
    EXPECT_TRUE(regionBytes(p, Region{.x = 0, .y = 3, .width = 8, .height = 2}).empty());
}

}  // namespace
}  // namespace printengine::protocols::qkd

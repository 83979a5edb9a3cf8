// The drivers' raster module: row lengths, the right-edge mask as the
// printers take it, the byte transform and where the mask lands in a row.
#include "platform/test_cases.h"
#include "printengine/protocols/raster.h"

#include <gtest/gtest.h>

namespace printengine::protocols {
namespace {

struct WidthCase {
    std::string name;
    std::uint32_t width;
    std::size_t rowBytes;
    std::uint16_t mask;
};
WMS_CASE_PRINTS_NAME(WidthCase)
class DriverWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DriverWidths, GiveTheRowLengthAndTheEdgeMask)
{
    EXPECT_EQ(driverRowBytes(GetParam().width), GetParam().rowBytes);
    EXPECT_EQ(driverEdgeMask(GetParam().width), GetParam().mask);
}

const WidthCase kWidths[] = {
    {"width_100", 100, 14, 0xF000}, {"width_128", 128, 16, 0x0000}, {"width_1", 1, 2, 0x8000},
    {"width_15", 15, 2, 0xFFFE},    {"width_16", 16, 2, 0x0000},    {"width_0", 0, 0, 0x0000},
};
INSTANTIATE_TEST_SUITE_P(Raster, DriverWidths, ::testing::ValuesIn(kWidths), platform::testing::CaseName{});

TEST(DriverRow, InvertsAndReversesEachByteThenMasksThePair)
{
    EXPECT_EQ(driverByte(0x01), 0x7F);
    EXPECT_EQ(driverByte(0xF0), 0xF0);
    EXPECT_EQ(driverByte(0x00), 0xFF);
    EXPECT_EQ(driverByte(0xA5), 0x5A);
    // Width 100: the 13th and 14th bytes of a black row.
    std::vector<std::uint8_t> row(14, 0x00), out(14);
    driverRow(row.data(), row.size(), 12, 0xF000, out.data());
    EXPECT_EQ(out[11], 0xFF);
    EXPECT_EQ(out[12], 0xF0) << "the high byte of the mask on the pair's first byte";
    EXPECT_EQ(out[13], 0x00);
}

}  // namespace
}  // namespace printengine::protocols

/*
 * Checks the printer's configuration record as it is laid out, sent and read back. Values go in
 * and out of the record by item number through the field table, so the record checks look up a
 * field with fieldOf, set or read its value, and compare the bytes of the wire form. The hardware
 * address text and the second table, kCommFields, are checked on their own.
 */
#include "printengine/protocols/qkd/config.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace printengine::protocols::qkd {
namespace {

const ConfigField& fieldOf(int item)
{
    // configFieldOf answers null for an item without a field. Throwing here fails the test that
    // asked, where using the null pointer would be undefined.
    const ConfigField* f = configFieldOf(item);
    if (!f) throw std::invalid_argument("no field for the item");
    return *f;
}

TEST(QkdConfigFields, CoverTheRecordOnceUpToTheKeptTail)
{
    std::set<std::size_t> used;
    std::set<int> items;
    for (const ConfigField& f : kConfigFields) {
        // insert answers false for an offset already taken, so a byte claimed by two fields fails
        // with the item of the later one.
        for (std::size_t i = 0; i < f.size; ++i) EXPECT_TRUE(used.insert(f.offset + i).second) << f.item;
        EXPECT_TRUE(items.insert(f.item).second) << f.item;
    }
    EXPECT_EQ(used.size(), 26u);  // bytes 26 to 29 are the printer's, kept as read
    // With 26 distinct offsets counted, a highest offset of 25 proves that bytes 0 to 25 are
    // covered without a gap.
    EXPECT_EQ(*used.rbegin(), 25u);
}

// The 16-bit fields go big-endian on the wire, the bytes as they are.
TEST(QkdConfigRecord, TravelsBigEndianAndComesBackAsItWent)
{
    QkdConfigRec r;
    setConfigValue(r, fieldOf(19906), 77);
    setConfigValue(r, fieldOf(19914), 0x1234);
    // In 16 bits -5 is 0xFFFB, so the wire holds 0xFF at byte 12 and 0xFB at byte 13.
    setConfigValue(r, fieldOf(19917), -5);
    setConfigValue(r, fieldOf(20829), 1000);
    r.bytes[27] = 0xAB;
    const auto wire = configToWire(r);
    EXPECT_EQ(wire[0], 77);
    EXPECT_EQ(wire[6], 0x12);
    EXPECT_EQ(wire[7], 0x34);
    EXPECT_EQ(wire[12], 0xFF);
    EXPECT_EQ(wire[13], 0xFB);
    EXPECT_EQ(wire[16], 0x03);
    EXPECT_EQ(wire[17], 0xE8);
    EXPECT_EQ(wire[27], 0xAB);
    QkdConfigRec back;
    configFromWire(back, wire);
    EXPECT_EQ(back, r);
    EXPECT_EQ(configValue(back, fieldOf(19917)), -5);  // shown signed
    EXPECT_EQ(configValue(back, fieldOf(19914)), 0x1234);
}

TEST(QkdConfigRecord, AShortReplyLeavesTheRestAsItWas)
{
    QkdConfigRec r;
    setConfigValue(r, fieldOf(19915), 0x0102);
    setConfigValue(r, fieldOf(20849), 200);
    // Nine bytes end inside the field of item 19915: 0x77 is its first half and the second never
    // comes, so the old 0x0102 must stay.
    const std::uint8_t wire[9] = {1, 2, 3, 4, 5, 6, 0xA0, 0xB0, 0x77};
    configFromWire(r, wire);
    EXPECT_EQ(configValue(r, fieldOf(19906)), 1);
    EXPECT_EQ(configValue(r, fieldOf(19914)), 0xA0B0);
    EXPECT_EQ(configValue(r, fieldOf(19915)), 0x0102);  // cut in half by the reply: not taken
    EXPECT_EQ(configValue(r, fieldOf(20849)), 200);
}

struct HardwareCase {
    const char* name;
    const char* text;
    bool read;
    std::uint8_t last;
};
WMS_CASE_PRINTS_NAME(HardwareCase)

class QkdHardwareText : public ::testing::TestWithParam<HardwareCase> {};

TEST_P(QkdHardwareText, IsReadOnlyWhole)
{
    const auto got = parseHardwareText(GetParam().text);
    ASSERT_EQ(got.has_value(), GetParam().read);
    if (got) {
        EXPECT_EQ((*got)[5], GetParam().last);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QkdHardwareText,
                         ::testing::Values(HardwareCase{"Upper", "00.1A.2B.3C.4D.5E", true, 0x5E},
                                           HardwareCase{"Lower", "00.1a.2b.3c.4d.ff", true, 0xFF},
                                           HardwareCase{"FiveBytes", "00.1A.2B.3C.4D", false, 0},
                                           HardwareCase{"Colons", "00:1A:2B:3C:4D:5E", false, 0},
                                           HardwareCase{"Empty", "", false, 0}),
                         platform::testing::CaseName{});

TEST(QkdHardwareText, ShowsUpperCaseWithFullStops)
{
    const std::uint8_t six[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(hardwareText(six), "00.1A.2B.3C.4D.5E");
}

TEST(QkdCommFields, LieInsideTheRecordWithoutOverlap)
{
    std::set<std::size_t> used;
    for (const CommField& f : kCommFields) {
        for (std::size_t i = 0; i < commFieldSize(f.kind); ++i) EXPECT_TRUE(used.insert(f.offset + i).second) << f.item;
    }
    // The set is ordered, so its last element is the highest offset in use.
    EXPECT_LT(*used.rbegin(), kCommSpecSize);
}

}  // namespace
}  // namespace printengine::protocols::qkd

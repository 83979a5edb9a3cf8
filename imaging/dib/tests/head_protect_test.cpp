// Head protection: the settings text, the phases, and runs of clear dots
// broken every limit + 1 rows, never in the last row.
#include "head_protect.h"

#include "imaging/dib.h"
#include "internal.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace imaging::dib {
namespace {

// A number that is missing or cannot be read keeps its default, enable 1 and limit 2. The usual C
// prefixes apply, so 0x1 is 1 and 010 is 8.
struct TuneCase {
    const char* name;
    const char* text;
    int enable, limit;
};
WMS_CASE_PRINTS_NAME(TuneCase)

const TuneCase kTunes[] = {
    {"missing_key", "", 1, 2},           {"off", "0", 0, 2},
    {"no_limit", "1 0", 1, 0},           {"third_number_unused", "1 3 9", 1, 3},
    {"hex_and_octal", "0x1 010", 1, 8},  {"not_a_number", "abc", 1, 2},
    {"limit_not_a_number", "1 x", 1, 2},
};

class Tunes : public ::testing::TestWithParam<TuneCase> {};

TEST_P(Tunes, AsThreeWholeNumbers)
{
    const HeadTune t = parseHeadTune(GetParam().text);
    EXPECT_EQ(t.enable, GetParam().enable);
    EXPECT_EQ(t.limit, GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(HeadProtect, Tunes, ::testing::ValuesIn(kTunes), platform::testing::CaseName());

// The expected phase is random * (limit + 1) / 32767, rounded down: 10922 * 3 = 32766 gives 0,
// 10923 * 3 = 32769 gives 1. Only the top value 32767 reaches limit + 1. The largest limit needs
// 64 bits, as 2147483648 no longer fits a 32-bit int.
struct PhaseCase {
    const char* name;
    std::uint32_t random;
    int limit;
    std::int64_t phase;
};
WMS_CASE_PRINTS_NAME(PhaseCase)

const PhaseCase kPhases[] = {
    {"zero", 0, 2, 0},
    {"just_below_a_third", 10922, 2, 0},
    {"just_above_a_third", 10923, 2, 1},
    {"two_thirds", 21845, 2, 2},
    {"highest_value_gives_limit_plus_one", 32767, 2, 3},
    {"limit_one_half", 16384, 1, 1},
    {"largest_limit", 32767, 2147483647, 2147483648},
};

class PhaseValues : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(PhaseValues, ShareOfLimitPlusOne)
{
    EXPECT_EQ(phaseOf(GetParam().random, GetParam().limit), GetParam().phase);
}

INSTANTIATE_TEST_SUITE_P(HeadProtect, PhaseValues, ::testing::ValuesIn(kPhases), platform::testing::CaseName());

// A raster of rows x rowBytes bytes, every bit clear (every dot heated).
struct Raster {
    std::int32_t rows;
    std::size_t rowBytes;
    std::vector<std::uint8_t> bytes;
    Raster(std::int32_t r, std::size_t b, std::uint8_t fill = 0) : rows(r), rowBytes(b), bytes(std::size_t(r) * b, fill)
    {
    }
    bool set(std::int32_t y, std::size_t dot) const
    {
        // The highest bit is the leftmost dot: dot 9 is bit 0x40 of byte 1.
        return bytes[std::size_t(y) * rowBytes + dot / 8] & (0x80 >> (dot % 8));
    }
    YvBitmapDesc desc() { return {0, std::int32_t(rowBytes * 8), rows, std::int32_t(rowBytes), 1, 1, nullptr}; }
};

// Where a column that is clear in every row gets its bits: first in row
// max(1, limit + 1 - phase) (the run starts at its phase in row 0 and counts
// one a row), then every limit + 1 rows, never in the last row.
std::vector<std::int32_t> expectedRows(std::int64_t phase, int limit, std::int32_t rows)
{
    std::vector<std::int32_t> set;
    // With limit 2 and 12 rows, phase 0 gives 3, 6, 9 and phase 1 gives 2, 5, 8, since 11 is the
    // last row. Phase limit + 1 would ask for row 0; the 1 in max moves it to row 1, where phase
    // limit starts too.
    for (auto y = std::int32_t(std::max<std::int64_t>(1, limit + 1 - phase)); y < rows - 1; y += limit + 1)
        set.push_back(y);
    return set;
}

std::vector<std::int32_t> setRows(const Raster& r, std::size_t dot)
{
    std::vector<std::int32_t> set;
    for (std::int32_t y = 0; y < r.rows; ++y)
        if (r.set(y, dot)) set.push_back(y);
    return set;
}

// Goes through 0 to limit + 1, the whole range phaseOf can give, both ends included.
Phases steppedPhases(int limit)
{
    Phases p;
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = std::int64_t(i % std::size_t(limit + 2));
    return p;
}

// Every dot of 512 bytes is its own run; dot d takes phase d mod 119.
TEST(HeadProtect, ClearColumnsGetABitEveryLimitPlusOneRows)
{
    for (const int limit : {1, 2, 4}) {
        const Phases phases = steppedPhases(limit);
        Raster r(40, 512);
        protectRows(r.bytes.data(), r.rows, r.rowBytes, limit, phases);
        // 37 shares no factor with 8 or with 119, so the 111 dots sampled cover each bit position
        // of a byte and take 111 different phase entries.
        for (std::size_t dot = 0; dot < 4096; dot += 37)
            EXPECT_EQ(setRows(r, dot), expectedRows(phases[dot % kPhaseCount], limit, r.rows))
                << "limit " << limit << ", dot " << dot;
    }
}

TEST(HeadProtect, DefaultLimitSetsTheFirstBitInTheSecondToFourthRow)
{
    const Phases phases = steppedPhases(2);  // 0, 1, 2, 3, 0, ...
    Raster r(12, 2);
    protectRows(r.bytes.data(), r.rows, r.rowBytes, 2, phases);
    EXPECT_EQ(setRows(r, 0), (std::vector<std::int32_t>{3, 6, 9}));
    EXPECT_EQ(setRows(r, 1), (std::vector<std::int32_t>{2, 5, 8}));
    EXPECT_EQ(setRows(r, 2), (std::vector<std::int32_t>{1, 4, 7, 10}));
    EXPECT_EQ(setRows(r, 3), (std::vector<std::int32_t>{1, 4, 7, 10}));
}

TEST(HeadProtect, ShortRunsAndSetBitsAreLeftAlone)
{
    const Phases phases = steppedPhases(2);
    Raster r(8, 2, 0xFF);
    // A run that starts below row 0 counts from zero, not from its dot's phase: dots 3 and 7 have
    // phase 3 here and still get no bit, as two clear rows do not exceed the limit of 2.
    r.bytes[2 * 3] = 0x00;  // rows 3 and 4 clear: a run of two
    r.bytes[2 * 4] = 0x00;
    const std::vector<std::uint8_t> before = r.bytes;
    protectRows(r.bytes.data(), r.rows, r.rowBytes, 2, phases);
    EXPECT_EQ(r.bytes, before);
}

TEST(HeadProtect, TheLastRowIsNeverSet)
{
    // Phase 3 with limit 2 would set rows 1, 4 and 7; row 7 is the last.
    Phases phases;
    phases.fill(3);
    Raster r(8, 2);
    protectRows(r.bytes.data(), r.rows, r.rowBytes, 2, phases);
    EXPECT_EQ(setRows(r, 0), (std::vector<std::int32_t>{1, 4}));
}

TEST(HeadProtect, BytesPastTheFirst512OfARowStayAsTheyAre)
{
    Raster r(10, 520);
    protectRows(r.bytes.data(), r.rows, r.rowBytes, 2, steppedPhases(2));
    for (std::int32_t y = 0; y < r.rows; ++y)
        for (std::size_t k = 512; k < 520; ++k) EXPECT_EQ(r.bytes[std::size_t(y) * 520 + k], 0) << y << " " << k;
    // The last dot within the 512 bytes is still handled. It takes entry 4095 % 119 = 49, phase 1,
    // and so gets its first bit in row 2; the check allows for any phase.
    EXPECT_TRUE(r.set(1, 4095) || r.set(2, 4095) || r.set(3, 4095));
}

TEST(HeadProtect, PhasesComeFromOneSeededGenerator)
{
    seedHeadProtection(7);
    const Phases first = drawPhases(2);
    const Phases second = drawPhases(2);
    // The same seed must bring back the first set, although the second draw has moved the
    // generator on.
    seedHeadProtection(7);
    EXPECT_EQ(drawPhases(2), first);
    EXPECT_NE(first, second);  // seeded once, not again for every label
    for (std::int64_t p : first) {
        EXPECT_GE(p, 0);
        EXPECT_LE(p, 3);
    }
    // Equal phases throughout would put the bits of all clear columns into the same rows.
    EXPECT_LT(std::count(first.begin(), first.end(), first[0]), std::ptrdiff_t(kPhaseCount));
}

// The export reads [Maintenance] RZ7_SW_TUNE from the suite's settings file.
class HeadProtectSettings : public ::testing::Test {
protected:
    platform::testing::TempDir dir;
    void SetUp() override { yvlib::setSettingsPath((dir / "MARQUILL.INI").string()); }
    // Takes the path away again, so that no later test reads the settings of this one.
    void TearDown() override { yvlib::setSettingsPath({}); }
    void tune(const char* value)
    {
        platform::testing::writeFile(dir / "MARQUILL.INI",
                                     std::string("[Maintenance]\r\nRZ7_SW_TUNE=") + value + "\r\n");
    }
};

TEST_F(HeadProtectSettings, SwitchedOffByEnableOrLimitZero)
{
    for (const char* value : {"0", "1 0", "0 2", "1 -3"}) {
        tune(value);
        // A zero or negative limit switches the protection off just as enable 0 does. The raster
        // starts all clear, so a single bit set would lower the count of zero bytes.
        Raster r(30, 4);
        PrintHeadProtectFnV(r.bytes.data(), r.desc());
        EXPECT_EQ(std::count(r.bytes.begin(), r.bytes.end(), 0), std::ptrdiff_t(r.bytes.size())) << value;
    }
}

TEST_F(HeadProtectSettings, WithAFixedSeed)
{
    struct Setting {
        const char* value;
        int limit;
    };
    // The null value writes no file, so the defaults hold; the second setting must then take
    // effect within the same process.
    for (const Setting s : {Setting{nullptr, 2}, Setting{"1 4 0", 4}}) {
        if (s.value) tune(s.value);
        seedHeadProtection(20240);
        const Phases phases = drawPhases(s.limit);
        // Seeded again so that the export draws the same phases as the test just did; any other
        // draw in between would shift them.
        seedHeadProtection(20240);
        Raster r(50, 64);
        PrintHeadProtectFnV(r.bytes.data(), r.desc());
        for (std::size_t dot = 0; dot < 512; ++dot)
            ASSERT_EQ(setRows(r, dot), expectedRows(phases[dot % kPhaseCount], s.limit, r.rows))
                << "limit " << s.limit << ", dot " << dot;
    }
}

TEST_F(HeadProtectSettings, NoRasterNoRowsNothingDone)
{
    Raster r(0, 4);
    PrintHeadProtectFnV(nullptr, r.desc());
    PrintHeadProtectFnV(r.bytes.data(), r.desc());
    // The negative row size must end the call before the bytes are touched; 5 rows of 4 bytes
    // would be the 20 checked here.
    YvBitmapDesc negative{0, 32, 5, -4, 1, 1, nullptr};
    std::uint8_t bytes[20] = {};
    PrintHeadProtectFnV(bytes, negative);
    EXPECT_EQ(std::count(std::begin(bytes), std::end(bytes), 0), 20);
}

TEST(HeadProtect, DescriptionOfABitmap)
{
    platform::gdi::HBITMAP b = platform::gdi::createBitmap(100, 7, 1, 1, nullptr);
    YvBitmapDesc d{};
    ASSERT_TRUE(describeBitmap(b, &d));
    EXPECT_EQ(d.width, 100);
    EXPECT_EQ(d.height, 7);
    // 100 dots take 13 bytes, padded to 14 for whole 16-bit words.
    EXPECT_EQ(d.widthBytes, 14);
    EXPECT_EQ(d.planes, 1);
    EXPECT_EQ(d.bitsPixel, 1);
    platform::gdi::deleteObject(b);
    EXPECT_FALSE(describeBitmap(nullptr, &d));
}

}  // namespace
}  // namespace imaging::dib

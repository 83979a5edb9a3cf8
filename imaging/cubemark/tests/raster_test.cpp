// The module raster: the unturned picture against its modules, each turn
// against the unturned picture turned dot by dot here, rows and columns of
// unequal dots included, and the size bound.
#include "cubemark/raster.h"

#include "platform/gdi/dib.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace cubemark {
namespace {

namespace gdi = platform::gdi;

// Dots of a packed one-bit DIB, top row first, 1 = dark.
struct Dots {
    int width = 0, height = 0;
    std::vector<std::uint8_t> dark;
    bool at(int x, int y) const { return dark[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
};

Dots dotsOf(platform::HGLOBAL block)
{
    Dots d;
    const void* p = platform::globalLock(block);
    const auto dib = gdi::parsePackedDib(p, platform::globalSize(block));
    if (dib) {
        d.width = dib->info.header.width, d.height = dib->info.header.height;
        const std::uint32_t rowBytes = gdi::dibRowBytes(d.width, 1);
        const auto* bits = static_cast<const std::uint8_t*>(dib->bits);
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                d.dark.push_back(
                    !((bits[std::size_t(d.height - 1 - y) * rowBytes + std::size_t(x >> 3)] >> (7 - (x & 7))) & 1));
    }
    platform::globalUnlock(block);
    platform::globalFree(block);
    return d;
}

// A 3 x 5 matrix with no symmetry, columns and rows of different dots.
ModuleMatrix oddMatrix()
{
    ModuleMatrix m;
    m.columns = 5;
    m.rowHeights = {1, 1, 1};
    m.dark = {1, 1, 0, 0, 1, /**/ 0, 1, 0, 1, 1, /**/ 1, 0, 0, 0, 0};
    return m;
}

RasterSpec oddSpec(int turns)
{
    RasterSpec spec;
    spec.columnDots = {1, 2, 3, 1, 4};
    spec.rowDots = {2, 1, 3};
    spec.quarterTurnsClockwise = turns;
    return spec;
}

struct TurnCase {
    const char* name;
    int turns;
};
WMS_CASE_PRINTS_NAME(TurnCase)

const TurnCase kTurns[] = {{"none", 0}, {"quarter", 1}, {"half", 2}, {"three_quarters", 3}};

class Turns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turns, MatchTheUnturnedPictureTurnedDotByDot)
{
    const ModuleMatrix m = oddMatrix();
    const Dots flat = dotsOf(rasterPackedDib(m, oddSpec(0)));
    ASSERT_EQ(flat.width, 11);
    ASSERT_EQ(flat.height, 6);
    // Dot column x belongs to module column kColumn[x], dot row y to
    // module row kRow[y].
    static constexpr int kColumn[] = {0, 1, 1, 2, 2, 2, 3, 4, 4, 4, 4};
    static constexpr int kRow[] = {0, 0, 1, 2, 2, 2};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 11; ++x) EXPECT_EQ(flat.at(x, y), m.at(kRow[y], kColumn[x])) << "dot " << x << ", " << y;
    const int q = GetParam().turns;
    const Dots t = dotsOf(rasterPackedDib(m, oddSpec(q)));
    ASSERT_EQ(t.width, q & 1 ? flat.height : flat.width);
    ASSERT_EQ(t.height, q & 1 ? flat.width : flat.height);
    for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x) {
            // Clockwise: (x, y) goes to (H - 1 - y, x) for one quarter.
            const int W = flat.width, H = flat.height;
            const int tx = q == 1 ? H - 1 - y : q == 2 ? W - 1 - x : q == 3 ? y : x;
            const int ty = q == 1 ? x : q == 2 ? H - 1 - y : q == 3 ? W - 1 - x : y;
            EXPECT_EQ(t.at(tx, ty), flat.at(x, y)) << "dot " << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Raster, Turns, ::testing::ValuesIn(kTurns), platform::testing::CaseName{});

struct BoundCase {
    const char* name;
    int columns;
    int moduleDots;
    int dotAdjust;
    bool drawn;
};
WMS_CASE_PRINTS_NAME(BoundCase)

// 8192 x 8192 dots is the largest picture; one dot more either way is not.
const BoundCase kBounds[] = {
    {"at_the_bound", 64, 128, 0, true},
    {"one_module_over", 65, 128, 0, false},
    {"adjustment_over", 64, 128, 1, false},
    {"wide_modules", 40, 65535, 0, false},
};

class Bound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(Bound, RefusesPicturesOverTheMostDots)
{
    const BoundCase& c = GetParam();
    ModuleMatrix m;
    m.columns = c.columns;
    m.rowHeights.assign(64, 1.0f);
    m.dark.assign(std::size_t(c.columns) * 64, 1);
    RasterSpec spec = uniformRaster(m, c.moduleDots);
    spec.dotAdjust = c.dotAdjust;
    platform::HGLOBAL block = rasterPackedDib(m, spec);
    EXPECT_EQ(block != nullptr, c.drawn);
    if (block) platform::globalFree(block);
}

INSTANTIATE_TEST_SUITE_P(Raster, Bound, ::testing::ValuesIn(kBounds), platform::testing::CaseName{});

}  // namespace
}  // namespace cubemark

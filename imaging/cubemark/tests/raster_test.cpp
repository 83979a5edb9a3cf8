// The module raster: the unturned picture against its modules, each turn
// against the unturned picture turned dot by dot here, rows and columns of
// unequal dots included, the dot adjustment against one made dot by dot
// here, and the size bound.
#include "cubemark/raster.h"

#include "platform/gdi/dib.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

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
    {"grown_to_the_bound", 64, 127, 64, true},
    {"taken_off_to_the_bound", 64, 129, -64, true},
    {"taken_off_too_little", 64, 129, -63, false},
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

// The picture made dot by dot: painted, adjusted along the rows and then
// the columns, then turned, each step by its definition.
Dots paintedByDots(const ModuleMatrix& m, const RasterSpec& spec)
{
    std::vector<int> columnOf, rowOf;
    for (int c = 0; c < m.columns; ++c)
        columnOf.insert(columnOf.end(), std::size_t(spec.columnDots[std::size_t(c)]), c);
    for (int r = 0; r < m.rows(); ++r) rowOf.insert(rowOf.end(), std::size_t(spec.rowDots[std::size_t(r)]), r);
    Dots d{int(columnOf.size()), int(rowOf.size()), {}};
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) d.dark.push_back(m.at(rowOf[std::size_t(y)], columnOf[std::size_t(x)]));
    return d;
}

// Along the rows: dot x is dark when any of x - a .. x was (dots outside
// the picture light), or for a < 0 when all of x .. x + |a| were; one
// more dot a row for each of a.
Dots adjustedAlongRows(const Dots& d, int a)
{
    Dots out{d.width + a, d.height, {}};
    auto dark = [&](int x, int y) { return x >= 0 && x < d.width && d.at(x, y); };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            bool any = false, all = true;
            for (int k = 0; k <= std::abs(a); ++k) {
                any = any || dark(x - k, y);
                all = all && dark(x + k, y);
            }
            out.dark.push_back(a > 0 ? any : all);
        }
    return out;
}

Dots transposed(const Dots& d)
{
    Dots t{d.height, d.width, {}};
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) t.dark.push_back(d.at(y, x));
    return t;
}

Dots turnedByDots(const Dots& d, int q)
{
    Dots t{q & 1 ? d.height : d.width, q & 1 ? d.width : d.height, {}};
    t.dark.resize(d.dark.size());
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const int tx = q == 1 ? d.height - 1 - y : q == 2 ? d.width - 1 - x : q == 3 ? y : x;
            const int ty = q == 1 ? x : q == 2 ? d.height - 1 - y : q == 3 ? d.width - 1 - x : y;
            t.dark[std::size_t(ty) * std::size_t(t.width) + std::size_t(tx)] = d.at(x, y);
        }
    return t;
}

Dots byDots(const ModuleMatrix& m, const RasterSpec& spec)
{
    Dots d = paintedByDots(m, spec);
    if (spec.dotAdjust != 0)
        d = transposed(adjustedAlongRows(transposed(adjustedAlongRows(d, spec.dotAdjust)), spec.dotAdjust));
    return turnedByDots(d, spec.quarterTurnsClockwise & 3);
}

struct AdjustCase {
    const char* name;
    unsigned seed;
    int rows, columns;
    int fewestDots, mostDots;  // of each column and row, drawn at random
    int dotAdjust;
    int turns;
};
WMS_CASE_PRINTS_NAME(AdjustCase)

const AdjustCase kAdjustments[] = {
    {"grown_one_dot", 1, 10, 10, 4, 4, 1, 0},
    {"taken_off_one_dot", 2, 12, 12, 4, 4, -1, 0},
    {"odd_sizes_grown", 3, 7, 5, 1, 4, 2, 0},
    {"odd_sizes_taken_off_turned", 4, 9, 11, 3, 6, -2, 1},
    // Windows over several thin modules at once.
    {"grown_over_thin_modules", 5, 13, 17, 1, 3, 5, 2},
    {"taken_off_wider_than_thin_modules", 6, 11, 9, 2, 7, -4, 3},
    // Columns and rows of no dots leave nothing, adjusted or not.
    {"empty_modules_grown", 7, 15, 13, 0, 3, 1, 0},
    {"empty_modules_taken_off", 8, 15, 13, 0, 4, -1, 1},
    {"one_module_taken_off", 9, 1, 1, 5, 5, -4, 0},
    {"one_module_grown_turned", 10, 1, 1, 3, 3, 7, 3},
    {"one_tall_row", 11, 1, 23, 2, 3, 1, 1},
    {"one_wide_column", 12, 19, 1, 2, 3, -1, 2},
    {"grown_more_than_the_modules", 13, 5, 6, 1, 2, 20, 0},
    {"not_adjusted_turned", 14, 8, 6, 1, 5, 0, 3},
};

class Adjustment : public ::testing::TestWithParam<AdjustCase> {};

TEST_P(Adjustment, MatchesThePictureMadeDotByDot)
{
    const AdjustCase& c = GetParam();
    std::mt19937 random(c.seed);
    std::uniform_int_distribution<int> dots(c.fewestDots, c.mostDots), dark(0, 1);
    ModuleMatrix m;
    m.columns = c.columns;
    m.rowHeights.assign(std::size_t(c.rows), 1.0f);
    for (int i = 0; i < c.rows * c.columns; ++i) m.dark.push_back(std::uint8_t(dark(random)));
    RasterSpec spec;
    for (int i = 0; i < c.columns; ++i) spec.columnDots.push_back(dots(random));
    for (int i = 0; i < c.rows; ++i) spec.rowDots.push_back(dots(random));
    spec.dotAdjust = c.dotAdjust;
    spec.quarterTurnsClockwise = c.turns;
    const Dots expected = byDots(m, spec);
    ASSERT_GT(expected.width, 0);
    ASSERT_GT(expected.height, 0);
    platform::HGLOBAL block = rasterPackedDib(m, spec);
    ASSERT_NE(block, nullptr);
    const Dots made = dotsOf(block);
    ASSERT_EQ(made.width, expected.width);
    ASSERT_EQ(made.height, expected.height);
    for (int y = 0; y < made.height; ++y)
        for (int x = 0; x < made.width; ++x) EXPECT_EQ(made.at(x, y), expected.at(x, y)) << "dot " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Raster, Adjustment, ::testing::ValuesIn(kAdjustments), platform::testing::CaseName{});

struct MisfitCase {
    const char* name;
    std::vector<int> columnDots, rowDots;
    std::size_t modules;
    bool drawn;
};
WMS_CASE_PRINTS_NAME(MisfitCase)

// A 2 x 2 matrix and specs that do not fit it.
const MisfitCase kMisfits[] = {
    {"fits", {2, 3}, {4, 1}, 4, true},           {"a_column_short", {2}, {4, 1}, 4, false},
    {"a_row_over", {2, 3}, {4, 1, 1}, 4, false}, {"negative_column", {-2, 3}, {4, 1}, 4, false},
    {"negative_row", {2, 3}, {4, -1}, 4, false}, {"modules_short", {2, 3}, {4, 1}, 3, false},
};

class Misfit : public ::testing::TestWithParam<MisfitCase> {};

TEST_P(Misfit, IsRefused)
{
    const MisfitCase& c = GetParam();
    ModuleMatrix m;
    m.columns = 2;
    m.rowHeights = {1, 1};
    m.dark.assign(c.modules, 1);
    RasterSpec spec;
    spec.columnDots = c.columnDots;
    spec.rowDots = c.rowDots;
    spec.dotAdjust = 1;
    platform::HGLOBAL block = rasterPackedDib(m, spec);
    EXPECT_EQ(block != nullptr, c.drawn);
    if (block) platform::globalFree(block);
}

INSTANTIATE_TEST_SUITE_P(Raster, Misfit, ::testing::ValuesIn(kMisfits), platform::testing::CaseName{});

}  // namespace
}  // namespace cubemark

// The change detector: cells of 8 x 8 pixels, rectangles grown while a
// fifth of them changed, touching rectangles merged, bands widened to
// 16-pixel steps and kept inside the image.
#include "imaging/dib.h"

#include "pictures.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

bool operator==(const ChangedRect& a, const ChangedRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
void PrintTo(const ChangedRect& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace imaging::dib::testing {
namespace {

// The bands of two pictures, -1 or 0 as an empty list with the count.
struct Bands {
    std::int16_t count = 0;
    std::vector<ChangedRect> rects;
};

Bands compareBitmaps(gdi::HBITMAP a, gdi::HBITMAP b)
{
    ChangedRect* list = nullptr;
    Bands bands;
    bands.count = CompareBitmapFnSW(a, b, &list);
    if (bands.count > 0) {
        EXPECT_NE(list, nullptr);
        bands.rects.assign(list, list + bands.count);
        std::free(list);  // the caller's to free
    } else {
        EXPECT_EQ(list, nullptr) << "the list is written only for a change";
    }
    return bands;
}

struct BandCase {
    const char* name;
    std::int32_t width, height;
    std::vector<Dot> changed;  // pixels turned black in the second picture
    std::vector<ChangedRect> bands;
};
WMS_CASE_PRINTS_NAME(BandCase)

const BandCase kBands[] = {
    {"identical_pictures", 100, 50, {}, {}},
    // 13 x 7 cells; cell (1, 2) grows to 2 x 2 cells and moves to column 0.
    {"worked_example", 100, 50, {{13, 20}}, {{0, 16, 32, 16}}},
    {"pixel_in_the_first_cell", 100, 50, {{3, 3}}, {{0, 0, 16, 16}}},
    // Cell 6 moves left once: columns 5-6 become 4-6, widened by 8 pixels.
    {"odd_width_widened_to_the_right", 100, 50, {{48, 20}}, {{32, 16, 32, 16}}},
    // 14 columns; the band of columns 10-12 reaches 112, past the width 105.
    {"odd_width_may_reach_past_the_width", 105, 50, {{96, 20}}, {{80, 16, 32, 16}}},
    // Cell (12, 6) at the corner cannot grow; odd at the last column it
    // starts 8 pixels further left and is clipped to 100 x 50.
    {"last_row_and_column_clipped", 100, 50, {{99, 49}}, {{88, 48, 12, 2}}},
    // One column only: an odd width at the last column starting at column 0
    // stays at 0.
    {"odd_width_at_column_0_stays_inside", 8, 50, {{0, 0}}, {{0, 0, 8, 40}}},
    {"odd_width_at_column_0_of_three", 24, 24, {{0, 0}, {16, 0}}, {{0, 0, 24, 24}}},
    // Two rectangles of columns 1-2 and 3-4 touch and become one.
    {"touching_rectangles_merge", 100, 50, {{13, 20}, {37, 20}}, {{0, 16, 48, 16}}},
    {"distant_rectangles_stay_apart", 100, 50, {{13, 20}, {90, 20}}, {{0, 16, 32, 16}, {80, 16, 16, 16}}},
};

class BandsOfChanges : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandsOfChanges, AsTheRectanglesGrow)
{
    const BandCase& c = GetParam();
    OwnedBitmap before = monoBitmap(c.width, c.height);
    MonoRows after(c.width, c.height);
    for (const Dot& d : c.changed) after.black(d.x, d.y);
    OwnedBitmap next = after.bitmap();
    const Bands bands = compareBitmaps(before.get(), next.get());
    EXPECT_EQ(bands.count, std::int16_t(c.bands.size()));
    EXPECT_EQ(bands.rects, c.bands);
}

INSTANTIATE_TEST_SUITE_P(Compare, BandsOfChanges, ::testing::ValuesIn(kBands), platform::testing::CaseName());

TEST(Compare, IdenticalPicturesLeaveTheListPointerAsItWas)
{
    OwnedBitmap a = monoBitmap(100, 50, {{5, 5}});
    OwnedBitmap b = monoBitmap(100, 50, {{5, 5}});
    ChangedRect kept{};
    ChangedRect* list = &kept;
    EXPECT_EQ(CompareBitmapFnSW(a.get(), b.get(), &list), 0);
    EXPECT_EQ(list, &kept);
}

// 100 columns of cells; rows of cells 0-99 changed in full, row 100 in one
// cell or not at all.
struct ManyCellsCase {
    const char* name;
    bool oneMore;
    std::int16_t count;
};
WMS_CASE_PRINTS_NAME(ManyCellsCase)

class ManyCells : public ::testing::TestWithParam<ManyCellsCase> {};

TEST_P(ManyCells, GiveUpPastTenThousand)
{
    OwnedBitmap before = monoBitmap(800, 808);
    MonoRows after(800, 808);
    for (std::int32_t y = 0; y < 800; ++y)
        for (std::size_t k = 0; k < 100; ++k) after.bytes[std::size_t(y) * after.rowBytes + k] = 0x7F;
    if (GetParam().oneMore) after.black(0, 805);
    OwnedBitmap next = after.bitmap();
    const Bands bands = compareBitmaps(before.get(), next.get());
    EXPECT_EQ(bands.count, GetParam().count);
    if (GetParam().count == 1) {
        EXPECT_EQ(bands.rects, (std::vector<ChangedRect>{{0, 0, 800, 808}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Compare, ManyCells,
                         ::testing::Values(ManyCellsCase{"ten_thousand_cells", false, 1},
                                           ManyCellsCase{"ten_thousand_and_one_cells", true, -1}),
                         platform::testing::CaseName());

// Bitmaps that cannot be compared: different sizes or depths, or none.
struct RefusalCase {
    const char* name;
    std::int32_t width, height;
    unsigned bitCount;
};
WMS_CASE_PRINTS_NAME(RefusalCase)

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, GiveMinusOne)
{
    const RefusalCase& c = GetParam();
    OwnedBitmap a = monoBitmap(100, 50);
    OwnedBitmap b(gdi::createBitmap(c.width, c.height, 1, c.bitCount, nullptr));
    ASSERT_TRUE(b);
    EXPECT_EQ(compareBitmaps(a.get(), b.get()).count, -1);
    EXPECT_EQ(compareBitmaps(b.get(), a.get()).count, -1);
}

INSTANTIATE_TEST_SUITE_P(Compare, Refusals,
                         ::testing::Values(RefusalCase{"other_depth", 100, 50, 4},
                                           RefusalCase{"other_height", 100, 51, 1},
                                           RefusalCase{"other_width", 101, 50, 1}),
                         platform::testing::CaseName());

TEST(Compare, NoBitmapOrNoListIsRefused)
{
    OwnedBitmap a = monoBitmap(16, 16);
    OwnedBitmap b = monoBitmap(16, 16, {{1, 1}});
    ChangedRect* list = nullptr;
    EXPECT_EQ(CompareBitmapFnSW(nullptr, b.get(), &list), -1);
    EXPECT_EQ(CompareBitmapFnSW(a.get(), nullptr, &list), -1);
    EXPECT_EQ(CompareBitmapFnSW(a.get(), b.get(), nullptr), -1);
    EXPECT_EQ(list, nullptr);
}

// The last column of a width that is no multiple of 8 owns the rest of the
// row, its padding too; a whole last cell leaves the padding out.
TEST(Compare, RowPaddingCountsOnlyBehindARaggedLastColumn)
{
    for (const std::int32_t width : {12, 8}) {
        MonoRows a(width, 8), b(width, 8);
        // The low four bits of byte 1: padding in both, behind pixels 8-11
        // of a width of 12.
        b.bytes[1] = 0xF0;
        OwnedBitmap before = a.bitmap(), after = b.bitmap();
        const Bands bands = compareBitmaps(before.get(), after.get());
        const std::vector<ChangedRect> expected =
            width == 12 ? std::vector<ChangedRect>{{0, 0, 12, 8}} : std::vector<ChangedRect>{};
        EXPECT_EQ(bands.rects, expected) << "width " << width;
    }
}

// 32 bits per pixel: a cell of 8 pixels is 32 bytes of the row.
TEST(Compare, ColourPicturesCompareTheirCellBytes)
{
    auto colour = [](bool changed) {
        OwnedBitmap b(gdi::createCompatibleBitmap(gdi::getScreenDC(), 20, 10));
        gdi::HDC dc = gdi::createCompatibleDC(nullptr);
        gdi::HBITMAP old = gdi::selectObject(dc, b.get());
        gdi::patBlt(dc, 0, 0, 20, 10, gdi::WHITENESS);
        if (changed) gdi::setPixel(dc, 17, 3, gdi::rgb(200, 0, 0));
        gdi::selectObject(dc, old);
        gdi::deleteDC(dc);
        return b;
    };
    OwnedBitmap a = colour(false), b = colour(true);
    // Cell (2, 0) grows down only; odd at the last column.
    EXPECT_EQ(compareBitmaps(a.get(), b.get()).rects, (std::vector<ChangedRect>{{8, 0, 12, 10}}));
}

}  // namespace
}  // namespace imaging::dib::testing

// The colour-pattern popup apart from its window: where it opens beside
// its button, which cell a point names, and what its cells show.
#include "designer/pattern_popup.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <set>

namespace designer::testing {
namespace {

// One button position and the popup rectangle expected for it. The rectangles are QRect's left,
// top, width and height, so the third and fourth numbers are sizes and not corners.
struct PlaceCase {
    const char* name;
    QRect button;
    bool colour;
    QRect expected;
};
WMS_CASE_PRINTS_NAME(PlaceCase)

class PopupPlace : public ::testing::TestWithParam<PlaceCase> {};

// The desktop is fixed at 1024 x 768, so each expected rectangle can be worked out by hand and
// does not depend on the screen the test runs on.
TEST_P(PopupPlace, BesideTheButtonWithinTheDesktop)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(OpenClrPtnPopupFnV(c.button, QRect(0, 0, 1024, 768), c.colour), c.expected);
}

// The popup starts one pixel behind the button: 100 + 40 + 1 = 141. A left edge of 803 is still
// accepted on the right, 804 is not, and the popup then ends one pixel before the button: 763 - 1
// - 222 = 540. When the height does not fit, the bottoms are aligned instead: 600 + 20 - 304 =
// 316, while 618 + 150 = 768 just fits.
INSTANTIATE_TEST_SUITE_P(
    Pattern, PopupPlace,
    ::testing::Values(PlaceCase{"RightOfTheButton", {100, 100, 40, 20}, true, {141, 100, 222, 304}},
                      PlaceCase{"MonochromeIsLower", {100, 100, 40, 20}, false, {141, 100, 222, 150}},
                      PlaceCase{"JustFitsOnTheRight", {762, 100, 40, 20}, false, {803, 100, 222, 150}},
                      PlaceCase{"LeftWhenTheRightIsShort", {763, 100, 40, 20}, false, {540, 100, 222, 150}},
                      PlaceCase{"UpWhenTheBottomIsShort", {100, 600, 40, 20}, true, {141, 316, 222, 304}},
                      PlaceCase{"JustFitsBelow", {100, 618, 40, 20}, false, {141, 618, 222, 150}}),
    platform::testing::CaseName());

struct CellCase {
    const char* name;
    QPoint at;
    bool colour;
    int cell;  // -1: none
};
WMS_CASE_PRINTS_NAME(CellCase)

class PopupCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(PopupCell, RowTimesSixPlusColumn)
{
    const CellCase& c = GetParam();
    const std::optional<int> cell = patternCellAt(c.at, c.colour);
    // No cell arrives as an empty optional and is folded to -1, which no real cell number can
    // equal.
    EXPECT_EQ(cell.value_or(-1), c.cell);
}

// Cells repeat every 36 pixels from 5: the point 50, 50 gives row 1, column 1, so 1 * 6 + 1 = 7.
// The columns end at 5 + 6 * 36 = 221. With colour, y 150 falls in the gap and stays in row 3,
// cell 18; in monochrome it is already below the window.
INSTANTIATE_TEST_SUITE_P(
    Pattern, PopupCell,
    ::testing::Values(CellCase{"FirstCell", {5, 5}, false, 0}, CellCase{"FrameCountsAsTheFirst", {1, 1}, false, 0},
                      CellCase{"LastColumn", {219, 5}, false, 5}, CellCase{"PastTheColumns", {221, 5}, false, -1},
                      CellCase{"SecondRowSecondColumn", {50, 50}, false, 7},
                      CellCase{"LastMonochromeCell", {200, 140}, false, 23},
                      CellCase{"BelowTheMonochromeBlock", {5, 150}, false, -1},
                      CellCase{"GapCountsAsRowThree", {5, 150}, true, 18},
                      CellCase{"FirstColourCell", {5, 160}, true, 24}, CellCase{"LastColourCell", {200, 290}, true, 47},
                      CellCase{"OutsideTheWindow", {-3, 5}, true, -1}),
    platform::testing::CaseName());

// Cell 24 opens the lower block, so its top also carries the 10 pixel gap: 5 + 4 * 36 + 10 + 1 =
// 160.
TEST(PopupHover, ThirtyPixelsOneInsideTheCell)
{
    EXPECT_EQ(patternHoverRect(0), QRect(6, 6, 30, 30));
    EXPECT_EQ(patternHoverRect(7), QRect(42, 42, 30, 30));
    EXPECT_EQ(patternHoverRect(24), QRect(6, 160, 30, 30));
}

// The colours of one cell's 32 x 32 pattern.
std::set<QRgb> coloursOfCell(const QImage& popup, int index)
{
    const int row = index / 6, column = index % 6;
    const int x = 5 + 36 * column, y = 5 + 36 * row + (row >= 4 ? 10 : 0);
    // The mask drops the alpha byte, so the colours compare with plain 0xRRGGBB values.
    std::set<QRgb> colours;
    for (int dy = 0; dy < 32; ++dy)
        for (int dx = 0; dx < 32; ++dx) colours.insert(popup.pixel(x + dx, y + dy) & 0xFFFFFF);
    return colours;
}

TEST(PopupPicture, TintedUpperBlockAndFixedLowerBlock)
{
    const std::uint32_t red = 0x0000FF;  // 0x00BBGGRR
    // The tint has red in its low byte while QRgb has it in the high one, so 0x0000FF here must
    // come back as 0xFF0000.
    const QImage mono = PaintClrPtnFnV(red, false, -1);
    EXPECT_EQ(mono.size(), QSize(222, 150));
    const QImage colour = PaintClrPtnFnV(red, true, -1);
    ASSERT_EQ(colour.size(), QSize(222, 304));
    // Pattern 0 is the plain colour; the other tinted ones mix the colour
    // and white, each its own.
    EXPECT_EQ(coloursOfCell(colour, 0), std::set<QRgb>{0xFF0000});
    // All tinted patterns hold the same two colours, so only the pixels in their order tell them
    // apart; insert reports false for a pattern already seen.
    std::set<std::vector<QRgb>> seen;
    for (int i = 1; i < 24; ++i) {
        EXPECT_EQ(coloursOfCell(colour, i), (std::set<QRgb>{0xFF0000, 0xFFFFFF})) << i;
        std::vector<QRgb> pixels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) pixels.push_back(colour.pixel(5 + 36 * (i % 6) + x, 5 + 36 * (i / 6) + y));
        EXPECT_TRUE(seen.insert(pixels).second) << "pattern " << i << " repeats another";
    }
    // The lower block is not tinted.
    for (int i = 24; i < 32; ++i) EXPECT_TRUE(coloursOfCell(colour, i).count(0x000000)) << i;
    // The upper block is the same in both heights.
    EXPECT_EQ(mono.copy(0, 0, 222, 148), colour.copy(0, 0, 222, 148));
}

}  // namespace
}  // namespace designer::testing

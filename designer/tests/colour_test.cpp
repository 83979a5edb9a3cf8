// Giving a colour to the selected objects, and the colour window's cells
// under a point.
#include "designer/colour.h"
#include "designer/arrange.h"
#include "designer_env.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using labelformat::testing::ks;
using labelformat::testing::put32;

// Red is the lowest byte and blue the third, the order colourValue gives.
constexpr std::uint32_t kRed = 0x000000FF, kBlue = 0x00FF0000;

// Builds an object whose record is all zero bytes but for the colour, a 32-bit value at colourAt.
// A colourAt of 0 writes none. Kinds 3, 15, 17 and 18 get 0x00 as their source and the others
// 0x80.
Object coloured(int kind, std::size_t size, std::size_t colourAt, std::uint32_t colour)
{
    Object o;
    o.kindSource = ks(kind, kind == 3 || kind == 15 || kind == 17 || kind == 18 ? 0x00 : 0x80);
    o.flags = 0x80;
    o.record.assign(size, '\0');
    if (colourAt) put32(o.record, colourAt, colour);
    return o;
}

// One object and the colour offered to it. The flag changes is the expected result for everything
// at once: the return value, the changed mark and whether a redraw follows.
struct ApplyCase {
    const char* name;
    Object object;
    bool select;
    std::uint32_t colour;
    std::size_t colourAt;  // 0: the kind has none
    bool changes;
};
void PrintTo(const ApplyCase& c, std::ostream* out)
{
    *out << c.name;
}

class ApplyColour : public ::testing::TestWithParam<ApplyCase> {};

// The call must report, mark and redraw together, or do none of the three. Offering blue to a
// selected box that is already blue counts as no change.
TEST_P(ApplyColour, StoresOnlyADifferentColourOfASelectedObject)
{
    const ApplyCase& c = GetParam();
    DesignerEnv env;
    env.openObjects({c.object});
    int redraws = 0;
    env.host.redrawn = [&] { ++redraws; };
    // Clearing the selection first makes c.select alone decide whether the object is selected.
    ClearSelectionFnV(env.w());
    if (c.select) env.w().select(0, true);
    // The whole document is kept, so the last check also finds bytes written outside the colour
    // field.
    const std::string before = env.doc().data();
    EXPECT_EQ(ApplyColorToSelectionFnV(env.w(), c.colour), c.changes);
    EXPECT_EQ(env.doc().changed(), c.changes);
    EXPECT_EQ(redraws, c.changes ? 1 : 0);
    std::string expected = before;
    // Only the four bytes at the record's offset plus colourAt may differ, for a box those from
    // byte 20 of its record on.
    if (c.changes) put32(expected, env.doc().entries()[0].recordOffset + c.colourAt, c.colour);
    EXPECT_EQ(env.doc().data(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ApplyColour,
    ::testing::Values(ApplyCase{"BoxAtOffset20", coloured(3, 64, 20, kRed), true, kBlue, 20, true},
                      ApplyCase{"LineAtOffset20", coloured(15, 192, 20, kRed), true, kBlue, 20, true},
                      ApplyCase{"PolygonAtOffset20", coloured(18, 64, 20, kRed), true, kBlue, 20, true},
                      ApplyCase{"CounterAtOffset48", coloured(7, 128, 48, kRed), true, kBlue, 48, true},
                      ApplyCase{"ScaleAtOffset48", coloured(19, 129, 48, kRed), true, kBlue, 48, true},
                      ApplyCase{"SameColourNoChangedMark", coloured(3, 64, 20, kBlue), true, kBlue, 20, false},
                      ApplyCase{"NoSelectionNoRedraw", coloured(3, 64, 20, kRed), false, kBlue, 20, false},
                      ApplyCase{"BarcodeHasNone", labelformat::testing::smallest(2), true, kBlue, 0, false},
                      ApplyCase{"ImageHasNone", labelformat::testing::smallest(6), true, kBlue, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The object of kind 31 splits the list into two label parts. With row 0 current the range shown
// ends at 1, so entry 0 belongs to it and entry 2 does not, although both are selected.
TEST(ApplyColourRange, ObjectsOfTheOtherLabelPartStayAsTheyAre)
{
    DesignerEnv env;
    Object inserted;
    inserted.kindSource = ks(31, 0x80);
    inserted.record.assign(3, '\0');
    env.openObjects({coloured(3, 64, 20, kRed), inserted, coloured(3, 64, 20, kRed)});
    env.doc().header().insertedLabelRow = 1;
    env.doc().setCurrentRow(0);
    // The range depends on the inserted label's row and on the current row, so it is brought up to
    // date after both are set. The assertion below makes sure that the split took effect before
    // colours are given.
    env.doc().UpdateObjectRangeFnV();
    ASSERT_EQ(env.doc().shownEnd(), 1u);
    env.w().select(0, true);
    env.w().select(2, true);
    // The result is true because entry 0 changes; entry 2, still red, does not alter that.
    EXPECT_TRUE(ApplyColorToSelectionFnV(env.w(), kBlue));
    EXPECT_EQ(get32(env.doc().data(), env.doc().entries()[0].recordOffset + 20), kBlue);
    EXPECT_EQ(get32(env.doc().data(), env.doc().entries()[2].recordOffset + 20), kRed);
}

// A point in the window and the cell expected there; an empty cell means that the point hits none.
struct CellCase {
    const char* name;
    int x, y;
    std::optional<int> cell;
};
void PrintTo(const CellCase& c, std::ostream* out)
{
    *out << c.name;
}
class ColourCells : public ::testing::TestWithParam<CellCase> {};

// The expected cells fit a grid of 8 columns and 6 rows, starting at 5 with a step of 18: column
// (x - 5) / 18, row (y - 5) / 18, cell row * 8 + column. At x = 21, 16 / 18 gives column 0, so a
// gap counts to the cell before it. At x = 1, -4 / 18 truncates to 0, but at x = -14, -19 / 18
// gives -1 and no cell. At x = 149, 144 / 18 gives 8, one past the last column.
TEST_P(ColourCells, TruncatingDivisionOfThePoint)
{
    EXPECT_EQ(colourCellAt(GetParam().x, GetParam().y), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(Points, ColourCells,
                         ::testing::Values(CellCase{"FirstCell", 5, 5, 0}, CellCase{"GapRightOfFirst", 21, 6, 0},
                                           CellCase{"SecondCell", 23, 5, 1}, CellCase{"GapBelowRowOne", 6, 22, 0},
                                           CellCase{"BorderTruncatesToZero", 1, 1, 0},
                                           CellCase{"LastCell", 5 + 7 * 18, 5 + 5 * 18, 47},
                                           CellCase{"RightOfTheGrid", 149, 5, std::nullopt},
                                           CellCase{"BelowTheGrid", 30, 113, std::nullopt},
                                           CellCase{"FarLeft", -14, 5, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The table runs row by row with eight cells in each: 7 ends the first row, 40 starts the last and
// 47 ends it. The last check fixes the byte order with three different parts, which the corner
// colours alone would not do.
TEST(ColourCellsTable, CornersOfTheGrid)
{
    EXPECT_EQ(kColourCells[0], colourValue(255, 128, 128));
    EXPECT_EQ(kColourCells[7], colourValue(255, 128, 255));
    EXPECT_EQ(kColourCells[40], colourValue(0, 0, 0));
    EXPECT_EQ(kColourCells[47], colourValue(255, 255, 255));
    EXPECT_EQ(colourValue(0x12, 0x34, 0x56), 0x00563412u);
}

}  // namespace
}  // namespace designer::testing

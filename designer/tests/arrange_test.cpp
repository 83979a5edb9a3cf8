/*
 * Checks unit conversion, grid snapping, alignment, resizing, row moves, band selection, deletion
 * and the mirror commands against a DesignerEnv, which bundles a document, workspace, frame and
 * scripted message answers. A typical test opens objects, sets the density, builds the canvas
 * shapes and then acts, either through a frame command number or by calling the function directly.
 * Most expectations are plain coordinates, and many tests use density 100, where one dot equals
 * one record unit and the numbers can be compared without conversion.
 */
#include "designer_env.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

struct UnitCase {
    const char* name;
    bool toDots;
    std::int16_t value;
    std::uint16_t density;
    std::int16_t expected;
};
WMS_CASE_PRINTS_NAME(UnitCase)

class Units : public ::testing::TestWithParam<UnitCase> {};

TEST_P(Units, RoundHalfAwayFromZero)
{
    const UnitCase& c = GetParam();
    EXPECT_EQ(c.toDots ? MmToDotFnSW(c.value, c.density) : DotToMmFnSW(c.value, c.density), c.expected);
}

// Density counts dots per 10 mm, or per 100 units, so 7 units at 120 are 8.4 and give 8, and 3
// dots at 80 are 3.75 and give 4. Negative values mirror positive ones, and a density of 0 gives 0
// instead of dividing by it.
INSTANTIATE_TEST_SUITE_P(
    Lengths, Units,
    ::testing::Values(UnitCase{"OneMmAt80", true, 10, 80, 8}, UnitCase{"MinusHalfMmAt80", true, -5, 80, -4},
                      UnitCase{"HalfDotRoundsUp", true, 5, 100, 5}, UnitCase{"SevenTenthsAt120", true, 7, 120, 8},
                      UnitCase{"ThreeDotsAt80", false, 3, 80, 4}, UnitCase{"MinusThreeDotsAt80", false, -3, 80, -4},
                      UnitCase{"TwelveDotsAt120", false, 12, 120, 10}, UnitCase{"NoDensity", false, 12, 0, 0}),
    platform::testing::CaseName());

struct SnapCase {
    const char* name;
    std::uint16_t flags;
    std::uint16_t pitch;
    std::int16_t dots;
    std::int16_t expected;
};
WMS_CASE_PRINTS_NAME(SnapCase)

class Snapping : public ::testing::TestWithParam<SnapCase> {};

TEST_P(Snapping, ToTheGrid)
{
    const SnapCase& c = GetParam();
    DesignerEnv env;
    env.w().density = 80;
    // Both axes get the same pitch, so one expected value serves for x and y.
    env.w().grid = {.pitchX = c.pitch, .pitchY = c.pitch, .flags = c.flags};
    EXPECT_EQ(SnapXFnSW(env.w(), c.dots), c.expected);
    EXPECT_EQ(SnapYFnSW(env.w(), c.dots), c.expected);
}

// The pitch is in 0.1 mm and the positions in dots. At density 80, 27 dots are 34 units, the
// nearest multiple of 10 is 30, and that is 24 dots. With a pitch of 20, 13 dots are 16 units,
// which snap to 20, or 16 dots. Flag 2 switches snapping on; flag 1 alone leaves the position as
// it is.
INSTANTIATE_TEST_SUITE_P(Grid, Snapping,
                         ::testing::Values(SnapCase{"TwentySevenDotsOnOneMm", 2, 10, 27, 24},
                                           SnapCase{"ShownOnlyDoesNotSnap", 1, 10, 27, 27},
                                           SnapCase{"NegativeRoundsAway", 2, 10, -27, -24},
                                           SnapCase{"HalfPitchUp", 2, 20, 13, 16}, SnapCase{"Zero", 3, 10, 0, 0}),
                         platform::testing::CaseName());

TEST(Snapping, FromCanvasPixels)
{
    DesignerEnv env;
    env.w().density = 80;
    env.w().grid = {.pitchX = 10, .pitchY = 10, .flags = 2};
    env.w().zoom = 0.5;
    env.w().scrollX = 20;
    // (8 + 20 - 12) / 0.5 = 32 dots = 40 in 0.1 mm, snapped 40 = 32 dots.
    EXPECT_EQ(SnapXFromPixelFnSW(env.w(), 8), 32);
    // No vertical scroll is set, so pixel 12 is just the canvas offset: (12 - 12) / 0.5 = 0.
    EXPECT_EQ(SnapYFromPixelFnSW(env.w(), 12), 0);
}

// Three boxes placed by their shapes, at 100 dots per 10 mm so that one
// dot is 0.1 mm.
struct AlignCase {
    const char* name;
    int code;
    std::array<std::array<std::int32_t, 4>, 3> expected;  // x1, y1, x2, y2
};
WMS_CASE_PRINTS_NAME(AlignCase)

constexpr std::array<std::array<std::int32_t, 4>, 3> kBoxes{{{10, 10, 30, 20}, {50, 40, 70, 80}, {100, 5, 130, 25}}};

// Turns the corner pairs into position and size, so {50, 40, 70, 80} becomes a box at 50, 40 of 20
// by 40. The density is set before the label size and the canvas shapes are derived.
void openBoxes(DesignerEnv& env, std::uint16_t columns = 1)
{
    Spec spec;
    spec.columns = columns;
    for (const auto& b : kBoxes)
        spec.objects.push_back(box(static_cast<std::int16_t>(b[0]), static_cast<std::int16_t>(b[1]),
                                   static_cast<std::int16_t>(b[2] - b[0]), static_cast<std::int16_t>(b[3] - b[1])));
    env.open(spec);
    env.w().density = 100;
    env.w().labelSizeFromSheet();
    env.shapesFromRecords();
}

class Alignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, MovesShapesAndRecords)
{
    const AlignCase& c = GetParam();
    DesignerEnv env;
    openBoxes(env);
    for (std::size_t row = 0; row < 3; ++row) SelectRowFnV(env.w(), row);
    // The count is taken after selecting, so the later check sees only what the command itself
    // pushed.
    const auto pushed = env.frame.undo().pushed();
    env.frame.FmtCommandFnV(2112 + c.code);
    for (std::size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const CanvasShapeRec& s = env.w().shapes[row];
        EXPECT_EQ((std::array<std::int32_t, 4>{s.x1, s.y1, s.x2, s.y2}), c.expected[row]);
        auto r = env.doc().record(row);
        // The canvas shape and the stored record must agree after the move; at this density they
        // hold the same numbers.
        EXPECT_EQ(r.i16(kRecX), c.expected[row][0]);
        EXPECT_EQ(r.i16(kRecY), c.expected[row][1]);
    }
    // Three objects move, but the whole command is a single undo step.
    EXPECT_EQ(env.frame.undo().pushed(), pushed + 1);
    EXPECT_TRUE(env.doc().changed());
}

// The group spans 10 to 130 across and 5 to 80 down. Centring on the label moves it as one block,
// by 430 across or 207 down, while centring in the group puts each box on the middle, 70 across.
// Distributing across leaves 120 - 70 = 50 for two gaps of 25, so the middle box starts at 55.
// Distributing down leaves 5 for two gaps, cut to 2 each, so the last box ends at 79 and not at
// 80.
INSTANTIATE_TEST_SUITE_P(
    Codes, Alignment,
    ::testing::Values(AlignCase{"CentreAcrossLabel", 0, {{{440, 10, 460, 20}, {480, 40, 500, 80}, {530, 5, 560, 25}}}},
                      AlignCase{"CentreDownLabel", 1, {{{10, 217, 30, 227}, {50, 247, 70, 287}, {100, 212, 130, 232}}}},
                      AlignCase{"CentreAcrossGroup", 2, {{{60, 10, 80, 20}, {60, 40, 80, 80}, {55, 5, 85, 25}}}},
                      AlignCase{"CentreDownGroup", 3, {{{10, 37, 30, 47}, {50, 22, 70, 62}, {100, 32, 130, 52}}}},
                      AlignCase{"LeftEdges", 4, {{{10, 10, 30, 20}, {10, 40, 30, 80}, {10, 5, 40, 25}}}},
                      AlignCase{"RightEdges", 5, {{{110, 10, 130, 20}, {110, 40, 130, 80}, {100, 5, 130, 25}}}},
                      AlignCase{"TopEdges", 6, {{{10, 5, 30, 15}, {50, 5, 70, 45}, {100, 5, 130, 25}}}},
                      AlignCase{"BottomEdges", 7, {{{10, 70, 30, 80}, {50, 40, 70, 80}, {100, 60, 130, 80}}}},
                      AlignCase{"DistributeAcross", 8, {{{10, 10, 30, 20}, {55, 40, 75, 80}, {100, 5, 130, 25}}}},
                      AlignCase{"DistributeDown", 9, {{{10, 27, 30, 37}, {50, 39, 70, 79}, {100, 5, 130, 25}}}}),
    platform::testing::CaseName());

TEST(Alignment, DistributingThreeBoxesLeavesEqualGaps)
{
    DesignerEnv env;
    Spec spec;
    // The rows are deliberately not in left-to-right order, so the result depends on sorting by
    // position. The span of 100 less the widths of 60 leaves two gaps of 20.
    for (auto [x, wd] : {std::pair{70, 30}, std::pair{0, 10}, std::pair{25, 20}})
        spec.objects.push_back(box(static_cast<std::int16_t>(x), 0, static_cast<std::int16_t>(wd), 10));
    env.open(spec);
    env.w().density = 100;
    env.shapesFromRecords();
    for (std::size_t row = 0; row < 3; ++row) SelectRowFnV(env.w(), row);
    AlignObjectsFnV(env.w(), 8);
    // Sorted by their left edges: 0-10, then 30-50, then 70-100.
    EXPECT_EQ(env.w().shapes[1].x1, 0);
    EXPECT_EQ(env.w().shapes[2].x1, 30);
    EXPECT_EQ(env.w().shapes[0].x1, 70);
}

TEST(Alignment, CentresInTheFirstCellOfTwoColumns)
{
    DesignerEnv env;
    openBoxes(env, 2);
    SelectRowFnV(env.w(), 0);
    SelectRowFnV(env.w(), 2);
    AlignObjectsFnV(env.w(), 0);
    // The cell is 500 dots; the group spans 10 to 130.
    EXPECT_EQ(env.w().shapes[0].x1, 190);
    EXPECT_EQ(env.w().shapes[2].x2, 310);
    EXPECT_EQ(env.w().shapes[1].x1, 50);  // not selected
}

TEST(Alignment, TooFewObjectsChangeNothing)
{
    // Centring in the group and distributing have no effect on a single object, and such a command
    // must not leave an empty undo step either.
    for (int code : {2, 3, 8, 9}) {
        SCOPED_TRACE(code);
        DesignerEnv env;
        openBoxes(env);
        SetCurrentObjectFnV(env.w(), 1);
        const auto pushed = env.frame.undo().pushed();
        AlignObjectsFnV(env.w(), code);
        EXPECT_EQ(env.w().shapes[1].x1, 50);
        EXPECT_EQ(env.w().shapes[1].y1, 40);
        EXPECT_EQ(env.frame.undo().pushed(), pushed);
    }
    DesignerEnv env;
    openBoxes(env);
    // With nothing selected, even edge alignment, which has no place in the loop above, moves
    // nothing.
    ClearSelectionFnV(env.w());
    AlignObjectsFnV(env.w(), 4);
    EXPECT_EQ(env.w().shapes[2].x1, 100);
}

// A barcode of 200 x 100 (0.1 mm) resized by a drawn rectangle at 100
// dots per 10 mm (one dot 0.1 mm, a module dot 100 micrometres).
struct ResizeCase {
    const char* name;
    std::uint8_t kind;
    std::uint16_t rotation;
    DotRect box;
    std::uint16_t module;
    std::uint16_t expectedModule;
    std::uint16_t expectedSecond;  // bar height or PDF417 row height
    bool applied;
};
WMS_CASE_PRINTS_NAME(ResizeCase)

class CodeResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(CodeResize, ScalesModules)
{
    const ResizeCase& c = GetParam();
    DesignerEnv env;
    Object o = smallest(c.kind);
    put16(o.record, kRecWidth, 200);
    // The starting size of 200 by 100 is the base of all factors: a rectangle 400 wide means a
    // factor of 2.
    put16(o.record, kRecHeight, 100);
    put16(o.record, 12, c.rotation);
    put16(o.record, 20, c.module);
    put16(o.record, 22, 100);
    o.flags = 0x80;
    env.openObjects({o});
    env.w().density = 100;
    EXPECT_EQ(ApplyObjectRectFnV(env.w(), 0, c.box, false), c.applied);
    auto r = env.doc().record(0);
    EXPECT_EQ(r.u16(20), c.expectedModule);
    EXPECT_EQ(r.u16(22), c.expectedSecond);
    // A refused rectangle leaves the object alone, so its position is compared only when it was
    // applied.
    if (c.applied) {
        EXPECT_EQ(r.i16(kRecX), c.box.x1);
    }
}

// The module follows the width factor and ends on whole dots of 100: 203 over 200 would ask for
// 304.5 and stays 300. Kind 20 uses one factor for both directions, so 1.5 and 0.5 take 1.5,
// giving 450 and then 500, while 0.5 and 0.8 take 0.5. Kind 21 asks for 3000 at ten times the
// width and is held at 25 dots, or 2500.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CodeResize,
    ::testing::Values(ResizeCase{"TwiceAsWideDoublesModule", 2, 0, {0, 0, 400, 100}, 300, 600, 100, true},
                      ResizeCase{"ModuleStopsAtThreeMm", 2, 0, {0, 0, 400, 100}, 2000, 3000, 100, true},
                      ResizeCase{"TallerGrowsBarHeight", 2, 0, {0, 0, 200, 150}, 300, 300, 150, true},
                      ResizeCase{"SmallChangeKeepsModule", 2, 0, {0, 0, 203, 100}, 300, 300, 100, true},
                      ResizeCase{"QuarterTurnScalesByHeight", 2, 1, {0, 400, 100, 0}, 300, 1200, 0, true},
                      ResizeCase{"CornersAgainstRotationIgnored", 2, 0, {400, 0, 0, 100}, 300, 300, 100, false},
                      ResizeCase{"QrTakesTheLargerFactor", 20, 0, {0, 0, 300, 50}, 300, 500, 100, true},
                      ResizeCase{"QrShrinksByTheSmaller", 20, 0, {0, 0, 100, 80}, 400, 200, 100, true},
                      ResizeCase{"PdfRowsFollowHeight", 21, 0, {0, 0, 200, 200}, 300, 300, 200, true},
                      ResizeCase{"PdfModuleAtMost25Dots", 21, 0, {0, 0, 2000, 100}, 300, 2500, 100, true}),
    platform::testing::CaseName());

struct TextResizeCase {
    const char* name;
    std::int32_t width, height;  // the new box from 0, 0
    std::uint16_t fontSize, scaleX, scaleY;
};
WMS_CASE_PRINTS_NAME(TextResizeCase)

class TextResize : public ::testing::TestWithParam<TextResizeCase> {};

TEST_P(TextResize, ScalesFontOrCharacters)
{
    const TextResizeCase& c = GetParam();
    DesignerEnv env;
    Object o = smallest(labelformat::kKindText);
    // The text starts 100 wide and 50 high, with the font size at offset 44 and the two character
    // scales at 56 and 58 all at 100, so each result reads directly as a percentage.
    put16(o.record, kRecWidth, 100);
    put16(o.record, kRecHeight, 50);
    put16(o.record, 44, 100);
    put16(o.record, 56, 100);
    put16(o.record, 58, 100);
    env.openObjects({o});
    env.w().density = 100;
    ASSERT_TRUE(ApplyObjectRectFnV(env.w(), 0, {0, 0, c.width, c.height}, false));
    auto r = env.doc().record(0);
    EXPECT_EQ(r.u16(44), c.fontSize);
    EXPECT_EQ(r.u16(56), c.scaleX);
    EXPECT_EQ(r.u16(58), c.scaleY);
}

// When both sides change in the same direction the font size changes: factors 2 and 3 give 300,
// 0.5 and 0.8 give 50, and 0.2 would give 20 but stops at 50. When only the width changes, the
// font stays and scaleX takes the factor, with 5 as its lowest value.
INSTANTIATE_TEST_SUITE_P(Rectangles, TextResize,
                         ::testing::Values(TextResizeCase{"BothLargerTakesLarger", 200, 150, 300, 100, 100},
                                           TextResizeCase{"BothSmallerTakesSmaller", 50, 40, 50, 100, 100},
                                           TextResizeCase{"NeverBelowFivePoints", 20, 10, 50, 100, 100},
                                           TextResizeCase{"WidthOnlyScalesCharacters", 200, 50, 100, 200, 100},
                                           TextResizeCase{"NarrowStopsAtFivePercent", 4, 50, 100, 5, 100}),
                         platform::testing::CaseName());

TEST(ApplyRect, BoxKeepsRoundedCornerWithinHalfTheSide)
{
    DesignerEnv env;
    Object o = box(0, 0, 100, 100);
    labelformat::testing::put32(o.record, 0, 1);
    put16(o.record, 16, 40);
    env.openObjects({o});
    env.w().density = 100;
    ASSERT_TRUE(ApplyObjectRectFnV(env.w(), 0, {10, 20, 70, 40}, false));
    auto r = env.doc().record(0);
    EXPECT_EQ(r.i16(kRecX), 10);
    EXPECT_EQ(r.i16(kRecY), 20);
    EXPECT_EQ(r.i16(kRecWidth), 60);
    EXPECT_EQ(r.i16(kRecHeight), 20);
    // The new box is 60 by 20, so the radius of 40 is cut to 10, half of the shorter side.
    EXPECT_EQ(r.i16(16), 10);
}

TEST(MoveToRow, RowsFiveAndSevenToTwo)
{
    DesignerEnv env;
    Spec spec;
    for (int row = 0; row < 8; ++row) spec.objects.push_back(box(static_cast<std::int16_t>(row * 10), 0, 5, 5));
    // An item jump that names the objects of rows 5, 7 and 2.
    Object jump = smallest(labelformat::kKindItemJump);
    // References count from 1, so 6, 8 and 3 name rows 5, 7 and 2.
    put16(jump.record, 2, 6);
    put16(jump.record, 4, 8);
    put16(jump.record, 6, 3);
    spec.objects.push_back(jump);
    env.open(spec);
    ClearSelectionFnV(env.w());
    SelectRowFnV(env.w(), 5);
    SelectRowFnV(env.w(), 7);
    // Queues the target row that the move command asks the host for.
    env.host.moveTargets.push_back(2);
    env.frame.FmtCommandFnV(2044);
    // Each box has ten times its old row as x, which makes the order readable: the two moved boxes
    // keep their order at rows 2 and 3, and the others close up behind them.
    const std::array<int, 6> order{50, 70, 20, 30, 40, 60};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(env.doc().record(2 + i).i16(kRecX), order[i]) << i;
    auto r = env.doc().record(8);
    // The references follow their objects and not the row numbers: old rows 5, 7 and 2 are now 2,
    // 3 and 4, stored as 3, 4 and 5.
    EXPECT_EQ(r.u16(2), 3);
    EXPECT_EQ(r.u16(4), 4);
    EXPECT_EQ(r.u16(6), 5);
    // The selection travels with the moved objects, so exactly rows 2 and 3 are selected
    // afterwards.
    for (std::size_t row = 0; row < 9; ++row) EXPECT_EQ(env.w().selected(row), row == 2 || row == 3) << row;
}

TEST(Selection, BandSelectsWhatLiesInside)
{
    DesignerEnv env;
    openBoxes(env);
    ClearSelectionFnV(env.w());
    selectInBand(env.w(), 140, 90, 0, 0);  // corners in any order
    EXPECT_TRUE(env.w().selected(0));
    EXPECT_TRUE(env.w().selected(1));
    EXPECT_TRUE(env.w().selected(2));
    ClearSelectionFnV(env.w());
    // Row 0 ends at x 30, left of the band, and row 1 starts at y 40, below it. Only row 2, from
    // 100, 5 to 130, 25, lies inside and becomes the current row.
    selectInBand(env.w(), 40, 0, 140, 30);
    EXPECT_FALSE(env.w().selected(0));
    EXPECT_FALSE(env.w().selected(1));
    EXPECT_TRUE(env.w().selected(2));
    EXPECT_EQ(env.doc().currentRow(), 2u);
}

TEST(Delete, RefusedDeleteKeepsItsSelection)
{
    DesignerEnv env;
    Spec spec;
    spec.objects.push_back(box(0, 0, 5, 5));
    spec.objects.push_back(box(10, 0, 5, 5));
    Object jump = smallest(labelformat::kKindItemJump);
    put16(jump.record, 2, 1);  // names row 0
    spec.objects.push_back(jump);
    env.open(spec);
    ClearSelectionFnV(env.w());
    SelectRowFnV(env.w(), 0);
    SelectRowFnV(env.w(), 1);
    env.messages.answers = {7};  // no: keep the referenced object
    env.frame.FmtCommandFnV(2822);
    // Of three objects only row 1 goes. The assertion stops the test here if the count is wrong,
    // before row 0 is read.
    ASSERT_EQ(env.doc().count(), 2u);
    EXPECT_EQ(env.doc().record(0).i16(kRecX), 0);
    // One question in total: row 1 is not referenced and is deleted without asking.
    EXPECT_EQ(env.messages.asked, std::vector<std::uint16_t>{50018});
}

TEST(Kinds, ColourAndFontClasses)
{
    // Runs through kinds 0 to 31, including numbers past the highest one named in the conditions,
    // so the answer for larger kinds is pinned down too.
    for (int kind = 0; kind < 32; ++kind) {
        const bool noColour = kind == 0 || kind == 2 || kind == 6 || kind == 14 || kind == 16 || kind >= 20;
        EXPECT_EQ(HasColorFnBL(static_cast<std::uint8_t>(kind)), !noColour) << kind;
        const bool textLike = kind == 1 || kind == 4 || kind == 5 || (kind >= 7 && kind <= 13) || kind == 19;
        // The font class is 1 for text-like kinds, 2 for kinds 15 and 17, and 0 for the rest.
        EXPECT_EQ(GetFontKindFnSW(static_cast<std::uint8_t>(kind)), textLike ? 1 : (kind == 15 || kind == 17 ? 2 : 0))
            << kind;
    }
}

TEST(Mirror, CommandsToggleTheFormatFlags)
{
    DesignerEnv env;
    env.frame.FmtCommandFnV(2122);
    EXPECT_TRUE(UpdateMirrorMenuFnV(env.w()).leftRight);
    EXPECT_FALSE(UpdateMirrorMenuFnV(env.w()).upsideDown);
    env.frame.FmtCommandFnV(2123);
    env.frame.FmtCommandFnV(2122);
    // The two low bits go from 0 to 1, then 3, then 2: the second 2122 clears its own bit and
    // leaves the one set by 2123.
    EXPECT_EQ(env.doc().header().formatFlags & 3u, 2u);
    EXPECT_TRUE(env.frame.checked(2123));
}

}  // namespace
}  // namespace designer::testing

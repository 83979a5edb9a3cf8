/*
 * Checks how the label is shown: zoom steps and fitting, ruler ticks, scrolling, the conversion
 * between pixels and dots, and the status bar. Most tests set the fields of the workspace by hand,
 * call one function and read the result from the workspace, the document header or the painted
 * ruler image. The zoom lives in two places, as a factor in the workspace and as a percentage in
 * the header, where 0 stands for fitted to the window. Positions on the canvas depend on zoom and
 * scroll together, so those tests set both.
 */
#include "designer_env.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <set>

namespace designer::testing {
namespace {

// step is -1 to zoom out and 1 to zoom in; changed is both the call's result and the document's
// changed mark afterwards.
struct ZoomCase {
    const char* name;
    int startPercent;
    int step;
    bool colour;
    int expectedPercent;
    bool changed;
};
WMS_CASE_PRINTS_NAME(ZoomCase)

class ZoomStep : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomStep, TensAndLimits)
{
    const ZoomCase& c = GetParam();
    DesignerEnv env;
    env.w().colourOutput = c.colour;
    env.w().zoom = c.startPercent / 100.0;
    env.doc().header().zoom = static_cast<std::uint8_t>(c.startPercent);
    // Cleared after the header is written, so that the mark read at the end can come only from the
    // zoom step.
    env.doc().SetChangedFnV(false);
    EXPECT_EQ(SetZoomFnV(env.w(), c.step, 0, {800, 600}), c.changed);
    EXPECT_DOUBLE_EQ(env.w().zoom, c.expectedPercent / 100.0);
    EXPECT_EQ(env.doc().header().zoom, c.expectedPercent);
    EXPECT_EQ(env.doc().changed(), c.changed);
}

// A step goes to the next multiple of ten, not ten further: 75 goes out to 70 and 25 in to 30. The
// range is 10 to 200, or up to 100 with colour output. A step at a limit changes nothing and must
// not mark the document.
INSTANTIATE_TEST_SUITE_P(
    Steps, ZoomStep,
    ::testing::Values(ZoomCase{"OutFrom75", 75, -1, false, 70, true}, ZoomCase{"OutFrom70", 70, -1, false, 60, true},
                      ZoomCase{"OutFrom10", 10, -1, false, 10, false}, ZoomCase{"InFrom195", 195, 1, false, 200, true},
                      ZoomCase{"InFrom200", 200, 1, false, 200, false},
                      ZoomCase{"InFrom100WithColour", 100, 1, true, 100, false},
                      ZoomCase{"InFrom100", 100, 1, false, 110, true}, ZoomCase{"InFrom25", 25, 1, false, 30, true}),
    platform::testing::CaseName());

// The factor is the smaller of (width - 28) / label width and (height - 28) / label height, held
// between 0.1 and 2.0. A width of 100000 dots would give 0.00772 and is raised to 0.1; a label of
// 10 by 10 would give 57.2 and is lowered to 2.0, or to 1.0 with colour output.
TEST(Zoom, FitTakesTheSmallerFactorWithinLimits)
{
    DesignerEnv env;
    env.w().labelWidthDots = 772;   // (800 - 28) / 772 = 1.0
    env.w().labelHeightDots = 286;  // (600 - 28) / 286 = 2.0
    EXPECT_DOUBLE_EQ(GetFitZoomFnDB(env.w(), {800, 600}), 1.0);
    env.w().labelWidthDots = 100000;
    EXPECT_DOUBLE_EQ(GetFitZoomFnDB(env.w(), {800, 600}), 0.1);
    env.w().labelWidthDots = 10;
    env.w().labelHeightDots = 10;
    EXPECT_DOUBLE_EQ(GetFitZoomFnDB(env.w(), {800, 600}), 2.0);
    env.w().colourOutput = true;
    EXPECT_DOUBLE_EQ(GetFitZoomFnDB(env.w(), {800, 600}), 1.0);
}

TEST(Zoom, CommandsCheckTheirStepAndFit)
{
    DesignerEnv env;
    env.frame.FmtCommandFnV(2173);  // 75 %
    EXPECT_TRUE(env.frame.checked(2173));
    EXPECT_FALSE(env.frame.checked(2105));
    // Zooming out from 75 leaves 70, so the mark on the 75 % command has to go.
    env.frame.FmtCommandFnV(2859);
    EXPECT_DOUBLE_EQ(env.w().zoom, 0.7);
    EXPECT_FALSE(env.frame.checked(2173));
    env.frame.FmtCommandFnV(2105);
    EXPECT_EQ(env.doc().header().zoom, 0);
    EXPECT_TRUE(env.frame.checked(2105));
    EXPECT_EQ(zoomMarks(env.w()).fitListEntry, 7);
    env.frame.FmtCommandFnV(2170);  // 200 %
    // At the upper limit zooming in is disabled and zooming out is not; at 10 % zooming out is
    // disabled.
    EXPECT_FALSE(env.frame.enabled(3039));
    EXPECT_TRUE(env.frame.enabled(3038));
    env.frame.FmtCommandFnV(2176);  // 10 %
    EXPECT_FALSE(env.frame.enabled(3038));
}

// The columns of the top ruler that hold a tick, by the tick rule: one
// per millimetre from 40 % on, else one per 20 mm, at mm x density x zoom
// / 10 pixels.
std::set<int> expectedTicks(double zoom, int density, int upTo)
{
    // A set, so ticks that fall on the same pixel count once. Positions are cut, not rounded: at
    // zoom 0.4 and density 80 a millimetre is 3.2 pixels and the ticks stand at 0, 3, 6, 9 and 12.
    // Density and zoom must be above zero, or x stays 0 and the loop never reaches its break.
    std::set<int> at;
    const int every = zoom >= 0.4 ? 1 : 20;
    for (int mm = 0;; mm += every) {
        const int x = static_cast<int>(mm * density * zoom / 10.0);
        if (x >= upTo) break;
        at.insert(x);
    }
    return at;
}

// Index 1 is the drawn colour of the ruler image. upTo must not go past the image's width.
std::set<int> blackColumns(const QImage& image, int y, int upTo)
{
    std::set<int> at;
    for (int x = 0; x < upTo; ++x)
        if (image.pixelIndex(x, y) == 1) at.insert(x);
    return at;
}

struct RulerCase {
    const char* name;
    double zoom;
    int density;
};
WMS_CASE_PRINTS_NAME(RulerCase)

class RulerTicks : public ::testing::TestWithParam<RulerCase> {};

// Compares whole rows of the painted rulers with the computed ticks, so an extra tick fails as
// surely as a missing one. The vertical ruler is read along column 11 and must hold the same
// positions.
TEST_P(RulerTicks, FollowTheTickRule)
{
    const RulerCase& c = GetParam();
    Rulers rulers;
    ASSERT_TRUE(rulers.valid());
    rulers.BuildHorzRulerFnV(c.zoom, static_cast<std::uint16_t>(c.density));
    rulers.BuildVertRulerFnV(c.zoom, static_cast<std::uint16_t>(c.density));
    const int span = 1200;
    const std::set<int> ticks = expectedTicks(c.zoom, c.density, span);
    // Rows 8 to 11 hold the ticks alone (the numbers end at row 7).
    EXPECT_EQ(blackColumns(rulers.horizontal(), 11, span), ticks);
    EXPECT_EQ(blackColumns(rulers.horizontal(), 8, span), ticks);
    std::set<int> down;
    for (int y = 0; y < span; ++y)
        if (rulers.vertical().pixelIndex(11, y) == 1) down.insert(y);
    EXPECT_EQ(down, ticks);
    // Every tenth millimetre (every tick below 40 %) reaches row 4.
    const int ten = static_cast<int>((c.zoom >= 0.4 ? 10 : 20) * c.density * c.zoom / 10.0);
    EXPECT_EQ(rulers.horizontal().pixelIndex(ten, 4), 1);
    EXPECT_EQ(rulers.horizontal().pixelIndex(ten, 3), 0);
    // A number beside the tick at 10 (or 20) mm: pixels right of it above the ticks.
    int digits = 0;
    // Adds up the drawn pixels of 12 columns in rows 1 to 7. In each case the next longer tick
    // lies beyond these columns, so only the number can fill them; at zoom 0.4 they end at 44 and
    // the 15 mm tick is at 48.
    for (int x = ten + 1; x < ten + 13; ++x)
        for (int y = 1; y < 8; ++y) digits += rulers.horizontal().pixelIndex(x, y);
    EXPECT_GT(digits, 10);
}

INSTANTIATE_TEST_SUITE_P(Zooms, RulerTicks,
                         ::testing::Values(RulerCase{"ThirtyPercent", 0.3, 80}, RulerCase{"FortyPercent", 0.4, 80},
                                           RulerCase{"HundredPercentAt120", 1.0, 120},
                                           RulerCase{"TwoHundredPercent", 2.0, 80}),
                         platform::testing::CaseName());

// The row where a tick begins tells its length: row 4 at ten millimetres, 6 at five and 8 at the
// others. Density 80 at zoom 1.0 makes a millimetre 8 pixels.
TEST(RulerTicks, FiveMillimetreTicksAreHalfLong)
{
    Rulers rulers;
    rulers.BuildHorzRulerFnV(1.0, 80);
    // 5 mm lies at 40 pixels, clear of the number at 0.
    EXPECT_EQ(rulers.horizontal().pixelIndex(40, 6), 1);
    EXPECT_EQ(rulers.horizontal().pixelIndex(40, 5), 0);
    EXPECT_EQ(rulers.horizontal().pixelIndex(24, 8), 1);  // 3 mm
    EXPECT_EQ(rulers.horizontal().pixelIndex(24, 7), 0);
}

// Without a density every tick would fall on pixel 0; not even that one may be drawn.
TEST(RulerTicks, NoDensityDrawsNothing)
{
    Rulers rulers;
    rulers.BuildHorzRulerFnV(1.0, 0);
    EXPECT_TRUE(blackColumns(rulers.horizontal(), 11, 16000).empty());
}

// Label sizes are in dots at zoom 1.0, the expected ranges in zoomed pixels.
struct RangeCase {
    const char* name;
    int labelW, labelH;
    double zoom;
    int rangeX, rangeY;
};
WMS_CASE_PRINTS_NAME(RangeCase)

class ScrollRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ScrollRanges, FollowTheZoomedLabel)
{
    const RangeCase& c = GetParam();
    DesignerEnv env;
    env.w().labelWidthDots = c.labelW;
    env.w().labelHeightDots = c.labelH;
    env.w().zoom = c.zoom;
    env.w().scrollRangeX = env.w().scrollRangeY = 0;
    SetCanvasScrollRangeFnV(env.w(), {.width = 800, .height = 600, .barWidth = 16, .barHeight = 16});
    EXPECT_EQ(env.w().scrollRangeX, c.rangeX);
    EXPECT_EQ(env.w().scrollRangeY, c.rangeY);
}

// The range is the zoomed label less the window reduced by 24, and never below 0: 2000 - 776 =
// 1224 and 1000 - 576 = 424. At half zoom 1000 - 776 leaves 224, while the height of 500 fits.
// None of the expected values takes off the 16 of a scroll bar.
INSTANTIATE_TEST_SUITE_P(Labels, ScrollRanges,
                         ::testing::Values(RangeCase{"NarrowerThanTheWindow", 400, 300, 1.0, 0, 0},
                                           RangeCase{"WiderOnly", 2000, 300, 1.0, 1224, 0},
                                           RangeCase{"BothLarger", 2000, 1000, 1.0, 1224, 424},
                                           RangeCase{"HalfZoom", 2000, 1000, 0.5, 224, 0},
                                           RangeCase{"JustFits", 776, 576, 1.0, 0, 0}),
                         platform::testing::CaseName());

struct ScrollCase {
    const char* name;
    int request, amount, start;
    int expected;
    bool moved;
};
WMS_CASE_PRINTS_NAME(ScrollCase)

class Scrolling : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(Scrolling, RequestsWithinTheRange)
{
    const ScrollCase& c = GetParam();
    DesignerEnv env;
    env.w().density = 80;  // a line is 40 dots
    env.w().scrollRangeX = 1000;
    env.w().scrollX = c.start;
    EXPECT_EQ(ScrollCanvasFnBL(env.w(), true, c.request, c.amount, {300, 200}), c.moved);
    EXPECT_EQ(env.w().scrollX, c.expected);
}

// A page is the canvas width, 300 here, and kScrollBy adds its signed amount: 50 - 21 = 29.
// Targets are held between 0 and the range, and moved tells whether the position really changed: a
// page up from 100 stops at 0 and counts, a line up from 0 does not.
INSTANTIATE_TEST_SUITE_P(Requests, Scrolling,
                         ::testing::Values(ScrollCase{"LineDown", kLineDown, 0, 100, 140, true},
                                           ScrollCase{"LineUpAtZero", kLineUp, 0, 0, 0, false},
                                           ScrollCase{"PageDown", kPageDown, 0, 100, 400, true},
                                           ScrollCase{"PageUpStopsAtZero", kPageUp, 0, 100, 0, true},
                                           ScrollCase{"ThumbBeyondRange", kThumbTrack, 5000, 0, 1000, true},
                                           ScrollCase{"ByAmount", kScrollBy, -21, 50, 29, true},
                                           ScrollCase{"OtherRequestIgnored", 8, 0, 100, 100, false}),
                         platform::testing::CaseName());

// Scrolling by 21 pixels must carry the returned point along, from -5 to 16, so that it still
// names the same dot: (-5 - 12 + 100) / 0.5 and (16 - 12 + 79) / 0.5 are both 166. A drag would
// otherwise jump. With the scroll position already at 0, neither it nor the point moves.
TEST(AutoScroll, FivePixelsPastTheLeftEdge)
{
    DesignerEnv env;
    env.w().zoom = 0.5;
    env.w().scrollRangeX = 500;
    env.w().scrollX = 100;
    const std::int16_t dot = CanvasToLabelXFnSW(env.w(), -5);
    const Pixel p = AutoScrollCanvasFnV(env.w(), {-5, 40}, {300, 200});
    EXPECT_EQ(env.w().scrollX, 79);
    EXPECT_EQ(CanvasToLabelXFnSW(env.w(), p.x), dot);
    env.w().scrollX = 0;
    const Pixel still = AutoScrollCanvasFnV(env.w(), {-5, 40}, {300, 200});
    EXPECT_EQ(env.w().scrollX, 0);
    EXPECT_EQ(still.x, -5);
}

// A pixel is dot x zoom - scroll + 12, with fractions cut. The way back can therefore lose a dot:
// dot 3 is 4.5, cut to 4, and lands on pixel 10, which gives (10 - 12 + 6) / 1.5 = 2.67 and so dot
// 2.
TEST(Conversions, PixelsAndDotsBothWays)
{
    DesignerEnv env;
    env.w().zoom = 1.5;
    env.w().scrollX = 30;
    env.w().scrollY = 6;
    EXPECT_EQ(LabelToCanvasXFnSW(env.w(), 100), 150 - 30 + 12);
    EXPECT_EQ(CanvasToLabelXFnSW(env.w(), 132), 100);
    EXPECT_EQ(LabelToCanvasYFnSW(env.w(), 3), 4 - 6 + 12);
    EXPECT_EQ(CanvasToLabelYFnSW(env.w(), 10), 2);
}

TEST(StatusBar, PanesFromTheRightAndAMessageOverThem)
{
    DesignerEnv env;
    StatusBar bar;
    bar.InitStatusBarFnV(12, 6, 1, {"Objects", "Zoom", "Label", "View"});
    EXPECT_EQ(bar.height(), 19);
    bar.LayoutStatusBarFnV(800);
    const auto& p = bar.panes();
    // Five more characters than the title, at 6 pixels each, and 6 over: 78 for "Objects".
    EXPECT_EQ(p[0].width, (7 + 5) * 6 + 6);
    EXPECT_EQ(p[0].x + p[0].width, 798);
    EXPECT_EQ(p[1].x + p[1].width, p[0].x - 2);
    EXPECT_EQ(p[3].x + p[3].width, p[2].x - 2);
    // Pane 4 takes what the others leave, from x = 2 up to the pane beside it, with gaps of 2
    // pixels. In a bar of 100 pixels nothing is left, and its width must stop at 0 rather than
    // turn negative.
    EXPECT_EQ(p[4].x, 2);
    EXPECT_EQ(p[4].x + p[4].width, p[3].x - 2);
    bar.LayoutStatusBarFnV(100);
    EXPECT_EQ(bar.panes()[4].width, 0);

    env.w().zoom = 0.75;
    bar.update(env.w(), true, {"main", "inserted", "on", "off"});
    // Number and percentage are padded on the left, so the text keeps its length as the values
    // grow.
    EXPECT_EQ(bar.panes()[0].text, "  0");
    EXPECT_EQ(bar.panes()[1].text, " 75%");
    EXPECT_EQ(bar.panes()[2].text, "main");
    EXPECT_EQ(bar.panes()[3].text, "on");
    bar.ShowStatusMessageFnV("Drag a rectangle");
    EXPECT_TRUE(bar.showsMessage());
    bar.ClearStatusMessageFnV();
    EXPECT_FALSE(bar.showsMessage());
}

}  // namespace
}  // namespace designer::testing

// Pixels of lines and figures, as GDI's rules give them: a line leaves out
// its end point, a figure's box leaves out its right and bottom edges, a
// figure without a pen is one dot narrower and lower, arcs run
// counter-clockwise from the start radial point.
#include "canvas.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gdi_test;

namespace {

// Each case is drawn on a canvas 6 wide and 3 high, so expected holds three rows of six
// characters, # for black and . for the white paper.
struct LineCase {
    const char* name;
    Point from;
    Point to;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(LineCase)

const LineCase kLines[] = {
    {"horizontal_leaves_out_end", {0, 1}, {4, 1}, rows({"......", "####..", "......"})},
    {"backwards_leaves_out_end", {4, 1}, {0, 1}, rows({"......", ".####.", "......"})},
    {"vertical_leaves_out_end", {1, 0}, {1, 2}, rows({".#....", ".#....", "......"})},
    {"diagonal_leaves_out_end", {0, 0}, {3, 3}, rows({"#.....", ".#....", "..#..."})},
    {"same_point_draws_nothing", {2, 1}, {2, 1}, rows({"......", "......", "......"})},
};

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, OneDotPen)
{
    const LineCase& c = GetParam();
    Canvas canvas(6, 3);
    moveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
    lineTo(canvas.dc, c.to.x, c.to.y);
    EXPECT_EQ(canvas.picture(), c.expected);
    // The current position lands on the end point although that pixel stays unpainted. This is
    // what lets a following lineTo start there and paint it, so joined lines have neither a gap
    // nor a double dot.
    EXPECT_EQ(currentPosition(canvas.dc), c.to);
}

// The Gdi prefix registers these cases as the suite Gdi/Lines. The plain TEST(Lines, ...) tests
// form a suite of their own, and gtest does not allow two fixture classes under one suite name.
INSTANTIATE_TEST_SUITE_P(Gdi, Lines, ::testing::ValuesIn(kLines), platform::testing::CaseName{});

TEST(Lines, PolylineDrawsSharedCornersOnce)
{
    // XOR would clear a corner drawn twice.
    Canvas canvas(5, 4);
    // White XORed over white paper gives black, and a second pass over the same pixel gives white
    // again, so a pixel shows black just when it was painted an odd number of times.
    setROP2(canvas.dc, R2_XORPEN);
    HPEN white = createPen(PS_SOLID, 1, rgb(255, 255, 255));
    selectObject(canvas.dc, white);
    // The first segment paints x 0 to 2 and leaves out (3, 0). The second starts there and paints
    // y 0 to 2. The last point (3, 3) stays white, hence the empty fourth row.
    const Point pts[] = {{0, 0}, {3, 0}, {3, 3}};
    polyline(canvas.dc, pts, 3);
    EXPECT_EQ(canvas.picture(), rows({"####.", "...#.", "...#.", "....."}));
    // GDI does not delete a pen or brush that is still selected into a context, so the stock pen
    // goes back in first. The other tests that create objects keep the same order.
    selectObject(canvas.dc, stockPen(BLACK_PEN));
    deleteObject(white);
}

struct DashCase {
    const char* name;
    int style;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(DashCase)

// One-dot dash styles: dash 18 on 6 off, dot 3 on 3 off, dash-dot 9 6 3 6.
const DashCase kDashes[] = {
    {"dot", PS_DOT, "###...###...###...###...###...\n"},
    {"dash", PS_DASH, "##################......######\n"},
    {"dash_dot", PS_DASHDOT, "#########......###......######\n"},
    {"solid", PS_SOLID, "##############################\n"},
};

class Dashes : public ::testing::TestWithParam<DashCase> {};

TEST_P(Dashes, OneDotStyles)
{
    // Thirty dots show how a pattern repeats: dash gives 18 on, 6 off and the first 6 of the next
    // dash, and dash-dot uses up 9 + 6 + 3 + 6 = 24 and then starts over with 6 of its long dash.
    Canvas canvas(30, 1);
    // With an opaque background the gaps would be painted in the background colour; transparent
    // leaves them as paper.
    setBkMode(canvas.dc, TRANSPARENT);
    HPEN pen = createPen(GetParam().style, 1, rgb(0, 0, 0));
    selectObject(canvas.dc, pen);
    moveToEx(canvas.dc, 0, 0, nullptr);
    lineTo(canvas.dc, 30, 0);
    EXPECT_EQ(canvas.picture(), GetParam().expected);
    selectObject(canvas.dc, stockPen(BLACK_PEN));
    deleteObject(pen);
}

INSTANTIATE_TEST_SUITE_P(Gdi, Dashes, ::testing::ValuesIn(kDashes), platform::testing::CaseName{});

TEST(Lines, OpaqueBackgroundFillsDashGaps)
{
    Canvas canvas(12, 1, 32);
    setBkMode(canvas.dc, OPAQUE);
    setBkColor(canvas.dc, rgb(255, 0, 0));
    HPEN pen = createPen(PS_DOT, 1, rgb(0, 0, 0));
    selectObject(canvas.dc, pen);
    moveToEx(canvas.dc, 0, 0, nullptr);
    lineTo(canvas.dc, 12, 0);
    EXPECT_EQ(canvas.picture(), "###ooo###ooo\n");
    // The picture shows the gap only as o, so the colour itself is read here. x = 4 is the middle
    // of the first gap, which runs from 3 to 5.
    EXPECT_EQ(getPixel(canvas.dc, 4, 0), rgb(255, 0, 0));
    selectObject(canvas.dc, stockPen(BLACK_PEN));
    deleteObject(pen);
}

TEST(Lines, WidePenCoversItsWidthAcrossTheLine)
{
    // Width w covers offsets -(w / 2) .. (w + 1) / 2 - 1 across the line.
    for (const auto& [width, first, last] : {std::tuple{3, 4, 6}, {4, 3, 6}, {2, 4, 5}}) {
        // All lines run along y = 5. Width 4 covers offsets -2 to 1, so rows 3 to 6; width 3
        // covers -1 to 1, rows 4 to 6; width 2 covers -1 to 0, rows 4 and 5. An even width has its
        // extra row above the line.
        Canvas canvas(16, 11);
        HPEN pen = createPen(PS_SOLID, width, rgb(0, 0, 0));
        selectObject(canvas.dc, pen);
        moveToEx(canvas.dc, 2, 5, nullptr);
        lineTo(canvas.dc, 12, 5);
        // Column 7 is halfway between the ends at 2 and 12, so the shape of the line's ends plays
        // no part in the result.
        for (int y = 0; y < 11; ++y)
            EXPECT_EQ(canvas.black(7, y), y >= first && y <= last) << "width " << width << " row " << y;
        selectObject(canvas.dc, stockPen(BLACK_PEN));
        deleteObject(pen);
    }
}

TEST(Lines, WideDashedPenDrawsSolid)
{
    Canvas canvas(40, 5);
    HPEN pen = createPen(PS_DASH, 3, rgb(0, 0, 0));
    selectObject(canvas.dc, pen);
    moveToEx(canvas.dc, 2, 2, nullptr);
    lineTo(canvas.dc, 37, 2);
    // GDI's dash styles apply to pens one dot wide; a wider pen draws solid. A pattern of 18 on
    // and 6 off would leave a gap within these 33 columns. The columns at the very ends are not
    // checked.
    for (int x = 3; x < 36; ++x) EXPECT_TRUE(canvas.black(x, 2)) << x;
    selectObject(canvas.dc, stockPen(BLACK_PEN));
    deleteObject(pen);
}

// A rectangle and the polygon through the same corners: the rectangle
// leaves out its right and bottom edges, the polygon's outline reaches
// every corner, and without a pen the rectangle shrinks by a dot.
void rectangleFigure(HDC dc)
{
    rectangle(dc, 0, 0, 4, 3);
}
void polygonFigure(HDC dc)
{
    // The polygon closes itself from (0, 3) back to (0, 0). Its outline includes x = 4 and y = 3
    // and so measures 5 by 4 dots, while the rectangle with the same numbers measures 4 by 3.
    const Point box[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    polygon(dc, box, 4);
}

struct FigureCase {
    const char* name;
    // A plain function pointer, so that one test body runs the rectangle and the polygon under the
    // same pen and brush choices.
    void (*draw)(HDC);
    bool pen;
    bool brush;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(FigureCase)

const FigureCase kBoxes[] = {
    {"rectangle_outline", rectangleFigure, true, false, rows({"####..", "#..#..", "####..", "......", "......"})},
    {"rectangle_fill_without_pen_is_one_smaller", rectangleFigure, false, true,
     rows({"###...", "###...", "......", "......", "......"})},
    {"rectangle_outline_and_fill", rectangleFigure, true, true,
     rows({"####..", "####..", "####..", "......", "......"})},
    {"polygon_fill_takes_left_and_top_edges", polygonFigure, false, true,
     rows({"####..", "####..", "####..", "......", "......"})},
    {"polygon_outline_reaches_every_corner", polygonFigure, true, false,
     rows({"#####.", "#...#.", "#...#.", "#####.", "......"})},
};

class Boxes : public ::testing::TestWithParam<FigureCase> {};

TEST_P(Boxes, ZeroZeroFourThree)
{
    const FigureCase& c = GetParam();
    Canvas canvas(6, 5);
    // Both objects are chosen explicitly in every case, since a new context's own defaults would
    // otherwise take part in the picture. Stock objects need no deleting.
    selectObject(canvas.dc, c.pen ? stockPen(BLACK_PEN) : stockPen(NULL_PEN));
    selectObject(canvas.dc, c.brush ? stockBrush(BLACK_BRUSH) : stockBrush(NULL_BRUSH));
    c.draw(canvas.dc);
    EXPECT_EQ(canvas.picture(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Gdi, Boxes, ::testing::ValuesIn(kBoxes), platform::testing::CaseName{});

TEST(Rectangles, XorFigurePaintsEveryPixelOnce)
{
    Canvas canvas(6, 5);
    // R2_NOT inverts what is there and ignores the pen and brush colours. If the fill ran under
    // the outline as well, the border pixels would be inverted twice and come out white.
    setROP2(canvas.dc, R2_NOT);
    selectObject(canvas.dc, stockBrush(BLACK_BRUSH));
    rectangle(canvas.dc, 1, 1, 5, 4);
    EXPECT_EQ(canvas.picture(), rows({"......", ".####.", ".####.", ".####.", "......"}));
    // The same figure again must invert exactly the same 12 pixels, which takes the canvas back to
    // all white.
    rectangle(canvas.dc, 1, 1, 5, 4);
    EXPECT_EQ(canvas.count(rgb(0, 0, 0)), 0);
}

struct BoxCase {
    const char* name;
    Rect box;
};
WMS_CASE_PRINTS_NAME(BoxCase)

const BoxCase kEllipses[] = {
    {"odd_sizes", {0, 0, 7, 5}}, {"even_sizes", {2, 1, 12, 9}}, {"flat", {1, 1, 19, 4}},
    {"tall", {3, 0, 6, 15}},     {"circle", {0, 0, 16, 16}},    {"two_by_two", {4, 4, 6, 6}},
};

class Ellipses : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Ellipses, TouchEverySideOfTheBoxAndNoMore)
{
    const Rect b = GetParam().box;
    Canvas canvas(20, 16);
    selectObject(canvas.dc, stockBrush(NULL_BRUSH));
    ellipse(canvas.dc, b.left, b.top, b.right, b.bottom);
    // bounds gives right and bottom as exclusive edges, like the box itself. For odd_sizes the ink
    // must reach columns 0 and 6 and rows 0 and 4, and nothing beyond.
    EXPECT_EQ(canvas.bounds(), b);
    // Boxes less than 5 dots wide or high, here flat, tall and two_by_two, are too small for the
    // curve to be sure of clearing the corner pixels, so only the larger ones are checked for it.
    if (b.right - b.left >= 5 && b.bottom - b.top >= 5) {
        EXPECT_FALSE(canvas.black(b.left, b.top));
        EXPECT_FALSE(canvas.black(b.right - 1, b.bottom - 1));
    }
}

TEST_P(Ellipses, WithoutPenOneSmaller)
{
    const Rect b = GetParam().box;
    Canvas canvas(20, 16);
    selectObject(canvas.dc, stockPen(NULL_PEN));
    selectObject(canvas.dc, stockBrush(BLACK_BRUSH));
    ellipse(canvas.dc, b.left, b.top, b.right, b.bottom);
    // The right and bottom edges each move in by one dot. The smallest case, two_by_two, shrinks
    // to the single pixel (4, 4).
    EXPECT_EQ(canvas.bounds(), (Rect{b.left, b.top, b.right - 1, b.bottom - 1}));
}

INSTANTIATE_TEST_SUITE_P(Gdi, Ellipses, ::testing::ValuesIn(kEllipses), platform::testing::CaseName{});

TEST(Ellipses, SymmetricAboutBothAxes)
{
    Canvas canvas(20, 14);
    selectObject(canvas.dc, stockBrush(BLACK_BRUSH));
    ellipse(canvas.dc, 1, 1, 18, 12);
    for (int y = 1; y < 12; ++y)
        for (int x = 1; x < 18; ++x) {
            // The box covers columns 1 to 17 and rows 1 to 11, so column x mirrors to 18 - x and
            // row y to 12 - y: column 1 pairs with 17, row 1 with 11. Outline and fill are
            // compared together.
            EXPECT_EQ(canvas.black(x, y), canvas.black(18 - 1 - (x - 1), y)) << x << "," << y;
            EXPECT_EQ(canvas.black(x, y), canvas.black(x, 12 - 1 - (y - 1))) << x << "," << y;
        }
}

TEST(RoundRects, CornersCutEdgesKept)
{
    Canvas canvas(12, 10);
    selectObject(canvas.dc, stockBrush(NULL_BRUSH));
    roundRect(canvas.dc, 0, 0, 10, 8, 4, 4);
    EXPECT_EQ(canvas.bounds(), (Rect{0, 0, 10, 8}));
    EXPECT_FALSE(canvas.black(0, 0));
    EXPECT_FALSE(canvas.black(9, 7));
    // One point on each side, away from the rounded corners: top, left, right and bottom. The
    // right and bottom sides lie at x = 9 and y = 7, one dot inside the box given.
    for (const Point p : {Point{5, 0}, Point{0, 4}, Point{9, 4}, Point{5, 7}}) EXPECT_TRUE(canvas.black(p.x, p.y));
    EXPECT_FALSE(canvas.black(5, 4));
}

// A circle of radius 10 around (10, 10); 3 o'clock is (20, 10), 12 o'clock
// (10, 0).
struct PieCase {
    const char* name;
    Point start;
    Point end;
    // The quarters as seen on the canvas, where y grows downwards: upper means y below 10, right
    // means x above 10.
    bool upperRight, upperLeft, lowerLeft, lowerRight;
};
WMS_CASE_PRINTS_NAME(PieCase)

const PieCase kPies[] = {
    {"three_to_twelve_is_the_upper_right_quarter", {20, 10}, {10, 0}, true, false, false, false},
    {"twelve_to_three_goes_the_long_way_round", {10, 0}, {20, 10}, false, true, true, true},
    {"nine_to_six", {0, 10}, {10, 20}, false, false, true, false},
    {"radial_points_far_outside", {100, 10}, {10, -50}, true, false, false, false},
};

class Pies : public ::testing::TestWithParam<PieCase> {};

TEST_P(Pies, CounterClockwiseFromTheStartPoint)
{
    const PieCase& c = GetParam();
    Canvas canvas(21, 21);
    selectObject(canvas.dc, stockPen(NULL_PEN));
    selectObject(canvas.dc, stockBrush(BLACK_BRUSH));
    // The radial points only give directions from the centre. (100, 10) therefore means the same
    // as (20, 10), and (10, -50) the same as (10, 0).
    pie(canvas.dc, 0, 0, 21, 21, c.start.x, c.start.y, c.end.x, c.end.y);
    // The four probes lie 5 dots across and 5 down from the centre, about 7.1 away. That is well
    // inside the radius of 10 and clear of both radii, so the dot lost without a pen cannot affect
    // them.
    EXPECT_EQ(canvas.black(15, 5), c.upperRight);
    EXPECT_EQ(canvas.black(5, 5), c.upperLeft);
    EXPECT_EQ(canvas.black(5, 15), c.lowerLeft);
    EXPECT_EQ(canvas.black(15, 15), c.lowerRight);
}

TEST_P(Pies, ArcFollowsTheSameSweep)
{
    const PieCase& c = GetParam();
    Canvas canvas(21, 21);
    arc(canvas.dc, 0, 0, 21, 21, c.start.x, c.start.y, c.end.x, c.end.y);
    // The points of the circle at 45, 135, 225 and 315 degrees.
    auto near = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (canvas.black(x + dx, y + dy)) return true;
        return false;
    };
    EXPECT_EQ(near(17, 3), c.upperRight);
    EXPECT_EQ(near(3, 3), c.upperLeft);
    EXPECT_EQ(near(3, 17), c.lowerLeft);
    EXPECT_EQ(near(17, 17), c.lowerRight);
    // An arc has no radii, so its centre stays white; the outline of a pie would pass through it.
    EXPECT_FALSE(canvas.black(10, 10));
}

INSTANTIATE_TEST_SUITE_P(Gdi, Pies, ::testing::ValuesIn(kPies), platform::testing::CaseName{});

TEST(Pies, OutlineRunsAlongBothRadii)
{
    Canvas canvas(21, 21);
    selectObject(canvas.dc, stockBrush(NULL_BRUSH));
    pie(canvas.dc, 0, 0, 21, 21, 20, 10, 10, 0);
    // The radii run from (10, 10) to (20, 10) and to (10, 0). The loops leave out the centre and
    // the points on the circle, and (15, 5) shows that the inside stays unfilled.
    for (int x = 11; x < 20; ++x) EXPECT_TRUE(canvas.black(x, 10)) << x;
    for (int y = 1; y < 10; ++y) EXPECT_TRUE(canvas.black(10, y)) << y;
    EXPECT_FALSE(canvas.black(15, 5));
}

TEST(Chords, FillTheSideOfTheArc)
{
    Canvas canvas(21, 21);
    selectObject(canvas.dc, stockPen(NULL_PEN));
    selectObject(canvas.dc, stockBrush(BLACK_BRUSH));
    chord(canvas.dc, 0, 0, 21, 21, 20, 10, 10, 0);
    // (16, 3) has x - y = 13 and lies about 9.2 dots from the centre, so it falls in the narrow
    // strip between the chord and the arc.
    EXPECT_TRUE(canvas.black(16, 3));   // beyond the chord x - y = 10
    EXPECT_FALSE(canvas.black(12, 8));  // the centre's side
    EXPECT_FALSE(canvas.black(5, 15));
}

struct FillCase {
    const char* name;
    int mode;
    bool centreFilled;
};
WMS_CASE_PRINTS_NAME(FillCase)

const FillCase kFills[] = {{"alternate_leaves_the_star_centre", ALTERNATE, false},
                           {"winding_fills_the_star_centre", WINDING, true}};

class PolygonFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(PolygonFill, Pentagram)
{
    Canvas canvas(41, 41);
    selectObject(canvas.dc, stockPen(NULL_PEN));
    selectObject(canvas.dc, stockBrush(BLACK_BRUSH));
    setPolyFillMode(canvas.dc, GetParam().mode);
    Point star[5];
    for (int i = 0; i < 5; ++i) {
        // Steps of 4/5 pi, 144 degrees, join every second corner, which makes the edges cross.
        // Starting at -pi / 2 puts the first corner at the top, (20, 1), because y grows
        // downwards.
        const double a = -3.14159265358979 / 2 + i * 4 * 3.14159265358979 / 5;
        star[i] = {std::int32_t(std::lround(20 + 19 * std::cos(a))), std::int32_t(std::lround(20 + 19 * std::sin(a)))};
    }
    polygon(canvas.dc, star, 5);
    // The outline goes round the centre twice. Alternate mode counts an even number of crossings
    // there and leaves it empty, while winding mode sees a non-zero count and fills it. The tip at
    // (20, 6) is enclosed once, so both modes fill it.
    EXPECT_EQ(canvas.black(20, 21), GetParam().centreFilled);
    EXPECT_TRUE(canvas.black(20, 6));  // inside one point of the star
}

INSTANTIATE_TEST_SUITE_P(Gdi, PolygonFill, ::testing::ValuesIn(kFills), platform::testing::CaseName{});

TEST(Polygons, TwoPointsDrawALine)
{
    Canvas canvas(6, 3);
    const Point line[] = {{0, 1}, {4, 1}};
    // The closing edge runs back from (4, 1) to (0, 1) and paints the end point that a single line
    // would leave out, giving five dots and not four.
    polygon(canvas.dc, line, 2);
    EXPECT_EQ(canvas.picture(), rows({"......", "#####.", "......"}));
}

TEST(Brushes, MergePenTintsBlackAndKeepsWhite)
{
    // A pattern bitmap is tinted by ORing the colour over it.
    Canvas canvas(2, 1, 32);
    setPixel(canvas.dc, 0, 0, rgb(0, 0, 0));
    HPEN pen = createPen(PS_SOLID, 1, rgb(200, 30, 0));
    HBRUSH brush = createSolidBrush(rgb(200, 30, 0));
    selectObject(canvas.dc, pen);
    // Pen and brush share one colour, so the result does not depend on which of them paints a
    // pixel of this tiny box. ORing turns black 0 into 200, 30, 0 and leaves white at 255.
    selectObject(canvas.dc, brush);
    setROP2(canvas.dc, R2_MERGEPEN);
    rectangle(canvas.dc, 0, 0, 2, 1);
    EXPECT_EQ(getPixel(canvas.dc, 0, 0), rgb(200, 30, 0));
    EXPECT_EQ(getPixel(canvas.dc, 1, 0), rgb(255, 255, 255));
    selectObject(canvas.dc, stockPen(BLACK_PEN));
    selectObject(canvas.dc, stockBrush(WHITE_BRUSH));
    deleteObject(pen);
    deleteObject(brush);
}

TEST(Mapping, TenthsOfAMillimetreAtTheHeadDensity)
{
    Canvas canvas(200, 200);
    setDotsPerMm(canvas.dc, 12.0);
    // One logical unit is 0.1 mm, which makes 1.2 dots: 15 becomes 18, and -5 becomes 6 because
    // the y axis is turned over.
    setMapMode(canvas.dc, MM_LOMETRIC);
    Point p[] = {{100, -100}, {15, -5}};
    lpToDp(canvas.dc, p, 2);
    EXPECT_EQ(p[0], (Point{120, 120}));  // 10 mm is 120 dots; y grows upwards
    EXPECT_EQ(p[1], (Point{18, 6}));
    setViewportOrgEx(canvas.dc, 10, 20, nullptr);
    // The window origin is taken off before scaling and the viewport origin added after it, so
    // (50, 0) lands on (10, 20). On the way back (130 - 10) / 1.2 + 50 = 150 and (140 - 20) / -1.2
    // = -100.
    setWindowOrgEx(canvas.dc, 50, 0, nullptr);
    Point q{50, 0};
    lpToDp(canvas.dc, &q, 1);
    EXPECT_EQ(q, (Point{10, 20}));
    Point back{130, 140};
    dpToLp(canvas.dc, &back, 1);
    EXPECT_EQ(back, (Point{150, -100}));
}

TEST(Mapping, OriginsMoveDrawing)
{
    Canvas canvas(8, 4);
    setViewportOrgEx(canvas.dc, 3, 1, nullptr);
    moveToEx(canvas.dc, 0, 0, nullptr);
    lineTo(canvas.dc, 2, 0);
    // The line from 0 to 2 paints two dots, moved 3 right and 1 down by the viewport origin.
    EXPECT_EQ(canvas.picture(), rows({"........", "...##...", "........", "........"}));
}

TEST(Clipping, NothingOutsideTheClipRectangle)
{
    Canvas canvas(8, 3);
    // The right edge of the clip is exclusive like that of a figure, so columns 2 to 4 remain.
    // Passing nullptr to selectClipRect later lifts the clip, and all 8 * 3 = 24 pixels are
    // painted.
    intersectClipRect(canvas.dc, 2, 0, 5, 3);
    selectObject(canvas.dc, stockBrush(BLACK_BRUSH));
    rectangle(canvas.dc, 0, 0, 8, 3);
    EXPECT_EQ(canvas.picture(), rows({"..###...", "..###...", "..###..."}));
    selectClipRect(canvas.dc, nullptr);
    rectangle(canvas.dc, 0, 0, 8, 3);
    EXPECT_EQ(canvas.count(rgb(0, 0, 0)), 24);
}

}  // namespace

namespace {

TEST(WildCoordinates, FarOutsideFiguresCostNothingAndDrawTheirVisiblePart)
{
    Canvas canvas(20, 10);
    selectObject(canvas.dc, stockBrush(BLACK_BRUSH));
    // Each coordinate fits in 32 bits, but the width from -far to far is 4000000000 and does not,
    // so sizes and products need wider arithmetic.
    const std::int32_t far = 2000000000;
    ellipse(canvas.dc, -far, -far, far, far);
    rectangle(canvas.dc, -far, 2, far, 4);
    moveToEx(canvas.dc, -far, 7, nullptr);
    lineTo(canvas.dc, far, 7);
    const Point huge[] = {{-far, -far}, {far, -far}, {0, far}};
    polygon(canvas.dc, huge, 3);
    HPEN wide = createPen(PS_SOLID, 9, 0);
    selectObject(canvas.dc, wide);
    ellipse(canvas.dc, -far, -far, far, far);
    pie(canvas.dc, -far, -far, far, far, far, 0, 0, -far);
    selectObject(canvas.dc, stockPen(BLACK_PEN));
    deleteObject(wide);
    EXPECT_EQ(canvas.count(rgb(0, 0, 0)), 200);  // all of it is inside the figures
}

TEST(WildCoordinates, RoundAndDashedBoxesOverTheWholeRangeFillTheCanvas)
{
    Canvas canvas(20, 10);
    selectObject(canvas.dc, stockBrush(BLACK_BRUSH));
    roundRect(canvas.dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX);
    EXPECT_EQ(canvas.count(rgb(0, 0, 0)), 200);  // the corners are far away
    // White dots would show up as missing black if any part of the outline were placed on the
    // canvas. Each edge is about 4.3 billion dots long, far too many to step through dash by dash.
    HPEN dotted = createPen(PS_DOT, 1, rgb(255, 255, 255));
    selectObject(canvas.dc, dotted);
    rectangle(canvas.dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    selectObject(canvas.dc, stockPen(BLACK_PEN));
    deleteObject(dotted);
    EXPECT_EQ(canvas.count(rgb(0, 0, 0)), 200);  // and so is the dotted outline
}

TEST(WildCoordinates, EmptyBoxesAtTheEndOfTheRangeDrawNothing)
{
    Canvas canvas(20, 10);
    selectObject(canvas.dc, stockBrush(BLACK_BRUSH));
    // A last column worked out as right - 1 does not fit in 32 bits here; wrapped round to
    // INT32_MAX it would turn an empty box into a huge one. The calls cover boxes empty both ways,
    // in width only and in height only.
    ellipse(canvas.dc, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN);
    rectangle(canvas.dc, INT32_MIN, 0, INT32_MIN, 10);
    roundRect(canvas.dc, 0, INT32_MIN, 20, INT32_MIN, 4, 4);
    pie(canvas.dc, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 0, 0, 1, 1);
    EXPECT_EQ(canvas.count(rgb(0, 0, 0)), 0);
}

TEST(WildCoordinates, LinesFromFarAwayKeepTheirDots)
{
    Canvas canvas(12, 12);
    moveToEx(canvas.dc, -3000000, 5, nullptr);
    lineTo(canvas.dc, 10, 5);
    moveToEx(canvas.dc, -1000000, -1000000, nullptr);
    // Cutting the line at the canvas edge must not shift it: its visible part still runs exactly
    // through (0, 0) to (9, 9), with the end point (10, 10) left out.
    lineTo(canvas.dc, 10, 10);
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(canvas.black(x, 5), x < 10 || x == 5) << x;
        for (int y = 0; y < 12; ++y)
            if (y != 5) {
                EXPECT_EQ(canvas.black(x, y), x == y && x < 10) << x << "," << y;
            }
    }
}

}  // namespace

/*
 * Draws shapes on small in-memory canvases and checks the dots that come out, together with the
 * values written back to the record. The fixture sets a density at which record units equal dots,
 * and tests that need rounding or zoom change it first. Bounds are compared with right and bottom
 * one past the last dot. Repeat settings are shared state that outlives a drawing call, so tests
 * that set them also reset them before they end.
 */
#include "draw_fixture.h"

#include "platform/test_cases.h"

namespace draw_test {
namespace {

// 10 dots per mm: one dot per 0.1 mm, so records read as dots.
class Shapes : public ::testing::Test {
protected:
    Shapes() : canvas(60, 60) { setUp(100); }
    // The record is taken by value, so a test can reuse its own; last keeps what the drawer wrote
    // back.
    std::int16_t lineBox(ShapeObjectRec rec, int printed = 1, int grey = 0)
    {
        last = rec;
        return DrawLineBoxFnSW(canvas.dc, &last, nullptr, nullptr, 0, grey, printed);
    }
    std::vector<int> columnsAt(int y)
    {
        std::vector<int> xs;
        for (int x = 0; x < 60; ++x)
            if (canvas.black(x, y)) xs.push_back(x);
        return xs;
    }
    Canvas canvas;
    ShapeObjectRec last{};
};

struct ThickCase {
    const char* name;
    std::uint16_t width;
    std::vector<int> columns;
};
WMS_CASE_PRINTS_NAME(ThickCase)

class ThickLine : public Shapes, public ::testing::WithParamInterface<ThickCase> {};

TEST_P(ThickLine, StrokesAroundTheLine)
{
    // The line runs down from y = 5 for 20 dots, so row 10 crosses it and row 25 is its end point.
    EXPECT_EQ(lineBox(shapeRecord(0, 10, 5, 0, 20, GetParam().width)), 0);
    EXPECT_EQ(columnsAt(10), GetParam().columns);
    EXPECT_TRUE(columnsAt(25).empty());  // the end point is left out
    EXPECT_EQ(last.lineWidth, GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Widths, ThickLine,
                         ::testing::Values(ThickCase{"w1", 1, {10}}, ThickCase{"w3", 3, {9, 10, 11}},
                                           ThickCase{"w4", 4, {8, 9, 10, 11}}),
                         platform::testing::CaseName{});

TEST_F(Shapes, ThickBoxOutlineOffsetsEachEdge)
{
    // Width 3 puts one dot on either side of each edge: the edges at 10 and 20 cover 9 to 11 and
    // 19 to 21, hence bounds from 9 to 22.
    lineBox(shapeRecord(1, 10, 10, 10, 10, 3));
    EXPECT_EQ(columnsAt(15), (std::vector<int>{9, 10, 11, 19, 20, 21}));
    EXPECT_EQ(canvas.bounds(), (Rect{9, 9, 22, 22}));
}

TEST_F(Shapes, ThinBoxIsAClosedPath)
{
    lineBox(shapeRecord(1, 10, 10, 10, 10, 1));
    EXPECT_EQ(canvas.bounds(), (Rect{10, 10, 21, 21}));
    EXPECT_EQ(columnsAt(15), (std::vector<int>{10, 20}));
}

TEST_F(Shapes, RepeatsOnlyTheCopies)
{
    // A count of 3 gives copies 1 and 2 at 15 and 25; column 5, the object's own place, stays
    // empty.
    RepParaSetFnV(3, 10, 1, 0);
    lineBox(shapeRecord(0, 5, 5, 0, 10, 1));
    RepParaSetFnV(0, 0, 0, 0);
    EXPECT_EQ(columnsAt(8), (std::vector<int>{15, 25}));
}

TEST_F(Shapes, FilledBoxWithoutPrintedFlagHasNoOutline)
{
    ShapeObjectRec rec = shapeRecord(3, 10, 10, 10, 10, 3);
    lineBox(rec, 0);
    // Without a pen GDI fills the interior only, one dot short on the far sides.
    EXPECT_EQ(canvas.bounds(), (Rect{10, 10, 19, 19}));
}

TEST_F(Shapes, GreyShapesShowAsGreyOutline)
{
    Canvas colour(60, 60, 32);
    ShapeObjectRec rec = shapeRecord(3, 10, 10, 10, 10, 1);
    // Grey is set together with printed, which shows that grey wins for the outline and that the
    // interior stays white.
    DrawLineBoxFnSW(colour.dc, &rec, nullptr, nullptr, 0, 1, 1);
    EXPECT_EQ(colour.count(rgb(0, 0, 0)), 0);
    EXPECT_GT(colour.count(rgb(210, 210, 210)), 30);
    EXPECT_EQ(colour.at(15, 15), rgb(255, 255, 255));
}

TEST_F(Shapes, RecordsAreWrittenBackInDots)
{
    // At 8 dots per mm, 15 becomes 12, -30 becomes -24, the width 3 becomes 2.4 and so 2, and the
    // radius 10 becomes 8. The zoom of 2 then shows in the width and radius alone.
    SetHeadDpmFnV(80);
    SetDispRateFnV(2.0);
    ShapeObjectRec rec = shapeRecord(1, 15, 15, 30, -30, 3);
    rec.radius = 10;
    DrawLineBoxFnSW(canvas.dc, &rec, nullptr, nullptr, 0, 0, 1);
    EXPECT_EQ(rec.x, 12);  // unzoomed
    EXPECT_EQ(rec.dy, -24);
    EXPECT_EQ(rec.lineWidth, 4);  // 2 dots x 2
    EXPECT_EQ(rec.radius, 16);    // 8 dots x 2
}

// A line width from a damaged record is held to the 0.1 to 99.9 mm a
// designer can give: -1 (65535 as stored) draws the thinnest box, 32767
// the widest, in no longer than such a box takes.
struct WidthCase {
    const char* name;
    std::uint16_t stored;
    std::uint16_t drawn;  // dots, at one dot per 0.1 mm
};
WMS_CASE_PRINTS_NAME(WidthCase)

class WidthOutOfRange : public Shapes, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(WidthOutOfRange, IsHeldToTheDesignersRange)
{
    const WidthCase& c = GetParam();
    EXPECT_EQ(lineBox(shapeRecord(1, 10, 10, 10, 10, c.stored)), 0);
    EXPECT_EQ(last.lineWidth, c.drawn);
    // The reference box is drawn with the clamped width, so equal pictures show that the stored
    // width had no other effect.
    Canvas same(60, 60);
    ShapeObjectRec rec = shapeRecord(1, 10, 10, 10, 10, c.drawn);
    DrawLineBoxFnSW(same.dc, &rec, nullptr, nullptr, 0, 0, 1);
    EXPECT_EQ(canvas.picture(), same.picture());
}

INSTANTIATE_TEST_SUITE_P(Shapes, WidthOutOfRange,
                         ::testing::Values(WidthCase{"minus_one", 65535, 1}, WidthCase{"largest_short", 32767, 999},
                                           WidthCase{"just_past_the_range", 1000, 999}),
                         platform::testing::CaseName{});

// A dashed level line that starts far off the surface shows the same
// dashes on it as the whole line drawn where all of it is seen.
TEST_F(Shapes, ALineCutToTheSurfaceKeepsItsDashes)
{
    SetHeadDpmFnV(80);  // dash 11 dots, gap 2 dots
    // -1000 is 800 dots to the left at 8 dots per mm, so column x here matches column 800 + x of
    // the whole line. 800 is not a multiple of the 13-dot period, so a pattern restarted at the
    // edge would show.
    ShapeObjectRec rec = shapeRecord(0, -1000, 5, 1060, 0, 1);
    rec.penStyle = 1;
    DrawLineBoxFnSW(canvas.dc, &rec, nullptr, nullptr, 0, 0, 1);
    Canvas whole(1100, 20);
    rec = shapeRecord(0, 0, 5, 1060, 0, 1);
    rec.penStyle = 1;
    DrawLineBoxFnSW(whole.dc, &rec, nullptr, nullptr, 0, 0, 1);
    const int y = 4;  // 0.5 mm at 8 dots per mm
    for (int x = 0; x < 60; ++x) EXPECT_EQ(canvas.black(x, y), whole.black(800 + x, y)) << x;
}

TEST_F(Shapes, ZeroWidthOrSizeDrawsNothing)
{
    // Zero width leaves before any conversion, zero size after x and y are converted; neither
    // leaves a black dot.
    ShapeObjectRec rec = shapeRecord(1, 10, 10, 10, 10, 0);
    EXPECT_EQ(lineBox(rec), 0);
    EXPECT_EQ(last.x, 10);  // untouched
    EXPECT_EQ(lineBox(shapeRecord(1, 10, 10, 0, 0, 1)), 0);
    EXPECT_EQ(canvas.count(rgb(0, 0, 0)), 0);
}

TEST_F(Shapes, NegativeSizesDrawTheSameBox)
{
    lineBox(shapeRecord(1, 20, 20, -10, -10, 1));
    EXPECT_EQ(canvas.bounds(), (Rect{10, 10, 21, 21}));
}

TEST_F(Shapes, DashedSlantedLineLeavesGaps)
{
    SetHeadDpmFnV(80);  // dash 11 dots, gap 2 dots
    Canvas big(200, 200);
    // 200 becomes 160 dots on each axis, a length of about 226. With a period of 13 that makes 18
    // dashes, so the limit of 10 leaves room for rounding on the diagonal.
    ShapeObjectRec rec = shapeRecord(2, 10, 10, 200, 200, 3);
    rec.penStyle = 1;
    DrawLineBoxFnSW(big.dc, &rec, nullptr, nullptr, 0, 0, 1);
    int runs = 0;
    bool inDash = false;
    for (int i = 8; i < 168; ++i) {
        const bool b = big.black(i, i);
        runs += b && !inDash;
        inDash = b;
    }
    EXPECT_GE(runs, 10);
}

TEST(Circles, CircleForcesTheHeightAndWritesRadialPoints)
{
    setUp(100);
    Canvas canvas(60, 60);
    ShapeObjectRec rec = shapeRecord(1 | 8, 10, 50, 20, -8, 1);  // pie
    // The height of -8 is replaced by the width with its sign kept, giving -20. The circle then
    // spans 10 to 30 across and 30 to 50 down, with its centre at (20, 40).
    rec.radius = 0;
    rec.angle2 = 900;
    EXPECT_EQ(DrawCircleFnSW(canvas.dc, &rec, nullptr, nullptr, 0, 0, 1), 0);
    EXPECT_EQ(rec.dy, -20);
    // The points are (-10, 0) and (0, -10); the write-back adds 0.5 and
    // truncates, which takes negative values one dot towards 0.
    EXPECT_EQ(rec.startX, -9);  // 9 o'clock
    EXPECT_EQ(rec.startY, 0);
    EXPECT_EQ(rec.endX, 0);  // 12 o'clock
    EXPECT_EQ(rec.endY, -9);
    // The quarter from 9 o'clock clockwise to 12 o'clock is drawn, above y.
    const Rect ink = canvas.bounds();
    EXPECT_LE(ink.right, 21);
    EXPECT_GE(ink.top, 30);
    EXPECT_LE(ink.bottom, 41);
}

TEST(Circles, EllipseFormWinsOverArc)
{
    setUp(100);
    Canvas canvas(60, 60);
    // The arc flag 0x20 is set as well, yet the ink fills the whole 30 x 20 box, as a full ellipse
    // does.
    ShapeObjectRec rec = shapeRecord(4 | 0x20, 10, 10, 30, 20, 1);
    DrawCircleFnSW(canvas.dc, &rec, nullptr, nullptr, 0, 0, 1);
    EXPECT_EQ(canvas.bounds(), (Rect{10, 10, 40, 30}));
}

TEST(Circles, ArcIsDrawnOnceWithRepeats)
{
    setUp(100);
    Canvas canvas(120, 60);
    // Copies lie 30 dots apart. The arc ends near 30, so a limit of 35 rules out a copy starting
    // at 40.
    RepParaSetFnV(3, 30, 1, 0);
    ShapeObjectRec arc = shapeRecord(0x20, 10, 10, 20, 20, 1);
    arc.angle2 = 1800;
    DrawCircleFnSW(canvas.dc, &arc, nullptr, nullptr, 0, 0, 1);
    EXPECT_LT(canvas.bounds().right, 35);
    ShapeObjectRec pie = shapeRecord(8, 10, 10, 20, 20, 1);
    pie.angle2 = 1800;
    // The arc's ink is wiped first, so the bounds below belong to the pie. Its two copies span 40
    // to 60 and 70 to 90.
    patBlt(canvas.dc, 0, 0, 120, 60, WHITENESS);
    DrawCircleFnSW(canvas.dc, &pie, nullptr, nullptr, 0, 0, 1);
    RepParaSetFnV(0, 0, 0, 0);
    const Rect ink = canvas.bounds();
    EXPECT_GE(ink.left, 40);
    EXPECT_LE(ink.right, 91);
}

TEST(Polygons, PointsStepsAndWriteBack)
{
    setUp(100);
    Canvas canvas(60, 60);
    const YvPoint16 two[] = {{10, 10}, {40, 10}};
    ShapeObjectRec rec = shapeRecord(0, 0, 0, 0, 0, 1);
    // No points means no ink, even with a valid width.
    rec.radius = 0;
    EXPECT_EQ(DrawPolygonFnSW(canvas.dc, &rec, two, 0, 0, 1), 0);
    EXPECT_EQ(canvas.count(rgb(0, 0, 0)), 0);
    rec.radius = 2;
    SetDispRateFnV(1.000005);
    DrawPolygonFnSW(canvas.dc, &rec, two, 0, 0, 1);
    EXPECT_EQ(canvas.bounds(), (Rect{10, 10, 41, 11}));  // not scaled
    rec.lineWidth = 0;
    EXPECT_EQ(DrawPolygonFnSW(canvas.dc, &rec, two, 0, 0, 1), 0);
}

TEST(Polygons, GreyRepeatKeepsTheStoredColour)
{
    setUp(100);
    Canvas canvas(60, 80, 32);
    const YvPoint16 tri[] = {{10, 60}, {20, 60}, {15, 70}};
    ShapeObjectRec rec = shapeRecord(2, 0, 0, 0, 0, 1);
    rec.radius = 3;
    rec.color = rgb(0, 0, 255);
    // The triangle spans 60 to 70, so the copies lie at 40 to 50 and 20 to 30. Ink below 51 would
    // mean that the original was drawn too.
    RepParaSetFnV(3, 20, 2, 1);
    DrawPolygonFnSW(canvas.dc, &rec, tri, 0, 0, 1);
    RepParaSetFnV(0, 0, 0, 0);
    EXPECT_EQ(rec.color, rgb(0, 0, 255));
    EXPECT_EQ(rec.lineWidth, 1);
    const Rect ink = canvas.bounds(rgb(210, 210, 210));
    EXPECT_EQ(ink.top, 20);  // two copies, 20 and 40 dots up
    EXPECT_LE(ink.bottom, 51);
}

TEST(Polygons, MoreThanThirtyPointsUseTheFirstThirty)
{
    setUp(100);
    Canvas canvas(60, 60);
    std::vector<YvPoint16> pts(40, YvPoint16{20, 20});
    pts[1] = {30, 20};
    // Index 35 lies past the thirtieth point. If it were used, the outline would reach down to 50
    // and not stay on row 20.
    pts[35] = {50, 50};
    ShapeObjectRec rec = shapeRecord(0, 0, 0, 0, 0, 1);
    rec.radius = 40;
    DrawPolygonFnSW(canvas.dc, &rec, pts.data(), 0, 0, 1);
    EXPECT_LE(canvas.bounds().bottom, 21);
}

}  // namespace
}  // namespace draw_test

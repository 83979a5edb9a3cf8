/*
 * Checks which object row, and which part of it, is found under a point, together with the
 * geometry beneath: nearness to a segment and the direction of a point. A Scene opens a handful of
 * objects, then writes their shape rows itself, and the tests reach the workspace through its
 * environment, set the selection and run the hit test. The arc tests go further: they let the
 * drawing library paint a circle, feed the end points it wrote back into a format object, and
 * demand that hits and black dots agree. The remaining checks compare plain tables of inputs and
 * expected answers.
 */
#include "canvas.h"
#include "designer/gestures.h"
#include "designer_env.h"
#include "draw/yvdrw.h"
#include "platform/test_cases.h"
#include "shape_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace designer::testing {
namespace {

using namespace labelformat;

// One object of every body form, at 100 dots per 10 mm so that a dot is
// 0.1 mm and the records read as dots. Shape rows as the painters leave
// them.
class Scene {
public:
    explicit Scene(double zoom)
    {
        // The order here fixes the row numbers used below and in the cases. Objects are given as
        // corner and size, rows as two corners: the text at 100, 100 with size 100 by 50 becomes
        // the row 100, 100, 200, 150. No two bounding boxes overlap, so a point belongs to one row
        // at most. Keep both lists in step when an object is added or moved.
        env.openObjects({shapeObject(kKindText, 0, 100, 100, 100, 50), shapeObject(kKindBox, 1, 300, 100, 100, 100),
                         shapeObject(kKindLine, 2, 100, 300, 200, 100), shapeObject(kKindCircle, 4, 500, 100, 200, 200),
                         polygonObject({{100, 500}, {300, 500}, {200, 650}}),
                         shapeObject(kKindBox, 1, 500, 500, 100, 100)});
        Workspace& w = env.w();
        w.density = 100;
        w.zoom = zoom;
        SetShapeRecFnV(w, 0, 1, 100, 100, 200, 150, 0, 0);
        SetShapeRecFnV(w, 1, kKindBox, 300, 100, 400, 200, 0, 0);
        SetShapeRecFnV(w, 2, kKindLine, 100, 300, 300, 400, 0, 0);
        SetShapeRecFnV(w, 3, kKindCircle, 500, 100, 700, 300, 0, 0);
        // The last argument is 3 here, equal to the number of points in the polygon opened as row
        // 4.
        SetShapeRecFnV(w, 4, kKindPolygon, 100, 500, 300, 650, 0, 3);
        SetShapeRecFnV(w, 5, kKindBox, 500, 500, 600, 600, 0, 0);
        w.shapes[5].lineWidth = 20;  // a 2 mm frame: half of it each side
    }
    DesignerEnv env;
};

// One probe: a point in dots, shifted by screen pixels and by dots, and the answer wanted for it.
// A miss is row -1 with kHitNone.
struct HitCase {
    const char* name;
    // Handles answer only on a selected row. The point 150, 100 moved up by 3 pixels is kHitTop
    // while row 0 is selected, but a miss with nothing selected, since a plain body has no
    // tolerance outside its border.
    int selected;               // -1 none
    // Does not change with the zoom. For the ellipse's steep part, 698, 183 is half a dot from the
    // curve sideways but nearly 3 dots from it vertically, so a purely vertical comparison would
    // miss it at zoom 2, where the tolerance is 2 dots.
    std::int32_t x, y;          // a point of a shape, dots
    // Near cases use up to 3 pixels and the misses beside an edge use 5. At zoom 2 these round to
    // 2 and 3 dots, so the tolerance has to cover 2 dots and stop short of 3.
    std::int32_t dxPx, dyPx;    // moved by screen pixels (3 is the tolerance)
    // For distances that belong to the shape, not to the screen. The thick frame reaches 10 dots
    // inwards, so 9 hits and 14 misses. At zoom 0.5 the tolerance is 6 dots, and 14 must still
    // miss, so tolerance and half width may not be added up to 16.
    std::int32_t dxDot, dyDot;  // and by dots
    // For a polygon's handles the part is kHitVertex plus a vertex index from 0, so the second
    // vertex is kHitVertex + 1.
    int row, part;
};
WMS_CASE_PRINTS_NAME(HitCase)

constexpr HitCase kHitCases[] = {
    {"PlainBodyInside", -1, 150, 125, 0, 0, 0, 0, 0, kHitBody},
    {"PlainBorderIncluded", -1, 200, 150, 0, 0, 0, 0, 0, kHitBody},
    {"PlainHasNoToleranceOutside", -1, 150, 150, 0, 3, 0, 0, -1, kHitNone},
    {"PlainSelectedTopMiddleHandle", 0, 150, 100, 0, -3, 0, 0, 0, kHitTop},
    {"PlainSelectedBottomRightHandle", 0, 200, 150, 3, 3, 0, 0, 0, kHitBottomRight},
    {"PlainSelectedLeftMiddleHandle", 0, 100, 125, -2, 0, 0, 0, 0, kHitLeft},
    {"PlainSelectedTopRightHandle", 0, 200, 100, 3, -3, 0, 0, 0, kHitTopRight},
    {"PlainSelectedHandleTooFar", 0, 150, 100, 0, -5, 0, 0, -1, kHitNone},
    {"PlainUnselectedShowsNoHandle", -1, 150, 100, 0, -3, 0, 0, -1, kHitNone},
    {"BoxOnTopEdge", -1, 350, 100, 0, 0, 0, 0, 1, kHitBody},
    {"BoxNearLeftEdge", -1, 300, 150, -3, 0, 0, 0, 1, kHitBody},
    {"BoxOffLeftEdge", -1, 300, 150, -5, 0, 0, 0, -1, kHitNone},
    {"BoxInsideIsNotTheFrame", -1, 350, 150, 0, 0, 0, 0, -1, kHitNone},
    {"BoxCornerJustOutside", -1, 400, 200, 3, 3, 0, 0, 1, kHitBody},
    {"ThickBoxHalfWidthIn", -1, 550, 500, 0, 0, 0, 9, 5, kHitBody},
    {"ThickBoxBeyondHalfWidth", -1, 550, 500, 0, 0, 0, 14, -1, kHitNone},
    {"LineMiddle", -1, 200, 350, 0, 0, 0, 0, 2, kHitBody},
    {"LineNearBelow", -1, 200, 350, 0, 3, 0, 0, 2, kHitBody},
    {"LineOffBelow", -1, 200, 350, 0, 5, 0, 0, -1, kHitNone},
    {"LinePastItsEnd", -1, 300, 400, 5, 2, 0, 0, -1, kHitNone},
    {"LineSelectedStart", 2, 100, 300, 2, -2, 0, 0, 2, kHitLineStart},
    {"LineSelectedEnd", 2, 300, 400, -3, 0, 0, 0, 2, kHitLineEnd},
    {"EllipseTop", -1, 600, 100, 0, 0, 0, 0, 3, kHitBody},
    {"EllipseNearTop", -1, 600, 100, 0, -3, 0, 0, 3, kHitBody},
    {"EllipseOffTop", -1, 600, 100, 0, -5, 0, 0, -1, kHitNone},
    {"EllipseCentreMisses", -1, 600, 200, 0, 0, 0, 0, -1, kHitNone},
    {"EllipseNearItsSteepRightEnd", -1, 700, 200, 3, 0, 0, 0, 3, kHitBody},
    {"EllipseOffItsRightEnd", -1, 700, 200, 5, 0, 0, 0, -1, kHitNone},
    {"EllipseOnItsSteepPart", -1, 698, 183, 0, 0, 0, 0, 3, kHitBody},
    {"EllipseSelectedCornerHandle", 3, 500, 100, -2, -2, 0, 0, 3, kHitTopLeft},
    {"PolygonEdgeMiddle", -1, 200, 500, 0, 0, 0, 0, 4, kHitBody},
    {"PolygonNearSlantedEdge", -1, 250, 575, 3, 0, 0, 0, 4, kHitBody},
    {"PolygonInsideMisses", -1, 200, 550, 0, 0, 0, 0, -1, kHitNone},
    {"PolygonSelectedSecondVertex", 4, 300, 500, 3, 0, 0, 0, 4, kHitVertex + 1},
    {"PolygonClosingEdge", -1, 150, 575, 0, 0, 0, 0, 4, kHitBody},
};

class HitTest : public ::testing::TestWithParam<std::tuple<HitCase, double>> {};

TEST_P(HitTest, PartUnderThePoint)
{
    const auto& [c, zoom] = GetParam();
    Scene scene(zoom);
    Workspace& w = scene.env.w();
    // Starts from no selection, so that handles can only come from the row the case names.
    ClearSelectionFnV(w);
    if (c.selected >= 0) w.select(static_cast<std::size_t>(c.selected), true);
    // Pixels become dots by dividing by the zoom: 3 pixels are 6 dots at 0.5, 3 at 1.0, and 1.5 at
    // 2.0, which lround takes away from zero to 2. The dot offsets are added afterwards and stay
    // unscaled.
    const CanvasPoint p{c.x + static_cast<std::int32_t>(std::lround(c.dxPx / zoom)) + c.dxDot,
                        c.y + static_cast<std::int32_t>(std::lround(c.dyPx / zoom)) + c.dyDot};
    const Hit h = HitTestObjectFnSW(w, p, true);
    EXPECT_EQ(h.row, c.row);
    EXPECT_EQ(h.part, c.part);
}

// Crosses every case with every zoom, so an expected answer has to hold at all three.
INSTANTIATE_TEST_SUITE_P(Shapes, HitTest,
                         ::testing::Combine(::testing::ValuesIn(kHitCases), ::testing::Values(0.5, 1.0, 2.0)),
                         [](const ::testing::TestParamInfo<std::tuple<HitCase, double>>& info) {
                             const double z = std::get<1>(info.param);
                             // Test names may hold only letters, digits and underscores, so the
                             // zoom is written as a percentage: 0.5 gives PlainBodyInside_Zoom50.
                             return std::string(std::get<0>(info.param).name) + "_Zoom" +
                                    std::to_string(static_cast<int>(z * 100));
                         });

TEST(HitTest, OutsideTheCanvasFindsNothing)
{
    Scene scene(1.0);
    // The same point hits row 0 in PlainBodyInside, so the miss is due to the third member being
    // false.
    const Hit h = HitTestObjectFnSW(scene.env.w(), {150, 125, false}, true);
    EXPECT_EQ(h.row, -1);
    EXPECT_EQ(h.part, kHitNone);
}

TEST(HitTest, TopFirstDecidesBetweenOverlappingUnselectedObjects)
{
    Scene scene(1.0);
    Workspace& w = scene.env.w();
    ClearSelectionFnV(w);
    // Only the row is moved; the object itself stays at 500, 500. Rows 0 and 5 now cover the same
    // rectangle.
    SetShapeRecFnV(w, 5, 1, 100, 100, 200, 150, 0, 0);  // on top of row 0
    EXPECT_EQ(HitTestObjectFnSW(w, {150, 125}, true).row, 5);
    // With the last argument false the search begins at the bottom, so the lower row wins.
    EXPECT_EQ(HitTestObjectFnSW(w, {150, 125}, false).row, 0);
    // A selected row is preferred to one lying above it, even when searching from the top.
    w.select(0, true);
    EXPECT_EQ(HitTestObjectFnSW(w, {150, 125}, true).row, 0);
}

struct SegmentCase {
    const char* name;
    std::int32_t x, y, x1, y1, x2, y2;
    // Tolerance, inclusive and in the units of the coordinates. With 3, a horizontal segment
    // ending at x 100 is still near at 103 but not at 104.
    int g;
    bool near;
};
WMS_CASE_PRINTS_NAME(SegmentCase)

class Segment : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(Segment, NearTheSegment)
{
    const SegmentCase& c = GetParam();
    EXPECT_EQ(IsNearSegmentFnBL(c.x, c.y, c.x1, c.y1, c.x2, c.y2, c.g), c.near);
    // The same segment given from its other end.
    EXPECT_EQ(IsNearSegmentFnBL(c.x, c.y, c.x2, c.y2, c.x1, c.y1, c.g), c.near);
}

// Level and upright segments are tested as a box grown on all sides, so even 103, 12 is near.
// Slanted ones are also cut off past their ends. The long segment gives products such as 120000 *
// 30000 = 3.6e9, more than 32 signed bits hold.
INSTANTIATE_TEST_SUITE_P(Lines, Segment,
                         ::testing::Values(SegmentCase{"HorizontalGrownBox", 103, 12, 0, 10, 100, 10, 3, true},
                                           SegmentCase{"HorizontalPastGrownBox", 104, 10, 0, 10, 100, 10, 3, false},
                                           SegmentCase{"VerticalSide", 13, 50, 10, 0, 10, 100, 3, true},
                                           SegmentCase{"VerticalTooFar", 14, 50, 10, 0, 10, 100, 3, false},
                                           SegmentCase{"ShallowOnLine", 50, 25, 0, 0, 100, 50, 2, true},
                                           SegmentCase{"ShallowAboveByTolerance", 50, 23, 0, 0, 100, 50, 2, true},
                                           SegmentCase{"ShallowAboveBeyond", 50, 22, 0, 0, 100, 50, 2, false},
                                           SegmentCase{"ShallowPastEnd", 103, 51, 0, 0, 100, 50, 2, false},
                                           SegmentCase{"SteepOnLine", 25, 50, 0, 0, 50, 100, 2, true},
                                           SegmentCase{"SteepRightBeyond", 28, 50, 0, 0, 50, 100, 2, false},
                                           SegmentCase{"SteepBelowEnd", 50, 103, 0, 0, 50, 100, 2, false},
                                           SegmentCase{"LongSegmentNoOverflow", 60000, 30000, 0, 0, 120000, 60000, 2,
                                                       true}),
                         platform::testing::CaseName());

// Arcs painted by the drawing library: a point of the ellipse line is hit
// exactly where the painter left black dots, and the straight parts only
// where the form draws them.
struct ArcCase {
    const char* name;
    std::uint32_t flags;  // style bits and the open-arc bit
    // Tenths of a degree in the record's own sense, which is not that of onCurve: record angle a
    // lies at direction 1800 - a.
    std::int16_t start, end;
    bool radii, chord;
};
WMS_CASE_PRINTS_NAME(ArcCase)

class PaintedArc : public ::testing::TestWithParam<ArcCase> {
protected:
    // The circle spans 20 to 220 on a 240 dot canvas, so the margin leaves room to look at dots
    // around the curve.
    static constexpr int kSize = 200, kAt = 20;
    // The point of the circle at a direction (tenths of a degree, y up).
    static DotPoint onCurve(int angle)
    {
        const double a = angle * std::numbers::pi / 1800;
        const double c = kAt + kSize / 2.0;
        // Canvas y grows downwards, hence the minus: direction 0 is 220, 120 and 900 is 120, 20.
        return {static_cast<std::int32_t>(std::lround(c + kSize / 2.0 * std::cos(a))),
                static_cast<std::int32_t>(std::lround(c - kSize / 2.0 * std::sin(a)))};
    }
};

TEST_P(PaintedArc, HitOnlyWhatIsDrawn)
{
    const ArcCase& c = GetParam();
    gdi_test::Canvas canvas(kSize + 2 * kAt, kSize + 2 * kAt);
    // Painter and workspace get the same density and a scale of 1, so equal numbers mean equal
    // dots in both.
    SetHeadDpmFnV(100);
    SetDispRateFnV(1.0);
    RepParaSetFnV(0, 0, 0, 0);
    ::ShapeObjectRec rec{};
    rec.flags = c.flags;
    rec.x = kAt;
    rec.y = kAt;
    rec.dx = kSize;
    rec.dy = kSize;
    rec.lineWidth = 1;
    // A circle keeps its start angle in the radius field. A negative angle goes in as its 16-bit
    // pattern: -450 becomes 65086.
    rec.radius = static_cast<std::uint16_t>(c.start);
    rec.angle2 = static_cast<std::uint16_t>(c.end);
    // Stops the test on failure, because the end points read from rec below are filled in by this
    // call.
    ASSERT_EQ(DrawCircleFnSW(canvas.dc, &rec, nullptr, nullptr, 0, 0, 1), 0);

    // The same circle as a format object, with the end points the painter
    // wrote back.
    Object o = shapeObject(kKindCircle, c.flags, kAt, kAt, kSize, kSize);
    put16(o.record, 16, static_cast<std::uint16_t>(c.start));
    put16(o.record, 18, static_cast<std::uint16_t>(c.end));
    put16(o.record, 28, static_cast<std::uint16_t>(rec.startX));
    put16(o.record, 30, static_cast<std::uint16_t>(rec.startY));
    put16(o.record, 32, static_cast<std::uint16_t>(rec.endX));
    put16(o.record, 34, static_cast<std::uint16_t>(rec.endY));
    DesignerEnv env;
    env.openObjects({o});
    Workspace& w = env.w();
    w.density = 100;
    w.zoom = 1.0;
    ClearSelectionFnV(w);
    SetShapeRecFnV(w, 0, kKindCircle, kAt, kAt, kAt + kSize, kAt + kSize, 0, 0);

    auto paintedNear = [&](DotPoint p) {
        // Looks at the dot and its eight neighbours, as the rounded point may fall one dot beside
        // the painted line.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (canvas.black(p.x + dx, p.y + dy)) return true;
        return false;
    };
    int painted = 0, checked = 0;
    for (int angle = 0; angle < 3600; angle += 25) {
        const DotPoint p = onCurve(angle);
        // The ends of the curve are left to the pen's width.
        const int fromEnd = std::min(
            {std::abs(angle - (37800 - c.start) % 3600), std::abs(angle - (37800 - c.end) % 3600),
             3600 - std::abs(angle - (37800 - c.start) % 3600), 3600 - std::abs(angle - (37800 - c.end) % 3600)});
        // 37800 is ten turns plus 1800, which keeps the remainder positive: a start of -450 gives
        // 38250 % 3600 = 2250. The distances are also taken the other way round, so 3575 is 25
        // from an end at 0. Skipping under 40 leaves out 4 degrees, about 7 dots of curve.
        if (fromEnd < 40) continue;
        ++checked;
        painted += paintedNear(p);
        EXPECT_EQ(HitTestObjectFnSW(w, {p.x, p.y}, true).row == 0, paintedNear(p)) << "angle " << angle;
    }
    // Makes sure both outcomes occurred. Without these two checks the loop would also pass if
    // nothing were painted and nothing hit.
    EXPECT_GT(painted, 10);
    EXPECT_LT(painted, checked);

    const DotPoint centre{kAt + kSize / 2, kAt + kSize / 2};
    // The painter's end points are relative to the centre, so it is added back.
    const DotPoint a{centre.x + rec.startX, centre.y + rec.startY}, e{centre.x + rec.endX, centre.y + rec.endY};
    // For a quarter, this middle is about 71 dots from the centre and the radius middle 50. Both
    // are well inside the curve's 100, so dots found there belong to the straight parts.
    const DotPoint chordMiddle{(a.x + e.x) / 2, (a.y + e.y) / 2};
    const DotPoint radiusMiddle{(centre.x + a.x) / 2, (centre.y + a.y) / 2};
    EXPECT_EQ(paintedNear(chordMiddle), c.chord);
    EXPECT_EQ(HitTestObjectFnSW(w, {chordMiddle.x, chordMiddle.y}, true).row == 0, c.chord);
    EXPECT_EQ(paintedNear(radiusMiddle), c.radii);
    EXPECT_EQ(HitTestObjectFnSW(w, {radiusMiddle.x, radiusMiddle.y}, true).row == 0, c.radii);
}

// The open forms expect neither straight part, 0x8 expects radii, and both 0xC and no style bits
// expect a chord. One pie has its start angle greater than its end, so the arc may not depend on
// their order.
INSTANTIATE_TEST_SUITE_P(Forms, PaintedArc,
                         ::testing::Values(ArcCase{"OpenArcQuarter", 0x20, 0, 900, false, false},
                                           ArcCase{"OpenArcNegativeStart", 0x20, -450, 1350, false, false},
                                           ArcCase{"OpenArcThreeQuarters", 0x20, 300, 3000, false, false},
                                           ArcCase{"PieQuarter", 0x8, 0, 900, true, false},
                                           ArcCase{"PieReversedAngles", 0x8, 2700, 1800, true, false},
                                           ArcCase{"ChordQuarter", 0xC, 900, 1800, false, true},
                                           ArcCase{"NoStyleDrawsAChord", 0x0, 450, 1800, false, true}),
                         platform::testing::CaseName());

struct AngleCase {
    const char* name;
    std::int32_t x, y;
    int angle;
};
WMS_CASE_PRINTS_NAME(AngleCase)

class Angle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Angle, CountedCounterClockwiseWithYUp)
{
    const AngleCase& c = GetParam();
    // The last two arguments are the centre. The point 150, 150 is 45 degrees below the right-hand
    // direction, so counting counter-clockwise gives 3600 - 450 = 3150.
    EXPECT_EQ(pointAngle(c.x, c.y, 100, 100), c.angle);
}

INSTANTIATE_TEST_SUITE_P(Directions, Angle,
                         ::testing::Values(AngleCase{"Right", 150, 100, 0}, AngleCase{"StraightAbove", 100, 40, 900},
                                           AngleCase{"StraightBelow", 100, 160, 2700}, AngleCase{"Left", 50, 100, 1800},
                                           AngleCase{"LowerRight", 150, 150, 3150},
                                           AngleCase{"UpperLeft", 50, 50, 1350}),
                         platform::testing::CaseName());

}  // namespace
}  // namespace designer::testing

/*
 * Plays mouse and key steps into CanvasGestures and checks the object records, the selection, the
 * undo ring and the requests made to the screen. GestureScene::run opens the objects, sets scale
 * and outlines, selects rows and applies the steps one by one. The gestures change the workspace
 * of the DesignerEnv and turn to RecordingSink for the rest, so both can be compared afterwards.
 * Posted commands are recorded and not carried out, so drawing a new shape leaves the object count
 * as it was. Tables of cases come first, then tests that need a look between two steps.
 */
#include "designer/gestures.h"
#include "designer/undo.h"
#include "platform/test_cases.h"
#include "shape_objects.h"

#include <gtest/gtest.h>

#include <optional>

namespace designer::testing {
namespace {

using namespace labelformat;

// What the gestures asked of the screens; undo steps go to the frame's ring.
struct RecordingSink : CanvasSink {
    // The ring is held by reference, so the frame it belongs to has to outlive the sink.
    explicit RecordingSink(UndoRing& ring) : ring(ring) {}
    UndoRing& ring;
    int pushes = 0, redraws = 0, beeps = 0;
    std::vector<int> posted, cursors, helps;
    std::vector<std::pair<bool, ScrollRequest>> scrolls;
    // Counting and passing on are both needed: the count shows how often the gestures asked, and
    // the real ring lets UndoTakesBackAWholeBurst step back and forth.
    void pushUndo() override
    {
        ++pushes;
        ring.PushUndoFnV();
    }
    void redraw() override { ++redraws; }
    void post(int command) override { posted.push_back(command); }
    void cursor(int id) override { cursors.push_back(id); }
    void help(int id) override { helps.push_back(id); }
    void scroll(bool horizontal, ScrollRequest r) override { scrolls.emplace_back(horizontal, r); }
    void beep() override { ++beeps; }
};

// Outside is a left press whose point is marked as off the canvas. Tool and Area begin a new
// gesture, and Mode chooses what the arrow keys do.
enum class Op { Move, Down, Up, Right, Key, KeyUp, Tool, Area, Mode, Outside };
// x has three uses: a dot position for mouse steps, the object kind for Tool and the command id
// for Mode. key is read for Key and KeyUp, so its default has no effect on the other steps.
struct Step {
    Op op;
    std::int32_t x = 0, y = 0;
    CanvasKey key = CanvasKey::Shift;
};
Step mv(std::int32_t x, std::int32_t y)
{
    return {Op::Move, x, y};
}
Step dn(std::int32_t x, std::int32_t y)
{
    return {Op::Down, x, y};
}
Step up(std::int32_t x, std::int32_t y)
{
    return {Op::Up, x, y};
}
Step kd(CanvasKey k)
{
    return {.op = Op::Key, .key = k};
}
Step ku(CanvasKey k)
{
    return {.op = Op::KeyUp, .key = k};
}
// The kind travels in x, and apply casts it back to a byte.
Step tool(std::uint8_t kind)
{
    return {Op::Tool, kind};
}
// 3051 makes the arrow keys move the selection and 3052 makes them resize it. Without this step
// they scroll the view.
Step arrowMode(int command)
{
    return {Op::Mode, command};
}

// Expected position and size of one row. w and h are signed because a shape may be stored with a
// negative size, such as the height of -3 in BoxShortensPastZero.
struct RecordAt {
    std::size_t row;
    std::int16_t x, y, w, h;
};

// count, undoSteps, selectedAfter and posted are compared in every case, so their defaults mean
// zero or none. records, current, drawn and points are compared where they are given, and leaving
// them out checks nothing.
struct GestureCase {
    const char* name;
    std::vector<Object> objects = {};
    std::vector<std::size_t> selectedBefore = {};
    std::vector<Step> steps = {};
    std::vector<RecordAt> records = {};  // after the steps
    std::size_t count = 0;
    int undoSteps = 0;
    std::vector<std::size_t> selectedAfter = {};
    std::optional<std::size_t> current = std::nullopt;
    std::vector<int> posted = {};
    std::optional<DrawnShape> drawn = std::nullopt;
    GridSettings grid = {};
    // A polygon's points after the steps (0.1 mm), by row.
    std::vector<std::pair<std::size_t, std::vector<std::pair<std::int16_t, std::int16_t>>>> points = {};
};
WMS_CASE_PRINTS_NAME(GestureCase)

// The objects at 100 dots per 10 mm (a dot is 0.1 mm) and zoom 1, so that
// the 3-pixel tolerance is 3 dots; shape rows as the painters leave them.
class GestureScene : public ::testing::Test {
protected:
    // The order counts. Density, zoom and grid are set before shapesFromRecords fills the
    // outlines, and the undo count is taken after the set-up, so that steps pushed while preparing
    // the scene are not charged to the case.
    void run(const GestureCase& c)
    {
        env.openObjects(c.objects);
        Workspace& w = env.w();
        w.density = 100;
        w.zoom = 1.0;
        w.grid = c.grid;
        env.shapesFromRecords();
        for (std::size_t row = 0; row < env.doc().count(); ++row) {
            // Boxes, lines, circles and polygons also need their kind in the shape row; for other
            // kinds the row keeps what shapesFromRecords left there.
            const std::uint8_t kind = env.doc().entries()[row].kind();
            if (kind == kKindBox || kind == kKindLine || kind == kKindCircle || kind == kKindPolygon)
                w.shapes[row].shape = kind;
        }
        // Clearing first makes selectedBefore the whole selection, whatever opening the objects
        // has left selected.
        ClearSelectionFnV(w);
        for (std::size_t row : c.selectedBefore) w.select(row, true);
        pushedBefore = env.frame.undo().pushed();
        for (const Step& s : c.steps) apply(s);
    }
    void apply(const Step& s)
    {
        // The third value says whether the point is on the canvas. It is false for Outside alone,
        // which then goes through the same left-button call as Down.
        const CanvasPoint p{s.x, s.y, s.op != Op::Outside};
        switch (s.op) {
            case Op::Move:
                return g.CanvasMouseMoveFnV(p);
            case Op::Down:
            case Op::Outside:
                return g.CanvasLeftDownFnV(p);
            case Op::Up:
                return g.CanvasLeftUpFnV(p);
            case Op::Right:
                return g.CanvasRightDownFnV(p);
            case Op::Key:
                return g.CanvasKeyDownFnV(s.key);
            case Op::KeyUp:
                return g.CanvasKeyUpFnV(s.key);
            case Op::Tool:
                return g.startTool(static_cast<std::uint8_t>(s.x));
            case Op::Area:
                return g.startAreaSelection();
            case Op::Mode:
                return g.SetArrowKeyModeFnV(s.x);
        }
    }
    std::vector<std::size_t> selectedRows()
    {
        std::vector<std::size_t> rows;
        // The loop includes the row just past the last object. That row becomes current after a
        // click on empty space (row 2 with two objects), so a selection mark left there would be
        // noticed.
        for (std::size_t row = 0; row <= env.doc().count(); ++row)
            if (env.w().selected(row)) rows.push_back(row);
        return rows;
    }

    DesignerEnv env;
    // Declared after env because it takes env's undo ring, and before g, which takes both; in
    // another order a constructor would be handed a member that does not exist yet.
    RecordingSink sink{env.frame.undo()};
    CanvasGestures g{env.w(), sink};
    std::uint16_t pushedBefore = 0;
};

class Gesture : public GestureScene, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(Gesture, RecordsSelectionAndUndo)
{
    const GestureCase& c = GetParam();
    run(c);
    // Fatal, since the checks below read records by row and a missing object has none.
    ASSERT_EQ(env.doc().count(), c.count);
    for (const RecordAt& r : c.records) {
        SCOPED_TRACE("row " + std::to_string(r.row));
        const auto rec = env.doc().record(r.row);
        EXPECT_EQ(rec.i16(kRecX), r.x);
        EXPECT_EQ(rec.i16(kRecY), r.y);
        EXPECT_EQ(rec.i16(kRecWidth), r.w);
        EXPECT_EQ(rec.i16(kRecHeight), r.h);
    }
    // The ring's growth and the sink's calls are both held to the same number, so a step that
    // reached the ring by another way than the sink would show.
    EXPECT_EQ(env.frame.undo().pushed() - pushedBefore, c.undoSteps);
    EXPECT_EQ(sink.pushes, c.undoSteps);
    // A gesture that wrote records asked for one redraw per undo step.
    if (sink.pushes > 0 && c.steps.back().op == Op::Up) {
        // steps.back() in the condition is read after a push was seen, and a push needs a step, so
        // steps is not empty there. Cases that end with a key release, such as the arrow bursts
        // and the copy with Ctrl, are not held to this rule.
        EXPECT_EQ(sink.redraws, sink.pushes);
    }
    EXPECT_EQ(selectedRows(), c.selectedAfter);
    if (c.current) {
        EXPECT_EQ(env.doc().currentRow(), *c.current);
    }
    EXPECT_EQ(sink.posted, c.posted);
    if (c.drawn) {
        const DrawnShape& d = env.w().NewShapeRect;
        EXPECT_EQ(d.x, c.drawn->x);
        EXPECT_EQ(d.y, c.drawn->y);
        EXPECT_EQ(d.width, c.drawn->width);
        EXPECT_EQ(d.height, c.drawn->height);
        EXPECT_EQ(d.points, c.drawn->points);
    }
    for (const auto& [row, expected] : c.points) {
        const auto rec = env.doc().record(row);
        std::vector<std::pair<std::int16_t, std::int16_t>> points;
        // The point count sits at byte 16 and the points start at byte 64, four bytes each with x
        // before y, so point 2 is read from bytes 72 and 74.
        for (std::size_t i = 0; i < rec.u16(16); ++i) points.emplace_back(rec.i16(64 + 4 * i), rec.i16(66 + 4 * i));
        EXPECT_EQ(points, expected) << "row " << row;
    }
    // A case has to play its gesture to the end or cancel it; a drag left open would fail here.
    EXPECT_EQ(g.state(), CanvasGestures::State::Idle) << "the gesture ended";
}

// Flag 2 turns snapping on without showing the grid, and the pitch of 10 puts results on multiples
// of 10 dots: 233 becomes 230 and 137 becomes 140.
constexpr GridSettings kSnapTenth{.pitchX = 10, .pitchY = 10, .flags = 2};

// Where two boxes share one place, row 1 lies over row 0. The left button takes the upper one
// unless the lower is already selected; then the selected one wins, so a covered object can be
// kept hold of. The right button takes the lower one.
std::vector<GestureCase> selectCases()
{
    // The overlapping boxes are picked on their left edge, x 100, and the move to (400, 400)
    // afterwards takes the pointer to empty space, where the selection has to last. A click on
    // empty space clears the selection and makes row 2, one past the last of two objects, current.
    return {
        {.name = "SelectedLowerObjectWinsTheClick",
         .objects = {box(100, 100, 100, 100), box(100, 100, 100, 100)},
         .selectedBefore = {0},
         .steps = {mv(100, 150), dn(100, 150), up(100, 150), mv(400, 400)},
         .records = {{0, 100, 100, 100, 100}, {1, 100, 100, 100, 100}},
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {0}},
        {.name = "TopObjectWinsWithoutSelection",
         .objects = {box(100, 100, 100, 100), box(100, 100, 100, 100)},
         .selectedBefore = {},
         .steps = {mv(100, 150), dn(100, 150), up(100, 150), mv(400, 400)},
         .records = {},
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {1},
         .current = 1},
        {.name = "ShiftClickAdds",
         .objects = {box(100, 100, 50, 50), box(300, 100, 50, 50)},
         .selectedBefore = {0},
         .steps = {kd(CanvasKey::Shift), mv(300, 120), dn(300, 120), up(300, 120), ku(CanvasKey::Shift), mv(500, 500)},
         .records = {},
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {0, 1},
         .current = 1},
        {.name = "ClickOnEmptySpaceSelectsNothing",
         .objects = {box(100, 100, 50, 50), box(300, 100, 50, 50)},
         .selectedBefore = {0, 1},
         .steps = {mv(600, 400), dn(600, 400), up(600, 400)},
         .records = {},
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {},
         .current = 2},
        {.name = "RightButtonSelectsTheLowerOfTwo",
         .objects = {box(100, 100, 100, 100), box(100, 100, 100, 100)},
         .selectedBefore = {},
         .steps = {{Op::Right, 100, 150}, mv(400, 400)},
         .records = {},
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {0},
         .current = 0},
    };
}
INSTANTIATE_TEST_SUITE_P(Select, Gesture, ::testing::ValuesIn(selectCases()), platform::testing::CaseName());

// Distances count from the press and not from the last move: pressed at 150, the moves to 160 and
// 170 widen the three boxes by 20 in total, 50 to 70 and 80 to 100. In a snapped body move the
// object's corner is rounded and not the pointer: 103 + 11 = 114 gives 110, and 107 gives 110
// although the pointer kept its y.
std::vector<GestureCase> dragCases()
{
    // shapeObject's second argument tells the lines apart: 0 keeps its direction and drops the
    // other coordinate, so an end at (233, 137) gives 130 by 0, while 2 follows the pointer to 130
    // by 40. Ctrl counts at the release: held, it leaves row 0 in place and adds a copy at (130,
    // 110); let go before, the same path is a plain move. Dragging one polygon vertex to y 240
    // also stretches the record's height to 140.
    return {
        {.name = "BodyMoveKeepsTopLeftOnTheGrid",
         .objects = {box(103, 107, 50, 50)},
         .selectedBefore = {0},
         .steps = {mv(103, 145), dn(103, 145), mv(114, 145), up(114, 145)},
         .records = {{0, 110, 110, 50, 50}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .grid = kSnapTenth},
        {.name = "RightMiddleWidensThreeBoxesAlike",
         .objects = {box(100, 100, 50, 50), box(100, 200, 50, 50), box(100, 300, 80, 50)},
         .selectedBefore = {0, 1, 2},
         .steps = {mv(150, 125), dn(150, 125), mv(160, 125), mv(170, 126), up(170, 126)},
         .records = {{0, 100, 100, 70, 50}, {1, 100, 200, 70, 50}, {2, 100, 300, 100, 50}},
         .count = 3,
         .undoSteps = 1,
         .selectedAfter = {0, 1, 2}},
        {.name = "SnappedStraightLineEndBecomesHorizontal",
         .objects = {shapeObject(kKindLine, 0, 100, 100, 100, 0)},
         .selectedBefore = {0},
         .steps = {mv(200, 100), dn(200, 100), mv(233, 137), up(233, 137)},
         .records = {{0, 100, 100, 130, 0}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .grid = kSnapTenth},
        {.name = "VerticalStraightLineStaysVertical",
         .objects = {shapeObject(kKindLine, 0, 100, 100, 0, 100)},
         .selectedBefore = {0},
         .steps = {mv(100, 200), dn(100, 200), mv(137, 262), up(137, 262)},
         .records = {{0, 100, 100, 0, 160}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .grid = kSnapTenth},
        {.name = "LineEndOfAFreeLineGoesAnywhere",
         .objects = {shapeObject(kKindLine, 2, 100, 100, 100, 0)},
         .selectedBefore = {0},
         .steps = {mv(200, 100), dn(200, 100), mv(233, 137), up(233, 137)},
         .records = {{0, 100, 100, 130, 40}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .grid = kSnapTenth},
        {.name = "CtrlPressedAndReleasedMoves",
         .objects = {box(100, 100, 50, 50)},
         .selectedBefore = {0},
         .steps = {mv(100, 120), dn(100, 120), mv(120, 120), kd(CanvasKey::Control), mv(130, 130),
                   ku(CanvasKey::Control), up(130, 130)},
         .records = {{0, 130, 110, 50, 50}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0}},
        {.name = "CtrlHeldCopiesAtTheNewPlace",
         .objects = {box(100, 100, 50, 50)},
         .selectedBefore = {0},
         .steps = {mv(100, 120), dn(100, 120), mv(120, 120), kd(CanvasKey::Control), mv(130, 130), up(130, 130),
                   ku(CanvasKey::Control)},
         .records = {{0, 100, 100, 50, 50}, {1, 130, 110, 50, 50}},
         .count = 2,
         .undoSteps = 1,
         .selectedAfter = {1}},
        {.name = "EscapeDuringResizeChangesNothing",
         .objects = {box(100, 100, 50, 50)},
         .selectedBefore = {0},
         .steps = {mv(150, 150), dn(150, 150), mv(180, 190), kd(CanvasKey::Escape), up(180, 190)},
         .records = {{0, 100, 100, 50, 50}},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {0}},
        {.name = "PolygonBodyMoveMovesEveryPoint",
         .objects = {polygonObject({{100, 100}, {200, 100}, {150, 200}})},
         .selectedBefore = {0},
         .steps = {mv(150, 100), dn(150, 100), mv(170, 130), up(170, 130)},
         .records = {{0, 120, 130, 100, 100}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .points = {{0, {{120, 130}, {220, 130}, {170, 230}}}}},
        {.name = "PolygonVertexDrag",
         .objects = {polygonObject({{100, 100}, {200, 100}, {150, 200}})},
         .selectedBefore = {0},
         .steps = {mv(150, 200), dn(150, 200), mv(150, 240), up(150, 240)},
         .records = {{0, 100, 100, 100, 140}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .points = {{0, {{100, 100}, {200, 100}, {150, 240}}}}},
    };
}
INSTANTIATE_TEST_SUITE_P(Drag, Gesture, ::testing::ValuesIn(dragCases()), platform::testing::CaseName());

// A click is a move, a press and a release on the same dot. The tool is chosen once, before the
// first click, since without it the presses would select objects.
std::vector<Step> polygonClicks(const std::vector<DotPoint>& points)
{
    std::vector<Step> steps{tool(kKindPolygon)};
    for (const DotPoint& p : points) {
        steps.push_back(mv(p.x, p.y));
        steps.push_back(dn(p.x, p.y));
        steps.push_back(up(p.x, p.y));
    }
    return steps;
}

// Points lie 10 dots apart in x and alternate between y 100 and 150. They keep moving away from
// the start, so none falls within the 3-dot tolerance that would close the polygon early.
std::vector<DotPoint> zigzag(int n)
{
    std::vector<DotPoint> points;
    for (int i = 0; i < n; ++i) points.push_back({100 + 10 * i, 100 + (i % 2) * 50});
    return points;
}

std::vector<GestureCase> createCases()
{
    const std::vector<DotPoint> triangle{{100, 100}, {200, 100}, {150, 200}};
    std::vector<DotPoint> closing = triangle;
    // Two dots off the start in both directions, inside the 3-dot tolerance, so this click closes
    // the polygon and is not stored as a fourth point.
    closing.push_back({102, 98});
    // The thirtieth click ends the polygon by itself, and the drawn shape keeps the 29 points
    // before it.
    const std::vector<DotPoint> thirty = zigzag(30);
    // A box pulled up and to the left keeps the press point and takes negative sizes: from (300,
    // 300) to (200, 250) is -100 by -50. The line's end (163, 101) snaps to (160, 100), which
    // leaves 60 by 0. The text tool posts on the press, without waiting for a release. After a
    // cancel the remaining steps must post nothing, which shows that the tool has been put down.
    return {
        {.name = "PolygonClosedOnItsStart",
         .objects = {box(500, 500, 10, 10)},
         .steps = polygonClicks(closing),
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {},
         .posted = {2468},
         .drawn = DrawnShape{.x = 100, .y = 100, .points = triangle}},
        {.name = "PolygonCutAtThirtyClicks",
         .objects = {box(500, 500, 10, 10)},
         .steps = polygonClicks(thirty),
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {},
         .posted = {2468},
         .drawn = DrawnShape{.x = 100, .y = 100, .points = std::vector<DotPoint>(thirty.begin(), thirty.end() - 1)}},
        {.name = "BoxDrawnBackwardsHasNegativeSize",
         .objects = {box(500, 500, 10, 10)},
         .steps = {tool(kKindBox), mv(300, 300), dn(300, 300), mv(250, 270), mv(200, 250), up(200, 250)},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {},
         .posted = {2453},
         .drawn = DrawnShape{.x = 300, .y = 300, .width = -100, .height = -50}},
        {.name = "LineEndSnapped",
         .objects = {box(500, 500, 10, 10)},
         .steps = {tool(kKindLine), dn(100, 100), mv(163, 100), up(163, 101)},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {},
         .posted = {2465},
         .drawn = DrawnShape{.x = 100, .y = 100, .width = 60, .height = 0},
         .grid = kSnapTenth},
        {.name = "PlacingToolPostsAtOnce",
         .objects = {box(500, 500, 10, 10)},
         .steps = {tool(kKindText), mv(40, 60), dn(40, 60)},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {},
         .posted = {2451},
         .drawn = DrawnShape{.x = 40, .y = 60}},
        {.name = "ClickOutsideCancels",
         .objects = {box(500, 500, 10, 10)},
         .steps = {tool(kKindBox), {Op::Outside, 100, 100}, up(100, 100)},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {},
         .posted = {}},
        {.name = "EscapeCancelsAPolygon",
         .objects = {box(500, 500, 10, 10)},
         .steps = {tool(kKindPolygon), dn(100, 100), up(100, 100), dn(200, 100), up(200, 100), kd(CanvasKey::Escape),
                   dn(102, 100), up(102, 100)},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {},
         .posted = {}},
    };
}
INSTANTIATE_TEST_SUITE_P(Create, Gesture, ::testing::ValuesIn(createCases()), platform::testing::CaseName());

std::vector<GestureCase> areaCases()
{
    // One pair of boxes serves the four cases. They cover x 100 to 150 and 300 to 350, both at y
    // 100 to 150.
    const std::vector<Object> two{box(100, 100, 50, 50), box(300, 100, 50, 50)};
    // The first two numbers are the corner pressed and the last two the corner released, so a
    // rectangle can be pulled in either direction.
    auto area = [](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        return std::vector<Step>{{Op::Area}, dn(x1, y1), mv(x2, y2), up(x2, y2)};
    };
    // An object counts when it lies wholly inside, edges included. Pulling from x 120 cuts through
    // the first box and leaves it out, while the backward pull from (350, 150) to (100, 100) runs
    // along the outermost edges and takes both. An area that catches nothing clears the selection
    // and makes row 0 current, unlike a click on empty space, which makes the row past the last
    // one current.
    return {
        {.name = "ContainingSelects",
         .objects = two,
         .selectedBefore = {1},
         .steps = area(90, 90, 200, 200),
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {0},
         .current = 0},
        {.name = "TouchingDoesNotSelect",
         .objects = two,
         .steps = area(120, 90, 400, 200),
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {1},
         .current = 1},
        {.name = "BordersIncluded",
         .objects = two,
         .steps = area(350, 150, 100, 100),
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {0, 1},
         .current = 0},
        {.name = "EmptyLeavesRowZeroCurrent",
         .objects = two,
         .selectedBefore = {1},
         .steps = area(500, 500, 600, 600),
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {},
         .current = 0},
    };
}
INSTANTIATE_TEST_SUITE_P(Area, Gesture, ::testing::ValuesIn(areaCases()), platform::testing::CaseName());

// A text object's record with its width and both character scales.
Object textObject(std::int16_t width, std::uint16_t scale)
{
    // Starts from the smallest record of the kind and fills in position, size and scales. Byte 56
    // takes the scale that goes with the width and byte 58 the other one.
    Object o = smallest(kKindText);
    o.flags = kEntryDrawn;
    put16(o.record, kRecX, 100);
    put16(o.record, kRecY, 100);
    put16(o.record, kRecWidth, static_cast<std::uint16_t>(width));
    put16(o.record, kRecHeight, 50);
    put16(o.record, 56, scale);
    put16(o.record, 58, scale);
    return o;
}

std::vector<GestureCase> keyCases()
{
    using K = CanvasKey;
    // The resize step follows the grid pitch even with snapping off: pitch 10 changes a width by 2
    // dots, from 200 to 202, and pitch 4 by 1 dot, from 100 to 99.
    constexpr GridSettings kPitch10{.pitchX = 10, .pitchY = 10};
    constexpr GridSettings kPitch4{.pitchX = 4, .pitchY = 4};
    Object image = shapeObject(kKindImage, 0, 100, 100, 100, 100);
    put16(image.record, 12, 0);
    // An undo step covers the presses up to a key release. Three presses of Right and one of Down,
    // with releases after the third and the fourth, make 2 steps; Left and then Up without a
    // release between them make 1. The box of height 1 loses 2 dots twice and ends at -3, so a
    // drawn shape may pass through zero into a negative size.
    return {
        {.name = "ResizeWidensTextAndItsScale",
         .objects = {textObject(200, 100)},
         .selectedBefore = {0},
         .steps = {arrowMode(3052), kd(K::Right), ku(K::Right)},
         .records = {{0, 100, 100, 202, 50}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .grid = kPitch10},
        {.name = "ResizeNarrowsTextAndItsScale",
         .objects = {textObject(200, 100)},
         .selectedBefore = {0},
         .steps = {arrowMode(3052), kd(K::Left), ku(K::Left)},
         .records = {{0, 100, 100, 198, 50}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .grid = kPitch10},
        {.name = "PitchFourNarrowsByOne",
         .objects = {image},
         .selectedBefore = {0},
         .steps = {arrowMode(3052), kd(K::Left), ku(K::Left)},
         .records = {{0, 100, 100, 99, 100}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .grid = kPitch4},
        {.name = "BoxShortensPastZero",
         .objects = {box(100, 100, 50, 1)},
         .selectedBefore = {0},
         .steps = {arrowMode(3052), kd(K::Up), kd(K::Up), ku(K::Up)},
         .records = {{0, 100, 100, 50, -3}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .grid = kPitch10},
        {.name = "OneUndoStepPerBurstOfMoves",
         .objects = {box(100, 100, 50, 50), box(300, 100, 50, 50)},
         .selectedBefore = {1},
         .steps = {arrowMode(3051), kd(K::Right), kd(K::Right), kd(K::Right), ku(K::Right), kd(K::Down), ku(K::Down)},
         .records = {{0, 100, 100, 50, 50}, {1, 303, 101, 50, 50}},
         .count = 2,
         .undoSteps = 2,
         .selectedAfter = {1}},
        {.name = "MovedPolygonTakesItsPoints",
         .objects = {polygonObject({{100, 100}, {200, 100}, {150, 200}})},
         .selectedBefore = {0},
         .steps = {arrowMode(3051), kd(K::Left), kd(K::Up), ku(K::Up)},
         .records = {{0, 99, 99, 100, 100}},
         .count = 1,
         .undoSteps = 1,
         .selectedAfter = {0},
         .points = {{0, {{99, 99}, {199, 99}, {149, 199}}}}},
        {.name = "ScrollModeMovesNothing",
         .objects = {box(100, 100, 50, 50)},
         .selectedBefore = {0},
         .steps = {kd(K::Right), ku(K::Right), kd(K::Shift), kd(K::PageDown), ku(K::Shift)},
         .records = {{0, 100, 100, 50, 50}},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {0}},
    };
}
INSTANTIATE_TEST_SUITE_P(Keys, Gesture, ::testing::ValuesIn(keyCases()), platform::testing::CaseName());

TEST_F(GestureScene, ResizeScalesFollowTheSize)
{
    // run serves for its set-up alone. It compares nothing itself, so the expected values handed
    // to it have no effect, and the test does its own reading between the keys.
    run({.name = "",
         .objects = {textObject(200, 100)},
         .selectedBefore = {0},
         .steps = {},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {0},
         .grid = {.pitchX = 10, .pitchY = 10}});
    g.SetArrowKeyModeFnV(3052);
    g.CanvasKeyDownFnV(CanvasKey::Right);
    // The scale follows the width: 202 of 200 dots is 101 of 100. The scale at byte 58 belongs to
    // the height, which a horizontal key leaves alone.
    EXPECT_EQ(env.doc().record(0).u16(56), 101);
    EXPECT_EQ(env.doc().record(0).u16(58), 100);
    // Two presses back go from 202 over 200 to 198, and the scale has to end at 99, in step with
    // the width.
    g.CanvasKeyDownFnV(CanvasKey::Left);
    g.CanvasKeyDownFnV(CanvasKey::Left);
    EXPECT_EQ(env.doc().record(0).i16(kRecWidth), 198);
    EXPECT_EQ(env.doc().record(0).u16(56), 99);
}

TEST_F(GestureScene, ImageSetWidthNeverBelowZero)
{
    Object image = shapeObject(kKindImage, 0, 100, 100, 100, 100);
    // Bytes 12 and 14 hold two more values that go down with the resize keys. The one at 14 falls
    // from 7 to 6 with the 1-dot step of pitch 4, while the one at 12 starts at 0 and has to stop
    // there instead of reading as -1.
    put16(image.record, 12, 0);
    put16(image.record, 14, 7);
    run({.name = "",
         .objects = {image},
         .selectedBefore = {0},
         .steps = {},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {0},
         .grid = {.pitchX = 4, .pitchY = 4}});
    g.SetArrowKeyModeFnV(3052);
    g.CanvasKeyDownFnV(CanvasKey::Left);
    g.CanvasKeyDownFnV(CanvasKey::Up);
    EXPECT_EQ(env.doc().record(0).i16(12), 0);
    EXPECT_EQ(env.doc().record(0).i16(14), 6);
}

TEST_F(GestureScene, UndoTakesBackAWholeBurst)
{
    run({.name = "",
         .objects = {box(100, 100, 50, 50)},
         .selectedBefore = {0},
         .steps = {},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {0}});
    g.SetArrowKeyModeFnV(3051);
    // Four presses without a release form one burst, so a single undo has to go from 104 back to
    // 100. The release after the loop ends the burst before the ring is used.
    for (int i = 0; i < 4; ++i) g.CanvasKeyDownFnV(CanvasKey::Right);
    g.CanvasKeyUpFnV(CanvasKey::Right);
    ASSERT_EQ(env.doc().record(0).i16(kRecX), 104);
    ASSERT_TRUE(env.frame.undo().canUndo());
    // true steps back and false steps forward again; the redo has to bring back the full 104 and
    // not one key's worth.
    env.frame.undo().UndoRedoFnV(true);
    EXPECT_EQ(env.doc().record(0).i16(kRecX), 100);
    env.frame.undo().UndoRedoFnV(false);
    EXPECT_EQ(env.doc().record(0).i16(kRecX), 104);
}

// In scrolls the bool is true for a horizontal request, as in CanvasSink::scroll.
struct ScrollCase {
    const char* name;
    std::vector<CanvasKey> keys;
    std::vector<std::pair<bool, ScrollRequest>> scrolls;
};
WMS_CASE_PRINTS_NAME(ScrollCase)

class ScrollKeys : public GestureScene, public ::testing::WithParamInterface<ScrollCase> {};

// No arrow mode is chosen, so the keys go to the view. Shift turns the page keys from vertical to
// horizontal and asks for no scroll itself. Both directions share the line requests, so Left
// arrives as a horizontal kLineUp.
TEST_P(ScrollKeys, ScrollTheView)
{
    const ScrollCase& c = GetParam();
    run({.name = "", .objects = {box(100, 100, 50, 50)}, .steps = {}, .count = 1, .undoSteps = 0, .selectedAfter = {}});
    for (CanvasKey k : c.keys) g.CanvasKeyDownFnV(k);
    EXPECT_EQ(sink.scrolls, c.scrolls);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollKeys,
    ::testing::Values(
        ScrollCase{"PageDown", {CanvasKey::PageDown}, {{false, kPageDown}}},
        ScrollCase{"ShiftPageDownScrollsRight", {CanvasKey::Shift, CanvasKey::PageDown}, {{true, kPageDown}}},
        ScrollCase{"ShiftPageUpScrollsLeft", {CanvasKey::Shift, CanvasKey::PageUp}, {{true, kPageUp}}},
        ScrollCase{"ArrowsScrollByLines", {CanvasKey::Left, CanvasKey::Down}, {{true, kLineUp}, {false, kLineDown}}}),
    platform::testing::CaseName());

TEST_F(GestureScene, KeysRefusedWhileTheButtonIsDown)
{
    run({.name = "",
         .objects = {box(100, 100, 50, 50)},
         .selectedBefore = {0},
         .steps = {},
         .count = 1,
         .undoSteps = 0,
         .selectedAfter = {0}});
    // With this mode on, the arrow would move the box if the button were up, so the unchanged x of
    // 100 shows that the key was refused. The arrow and the page key are answered with a beep
    // each.
    g.SetArrowKeyModeFnV(3051);
    g.CanvasMouseMoveFnV({100, 120});
    g.CanvasLeftDownFnV({100, 120});
    g.CanvasKeyDownFnV(CanvasKey::Right);
    g.CanvasKeyDownFnV(CanvasKey::PageDown);
    EXPECT_EQ(sink.beeps, 2);
    EXPECT_TRUE(sink.scrolls.empty());
    EXPECT_EQ(env.doc().record(0).i16(kRecX), 100);
}

TEST_F(GestureScene, EscapePutsTheOutlinesBack)
{
    run({.name = "",
         .objects = {box(100, 100, 50, 50), box(300, 100, 50, 50)},
         .selectedBefore = {0, 1},
         .steps = {},
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {0, 1}});
    // Copied by value, because the drag rewrites the outlines in the workspace while it runs.
    const std::vector<CanvasShapeRec> before(env.w().shapes.begin(), env.w().shapes.begin() + 2);
    g.CanvasMouseMoveFnV({150, 150});
    g.CanvasLeftDownFnV({150, 150});
    g.CanvasMouseMoveFnV({170, 180});
    EXPECT_EQ(g.state(), CanvasGestures::State::Dragging);
    // The press is on the first box's lower right corner, yet the second box's right edge follows
    // by the same 20 dots, from 350 to 370, because both are selected.
    EXPECT_EQ(env.w().shapes[1].x2, 370);
    g.CancelCanvasGestureFnV();
    for (std::size_t row = 0; row < 2; ++row) {
        EXPECT_EQ(env.w().shapes[row].x2, before[row].x2);
        EXPECT_EQ(env.w().shapes[row].y2, before[row].y2);
    }
    EXPECT_EQ(sink.redraws, 0);
}

struct CursorCase {
    const char* name;
    DotPoint at;
    int cursor, help;
};
WMS_CASE_PRINTS_NAME(CursorCase)

class HoverCursor : public GestureScene, public ::testing::WithParamInterface<CursorCase> {};

// The second box has a height of -50, so its record starts at (300, 150) and the box reaches up to
// y 100. The starting corner is then at the lower left of what is drawn, and the pointer there
// takes the NeSw cursor instead of the NwSe one that the first box gives at (100, 100).
TEST_P(HoverCursor, ByThePartUnderThePointer)
{
    const CursorCase& c = GetParam();
    // A box drawn from its bottom right: its corner cursors are turned.
    run({.name = "",
         .objects = {box(100, 100, 50, 50), box(300, 150, 50, -50)},
         .selectedBefore = {0, 1},
         .steps = {},
         .count = 2,
         .undoSteps = 0,
         .selectedAfter = {0, 1}});
    // This first move over the body gives the pointer a state to change from, so going on to empty
    // space at (600, 600) has a cursor and a help text to put back. Reading the last entry also
    // holds if the second move asks for nothing new, as when it stays on the body.
    g.CanvasMouseMoveFnV({100, 130});
    g.CanvasMouseMoveFnV({c.at.x, c.at.y});
    ASSERT_FALSE(sink.cursors.empty());
    EXPECT_EQ(sink.cursors.back(), c.cursor);
    EXPECT_EQ(sink.helps.back(), c.help);
}

INSTANTIATE_TEST_SUITE_P(Parts, HoverCursor,
                         ::testing::Values(CursorCase{"Body", {100, 130}, kCursorMove, kHelpOverBody},
                                           CursorCase{"TopLeft", {100, 100}, kCursorSizeNwSe, kHelpOverHandle},
                                           CursorCase{"TopRight", {150, 100}, kCursorSizeNeSw, kHelpOverHandle},
                                           CursorCase{"TurnedTopLeft", {300, 150}, kCursorSizeNeSw, kHelpOverHandle},
                                           CursorCase{"BottomMiddle", {125, 150}, kCursorSizeNs, kHelpOverHandle},
                                           CursorCase{"RightMiddle", {150, 125}, kCursorSizeWe, kHelpOverHandle},
                                           CursorCase{"Nothing", {600, 600}, kCursorClass, kHelpCleared}),
                         platform::testing::CaseName());

}  // namespace
}  // namespace designer::testing

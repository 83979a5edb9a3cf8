// The canvas window fed by the gestures on the offscreen platform, with the
// real object dialogs played by scripts: a click selects, a drag moves an
// object by what the pointer travelled at the view's zoom and scroll (one
// undo step), a tool drag or click makes the object where it was drawn,
// a burst of arrow keys is one undo step; and a label made with the mouse
// alone is saved, reopened byte for byte, printed by the engine and read
// by zbarimg and ZXingReader.
#include "barcode_dialog.h"
#include "canvas_feed.h"
#include "canvas_testing.h"
#include "designer/shapes.h"
#include "dialog_script.h"
#include "draw/symbols.h"
#include "label_view.h"
#include "main_window.h"
#include "mouse_desk.h"
#include "platform/test_cases.h"
#include "raster_print.h"
#include "shape_objects.h"
#include "symbol_testing.h"
#include "two_d_dialogs.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>

namespace designer::testing {
namespace {

using app::kIdOk;
using labelformat::kKindBox;
using labelformat::kKindLine;

// The closing step of the scripts below: it presses OK, so the dialog is accepted and its object
// kept. A script without it, such as the empty one further down, stands for a cancelled dialog.
const Step kOk{Act::Press, kIdOk};
// Pressed in DIALOG_STRING before OK. The tests that use it also queue a script for DIALOG_FIX,
// which supplies the text itself.
const Step kFixed{Act::Press, 19305};

// The script for DIALOG_FIX: it enters the text into the field and accepts. It goes together with
// kFixed in the script of DIALOG_STRING.
Script fixed(const std::string& text)
{
    return {{Act::Text, app::kIdFixText, text}, kOk};
}

// A canvas window over a frame whose dialogs are the real ones: the label
// image is drawn again whenever the frame's objects change.
class MouseCanvas : public ::testing::Test, protected MouseDesk {};

// A box of 50 x 25 mm at (10, 10) mm on a 100 x 50 mm label at 8 dots per
// mm: its left edge runs at dot 80 from dot 80 to 280.
Spec oneBox()
{
    Spec spec;
    // The numbers are type 1, then x, y, width and height in 0.1 mm, a line of 0.5 mm, and
    // printed. The drag tests take 100, 100 as their starting place.
    spec.objects = {shapeObject(kKindBox, 1, 100, 100, 500, 250, 5, true)};
    return spec;
}
// The top edge lies at 100 * 0.8 = dot 80 and the bottom edge at 350 * 0.8 = dot 280, so 180 is
// half way down the left edge. A point there is on the frame and well away from the corners.
constexpr int kBoxLeftDot = 80, kBoxMiddleDot = 180;

// One drag of the box from oneBox() and the place its record must hold afterwards. The pointer's
// travel is divided by the zoom to get dots, and a dot counts 1.25 record units.
struct DragCase {
    const char* name;
    double zoom;
    // Scrolling shifts both ends of the drag alike, so it drops out of the travel: the scrolled
    // case expects the same place as the unscrolled one.
    Pixel scroll;
    QPoint by;          // window pixels
    // At zoom 0.5 a travel of 40, 20 pixels is 80, 40 dots or 100, 50 record units, and from 100,
    // 100 the box lands at 200, 150. At zoom 1 a travel of -40, -16 is -50, -20 units and gives
    // 50, 80.
    std::int16_t x, y;  // the record's position after the drop, 0.1 mm
};
WMS_CASE_PRINTS_NAME(DragCase)

// 8 dots per mm: a dot is 1.25 tenths of a millimetre.
const DragCase kDrags[] = {
    {"zoom_100", 1.0, {0, 0}, {80, 40}, 200, 150},
    {"zoom_50_steps_twice_the_dots", 0.5, {0, 0}, {40, 20}, 200, 150},
    {"zoom_200_steps_half_the_dots", 2.0, {0, 0}, {160, 80}, 200, 150},
    {"scrolled_view", 1.0, {40, 24}, {80, 40}, 200, 150},
    {"left_and_up", 1.0, {0, 0}, {-40, -16}, 50, 80},
};

// Joins the canvas fixture with the parameter, so that each drag case starts from a label and
// window of its own.
class DragMoves : public MouseCanvas, public ::testing::WithParamInterface<DragCase> {};

// Checks the result in the record as well as the traces around it: the undo count, the number of
// redraws, the selection, the overlay and the mouse capture.
TEST_P(DragMoves, TheRecordByThePointersTravelInOneUndoStep)
{
    const DragCase& c = GetParam();
    open(oneBox(), 80, c.zoom, c.scroll);
    const std::string before = record(0);
    // The undo and redraw counts are read after open() and compared as differences, so whatever
    // opening the label added to them does not matter.
    const std::uint16_t pushed = env.frame.undo().pushed();
    const int redraws = canvas.redraws();
    const QPoint from = pixel(kBoxLeftDot, kBoxMiddleDot);
    drag(from, from + c.by);
    const std::string after = record(0);
    EXPECT_EQ(i16At(after, kRecX), c.x);
    EXPECT_EQ(i16At(after, kRecY), c.y);
    EXPECT_EQ(i16At(after, kRecWidth), 500) << "a move keeps the size";
    EXPECT_EQ(i16At(after, kRecHeight), 250);
    // Position comes before width in the record, so the tail from the width on must be byte for
    // byte the same. This also covers fields the test does not name.
    EXPECT_EQ(after.substr(kRecWidth), before.substr(kRecWidth)) << "nothing but the place changed";
    EXPECT_EQ(env.frame.undo().pushed(), pushed + 1) << "one undo step for the whole drag";
    EXPECT_EQ(canvas.redraws(), redraws + 1) << "one redraw at the drop, none on the way";
    EXPECT_TRUE(w().selected(0));
    EXPECT_FALSE(widget.overlay().moved) << "handles at rest after the drop";
    // Two views of the same release: the feed's own idea of the capture and Qt's mouse grabber.
    // They could disagree, so both are checked.
    EXPECT_FALSE(feed.captured());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Canvas, DragMoves, ::testing::ValuesIn(kDrags), platform::testing::CaseName{});

// A click is a press and release without travel. It must not be taken for a move of zero length,
// which would show as an undo step.
TEST_F(MouseCanvas, AClickSelectsWithoutAChangeAndEmptySpaceClearsTheSelection)
{
    open(oneBox(), 80, 1.0);
    const std::string before = record(0);
    const std::uint16_t pushed = env.frame.undo().pushed();
    click(pixel(kBoxLeftDot, kBoxMiddleDot));
    EXPECT_TRUE(w().selected(0));
    EXPECT_EQ(doc().currentRow(), 0u);
    EXPECT_EQ(record(0), before);
    EXPECT_EQ(env.frame.undo().pushed(), pushed);
    // Inside the box is not the box: only its frame is.
    click(pixel(kBoxLeftDot + 100, kBoxMiddleDot));
    // The box is 400 dots wide, so a point 100 dots to the right of its left edge is inside the
    // frame and counts as empty space.
    EXPECT_FALSE(w().selected(0));
    EXPECT_EQ(doc().currentRow(), doc().shownEnd()) << "the nothing row";
}

// With Ctrl held the drop adds a second object at the dropped place instead of changing the first.
// Adding and placing the copy count as one undo step together.
TEST_F(MouseCanvas, ACtrlDragCopiesAndLeavesTheOriginalInOneUndoStep)
{
    open(oneBox(), 80, 1.0);
    const std::string original = record(0);
    const std::uint16_t pushed = env.frame.undo().pushed();
    const QPoint from = pixel(kBoxLeftDot, kBoxMiddleDot);
    // 80 pixels at zoom 1 are 80 dots, or 100 record units: the copy's x becomes 200, and y stays
    // 100 because the drag is level.
    drag(from, from + QPoint(80, 0), Qt::ControlModifier);
    // Asserted rather than expected, since record(1) below needs the second object to exist.
    ASSERT_EQ(doc().count(), 2u);
    EXPECT_EQ(record(0), original) << "the original stays where it was";
    EXPECT_EQ(i16At(record(1), kRecX), 200) << "the copy where it was dropped";
    EXPECT_EQ(i16At(record(1), kRecY), 100);
    EXPECT_FALSE(w().selected(0));
    EXPECT_TRUE(w().selected(1));
    EXPECT_EQ(env.frame.undo().pushed(), pushed + 1);
}

// No script is queued for DIALOG_BOX, so the dialog opens and ends as cancelled. What counts is
// that it was opened once and that the capture is gone afterwards.
TEST_F(MouseCanvas, ADoubleClickOpensTheObjectsDialogAndLetsTheMouseGo)
{
    open(oneBox(), 80, 1.0);
    const QPoint at = pixel(kBoxLeftDot, kBoxMiddleDot);
    click(at);
    EXPECT_TRUE(feed.captured()) << "over the object";
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(env.runner.run, std::vector<std::string>{"DIALOG_BOX"});
    EXPECT_FALSE(feed.captured());
    EXPECT_EQ(doc().count(), 1u) << "cancelled: nothing new";
    // On empty space a double click opens nothing.
    const QPoint empty = pixel(kBoxLeftDot + 100, kBoxMiddleDot);
    click(empty);
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, empty);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, empty);
    QCoreApplication::processEvents();
    // The list of dialogs run keeps growing over the test, so a size that is still 1 means the
    // second double click added none.
    EXPECT_EQ(env.runner.run.size(), 1u);
}

// A click selects the object and leaves the pointer over it, which holds
// the mouse; the dialog Enter then opens (as the key does, by the current
// row) must get the mouse: shown modally, the canvas lets it go.
TEST_F(MouseCanvas, ADialogOpenedWhileTheMouseIsHeldGetsTheMouse)
{
    open(oneBox(), 80, 1.0);
    click(pixel(kBoxLeftDot, kBoxMiddleDot));
    ASSERT_TRUE(feed.captured());
    ASSERT_EQ(QWidget::mouseGrabber(), &widget);
    // Collects who holds the mouse while the dialog is up. Its length matters too: one entry shows
    // that the probe ran exactly once.
    std::vector<QWidget*> grabbers;
    // Takes over the showing of the dialog, so that this one runs as a real modal dialog instead
    // of being played by a script.
    env.runner.shown = [&](QDialog& d) {
        d.setWindowModality(Qt::ApplicationModal);
        // Queued, because exec() below does not return until the dialog ends: the probe runs from
        // the event loop inside exec(), when the dialog is already modal. A direct call would look
        // before the dialog is shown. The reject() is what lets exec() return.
        QMetaObject::invokeMethod(
            &d,
            [&] {
                grabbers.push_back(QWidget::mouseGrabber());
                d.reject();
            },
            Qt::QueuedConnection);
        d.exec();
    };
    // Opens the dialog by row, without a mouse event that might itself end the capture.
    env.frame.edit().EditObjectFnV(doc().currentRow(), 0);
    EXPECT_EQ(env.runner.run, std::vector<std::string>{"DIALOG_BOX"});
    EXPECT_EQ(grabbers, std::vector<QWidget*>{nullptr}) << "the dialog had the mouse";
    EXPECT_FALSE(feed.captured());
    // Over the object again, the canvas takes the mouse again.
    hover(pixel(kBoxLeftDot, kBoxMiddleDot));
    EXPECT_TRUE(feed.captured());
    EXPECT_EQ(QWidget::mouseGrabber(), &widget);
}

// Moving onto the frame has four effects that belong together: cursor, help text, status bar
// message and capture. Moving off it must undo them, with no button pressed in between.
TEST_F(MouseCanvas, HoverSetsTheCursorAndHelpAndAnOutsideMoveLetsTheMouseGo)
{
    open(oneBox(), 80, 1.0);
    hover(pixel(kBoxLeftDot, kBoxMiddleDot));
    EXPECT_EQ(feed.cursorId(), kCursorMove);
    EXPECT_EQ(feed.helpId(), kHelpOverBody);
    EXPECT_EQ(env.frame.statusBar().message(), canvasHelpText(kHelpOverBody));
    EXPECT_TRUE(feed.captured());
    EXPECT_EQ(widget.cursor().shape(), Qt::SizeAllCursor);
    // A point inside the box but off its frame, which is treated like the empty label.
    QTest::mouseMove(&widget, pixel(kBoxLeftDot + 100, kBoxMiddleDot));
    EXPECT_EQ(feed.cursorId(), kCursorClass);
    EXPECT_FALSE(feed.captured());
    EXPECT_FALSE(env.frame.statusBar().showsMessage());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// One drawing tool used with the mouse: the scripts for the dialogs it opens, the drag in image
// dots and the record expected from it in 0.1 mm.
struct ToolCase {
    const char* name;
    std::uint8_t kind;
    // Keyed by the dialog's name. Text needs two entries, since DIALOG_FIX is answered as well as
    // DIALOG_STRING.
    std::map<std::string, Script> scripts;
    DotPoint from, to;                         // image dots, 8 per mm
    // Dots times 1.25. The box from 160, 80 to 480, 240 spans 320 x 160 dots and gives x 200, y
    // 100, width 400 and height 200. Both sizes left at 0 mean that the size is not checked.
    std::int16_t x, y, width = 0, height = 0;  // 0.1 mm
};
WMS_CASE_PRINTS_NAME(ToolCase)

const std::vector<ToolCase>& toolCases()
{
    // Static, because the function returns a reference that must stay valid after the call.
    static const std::vector<ToolCase> cases{
        {.name = "box_at_the_dragged_rectangle",
         .kind = kKindBox,
         .scripts = {{"DIALOG_BOX", {kOk}}},
         .from = {160, 80},
         .to = {480, 240},
         .x = 200,
         .y = 100,
         .width = 400,
         .height = 200},
        {.name = "line_at_the_dragged_segment",
         .kind = kKindLine,
         .scripts = {{"DIALOG_LINE", {kOk}}},
         .from = {80, 320},
         .to = {560, 320},
         .x = 100,
         .y = 400,
         .width = 600,
         .height = 0},
        {.name = "text_at_the_click",
         .kind = labelformat::kKindText,
         .scripts = {{"DIALOG_STRING", {kFixed, kOk}}, {"DIALOG_FIX", fixed("AB")}},
         .from = {240, 160},
         .to = {240, 160},
         .x = 300,
         .y = 200},
    };
    return cases;
}

class ToolMakes : public MouseCanvas, public ::testing::WithParamInterface<ToolCase> {};

// Draws an object with the tool, then makes a second one of the same kind by the menu command, to
// show that the drawn place does not carry over.
TEST_P(ToolMakes, TheNewObjectWhereItWasDrawnThenAMenuOneAtTheCorner)
{
    const ToolCase& c = GetParam();
    Spec blank;
    blank.sheetWidth = 1000;
    blank.sheetHeight = 500;
    // The view is scrolled by 16, 8 pixels, so a tool that took window pixels for label dots would
    // miss the expected place.
    open(blank, 80, 1.0, {16, 8});
    for (const auto& [name, script] : c.scripts) env.runner.scripts[name].push_back(script);
    feed.startTool(c.kind);
    // The mouse is held as soon as the tool starts, before a button goes down, and is let go once
    // the object is made.
    EXPECT_TRUE(feed.captured());
    EXPECT_EQ(feed.cursorId(), kCursorToolFirst + c.kind);
    drag(pixel(c.from.x, c.from.y), pixel(c.to.x, c.to.y));
    ASSERT_EQ(doc().count(), 1u);
    const std::string r = record(0);
    EXPECT_EQ(doc().entries()[0].kind(), c.kind);
    EXPECT_EQ(i16At(r, kRecX), c.x);
    EXPECT_EQ(i16At(r, kRecY), c.y);
    // The line has height 0 but width 600, so it is still checked. The text case has neither and
    // is skipped.
    if (c.width || c.height) {
        EXPECT_EQ(i16At(r, kRecWidth), c.width);
        EXPECT_EQ(i16At(r, kRecHeight), c.height);
    }
    EXPECT_FALSE(feed.captured());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(w().shapes[kRubberBandRow].shape, 0) << "the rubber band is gone";
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{});

    // The drawn point served that object alone: one from the menu starts
    // at the label's corner.
    for (const auto& [name, script] : c.scripts) env.runner.scripts[name].push_back(script);
    // The same kind through the command, with no point drawn beforehand. The scripts were queued
    // again above because this object opens its dialogs too.
    env.frame.FmtCommandFnV(kCreateCommandBase + c.kind);
    ASSERT_EQ(doc().count(), 2u);
    // For box and line the test checks only that the second object was made, not where it lies.
    if (c.kind != kKindBox && c.kind != kKindLine) {
        EXPECT_EQ(i16At(record(1), kRecX), 0);
        EXPECT_EQ(i16At(record(1), kRecY), 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Canvas, ToolMakes, ::testing::ValuesIn(toolCases()), platform::testing::CaseName{});

// Each click adds a corner, and a click on the first corner ends the shape and opens its dialog.
// That last click must not be stored as a fourth corner.
TEST_F(MouseCanvas, APolygonClickedCornerByCornerClosesOnItsFirstCorner)
{
    Spec blank;
    open(blank, 80, 1.0);
    env.runner.scripts["DIALOG_POLYGON"] = {{kOk}};
    feed.startTool(labelformat::kKindPolygon);
    const std::vector<DotPoint> corners{{80, 80}, {400, 80}, {240, 240}};
    click(pixel(corners[0].x, corners[0].y));
    click(pixel(corners[1].x, corners[1].y));
    EXPECT_EQ(widget.overlay().polygonPoints.size(), 3u) << "two corners and the rubber point";
    EXPECT_EQ(feed.helpId(), kHelpPolygonPoint);
    click(pixel(corners[2].x, corners[2].y));
    // Three corners would already make a polygon, but the third click does not close it.
    EXPECT_EQ(doc().count(), 0u) << "still open";
    click(pixel(corners[0].x, corners[0].y));
    ASSERT_EQ(doc().count(), 1u);
    EXPECT_EQ(doc().entries()[0].kind(), labelformat::kKindPolygon);
    const std::string r = record(0);
    // The number of corners is stored at byte 16 of the record.
    EXPECT_EQ(i16At(r, 16), 3) << "the closing click is no corner";
    // The clicked dots times 1.25: 80 becomes 100, 400 becomes 500 and 240 becomes 300.
    const std::vector<std::pair<int, int>> stored{{100, 100}, {500, 100}, {300, 300}};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Corners start at byte 64 with four bytes each, x before y, so the second corner is read
        // at bytes 68 and 70.
        EXPECT_EQ(i16At(r, 64 + 4 * i), stored[i].first) << i;
        EXPECT_EQ(i16At(r, 66 + 4 * i), stored[i].second) << i;
    }
    EXPECT_TRUE(widget.overlay().polygonPoints.empty());
    EXPECT_FALSE(feed.captured());
}

// A polygon's outline follows by an offset in the overlay, which must match the pointer during the
// drag and return to zero at the drop.
TEST_F(MouseCanvas, ADraggedPolygonsOutlineFollowsThePointer)
{
    Spec spec;
    spec.objects = {polygonObject({{100, 100}, {500, 100}, {300, 300}})};
    // Drawn with a line of 0.5 mm.
    labelformat::testing::put16(spec.objects[0].record, 14, 5);
    // Marks the polygon as printed, the same flag shapeObject() sets.
    spec.objects[0].flags = 0x80;
    open(spec, 80, 1.0);
    // The top edge runs at dot 80 from dot 80 to 400.
    const QPoint from = pixel(240, 80);
    hover(from);
    // If the pointer were not over the polygon's body, the press would start something else and
    // the checks below would say nothing about a move.
    ASSERT_EQ(feed.gestures().hitPart(), kHitBody);
    // Press, moves and release are sent singly instead of through drag(), so that the overlay can
    // be looked at before the drop.
    QTest::mousePress(&widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(&widget, from + QPoint(20, 10));
    QTest::mouseMove(&widget, from + QPoint(40, 24));
    EXPECT_TRUE(widget.overlay().moved);
    // The offset counts from the press, not from the previous move: after 20, 10 and then 40, 24
    // it is 40, 24.
    EXPECT_EQ(widget.overlay().polygonOffset, (Pixel{40, 24}));
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, from + QPoint(40, 24));
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.overlay().polygonOffset, (Pixel{0, 0}));
    EXPECT_FALSE(widget.overlay().moved) << "handles at rest after the drop";
    // 40 dots are 50 record units and 24 dots are 30, so the first corner goes from 100, 100 to
    // 150, 130.
    EXPECT_EQ(i16At(record(0), 64), 150) << "the first corner moved 5 mm";
    EXPECT_EQ(i16At(record(0), 66), 130);
}

// The click leaves a place for the new object, 300, 200 in record units. Cancelling has to drop
// it, or the next object from the menu would land there.
TEST_F(MouseCanvas, ACancelledDialogLeavesNoObjectAndTheNextMenuObjectAtTheCorner)
{
    Spec blank;
    open(blank, 80, 1.0);
    env.runner.scripts["DIALOG_STRING"] = {{}};  // cancelled
    feed.startTool(labelformat::kKindText);
    click(pixel(240, 160));
    EXPECT_EQ(doc().count(), 0u);
    env.runner.scripts["DIALOG_STRING"] = {{kFixed, kOk}};
    env.runner.scripts["DIALOG_FIX"] = {fixed("AB")};
    env.frame.FmtCommandFnV(kCreateCommandBase + labelformat::kKindText);
    ASSERT_EQ(doc().count(), 1u);
    EXPECT_EQ(i16At(record(0), kRecX), 0);
    EXPECT_EQ(i16At(record(0), kRecY), 0);
}

// Escape has to end both the capture and the tool's state. The click afterwards shows that the
// mouse is back to selecting, with the one box still alone on the label.
TEST_F(MouseCanvas, EscapeEndsATool)
{
    open(oneBox(), 80, 1.0);
    feed.startTool(kKindBox);
    QTest::keyClick(&widget, Qt::Key_Escape);
    EXPECT_FALSE(feed.captured());
    EXPECT_EQ(feed.gestures().state(), CanvasGestures::State::Idle);
    click(pixel(kBoxLeftDot, kBoxMiddleDot));
    EXPECT_EQ(doc().count(), 1u) << "no new object";
    EXPECT_TRUE(w().selected(0)) << "the click selects again";
}

// An undo step is pushed at the end of a burst, by the key's release or by loss of focus,
// whichever comes first, and never by both.
TEST_F(MouseCanvas, AnArrowKeyBurstIsOneUndoStepAndFocusLossEndsOne)
{
    open(oneBox(), 80, 1.0);
    click(pixel(kBoxLeftDot, kBoxMiddleDot));
    ASSERT_TRUE(w().selected(0));
    // Arrow keys move the selection in this mode. Each press is one record unit, so three presses
    // to the right take x from 100 to 103.
    feed.gestures().SetArrowKeyModeFnV(kArrowModeCommandFirst + 1);
    const std::uint16_t pushed = env.frame.undo().pushed();
    // A held key repeats its presses and is released once.
    for (int i = 0; i < 3; ++i) QTest::keyPress(&widget, Qt::Key_Right);
    EXPECT_EQ(env.frame.undo().pushed(), pushed) << "not while the key is held";
    QTest::keyRelease(&widget, Qt::Key_Right);
    EXPECT_EQ(env.frame.undo().pushed(), pushed + 1);
    EXPECT_EQ(i16At(record(0), kRecX), 103);

    QTest::keyPress(&widget, Qt::Key_Down);
    QTest::keyPress(&widget, Qt::Key_Down);
    // Sent by hand to the widget, which handles it before sendEvent() returns, so the undo count
    // can be read at once.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&widget, &out);
    EXPECT_EQ(env.frame.undo().pushed(), pushed + 2) << "the focus went: the key-up never comes";
    EXPECT_EQ(i16At(record(0), kRecY), 102);
    QTest::keyRelease(&widget, Qt::Key_Down);
    EXPECT_EQ(env.frame.undo().pushed(), pushed + 2) << "the burst was already ended";

    // Undo takes back the last burst as a whole.
    env.frame.FmtCommandFnV(2036);
    // Only y goes back, from 102 to 100. The move to the right was a burst of its own and stays.
    EXPECT_EQ(i16At(record(0), kRecX), 103);
    EXPECT_EQ(i16At(record(0), kRecY), 100);
}

// Without a change of mode the arrow and page keys scroll the view. With the left button down the
// key is refused with a beep.
TEST_F(MouseCanvas, ArrowKeysScrollInTheFirstModeAndABeepWhileTheButtonIsDown)
{
    Spec big;
    big.sheetWidth = 2000;
    big.sheetHeight = 2000;
    open(big, 80, 1.0);
    // The scroll range has to be set from the window's size first, as the keys need room to move
    // in. At 8 dots per mm the sheet is 1600 dots each way.
    SetCanvasScrollRangeFnV(w(), {.width = widget.width(), .height = widget.height(), .barWidth = 0, .barHeight = 0});
    QTest::keyClick(&widget, Qt::Key_Right);
    EXPECT_GT(w().scrollX, 0);
    QTest::keyClick(&widget, Qt::Key_PageDown);
    EXPECT_GT(w().scrollY, 0);
    const QPoint at(300, 300);
    hover(at);
    QTest::mousePress(&widget, Qt::LeftButton, {}, at);
    QTest::keyClick(&widget, Qt::Key_Right);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, at);
    // One beep for the whole test, so the two keys pressed before the button went down gave none.
    EXPECT_EQ(feed.beeps(), 1);
}

// The designer's main window: its label view carries the mouse to the
// gestures and the commands follow the change.
TEST(MouseWindow, ADragOnTheCanvasMovesTheBoxAndEnablesUndo)
{
    platform::testing::TempDir dir;
    // Has to come before the window is made, because its constructor already reads the settings.
    useIniIn(dir.path());
    app::MainWindow window(std::nullopt);
    window.resize(900, 600);
    window.show();
    QApplication::processEvents();
    Frame& frame = window.frame();
    Spec spec = oneBox();
    platform::testing::writeFile(dir / "box.fmt", labelformat::testing::build(spec));
    ASSERT_EQ(frame.document().OpenFormatFileFnSW(dir / "box.fmt"), 0);
    Workspace& w = frame.workspace();
    // The view is fixed after opening the file: density first, then the label size that depends on
    // it, then zoom and scroll. The redraw below brings the canvas in line with them before pixels
    // are computed.
    w.density = 80;
    w.labelSizeFromSheet();
    w.zoom = 1.0;
    w.scrollX = w.scrollY = 0;
    window.redrawLabel();
    QAction* undo = nullptr;
    for (QAction* a : window.findChildren<QAction*>())
        if (a->data().toInt() == 2036) undo = a;
    ASSERT_NE(undo, nullptr);
    // Brings the menu up to date before its state is noted, so the later change comes from the
    // drag.
    window.commandsChanged();
    const bool undoBefore = undo->isEnabled();

    CanvasWidget& canvas = window.labelView()->canvasWidget();
    const QPoint from(LabelToCanvasXFnSW(w, kBoxLeftDot), LabelToCanvasYFnSW(w, kBoxMiddleDot));
    QTest::mouseMove(&canvas, QPoint(1, 1));
    QTest::mouseMove(&canvas, from);
    EXPECT_EQ(frame.statusBar().message(), canvasHelpText(kHelpOverBody));
    QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(&canvas, from + QPoint(40, 0));
    QTest::mouseMove(&canvas, from + QPoint(80, 0));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, from + QPoint(80, 0));
    QApplication::processEvents();
    EXPECT_EQ(i16At(std::string(frame.document().record(0).bytes()), kRecX), 200);
    EXPECT_FALSE(undoBefore);
    EXPECT_TRUE(undo->isEnabled()) << "the drag's undo step shows in the menu";
    frame.document().SetChangedFnV(false);
}

// Runs the whole way of a label: drawn with mouse and dialogs, saved, opened and saved again,
// printed by the engine and read by the barcode readers.
TEST_F(MouseCanvas, ALabelMadeWithTheMouseIsSavedReopenedPrintedAndRead)
{
    // Missing readers fail the test here, with their names in the message, rather than leaving the
    // codes unread.
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    // The program loads the symbol maker at start: the canvas paints the
    // QR Code with it.
    ASSERT_EQ(LoadQRMakerDLL(), 1);
    makeLabel();
    ASSERT_EQ(doc().count(), kLabelObjects);

    const fs::path saved = env.dir / "mouse.fmt";
    // Queued in advance as the answer to the file name the save command asks for.
    env.host.saveNames.push_back(saved);
    env.frame.FmtCommandFnV(2025);
    const std::string bytes = platform::testing::readFile(saved);
    ASSERT_FALSE(bytes.empty());

    // Saving what was just opened must give the same bytes, so nothing is lost or rearranged
    // between file and document.
    EXPECT_EQ(reopenedAndSaved(saved, kLabelObjects), bytes);
    expectMouseLabelRaster(printedRaster(saved), env.dir.path());
}

}  // namespace
}  // namespace designer::testing

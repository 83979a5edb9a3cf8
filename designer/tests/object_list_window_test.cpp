// The object list window and the colour window on the offscreen platform,
// driven with the mouse as a person would: selections that reach the
// canvas's flags, rows dragged to another place, the jumps and
// DIALOG_JUMP, colour cells clicked.
#include "colour_window.h"
#include "designer/colour.h"
#include "dialog_script.h"
#include "main_window.h"
#include "object_list_view.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace designer::testing {
namespace {

// Rows 0 to 3 are the boxes and row 4, equal to this count, is the list's final row. The same
// number is what currentRow() gives when no object is selected, so the tables below use it for
// both.
constexpr std::size_t kObjects = 4;

// Four boxes told apart by their x (10, 20, 30, 40 in 0.1 mm).
struct ListEnv {
    DesignerEnv env;
    // Built from env.frame, so it has to be declared after env; destruction then runs the other
    // way and the list goes before the frame it refers to.
    ObjectListView list{env.frame};
    std::vector<bool> redraws;
    std::vector<std::size_t> edits;

    explicit ListEnv(std::vector<Object> objects = {box(10, 0, 50, 50), box(20, 0, 50, 50), box(30, 0, 50, 50),
                                                    box(40, 0, 50, 50)})
    {
        env.openObjects(std::move(objects));
        // Both hooks only record. A test can therefore tell how often the selection was handed on,
        // with which redraw flag, and which rows were asked to be edited.
        list.selectionApplied = [this](bool redraw) { redraws.push_back(redraw); };
        list.editObject = [this](std::size_t row) { edits.push_back(row); };
        list.resize(420, 300);
        list.RefreshObjectListFnV();
        list.show();
        QApplication::processEvents();
    }
    QPoint centre(int row) { return list.visualRect(list.model().index(row, 1)).center(); }
    QPoint top(int row) { return list.visualRect(list.model().index(row, 1)).topLeft() + QPoint(10, 1); }
    // The row index count() is the final row, not the last object. 80 pixels under its centre
    // falls past the rows but still inside the 300 pixel high list.
    QPoint belowLast() { return centre(static_cast<int>(env.doc().count())) + QPoint(0, 80); }
    std::vector<std::size_t> flagged() { return canvasSelectedRows(env.w()); }
    // Reads the document, not the list, so a drag counts only once the records themselves have
    // moved. The x values work as identities because the default boxes have different ones.
    std::vector<int> order()
    {
        std::vector<int> xs;
        for (std::size_t r = 0; r < env.doc().count(); ++r) xs.push_back(env.doc().record(r).i16(kRecX));
        return xs;
    }
};

// A click on a row, with Ctrl, below the rows or a double click.
struct Click {
    int row;  // -1: below the last row
    Qt::KeyboardModifiers keys = {};
    bool twice = false;
};
// The row lists are in ascending order, because flagged is also compared with the sorted rows of
// the list. current is the row clicked last, or kObjects when the selection ends up empty.
struct SelectionCase {
    const char* name;
    std::vector<Click> clicks;
    std::vector<std::size_t> flagged;
    std::size_t current;
    std::vector<std::size_t> edits = {};
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures instead of the raw bytes of the struct.
void PrintTo(const SelectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ListSelection, FollowsOnTheCanvas)
{
    const SelectionCase& c = GetParam();
    ListEnv e;
    // The clicks build on one another in a single environment, and only the state after the last
    // one is checked.
    for (const Click& k : c.clicks) {
        const QPoint at = k.row < 0 ? e.belowLast() : e.centre(k.row);
        if (k.twice)
            QTest::mouseDClick(e.list.viewport(), Qt::LeftButton, k.keys, at);
        else
            QTest::mouseClick(e.list.viewport(), Qt::LeftButton, k.keys, at);
    }
    EXPECT_EQ(e.flagged(), c.flagged);
    EXPECT_EQ(e.env.doc().currentRow(), c.current);
    EXPECT_EQ(e.edits, c.edits);
    // The list shows what the canvas holds: the flagged rows, or the final
    // row when none is.
    std::vector<std::size_t> shown;
    for (const QModelIndex& i : e.list.selectionModel()->selectedRows()) shown.push_back(i.row());
    // selectedRows() promises no order, so the rows are sorted before they are compared.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, c.flagged.empty() ? std::vector<std::size_t>{kObjects} : c.flagged);
}

// In CtrlClickAddsTheSecond row 2 is clicked, then row 0 with Ctrl: both stay flagged and row 0,
// the later one, is current. A Ctrl click on row 4 after row 1 leaves {1} as it was, since the
// final row cannot join a selection of objects.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ListSelection,
    ::testing::Values(SelectionCase{"OneRow", {{1}}, {1}, 1},
                      SelectionCase{"CtrlClickAddsTheSecond", {{2}, {0, Qt::ControlModifier}}, {0, 2}, 0},
                      SelectionCase{"ClickBelowTheLastRowClears", {{1}, {-1}}, {}, kObjects},
                      SelectionCase{"CtrlClickOnTheFinalRowIsDropped", {{1}, {4, Qt::ControlModifier}}, {1}, 1},
                      SelectionCase{"DoubleClickOpensTheObject", {{2}, {2, {}, true}}, {2}, 2, {2}},
                      SelectionCase{"DoubleClickOnTheFinalRowOpensNothing", {{4}, {4, {}, true}}, {}, kObjects}),
    [](const auto& info) { return std::string(info.param.name); });

struct DragCase {
    const char* name;
    std::vector<int> rows;  // selected before the drag, the first pressed
    int to;                 // the drop row; -1 above the first, -2 below the last
    // The x values from top to bottom after the drop, as ListEnv::order() reads them.
    std::vector<int> order;
};
void PrintTo(const DragCase& c, std::ostream* out)
{
    *out << c.name;
}
class RowDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(RowDrag, MovesTheSelectedRowsToTheDropRow)
{
    const DragCase& c = GetParam();
    ListEnv e;
    QTest::mouseClick(e.list.viewport(), Qt::LeftButton, {}, e.centre(c.rows[0]));
    // The further rows are added with Ctrl so that the first one stays selected.
    for (std::size_t i = 1; i < c.rows.size(); ++i)
        QTest::mouseClick(e.list.viewport(), Qt::LeftButton, Qt::ControlModifier, e.centre(c.rows[i]));
    // A y of -6 lies above the viewport and must still count as row 0. A point below the rows must
    // count as row 4, which puts the dragged rows after the last object.
    const QPoint to = c.to == -1 ? QPoint(10, -6) : c.to == -2 ? e.belowLast() : e.top(c.to);
    // This press has no modifier and lands on a row that is already selected. A selection of
    // several rows has to survive it, or the drag would carry one row; it shrinks to one row only
    // on release without a move, as RowDragPress checks.
    QTest::mousePress(e.list.viewport(), Qt::LeftButton, {}, e.centre(c.rows[0]));
    // A first move of 12 pixels, more than Qt's usual start distance of 10 for a drag, gets the
    // drag going before the pointer jumps to the drop point.
    QTest::mouseMove(e.list.viewport(), e.centre(c.rows[0]) + QPoint(0, 12));
    QTest::mouseMove(e.list.viewport(), to);
    const std::size_t drop = c.to == -1 ? 0 : c.to == -2 ? kObjects : static_cast<std::size_t>(c.to);
    // The drop row has a value only during a drag, and the line's position below is worked out
    // from it, so the test stops here if it is wrong.
    ASSERT_EQ(e.list.dropRow(), drop);
    // The pointer is hidden while the row's picture follows it.
    EXPECT_EQ(e.list.viewport()->cursor().shape(), Qt::BlankCursor);
    // The insertion line: two black rows of pixels along the drop row's top.
    const QImage shot = e.list.viewport()->grab().toImage();
    const int y = drop < kObjects + 1 ? e.list.rowViewportPosition(static_cast<int>(drop)) : 0;
    EXPECT_EQ(shot.pixelColor(30, y), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(30, y + 1), QColor(Qt::black));
    QTest::mouseRelease(e.list.viewport(), Qt::LeftButton, {}, to);
    // The release ends the drag: the drop row is empty again and the pointer comes back.
    EXPECT_FALSE(e.list.dropRow());
    EXPECT_NE(e.list.viewport()->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(e.order(), c.order);
    EXPECT_TRUE(e.env.doc().changed());
    // The moved rows stay selected, in the list too.
    std::vector<std::size_t> shown;
    for (const QModelIndex& i : e.list.selectionModel()->selectedRows()) shown.push_back(i.row());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, e.flagged());
    // The comparison above would also hold for two empty selections; the count rules that out.
    EXPECT_EQ(e.flagged().size(), c.rows.size());
}

// The drop row counts in the order before the move. In Between, row 3 (x 40) goes in front of row
// 1, giving 10, 40, 20, 30. In TwoRowsToTheTop, rows 1 and 3 arrive as 20, 40, keeping their order
// among themselves, with 10, 30 behind them. BelowTheLast and OntoTheFinalRow both drop at row 4.
INSTANTIATE_TEST_SUITE_P(Drops, RowDrag,
                         ::testing::Values(DragCase{"AboveTheFirst", {2}, -1, {30, 10, 20, 40}},
                                           DragCase{"BelowTheLast", {1}, -2, {10, 30, 40, 20}},
                                           DragCase{"Between", {3}, 1, {10, 40, 20, 30}},
                                           DragCase{"OntoTheFinalRow", {0}, 4, {20, 30, 40, 10}},
                                           DragCase{"TwoRowsToTheTop", {1, 3}, -1, {20, 40, 10, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows 0 and 2 are selected, then row 2 is clicked without Ctrl. Since the pointer never moves,
// the release drops row 0 from the selection, and the document is neither reordered nor marked as
// changed.
TEST(RowDragPress, AnUnmovedPressSelectsThatRowAlone)
{
    ListEnv e;
    QTest::mouseClick(e.list.viewport(), Qt::LeftButton, {}, e.centre(0));
    QTest::mouseClick(e.list.viewport(), Qt::LeftButton, Qt::ControlModifier, e.centre(2));
    QTest::mouseClick(e.list.viewport(), Qt::LeftButton, {}, e.centre(2));
    EXPECT_EQ(e.flagged(), (std::vector<std::size_t>{2}));
    EXPECT_EQ(e.order(), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_FALSE(e.env.doc().changed());
}

// Texts, an inserted label at row 1 when asked for.
std::vector<Object> withInsertedLabel()
{
    // The inserted object at row 1 divides the format: row 0 belongs to the main label, rows 2 and
    // 3 to the inserted one. The first and last jumps stay within the label of the current row and
    // do not land on row 1.
    Object inserted;
    inserted.kindSource = labelformat::testing::ks(31, 0x80);
    inserted.record.assign(3, '\0');
    return {box(10, 0, 50, 50), inserted, box(30, 0, 50, 50), box(40, 0, 50, 50)};
}

struct JumpCase {
    const char* name;
    bool inserted;
    std::size_t current;
    int command;
    // What the number prompt returns. Empty stands for a cancelled prompt, and is also used for
    // commands that do not prompt.
    std::optional<long> typed;
    std::size_t target;
    std::vector<std::uint16_t> messages;
    // The flag passed to selectionApplied. In these cases it is true when the jump goes from one
    // label to the other and false when it stays within the same one.
    bool redraw;
};
void PrintTo(const JumpCase& c, std::ostream* out)
{
    *out << c.name;
}
class Jumps : public ::testing::TestWithParam<JumpCase> {};

TEST_P(Jumps, TargetBecomesTheOnlySelectedRow)
{
    const JumpCase& c = GetParam();
    ListEnv e(c.inserted ? withInsertedLabel()
                         : std::vector<Object>{box(10, 0, 50, 50), box(20, 0, 50, 50), box(30, 0, 50, 50),
                                               box(40, 0, 50, 50)});
    // The header has to name the row where withInsertedLabel() put the object, as the two are set
    // separately.
    if (c.inserted) e.env.doc().header().insertedLabelRow = 1;
    // Sets the starting row on the workspace directly, not through the list, so it adds nothing to
    // redraws and the single entry expected below comes from the command itself.
    jumpTo(e.env.w(), c.current);
    // Takes the place of the real prompt, so no dialog opens.
    e.list.askJumpNumber = [&] { return c.typed; };
    e.list.JumpToObjectFnV(c.command);
    EXPECT_EQ(e.env.messages.errors, c.messages);
    EXPECT_EQ(e.env.doc().currentRow(), c.target);
    // For a target of 4 this expects the final row itself to be flagged, whereas a click on that
    // row leaves no flags.
    EXPECT_EQ(e.flagged(), (std::vector<std::size_t>{c.target}));
    // Exactly one notice per command, even when the jump is cancelled or the number is too large.
    ASSERT_EQ(e.redraws.size(), 1u);
    EXPECT_EQ(e.redraws[0], c.redraw);
    EXPECT_EQ(e.list.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(e.list.selectionModel()->selectedRows().value(0).row(), static_cast<int>(c.target));
}

// Typed numbers start at 1 and count the inserted object too: 2 gives row 1, and 4 gives row 3
// across the label boundary. With four objects 5 is still accepted as the final row; 6 shows the
// message and then goes to row 4 as well.
INSTANTIATE_TEST_SUITE_P(
    Commands, Jumps,
    ::testing::Values(JumpCase{"FirstObject", false, 2, kJumpFirst, {}, 0, {}, false},
                      JumpCase{"LastObject", false, 0, kJumpLast, {}, 3, {}, false},
                      JumpCase{"FirstOfTheInsertedLabel", true, 3, kJumpFirst, {}, 2, {}, false},
                      JumpCase{"LastOfTheMainLabel", true, 0, kJumpLast, {}, 0, {}, false},
                      JumpCase{"ShowTheInsertedLabel", true, 0, kJumpInsertedLabel, {}, 2, {}, true},
                      JumpCase{"ShowTheMainLabel", true, 3, kJumpMainLabel, {}, 0, {}, true},
                      JumpCase{"ByNumber", false, 0, kJumpByNumber, 2, 1, {}, false},
                      JumpCase{"ByNumberPastTheInsertedLabel", true, 0, kJumpByNumber, 4, 3, {}, true},
                      JumpCase{"OneAboveTheCountIsTheFinalRow", false, 0, kJumpByNumber, 5, 4, {}, false},
                      JumpCase{"LargerGives40194", false, 0, kJumpByNumber, 6, 4, {kMsgJumpBeyondLast}, false},
                      JumpCase{"CancelledKeepsTheCurrentRow", false, 2, kJumpByNumber, {}, 2, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JumpsEmpty, AnEmptyFormatShows40195)
{
    ListEnv e(std::vector<Object>{});
    bool asked = false;
    e.list.askJumpNumber = [&] {
        asked = true;
        return std::optional<long>(1);
    };
    // Each of the four commands reports the message once. The check comes before the prompt, so no
    // number is asked for, and no selection is handed on.
    for (int command : {kJumpMainLabel, kJumpFirst, kJumpLast, kJumpByNumber}) e.list.JumpToObjectFnV(command);
    EXPECT_EQ(e.env.messages.errors, std::vector<std::uint16_t>(4, kMsgJumpNoObjects));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(e.redraws.empty());
}

struct TypedCase {
    const char* name;
    std::vector<std::string> typed;  // one OK each
    // Empty when the dialog ends without an accepted number.
    std::optional<long> number;
    std::vector<std::uint16_t> messages;
};
void PrintTo(const TypedCase& c, std::ostream* out)
{
    *out << c.name;
}
class JumpDialog : public ::testing::TestWithParam<TypedCase> {};

TEST_P(JumpDialog, TakesAWholeNumberAboveZero)
{
    const TypedCase& c = GetParam();
    RecordingMessages messages;
    ScriptedRunner runner;
    Script script;
    // Every text is followed by OK, so a refused text is replaced in the same dialog by the next
    // one. A case without texts leaves the script empty, which stands for cancelling.
    for (const std::string& t : c.typed) {
        script.push_back({Act::Text, 17102, t});
        script.push_back({Act::Press, app::kIdOk});
    }
    runner.scripts["DIALOG_JUMP"].push_back(script);
    EXPECT_EQ(runJumpDialog(nullptr, messages, runner), c.number);
    EXPECT_EQ(messages.errors, c.messages);
    // One run even after a refused text: the dialog stays open and is not started anew.
    EXPECT_EQ(runner.run, std::vector<std::string>{"DIALOG_JUMP"});
}

// In AfterAWrongOne, x brings one message and 12 is then returned. Zero, a negative number and
// letters share the same message.
INSTANTIATE_TEST_SUITE_P(Numbers, JumpDialog,
                         ::testing::Values(TypedCase{"Three", {"3"}, 3, {}},
                                           TypedCase{"ZeroStaysOpen", {"0"}, std::nullopt, {kMsgJumpNotANumber}},
                                           TypedCase{"TextStaysOpen", {"abc"}, std::nullopt, {kMsgJumpNotANumber}},
                                           TypedCase{"NegativeStaysOpen", {"-2"}, std::nullopt, {kMsgJumpNotANumber}},
                                           TypedCase{"AfterAWrongOne", {"x", "12"}, 12, {kMsgJumpNotANumber}},
                                           TypedCase{"Cancelled", {}, std::nullopt, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectListColumns, WidthsFromTheTexts)
{
    ListEnv e;
    e.list.resize(900, 300);
    QApplication::processEvents();
    const QFontMetrics m = e.list.fontMetrics();
    // The style's focus margin plus one pixel, on both sides of the text; with a margin of 2 that
    // makes 6.
    const int frame = 2 * (e.list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &e.list) + 1);
    EXPECT_EQ(e.list.columnWidth(0), std::max(m.horizontalAdvance("000"), m.horizontalAdvance("***")) + 26 + frame);
    const int used = e.list.columnWidth(0) + e.list.columnWidth(1) + e.list.columnWidth(2);
    // The last column takes what the other three leave of the viewport, but no less than 250. The
    // second resize to 200 pixels leaves too little, so the lower limit applies.
    EXPECT_EQ(e.list.columnWidth(3), std::max(e.list.viewport()->width() - used, 250));
    e.list.resize(200, 300);
    QApplication::processEvents();
    EXPECT_EQ(e.list.columnWidth(3), 250);
    EXPECT_EQ(e.list.model().columnCount(), 4);
    EXPECT_EQ(e.list.model().rowCount(), 5);
}

TEST(ObjectListDialogs, DialogListsTakeTheRowTexts)
{
    ListEnv e;
    QListWidget list;
    // The last argument is the number of the first row. From 1, the four objects are 001 to 004
    // and the closing row shows asterisks; from 0, the five rows run from 000 to 004.
    InitObjectListControlFnV(&list, e.env.doc(), 1);
    ASSERT_EQ(list.count(), 5);
    EXPECT_TRUE(list.item(0)->text().startsWith("001"));
    EXPECT_TRUE(list.item(4)->text().startsWith("***"));
    InitObjectListControlFnV(&list, e.env.doc(), 0);
    // Still 5 and not 10: filling a list again replaces its rows.
    ASSERT_EQ(list.count(), 5);
    EXPECT_TRUE(list.item(0)->text().startsWith("000"));
    EXPECT_TRUE(list.item(4)->text().startsWith("004"));
}

// The colour window over a parent of the test's own, four boxes red.
struct ColourEnv : ListEnv {
    QWidget parent;
    ColourWindow* window = nullptr;
    ColourEnv()
    {
        parent.resize(400, 300);
        parent.show();
        // The colour of a box is the 32 bit value at offset 20 of its record, the same place
        // colourOf() reads.
        for (std::size_t r = 0; r < kObjects; ++r) env.doc().record(r).setU32(20, colourValue(255, 0, 0));
        // Clears the mark so that a later changed() can only come from the colour window.
        env.doc().SetChangedFnV(false);
        window = openColourWindow(env.frame, &parent, QPoint(40, 10));
        QApplication::processEvents();
    }
    std::uint32_t colourOf(std::size_t row) { return env.doc().record(row).u32(20); }
};

struct ColourClick {
    const char* name;
    // In the window's own coordinates, so a point beyond its width counts as a click outside.
    QPoint at;
    std::vector<std::size_t> selected;
    bool staysOpen;
    std::uint32_t colour;  // of the selected rows afterwards
    bool changed;
};
void PrintTo(const ColourClick& c, std::ostream* out)
{
    *out << c.name;
}
class ColourWindowClicks : public ::testing::TestWithParam<ColourClick> {};

TEST_P(ColourWindowClicks, GiveTheCellOrKeepTheWindow)
{
    const ColourClick& c = GetParam();
    ColourEnv e;
    // The window opens 24 pixels below the point it was given: y 10 becomes 34.
    ASSERT_EQ(e.window->geometry(), QRect(40, 34, ColourWindow::kWidth, ColourWindow::kHeight));
    ClearSelectionFnV(e.env.w());
    for (std::size_t r : c.selected) e.env.w().select(r, true);
    int redraws = 0;
    // Hooked up after the selection is made, so redraws caused by selecting are not counted.
    e.env.host.redrawn = [&] { ++redraws; };
    // Becomes null if the window is deleted on closing, so the check below works whether it is
    // gone or just hidden.
    QPointer<ColourWindow> window = e.window;
    QTest::mouseClick(window, Qt::LeftButton, {}, c.at);
    QApplication::processEvents();
    EXPECT_EQ(window && window->isVisible(), c.staysOpen);
    for (std::size_t r = 0; r < kObjects; ++r) {
        const bool chosen = std::find(c.selected.begin(), c.selected.end(), r) != c.selected.end();
        EXPECT_EQ(e.colourOf(r), chosen ? c.colour : colourValue(255, 0, 0)) << "row " << r;
    }
    EXPECT_EQ(e.env.doc().changed(), c.changed);
    // One redraw for the whole click, not one per box: SecondCell recolours two rows and still
    // expects 1.
    EXPECT_EQ(redraws, c.changed ? 1 : 0);
}

// Cells start at 5 and repeat every 18 pixels, and a gap belongs to the cell before it. For x 22,
// (22 - 5) / 18 gives column 0; for y 40, (40 - 5) / 18 gives row 1. That second cell is red like
// the boxes already are, so the window closes without marking a change.
INSTANTIATE_TEST_SUITE_P(
    Points, ColourWindowClicks,
    ::testing::Values(ColourClick{"SecondCell", {28, 10}, {1, 2}, false, colourValue(255, 255, 128), true},
                      ColourClick{"GapTakesTheCellLeftOfIt", {22, 6}, {0}, false, colourValue(255, 128, 128), true},
                      ColourClick{"GapBelowTakesTheCellAbove", {10, 40}, {0}, false, colourValue(255, 0, 0), false},
                      ColourClick{"LastCell", {140, 100}, {3}, false, colourValue(255, 255, 255), true},
                      ColourClick{"NoSelectionNoRedraw", {28, 10}, {}, false, colourValue(255, 0, 0), false},
                      ColourClick{
                          "BelowTheGridBesideTheButtonStaysOpen", {2, 120}, {0}, true, colourValue(255, 0, 0), false},
                      ColourClick{"OutsideCloses", {300, 20}, {0}, false, colourValue(255, 0, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourWindowPainting, CellsInTheirColoursAndTheFocusRectangle)
{
    ColourEnv e;
    const QImage shot = e.window->grab().toImage();
    for (int cell = 0; cell < kColourColumns * kColourRows; ++cell) {
        // Cell 9, with eight columns, is column 1 of row 1 and starts at (23, 23). Checking the
        // pixel 14 further on as well shows that the fill covers the 15 pixel square.
        const int x = 5 + 18 * (cell % kColourColumns), y = 5 + 18 * (cell / kColourColumns);
        const std::uint32_t v = kColourCells[static_cast<std::size_t>(cell)];
        // Red is in the lowest byte, then green, then blue.
        const QColor want(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
        EXPECT_EQ(shot.pixelColor(x, y), want) << "cell " << cell;
        EXPECT_EQ(shot.pixelColor(x + 14, y + 14), want) << "cell " << cell;
    }
    // The raised border: white at the top left, black at the bottom right.
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(ColourWindow::kWidth - 1, ColourWindow::kHeight - 1), QColor(Qt::black));
    // The focus rectangle starts around the first cell, dotted.
    int dark = 0;
    // Counts dark pixels among the 18 along y 4, one pixel above the first cell. Being dotted, the
    // line must show more than a few of them but not all 18; the limits leave room for where the
    // dots begin.
    for (int x = 4; x <= 21; ++x) dark += qGray(shot.pixel(x, 4)) < 64;
    EXPECT_GT(dark, 4);
    EXPECT_LT(dark, 18);
    e.window->close();
}

TEST(ColourWindowMouse, FocusFollowsTheCellUnderThePointer)
{
    ColourEnv e;
    EXPECT_EQ(e.window->focusCell(), 0);
    // The point (61, 43) is two pixels inside column 3 of row 2, so the index is 2 * 8 + 3 = 19.
    // No button is held: moving the pointer is enough.
    QTest::mouseMove(e.window, QPoint(5 + 18 * 3 + 2, 5 + 18 * 2 + 2));
    EXPECT_EQ(e.window->focusCell(), 2 * 8 + 3);
    // Below the grid the focus stays where it was.
    QTest::mouseMove(e.window, QPoint(10, 125));
    EXPECT_EQ(e.window->focusCell(), 2 * 8 + 3);
    e.window->close();
}

TEST(ColourWindowMouse, OtherColourGoesThroughTheDialog)
{
    ColourEnv e;
    ClearSelectionFnV(e.env.w());
    e.env.w().select(2, true);
    int asked = 0;
    // Stands in for the colour dialog. Its owner has to be the parent and not the colour window.
    e.window->chooseOther = [&](QWidget* owner) {
        ++asked;
        EXPECT_EQ(owner, &e.parent);
        return std::optional<QColor>(QColor(1, 2, 3));
    };
    QPointer<ColourWindow> window = e.window;
    const QPoint button = e.window->otherButton()->geometry().center();
    // The mouse events go to the window and not to the button, so it is the window that must show
    // the button pressed and react on release.
    QTest::mousePress(window, Qt::LeftButton, {}, button);
    EXPECT_TRUE(e.window->otherButton()->isDown());
    QTest::mouseRelease(window, Qt::LeftButton, {}, button);
    QApplication::processEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_EQ(e.colourOf(2), colourValue(1, 2, 3));
    EXPECT_EQ(e.colourOf(1), colourValue(255, 0, 0));
    EXPECT_TRUE(e.env.doc().changed());
}

TEST(ColourWindowMouse, CancelledOtherColourChangesNothing)
{
    ColourEnv e;
    e.env.w().select(2, true);
    // An empty result means the dialog was cancelled; the selected box must then keep its red and
    // the document its unchanged state.
    e.window->chooseOther = [](QWidget*) { return std::optional<QColor>(); };
    const QPoint button = e.window->otherButton()->geometry().center();
    QTest::mouseClick(e.window, Qt::LeftButton, {}, button);
    EXPECT_EQ(e.colourOf(2), colourValue(255, 0, 0));
    EXPECT_FALSE(e.env.doc().changed());
}

}  // namespace
}  // namespace designer::testing

namespace designer::testing {
namespace {

// The menu action of a command.
QAction* actionOf(QWidget& w, int command)
{
    // The search goes through nested children too and returns the first match. An action without
    // data reads as 0, so 0 cannot be looked up reliably.
    for (QAction* a : w.findChildren<QAction*>())
        if (a->data().toInt() == command) return a;
    return nullptr;
}

class MainWindowList : public ::testing::Test {
protected:
    // Runs before the test body, so the ini location is set before a main window is built. The
    // directory is a member and outlives the window, which is local to the test.
    void SetUp() override { useIniIn(dir.path()); }
    platform::testing::TempDir dir;
};

TEST_F(MainWindowList, ListAndCanvasShareTheSelection)
{
    Spec spec;
    spec.objects = {box(10, 0, 50, 50), box(20, 0, 50, 50), box(30, 0, 50, 50)};
    // The format has to be on disk first, as the window opens it in its constructor.
    platform::testing::writeFile(dir / "label.fmt", labelformat::testing::build(spec));
    app::MainWindow window(dir / "label.fmt");
    window.resize(1000, 600);
    window.show();
    QApplication::processEvents();
    ObjectListView* list = window.objectList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->model().rowCount(), 4);
    Workspace& w = window.frame().workspace();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model().index(1, 1)).center());
    EXPECT_EQ(canvasSelectedRows(w), (std::vector<std::size_t>{1}));
    // The canvas's side: the list follows its flags after the change.
    SetCurrentObjectFnV(w, 2);
    // The workspace was changed behind the list's back; this call is what makes the list take over
    // the new row.
    window.commandsChanged();
    ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list->selectionModel()->selectedRows()[0].row(), 2);
    // The jump commands run through the list.
    QAction* first = actionOf(window, 2130);
    ASSERT_NE(first, nullptr);
    first->trigger();
    EXPECT_EQ(window.frame().document().currentRow(), 0u);
    EXPECT_EQ(list->selectionModel()->selectedRows().value(0).row(), 0);
    // A colour from the window reaches the selected box, and the list
    // stays in step.
    QPointer<ColourWindow> colours = openColourWindow(window.frame(), &window, QPoint(100, 40));
    // x 77 and y 5 are the first pixel of column 4 in the top row.
    QTest::mouseClick(colours, Qt::LeftButton, {}, QPoint(5 + 18 * 4, 5));
    QApplication::processEvents();
    EXPECT_FALSE(colours && colours->isVisible());
    EXPECT_EQ(window.frame().document().record(0).u32(20), colourValue(128, 255, 255));
    // The neighbouring box still has the 0 it was built with, so the colour went to the selected
    // row alone.
    EXPECT_EQ(window.frame().document().record(1).u32(20), 0u);
    EXPECT_EQ(list->model().rowCount(), 4);
    // The window is then taken down with a document that no longer counts as changed.
    window.frame().document().SetChangedFnV(false);
}

}  // namespace
}  // namespace designer::testing

namespace designer::testing {
namespace {

TEST(ObjectListDialogs, ReferDialogListsTheDescribedObjects)
{
    ObjectDialogEnv env;
    Spec spec;
    for (const char* value : {"AB", "CD"}) {
        Object o;
        o.kindSource = labelformat::testing::ks(1, 0x00);
        o.flags = 0x80;
        o.dataLength = 2;
        // The text follows the fixed part of the record and ends with a NUL; both lengths are 2
        // and leave that NUL out.
        o.record = labelformat::testing::textRecord({.flags = 0x200, .length = 2}) + value + '\0';
        spec.objects.push_back(o);
    }
    env.open(spec);
    ASSERT_EQ(env.doc().count(), 2u);
    QStringList rows;
    // Called for more than one dialog, hence the check of the name. A failed ASSERT leaves just
    // this lambda; rows then stays empty and the size check after the command fails too.
    env.runner.shown = [&](QDialog& d) {
        if (d.objectName() != "DIALOG_REFER") return;
        auto* list = d.findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    };
    // The two scripts nest: pressing 10106 in the string dialog opens the refer dialog, whose own
    // script cancels it, and then the string dialog is cancelled in turn.
    env.runner.scripts["DIALOG_STRING"] = {{{Act::Press, 10106}, {Act::Press, app::kIdCancel}}};
    env.runner.scripts["DIALOG_REFER"] = {{{Act::Press, app::kIdCancel}}};
    env.frame.FmtCommandFnV(2451);
    // The row for no object comes first as 000, so the described objects are numbered from 001.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QString::fromUtf8("000  ****  ****  (オブジェクトなし)"));
    EXPECT_EQ(rows[1], QString::fromUtf8("001  文字列  固定  (AB)"));
    EXPECT_EQ(rows[2], QString::fromUtf8("002  文字列  固定  (CD)"));
}

}  // namespace
}  // namespace designer::testing

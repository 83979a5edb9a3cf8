// The grid as the screens use it: rows and columns counted with the header
// row and the fixed column, cells with data values and colours, the layout
// text, selection as a set, and the model checked by Qt's own tester.
#include "platform/ui/flex_grid.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace platform::ui {
namespace {

class Grid : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(600, 400);
        grid.setCols(3);
        grid.setRows(11);
        for (int r = 1; r < 11; ++r) grid.setCell(r, 1, "行" + std::to_string(r));
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Sixty rows and thirty columns, far more than the view shows.
    void makeScrollable()
    {
        grid.setRows(61);
        grid.setCols(30);
        for (int c = 0; c < 30; ++c) grid.setColWidth(c, 1500);
        grid.resize(400, 200);
        QApplication::processEvents();
    }
    FlexGrid grid;
    QAbstractItemModelTester tester{&grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(Grid, HeaderRowIsTheModelsHeaderAndDataRowsFollow)
{
    grid.setTextMatrix(0, 1, "名称");
    EXPECT_EQ(grid.gridModel().rowCount(), 10);
    EXPECT_EQ(grid.gridModel().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("名称"));
    EXPECT_EQ(grid.gridModel().index(0, 1).data().toString(), QString("行1"));
    EXPECT_EQ(grid.textMatrix(3, 1), "行3");
    EXPECT_EQ(grid.cellData(3, 1), "行3");
    EXPECT_EQ(grid.textMatrix(11, 1), "");  // outside: empty, no fault
}

// A price wider than its caption's width widens its column to the whole
// text; a wide column keeps its width, and one set to 0 stays out of sight.
TEST_F(Grid, ColumnsWidenToTheirWidestText)
{
    grid.setFormatString("^No.|>単価|<名称" + std::string(40, ' ') + "|<");
    grid.setRows(3);
    grid.setColWidth(3, 0);
    const std::string price = "12,345,678.00";
    grid.setTextMatrix(2, 1, price);
    grid.setTextMatrix(1, 3, "hidden by its width");
    const int nameWidth = grid.colWidth(2);
    grid.widenColumnsToContents();
    const QFontMetrics metrics(grid.font());
    EXPECT_GT(grid.columnWidth(1), metrics.horizontalAdvance(QString::fromStdString(price)));
    EXPECT_EQ(grid.colWidth(2), nameWidth);
    EXPECT_EQ(grid.colWidth(3), 0);
    EXPECT_GE(grid.columnWidth(0), QFontMetrics(grid.horizontalHeader()->font()).horizontalAdvance("No."));
}

// A long list of a few texts that repeat, each a little wider than the
// column, widens it once to the widest of them; the one different text
// further down still counts, and a second pass over the same texts changes
// nothing.
TEST_F(Grid, ColumnsWidenToTheWidestOfManyRepeatedTexts)
{
    grid.setFormatString("^No.|>数|<名称");
    grid.setColWidth(1, 60);
    const std::string texts[] = {"1234.567", "12.50%", "100.00%"};
    const std::string wider = "123456789012.345";
    grid.setRedraw(false);
    grid.setRows(3001);
    for (int r = 1; r <= 3000; ++r) grid.setTextMatrix(r, 1, r == 2900 ? wider : texts[r % 3]);
    grid.setRedraw(true);
    const QFontMetrics metrics(grid.font());
    const int widened = grid.colWidth(1);
    EXPECT_GT(grid.columnWidth(1), metrics.horizontalAdvance(QString::fromStdString(wider)));
    grid.widenColumnsToContents();
    EXPECT_EQ(grid.colWidth(1), widened);
    // Without the wide text the repeated ones alone set the width.
    grid.setColWidth(1, 60);
    grid.setTextMatrix(2900, 1, texts[0]);
    grid.widenColumnsToContents();
    EXPECT_LT(grid.colWidth(1), widened);
    for (const std::string& t : texts)
        EXPECT_GT(grid.columnWidth(1), metrics.horizontalAdvance(QString::fromStdString(t)));
}

// Many texts of one width measured alike, shared ones among them: a column
// of every number up to 20 000 and of texts the cells share is as wide as
// a column holding only its widest text, however the list repeats them.
TEST_F(Grid, ColumnOfManyNumbersIsAsWideAsItsWidestAlone)
{
    const auto widthFor = [](const std::vector<std::string>& texts, bool shared) {
        FlexGrid g;
        g.setFormatString("^No.|>数|<名称");
        g.setColWidth(1, 60);
        g.setColWidth(2, 60);
        g.setRedraw(false);
        g.setRows(static_cast<int>(texts.size()) + 1);
        QString last;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            g.setTextMatrix(r, 1, texts[i]);
            if (last != QString::fromStdString(texts[i])) last = QString::fromStdString(texts[i]);
            if (shared)
                g.setSharedText(r, 2, last);
            else
                g.setTextMatrix(r, 2, texts[i]);
        }
        g.setRedraw(true);
        return std::pair{g.colWidth(1), g.colWidth(2)};
    };
    std::vector<std::string> numbers;
    for (int n = 1; n <= 20000; ++n) numbers.push_back(std::to_string(n));
    // The widest text in the middle of runs of equal texts.
    std::vector<std::string> runs;
    for (int n = 0; n < 6000; ++n) runs.push_back(n / 3 == 1000 ? "1,234,567.891%" : std::to_string(n / 3 % 50));
    // The widest by each text's own measure.
    const QFontMetrics metrics(FlexGrid().font());
    std::string widest;
    for (const std::string& n : numbers)
        if (metrics.horizontalAdvance(QString::fromStdString(n)) >
            metrics.horizontalAdvance(QString::fromStdString(widest)))
            widest = n;
    const auto [numbersAlone, unused] = widthFor({widest}, false);
    EXPECT_EQ(widthFor(numbers, false).first, numbersAlone);
    EXPECT_EQ(widthFor(numbers, true).second, numbersAlone);
    const auto [runsAlone, sameAlone] = widthFor({"1,234,567.891%"}, true);
    EXPECT_EQ(runsAlone, sameAlone);
    EXPECT_EQ(widthFor(runs, true).second, runsAlone);
    EXPECT_EQ(widthFor(runs, false).second, runsAlone);
}

// Texts the cells share far apart down the list (a monitor's counts and
// shares): the widest of them, met once in the middle and then again and
// again, widens its column as it would alone.
TEST_F(Grid, ColumnOfTextsSharedFarApartIsAsWideAsItsWidestAlone)
{
    const auto widthFor = [](const std::vector<QString>& texts, int rows) {
        FlexGrid g;
        g.setFormatString("^No.|>数");
        g.setColWidth(1, 60);
        g.setRedraw(false);
        g.setRows(rows + 1);
        for (int r = 1; r <= rows; ++r)
            g.setSharedText(r, 1, texts[static_cast<std::size_t>(r * 7 % static_cast<int>(texts.size()))]);
        g.setRedraw(true);
        return g.colWidth(1);
    };
    std::vector<QString> texts;
    for (int n = 0; n < 3000; ++n) texts.push_back(QString::number(n % 100) + "%");
    texts[2021] = "1,234,567,890.125%";
    const int alone = widthFor({texts[2021]}, 1);
    EXPECT_EQ(widthFor(texts, 20000), alone);
    EXPECT_LT(widthFor({texts[0], texts[1], texts[99]}, 20000), alone);
}

// Numbered names of a script the grid's font lacks (shaped in a fallback
// font, narrower than their characters side by side) and codes widen their
// columns to their widest alone, the widest by each text's own measure.
TEST_F(Grid, ColumnsOfNumberedNamesAreAsWideAsTheirWidestAlone)
{
    const auto widths = [](const std::vector<QString>& names, const std::vector<QString>& codes) {
        FlexGrid g;
        g.setFormatString("^No.|<名称|<コード");
        g.setColWidth(1, 60);
        g.setColWidth(2, 60);
        g.setRedraw(false);
        g.setRows(static_cast<int>(std::max(names.size(), codes.size())) + 1);
        for (std::size_t i = 0; i < names.size(); ++i) g.setTextMatrix(static_cast<int>(i) + 1, 1, names[i].toStdString());
        for (std::size_t i = 0; i < codes.size(); ++i) g.setTextMatrix(static_cast<int>(i) + 1, 2, codes[i].toStdString());
        g.setRedraw(true);
        return std::pair{g.colWidth(1), g.colWidth(2)};
    };
    std::vector<QString> names;
    std::vector<QString> codes;
    for (int n = 1; n <= 20000; ++n) {
        names.push_back(QString::fromUtf8("ジャム") + QString::number(n));
        codes.push_back(QString("G%1x").arg(n, 7, 10, QChar('0')));
    }
    codes[12345] = "WIDE-CODE-0000001";
    const QFontMetrics metrics(FlexGrid().font());
    const auto widestOf = [&](const std::vector<QString>& texts) {
        QString widest;
        for (const QString& t : texts)
            if (metrics.horizontalAdvance(t) > metrics.horizontalAdvance(widest)) widest = t;
        return widest;
    };
    const auto [namesAlone, codesAlone] = widths({widestOf(names)}, {widestOf(codes)});
    EXPECT_EQ(widths(names, codes), std::pair(namesAlone, codesAlone));
}

TEST_F(Grid, RowsGrowShrinkAndKeepTheirCells)
{
    grid.setRows(4);
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.textMatrix(3, 1), "行3");
    grid.setRows(1);
    EXPECT_EQ(grid.gridModel().rowCount(), 0);
    grid.addItem("1\tあ\tい");
    grid.addItem("0\tう", 1);
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.textMatrix(1, 1), "う");
    EXPECT_EQ(grid.textMatrix(2, 2), "い");
    grid.removeItem(1);
    EXPECT_EQ(grid.textMatrix(1, 1), "あ");
    grid.setCols(5);
    grid.setCols(2);
    EXPECT_EQ(grid.cols(), 2);
}

TEST_F(Grid, BulkChangeRedrawsOnceAtTheEnd)
{
    QSignalSpy resets(&grid.gridModel(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(&grid.gridModel(), &QAbstractItemModel::dataChanged);
    grid.setRedraw(false);
    grid.setRows(1001);
    for (int r = 1; r <= 1000; ++r) grid.setCell(r, 2, std::to_string(r));
    grid.setRedraw(true);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(grid.gridModel().index(999, 2).data().toString(), QString("1000"));
}

TEST_F(Grid, ColoursAndDataValuesArePerCell)
{
    grid.setCellForeColor(2, 1, 0x0000FF);
    grid.setCellBackColor(2, 1, 0xFFFFC0);
    grid.setCellData(2, 1, "hidden");
    EXPECT_EQ(grid.cellForeColor(2, 1), 0x0000FFu);
    EXPECT_EQ(grid.cellForeColor(2, 2), kNoColor);
    const QModelIndex i = grid.gridModel().index(1, 1);
    EXPECT_EQ(i.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(i.data(Qt::UserRole).toString(), QString("hidden"));
    EXPECT_EQ(grid.textMatrix(2, 1), "行2");
}

TEST_F(Grid, AlternateRowsTakeTheAlternateColour)
{
    GridStyle s;
    s.backColorAlt = 0xFFFFC0;
    grid.setStyle(s);
    EXPECT_EQ(grid.gridModel().index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));  // row 1
    EXPECT_EQ(grid.gridModel().index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(grid.gridModel().index(1, 0).data(Qt::BackgroundRole).value<QColor>(), toQColor(0xE6E5E0));
}

TEST_F(Grid, LayoutTextSetsColumnsCaptionsAlignmentAndWidth)
{
    grid.setFormatString("^No.|<名称   |>数量");
    EXPECT_EQ(grid.cols(), 3);
    EXPECT_EQ(grid.textMatrix(0, 0), "No.");
    EXPECT_EQ(grid.textMatrix(0, 1), "名称");
    EXPECT_EQ(grid.textMatrix(0, 2), "数量");
    // "名称   " is 7 bytes wide, "No." 3: the wider caption makes the wider column.
    EXPECT_GT(grid.colWidth(1), grid.colWidth(0));
    const auto align = grid.gridModel().index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(align & Qt::AlignRight);
}

TEST_F(Grid, WidthsAreTwipsAndHiddenColumnsKeepTheirs)
{
    grid.setColWidth(1, 1500);
    EXPECT_EQ(grid.colWidth(1), 1500);
    EXPECT_EQ(grid.columnWidth(1), 100);  // pixels
    grid.setColHidden(2, true);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_TRUE(grid.colHidden(2));
    grid.setRedraw(false);
    grid.setRedraw(true);  // a reset keeps the widths
    EXPECT_EQ(grid.columnWidth(1), 100);
}

TEST_F(Grid, RowsAreSelectedAsASetBesideTheCurrentRow)
{
    grid.setSelected(2, true);
    grid.setSelected(5, true);
    grid.setRow(7);
    EXPECT_EQ(grid.row(), 7);
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{2, 5}));
    EXPECT_FALSE(grid.isSelected(7));
    grid.setSelected(2, false);
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{5}));
}

TEST_F(Grid, MouseAndKeysSelectRows)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(2, 1).center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, grid.cellRect(4, 1).center());
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{2, 4}));
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid.row(), 5);
    EXPECT_TRUE(grid.isSelected(5));
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{6}));
}

TEST_F(Grid, OneWheelNotchMovesThreeRows)
{
    grid.setFocus();
    grid.setRow(1);
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(20, 20), grid.mapToGlobal(QPointF(20, 20)), {}, QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &e);
    };
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(grid.row(), 4);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(grid.row(), 1);
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(grid.row(), 1);
    wheel(-240, Qt::NoModifier);
    EXPECT_EQ(grid.row(), 1);
}

// On the top or bottom row in view the view moves one row on, so that the
// row beyond the current one shows; at the grid's ends it stays.
TEST_F(Grid, TheCurrentRowIsKeptOffTheViewsEdges)
{
    makeScrollable();
    grid.setRow(1);
    grid.keepCurrentRowOffEdges();
    EXPECT_EQ(grid.topRow(), 1) << "row 1 on top has nothing above it";

    const int bottom = grid.bottomRow();
    ASSERT_GT(bottom, 2);
    grid.setRow(bottom);
    grid.keepCurrentRowOffEdges();
    EXPECT_EQ(grid.topRow(), 2);
    EXPECT_EQ(grid.bottomRow(), bottom + 1);

    grid.setRow(grid.topRow());
    grid.keepCurrentRowOffEdges();
    EXPECT_EQ(grid.topRow(), 1);

    grid.setRow(30);
    const int top = grid.topRow();
    grid.setRow(top + 1);
    grid.keepCurrentRowOffEdges();
    EXPECT_EQ(grid.topRow(), top) << "a row inside the view moves nothing";

    grid.setRow(60);
    const int lastTop = grid.topRow();
    grid.keepCurrentRowOffEdges();
    EXPECT_EQ(grid.topRow(), lastTop) << "nothing follows the last row";
    EXPECT_EQ(grid.bottomRow(), 60);

    grid.setRow(30);
    const int here = grid.topRow();
    grid.scrollRows(-3);
    EXPECT_EQ(grid.topRow(), here - 3);
    grid.scrollRows(-1000);
    EXPECT_EQ(grid.topRow(), 1);
    const int left = grid.leftCol();
    grid.scrollCols(2);
    EXPECT_EQ(grid.leftCol(), left + 2);
    grid.scrollCols(-1000);
    EXPECT_EQ(grid.leftCol(), left);
}

TEST_F(Grid, TheCurrentCellIsKeptOffTheRightAndBottomEdges)
{
    makeScrollable();
    // The cell is made current where it stands, half shown or not.
    grid.setAutoScroll(false);
    grid.setCurrentIndex(grid.gridModel().index(grid.bottomRow() - 1, grid.rightCol()));
    const int top = grid.topRow(), left = grid.leftCol();
    grid.keepCurrentCellOffTrailingEdges();
    EXPECT_EQ(grid.topRow(), top + 1);
    EXPECT_EQ(grid.leftCol(), left + 1);
    grid.setCurrentIndex(grid.gridModel().index(grid.topRow() - 1, grid.leftCol()));
    grid.keepCurrentCellOffTrailingEdges();
    EXPECT_EQ(grid.topRow(), top + 1) << "the top row and left column move nothing";
    EXPECT_EQ(grid.leftCol(), left + 1);
    grid.setCurrentIndex(grid.gridModel().index(59, 29));
    const int lastTop = grid.topRow(), lastLeft = grid.leftCol();
    grid.keepCurrentCellOffTrailingEdges();
    EXPECT_EQ(grid.topRow(), lastTop) << "nothing follows the last row";
    EXPECT_EQ(grid.leftCol(), lastLeft) << "nothing follows the last column";
}

TEST_F(Grid, EventsReachTheScreen)
{
    QSignalSpy dbl(&grid, &FlexGrid::dblClick);
    QSignalSpy keys(&grid, &FlexGrid::keyDown);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(3, 1).center());
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(dbl.count(), 1);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys[0][0].toInt(), int(Qt::Key_Delete));
    EXPECT_EQ(grid.row(), 3);
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

TEST_F(Grid, TicksChangeByTheUserOnlyInTheChosenColumn)
{
    grid.setColTick(0, true);
    grid.setColTick(2, true);
    grid.setCellChecked(1, 0, true);
    EXPECT_TRUE(grid.cellChecked(1, 0));
    EXPECT_EQ(grid.gridModel().index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(grid.gridModel().index(0, 0).data(Qt::DisplayRole).isValid()) << "a tick cell shows no text";
    grid.setTickEditColumn(0);
    auto& model = grid.gridModel();
    EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(grid.cellChecked(2, 0));
    EXPECT_FALSE(model.setData(model.index(1, 2), Qt::Checked, Qt::CheckStateRole)) << "not the chosen column";
    EXPECT_FALSE(grid.cellChecked(2, 2));
    EXPECT_FALSE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole)) << "not a tick column";
}

TEST_F(Grid, ClickingATickCellToggles)
{
    grid.setColTick(0, true);
    grid.setTickEditColumn(0);
    grid.setCellChecked(3, 0, true);
    const QRect r = grid.cellRect(3, 0);
    // The tick box sits at the left of the cell.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    EXPECT_FALSE(grid.cellChecked(3, 0));
}

TEST_F(Grid, ClickSaysTheCellUnderTheMouse)
{
    QSignalSpy clicks(&grid, &FlexGrid::cellClicked);
    const QRect r = grid.cellRect(4, 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 4);
    EXPECT_EQ(clicks[0][1].toInt(), 2);
    EXPECT_EQ(grid.mouseCol(), 2);
    EXPECT_EQ(grid.row(), 4);
}

TEST_F(Grid, FrozenFirstColumnStaysWhileTheOthersScroll)
{
    grid.setCols(12);
    grid.setRows(100);
    for (int c = 0; c < 12; ++c) grid.setColWidth(c, 1500);
    grid.setCell(6, 0, "6");
    grid.setFrozenFirstColumn(true);
    auto* frozen = grid.findChild<QTableView*>("frozenColumn");
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->width(), grid.columnWidth(0));
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    EXPECT_LT(grid.cellRect(6, 0).right(), 0) << "the grid's own column 0 scrolled away";
    EXPECT_GE(frozen->visualRect(grid.gridModel().index(5, 0)).left(), 0) << "the frozen one did not";
    grid.verticalScrollBar()->setValue(3);
    ASSERT_EQ(grid.verticalScrollBar()->value(), 3);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 3) << "rows scroll together";
    grid.setRow(6);
    EXPECT_TRUE(frozen->selectionModel() == grid.selectionModel());
    grid.setFrozenFirstColumn(false);
    EXPECT_EQ(grid.findChild<QTableView*>("frozenColumn"), nullptr);
}

// A click lands on whatever lies on top: over the frozen columns that is
// the overlay, and the grid still hears of it as a click on its own cell,
// scrolled sideways or not.
TEST_F(Grid, AClickOnTheFrozenColumnsIsTheGridsClick)
{
    grid.setCols(12);
    grid.setRows(20);
    for (int c = 0; c < 12; ++c) grid.setColWidth(c, 1500);
    grid.setFrozenCols(2);
    auto* frozen = grid.findChild<QTableView*>("frozenColumn");
    ASSERT_NE(frozen, nullptr);
    QSignalSpy clicks(&grid, &FlexGrid::cellClicked);
    QSignalSpy dbl(&grid, &FlexGrid::dblClick);
    for (const int scrolled : {0, 1}) {
        clicks.clear();
        if (scrolled) grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        const QPoint inGrid =
            frozen->viewport()->mapTo(&grid, frozen->visualRect(grid.gridModel().index(3, 1)).center());
        QWidget* top = grid.childAt(inGrid);
        ASSERT_NE(top, nullptr);
        QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(&grid, inGrid));
        ASSERT_EQ(clicks.count(), 1) << "scrolled " << scrolled;
        EXPECT_EQ(clicks[0][0].toInt(), 4);
        EXPECT_EQ(clicks[0][1].toInt(), 1);
        EXPECT_EQ(grid.mouseCol(), 1);
        EXPECT_EQ(grid.row(), 4);
        QTest::mouseDClick(top, Qt::LeftButton, {}, top->mapFrom(&grid, inGrid));
        EXPECT_EQ(dbl.count(), scrolled + 1);
    }
}

TEST_F(Grid, SelectionTextTakesTheRowsColour)
{
    grid.setCellForeColor(2, 1, 0x0000FF);
    EXPECT_EQ(grid.selectionForeColor(2), grid.gridStyle().foreColorSel) << "off: the style's colour";
    grid.setSelectionForeColumn(1);
    EXPECT_EQ(grid.selectionForeColor(2), 0x0000FFu);
    EXPECT_EQ(grid.selectionForeColor(3), grid.gridStyle().foreColorSel) << "a row without its own colour";
    // Drawn so: the selected cell's text in red.
    grid.setCellBackColor(2, 2, kNoColor);
    grid.setCell(2, 2, "■■■■");
    grid.setRow(2);
    grid.setSelected(2, true);
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect cell = grid.cellRect(2, 2);
    bool red = false;
    for (int x = cell.left(); x < cell.right() && !red; ++x)
        for (int y = cell.top(); y < cell.bottom() && !red; ++y) {
            const QColor c = shot.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_TRUE(red);
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

TEST_F(Grid, TheCurrentCellOutlivesARedrawPause)
{
    grid.setRow(4);
    grid.setRedraw(false);
    grid.removeItem(6);
    grid.setRedraw(true);
    EXPECT_EQ(grid.row(), 4);
    grid.setRow(9);
    grid.setRedraw(false);
    grid.setRows(3);
    grid.setRedraw(true);
    EXPECT_EQ(grid.row(), 0) << "a row that went takes the current cell with it";
}

// A cell's own box: absent, unchecked or checked, shown beside its text
// in any column; the rows of one column may differ, and a click leaves the
// box to the screen.
struct BoxCase {
    const char* name;
    CellCheck box;
    QVariant shown;  // what the cell gives its view
};
class CellBoxes : public Grid, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(CellBoxes, EachCellShowsItsOwnStateBesideItsText)
{
    const BoxCase& c = GetParam();
    grid.setCellCheck(2, 1, c.box);
    grid.setCellCheck(3, 1, c.box == CellCheck::Checked ? CellCheck::Unchecked : CellCheck::Checked);
    EXPECT_EQ(grid.cellCheck(2, 1), c.box);
    const QModelIndex at = grid.gridModel().index(1, 1);
    EXPECT_EQ(at.data(Qt::CheckStateRole), c.shown);
    EXPECT_EQ(at.data(Qt::DisplayRole).toString(), QString("行2")) << "the text stays beside the box";
    EXPECT_NE(grid.cellCheck(3, 1), c.box) << "the next row keeps its own";
    EXPECT_EQ(grid.cellCheck(2, 2), CellCheck::None) << "the next column has none";

    QSignalSpy clicks(&grid, &FlexGrid::cellClicked);
    const QRect r = grid.cellRect(2, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(grid.cellCheck(2, 1), c.box) << "the grid never changes a cell's box itself";
    EXPECT_FALSE(grid.gridModel().setData(at, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(grid.cellCheck(2, 1), c.box);
}

INSTANTIATE_TEST_SUITE_P(States, CellBoxes,
                         ::testing::Values(BoxCase{"None", CellCheck::None, QVariant()},
                                           BoxCase{"Unchecked", CellCheck::Unchecked, QVariant(Qt::Unchecked)},
                                           BoxCase{"Checked", CellCheck::Checked, QVariant(Qt::Checked)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes travel with their rows when rows are inserted and removed, and a
// tick column keeps its whole-column ticks.
TEST_F(Grid, CellBoxesMoveWithTheirRowsAndTickColumnsStayApart)
{
    grid.setCellCheck(4, 1, CellCheck::Checked);
    grid.gridModel().insertGridRow(2);
    EXPECT_EQ(grid.cellCheck(5, 1), CellCheck::Checked);
    EXPECT_EQ(grid.cellCheck(4, 1), CellCheck::None);
    grid.removeItem(1);
    EXPECT_EQ(grid.cellCheck(4, 1), CellCheck::Checked);
    grid.setColTick(2, true);
    grid.setCellCheck(4, 2, CellCheck::Checked);
    EXPECT_EQ(grid.gridModel().index(3, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked)
        << "a tick column shows its ticks, not boxes";
}

// One header cell in its own colour, drawn in it; the others keep the
// fixed colour.
TEST_F(Grid, AHeaderCellTakesItsOwnBackColour)
{
    grid.setTextMatrix(0, 1, "実績数");
    grid.setHeaderBackColor(1, 0xFFFF00);
    EXPECT_EQ(grid.headerBackColor(1), 0xFFFF00u);
    EXPECT_EQ(grid.headerBackColor(2), kNoColor);
    EXPECT_EQ(grid.gridModel().headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));
    EXPECT_FALSE(grid.gridModel().headerData(2, Qt::Horizontal, Qt::BackgroundRole).isValid());
    QHeaderView* header = grid.horizontalHeader();
    const QImage shot = header->grab().toImage();
    const auto pixelIn = [&](int col) {
        const int x = header->sectionViewportPosition(col) + 3;
        return shot.pixelColor(x, shot.height() / 2);
    };
    EXPECT_EQ(pixelIn(1), QColor(0, 255, 255));
    EXPECT_NE(pixelIn(2), QColor(0, 255, 255));
    grid.setHeaderBackColor(1, kNoColor);
    EXPECT_NE(header->grab().toImage().pixelColor(header->sectionViewportPosition(1) + 3, shot.height() / 2),
              QColor(0, 255, 255));
}

// The end row of the selection follows the clicked row and a Shift-click's
// end; moving the current row by the program leaves it, and setting it
// selects from the current row.
TEST_F(Grid, TheSelectionsEndRowIsWhereTheSelectionWasTaken)
{
    EXPECT_EQ(grid.rowSel(), 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(3, 1).center());
    EXPECT_EQ(grid.rowSel(), 3);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, grid.cellRect(6, 1).center());
    EXPECT_EQ(grid.rowSel(), 6);
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{3, 4, 5, 6}));
    grid.setRow(2);
    EXPECT_EQ(grid.rowSel(), 6) << "a current row set by the program is no selection";
    grid.setRowSel(4);
    EXPECT_EQ(grid.rowSel(), 4);
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{2, 3, 4}));
    grid.setRows(3);
    EXPECT_EQ(grid.rowSel(), 2) << "the end row went with its row: what is left of the selection ends at row 2";
    grid.setRows(1);
    EXPECT_EQ(grid.rowSel(), 0);
}

}  // namespace
}  // namespace platform::ui

// What the order screens ask of the grid beyond its cells: leading columns
// that stay while the rest scrolls sideways, a value and a hidden mark per
// row that travel with the row, the selection in the order it was made, the
// rows and columns in view after a scroll, and an editor that stays on its
// cell, hidden while the cell is out of view.
#include "grid_window.h"
#include "platform/ui/cell_editor.h"
#include "platform/ui/flex_grid.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace platform::ui {
namespace {

class WideGrid : public GridWindow {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Build(20, 300, 0, 600)); }
};

TEST_F(WideGrid, LeadingColumnsStayWhileTheOthersScrollSideways)
{
    grid->setFrozenCols(2);
    auto* frozen = grid->findChild<QTableView*>("frozenColumn");
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->width(), grid->columnWidth(0) + grid->columnWidth(1));
    EXPECT_FALSE(frozen->isColumnHidden(1));
    EXPECT_TRUE(frozen->isColumnHidden(2));
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    EXPECT_LT(grid->cellRect(5, 1).right(), frozen->width()) << "the grid's own column 1 went under";
    EXPECT_GE(frozen->visualRect(grid->gridModel().index(4, 1)).left(), 0) << "the frozen one stayed";
    EXPECT_FALSE(grid->cellVisible(5, 2)) << "a scrolling column under the frozen ones is out of view";
    EXPECT_TRUE(grid->cellVisible(grid->topRow(), 1));
    EXPECT_GT(grid->leftCol(), 2);
    EXPECT_EQ(grid->rightCol(), 19);

    grid->setColHidden(1, true);
    EXPECT_EQ(frozen->width(), grid->columnWidth(0)) << "a hidden frozen column takes no room";
}

// A cell brought into view stands beside the frozen columns: a grid
// loaded while its window was narrow, then widened, shows its first
// scrolling column, and a cell to the right comes in at the right edge.
TEST_F(WideGrid, ACellBroughtIntoViewStandsBesideTheFrozenColumns)
{
    grid->setFrozenCols(2);
    window.resize(grid->columnWidth(0) + grid->columnWidth(1) + 40, 300);
    QApplication::processEvents();
    grid->setCurrentIndex(grid->gridModel().index(0, 2));
    window.resize(600, 300);
    QApplication::processEvents();
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(grid->cellVisible(1, 2));

    grid->setCurrentIndex(grid->gridModel().index(0, 15));
    EXPECT_TRUE(grid->cellVisible(1, 15));
    grid->setCurrentIndex(grid->gridModel().index(0, 3));
    EXPECT_TRUE(grid->cellVisible(1, 3)) << "moving left brings the cell out from under the frozen ones";
}

TEST_F(WideGrid, RowValuesAndHiddenMarksTravelWithTheirRows)
{
    grid->setRowData(10, 3);
    grid->setRowHidden(10, true);
    grid->setRowData(11, 2);
    EXPECT_EQ(grid->rowData(10), 3);
    EXPECT_TRUE(grid->rowHidden(10));
    EXPECT_TRUE(grid->isRowHidden(9)) << "the view hides it";

    grid->removeItem(5);
    EXPECT_EQ(grid->rowData(9), 3);
    EXPECT_TRUE(grid->rowHidden(9));
    EXPECT_EQ(grid->rowData(10), 2);
    EXPECT_FALSE(grid->rowHidden(10));
    grid->addItem("new", 2);
    EXPECT_EQ(grid->rowData(2), 0);
    EXPECT_TRUE(grid->rowHidden(10));

    // A bulk fill resets the view, which forgets its hidden rows; the grid
    // does not.
    grid->setRedraw(false);
    grid->setCell(1, 1, "x");
    grid->setRedraw(true);
    EXPECT_TRUE(grid->isRowHidden(9));
    EXPECT_FALSE(grid->cellVisible(10, 1));
}

TEST_F(WideGrid, SelectionComesInTheOrderItWasMade)
{
    QSignalSpy changes(grid, &FlexGrid::selChange);
    grid->setSelected(7, true);
    grid->setSelected(2, true);
    grid->setSelected(5, true);
    EXPECT_EQ(grid->selectedRowsInOrder(), (std::vector{7, 2, 5}));
    EXPECT_EQ(grid->selectedRows(), (std::vector{2, 5, 7}));
    grid->setSelected(2, false);
    grid->setSelected(2, true);
    EXPECT_EQ(grid->selectedRowsInOrder(), (std::vector{7, 5, 2})) << "selected again: last";
    EXPECT_EQ(changes.count(), 5);

    grid->removeItem(6);
    EXPECT_EQ(grid->selectedRowsInOrder(), (std::vector{6, 5, 2})) << "the rows follow a removal";

    grid->clearSelection();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(4, 3).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, grid->cellRect(1, 3).center());
    EXPECT_EQ(grid->selectedRowsInOrder(), (std::vector{4, 1}));
}

TEST_F(WideGrid, AfterScrollSaysWhatIsInView)
{
    QSignalSpy scrolled(grid, &FlexGrid::afterScroll);
    grid->verticalScrollBar()->setValue(40);
    ASSERT_GE(scrolled.count(), 1);
    const QList<QVariant> last = scrolled.last();
    EXPECT_EQ(last[0].toInt(), grid->topRow());
    EXPECT_EQ(last[0].toInt(), 41);
    EXPECT_EQ(last[1].toInt(), grid->bottomRow());
    EXPECT_GT(grid->bottomRow(), 41);
    EXPECT_TRUE(grid->cellVisible(grid->bottomRow(), 1));
    EXPECT_FALSE(grid->cellVisible(grid->bottomRow() + 1, 1));
    EXPECT_FALSE(grid->cellVisible(40, 1));
    EXPECT_EQ(last[2].toInt(), 0);
}

TEST_F(WideGrid, EditorStaysOnItsCellAndHidesWhileOutOfView)
{
    QLineEdit box;
    CellEditorHost host(*grid, box);
    std::vector<EditEnd> ends;
    host.setHandler([&](EditEnd how) {
        ends.push_back(how);
        box.hide();  // as a screen's handler that took the value
    });
    host.open(5, 4);
    QTest::keyClicks(&box, "12");

    grid->verticalScrollBar()->setValue(100);
    EXPECT_FALSE(box.isVisible()) << "its row scrolled away";
    EXPECT_TRUE(host.isActive());
    EXPECT_TRUE(grid->hasFocus()) << "the keys go to the grid meanwhile";
    EXPECT_TRUE(ends.empty()) << "hiding it ended nothing";

    grid->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.geometry(), grid->cellRect(5, 4));
    EXPECT_EQ(box.text(), "12") << "with what was typed";
    EXPECT_TRUE(box.hasFocus());

    grid->setFrozenCols(2);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    EXPECT_FALSE(box.isVisible()) << "its column scrolled under the frozen ones";
    grid->horizontalScrollBar()->setValue(0);
    EXPECT_TRUE(box.isVisible());

    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(ends, std::vector{EditEnd::Enter});
    EXPECT_FALSE(host.isActive()) << "the handler left it hidden";
    grid->verticalScrollBar()->setValue(1);
    grid->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(box.isVisible()) << "an ended edit does not come back";
}

TEST_F(WideGrid, OneFocusLossEndsOnceEvenWhileParked)
{
    QLineEdit box;
    CellEditorHost host(*grid, box);
    int ends = 0;
    host.setHandler([&](EditEnd how) {
        ++ends;
        EXPECT_EQ(how, EditEnd::FocusLost);
        host.hide();
    });
    host.open(3, 4);
    other->setFocus();
    other->setFocus();
    grid->setFocus();
    other->setFocus();
    EXPECT_EQ(ends, 1);

    host.open(3, 4);
    grid->verticalScrollBar()->setValue(100);
    other->setFocus();
    EXPECT_EQ(ends, 1) << "a parked editor has no focus to lose";
}

}  // namespace
}  // namespace platform::ui

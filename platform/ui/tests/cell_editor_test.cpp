// The editor laid over a grid cell: where it lies, that it follows the
// grid's scrolling, and that every way of leaving it ends the edit once.
#include "platform/ui/cell_editor.h"
#include "grid_window.h"
#include "platform/ui/screen.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace platform::ui {
namespace {

class CellEditor : public GridWindow {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Build(8, 200, 3, 500));
        host = new CellEditorHost(*grid, box);
        host->setHandler([this](EditEnd how) {
            ends.push_back(how);
            if (onEnd) onEnd();
        });
    }
    QLineEdit box;
    CellEditorHost* host = nullptr;
    std::vector<EditEnd> ends;
    std::function<void()> onEnd;
};

TEST_F(CellEditor, LiesOverTheCellAndFollowsScrolling)
{
    host->open(5, 3);
    EXPECT_TRUE(host->isOpen());
    EXPECT_TRUE(box.hasFocus());
    EXPECT_EQ(grid->row(), 5);
    EXPECT_EQ(grid->col(), 3);
    EXPECT_EQ(box.parentWidget(), grid->viewport());
    EXPECT_EQ(box.geometry(), grid->cellRect(5, 3));
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 3);
    EXPECT_EQ(box.geometry(), grid->cellRect(5, 3)) << "moves with the cell";
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    EXPECT_EQ(box.geometry(), grid->cellRect(5, 3));
    grid->setColWidth(3, 3000);
    EXPECT_EQ(box.geometry().width(), grid->cellRect(5, 3).width()) << "and with its column's width";
    EXPECT_TRUE(ends.empty());
}

TEST_F(CellEditor, EachWayOfLeavingEndsOnce)
{
    host->open(2, 3);
    QTest::keyClick(&box, Qt::Key_Return);
    host->open(2, 3);
    QTest::keyClick(&box, Qt::Key_Escape);
    host->open(2, 3);
    other->setFocus();
    EXPECT_EQ(ends, (std::vector{EditEnd::Enter, EditEnd::Escape, EditEnd::FocusLost}));
}

TEST_F(CellEditor, AHandlerThatTakesTheFocusDoesNotEndTwice)
{
    // As a warning box does: it takes the focus while the handler runs.
    onEnd = [this] { other->setFocus(); };
    host->open(2, 3);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(ends, std::vector{EditEnd::Enter});
    EXPECT_FALSE(host->ending());
}

TEST_F(CellEditor, HiddenEditorEndsNothing)
{
    host->open(2, 3);
    host->hide();
    other->setFocus();
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_TRUE(ends.empty());
}

TEST_F(CellEditor, AListEndsFromItsLineBoxToo)
{
    QComboBox list;
    list.setEditable(true);
    list.addItems({"A-01", "A-02"});
    CellEditorHost listHost(*grid, list);
    std::vector<EditEnd> listEnds;
    listHost.setHandler([&](EditEnd how) { listEnds.push_back(how); });
    listHost.open(4, 3);
    EXPECT_EQ(list.geometry().topLeft(), grid->cellRect(4, 3).topLeft());
    QTest::keyClick(list.lineEdit(), Qt::Key_Return);
    listHost.open(4, 3);
    other->setFocus();
    EXPECT_EQ(listEnds, (std::vector{EditEnd::Enter, EditEnd::FocusLost}));
}

// The drop-down of a list is a window of its own: opening it, from the
// keyboard or with the mouse, and choosing in it keep the edit going.
TEST_F(CellEditor, AListsOwnDropDownEndsNothing)
{
    QComboBox list;
    list.setEditable(true);
    list.addItems({"A-01", "A-02", "A-03"});
    CellEditorHost listHost(*grid, list);
    std::vector<EditEnd> listEnds;
    listHost.setHandler([&](EditEnd how) { listEnds.push_back(how); });
    listHost.open(4, 3);
    QTest::keyClick(list.lineEdit(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.view()->isVisible(); }));
    EXPECT_TRUE(listHost.isOpen());
    const QRect item = list.view()->visualRect(list.model()->index(2, 0));
    QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.view()->isVisible(); }));
    EXPECT_TRUE(listEnds.empty());
    ASSERT_TRUE(listHost.isOpen());
    EXPECT_EQ(list.currentText(), "A-03");
    QTest::keyClick(list.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(listEnds, std::vector{EditEnd::Enter});
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

TEST_F(CellEditor, TheWindowsEnterKeyLeavesTheEditorAlone)
{
    // A window that turns Enter into Tab in its entry boxes.
    KeyPreview preview(&window, [](int, Qt::KeyboardModifiers) { return false; });
    host->open(2, 3);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(ends, std::vector{EditEnd::Enter}) << "Enter reached the editor, not the window's Tab";
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_FALSE(other->hasFocus()) << "elsewhere Enter still moves on";
}

}  // namespace
}  // namespace platform::ui

// The goods-in instruction screen driven as office staff drive it, on both
// databases: a new order typed through the cell editors and saved, the
// value checks of the text editor, which cells open, and a save that the
// database refuses half-way.
#include "instock_fixture.h"
#include "list_print_fixture.h"

#include "platform/test_cases.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "platform/ui/type_ahead_combo.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/frm_iplan.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace goodsin {
namespace {

using namespace stock::testing;
using platform::ui::Button;

// P1 is lot-tracked, P2 (type A) is not, both with shelf 01; P3 lies in
// the free-location warehouse 02.
template <class Param>
class IPlanTest : public ScreenTest<Frm_IPlan, Param> {
protected:
    void SetUp() override
    {
        ScreenTest<Frm_IPlan, Param>::SetUp();
        if (!this->db_) return;
        this->setSettings("DEBUG=1");
        this->db_->exec(partRow("P1", "", "01", "010101", "1"));
        this->db_->exec(partRow("P2", "A", "01", "010102", "0"));
        this->db_->exec(partRow("P3", "", "02", "B1", "0"));
    }
    // Planned lines written directly, as another program leaves them: the
    // rows after the key columns, more naming further columns they give.
    void storeLines(const std::string& rows, const std::string& more = "") const
    {
        this->db_->exec(
            "INSERT INTO t_input (orderno,indexno,orderdate,item_code,item_type,stock_no,cell_no,denotenum,"
            "status,procflag,typeflag,lotno" +
            more + ") VALUES " + rows);
    }
    // An order with one open line of P2 and one of P1 sent to a terminal.
    void storedOrder() const
    {
        this->storeLines(
            "('IN-9',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0',''),"
            "('IN-9',2,'2026-02-01 00:00:00','P1','','01','010101',2,'1','1','0','')");
    }
    Frm_IPlan& openOrder(const std::string& number)
    {
        Frm_IPlan& s = this->open();
        auto* box = this->template control<QComboBox>("cmb_DJ");
        box->setFocus();
        box->setEditText(QString::fromStdString(number));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        return s;
    }
    void openCell(int row, int col)
    {
        this->grid().setFocus();
        this->grid().setCurrentIndex(this->grid().gridModel().index(row - 1, col));
        QTest::keyClick(&this->grid(), Qt::Key_Space);
    }
    // The memo columns k of keys hidden by their kINPUTSHOW setting.
    void hideMemos(const std::string& keys)
    {
        std::string shows = "[INSHOWSET]\r\n";
        for (char k : keys) shows += std::string(1, k) + "INPUTSHOW=1\r\n";
        this->setSettings("DEBUG=1", shows);
    }
    QLineEdit* text() const { return this->template control<QLineEdit>("edt_List"); }
    // The code list opened with Alt+Down, as every list opens, and an item
    // of it clicked.
    void clickInCodeList(int index)
    {
        auto* codes = this->template control<platform::ui::TypeAheadCombo>("cmb_List");
        QTest::keyClick(codes->lineEdit(), Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(codes->isVisible()) << "the editor stays on the cell";
        QAbstractItemView* popup = codes->view();
        QTRY_VERIFY(popup->isVisible());
        const QRect item = popup->visualRect(codes->model()->index(index, 0));
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!popup->isVisible());
    }
    // A line typed into the new-entry row: its code, Enter, its quantity,
    // Enter, and Escape on the supplier that comes next.
    void typeLine(const char* code, const char* qty)
    {
        openCell(this->grid().rows() - 1, kCode);
        auto* codes = this->template control<platform::ui::TypeAheadCombo>("cmb_List");
        ASSERT_TRUE(codes->isVisible());
        QTest::keyClicks(codes->lineEdit(), code);
        QTest::keyClick(codes->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(text()->isVisible()) << "the quantity opens after the code " << code;
        text()->selectAll();
        QTest::keyClicks(text(), qty);
        QTest::keyClick(text(), Qt::Key_Return);
        auto* list = this->template control<QComboBox>("cmb_List1");
        ASSERT_TRUE(list->isVisible()) << "the supplier opens after the quantity";
        QTest::keyClick(list, Qt::Key_Escape);
    }
    // A value typed into a text cell and taken with Enter (or refused);
    // whatever editor Enter opens next is left with Escape.
    void typeText(int row, int col, const char* value)
    {
        openCell(row, col);
        ASSERT_TRUE(text()->isVisible()) << "row " << row << ", column " << col;
        text()->selectAll();
        QTest::keyClicks(text(), value);
        QTest::keyClick(text(), Qt::Key_Return);
        if (QWidget* next = QApplication::focusWidget(); next && next != &this->grid())
            QTest::keyClick(next, Qt::Key_Escape);
    }
    static std::vector<std::string> items(const QComboBox& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i) out.push_back(list.itemText(i).toStdString());
        return out;
    }
    // The grid row of a line's lot.
    int rowOf(const std::string& line, const std::string& lot) const
    {
        for (int r = 1; r < this->grid().rows(); ++r)
            if (this->grid().textMatrix(r, kLine) == line && this->grid().textMatrix(r, kLot) == lot) return r;
        return -1;
    }
};

using IPlan = IPlanTest<Dialect>;

TEST_P(IPlan, ANewOrderTypedThroughTheEditorsIsSavedWithNumbersFromTheDatabase)
{
    // A line of another kind already holds number 1 of the order.
    db_->exec(
        "INSERT INTO t_input (orderno,indexno,item_code,item_type,status,procflag,typeflag,lotno) "
        "VALUES ('IN-1',1,'X','','3','1','1','')");
    openOrder("IN-1");
    EXPECT_EQ(control<QLabel>("Lbl_Status")->text(), "【新規】");
    typeLine("P2", "5");
    typeLine("P1", "3");
    typeLine("P3", "7");
    ASSERT_EQ(grid().rows(), 5) << "three lines and the entry row";
    EXPECT_EQ(grid().textMatrix(1, kType), "A") << "the part's type was taken";
    EXPECT_EQ(grid().textMatrix(2, kExpand), "+") << "P1 is lot-tracked";
    EXPECT_EQ(grid().textMatrix(3, kStock), "02");

    // The terminal flag of the P3 line: "しない".
    openCell(3, kProcWord);
    auto* list = control<QComboBox>("cmb_List1");
    ASSERT_TRUE(list->isVisible());
    list->setCurrentIndex(0);
    list->activated(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(3, kProcWord), "しない");

    ASSERT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());
    // Enter on the flag went on to the entry row's code; F1 works from there.
    ASSERT_TRUE(control<QWidget>("cmb_List")->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_FALSE(control<QPushButton>("SCmd_Confirm")->isEnabled()) << "F1 saved";
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);
    const auto rows = db_->query(
        "SELECT CAST(indexno AS varchar(8)), item_code, item_type, status, procflag, CAST(denotenum AS integer) "
        "FROM t_input WHERE orderno = 'IN-1' AND typeflag = '0' ORDER BY indexno");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"2", "P2", "A", "0", "1", "5"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"3", "P1", "", "0", "1", "3"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"4", "P3", "", "0", "0", "7"}));
    EXPECT_EQ(control<QLabel>("Lbl_Status")->text(), "【修正】") << "reloaded";
    EXPECT_EQ(grid().rows(), 5) << "the three lines and the entry row";
    EXPECT_FALSE(control<QPushButton>("SCmd_Confirm")->isEnabled());
}

TEST_P(IPlan, ARefusedInsertLeavesNothingAndTheGridStillMarked)
{
    refuse("third_line", "INSERT ON t_input", "NEW.indexno = 3");
    openOrder("IN-2");
    typeLine("P2", "1");
    typeLine("P2", "2");
    typeLine("P3", "3");
    boxes_.then(Button::Ok).then(Button::Ok);
    EXPECT_FALSE(screen_->SCmd_Confirm_Click());
    // The database's refusal, then what it means for the save.
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[1].text.rfind("入庫指示の保存に失敗しました。何も保存されていません。", 0), 0u);
    EXPECT_EQ(count("t_input"), "0") << "the first two lines went with the third";
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(kit::RowState(grid(), r), kit::GridRowState::New) << "row " << r;
    EXPECT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());

    db_->exec("DROP TRIGGER third_line" + std::string(db_->dialect() == Dialect::PostgreSQL ? " ON t_input" : ""));
    EXPECT_TRUE(screen_->SCmd_Confirm_Click()) << "the same marks save once the database takes them";
    EXPECT_EQ(count("t_input"), "3");
}

// Every marked line is read before anything is written: a quantity that is
// no number stops the save on its line, and the line before it is not
// written either.
TEST_P(IPlan, AQuantityThatIsNoNumberStopsTheSaveBeforeAnythingIsWritten)
{
    openOrder("IN-2");
    typeLine("P2", "1");
    typeLine("P3", "2");
    grid().setTextMatrix(2, kQty, "2x");
    boxes_.then(Button::Ok);
    EXPECT_FALSE(screen_->SCmd_Confirm_Click());
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().back().text.rfind("入庫指示の保存に失敗しました。何も保存されていません。", 0), 0u);
    EXPECT_EQ(count("t_input"), "0");
    for (int r = 1; r <= 2; ++r) EXPECT_EQ(kit::RowState(grid(), r), kit::GridRowState::New) << "row " << r;
}

TEST_P(IPlan, TheStatusEditorSetsASentLineBack)
{
    storedOrder();
    openOrder("IN-9");
    openCell(2, kStatusWord);
    auto* status = control<QComboBox>("cmb_Status");
    ASSERT_TRUE(status->isVisible());
    ASSERT_EQ(status->count(), 2);
    EXPECT_EQ(status->itemText(0), "0：未処理");
    EXPECT_EQ(status->currentText(), "1：送信済") << "the line's status chosen";
    status->setCurrentIndex(0);
    status->activated(0);
    QTest::keyClick(status, Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(2, kStatusWord), "未処理");
    EXPECT_EQ(kit::RowState(grid(), 2), kit::GridRowState::Changed);
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_EQ(one("SELECT status FROM t_input WHERE orderno = 'IN-9' AND indexno = 2"), "0");
    EXPECT_EQ(one("SELECT status FROM t_input WHERE orderno = 'IN-9' AND indexno = 1"), "0");
}

// Each row of a line keeps its own status: an edit of one lot leaves a
// lot a terminal sent as sent, and the status editor on a lot's row sets
// back that lot alone.
TEST_P(IPlan, EachRowOfALineKeepsItsOwnStatus)
{
    storeLines(
        "('IN-6',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','L1'),"
        "('IN-6',1,'2026-02-01 00:00:00','P2','A','01','010102',6,'1','1','0','L2'),"
        "('IN-6',2,'2026-02-01 00:00:00','P2','A','01','010102',2,'1','1','0','L1'),"
        "('IN-6',2,'2026-02-01 00:00:00','P2','A','01','010102',3,'1','1','0','L2')");
    openOrder("IN-6");
    typeText(rowOf("1", "L1"), kQty, "7");
    openCell(rowOf("2", "L2"), kStatusWord);
    auto* status = control<QComboBox>("cmb_Status");
    ASSERT_TRUE(status->isVisible());
    status->setCurrentIndex(0);
    status->activated(0);
    QTest::keyClick(status, Qt::Key_Return);
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);
    std::vector<std::string> rows;
    for (const auto& r : db_->query("SELECT CAST(indexno AS varchar(4)), lotno, CAST(CAST(denotenum AS integer) AS "
                                    "varchar(8)), status FROM t_input WHERE orderno = 'IN-6' ORDER BY indexno, lotno"))
        rows.push_back(r[0] + ":" + r[1] + ":" + r[2] + ":" + r[3]);
    EXPECT_EQ(rows, (std::vector<std::string>{"1:L1:7:0", "1:L2:6:1", "2:L1:2:1", "2:L2:3:0"}));
}

TEST_P(IPlan, AnOrderIsDeletedOnlyWhileNoLineHasLeftOpen)
{
    storedOrder();
    openOrder("IN-9");
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_DelOrd_Click();
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[0].text, "指定した伝票を削除します、よろしいですか？");
    EXPECT_EQ(boxes_.shown()[1].text, "削除できません。");
    EXPECT_EQ(count("t_input"), "2") << "line 2 is with a terminal";
    EXPECT_EQ(grid().rows(), 4) << "the grid keeps the order";

    db_->exec("UPDATE t_input SET status = '0' WHERE indexno = 2");
    boxes_.then(Button::Yes);
    screen_->SCmd_DelOrd_Click();
    EXPECT_EQ(count("t_input"), "0");
    EXPECT_EQ(grid().rows(), 1) << "only the header row is left";
    EXPECT_FALSE(control<QPushButton>("SCmd_DelOrd")->isEnabled());
}

TEST_P(IPlan, DeletedRowsAreWrittenOnlyWhenStoredAndOpen)
{
    storedOrder();
    openOrder("IN-9");
    typeLine("P3", "1");
    ASSERT_EQ(grid().textMatrix(3, kLine), "3");
    // Meanwhile another office PC stores line 3 of the same order.
    db_->exec(
        "INSERT INTO t_input (orderno,indexno,item_code,item_type,status,procflag,typeflag,lotno) "
        "VALUES ('IN-9',3,'P1','','0','1','0','')");
    grid().clearSelection();
    for (int r : {1, 2, 3}) grid().setSelected(r, true);
    boxes_.then(Button::Yes);
    screen_->SCmd_Del_Click();
    EXPECT_EQ(kit::RowState(grid(), 1), kit::GridRowState::Deleted);
    EXPECT_TRUE(grid().rowHidden(1));
    EXPECT_EQ(kit::RowState(grid(), 2), kit::GridRowState::Unchanged) << "a sent line stays";
    EXPECT_FALSE(grid().rowHidden(2));
    EXPECT_EQ(grid().textMatrix(2, kNo), "1") << "the shown lines numbered again";
    EXPECT_EQ(kit::RowState(grid(), 3), kit::GridRowState::NewDeleted);
    ASSERT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_EQ(firstColumn("SELECT item_code FROM t_input WHERE orderno = 'IN-9' ORDER BY indexno"),
              (std::vector<std::string>{"P1", "P1"}))
        << "line 1 went; the other PC's line 3 was never asked to go";
}

TEST_P(IPlan, ACodeNotInTheListEmptiesTheEntryRowButWarnsOnALine)
{
    storedOrder();
    openOrder("IN-9");
    auto* codes = control<platform::ui::TypeAheadCombo>("cmb_List");
    openCell(3, kCode);
    QTest::keyClicks(codes->lineEdit(), "ZZ");
    QTest::keyClick(codes->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(boxes_.shown().empty()) << "silently on the entry row";
    EXPECT_EQ(grid().textMatrix(3, kCode), "");
    EXPECT_FALSE(codes->isVisible());
    EXPECT_EQ(grid().rows(), 4) << "no line was added";

    boxes_.then(Button::Ok);
    openCell(1, kCode);
    codes->lineEdit()->selectAll();
    QTest::keyClicks(codes->lineEdit(), "ZZ");
    QTest::keyClick(codes->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "部品データが存在していないので、登録してください。");
    EXPECT_EQ(grid().textMatrix(1, kCode), "P2") << "the line keeps its part";
    EXPECT_TRUE(codes->isVisible()) << "the editor is back on the cell";
}

// The code list opens from the keyboard with Alt+Down as every list does,
// and an item clicked there is the line's part, as one typed would be.
TEST_P(IPlan, ACodeChosenWithTheMouseFromTheListOpenedByAltDownIsTaken)
{
    storedOrder();
    openOrder("IN-9");
    auto* codes = control<platform::ui::TypeAheadCombo>("cmb_List");
    const int entry = grid().rows() - 1;
    openCell(entry, kCode);
    ASSERT_TRUE(codes->isVisible());
    QTest::keyClicks(codes->lineEdit(), "P");
    ASSERT_EQ(codes->currentText().left(2), "P1") << "typing completes to the first part";
    const int p2 = codes->findText("P2", Qt::MatchStartsWith);
    ASSERT_GE(p2, 0) << "the list offers P2 as well";
    clickInCodeList(p2);
    ASSERT_TRUE(codes->isVisible());
    QTest::keyClick(codes->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(entry, kCode), "P2") << "the part clicked, not the one typed";
    EXPECT_TRUE(boxes_.shown().empty());
}

// A code picked from the list without typing a key is a change like a
// typed one: the line takes the part the list offered for its own code.
TEST_P(IPlan, ACodeChosenFromTheListWithoutTypingIsKept)
{
    db_->exec(partRow("P21", "", "02", "B2", "0"));
    storedOrder();
    openOrder("IN-9");
    auto* codes = control<platform::ui::TypeAheadCombo>("cmb_List");
    openCell(1, kCode);
    ASSERT_TRUE(codes->isVisible());
    const int p21 = codes->findText("P21", Qt::MatchStartsWith);
    ASSERT_GE(p21, 0) << "the list for the line's P2 offers P21 as well";
    clickInCodeList(p21);
    ASSERT_TRUE(codes->isVisible());
    QTest::keyClick(codes->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(1, kCode), "P21") << "the part chosen, not the line's old one";
    EXPECT_EQ(grid().textMatrix(1, kType), "") << "with its own type";
    EXPECT_EQ(grid().textMatrix(1, kStock), "02") << "and its own warehouse";
    EXPECT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled()) << "the line counts as changed";
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(IPlan, AnEditOfALineHeldAsSeveralRowsWritesEachRowByItself)
{
    // Line 1 (P2, simple) and line 2 (P1, lot-tracked: shown with its sum)
    // each held as two lots.
    storeLines(
        "('IN-5',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','L1','20260301'),"
        "('IN-5',1,'2026-02-01 00:00:00','P2','A','01','010102',6,'0','1','0','L2','20260302'),"
        "('IN-5',2,'2026-02-01 00:00:00','P1','','01','010101',2,'0','1','0','L1','20260303'),"
        "('IN-5',2,'2026-02-01 00:00:00','P1','','01','010101',3,'0','1','0','L2','20260304')",
        ",period");
    openOrder("IN-5");
    ASSERT_EQ(grid().rows(), 6) << "four rows and the entry row";
    const int simpleFurther = rowOf("1", "L2"), trackedHead = rowOf("2", "L1");
    ASSERT_GT(simpleFurther, 0);
    ASSERT_GT(trackedHead, 0);
    EXPECT_EQ(grid().textMatrix(trackedHead, kQty), "5.000") << "the tracked line shows its sum";

    typeText(simpleFurther, kQty, "7");
    EXPECT_EQ(grid().textMatrix(simpleFurther, kQty), "7.000") << "a row showing its own quantity takes one";
    typeText(trackedHead, kQty, "9");
    EXPECT_EQ(grid().textMatrix(trackedHead, kQty), "5.000") << "the sum is no row's own";
    typeText(trackedHead, kMemo1, "M");
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);

    std::vector<std::string> rows;
    for (const auto& r : db_->query("SELECT CAST(indexno AS varchar(4)), lotno, CAST(CAST(denotenum AS integer) AS "
                                    "varchar(8)), period, coalesce(memo1, '') FROM t_input WHERE orderno = 'IN-5' "
                                    "ORDER BY indexno, lotno"))
        rows.push_back(r[0] + ":" + r[1] + ":" + r[2] + ":" + r[3] + ":" + r[4]);
    EXPECT_EQ(rows, (std::vector<std::string>{"1:L1:4:20260301:", "1:L2:7:20260302:", "2:L1:2:20260303:M",
                                              "2:L2:3:20260304:M"}))
        << "each row kept its lot, quantity and expiry; the line's memo went to both of its rows";
}

TEST_P(IPlan, ACellChosenOnAFurtherRowTakesItsSlotWithIt)
{
    storeLines(
        "('IN-5',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','L1','1'),"
        "('IN-5',1,'2026-02-01 00:00:00','P2','A','01','010101',6,'0','1','0','L2','')",
        ",mix_no");
    openOrder("IN-5");
    const int further = rowOf("1", "L2");
    ASSERT_GT(further, 1);
    openCell(further, kCell);
    auto* list = control<QComboBox>("cmb_List1");
    ASSERT_TRUE(list->isVisible());
    const int own = list->findText("010102", Qt::MatchExactly);
    ASSERT_GE(own, 0) << "P2's own cell is offered";
    list->setCurrentIndex(own);
    list->activated(own);
    QTest::keyClick(list, Qt::Key_Return);
    if (QWidget* next = QApplication::focusWidget(); next && next != &grid()) QTest::keyClick(next, Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(further, kMix), "1") << "the slot of P2's own cell";
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    std::vector<std::string> rows;
    for (const auto& r :
         db_->query("SELECT lotno, cell_no, coalesce(mix_no, '') FROM t_input WHERE orderno = 'IN-5' ORDER BY lotno"))
        rows.push_back(r[0] + ":" + r[1] + ":" + r[2]);
    EXPECT_EQ(rows, (std::vector<std::string>{"L1:010102:1", "L2:010102:1"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, IPlan, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// A second session (a terminal) takes line 1 after the screen read the
// order and before the save: the write over it is refused with the box of
// the write, nothing of the save stands, and the order is read again.
struct TakenCase {
    std::string name;
    bool rowDelete;  // else the quantity is edited
    std::string box;
};
WMS_CASE_PRINTS_NAME(TakenCase)

const TakenCase kTakenCases[] = {
    {"AnEdit", false, "データ修正中エラーが発生しました！"},
    {"ARowDelete", true, "データ削除中エラーが発生しました！"},
};

class IPlanTaken : public IPlanTest<std::tuple<Dialect, TakenCase>> {};

TEST_P(IPlanTaken, IsRefusedAndTheOrderReadAgain)
{
    const TakenCase& c = std::get<1>(GetParam());
    storedOrder();
    openOrder("IN-9");
    typeLine("P3", "2");
    if (c.rowDelete) {
        grid().clearSelection();
        grid().setSelected(1, true);
        boxes_.then(Button::Yes);
        screen_->SCmd_Del_Click();
        ASSERT_EQ(kit::RowState(grid(), 1), kit::GridRowState::Deleted);
    } else {
        typeText(1, kQty, "5");
        ASSERT_EQ(kit::RowState(grid(), 1), kit::GridRowState::Changed);
    }
    db_->exec("UPDATE t_input SET status = '1' WHERE orderno = 'IN-9' AND indexno = 1");
    const std::size_t before = boxes_.shown().size();
    boxes_.then(Button::Ok);
    EXPECT_FALSE(screen_->SCmd_Confirm_Click());
    ASSERT_EQ(boxes_.shown().size(), before + 1);
    const std::string shown = boxes_.shown().back().text;
    EXPECT_EQ(shown.rfind(c.box, 0), 0u) << shown;
    EXPECT_NE(shown.find("No.1 P2"), std::string::npos) << shown;
    EXPECT_EQ(count("t_input"), "2") << "the typed line went with the refused write";
    EXPECT_EQ(one("SELECT CAST(CAST(denotenum AS integer) AS varchar(8)) || status FROM t_input WHERE indexno = 1"),
              "41")
        << "the terminal's line as it left it";
    EXPECT_EQ(grid().rows(), 4) << "read again: the two stored lines and the entry row";
    EXPECT_FALSE(grid().rowHidden(1));
    EXPECT_EQ(grid().textMatrix(1, kStatusWord), "送信済");
    EXPECT_FALSE(control<QPushButton>("SCmd_Confirm")->isEnabled());
}

STOCK_CASES_ON_BOTH(IPlanTaken, kTakenCases);

struct TextCase {
    std::string name;
    int col;
    std::string typed;
    std::string message;  // empty: none
    std::string cell;     // the cell afterwards
    std::string editor;   // the editor's text after a refusal
};
WMS_CASE_PRINTS_NAME(TextCase)

const TextCase kTextCases[] = {
    {"QuantityLetters", kQty, "abc", "半角数字を入力してください。", "4.000", "abc"},
    {"QuantityNegative", kQty, "-1", "", "4.000", "0"},
    {"QuantityLargest", kQty, "99999999", "", "99999999.000", ""},
    {"QuantityTooLarge", kQty, "100000000", "入力した数字が大きすぎます！", "4.000", "100000000"},
    {"QuantityEmpty", kQty, "", "", "0", ""},
    {"ExpiryEightDigits", kPeriod, "20240229", "", "2024/02/29", ""},
    {"ExpiryNoDate", kPeriod, "abc", "日付に不正な文字が含まれています！", "", "abc"},
    {"ExpiryNoSuchDay", kPeriod, "20230229", "日付に不正な文字が含まれています！", "", "20230229"},
};

class IPlanText : public IPlanTest<std::tuple<Dialect, TextCase>> {};

TEST_P(IPlanText, ChecksTheTypedValue)
{
    const TextCase& c = std::get<1>(GetParam());
    storedOrder();
    openOrder("IN-9");
    ASSERT_EQ(grid().textMatrix(1, kCode), "P2");
    openCell(1, c.col);
    auto* text = control<QLineEdit>("edt_List");
    ASSERT_TRUE(text->isVisible());
    text->selectAll();
    if (c.typed.empty())
        QTest::keyClick(text, Qt::Key_Delete);
    else
        QTest::keyClicks(text, QString::fromStdString(c.typed));
    if (!c.message.empty()) boxes_.then(Button::Ok);
    QTest::keyClick(text, Qt::Key_Return);
    if (c.message.empty())
        EXPECT_TRUE(boxes_.shown().empty());
    else {
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boxes_.shown()[0].text, c.message);
    }
    EXPECT_EQ(grid().textMatrix(1, c.col), c.cell);
    if (!c.editor.empty()) {
        EXPECT_TRUE(text->isVisible()) << "a refused value keeps the editor on its cell";
        EXPECT_EQ(text->text().toStdString(), c.editor);
    }
    EXPECT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled()) << "an edited line is marked";
}

STOCK_CASES_ON_BOTH(IPlanText, kTextCases);

struct OpenCase {
    std::string name;
    int row;  // 1 open P2 line, 2 P1 line sent to a terminal, 3 the entry row
    int col;
    bool opens;
};
WMS_CASE_PRINTS_NAME(OpenCase)

const OpenCase kOpenCases[] = {
    {"OpenLineCode", 1, kCode, true},     {"OpenLineQuantity", 1, kQty, true},
    {"UntrackedLineLot", 1, kLot, false}, {"OpenLineStatus", 1, kStatusWord, false},
    {"SentLineQuantity", 2, kQty, false}, {"SentLineStatus", 2, kStatusWord, true},
    {"EntryRowCode", 3, kCode, true},     {"EntryRowQuantity", 3, kQty, false},
    {"NameNeverOpens", 1, kName, false},
};

class IPlanOpen : public IPlanTest<std::tuple<Dialect, OpenCase>> {};

TEST_P(IPlanOpen, SpaceOpensOnlyCellsThatMayChange)
{
    const OpenCase& c = std::get<1>(GetParam());
    storedOrder();
    openOrder("IN-9");
    ASSERT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().textMatrix(2, kStatusWord), "送信済");
    openCell(c.row, c.col);
    bool shown = false;
    for (const char* editor : {"cmb_List", "cmb_List1", "edt_List", "cmb_Status"})
        shown = shown || control<QWidget>(editor)->isVisible();
    EXPECT_EQ(shown, c.opens);
}

STOCK_CASES_ON_BOTH(IPlanOpen, kOpenCases);

// Enter on the grid itself moves the current cell and opens nothing.
struct EnterCase {
    std::string name;
    std::string hiddenMemos;  // the kINPUTSHOW keys set to "1"
    int row;                  // 1, 2 the stored lines, 3 the entry row
    int col;
    int nextRow;
    int nextCol;
};
WMS_CASE_PRINTS_NAME(EnterCase)

const EnterCase kEnterCases[] = {
    {"CodeToTheHiddenType", "", 1, kCode, 1, kType},
    {"LotToSupplier", "", 1, kLot, 1, kSupName},
    {"WarehouseToCell", "", 1, kStock, 1, kCell},
    {"ExpiryToTheFirstMemo", "", 1, kPeriod, 1, kMemo1},
    {"ExpiryPastHiddenMemos", "12", 1, kPeriod, 1, kMemo3},
    {"ExpiryWithEveryMemoHidden", "1234", 1, kPeriod, 1, kProcWord},
    {"AShownMemoToTheNextShown", "3", 1, kMemo2, 1, kMemo4},
    {"LastMemoToTheFlag", "", 1, kMemo4, 1, kProcWord},
    {"FlagToStatus", "", 1, kProcWord, 1, kStatusWord},
    {"StatusToTheNextLinesCode", "", 1, kStatusWord, 2, kCode},
    {"StatusOnTheLastRowStays", "", 3, kStatusWord, 3, kStatusWord},
    {"AColumnWithoutAStepGoesToTheNumber", "", 1, kExpand, 1, kNo},
};

class IPlanEnter : public IPlanTest<std::tuple<Dialect, EnterCase>> {};

TEST_P(IPlanEnter, MovesTheCurrentCell)
{
    const EnterCase& c = std::get<1>(GetParam());
    hideMemos(c.hiddenMemos);
    storedOrder();
    openOrder("IN-9");
    ASSERT_EQ(grid().rows(), 4);
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(c.row - 1, c.col));
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_EQ(grid().row(), c.nextRow);
    EXPECT_EQ(grid().col(), c.nextCol);
    for (const char* editor : {"cmb_List", "cmb_List1", "edt_List", "cmb_Status"})
        EXPECT_FALSE(control<QWidget>(editor)->isVisible()) << editor;
    EXPECT_TRUE(grid().hasFocus());
    if (c.nextCol == kCode) {
        EXPECT_EQ(grid().horizontalScrollBar()->value(), 0) << "back at the code, fully left";
    }
}

STOCK_CASES_ON_BOTH(IPlanEnter, kEnterCases);

// Unsaved changes on a loaded order, then another order asked for with
// Enter in the order box, or the Search button: the question, and what
// each answer keeps.
struct UnsavedCase {
    std::string name;
    bool search;  // else order IN-7 is typed into the box
    Button answer;
    std::string storedQty;  // line 1 of IN-9 afterwards
    std::string loaded;     // the order the grid holds
    bool stillMarked;
};
WMS_CASE_PRINTS_NAME(UnsavedCase)

const UnsavedCase kUnsavedCases[] = {
    {"AnotherOrderYesSavesAndStays", false, Button::Yes, "5", "IN-9", false},
    {"AnotherOrderNoDropsTheEdit", false, Button::No, "4", "IN-7", false},
    {"AnotherOrderCancelKeepsEverything", false, Button::Cancel, "4", "IN-9", true},
    {"SearchYesSavesAndReads", true, Button::Yes, "5", "IN-9", false},
    {"SearchNoReadsWithoutSaving", true, Button::No, "4", "IN-9", false},
    {"SearchCancelKeepsTheEdit", true, Button::Cancel, "4", "IN-9", true},
};

class IPlanUnsaved : public IPlanTest<std::tuple<Dialect, UnsavedCase>> {};

TEST_P(IPlanUnsaved, AsksBeforeTheGridIsRead)
{
    const UnsavedCase& c = std::get<1>(GetParam());
    storedOrder();
    storeLines(
        "('IN-7',1,'2026-03-01 00:00:00','P2','A','01','010102',1,'0','1',"
        "'0','')");
    openOrder("IN-9");
    typeText(1, kQty, "5");
    ASSERT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());
    boxes_.then(c.answer);
    auto* box = control<QComboBox>("cmb_DJ");
    if (c.search) {
        QTest::mouseClick(control<QPushButton>("Cmd_Search"), Qt::LeftButton);
    } else {
        box->setFocus();
        box->setEditText("IN-7");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "変更のデータが保存されていません。保存しますか？");
    EXPECT_EQ(one("SELECT CAST(CAST(denotenum AS integer) AS varchar(8)) FROM t_input WHERE orderno = 'IN-9' AND "
                  "indexno = 1"),
              c.storedQty);
    EXPECT_EQ(screen_->LoadedOrderNo(), c.loaded);
    EXPECT_EQ(box->currentText().toStdString(), c.loaded);
    EXPECT_EQ(control<QPushButton>("SCmd_Confirm")->isEnabled(), c.stillMarked);
    EXPECT_EQ(kit::RowState(grid(), 1) == kit::GridRowState::Changed, c.stillMarked);
    if (c.stillMarked) {
        EXPECT_EQ(grid().textMatrix(1, kQty), "5.000") << "the edit is still on the grid";
    }
    if (c.answer == Button::Cancel && !c.search) {
        EXPECT_EQ(box->currentIndex(), box->findText("IN-9")) << "the loaded order chosen in the list again";
    }
    EXPECT_TRUE(control<QPushButton>("Cmd_Search")->isEnabled());
}

STOCK_CASES_ON_BOTH(IPlanUnsaved, kUnsavedCases);

// The list editors of a line: what each offers and what a choice writes.
// Line 1 is P2 on the flat shelf 01 with supplier S1 and reason 101, line 2
// P3 in the free-location warehouse 02; 04 has 02's rules, 03 has not.
struct ListCase {
    std::string name;
    int row;
    int col;
    std::string choose;
    std::vector<std::string> offered;
    std::vector<std::pair<int, std::string>> cells;
};
WMS_CASE_PRINTS_NAME(ListCase)

const ListCase kListCases[] = {
    {"SupplierChosen",
     1,
     kSupName,
     "S2：仕入先二",
     {"", "S1：仕入先一", "S2：仕入先二"},
     {{kSupCode, "S2"}, {kSupName, "仕入先二"}}},
    {"SupplierEmptied", 1, kSupName, "", {"", "S1：仕入先一", "S2：仕入先二"}, {{kSupCode, ""}, {kSupName, ""}}},
    {"GoodsInReasonChosen",
     1,
     kReasonName,
     "102：理由二",
     {"", "101：理由一", "102：理由二", "（入庫の作業理由：コードが1で始まる理由だけです）"},
     {{kReasonCode, "102"}, {kReasonName, "理由二"}}},
    {"WarehouseWithTheSameRules", 2, kStock, "04", {"02", "04"}, {{kStock, "04"}, {kKind, "部品"}, {kCell, "B1"}}},
};

class IPlanLists : public IPlanTest<std::tuple<Dialect, ListCase>> {};

TEST_P(IPlanLists, OfferTheirItemsAndWriteTheChoice)
{
    const ListCase& c = std::get<1>(GetParam());
    db_->exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先一'), ('S2', '仕入先二')");
    db_->exec("INSERT INTO t_reason (code, name) VALUES ('101', '理由一'), ('102', '理由二'), ('201', '出庫理由')");
    db_->exec("INSERT INTO t_stock (stockno,name,type,cellflag,mixflag,flag1) VALUES ('04','普通二','2','1','1','0')");
    storeLines(
        "('IN-4',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','','S1','101'),"
        "('IN-4',2,'2026-02-01 00:00:00','P3','','02','B1',2,'0','1','0','','','')",
        ",supply_code,reason_code");
    openOrder("IN-4");
    ASSERT_EQ(grid().rows(), 4);
    openCell(c.row, c.col);
    auto* list = control<QComboBox>("cmb_List1");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(items(*list), c.offered);
    const int at = list->findText(QString::fromStdString(c.choose), Qt::MatchExactly);
    ASSERT_GE(at, 0);
    list->setCurrentIndex(at);
    list->activated(at);
    QTest::keyClick(list, Qt::Key_Return);
    for (const auto& [col, text] : c.cells) EXPECT_EQ(grid().textMatrix(c.row, col), text) << "column " << col;
    EXPECT_EQ(kit::RowState(grid(), c.row), kit::GridRowState::Changed);
}

STOCK_CASES_ON_BOTH(IPlanLists, kListCases);

// The reason list says under its reasons which ones it holds, and with no
// goods-in reason registered which ones to register; the note is no choice.
TEST_P(IPlan, TheReasonListSaysWhichReasonsItHolds)
{
    db_->exec("INSERT INTO t_reason (code, name) VALUES ('201', '出庫理由')");
    storeLines("('IN-4',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','','S1','201')",
               ",supply_code,reason_code");
    openOrder("IN-4");
    openCell(1, kReasonName);
    auto* list = control<QComboBox>("cmb_List1");
    ASSERT_TRUE(list->isVisible());
    const std::string none = "（入庫の作業理由がありません。作業理由マスタにコードが1で始まる理由を登録してください）";
    EXPECT_EQ(items(*list), (std::vector<std::string>{"", none}));
    const auto* model = qobject_cast<const QStandardItemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(1)->isEnabled()) << "the note is not a reason to choose";
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_NE(list->currentIndex(), 1);
    QTest::keyClick(list, Qt::Key_Escape);
}

// Where a warehouse takes one part per cell, the cell list of a row leaves
// out the cells every other row of the screen holds there, a deleted row
// too; where parts mix it does not.
struct CellCase {
    std::string name;
    std::string mixflag;
    bool secondDeleted;
    std::vector<std::string> offered;
};
WMS_CASE_PRINTS_NAME(CellCase)

const CellCase kCellCases[] = {
    {"OnePartPerCell", "0", false, {"C1", "C3"}},
    {"OnePartPerCellADeletedRowToo", "0", true, {"C1", "C3"}},
    {"PartsMix", "1", false, {"C1", "C2", "C3"}},
};

class IPlanCells : public IPlanTest<std::tuple<Dialect, CellCase>> {};

TEST_P(IPlanCells, LeaveOutTheCellsOfOtherRows)
{
    const CellCase& c = std::get<1>(GetParam());
    db_->exec("INSERT INTO t_stock (stockno,name,type,cellflag,mixflag,flag1) VALUES ('05','空棚','2','1','" +
              c.mixflag + "','0')");
    db_->exec("INSERT INTO t_total (stock_no,cellno,mixno) VALUES ('05','C1','1'),('05','C2','1'),('05','C3','1')");
    db_->exec(partRow("P5", "", "05", "C1", "0"));
    storeLines(
        "('IN-3',1,'2026-02-01 00:00:00','P5','','05','C1',1,'0','1','0',''),"
        "('IN-3',2,'2026-02-01 00:00:00','P5','','05','C2',1,'0','1','0','')");
    openOrder("IN-3");
    ASSERT_EQ(grid().rows(), 4);
    if (c.secondDeleted) {
        grid().clearSelection();
        grid().setSelected(2, true);
        boxes_.then(Button::Yes);
        screen_->SCmd_Del_Click();
        ASSERT_TRUE(grid().rowHidden(2));
    }
    openCell(1, kCell);
    auto* list = control<QComboBox>("cmb_List1");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(items(*list), c.offered);
    EXPECT_EQ(list->currentText().toStdString(), "C1") << "the row's own cell chosen";
}

STOCK_CASES_ON_BOTH(IPlanCells, kCellCases);

// A lot number that the line already recorded is refused; the same number
// on another line, or a new one, is taken.
struct LotCase {
    std::string name;
    int row;  // lines 1 and 2 of P1, lot-tracked; line 1 recorded LOT-A
    std::string typed;
    bool refused;
};
WMS_CASE_PRINTS_NAME(LotCase)

const LotCase kLotCases[] = {
    {"ALotTheLineRecorded", 1, "LOT-A", true},
    {"TheSameLotOnAnotherLine", 2, "LOT-A", false},
    {"ANewLot", 1, "LOT-B", false},
};

class IPlanLots : public IPlanTest<std::tuple<Dialect, LotCase>> {};

TEST_P(IPlanLots, RefuseOnlyALotTheLineRecorded)
{
    const LotCase& c = std::get<1>(GetParam());
    storeLines(
        "('IN-2',1,'2026-02-01 00:00:00','P1','','01','010101',3,'0','1','0',''),"
        "('IN-2',2,'2026-02-01 00:00:00','P1','','01','010101',4,'0','1','0','')");
    db_->exec(
        "INSERT INTO t_input_detail (orderno,indexno,subindex,item_code,item_type,stock_no,cell_no,lotno,"
        "denotenum,realnum,status,typeflag) VALUES ('IN-2',1,1,'P1','','01','010101','LOT-A',3,0,'0','0')");
    openOrder("IN-2");
    ASSERT_EQ(grid().rows(), 4);
    if (c.refused) boxes_.then(Button::Ok);
    openCell(c.row, kLot);
    ASSERT_TRUE(text()->isVisible());
    QTest::keyClicks(text(), QString::fromStdString(c.typed));
    QTest::keyClick(text(), Qt::Key_Return);
    if (c.refused) {
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_EQ(boxes_.shown()[0].text, "指定のロットNoはすでに存在しています！");
        EXPECT_TRUE(text()->isVisible()) << "the editor stays on the cell";
        EXPECT_EQ(grid().textMatrix(c.row, kLot), "");
    } else {
        EXPECT_TRUE(boxes_.shown().empty());
        EXPECT_EQ(grid().textMatrix(c.row, kLot), c.typed);
    }
}

STOCK_CASES_ON_BOTH(IPlanLots, kLotCases);

// The editor chain after the memo columns: a line on the flat shelf 01
// keeps its terminal flag and goes on to the next line's code, a line in
// warehouse 02 goes on to its flag.
struct ChainCase {
    std::string name;
    std::string hiddenMemos;
    int row;  // 1 P2 on the flat shelf, 2 P3 in 02, 3 the entry row
    int col;
    bool space;  // opened with Space alone, else a value typed and Enter
    int nextRow;
    int nextCol;
    std::string editor;
};
WMS_CASE_PRINTS_NAME(ChainCase)

const ChainCase kChainCases[] = {
    {"LastMemoOnAFlatShelfToTheNextLine", "", 1, kMemo4, false, 2, kCode, "cmb_List"},
    {"LastMemoElsewhereToTheFlag", "", 2, kMemo4, false, 2, kProcWord, "cmb_List1"},
    {"AMemoBeforeHiddenOnesOnAFlatShelf", "4", 1, kMemo3, false, 2, kCode, "cmb_List"},
    {"ExpiryWithoutMemosOnAFlatShelf", "1234", 1, kPeriod, false, 2, kCode, "cmb_List"},
    {"ExpiryWithoutMemosElsewhere", "1234", 2, kPeriod, false, 2, kProcWord, "cmb_List1"},
    {"TheFlagOfAFlatShelfOpensTheNextCell", "", 1, kProcWord, true, 2, kCode, "cmb_List"},
    {"TheFlagElsewhereOpens", "", 2, kProcWord, true, 2, kProcWord, "cmb_List1"},
};

class IPlanChain : public IPlanTest<std::tuple<Dialect, ChainCase>> {};

TEST_P(IPlanChain, GoesOnByTheLinesWarehouse)
{
    const ChainCase& c = std::get<1>(GetParam());
    hideMemos(c.hiddenMemos);
    storeLines(
        "('IN-8',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0',''),"
        "('IN-8',2,'2026-02-01 00:00:00','P3','','02','B1',2,'0','1','0','')");
    openOrder("IN-8");
    ASSERT_EQ(grid().rows(), 4);
    openCell(c.row, c.col);
    if (!c.space) {
        ASSERT_TRUE(text()->isVisible());
        QTest::keyClicks(text(), c.col == kPeriod ? "20260401" : "m");
        QTest::keyClick(text(), Qt::Key_Return);
    }
    EXPECT_EQ(grid().row(), c.nextRow);
    EXPECT_EQ(grid().col(), c.nextCol);
    EXPECT_TRUE(control<QWidget>(c.editor.c_str())->isVisible()) << c.editor;
}

STOCK_CASES_ON_BOTH(IPlanChain, kChainCases);

// Closed by the window's close box, as a maximised child of the main
// window: the same question as the exit button; Yes saves the typed line
// and closes, Cancel keeps the screen and the line.
TEST_P(IPlan, TheCloseBoxAsksBeforeUnsavedLinesAreDropped)
{
    storedOrder();
    openOrder("IN-9");
    typeLine("P3", "2");
    ASSERT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());
    QMdiArea area;
    const QPointer<Frm_IPlan> screen = screen_.get();
    QMdiSubWindow* child = asChildWindow(area);
    boxes_.then(Button::Cancel);
    EXPECT_FALSE(child->close());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kit::kUnsavedQuestion});
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(kit::Control<QPushButton>(*screen, "SCmd_Confirm")->isEnabled());
    EXPECT_EQ(count("t_input WHERE orderno = 'IN-9'"), "2");
    boxes_.then(Button::Yes);
    EXPECT_TRUE(child->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(count("t_input WHERE orderno = 'IN-9'"), "3") << "Yes saved the line, then closed";
}

// A memo longer than its column is refused by the save with the box that
// names it, on both databases alike, and nothing of the save stands.
TEST_P(IPlan, AMemoLongerThanItsColumnIsRefusedByTheSave)
{
    openOrder("IN-3");
    typeLine("P2", "1");
    typeText(1, kMemo1, std::string(95, 'M').c_str());
    ASSERT_EQ(grid().textMatrix(1, kMemo1), std::string(95, 'M'));
    boxes_.then(Button::Ok).then(Button::Ok);
    EXPECT_FALSE(screen_->SCmd_Confirm_Click());
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(boxTexts()[0], "「t_input.memo1」が長すぎます（95バイト、最大64バイト）。短くしてから保存してください。");
    EXPECT_EQ(boxTexts()[1].rfind("入庫指示の保存に失敗しました。何も保存されていません。", 0), 0u);
    EXPECT_EQ(count("t_input"), "0");
    EXPECT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled()) << "the line is still marked";
}

// An order number that is not all single-byte is refused at Enter: it
// never becomes the loaded order, so no line can be saved under it, and
// the order typed after it is the one the lines go to.
TEST_P(IPlan, ADoubleByteOrderNumberIsRefusedAndNeverSavedUnder)
{
    storedOrder();
    boxes_.then(Button::Ok);
    openOrder("伝票１");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"半角文字だけを入力してください。"});
    EXPECT_EQ(screen_->LoadedOrderNo(), "");
    EXPECT_EQ(control<QLabel>("Lbl_Status")->text(), "") << "no new order was opened";
    EXPECT_EQ(grid().rows(), 1) << "no entry row to type a line into";
    auto* box = control<QComboBox>("cmb_DJ");
    box->setFocus();
    box->setEditText("IN-9");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(screen_->LoadedOrderNo(), "IN-9");
    EXPECT_EQ(control<QLabel>("Lbl_Status")->text(), "【修正】");
    typeLine("P3", "2");
    EXPECT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_EQ(box->currentText(), "IN-9");
    EXPECT_EQ(count("t_input WHERE orderno = '伝票１'"), "0");
    EXPECT_EQ(count("t_input WHERE orderno = 'IN-9'"), "3");
    EXPECT_EQ(boxTexts().size(), 1u) << "the refusal was shown once";
}

// ---------------------------------------------------------------------------
// The lists through the recording stand-in engine in the program's folder.

class IPlanPrints : public goodslines::testing::ListPrintTest<IPlan> {
protected:
    void SetUp() override
    {
        ListPrintTest::SetUp();
        if (!db_) return;
        loadEngine({"request.fmt", "plan.fmt"});
        setSettings("DEBUG=1", "1INPUTMEMO=備考甲\r\n2INPUTMEMO=備考乙\r\n3INPUTMEMO=備考丙\r\n4INPUTMEMO=備考丁\r\n"
                               "[Format]\r\nInputRequestList=request.fmt\r\nInputPlanStock=plan.fmt\r\n");
    }
};

// Both open lines of the order, methods 1 then 0, one job; the head quoted
// plainly, the fields through QuotePrintField: the blank after the odd
// double-byte "未作業" and name, none after a two-character name or the
// single-byte codes and memo.
TEST_P(IPlanPrints, TheInstructionListIsOneJobOfTheOpenLinesOfTheOrder)
{
    storedOrder();
    db_->exec("INSERT INTO t_supply (code,name) VALUES ('S1','甲乙')");
    db_->exec("UPDATE t_input SET supply_code = 'S1', memo1 = 'ABC', lotno = 'L7', groupno = 'G1' WHERE indexno = 1");
    storeLines("('IN-9',3,'2026-02-01 00:00:00','P3','','02','B1',1,'3','1','0','')");
    openOrder("IN-9");
    ASSERT_TRUE(enabled("SCmd_Print"));
    boxes_.then(Button::Yes);
    const std::vector<std::string> c = press(Qt::Key_F4);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"リストを印刷します、よろしいですか？"});
    const std::vector<std::string> expected{
        formatCall("request.fmt"),
        "YvSetPrintHeadData \"\"IN-9\",\"備考甲\",\"備考乙\",\"備考丙\",\"備考丁\"\"",
        "YvSetPrintData \"\"01\",\"010102\",\"P2\",\"A\",\"名P2 \",\"4.000\",\"ABC\",\"未作業 \",\"甲乙\",\"S1\","
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"1\",\"\",\"G1\",\"20260201\",\"L7\"\", 1",
        "YvSetPrintData \"\"01\",\"010101\",\"P1\",\"\",\"名P1 \",\"2.000\",\"\",\"未作業 \",\"\",\"\","
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"2\",\"\",\"\",\"20260201\",\"\"\", 0",
        "YvPrintLabel",
    };
    EXPECT_EQ(c, expected) << "line 3 is finished";
    EXPECT_TRUE(enabled("SCmd_Print"));
}

// An order without open lines: the warning, no question, nothing printed.
// A missing format: its warning with the path, nothing printed, and the
// button on again so that the list can be printed once the format is back.
TEST_P(IPlanPrints, NoOpenLineOrAMissingFormatPrintsNothingAndKeepsTheButton)
{
    storeLines("('IN-9',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'3','1','0','')");
    openOrder("IN-9");
    boxes_.then(Button::Ok);
    EXPECT_TRUE(press(Qt::Key_F4).empty());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"印刷対象データがありません！"});
    db_->exec("UPDATE t_input SET status = '0'");
    std::filesystem::remove(root_.rft() / "request.fmt");
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_TRUE(press(Qt::Key_F4).empty());
    EXPECT_EQ(boxTexts().back(), "フォーマットファイルが存在しません！\r" + (root_.rft() / "request.fmt").string() +
                                     "\r[Format] InputRequestList=request.fmt");
    EXPECT_TRUE(enabled("SCmd_Print"));
    std::ofstream(root_.rft() / "request.fmt") << "format";
    boxes_.then(Button::Yes);
    QTest::mouseClick(control<QPushButton>("SCmd_Print"), Qt::LeftButton);
    EXPECT_EQ(newCalls().back(), "YvPrintLabel");
}

// Eleven warehouses: all of them in the head, the first ten and the total
// in each order's record; the button stands without a loaded order.
TEST_P(IPlanPrints, TheSummaryHeadsEveryWarehouseAndCountsTheFirstTen)
{
    for (int n = 4; n <= 11; ++n) {
        const std::string no = (n < 10 ? "0" : "") + std::to_string(n);
        db_->exec("INSERT INTO t_stock (stockno,name,type,maxbank,maxbay,maxlevel,maxmix,cellflag,mixflag,flag1) "
                  "VALUES ('" + no + "','倉" + no + "','2',0,0,0,0,'1','1','0')");
    }
    storedOrder();
    storeLines("('IN-8',1,'2026-02-01 00:00:00','P3','','02','B1',1,'0','1','0',''),"
               "('IN-8',2,'2026-02-01 00:00:00','P3','','11','B1',1,'3','1','0','')");
    open();
    ASSERT_TRUE(enabled("Scmd_IPlanPrt"));
    EXPECT_FALSE(enabled("SCmd_Print")) << "no order loaded";
    boxes_.then(Button::Yes);
    const std::vector<std::string> expected{
        formatCall("plan.fmt"),
        "YvSetPrintHeadData \"\"01\",\"02\",\"03\",\"04\",\"05\",\"06\",\"07\",\"08\",\"09\",\"10\",\"11\"\"",
        "YvSetPrintData \"\"IN-8\",\"0\",\"1\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"2\"\", 1",
        "YvSetPrintData \"\"IN-9\",\"2\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"2\"\", 0",
        "YvPrintLabel",
    };
    EXPECT_EQ(press(Qt::Key_F8), expected);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"リストを印刷します、よろしいですか？"});
}

// No order: the head alone and no job; No to the question: no call.
TEST_P(IPlanPrints, AnEmptySummaryStartsNoJob)
{
    open();
    boxes_.then(Button::No);
    EXPECT_TRUE(press(Qt::Key_F8).empty());
    boxes_.then(Button::Yes);
    QTest::mouseClick(control<QPushButton>("Scmd_IPlanPrt"), Qt::LeftButton);
    EXPECT_EQ(newCalls(), (std::vector<std::string>{formatCall("plan.fmt"),
                                                    "YvSetPrintHeadData \"\"01\",\"02\",\"03\"\""}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, IPlanPrints, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// ---------------------------------------------------------------------------
// The item labels handed to the label suite's back-printing folder: the
// suite's settings file found whatever its case, the file in CP932 with
// CR LF, appearing whole under its final name.

class IPlanHandoff : public IPlan {
protected:
    void SetUp() override
    {
        IPlan::SetUp();
        if (!db_) return;
        suite_ = root_.exe().parent_path() / "Marquill";
        data_ = root_.exe().parent_path() / "bpdata";
        std::filesystem::create_directories(suite_);
        std::filesystem::create_directories(data_);
        std::filesystem::create_directories(root_.rft());
        std::ofstream(suite_ / "MARQUILL.INI") << "[BackPrinting]\r\nDATADIR=" << data_.string() << "\r\n";
        std::ofstream(root_.rft() / "item.fmt") << "format";
        setSettings("DEBUG=1", "[PATH]\r\nMARQUILL=" + suite_.string() + "\r\n[Format]\r\nInputLabel=item.fmt\r\n");
    }
    // F5 with the question answered Yes, unless answers are queued.
    void handOff()
    {
        if (boxes_.pending() == 0) boxes_.then(Button::Yes);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &grid(), Qt::Key_F5);
    }
    // The files of the data folder, by name.
    std::vector<std::filesystem::path> files() const
    {
        std::vector<std::filesystem::path> all;
        for (const auto& e : std::filesystem::directory_iterator(data_)) all.push_back(e.path());
        std::sort(all.begin(), all.end());
        return all;
    }
    // A file's lines, read back from CP932, without their CR LF.
    static std::vector<std::string> linesOf(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t end; (end = bytes.find("\r\n", from)) != std::string::npos; from = end + 2)
            lines.push_back(platform::text::utf8(bytes.substr(from, end - from)));
        EXPECT_EQ(from, bytes.size()) << "every line ends with CR LF";
        return lines;
    }
    static std::vector<std::string> fieldsOf(const std::string& line)
    {
        std::vector<std::string> f;
        std::size_t from = 0;
        for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
            f.push_back(line.substr(from, comma - from));
        f.push_back(line.substr(from));
        return f;
    }
    std::filesystem::path suite_, data_;
};

// The unprocessed line of the order, one per label: 55 values and "1";
// a comma or a line break in a value shifts nothing; a missing format is
// said and the file written all the same, which the watcher sees appear
// once under its final name, never written there.
TEST_P(IPlanHandoff, OneLinePerUnprocessedLineBetweenTheFormatAndTheFeed)
{
    storedOrder();
    db_->exec("INSERT INTO t_supply (code,name,address) VALUES ('S1','甲乙','東京,港区')");
    db_->exec("UPDATE t_input SET supply_code = 'S1', memo1 = 'a\r\n_@feed', lotno = 'L7' WHERE indexno = 1");
    std::filesystem::remove(root_.rft() / "item.fmt");
    clock_.set(platform::makeLocalTime(2026, 2, 3, 9, 5, 7));
    openOrder("IN-9");
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, data_.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    boxes_.then(Button::Yes).then(Button::Ok);
    handOff();
    const std::string format = (root_.rft() / "item.fmt").string();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"ラベルを発行します、よろしいですか？",
                                                    "ファイル【" + format + "】が見つかりません。"}));
    const std::vector<std::filesystem::path> written = files();
    ASSERT_EQ(written.size(), 1u) << "no temporary file is left";
    const std::string name = written[0].filename().string();
    EXPECT_EQ(name, "090507.csv");
    // The final name is made once, and nothing is written under it.
    std::map<std::string, std::vector<std::uint32_t>> events;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(at);
            events[e->len ? e->name : ""].push_back(e->mask);
            at += sizeof(inotify_event) + e->len;
        }
    close(watch);
    EXPECT_EQ(events[name], std::vector<std::uint32_t>{IN_CREATE});
    const std::vector<std::string> lines = linesOf(written[0]);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "_@" + format);
    EXPECT_EQ(lines[2], "_@feed");
    const std::vector<std::string> f = fieldsOf(lines[1]);
    ASSERT_EQ(f.size(), 56u) << lines[1];
    // The query's columns counted from 1, the label mark after them.
    const std::pair<std::size_t, const char*> expected[] = {
        {3, "A"},       {4, "名P2"}, {20, "甲乙"}, {23, "東京，港区"},     {38, "010102"},      {42, "P2"},
        {43, "IN-9"},   {44, "S1"},  {48, "L7"},   {50, "a  _@feed"}, {55, "01-01-01-02"}, {56, "1"},
    };
    for (const auto& [column, value] : expected) EXPECT_EQ(f[column - 1], value) << "column " << column;
}

// A clock at 9:05:07 for its first two readings, a second later after.
class SecondLaterClock : public platform::Clock {
public:
    platform::LocalTime now() const override
    {
        return platform::makeLocalTime(2026, 2, 3, 9, 5, readings_++ < 2 ? 7 : 8);
    }

private:
    mutable int readings_ = 0;
};

// Two hand-offs within one second give two files, the second named by the
// next second; an order without unprocessed lines the format and the feed
// alone.
TEST_P(IPlanHandoff, TwoHandOffsWithinASecondGiveTwoWholeFiles)
{
    storedOrder();
    openOrder("IN-9");
    SecondLaterClock clock;
    frame::program().clock = &clock;
    handOff();
    db_->exec("UPDATE t_input SET status = '3'");
    handOff();
    frame::program().clock = &clock_;
    const std::vector<std::filesystem::path> written = files();
    ASSERT_EQ(written.size(), 2u) << ::testing::PrintToString(boxTexts());
    EXPECT_EQ(written[0].filename(), "090507.csv");
    EXPECT_EQ(written[1].filename(), "090508.csv");
    EXPECT_EQ(linesOf(written[0]).size(), 3u);
    EXPECT_EQ(linesOf(written[1]), (std::vector<std::string>{"_@" + (root_.rft() / "item.fmt").string(), "_@feed"}));
    EXPECT_EQ(boxes_.unexpected(), 0);
}

// A missing settings file or data folder: its error box and no file.
TEST_P(IPlanHandoff, AMissingSettingsFileOrFolderHandsNothingOff)
{
    storedOrder();
    openOrder("IN-9");
    std::filesystem::remove_all(data_);
    boxes_.then(Button::Yes).then(Button::Ok);
    handOff();
    EXPECT_EQ(boxTexts().back(), "フォルダ【" + data_.string() + "】は利用できません。");
    std::filesystem::remove(suite_ / "MARQUILL.INI");
    boxes_.then(Button::Yes).then(Button::Ok);
    handOff();
    EXPECT_EQ(boxTexts().back(), "ファイル【" + (suite_ / "Marquill.ini").string() + "】が見つかりません。");
    EXPECT_FALSE(std::filesystem::exists(data_));
    EXPECT_EQ(boxes_.unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, IPlanHandoff, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace goodsin

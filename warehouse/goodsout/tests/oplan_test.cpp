// The goods-out instruction screen driven as office staff drive it, on both
// databases: a new order typed through the cell editors and saved, lines
// corrected and set back, split lines whose rows keep their own lots, line
// and order deletion with their allocations, a terminal or a second office
// PC writing meanwhile, and a save the database refuses half-way.
#include "instock_fixture.h"
#include "list_print_fixture.h"

#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "platform/ui/type_ahead_combo.h"
#include "../case_labels.h"
#include "warehouse/goodsout/frm_oplan.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QStandardItemModel>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace goodsout {
namespace {

using namespace stock::testing;
using platform::ui::Button;

// P1 is lot-tracked with lots L1 and L2 in stock, P2 (type A) is not, both
// with shelf 01; P3 lies in the ordinary warehouse 02; each has stock there. Destination D1 and
// work reason 201.
template <class Param>
class OPlanTest : public ScreenTest<Frm_OPlan, Param> {
protected:
    void SetUp() override
    {
        ScreenTest<Frm_OPlan, Param>::SetUp();
        if (!this->db_) return;
        this->setSettings("DEBUG=1", "TXT_DEST=出荷先\r\nGROUPNO=グループ\r\n");
        this->db_->exec(partRow("P1", "", "01", "010101", "1"));
        this->db_->exec(partRow("P2", "A", "01", "010102", "0"));
        this->db_->exec(partRow("P3", "", "02", "B1", "0"));
        // Oldest lot first in every warehouse.
        this->db_->exec("UPDATE t_stock SET fifoflag = '0'");
        this->db_->exec(detailRow("01", "010102", "P2", "A", "", "50"));
        this->db_->exec(detailRow("02", "B1", "P3", "", "", "50"));
        this->db_->exec(detailRow("01", "010101", "P1", "", "L1", "20"));
        this->db_->exec(detailRow("01", "010103", "P1", "", "L2", "20"));
        this->db_->exec("INSERT INTO t_dest (code, name) VALUES ('D1', '出荷先一'), ('D2', '出荷先二')");
        this->db_->exec("INSERT INTO t_reason (code, name) VALUES ('201', '出庫'), ('101', '入庫')");
    }
    // Planned lines written directly, as another program leaves them.
    void storeLines(const std::string& rows) const
    {
        this->db_->exec(
            "INSERT INTO t_output (orderno,indexno,orderdate,item_code,item_type,stock_no,cell_no,denotenum,"
            "status,procflag,typeflag,lotno,dest_code) VALUES " +
            rows);
    }
    // An order with one open line of P2 and one of P3 sent to a terminal.
    void storedOrder() const
    {
        storeLines(
            "('OUT-9',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','','D1'),"
            "('OUT-9',2,'2026-02-01 00:00:00','P3','','02','B1',2,'1','1','0','','D1')");
    }
    Frm_OPlan& openOrder(const std::string& number)
    {
        Frm_OPlan& s = this->open();
        auto* box = this->template control<QComboBox>("cmb_DJ");
        box->setFocus();
        box->setEditText(QString::fromStdString(number));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        return s;
    }
    // F9 on a freshly read order: every lot-tracked line shows its rows.
    void showAllLots()
    {
        this->grid().setFocus();
        QTest::keyClick(&this->grid(), Qt::Key_F9);
    }
    void openCell(int row, int col)
    {
        this->grid().setFocus();
        this->grid().setCurrentIndex(this->grid().gridModel().index(row - 1, col));
        QTest::keyClick(&this->grid(), Qt::Key_Space);
    }
    QLineEdit* text() const { return this->template control<QLineEdit>("edt_List"); }
    platform::ui::TypeAheadCombo* codes() const
    {
        return this->template control<platform::ui::TypeAheadCombo>("cmb_List");
    }
    QComboBox* list() const { return this->template control<QComboBox>("cmb_List1"); }
    // The widget that has the focus once Enter took a value: the next
    // cell's editor, or the grid.
    QWidget* next() const { return QApplication::focusWidget(); }
    void leaveNext()
    {
        if (QWidget* w = next(); w && w != &this->grid()) QTest::keyClick(w, Qt::Key_Escape);
    }
    // Text typed into the open code list and taken with Enter.
    void typeCode(const char* code)
    {
        ASSERT_TRUE(codes()->isVisible());
        codes()->lineEdit()->selectAll();
        QTest::keyClicks(codes()->lineEdit(), code);
        QTest::keyClick(codes()->lineEdit(), Qt::Key_Return);
    }
    void typeInText(const char* value)
    {
        ASSERT_TRUE(text()->isVisible());
        text()->selectAll();
        QTest::keyClicks(text(), value);
        QTest::keyClick(text(), Qt::Key_Return);
    }
    void choose(QComboBox* box, const char* item)
    {
        ASSERT_TRUE(box->isVisible());
        const int i = box->findText(item, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << item;
        box->setCurrentIndex(i);
        box->activated(i);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // A line typed into the entry row through the editors that Enter opens
    // one after the other: code, quantity, destination by its code,
    // warehouse, cell, reason by its code, expiry, group and the memo
    // shown; the terminal flag that comes next is left with Escape.
    void typeLine(const char* code, const char* qty, const char* stock)
    {
        openCell(this->grid().rows() - 1, kCode);
        typeCode(code);
        typeInText(qty);
        typeCode("D1");
        if (std::string(code) == "P1") {
            // A lot-tracked line takes its place on its lots.
            typeCode("201");
        } else {
            choose(list(), stock);
            ASSERT_TRUE(list()->isVisible()) << "the cell opens after the warehouse";
            QTest::keyClick(list(), Qt::Key_Return);
            typeCode("201");
            typeInText("2026/12/31");
        }
        typeInText("G1");
        typeInText("memo");
        leaveNext();
    }
    void typeText(int row, int col, const char* value)
    {
        openCell(row, col);
        typeInText(value);
        leaveNext();
    }
    int rowOf(const std::string& line, const std::string& lot) const
    {
        for (int r = 1; r < this->grid().rows(); ++r)
            if (this->grid().textMatrix(r, kLine) == line && this->grid().textMatrix(r, kLot) == lot) return r;
        return -1;
    }
    std::vector<std::string> storedRows(const std::string& order) const
    {
        std::vector<std::string> rows;
        for (const auto& r : this->db_->query(
                 "SELECT CAST(indexno AS varchar(4)), item_code, lotno, CAST(CAST(denotenum AS integer) AS "
                 "varchar(8)), coalesce(status, ''), coalesce(dest_code, '') FROM t_output WHERE orderno = '" +
                 order + "' AND typeflag = '0' ORDER BY indexno, lotno"))
            rows.push_back(r[0] + ":" + r[1] + ":" + r[2] + ":" + r[3] + ":" + r[4] + ":" + r[5]);
        return rows;
    }
};

using OPlan = OPlanTest<Dialect>;

TEST_P(OPlan, ANewOrderTypedThroughTheEditorsIsSavedAndReadBackOpen)
{
    // A line of another kind already holds number 1 of the order.
    db_->exec(
        "INSERT INTO t_output (orderno,indexno,item_code,item_type,status,procflag,typeflag,lotno) "
        "VALUES ('OUT-1',1,'X','','3','1','2','')");
    openOrder("OUT-1");
    EXPECT_EQ(control<QLabel>("Lbl_Status")->text(), "【新規】");
    EXPECT_TRUE(control<QWidget>("DTP_ZsDate")->isEnabled());
    typeLine("P2", "5", "01");
    typeLine("P3", "7", "02");
    typeLine("P1", "3", "");
    ASSERT_EQ(grid().rows(), 5) << "three lines and the entry row";
    EXPECT_EQ(grid().textMatrix(1, kType), "A") << "the part's type was taken";
    EXPECT_EQ(grid().textMatrix(1, kDestName), "出荷先一") << "the destination typed as its code";
    EXPECT_EQ(grid().textMatrix(1, kReasonCode), "201");
    EXPECT_EQ(grid().textMatrix(1, kReasonName), "出庫");
    EXPECT_EQ(grid().textMatrix(1, kPeriod), "2026/12/31");
    EXPECT_EQ(grid().textMatrix(3, kExpand), "+") << "P1 is lot-tracked";
    EXPECT_EQ(grid().textMatrix(2, kKind), "部品");

    // The P3 line stays off the terminals: the flag chosen is the one stored.
    openCell(2, kProcWord);
    choose(list(), "0：しない");
    leaveNext();
    EXPECT_EQ(grid().textMatrix(2, kProcWord), "しない");

    ASSERT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());
    QTest::keyClick(&grid(), Qt::Key_F1);
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);
    EXPECT_FALSE(control<QPushButton>("SCmd_Confirm")->isEnabled()) << "F1 saved";
    EXPECT_EQ(storedRows("OUT-1"), (std::vector<std::string>{"2:P2::5:0:D1", "3:P3::7:0:D1", "4:P1::3:0:D1"}))
        << "numbers after the other kind's line";
    EXPECT_EQ(one("SELECT reason_code || groupno || memo1 || period FROM t_output WHERE indexno = 2"),
              "201G1memo20261231");
    EXPECT_EQ(firstColumn("SELECT procflag FROM t_output WHERE orderno = 'OUT-1' AND typeflag = '0' ORDER BY indexno"),
              (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_EQ(control<QLabel>("Lbl_Status")->text(), "【修正】") << "reloaded";
    EXPECT_EQ(column(kStatusWord), (std::vector<std::string>{"未処理", "未処理", "未処理", ""}));
    EXPECT_FALSE(control<QWidget>("DTP_ZsDate")->isEnabled());
}

TEST_P(OPlan, ALineIsCorrectedAndASentLineSetBackByTheStatusEditor)
{
    storedOrder();
    openOrder("OUT-9");
    typeText(1, kQty, "12");
    openCell(1, kDestName);
    typeCode("D2");
    leaveNext();
    openCell(2, kQty);
    EXPECT_FALSE(text()->isVisible()) << "a sent line takes no edit";
    openCell(2, kStatusWord);
    auto* status = control<QComboBox>("cmb_Status");
    ASSERT_TRUE(status->isVisible());
    ASSERT_EQ(status->count(), 2);
    EXPECT_EQ(status->itemText(0), "0：未処理");
    EXPECT_EQ(status->currentText(), "1：送信済");
    status->setCurrentIndex(0);
    status->activated(0);
    QTest::keyClick(status, Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(2, kStatusWord), "未処理");
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);
    EXPECT_EQ(storedRows("OUT-9"), (std::vector<std::string>{"1:P2::12:0:D2", "2:P3::2:0:D1"}));
}

// A split line is a row per lot: a change of one lot leaves the other
// row's lot and quantity as they are, and each row is found again by the
// lot it was read with.
TEST_P(OPlan, EachRowOfASplitLineKeepsItsOwnLotAndQuantity)
{
    storeLines(
        "('OUT-5',1,'2026-02-01 00:00:00','P1','','01','010101',2,'0','1','0','L1','D1'),"
        "('OUT-5',1,'2026-02-01 00:00:00','P1','','01','010101',3,'0','1','0','L2','D1')");
    openOrder("OUT-5");
    showAllLots();
    ASSERT_EQ(grid().rows(), 4) << "two rows and the entry row";
    const int second = rowOf("1", "L2");
    ASSERT_EQ(second, 2);
    openCell(second, kLot);
    typeCode("L3");
    leaveNext();
    typeText(second, kQty, "8");
    EXPECT_EQ(grid().textMatrix(rowOf("1", "L1"), kQty), "2.000") << "the first row keeps its quantity";
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);
    EXPECT_EQ(storedRows("OUT-5"), (std::vector<std::string>{"1:P1:L1:2:0:D1", "1:P1:L3:8:0:D1"}));
}

// A lot a terminal sent stays sent when another lot of its line is edited,
// and the status editor on that lot's row sets back that lot alone.
TEST_P(OPlan, EachRowOfASplitLineKeepsItsOwnStatus)
{
    storeLines(
        "('OUT-5',1,'2026-02-01 00:00:00','P1','','01','010101',2,'0','1','0','L1','D1'),"
        "('OUT-5',1,'2026-02-01 00:00:00','P1','','01','010101',3,'1','1','0','L2','D1'),"
        "('OUT-5',2,'2026-02-01 00:00:00','P1','','01','010101',4,'1','1','0','L1','D1'),"
        "('OUT-5',2,'2026-02-01 00:00:00','P1','','01','010101',5,'1','1','0','L2','D1')");
    openOrder("OUT-5");
    showAllLots();
    typeText(rowOf("1", "L1"), kQty, "6");
    openCell(rowOf("2", "L2"), kStatusWord);
    auto* status = control<QComboBox>("cmb_Status");
    ASSERT_TRUE(status->isVisible());
    status->setCurrentIndex(0);
    status->activated(0);
    QTest::keyClick(status, Qt::Key_Return);
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);
    EXPECT_EQ(storedRows("OUT-5"),
              (std::vector<std::string>{"1:P1:L1:6:0:D1", "1:P1:L2:3:1:D1", "2:P1:L1:4:1:D1", "2:P1:L2:5:0:D1"}));
}

// The search with a warehouse chosen shows only that warehouse's rows,
// every line filtered with all its rows (a split line's rows included),
// the shown lines numbered from 1.
TEST_P(OPlan, TheWarehouseFilterTakesEveryLineWithItsRows)
{
    storeLines(
        "('OUT-3',1,'2026-02-01 00:00:00','P1','','01','010101',2,'0','1','0','L1','D1'),"
        "('OUT-3',1,'2026-02-01 00:00:00','P1','','01','010103',3,'0','1','0','L2','D1'),"
        "('OUT-3',2,'2026-02-01 00:00:00','P3','','02','B1',4,'0','1','0','','D1'),"
        "('OUT-3',3,'2026-02-01 00:00:00','P2','A','01','010102',5,'0','1','0','','D1'),"
        "('OUT-3',4,'2026-02-01 00:00:00','P3','','02','B1',6,'0','1','0','','D1')");
    openOrder("OUT-3");
    auto* stock = control<QComboBox>("cmb_Stock");
    const int second = stock->findText("02", Qt::MatchStartsWith);
    ASSERT_GT(second, 0);
    stock->setCurrentIndex(second);
    QTest::mouseClick(control<QPushButton>("Cmd_Search"), Qt::LeftButton);
    std::vector<std::string> shown;
    for (int r = 1; r < grid().rows() - 1; ++r)
        if (!grid().rowHidden(r)) shown.push_back(grid().textMatrix(r, kNo) + ":" + grid().textMatrix(r, kLine));
    EXPECT_EQ(shown, (std::vector<std::string>{"1:2", "2:4"}));
    EXPECT_FALSE(grid().rowHidden(grid().rows() - 1)) << "the entry row stays";
}

// A folded line's rows are filtered by their own warehouses as well: shown
// again, a lot lying in another warehouse stays out of sight.
TEST_P(OPlan, TheWarehouseFilterTakesTheRowsOfFoldedLinesToo)
{
    storeLines(
        "('OUT-3',1,'2026-02-01 00:00:00','P1','','02','B1',2,'0','1','0','L1','D1'),"
        "('OUT-3',1,'2026-02-01 00:00:00','P1','','01','010103',3,'0','1','0','L2','D1'),"
        "('OUT-3',1,'2026-02-01 00:00:00','P1','','02','B1',4,'0','1','0','L3','D1'),"
        "('OUT-3',2,'2026-02-01 00:00:00','P2','A','01','010102',5,'0','1','0','','D1')");
    openOrder("OUT-3");
    auto* stock = control<QComboBox>("cmb_Stock");
    stock->setCurrentIndex(stock->findText("02", Qt::MatchStartsWith));
    ASSERT_GT(stock->currentIndex(), 0);
    QTest::mouseClick(control<QPushButton>("Cmd_Search"), Qt::LeftButton);
    ASSERT_EQ(grid().rows(), 4) << "read folded";
    showAllLots();
    std::vector<std::string> shown;
    for (int r = 1; r < grid().rows() - 1; ++r)
        if (!grid().rowHidden(r)) shown.push_back(grid().textMatrix(r, kLine) + ":" + grid().textMatrix(r, kLot));
    EXPECT_EQ(shown, (std::vector<std::string>{"1:L1", "1:L3"}));
}

// The lists stand for the loaded order and always, the labels always, the
// case reprint too; the GUPX edition names its label button for detail
// labels and shows no case reprint.
TEST_P(OPlan, TheListButtonsStandAndTheEditionNamesItsLabels)
{
    storedOrder();
    for (const std::string edition : {"", "GUPX"}) {
        SCOPED_TRACE(edition);
        open("0", edition);
        auto* box = control<QComboBox>("cmb_DJ");
        box->setFocus();
        box->setEditText("OUT-9");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        const bool gupx = edition == "GUPX";
        EXPECT_TRUE(enabled("SCmd_LblPrt"));
        EXPECT_EQ(enabled("SCmd_CaseReprint"), !gupx);
        for (const char* name : {"SCmd_Print", "Scmd_OPlanPrt"}) EXPECT_TRUE(enabled(name)) << name;
        EXPECT_TRUE(enabled("SCmd_DpLblPrt"));
        EXPECT_TRUE(enabled("SCmd_DelOrd"));
        EXPECT_EQ(control<QPushButton>("SCmd_LblPrt")->text(), gupx ? "明細ﾗﾍﾞﾙ発行" : "ｹｰｽﾗﾍﾞﾙ発行");
        EXPECT_EQ(control<QPushButton>("SCmd_CaseReprint")->isVisible(), !gupx);
    }
}

// F2 adds a lot row under a lot-tracked open line: it is stored as a row
// of its own under the line's number once it holds a quantity; one left
// at 0 is no chosen lot. Lines without lot tracking take none.
TEST_P(OPlan, F2AddsALotRowThatIsStoredByItsOwnLot)
{
    storeLines(
        "('OUT-6',1,'2026-02-01 00:00:00','P1','','01','010101',2,'0','1','0','L1','D1'),"
        "('OUT-6',2,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','','D1')");
    openOrder("OUT-6");
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(1, kQty));  // line 2, untracked
    QTest::keyClick(&grid(), Qt::Key_F2);
    ASSERT_EQ(grid().rows(), 4) << "an untracked line takes no lot row";
    EXPECT_FALSE(control<QPushButton>("SCmd_Confirm")->isEnabled());

    grid().setCurrentIndex(grid().gridModel().index(0, kQty));  // line 1, lot-tracked
    QTest::keyClick(&grid(), Qt::Key_F2);
    QTest::keyClick(&grid(), Qt::Key_F2);
    ASSERT_EQ(grid().rows(), 6);
    EXPECT_EQ(grid().row(), 1) << "the current cell stays";
    EXPECT_EQ(column(kLine), (std::vector<std::string>{"1", "1", "1", "2", "3"}));
    EXPECT_EQ(grid().textMatrix(2, kStatusWord), "未処理");
    EXPECT_EQ(grid().textMatrix(2, kStock), "01") << "the item's own warehouse";
    EXPECT_EQ(grid().textMatrix(2, kQty), "0");
    EXPECT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());

    openCell(2, kLot);
    typeCode("L2");
    leaveNext();
    EXPECT_EQ(grid().textMatrix(2, kCell), "010103") << "where the lot lies";
    typeText(2, kQty, "3");
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);
    EXPECT_EQ(storedRows("OUT-6"), (std::vector<std::string>{"1:P1:L1:2:0:D1", "1:P1:L2:3:0:D1", "2:P2::4:0:D1"}));
    EXPECT_EQ(one("SELECT cell_no FROM t_output WHERE lotno = 'L2'"), "010103");
}

// A lot-tracked line of several rows is read folded to its head row with
// the line's total; F7 shows its rows as they were and folds them again
// from any of them; F2 on a folded line shows its rows and adds the lot
// row below the last. A line without lot tracking does not fold.
TEST_P(OPlan, F7ShowsAndFoldsALotTrackedLineAndF2AddsALotRowToIt)
{
    storeLines(
        "('OUT-7',1,'2026-02-01 00:00:00','P1','','01','010101',2,'0','1','0','L1','D1'),"
        "('OUT-7',1,'2026-02-01 00:00:00','P1','','01','010103',3,'0','1','0','L2','D1'),"
        "('OUT-7',2,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','','D1')");
    openOrder("OUT-7");
    ASSERT_EQ(grid().rows(), 4) << "line 1 folded, line 2 and the entry row";
    EXPECT_EQ(column(kExpand), (std::vector<std::string>{"+", "", ""}));
    EXPECT_EQ(column(kQty), (std::vector<std::string>{"5.000", "4.000", ""})) << "line 1's total";
    openCell(1, kQty);
    EXPECT_FALSE(text()->isVisible()) << "a total is no row's own quantity";
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(1, kQty));  // line 2, untracked
    QTest::keyClick(&grid(), Qt::Key_F7);
    EXPECT_EQ(grid().rows(), 4) << "an untracked line does not fold";

    grid().setCurrentIndex(grid().gridModel().index(0, kQty));
    QTest::keyClick(&grid(), Qt::Key_F7);
    ASSERT_EQ(grid().rows(), 5);
    EXPECT_EQ(column(kExpand), (std::vector<std::string>{"-", "", "", ""}));
    EXPECT_EQ(column(kLot), (std::vector<std::string>{"L1", "L2", "", ""}));
    EXPECT_EQ(column(kQty), (std::vector<std::string>{"2.000", "3.000", "4.000", ""}));
    EXPECT_FALSE(control<QPushButton>("SCmd_Confirm")->isEnabled()) << "showing is no change";

    grid().setCurrentIndex(grid().gridModel().index(1, kQty));  // line 1, lot L2
    QTest::keyClick(&grid(), Qt::Key_F7);
    ASSERT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().row(), 1) << "the cursor goes to the line's head row";
    EXPECT_EQ(grid().textMatrix(1, kQty), "5.000");

    QTest::keyClick(&grid(), Qt::Key_F2);
    ASSERT_EQ(grid().rows(), 6) << "the line shown and a lot row added";
    EXPECT_EQ(column(kLot), (std::vector<std::string>{"L1", "L2", "", "", ""}));
    EXPECT_EQ(column(kLine), (std::vector<std::string>{"1", "1", "1", "2", "3"}));
    openCell(3, kLot);
    typeCode("L3");
    leaveNext();
    typeText(3, kQty, "1");
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);
    EXPECT_EQ(storedRows("OUT-7"),
              (std::vector<std::string>{"1:P1:L1:2:0:D1", "1:P1:L2:3:0:D1", "1:P1:L3:1:0:D1", "2:P2::4:0:D1"}));
    EXPECT_EQ(column(kQty), (std::vector<std::string>{"6.000", "4.000", ""})) << "read back folded";
}

// F9 shows the rows of every lot-tracked line and the next F9 folds them
// all again.
TEST_P(OPlan, F9ShowsEveryLotTrackedLineAndFoldsThemAgain)
{
    storeLines(
        "('OUT-8',1,'2026-02-01 00:00:00','P1','','01','010101',2,'0','1','0','L1','D1'),"
        "('OUT-8',1,'2026-02-01 00:00:00','P1','','01','010103',3,'0','1','0','L2','D1'),"
        "('OUT-8',2,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','','D1'),"
        "('OUT-8',3,'2026-02-01 00:00:00','P1','','01','010101',6,'0','1','0','L1','D1'),"
        "('OUT-8',3,'2026-02-01 00:00:00','P1','','01','010103',1,'1','1','0','L2','D1')");
    openOrder("OUT-8");
    EXPECT_EQ(column(kLine), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(column(kQty), (std::vector<std::string>{"5.000", "4.000", "7.000", ""}));
    EXPECT_EQ(column(kExpand), (std::vector<std::string>{"+", "", "+", ""}));
    showAllLots();
    EXPECT_EQ(column(kLine), (std::vector<std::string>{"1", "1", "2", "3", "3", "4"}));
    EXPECT_EQ(column(kLot), (std::vector<std::string>{"L1", "L2", "", "L1", "L2", ""}));
    EXPECT_EQ(column(kQty), (std::vector<std::string>{"2.000", "3.000", "4.000", "6.000", "1.000", ""}));
    EXPECT_EQ(column(kStatusWord), (std::vector<std::string>{"未処理", "未処理", "未処理", "未処理", "送信済", ""}));
    QTest::keyClick(&grid(), Qt::Key_F9);
    EXPECT_EQ(column(kQty), (std::vector<std::string>{"5.000", "4.000", "7.000", ""}));
    EXPECT_EQ(column(kExpand), (std::vector<std::string>{"+", "", "+", ""}));
}

// A folded line edited and saved: every row of it is written with its own
// lot and quantity and the line's new values, and a row a terminal sent
// keeps its status.
TEST_P(OPlan, AFoldedLineEditedAndSavedKeepsEachRowsLotAndQuantity)
{
    storeLines(
        "('OUT-4',1,'2026-02-01 00:00:00','P1','','01','010101',2,'0','1','0','L1','D1'),"
        "('OUT-4',1,'2026-02-01 00:00:00','P1','','01','010103',3,'1','1','0','L2','D1')");
    openOrder("OUT-4");
    ASSERT_EQ(grid().rows(), 3) << "the line folded";
    openCell(1, kDestName);
    typeCode("D2");
    leaveNext();
    EXPECT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);
    EXPECT_EQ(storedRows("OUT-4"), (std::vector<std::string>{"1:P1:L1:2:0:D2", "1:P1:L2:3:1:D2"}));
}

TEST_P(OPlan, DeletingLinesHidesOnlyOpenOnesAndTakesTheirAllocationsAlong)
{
    storedOrder();
    db_->exec("INSERT INTO t_lack (orderno, indexno, subindexno) VALUES ('OUT-9',1,0),('OUT-9',1,1),('OUT-9',2,0)");
    openOrder("OUT-9");
    grid().clearSelection();
    for (int r : {1, 2}) grid().setSelected(r, true);
    boxes_.then(Button::Yes);
    QTest::keyClick(&grid(), Qt::Key_F3);
    EXPECT_TRUE(grid().rowHidden(1));
    EXPECT_FALSE(grid().rowHidden(2)) << "a sent line stays";
    EXPECT_EQ(grid().textMatrix(2, kNo), "1") << "the shown lines numbered again";
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_EQ(storedRows("OUT-9"), (std::vector<std::string>{"2:P3::2:1:D1"}));
    EXPECT_EQ(firstColumn("SELECT CAST(indexno AS varchar(4)) FROM t_lack ORDER BY indexno"),
              (std::vector<std::string>{"2"}))
        << "line 1's allocations went with it";
}

TEST_P(OPlan, AnOrderIsDeletedWithItsAllocationsOnlyWhileNoLineHasLeftOpen)
{
    storedOrder();
    db_->exec("INSERT INTO t_lack (orderno, indexno, subindexno) VALUES ('OUT-9',1,0),('OUT-8',1,0)");
    openOrder("OUT-9");
    boxes_.then(Button::Yes).then(Button::Ok);
    QTest::keyClick(&grid(), Qt::Key_F6);
    ASSERT_EQ(boxes_.shown().size(), 2u);
    EXPECT_EQ(boxes_.shown()[0].text, "指定した伝票を削除します、よろしいですか？");
    EXPECT_EQ(boxes_.shown()[1].text, "削除できません。");
    EXPECT_EQ(count("t_output"), "2") << "line 2 is with a terminal";
    EXPECT_EQ(count("t_lack"), "2");

    db_->exec("UPDATE t_output SET status = '0' WHERE indexno = 2");
    boxes_.then(Button::Yes);
    screen_->SCmd_DelOrd_Click();
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(firstColumn("SELECT orderno FROM t_lack"), (std::vector<std::string>{"OUT-8"}));
    EXPECT_EQ(grid().rows(), 1) << "only the header row is left";
}

// A terminal takes a loaded line meanwhile: the save leaves it, names it
// and reads the order again; nothing of the save stands.
TEST_P(OPlan, ALineATerminalTookMeanwhileIsLeftAndTheOrderReadAgain)
{
    storedOrder();
    openOrder("OUT-9");
    typeText(1, kQty, "9");
    db_->exec("UPDATE t_output SET status = '1' WHERE orderno = 'OUT-9' AND indexno = 1");
    boxes_.then(Button::Ok).then(Button::Ok);
    EXPECT_FALSE(screen_->SCmd_Confirm_Click());
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_NE(boxes_.shown().back().text.find("No.1 P2"), std::string::npos) << boxes_.shown().back().text;
    EXPECT_EQ(storedRows("OUT-9"), (std::vector<std::string>{"1:P2::4:1:D1", "2:P3::2:1:D1"}));
    EXPECT_EQ(grid().textMatrix(1, kStatusWord), "送信済") << "read again";
}

// Another office PC adds a line to the same order meanwhile: the numbers
// come from the database, so none is given twice.
TEST_P(OPlan, LineNumbersStayUniqueWhenAnotherWriterAddsALine)
{
    storedOrder();
    openOrder("OUT-9");
    typeLine("P2", "1", "01");
    ASSERT_EQ(grid().textMatrix(3, kLine), "3");
    storeLines("('OUT-9',3,'2026-02-01 00:00:00','P3','','02','B1',6,'0','1','0','','D2')");
    ASSERT_TRUE(screen_->SCmd_Confirm_Click());
    EXPECT_EQ(storedRows("OUT-9"),
              (std::vector<std::string>{"1:P2::4:0:D1", "2:P3::2:1:D1", "3:P3::6:0:D2", "4:P2::1:0:D1"}));
}

TEST_P(OPlan, AnInsertRefusedMidSaveLeavesTheLinesAsTheyWereAndTheEditsOnScreen)
{
    storedOrder();
    refuse("fourth_line", "INSERT ON t_output", "NEW.indexno = 4");
    openOrder("OUT-9");
    typeText(1, kQty, "11");
    typeLine("P2", "1", "01");
    typeLine("P3", "2", "02");
    const auto before = db_->query("SELECT * FROM t_output ORDER BY indexno");
    boxes_.then(Button::Ok).then(Button::Ok).then(Button::Ok);
    EXPECT_FALSE(screen_->SCmd_Confirm_Click());
    // The database's refusal, the box of the refused insert, then what it
    // means for the save.
    ASSERT_EQ(boxes_.shown().size(), 3u);
    EXPECT_EQ(boxes_.shown()[1].text, "データ追加中エラーが発生しました！");
    EXPECT_EQ(boxes_.shown()[2].text.rfind("出庫指示の保存に失敗しました。何も保存されていません。", 0), 0u);
    EXPECT_EQ(db_->query("SELECT * FROM t_output ORDER BY indexno"), before);
    EXPECT_EQ(grid().textMatrix(1, kQty), "11.000") << "the edits stay on the screen";
    EXPECT_EQ(kit::RowState(grid(), 1), kit::GridRowState::Changed);
    EXPECT_EQ(kit::RowState(grid(), 4), kit::GridRowState::New);
    EXPECT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());
}

// The reason list holds the goods-out reasons and says so under them; with
// none registered it says which ones to register. The note is no choice.
TEST_P(OPlan, TheReasonListSaysWhichReasonsItHolds)
{
    storedOrder();
    openOrder("OUT-9");
    openCell(1, kReasonName);
    ASSERT_TRUE(codes()->isVisible());
    std::vector<std::string> offered;
    for (int i = 0; i < codes()->count(); ++i) offered.push_back(codes()->itemText(i).toStdString());
    EXPECT_EQ(offered,
              (std::vector<std::string>{"", "201：出庫", "（出庫の作業理由：コードが2で始まる理由だけです）"}));
    const auto* model = qobject_cast<const QStandardItemModel*>(codes()->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(2)->isEnabled());
    QTest::keyClick(codes(), Qt::Key_Escape);

    db_->exec("DELETE FROM t_reason WHERE code = '201'");
    openCell(1, kReasonName);
    ASSERT_TRUE(codes()->isVisible());
    EXPECT_EQ(codes()->count(), 2);
    EXPECT_EQ(codes()->itemText(1).toStdString(),
              "（出庫の作業理由がありません。作業理由マスタにコードが2で始まる理由を登録してください）");
    QTest::keyClick(codes(), Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(Dialects, OPlan, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// The order the move tables work on: line 1 P2 on the flat shelf 01 (type
// "9"), line 2 P3 in the ordinary warehouse 02, line 3 P1 (lot-tracked) as
// two lots, line 4 P2 sent to a terminal.
template <class Param>
class OPlanCases : public OPlanTest<Param> {
protected:
    void movesOrder() const
    {
        this->storeLines(
            "('OUT-4',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','','D1'),"
            "('OUT-4',2,'2026-02-01 00:00:00','P3','','02','B1',2,'0','1','0','','D1'),"
            "('OUT-4',3,'2026-02-01 00:00:00','P1','','01','010101',2,'0','1','0','L1','D1'),"
            "('OUT-4',3,'2026-02-01 00:00:00','P1','','01','010103',3,'0','1','0','L2','D1'),"
            "('OUT-4',4,'2026-02-01 00:00:00','P2','A','01','010102',1,'1','1','0','','D1')");
    }
    // The memo columns n of digits hidden by their nOUTPUTSHOW setting.
    void hideMemos(const std::string& digits)
    {
        std::string shows = "TXT_DEST=出荷先\r\n[OUTSHOWSET]\r\n";
        for (char n : digits) shows += std::string(1, n) + "OUTPUTSHOW=1\r\n";
        this->setSettings("DEBUG=1", shows);
    }
};

// A value typed into the text editor of line 1 (4 pieces, no expiry): what
// the cell holds afterwards, the box, and whether the editor stays open
// with what text.
struct TextCase {
    std::string name;
    int col;
    std::string typed;
    std::string cell;
    std::string box;  // empty: none
    bool stays;
    std::string editorText;  // while it stays
};
WMS_CASE_PRINTS_NAME(TextCase)

const TextCase kTextCases[] = {
    {"QuantityTaken", kQty, "12.5", "12.500", "", false, ""},
    {"QuantityLargestTaken", kQty, "99999999", "99999999.000", "", false, ""},
    {"QuantityEmptyIsZero", kQty, "", "0", "", false, ""},
    {"QuantityNotNumericRefused", kQty, "abc", "4.000", "半角数字を入力してください。", true, "abc"},
    {"QuantityNegativeBecomesZeroInTheEditor", kQty, "-1", "4.000", "", true, "0"},
    {"QuantityTakesEightCharacters", kQty, "1234567890", "12345678.000", "", false, ""},
    {"ExpiryTaken", kPeriod, "2026/12/31", "2026/12/31", "", false, ""},
    {"ExpiryNoDateRefused", kPeriod, "2026/13/45", "", "日付に不正な文字が含まれています！", true, "2026/13/45"},
    {"GroupTakesSixteenCharacters", kGroup, "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP", "", false, ""},
    {"Memo1TakesThirtyTwoCharacters", kMemo1, std::string(40, 'M'), std::string(32, 'M'), "", false, ""},
};

class OPlanText : public OPlanCases<std::tuple<Dialect, TextCase>> {};

TEST_P(OPlanText, IsCheckedAsTheColumnAsks)
{
    const TextCase& c = std::get<1>(GetParam());
    movesOrder();
    openOrder("OUT-4");
    if (!c.box.empty()) boxes_.then(Button::Ok);
    openCell(1, c.col);
    ASSERT_TRUE(text()->isVisible());
    text()->selectAll();
    QTest::keyClicks(text(), QString::fromStdString(c.typed));
    if (c.typed.empty()) QTest::keyClick(text(), Qt::Key_Delete);
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(1, c.col), c.cell);
    EXPECT_EQ(boxTexts(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    // A taken value moves on, where the next cell may open the same editor.
    EXPECT_EQ(text()->isVisible() && grid().row() == 1 && grid().col() == c.col, c.stays);
    if (c.stays) {
        EXPECT_EQ(text()->text().toStdString(), c.editorText);
        EXPECT_EQ(grid().row(), 1);
        EXPECT_EQ(grid().col(), c.col) << "the editor stays on its cell";
    }
    EXPECT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled()) << "a typed cell marks its line, taken or not";
}

STOCK_CASES_ON_BOTH(OPlanText, kTextCases);

// Enter in an open editor takes its value and opens the next cell to fill:
// by the row's lot flag, the shown memo columns and the kind of the row's
// warehouse; on to the next open line after the last. A row is named by
// its line and lot ("" for the entry row's line).
struct MoveCase {
    std::string name;
    std::string hiddenMemos;
    std::string line, lot;
    int col;
    std::string nextLine, nextLot;
    int nextCol;
};
WMS_CASE_PRINTS_NAME(MoveCase)

const MoveCase kMoveCases[] = {
    {"QuantityToDestination", "", "1", "", kQty, "1", "", kDestName},
    {"DestinationToWarehouseUntracked", "", "1", "", kDestName, "1", "", kStock},
    {"DestinationToReasonLotTracked", "", "3", "L1", kDestName, "3", "L1", kReasonName},
    {"ReasonToExpiryUntracked", "", "2", "", kReasonName, "2", "", kPeriod},
    {"ReasonToGroupLotTracked", "", "3", "L1", kReasonName, "3", "L1", kGroup},
    {"GroupToFirstShownMemo", "1", "2", "", kGroup, "2", "", kMemo2},
    {"GroupMemosHiddenToTheFlag", "1234", "2", "", kGroup, "2", "", kProcWord},
    {"GroupMemosHiddenOnAFlatShelfBackToItsCode", "1234", "1", "", kGroup, "1", "", kCode},
    {"Memo3ToMemo4", "", "2", "", kMemo3, "2", "", kMemo4},
    {"Memo4ToTheFlag", "", "2", "", kMemo4, "2", "", kProcWord},
    {"Memo4OnAFlatShelfToTheNextLinesCode", "", "1", "", kMemo4, "2", "", kCode},
    {"FlagToTheNextLinesCode", "", "2", "", kProcWord, "3", "L1", kCode},
    {"LotRowQuantityToItsLot", "", "3", "L2", kQty, "3", "L2", kLot},
    {"LotRowLotToItsWarehouse", "", "3", "L2", kLot, "3", "L2", kStock},
    {"LotRowCellPastTheSentLineToTheEntryRow", "", "3", "L2", kCell, "", "", kCode},
};

class OPlanMoves : public OPlanCases<std::tuple<Dialect, MoveCase>> {};

TEST_P(OPlanMoves, EnterOpensTheNextCellToFill)
{
    const MoveCase& c = std::get<1>(GetParam());
    hideMemos(c.hiddenMemos);
    movesOrder();
    openOrder("OUT-4");
    showAllLots();
    const int row = rowOf(c.line, c.lot);
    ASSERT_GT(row, 0);
    for (char n : c.hiddenMemos) EXPECT_TRUE(grid().colHidden(kMemo1 + (n - '1'))) << "memo " << n << " hidden";
    openCell(row, c.col);
    QWidget* editor = next();
    ASSERT_NE(editor, &grid()) << "the cell opens";
    QTest::keyClick(editor, Qt::Key_Return);
    const int want = c.nextLine.empty() ? grid().rows() - 1 : rowOf(c.nextLine, c.nextLot);
    EXPECT_EQ(grid().row(), want);
    EXPECT_EQ(grid().col(), c.nextCol);
    EXPECT_NE(next(), &grid()) << "its editor is open";
    EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
}

STOCK_CASES_ON_BOTH(OPlanMoves, kMoveCases);

// Which cells open: by the line's status and the row's own, the lot flag
// of the line, and the entry row.
struct OpensCase {
    std::string name;
    std::string line, lot;
    int col;
    bool opens;
};
WMS_CASE_PRINTS_NAME(OpensCase)

const OpensCase kOpensCases[] = {
    {"AnOpenLinesQuantity", "1", "", kQty, true},
    {"NoLotOnAnUntrackedLine", "1", "", kLot, false},
    {"ATrackedLinesFirstRowKeepsItsPlace", "3", "L1", kStock, false},
    {"ATrackedLinesFirstRowKeepsItsExpiry", "3", "L1", kPeriod, false},
    {"ATrackedLinesFirstRowTakesItsDestination", "3", "L1", kDestName, true},
    {"ALotRowTakesItsLot", "3", "L2", kLot, true},
    {"ALotRowTakesNoDestination", "3", "L2", kDestName, false},
    {"ASentLineTakesNoEdit", "4", "", kQty, false},
    {"ASentLinesStatusOpens", "4", "", kStatusWord, true},
    {"AnOpenLinesStatusDoesNot", "1", "", kStatusWord, false},
    {"TheEntryRowsCode", "", "", kCode, true},
    {"TheEntryRowsQuantityNot", "", "", kQty, false},
};

class OPlanOpens : public OPlanCases<std::tuple<Dialect, OpensCase>> {};

TEST_P(OPlanOpens, OnlyTheCellsTheRowAllows)
{
    const OpensCase& c = std::get<1>(GetParam());
    movesOrder();
    openOrder("OUT-4");
    showAllLots();
    const int row = c.line.empty() ? grid().rows() - 1 : rowOf(c.line, c.lot);
    ASSERT_GT(row, 0);
    openCell(row, c.col);
    EXPECT_EQ(next() != &grid(), c.opens);
}

STOCK_CASES_ON_BOTH(OPlanOpens, kOpensCases);

// Unsaved changes on a loaded order, then another order asked for with
// Enter in the order box, the Search button or the exit: the question,
// and what each answer keeps.
enum class Asker { Enter, Search, Exit };
struct UnsavedCase {
    std::string name;
    Asker asker;
    Button answer;
    std::string storedQty;  // line 1 of OUT-9 afterwards
    std::string loaded;     // the order the grid holds ("" for a closed screen)
    bool stillMarked;
};
WMS_CASE_PRINTS_NAME(UnsavedCase)

const UnsavedCase kUnsavedCases[] = {
    {"EnterYesSavesAndStays", Asker::Enter, Button::Yes, "5", "OUT-9", false},
    {"EnterNoDropsTheEdit", Asker::Enter, Button::No, "4", "OUT-7", false},
    {"EnterCancelKeepsEverything", Asker::Enter, Button::Cancel, "4", "OUT-9", true},
    {"SearchYesSavesAndReads", Asker::Search, Button::Yes, "5", "OUT-9", false},
    {"SearchNoReadsWithoutSaving", Asker::Search, Button::No, "4", "OUT-9", false},
    {"SearchCancelKeepsTheEdit", Asker::Search, Button::Cancel, "4", "OUT-9", true},
    {"ExitYesSavesAndCloses", Asker::Exit, Button::Yes, "5", "", false},
    {"ExitNoClosesWithoutSaving", Asker::Exit, Button::No, "4", "", false},
    {"ExitCancelKeepsTheScreen", Asker::Exit, Button::Cancel, "4", "OUT-9", true},
};

class OPlanUnsaved : public OPlanTest<std::tuple<Dialect, UnsavedCase>> {};

TEST_P(OPlanUnsaved, AsksBeforeTheGridIsLeft)
{
    const UnsavedCase& c = std::get<1>(GetParam());
    storedOrder();
    storeLines("('OUT-7',1,'2026-03-01 00:00:00','P2','A','01','010102',1,'0','1','0','','D1')");
    openOrder("OUT-9");
    typeText(1, kQty, "5");
    ASSERT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());
    boxes_.then(c.answer);
    auto* box = control<QComboBox>("cmb_DJ");
    switch (c.asker) {
        case Asker::Search:
            QTest::mouseClick(control<QPushButton>("Cmd_Search"), Qt::LeftButton);
            break;
        case Asker::Enter:
            box->setFocus();
            box->setEditText("OUT-7");
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            break;
        case Asker::Exit:
            QTest::keyClick(&grid(), Qt::Key_F12);
            break;
    }
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"変更のデータが保存されていません。保存しますか？"});
    EXPECT_EQ(one("SELECT CAST(CAST(denotenum AS integer) AS varchar(8)) FROM t_output WHERE orderno = 'OUT-9' AND "
                  "indexno = 1"),
              c.storedQty);
    EXPECT_EQ(screen_->isVisible(), !c.loaded.empty());
    if (c.loaded.empty()) return;
    EXPECT_EQ(screen_->LoadedOrderNo(), c.loaded);
    EXPECT_EQ(control<QPushButton>("SCmd_Confirm")->isEnabled(), c.stillMarked);
    if (c.stillMarked) {
        EXPECT_EQ(grid().textMatrix(1, kQty), "5.000") << "the edit is still on the grid";
    }
}

STOCK_CASES_ON_BOTH(OPlanUnsaved, kUnsavedCases);

// ---------------------------------------------------------------------------
// The lists through the recording stand-in engine in the program's folder.

class OPlanPrints : public goodslines::testing::ListPrintTest<OPlan> {
protected:
    void SetUp() override
    {
        ListPrintTest::SetUp();
        if (!db_) return;
        loadEngine({"request.fmt", "plan.fmt"});
        setSettings("DEBUG=1", "TXT_DEST=出荷先\r\n1OUTPUTMEMO=備考甲\r\n2OUTPUTMEMO=備考乙\r\n3OUTPUTMEMO=備考丙\r\n"
                               "4OUTPUTMEMO=備考丁\r\n[Format]\r\nOutputRequestList=request.fmt\r\n"
                               "OutputPlanStock=plan.fmt\r\n");
    }
};

// Lines 1 and 2 sent to a terminal and saved, 3 and 4 not started: only
// these two, the first of them with method 1; the head unquoted.
TEST_P(OPlanPrints, TheInstructionListHoldsTheLinesNotStartedOnly)
{
    storeLines("('OUT-9',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'1','1','0','','D1'),"
               "('OUT-9',2,'2026-02-01 00:00:00','P3','','02','B1',2,'2','1','0','','D1'),"
               "('OUT-9',3,'2026-02-01 00:00:00','P3','','02','B1',3,'0','1','0','','D2'),"
               "('OUT-9',4,'2026-02-01 00:00:00','P2','A','01','010102',5,'0','1','0','','')");
    openOrder("OUT-9");
    boxes_.then(Button::Yes);
    const std::vector<std::string> c = press(Qt::Key_F4);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"リストを印刷します、よろしいですか？"});
    ASSERT_EQ(c.size(), 5u) << "format, head, two records, print";
    EXPECT_EQ(c[0], formatCall("request.fmt"));
    EXPECT_EQ(c[1], "YvSetPrintHeadData \"OUT-9,備考甲,備考乙,備考丙,備考丁\"");
    EXPECT_EQ(c[2].rfind("YvSetPrintData \"\"02\",\"B1\",\"P3\",\"\",\"名P3 \",\"3.000\",\"\",\"未作業 \",\"出荷先二\",\"D2\",", 0),
              0u)
        << c[2];
    EXPECT_EQ(c[2].substr(c[2].size() - 3), ", 1");
    EXPECT_EQ(c[3].rfind("YvSetPrintData \"\"01\",\"010102\",\"P2\",\"A\",\"名P2 \",\"5.000\",", 0), 0u) << c[3];
    EXPECT_EQ(c[3].substr(c[3].size() - 3), ", 0");
    EXPECT_EQ(c[4], "YvPrintLabel");
    EXPECT_TRUE(enabled("SCmd_Print"));
}

// Every open line at a terminal: the question, the head and no job; an
// order without open lines: the warning; a missing format: its warning,
// nothing printed, the button on again.
TEST_P(OPlanPrints, NothingToListOrAMissingFormatPrintsNothingAndKeepsTheButton)
{
    storeLines("('OUT-9',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'1','1','0','','D1'),"
               "('OUT-8',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'3','1','0','','D1')");
    openOrder("OUT-9");
    boxes_.then(Button::Yes);
    EXPECT_EQ(press(Qt::Key_F4), (std::vector<std::string>{formatCall("request.fmt"),
                                                           "YvSetPrintHeadData \"OUT-9,備考甲,備考乙,備考丙,備考丁\""}));
    auto* box = control<QComboBox>("cmb_DJ");
    box->setEditText("OUT-8");
    boxes_.then(Button::Ok);
    EXPECT_TRUE(press(Qt::Key_F4).empty());
    EXPECT_EQ(boxTexts().back(), "印刷対象データがありません！");
    box->setEditText("OUT-9");
    db_->exec("UPDATE t_output SET status = '0'");
    std::filesystem::remove(root_.rft() / "request.fmt");
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_TRUE(press(Qt::Key_F4).empty());
    EXPECT_EQ(boxTexts().back(), "フォーマットファイルが存在しません！\r" + (root_.rft() / "request.fmt").string() +
                                     "\r[Format] OutputRequestList=request.fmt");
    EXPECT_TRUE(enabled("SCmd_Print"));
}

// The summary: a head of every warehouse, each order's counts in the
// first ten and in all, one job; none without an order.
TEST_P(OPlanPrints, TheSummaryHeadsEveryWarehouseAndStartsNoJobWithoutOrders)
{
    open();
    EXPECT_FALSE(enabled("SCmd_Print")) << "no order loaded";
    boxes_.then(Button::Yes);
    EXPECT_EQ(press(Qt::Key_F8),
              (std::vector<std::string>{formatCall("plan.fmt"), "YvSetPrintHeadData \"\"01\",\"02\",\"03\"\""}));
    storedOrder();
    boxes_.then(Button::Yes);
    QTest::mouseClick(control<QPushButton>("Scmd_OPlanPrt"), Qt::LeftButton);
    EXPECT_EQ(newCalls(),
              (std::vector<std::string>{
                  formatCall("plan.fmt"), "YvSetPrintHeadData \"\"01\",\"02\",\"03\"\"",
                  "YvSetPrintData \"\"OUT-9\",\"1\",\"1\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"2\"\", 1",
                  "YvPrintLabel"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, OPlanPrints, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// ---------------------------------------------------------------------------
// The slip labels: one job per order, destination and date of the open
// lines in the loose-pick warehouse 01, under the progress window unless
// [SYSTEM] DEBUG is set.

template <class Param>
class SlipLabelsTest : public goodslines::testing::ListPrintTest<OPlanTest<Param>> {
protected:
    void SetUp() override
    {
        goodslines::testing::ListPrintTest<OPlanTest<Param>>::SetUp();
        if (!this->db_) return;
        this->loadEngine({"slip.fmt"});
        withDebug(true);
        this->db_->exec("UPDATE t_stock SET outmode = CASE WHEN stockno = '01' THEN '0' ELSE '1' END");
        // OUT-9: two open lines to D1, one saved to D2, one shipped; a line
        // of another day; OUT-7 to an unknown destination; OUT-8 only in
        // warehouse 02, which is not loose-pick.
        this->storeLines(
            "('OUT-9',1,'2026-02-01 00:00:00','P2','A','01','010102',4,'0','1','0','','D1'),"
            "('OUT-9',2,'2026-02-01 00:00:00','P1','','01','010101',2,'1','1','0','L1','D1'),"
            "('OUT-9',3,'2026-02-01 00:00:00','P2','A','01','010102',1,'2','1','0','','D2'),"
            "('OUT-9',4,'2026-02-01 00:00:00','P2','A','01','010102',1,'3','1','0','','D2'),"
            "('OUT-9',5,'2026-02-03 00:00:00','P2','A','01','010102',1,'0','1','0','','D1'),"
            "('OUT-8',1,'2026-02-01 00:00:00','P3','','02','B1',2,'0','1','0','','D1'),"
            "('OUT-7',1,'2026-02-02 00:00:00','P2','A','01','010102',3,'0','1','0','','DX')");
    }
    void withDebug(bool debug)
    {
        this->setSettings(debug ? "DEBUG=1" : "DEBUG=0", "[Format]\r\nDenpyoLabelRZ=slip.fmt\r\n");
    }
    std::vector<std::string> click()
    {
        this->newCalls();
        QTest::mouseClick(this->template control<QPushButton>("SCmd_DpLblPrt"), Qt::LeftButton);
        return this->newCalls();
    }
    // The engine's calls of a run printing these records.
    std::vector<std::string> labels(std::initializer_list<const char*> records)
    {
        std::vector<std::string> calls{this->formatCall("slip.fmt")};
        for (const char* r : records) {
            calls.push_back(std::string("YvSetPrintData \"") + r + "\", 1");
            calls.push_back("YvPrintLabel");
        }
        return calls;
    }
    static constexpr const char* kOut7 = "\"OUT-7\",\"DX\",\"\",\"2026/02/02\",\"1\"";
    static constexpr const char* kOut9D1 = "\"OUT-9\",\"D1\",\"出荷先一\",\"2026/02/01\",\"2\"";
    static constexpr const char* kOut9D1Later = "\"OUT-9\",\"D1\",\"出荷先一\",\"2026/02/03\",\"1\"";
    static constexpr const char* kOut9D2 = "\"OUT-9\",\"D2\",\"出荷先二\",\"2026/02/01\",\"1\"";
};

using OPlanSlipLabels = SlipLabelsTest<Dialect>;

TEST_P(OPlanSlipLabels, OneLabelPerOrderDestinationAndDateOfTheOpenLooseLines)
{
    open();
    EXPECT_TRUE(enabled("SCmd_DpLblPrt")) << "no order loaded";
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_EQ(click(), labels({kOut7, kOut9D1, kOut9D1Later, kOut9D2}));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"伝票ラベルを発行します、よろしいですか？",
                                                    "伝票ラベルの発行は完了しました。"}));
    EXPECT_EQ(boxes_.unexpected(), 0);
}

// The fields stand between plain quotes: an odd-length name gets no blank.
TEST_P(OPlanSlipLabels, AnOddLengthNameIsQuotedAsItStands)
{
    db_->exec("DELETE FROM t_output WHERE orderno <> 'OUT-7'");
    db_->exec("UPDATE t_output SET dest_code = 'D1'");
    db_->exec("UPDATE t_dest SET name = '出荷先' WHERE code = 'D1'");
    open();
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_EQ(click(), labels({"\"OUT-7\",\"D1\",\"出荷先\",\"2026/02/02\",\"1\""}));
}

// YQ appends the memos of the order's first line of that date.
TEST_P(OPlanSlipLabels, TheYqEditionAppendsTheEightMemosOfTheFirstLine)
{
    db_->exec("DELETE FROM t_output WHERE orderno <> 'OUT-7'");
    storeLines("('OUT-6',2,'2026-02-01 00:00:00','P2','A','01','010102',1,'0','1','0','','D1')");
    db_->exec("UPDATE t_output SET memo1 = 'm1', memo2 = '備考', memo8 = 'm8' WHERE orderno = 'OUT-7'");
    db_->exec(
        "INSERT INTO t_output (orderno,indexno,orderdate,item_code,item_type,stock_no,cell_no,denotenum,"
        "status,procflag,typeflag,lotno,dest_code,memo1,memo5) VALUES "
        "('OUT-6',1,'2026-02-01 00:00:00','P2','A','01','010102',1,'3','1','0','','D1','first','f5')");
    open("0", "YQ");
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_EQ(
        click(),
        labels({"\"OUT-6\",\"D1\",\"出荷先一\",\"2026/02/01\",\"1\",\"first\",\"\",\"\",\"\",\"f5\",\"\",\"\",\"\"",
                "\"OUT-7\",\"DX\",\"\",\"2026/02/02\",\"1\",\"m1\",\"備考\",\"\",\"\",\"\",\"\",\"\",\"m8\""}));
}

// No open loose-pick line, or No to the question: nothing printed; a
// missing format: its warning and no label.
TEST_P(OPlanSlipLabels, NothingToLabelTheQuestionOrAMissingFormatPrintNothing)
{
    open();
    boxes_.then(Button::No);
    EXPECT_TRUE(click().empty());
    db_->exec("UPDATE t_output SET status = '3' WHERE stock_no = '01'");
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_TRUE(click().empty());
    EXPECT_EQ(boxTexts().back(),
              "発行対象のデータがありません。\r伝票ラベルは、出庫作業方式が「バラ」の倉庫の未完了の"
              "出庫指示（保存済みの伝票）に発行します。");
    db_->exec("UPDATE t_output SET status = '0'");
    std::filesystem::remove(root_.rft() / "slip.fmt");
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_TRUE(click().empty());
    EXPECT_EQ(boxTexts().back(), "フォーマットファイルが存在しません！\r" + (root_.rft() / "slip.fmt").string() +
                                     "\r[Format] DenpyoLabelRZ=slip.fmt");
    EXPECT_EQ(boxes_.unexpected(), 0);
}

// A refused second label ends the run with its message.
TEST_P(OPlanSlipLabels, ARefusedPrintEndsTheRun)
{
    using AnswerFrom = void (*)(const char*, std::int32_t, std::int32_t);
    auto* answerFrom = reinterpret_cast<AnswerFrom>(frame::printEngine().entry("YvRecordingAnswerFrom"));
    ASSERT_NE(answerFrom, nullptr);
    answerFrom("YvPrintLabel", 2, -1);
    open();
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_EQ(click(), labels({kOut7, kOut9D1}));
    EXPECT_EQ(boxTexts().back(), "ラベル発行が異常に終了しました。");
    EXPECT_EQ(boxes_.unexpected(), 0);
}

// Presses the progress window's stop button once it is offered, from the
// window's own events, as the user does between two labels.
class StopWhenOffered : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (event->type() == QEvent::Show && button && button->objectName() == "Cmd_Stop" &&
            qobject_cast<kit::Frm_ProgressDialog*>(button->parent())) {
            ++offered;
            QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
        }
        return false;
    }
    int offered = 0;
};

struct StopCase {
    const char* name;
    Button answer;
    std::size_t labelCalls;  // SetPrintData and PrintLabel of each label
    const char* lastBox;
};

const StopCase kStopCases[] = {
    {.name = "YesEndsAfterTheLabel",
     .answer = Button::Yes,
     .labelCalls = 2,
     .lastBox = "ラベル発行を強制中止します、よろしいですか？"},
    {.name = "NoGoesOn", .answer = Button::No, .labelCalls = 8, .lastBox = "伝票ラベルの発行は完了しました。"},
};

class OPlanSlipStop : public SlipLabelsTest<std::tuple<Dialect, StopCase>> {};

TEST_P(OPlanSlipStop, TheStopIsAskedAndEndsOrGoesOn)
{
    const StopCase& c = std::get<1>(GetParam());
    withDebug(false);
    open();
    StopWhenOffered stop;
    qApp->installEventFilter(&stop);
    boxes_.then(Button::Yes).then(c.answer).then(Button::Ok);
    const std::vector<std::string> calls = click();
    qApp->removeEventFilter(&stop);
    EXPECT_EQ(stop.offered, 1);
    ASSERT_EQ(calls.size(), 1 + c.labelCalls);
    EXPECT_EQ(calls[1], std::string("YvSetPrintData \"") + kOut7 + "\", 1");
    ASSERT_GE(boxTexts().size(), 2u);
    EXPECT_EQ(boxTexts()[1], "ラベル発行を強制中止します、よろしいですか？");
    EXPECT_EQ(boxTexts().back(), c.lastBox);
}

STOCK_CASES_ON_BOTH(OPlanSlipStop, kStopCases);
INSTANTIATE_TEST_SUITE_P(Dialects, OPlanSlipLabels, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

// ---------------------------------------------------------------------------
// The case labels of the case-sort warehouse 02: an order's slip label
// ahead of its case labels, each line shipped in whole cases right after
// its label printed, read back by queries of their own.

// The number of cases: quantity + content - 1, rounded, divided by the
// content rounded (halves to even), the remainder dropped.
struct CaseCountCase {
    const char* quantity;
    const char* content;
    std::optional<long long> cases;
};

TEST(CaseCount, IsTheQuantityInWholeCasesRoundedUp)
{
    const CaseCountCase cases[] = {
        {"25", "12", 3},   {"24", "12", 2},    {"0", "12", 0},  {"25.000", "12.00", 3},
        {"10", "2.5", 6},  {"10", "3.5", 3},   {"1", "0.4", {}}, {"1", "", {}},
        {"x", "12", {}},   {"12", "0.5", {}},  {"13", "1", 13},
    };
    for (const CaseCountCase& c : cases)
        EXPECT_EQ(CaseCount(c.quantity, c.content), c.cases) << c.quantity << " / " << c.content;
    // Whole cases ship, beyond the quantity when the last is not full.
    const auto shipped = [](const char* quantity, const char* content) {
        CaseLabelLine line;
        line.denoteNum = quantity;
        line.content = content;
        return CaseShipped(line);
    };
    EXPECT_EQ(shipped("25", "12"), 36);
    EXPECT_EQ(shipped("10", "2.5"), 15);
    EXPECT_EQ(shipped("1", "0.4"), 0);
}

template <class Param>
class CaseLabelsTest : public goodslines::testing::ListPrintTest<OPlanTest<Param>> {
protected:
    void SetUp() override
    {
        goodslines::testing::ListPrintTest<OPlanTest<Param>>::SetUp();
        if (!this->db_) return;
        this->loadEngine({"slip.fmt", "case.fmt"});
        withDebug(true);
        this->db_->exec("UPDATE t_stock SET outmode = CASE WHEN stockno = '02' THEN '2' ELSE '0' END");
        // P3 twelve a case; the same code under type B holds five, which
        // no line of type '' may take for a second label.
        this->db_->exec("UPDATE t_item SET content = 12 WHERE code = 'P3'");
        this->db_->exec(partRow("P3", "B", "02", "B1", "0"));
        this->db_->exec("UPDATE t_item SET content = 5 WHERE code = 'P3' AND type = 'B'");
        this->db_->exec("UPDATE t_detail SET realnum = 100 WHERE item_code = 'P3'");
        this->db_->exec("UPDATE t_dest SET person = '担当', postno = '1000001', address = '東京', tel = '03', "
                        "fax = '04' WHERE code = 'D1'");
        // OUT-A: 25 and 24 open (one saved), one at a terminal, one shipped,
        // one of an item without a part row; OUT-B: 0 open and an unplanned
        // line; OUT-C lies in warehouse 01, which is not case-sort.
        this->storeLines(
            "('OUT-A',1,'2026-02-01 00:00:00','P3','','02','B1',25,'0','1','0','','D1'),"
            "('OUT-A',2,'2026-02-01 00:00:00','P3','','02','B1',24,'2','1','0','','D1'),"
            "('OUT-A',3,'2026-02-01 00:00:00','P3','','02','B1',5,'1','1','0','','D1'),"
            "('OUT-A',4,'2026-02-01 00:00:00','P3','','02','B1',6,'3','1','0','','D1'),"
            "('OUT-A',5,'2026-02-01 00:00:00','PX','','02','B1',1,'0','1','0','','D1'),"
            "('OUT-B',1,'2026-02-02 00:00:00','P3','','02','B1',0,'0','1','0','','D2'),"
            "('OUT-B',2,'2026-02-02 00:00:00','P3','','02','B1',12,'0','1','1','','D2'),"
            "('OUT-C',1,'2026-02-02 00:00:00','P2','A','01','010102',12,'0','1','0','','D1')");
    }
    void withDebug(bool debug)
    {
        this->setSettings(debug ? "DEBUG=1" : "DEBUG=0",
                          "[Format]\r\nDenpyoLabelRZ=slip.fmt\r\nItemCaseRZ=case.fmt\r\n");
    }
    std::vector<std::string> click(const char* button)
    {
        this->newCalls();
        QTest::mouseClick(this->template control<QPushButton>(button), Qt::LeftButton);
        return this->newCalls();
    }
    // Each line's status and whole actual quantity, by order and line.
    std::vector<std::vector<std::string>> lines() const
    {
        return this->db_->query(
            "SELECT orderno, CAST(indexno AS varchar(8)), status, CAST(CAST(realnum AS integer) AS varchar(8)) "
            "FROM t_output ORDER BY orderno, indexno");
    }
    std::string p3Stock() const
    {
        return this->one("SELECT CAST(CAST(realnum AS integer) AS varchar(8)) FROM t_detail WHERE item_code = 'P3'");
    }
    // The engine's calls of one label with its format loaded ahead.
    std::vector<std::string> label(const char* format, const std::string& record)
    {
        return {this->formatCall(format), "YvSetPrintData \"" + record + "\", 1", "YvPrintLabel"};
    }
    static std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts)
    {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    static std::vector<std::string> caseLabel(const std::string& record)
    {
        return {"YvSetPrintData \"" + record + "\", 1", "YvPrintLabel"};
    }
    static constexpr const char* kD1 = "\"担当\",\"1000001\",\"東京\",\"03\",\"04\"";
    static std::string a(const char* qtyCases) { return "\"OUT-A\",\"D1\",\"出荷先一\"," + std::string(kD1) + ",\"P3\",\"2026/02/01\",\"12\",\"名P3\",\"" + qtyCases + "\""; }
    static std::string b(const char* qtyCases) { return "\"OUT-B\",\"D2\",\"出荷先二\",\"\",\"\",\"\",\"\",\"\",\"P3\",\"2026/02/02\",\"12\",\"名P3\",\"" + std::string(qtyCases) + "\""; }
};

using OPlanCaseLabels = CaseLabelsTest<Dialect>;

// OUT-A's slip counts its three bookable lines, the one without a part row
// too; 25 gives 3 cases and 36 shipped, 24 gives 2; OUT-B's 0 gives a
// label of 0 cases and closes. The lines at a terminal, shipped, unplanned
// or of another warehouse stay as they were.
TEST_P(OPlanCaseLabels, TwoOrdersInARowEachWithItsSlipThenItsCasesBooked)
{
    open();
    EXPECT_TRUE(enabled("SCmd_LblPrt"));
    EXPECT_TRUE(enabled("SCmd_CaseReprint"));
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_EQ(click("SCmd_LblPrt"),
              joined({label("slip.fmt", "\"OUT-A\",\"D1\",\"出荷先一\",\"2026/02/01\",\"3\""),
                      {formatCall("case.fmt")}, caseLabel(a("3")), caseLabel(a("2")),
                      label("slip.fmt", "\"OUT-B\",\"D2\",\"出荷先二\",\"2026/02/02\",\"1\""),
                      {formatCall("case.fmt")}, caseLabel(b("0"))}));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"ケース仕分けのケースラベルを発行します、よろしいですか？",
                                                    "ラベル発行と実績登録は完了しました。"}));
    EXPECT_EQ(lines(), (std::vector<std::vector<std::string>>{{"OUT-A", "1", "3", "36"},
                                                              {"OUT-A", "2", "3", "24"},
                                                              {"OUT-A", "3", "1", "0"},
                                                              {"OUT-A", "4", "3", "0"},
                                                              {"OUT-A", "5", "0", "0"},
                                                              {"OUT-B", "1", "3", "0"},
                                                              {"OUT-B", "2", "0", "0"},
                                                              {"OUT-C", "1", "0", "0"}}));
    EXPECT_EQ(p3Stock(), "40");
    // Nothing is left to label but the line without a part row.
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_TRUE(click("SCmd_LblPrt").empty());
    EXPECT_EQ(boxTexts().back(), "ラベル発行と実績登録は完了しました。");
    EXPECT_EQ(p3Stock(), "40");
    EXPECT_EQ(boxes_.unexpected(), 0);
}

// The reprint labels every line of the order in the box with a content,
// whatever its state, counts them all and books nothing; an empty box or
// an order without case-sort lines is refused.
TEST_P(OPlanCaseLabels, TheReprintLabelsTheWholeOrderAndBooksNothing)
{
    open();
    auto* box = control<QComboBox>("cmb_DJ");
    box->setEditText("");
    boxes_.then(Button::Ok);
    EXPECT_TRUE(click("SCmd_CaseReprint").empty());
    EXPECT_EQ(boxTexts().back(), "再発行したい出庫伝票番号を指定してください。");
    box->setEditText("OUT-C");
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_TRUE(click("SCmd_CaseReprint").empty());
    EXPECT_EQ(boxTexts().back(), "発行対象のデータはありません。");
    const auto before = snapshot();
    box->setEditText("OUT-A");
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_EQ(click("SCmd_CaseReprint"),
              joined({label("slip.fmt", "\"OUT-A\",\"D1\",\"出荷先一\",\"2026/02/01\",\"5\""),
                      {formatCall("case.fmt")}, caseLabel(a("3")), caseLabel(a("2")), caseLabel(a("1")),
                      caseLabel(a("1"))}));
    EXPECT_EQ(boxTexts().back(), "ラベル発行は完了しました。");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(boxes_.unexpected(), 0);
}

// A refused second case label ends the run: the first line stays shipped
// with its stock, the refused one books nothing.
TEST_P(OPlanCaseLabels, ARefusedPrintBooksNothingOfItsLine)
{
    using AnswerFrom = void (*)(const char*, std::int32_t, std::int32_t);
    auto* answerFrom = reinterpret_cast<AnswerFrom>(frame::printEngine().entry("YvRecordingAnswerFrom"));
    ASSERT_NE(answerFrom, nullptr);
    answerFrom("YvPrintLabel", 3, -1);
    open();
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_EQ(click("SCmd_LblPrt"), joined({label("slip.fmt", "\"OUT-A\",\"D1\",\"出荷先一\",\"2026/02/01\",\"3\""),
                                            {formatCall("case.fmt")}, caseLabel(a("3")), caseLabel(a("2"))}));
    EXPECT_EQ(boxTexts().back(), "ラベル発行が異常に終了しました。");
    EXPECT_EQ(lines()[0], (std::vector<std::string>{"OUT-A", "1", "3", "36"}));
    EXPECT_EQ(lines()[1], (std::vector<std::string>{"OUT-A", "2", "2", "0"}));
    EXPECT_EQ(lines()[5], (std::vector<std::string>{"OUT-B", "1", "0", "0"}));
    EXPECT_EQ(p3Stock(), "64");
    EXPECT_EQ(boxes_.unexpected(), 0);
}

// A missing case format ends the run after the slip label, booking
// nothing; no case-sort warehouse at all is said so.
TEST_P(OPlanCaseLabels, AMissingFormatOrNoCaseSortWarehouseBooksNothing)
{
    open();
    const auto before = snapshot();
    std::filesystem::remove(root_.rft() / "case.fmt");
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_EQ(click("SCmd_LblPrt"), label("slip.fmt", "\"OUT-A\",\"D1\",\"出荷先一\",\"2026/02/01\",\"3\""));
    EXPECT_EQ(boxTexts().back(), "フォーマットファイルが存在しません！\r" + (root_.rft() / "case.fmt").string() +
                                     "\r[Format] ItemCaseRZ=case.fmt");
    EXPECT_EQ(snapshot(), before);
    db_->exec("UPDATE t_stock SET outmode = '0'");
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_TRUE(click("SCmd_LblPrt").empty());
    EXPECT_EQ(boxTexts().back(), "ケース仕分けの倉庫はありません。");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(boxes_.unexpected(), 0);
}

// A lot-tracked item would be shipped with no lot and move no stock, a
// content below a half gives no whole case: both lines are named, get no
// label and stay open; the reprint labels the lot-tracked one.
TEST_P(OPlanCaseLabels, ALotTrackedItemOrAContentBelowOneCaseIsNamedAndLeftOpen)
{
    db_->exec("DELETE FROM t_output");
    db_->exec(partRow("P4", "", "02", "B1", "0"));
    db_->exec("UPDATE t_item SET content = 0.4 WHERE code = 'P4'");
    db_->exec("UPDATE t_item SET content = 6 WHERE code = 'P1'");
    storeLines("('OUT-D',1,'2026-02-01 00:00:00','P4','','02','B1',3,'0','1','0','','D1'),"
               "('OUT-D',2,'2026-02-01 00:00:00','P1','','02','B1',6,'0','1','0','','D1'),"
               "('OUT-D',3,'2026-02-01 00:00:00','P3','','02','B1',12,'0','1','0','','D1')");
    open();
    boxes_.then(Button::Yes).then(Button::Ok).then(Button::Ok);
    const std::vector<std::string> calls = click("SCmd_LblPrt");
    ASSERT_EQ(calls.size(), 6u) << "the slip and P3's case label";
    EXPECT_NE(calls[4].find("\"P3\""), std::string::npos) << calls[4];
    EXPECT_EQ(calls[1], "YvSetPrintData \"\"OUT-D\",\"D1\",\"出荷先一\",\"2026/02/01\",\"3\"\", 1");
    ASSERT_EQ(boxTexts().size(), 3u);
    EXPECT_EQ(boxTexts()[1], "次の行はケースラベルを発行しません。"
                             "\r伝票【OUT-D】行【1】品目【P4】：ケース入数が 1 ケースに満たない値です。"
                             "部品マスタのケース入数を直してください。"
                             "\r伝票【OUT-D】行【2】品目【P1】：ロット管理品です。"
                             "出庫実績入力でロットを指定して登録してください。");
    EXPECT_EQ(lines(), (std::vector<std::vector<std::string>>{
                           {"OUT-D", "1", "0", "0"}, {"OUT-D", "2", "0", "0"}, {"OUT-D", "3", "3", "12"}}));
    control<QComboBox>("cmb_DJ")->setEditText("OUT-D");
    boxes_.then(Button::Yes).then(Button::Ok).then(Button::Ok);
    EXPECT_EQ(click("SCmd_CaseReprint").size(), 8u) << "the slip, P1's and P3's case labels";
    EXPECT_EQ(boxes_.unexpected(), 0);
}

// A stop answered Yes after the first label leaves that line alone
// shipped; the next run gives the order its slip again with the count of
// the lines still open.
TEST_P(OPlanCaseLabels, AStopLeavesTheLinesLabelledShippedAndTheNextRunTakesTheRest)
{
    withDebug(false);
    open();
    StopWhenOffered stop;
    qApp->installEventFilter(&stop);
    boxes_.then(Button::Yes).then(Button::Yes);
    const std::vector<std::string> calls = click("SCmd_LblPrt");
    qApp->removeEventFilter(&stop);
    EXPECT_EQ(stop.offered, 1);
    EXPECT_EQ(calls, joined({label("slip.fmt", "\"OUT-A\",\"D1\",\"出荷先一\",\"2026/02/01\",\"3\""),
                             {formatCall("case.fmt")}, caseLabel(a("3"))}));
    EXPECT_EQ(boxTexts().back(), "ラベル発行を強制中止します、よろしいですか？");
    EXPECT_EQ(lines()[0], (std::vector<std::string>{"OUT-A", "1", "3", "36"}));
    EXPECT_EQ(lines()[1], (std::vector<std::string>{"OUT-A", "2", "2", "0"}));
    EXPECT_EQ(p3Stock(), "64");
    withDebug(true);
    boxes_.then(Button::Yes).then(Button::Ok);
    EXPECT_EQ(click("SCmd_LblPrt").at(1), "YvSetPrintData \"\"OUT-A\",\"D1\",\"出荷先一\",\"2026/02/01\",\"2\"\", 1");
    EXPECT_EQ(p3Stock(), "40");
}

INSTANTIATE_TEST_SUITE_P(Dialects, OPlanCaseLabels, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

// ---------------------------------------------------------------------------
// The GUPX edition hands its labels to the label suite's Data folder: a
// line per grid row (slip labels) or for the current row (detail labels).

class OPlanLabelData : public OPlan {
protected:
    void SetUp() override
    {
        OPlan::SetUp();
        if (!db_) return;
        suite_ = root_.exe().parent_path() / "Marquill";
        std::filesystem::create_directories(suite_ / "Data");
        setSettings("DEBUG=1", "[PATH]\r\nMARQUILL=" + suite_.string() + "\r\n");
        storeLines("('OUT-5',1,'2026-02-01 00:00:00','P2','A','01','010102',1234,'0','1','0','','D1'),"
                   "('OUT-5',2,'2026-02-01 00:00:00','P1','','01','010101',2,'0','1','0','L1','D1')");
        open("0", "GUPX");
        auto* box = control<QComboBox>("cmb_DJ");
        box->setFocus();
        box->setEditText("OUT-5");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    // The Data folder's files: name and CP932 bytes read back.
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> all;
        for (const auto& e : std::filesystem::directory_iterator(suite_ / "Data")) {
            std::ifstream in(e.path(), std::ios::binary);
            all[e.path().filename().string()] =
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return all;
    }
    std::filesystem::path suite_;
};

// Every row, the quantity without its thousands separator, in a file
// named by day and time.
TEST_P(OPlanLabelData, TheSlipButtonWritesALinePerRowAsAPlainNumber)
{
    EXPECT_TRUE(enabled("SCmd_DpLblPrt"));
    boxes_.then(Button::Yes);
    QTest::mouseClick(control<QPushButton>("SCmd_DpLblPrt"), Qt::LeftButton);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"指定伝票単位でラベルを発行します、よろしいですか？"});
    const std::string date = control<kit::DatePicker>("DTP_ZsDate")->date().toString("yyyyMMdd").toStdString();
    EXPECT_EQ(files(), (std::map<std::string, std::string>{
                           {"03090000.csv", "OUT-5," + date + ",P2,,1234.000\r\nOUT-5," + date + ",P1,L1,2.000\r\n"}}));
    EXPECT_EQ(boxes_.unexpected(), 0);
}

// The current row alone; none current, or no Data folder: said, no file.
TEST_P(OPlanLabelData, TheDetailButtonWritesTheCurrentRowOnly)
{
    grid().setCurrentIndex(grid().gridModel().index(1, kCode));
    boxes_.then(Button::Yes);
    QTest::mouseClick(control<QPushButton>("SCmd_LblPrt"), Qt::LeftButton);
    const std::string date = control<kit::DatePicker>("DTP_ZsDate")->date().toString("yyyyMMdd").toStdString();
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"03090000.csv", "OUT-5," + date + ",P1,L1,2.000\r\n"}}));
    std::filesystem::remove_all(suite_ / "Data");
    boxes_.then(Button::Yes).then(Button::Ok);
    QTest::mouseClick(control<QPushButton>("SCmd_LblPrt"), Qt::LeftButton);
    EXPECT_EQ(boxTexts().back(), "フォルダ【" + (suite_ / "Data").string() + "】は利用できません。");
    grid().setCurrentIndex(grid().gridModel().index(2, kCode));
    boxes_.then(Button::Ok);
    QTest::mouseClick(control<QPushButton>("SCmd_LblPrt"), Qt::LeftButton);
    EXPECT_EQ(boxTexts().back(), "発行対象を指定していません。");
    EXPECT_EQ(boxes_.unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, OPlanLabelData, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace goodsout

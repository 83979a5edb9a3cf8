// The goods-out instruction screen driven as office staff drive it, on both
// databases: a new order typed through the cell editors and saved, lines
// corrected and set back, split lines whose rows keep their own lots, line
// and order deletion with their allocations, a terminal or a second office
// PC writing meanwhile, and a save the database refuses half-way.
#include "instock_fixture.h"

#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "platform/ui/type_ahead_combo.h"
#include "warehouse/goodsout/frm_oplan.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

    ASSERT_TRUE(control<QPushButton>("SCmd_Confirm")->isEnabled());
    QTest::keyClick(&grid(), Qt::Key_F1);
    EXPECT_TRUE(boxes_.shown().empty()) << (boxes_.shown().empty() ? "" : boxes_.shown()[0].text);
    EXPECT_FALSE(control<QPushButton>("SCmd_Confirm")->isEnabled()) << "F1 saved";
    EXPECT_EQ(storedRows("OUT-1"), (std::vector<std::string>{"2:P2::5:0:D1", "3:P3::7:0:D1", "4:P1::3:0:D1"}))
        << "numbers after the other kind's line";
    EXPECT_EQ(one("SELECT reason_code || groupno || memo1 || period FROM t_output WHERE indexno = 2"),
              "201G1memo20261231");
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

INSTANTIATE_TEST_SUITE_P(Dialects, OPlan, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsout

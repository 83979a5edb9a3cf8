// The goods-out result screen driven as office staff drive it, on both
// databases: an order loaded with its lines and lots, results typed, lots
// ticked and chosen, the changed lines saved, the ticked lines confirmed
// out of stock (read back by the databases' own clients), lots refused
// before anything is written, a failure refused by a trigger in the middle
// of a confirmation, the result labels handed to the recording stand-in
// engine and the container-label request files.
#include "instock_fixture.h"
#include "ofact_view.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "printengine/recording_engine.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/goodsout/frm_ofact.h"
#include "warehouse/kit/messages.h"
#include "warehouse/users/person.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace goodsout {
namespace {

using namespace stock::testing;
using namespace ofact;
using platform::ui::Button;
using platform::ui::CellCheck;
using Rows = std::vector<std::vector<std::string>>;

// Order OUT-1 for destination D1: line 1 a plain part (P2 on the flat
// shelf 01), line 2 the lot-tracked P1 with lots L1 and L2, line 3 P3 in
// the free-location warehouse 02 (lot G1).
constexpr const char* kOrder =
    "INSERT INTO t_output (orderno,indexno,orderdate,dest_code,item_code,item_type,stock_no,cell_no,mix_no,"
    "denotenum,realnum,status,procflag,typeflag,lotno,period) VALUES "
    "('OUT-1',1,'2026-03-02 00:00:00','D1','P2','A','01','010102','1',4,0,'0','1','0','',''),"
    "('OUT-1',2,'2026-03-02 00:00:00','D1','P1','','01','010101','1',2,0,'0','1','0','L1',''),"
    "('OUT-1',2,'2026-03-02 00:00:00','D1','P1','','01','010201','1',3,0,'0','1','0','L2',''),"
    "('OUT-1',3,'2026-03-02 00:00:00','D1','P3','B','02','A01','1',6,0,'0','1','0','G1','')";

template <class Param>
class OFactTest : public ScreenTest<Frm_OFact, Param> {
protected:
    void SetUp() override
    {
        ScreenTest<Frm_OFact, Param>::SetUp();
        if (!this->db_) return;
        this->setSettings("DEBUG=1");
        users::loginUser() = {"clerk", "係員", "0"};
        this->db_->exec("UPDATE t_stock SET callout = '11', fifoflag = '0'");
        this->db_->exec("INSERT INTO t_dest (code, name) VALUES ('D1', '出荷先一')");
        this->db_->exec(partRow("P1", "", "01", "010101", "1"));
        this->db_->exec(partRow("P2", "A", "01", "010102", "0"));
        this->db_->exec(partRow("P3", "B", "02", "A01", "0"));
        this->db_->exec(detailRow("01", "010102", "P2", "A", "", "50"));
        this->db_->exec(detailRow("01", "010101", "P1", "", "L1", "20"));
        this->db_->exec(detailRow("01", "010201", "P1", "", "L2", "20"));
        this->db_->exec(detailRow("01", "010301", "P1", "", "L3", "20"));
        this->db_->exec(detailRow("01", "010302", "P1", "", "LX", "20", ",period", ",'20200101'"));
        this->db_->exec(detailRow("02", "A01", "P3", "B", "G1", "30"));
        this->db_->exec(kOrder);
    }
    void TearDown() override
    {
        users::loginUser() = {};
        ScreenTest<Frm_OFact, Param>::TearDown();
    }
    Frm_OFact& openOrder(const std::string& number = "OUT-1", const std::string& level = "0")
    {
        Frm_OFact& s = this->open(level);
        auto* box = this->template control<QComboBox>("cmb_DJ");
        box->setFocus();
        box->setEditText(QString::fromStdString(number));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        return s;
    }
    int rowOf(const std::string& line) const
    {
        for (int r = 1; r < this->grid().rows(); ++r)
            if (this->grid().textMatrix(r, kLine) == line) return r;
        return -1;
    }
    int lotRowOf(const std::string& line, const std::string& lot) const
    {
        for (int r = rowOf(line) + 1; r < this->grid().rows() && this->grid().textMatrix(r, kLine) == line; ++r)
            if (this->grid().textMatrix(r, kLot) == lot) return r;
        return -1;
    }
    void current(int row, int col = kCode)
    {
        this->grid().setFocus();
        this->grid().setCurrentIndex(this->grid().gridModel().index(row - 1, col));
    }
    void key(Qt::Key k) { QTest::keyClick(&this->grid(), k); }
    QLineEdit* text() const { return this->template control<QLineEdit>("edt_List"); }
    QComboBox* lots() const { return this->template control<QComboBox>("cmb_List"); }
    // Types a value into the cell's editor (Space opens it) and takes it.
    void type(int row, int col, const std::string& value)
    {
        current(row, col);
        key(Qt::Key_Space);
        QLineEdit* editor = col == kReal ? text() : lots()->lineEdit();
        ASSERT_TRUE(editor->isVisible()) << row << "," << col;
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromStdString(value));
        QTest::keyClick(editor, Qt::Key_Return);
        if (QWidget* next = QApplication::focusWidget(); next && next != &this->grid())
            QTest::keyClick(next, Qt::Key_Escape);
    }
    // The three tables a confirmation writes, every row, in a fixed order.
    Rows tables() const
    {
        Rows all;
        for (const char* t : {"t_output", "t_output_detail", "t_detail"}) {
            Rows rows = this->db_->query(std::string("SELECT * FROM ") + t);
            std::sort(rows.begin(), rows.end());
            all.push_back({t});
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }
    // Per item, the stock left plus what was issued, as the database's own
    // client sums them.
    std::map<std::string, double> heldOrIssued() const
    {
        std::map<std::string, double> sums;
        for (const auto& r : platform::testing::oracleQuery(
                 this->root_, *this->db_,
                 "SELECT item_code, sum(q) FROM (SELECT item_code, realnum AS q FROM t_detail UNION ALL "
                 "SELECT item_code, realnum AS q FROM t_output_detail) u GROUP BY item_code ORDER BY item_code"))
            if (r.size() == 2 && !r[0].empty()) sums[r[0]] = std::stod(r[1]);
        return sums;
    }
    double stockOf(const std::string& lot) const
    {
        return this->qty("SELECT realnum FROM t_detail WHERE lotno = '" + lot + "'");
    }
    void copySaveConfirm()
    {
        key(Qt::Key_F6);
        key(Qt::Key_F1);
        this->boxes_.then(Button::Yes);
        key(Qt::Key_F2);
    }
    bool enabled(const char* button) const { return this->template control<QPushButton>(button)->isEnabled(); }
};

using OFact = OFactTest<Dialect>;

// An order's lines as the list gives them: a line row each, the
// lot-listed ones collapsed with their lots in the table, every line open
// and unticked, nothing to save.
TEST_P(OFact, AnOrderLoadsItsLinesAndLots)
{
    openOrder();
    ASSERT_EQ(grid().rows(), 4);
    EXPECT_EQ(column(kCode), (std::vector<std::string>{"P2", "P1", "P3"}));
    EXPECT_EQ(column(kExpand), (std::vector<std::string>{"", "+", "+"}));
    EXPECT_EQ(column(kStatusWord), (std::vector<std::string>{"未処理", "未処理", "未処理"}));
    EXPECT_EQ(grid().textMatrix(rowOf("2"), kDenote), "5.000") << "the sum of the line's lots";
    for (const char* line : {"1", "2", "3"}) EXPECT_EQ(grid().cellCheck(rowOf(line), kNo), CellCheck::Unchecked);
    std::vector<std::string> held;
    for (std::size_t i = 1; i <= screen_->lots().upper(); ++i)
        held.push_back(screen_->lots()[i].IndexNo + ":" + screen_->lots()[i].LotNo);
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"2:L1", "2:L2", "3:G1"}));
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    EXPECT_TRUE(enabled("SCmd_Save"));
    EXPECT_EQ(screen_->windowTitle().toStdString(), "出庫実績登録");
}

// A lot read with a blank status is no open lot on goods-out: it keeps
// its blank status, its row is greyed and no tick changes it, while the
// line's open lot is ticked as ever.
TEST_P(OFact, ALotWithABlankStatusIsNotOpen)
{
    db_->exec("UPDATE t_output SET status = '' WHERE lotno = 'L2'");
    openOrder();
    current(rowOf("2"));
    key(Qt::Key_F7);
    const int l1 = lotRowOf("2", "L1"), l2 = lotRowOf("2", "L2");
    ASSERT_GT(l1, 0);
    ASSERT_GT(l2, 0);
    const LotEntry& e = screen_->lots()[std::stoul(grid().cellData(l2, kExpand))];
    EXPECT_EQ(e.LotNo, "L2");
    EXPECT_EQ(e.Status, "");
    for (const int row : {l1, l2}) {
        const CellCheck before = grid().cellCheck(row, kExpand);
        screen_->ToggleRow(row, true);
        EXPECT_EQ(grid().cellCheck(row, kExpand) != before, row == l1) << grid().textMatrix(row, kLot);
    }
}

// A typed result is formatted, marks its line and offers the save; a lot
// ticked in or out makes the line's result the sum of its ticked lots.
TEST_P(OFact, ResultsAreTypedAndLotsTicked)
{
    openOrder();
    type(rowOf("1"), kReal, "3");
    EXPECT_EQ(grid().textMatrix(rowOf("1"), kReal), "3.000");
    EXPECT_EQ(grid().cellCheck(rowOf("1"), kNo), CellCheck::Checked);
    EXPECT_EQ(grid().rowData(rowOf("1")), 2);
    EXPECT_TRUE(enabled("SCmd_Confirm")) << "a changed line can be saved";

    current(rowOf("2"));
    key(Qt::Key_F7);
    const int l1 = lotRowOf("2", "L1"), l2 = lotRowOf("2", "L2");
    ASSERT_GT(l1, 0);
    ASSERT_GT(l2, 0);
    type(l2, kReal, "2.5");
    EXPECT_EQ(grid().cellCheck(l2, kExpand), CellCheck::Checked) << "a lot with a result is issued";
    EXPECT_DOUBLE_EQ(values::ToDoubleOrZero(grid().textMatrix(rowOf("2"), kReal)), 2.5);
    type(l1, kReal, "1");
    EXPECT_DOUBLE_EQ(values::ToDoubleOrZero(grid().textMatrix(rowOf("2"), kReal)), 3.5);
    screen_->ToggleRow(l2, true);
    EXPECT_EQ(grid().cellCheck(l2, kExpand), CellCheck::Unchecked);
    EXPECT_EQ(grid().textMatrix(rowOf("2"), kReal), "1") << "only the ticked lot counts";
    boxes_.then(Button::Ok);
    type(l1, kReal, "abc");
    EXPECT_EQ(boxTexts().back(), "半角数字を入力してください。");
    EXPECT_EQ(grid().textMatrix(l1, kReal), "1.000");
}

// A lot chosen for a lot row brings its stock row's place; the lot of
// another row of the same line is refused and changes nothing.
TEST_P(OFact, AChosenLotBringsItsPlaceAndADuplicateIsRefused)
{
    openOrder();
    current(rowOf("2"));
    key(Qt::Key_F7);
    const int l2 = lotRowOf("2", "L2");
    boxes_.then(Button::Ok);
    type(l2, kLot, "L1");
    ASSERT_FALSE(boxTexts().empty()) << grid().textMatrix(l2, kLot);
    EXPECT_EQ(boxTexts().back(), "指定のロットNoはすでに存在しています！");
    EXPECT_EQ(grid().textMatrix(l2, kLot), "L2");
    const std::size_t entry = std::stoul(grid().cellData(l2, kExpand));
    EXPECT_EQ(screen_->lots()[entry].LotNo, "L2");

    type(l2, kLot, "L3");
    EXPECT_EQ(grid().textMatrix(l2, kLot), "L3");
    EXPECT_EQ(grid().textMatrix(l2, kCell), "010301") << "the lot's own stock row";
    EXPECT_EQ(screen_->lots()[entry].LotNo, "L3");
    EXPECT_EQ(screen_->lots()[entry].CellNo, "010301");
    EXPECT_EQ(screen_->lots()[entry].ProcFlag, "0") << "01 is a flat shelf";
}

// The lot editor completes a typed beginning from the lots in stock, the
// completed tail selected so that typing goes on over it.
TEST_P(OFact, TheLotEditorCompletesWhatIsTyped)
{
    openOrder();
    current(rowOf("2"));
    key(Qt::Key_F7);
    const int l2 = lotRowOf("2", "L2");
    current(l2, kLot);
    key(Qt::Key_Space);
    QLineEdit* line = lots()->lineEdit();
    ASSERT_TRUE(line->isVisible());
    ASSERT_GE(lots()->findText("L3"), 0);
    line->clear();
    QTest::keyClick(line, Qt::Key_L);
    const QString shown = line->text();
    ASSERT_GT(shown.size(), 1) << "a beginning completes to a listed lot";
    EXPECT_GE(lots()->findText(shown), 0);
    EXPECT_TRUE(shown.startsWith("L"));
    EXPECT_EQ(line->selectedText(), shown.mid(1));
    QTest::keyClick(line, Qt::Key_3);
    EXPECT_EQ(line->text(), "L3") << "typing goes on over the completed tail";
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(line->text(), "L") << "deleting completes nothing";
    QTest::keyClick(line, Qt::Key_3);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(l2, kLot), "L3");
}

// One wheel notch moves the current row by three; Enter on a row's last
// column goes on to the next row and keeps the row below it in sight.
TEST_P(OFact, TheWheelMovesThreeRowsAndEnterKeepsTheNextRowInSight)
{
    openOrder();
    current(rowOf("2"));
    key(Qt::Key_F7);
    platform::ui::FlexGrid& g = grid();
    ASSERT_EQ(g.rows(), 6);
    testing::showRowsExactly(g, 3);
    ASSERT_EQ(g.viewport()->height(), 3 * g.rowHeight(0));
    current(1, kCode);
    const auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(20, 20), g.mapToGlobal(QPointF(20, 20)), {}, QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g.viewport(), &e);
    };
    wheel(-120);
    EXPECT_EQ(g.row(), 4);
    wheel(120);
    EXPECT_EQ(g.row(), 1);

    current(1, kCode);
    for (int r = 2; r <= 5; ++r) {
        current(r - 1, kStatusWord);
        key(Qt::Key_Return);
        ASSERT_EQ(g.row(), r);
        EXPECT_EQ(g.col(), kCode);
        if (r < 5) {
            EXPECT_GT(g.bottomRow(), r) << "row " << r;
        }
    }
    EXPECT_EQ(g.bottomRow(), 5);
}

// F5 adds an open lot row at the end of a collapsed lot-listed line (it
// opens first) at the item's default place; F3 after Yes takes a lot row
// out and the line's quantities with it; a plain line takes no lot rows.
TEST_P(OFact, LotRowsAreAddedAndDeleted)
{
    openOrder();
    const int head = rowOf("2");
    current(head);
    ASSERT_TRUE(enabled("Cmd_AddRow"));
    key(Qt::Key_F5);
    EXPECT_EQ(grid().textMatrix(head, kExpand), "-");
    ASSERT_EQ(grid().rows(), 4 + 2 + 1) << "the two lots shown, and the new one";
    const int added = rowOf("3") - 1;
    EXPECT_EQ(grid().textMatrix(added, kStatusWord), "未処理");
    EXPECT_EQ(grid().textMatrix(added, kStock), "01");
    EXPECT_EQ(grid().textMatrix(added, kCell), "010101") << "the part's own cell in a fixed-location warehouse";
    EXPECT_EQ(grid().textMatrix(added, kDenote), "0");
    EXPECT_EQ(grid().cellCheck(added, kExpand), CellCheck::Unchecked);
    const LotEntry& e = screen_->lots()[screen_->lots().upper()];
    EXPECT_EQ(e.IndexNo, "2");
    EXPECT_EQ(e.Serial, 4) << "after the three read with the order";
    EXPECT_EQ(e.GridRow, added);

    current(lotRowOf("2", "L2"));
    ASSERT_TRUE(enabled("SCmd_Del"));
    boxes_.then(Button::No);
    key(Qt::Key_F3);
    EXPECT_NE(lotRowOf("2", "L2"), -1);
    boxes_.then(Button::Yes);
    key(Qt::Key_F3);
    EXPECT_EQ(lotRowOf("2", "L2"), -1);
    EXPECT_DOUBLE_EQ(values::ToDoubleOrZero(grid().textMatrix(head, kDenote)), 2);
    EXPECT_EQ(grid().rowData(head), 2) << "the line is marked changed";
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"指定したデータを削除します、よろしいですか？",
                                                    "指定したデータを削除します、よろしいですか？"}));
    key(Qt::Key_F1);
    EXPECT_EQ(db_->query("SELECT lotno, status FROM t_output WHERE indexno = 2 ORDER BY lotno"),
              (Rows{{"", "0"}, {"L1", "2"}}))
        << "the deleted lot is gone, the added one without number is the line's open row";

    const int rows = grid().rows();
    current(rowOf("1"));
    EXPECT_FALSE(enabled("Cmd_AddRow"));
    key(Qt::Key_F5);
    EXPECT_EQ(grid().rows(), rows);
}

// Who may open the result quantity: anyone on an open line, only an
// administrator on a finished one; nobody on a saved line.
struct EditCase {
    std::string name;
    std::string status;
    std::string level;
    bool opens;
};
WMS_CASE_PRINTS_NAME(EditCase)
const EditCase kEdits[] = {
    {"OpenLine", "0", "1", true},
    {"FinishedLineByAnAdministrator", "3", "0", true},
    {"FinishedLineByAGeneralUser", "3", "1", false},
    {"SavedLine", "2", "0", false},
};
class OFactEditing : public OFactTest<std::tuple<Dialect, EditCase>> {};

TEST_P(OFactEditing, OfTheResultQuantityFollowsStatusAndLevel)
{
    const EditCase& c = std::get<1>(GetParam());
    db_->exec("UPDATE t_output SET status = '" + c.status + "', realnum = 4 WHERE indexno = 1");
    openOrder("OUT-1", c.level);
    current(rowOf("1"), kReal);
    key(Qt::Key_Space);
    EXPECT_EQ(text()->isVisible(), c.opens);
}

STOCK_CASES_ON_BOTH(OFactEditing, kEdits);

// F1 after F6: each lot of a lot-listed line on its own planned row with
// its own status and quantity, the plain line saved; nothing booked.
TEST_P(OFact, SaveWritesARowPerLotWithItsOwnStatusAndQuantity)
{
    openOrder();
    key(Qt::Key_F6);
    key(Qt::Key_F1);
    EXPECT_EQ(db_->query("SELECT indexno, lotno, status, CAST(CAST(realnum AS integer) AS varchar(8)) FROM t_output "
                         "ORDER BY indexno, lotno"),
              (Rows{{"1", "", "2", "4"}, {"2", "L1", "2", "2"}, {"2", "L2", "2", "3"}, {"3", "G1", "2", "6"}}));
    EXPECT_EQ(column(kStatusWord)[0], "保存済");
    EXPECT_EQ(grid().textMatrix(rowOf("2"), kStatusWord), "未処理") << "its lots were open when the save began";
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    EXPECT_EQ(count("t_output_detail"), "0");
    EXPECT_DOUBLE_EQ(stockOf("L1"), 20);

    // Saved twice: the quantities stand, they are not added up.
    type(lotRowOf("2", "L1"), kReal, "1");
    key(Qt::Key_F1);
    EXPECT_EQ(db_->query("SELECT lotno, status, CAST(CAST(realnum AS integer) AS varchar(8)) FROM t_output "
                         "WHERE indexno = 2 ORDER BY lotno"),
              (Rows{{"L1", "2", "1"}, {"L2", "2", "3"}}));
}

// F2 after the save: every ticked line done, each lot recorded and booked
// out of stock, and per item the stock plus what was issued unchanged. An
// administrator's changed result confirmed again books only the
// difference.
TEST_P(OFact, AConfirmationBooksEachLotAndStockIsConserved)
{
    const auto before = heldOrIssued();
    openOrder();
    copySaveConfirm();
    EXPECT_EQ(db_->query("SELECT DISTINCT status FROM t_output ORDER BY status"), (Rows{{"3"}}));
    EXPECT_EQ(db_->query("SELECT indexno, lotno, subindex, CAST(CAST(realnum AS integer) AS varchar(8)) FROM "
                         "t_output_detail ORDER BY indexno, subindex"),
              (Rows{{"1", "", "1", "4"}, {"2", "L1", "1", "2"}, {"2", "L2", "2", "3"}, {"3", "G1", "1", "6"}}));
    EXPECT_DOUBLE_EQ(stockOf("L1"), 18);
    EXPECT_DOUBLE_EQ(stockOf("L2"), 17);
    EXPECT_DOUBLE_EQ(stockOf("G1"), 24);
    EXPECT_DOUBLE_EQ(stockOfItem("P2"), 46);
    EXPECT_EQ(heldOrIssued(), before);
    EXPECT_EQ(column(kStatusWord), (std::vector<std::string>{"出庫済", "出庫済", "出庫済"})) << "reloaded";

    type(rowOf("1"), kReal, "5");
    ASSERT_EQ(grid().cellCheck(rowOf("1"), kNo), CellCheck::Checked);
    boxes_.then(Button::Yes);
    key(Qt::Key_F2);
    EXPECT_EQ(one("SELECT CAST(CAST(realnum AS integer) AS varchar(8)) FROM t_output_detail WHERE indexno = 1"), "5");
    EXPECT_DOUBLE_EQ(stockOfItem("P2"), 45) << "only the difference of 1 is booked";
    EXPECT_DOUBLE_EQ(stockOf("L1"), 18) << "lines not ticked again are not booked again";
    EXPECT_EQ(heldOrIssued(), before);
}

// A lot added and chosen on the screen and confirmed without a save first
// gets its planned row with the issue: the line's rows, its issued lots and
// its stock agree.
TEST_P(OFact, AnUnsavedAddedLotIsConfirmedWithItsOwnRow)
{
    const auto before = heldOrIssued();
    openOrder();
    current(rowOf("2"));
    key(Qt::Key_F5);
    const int added = rowOf("3") - 1;
    type(added, kLot, "L3");
    type(added, kReal, "1");
    ASSERT_EQ(grid().cellCheck(rowOf("2"), kNo), CellCheck::Checked);
    for (const char* line : {"1", "3"}) grid().setCellCheck(rowOf(line), kNo, CellCheck::Unchecked);
    boxes_.then(Button::Yes);
    key(Qt::Key_F2);
    EXPECT_EQ(db_->query("SELECT lotno, status, CAST(CAST(realnum AS integer) AS varchar(8)) FROM t_output "
                         "WHERE indexno = 2 ORDER BY lotno"),
              (Rows{{"L1", "3", "0"}, {"L2", "3", "0"}, {"L3", "3", "1"}}));
    EXPECT_EQ(db_->query("SELECT lotno, subindex, CAST(CAST(realnum AS integer) AS varchar(8)) FROM t_output_detail"),
              (Rows{{"L3", "3", "1"}}));
    EXPECT_DOUBLE_EQ(stockOf("L3"), 19);
    EXPECT_EQ(heldOrIssued(), before);
}

// A lot that cannot be issued stops the confirmation before any write,
// the error box naming it.
struct RefusedCase {
    std::string name;
    std::string before;  // run once the order is saved
    std::string message;
};
WMS_CASE_PRINTS_NAME(RefusedCase)
const RefusedCase kRefused[] = {
    {"ALotNotInStock", "DELETE FROM t_detail WHERE lotno = 'L2'",
     "下記のロットNoが倉庫には存在していません。\rコード：[P1]ロット:[L2] 倉庫:[01] 棚番:[010201]"},
    {"AnExpiredLot", "UPDATE t_detail SET period = '20200101' WHERE lotno = 'G1'",
     "有効期限が切れました。\rコード：[P3]ロット:[G1] 倉庫:[02] 棚番:[A01]"},
    {"ALotShortOfItsQuantity", "UPDATE t_detail SET realnum = 2 WHERE lotno = 'L2'",
     "下記のロットNoの在庫数が出庫数に足りません。\rコード：[P1]ロット:[L2] 倉庫:[01] 棚番:[010201]"},
    {"APlainLineShortOfStock", "UPDATE t_detail SET realnum = 3 WHERE item_code = 'P2'",
     "下記のロットNoの在庫数が出庫数に足りません。\rコード：[P2]ロット:[] 倉庫:[01] 棚番:[010102]"},
};
class OFactRefusedLots : public OFactTest<std::tuple<Dialect, RefusedCase>> {};

TEST_P(OFactRefusedLots, StopTheConfirmationBeforeAnyWrite)
{
    const RefusedCase& c = std::get<1>(GetParam());
    openOrder();
    key(Qt::Key_F6);
    key(Qt::Key_F1);
    db_->exec(c.before);
    const Rows before = tables();
    boxes_.then(Button::Yes).then(Button::Ok);
    key(Qt::Key_F2);
    EXPECT_EQ(boxTexts().back(), c.message);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(grid().cellCheck(rowOf("2"), kNo), CellCheck::Checked) << "the screen keeps its ticks";
}

STOCK_CASES_ON_BOTH(OFactRefusedLots, kRefused);

// A trigger refuses a write in the middle of the confirmation: the three
// tables stay as they were and one box names the line and lot.
struct InjectedCase {
    std::string name;
    std::string event;
    std::string when;
    std::string named;
};
WMS_CASE_PRINTS_NAME(InjectedCase)
const InjectedCase kInjected[] = {
    {"AtTheSecondLotsStock", "UPDATE ON t_detail", "NEW.lotno = 'L2'", "ロットNo:[L2]"},
    {"AtTheLastLinesIssue", "INSERT ON t_output_detail", "NEW.lotno = 'G1'", "ロットNo:[G1]"},
};
class OFactInjectedFailures : public OFactTest<std::tuple<Dialect, InjectedCase>> {};

TEST_P(OFactInjectedFailures, LeaveTheTablesAsTheyWere)
{
    const InjectedCase& c = std::get<1>(GetParam());
    openOrder();
    key(Qt::Key_F6);
    key(Qt::Key_F1);
    refuse("refuse_one", c.event, c.when);
    const Rows before = tables();
    const std::string shown = grid().textMatrix(rowOf("1"), kStatusWord);
    boxes_.then(Button::Yes);
    for (int i = 0; i < 4; ++i) boxes_.then(std::nullopt);
    key(Qt::Key_F2);
    EXPECT_EQ(tables(), before);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find(c.named), std::string::npos) << boxTexts().back();
    EXPECT_EQ(grid().textMatrix(rowOf("1"), kStatusWord), shown) << "nothing shows as done";
    EXPECT_EQ(shown, "保存済");
}

STOCK_CASES_ON_BOTH(OFactInjectedFailures, kInjected);

// A terminal takes a line after the screen read it and finishes it, with a
// lot of its own for the lot-listed P1 and short for the plain P2, before
// the office saves or confirms the same line: the command stops at that
// line with one box naming it, nothing of the command stands (the lines
// before it neither), the terminal's result and booking stay as it left
// them, and the screen reads the order again. A lot-listed line the office
// saved is worked at the PC, which the terminal's result asks for: such a
// line only sent to a terminal is held back all the same.
struct TerminalCase {
    std::string name;
    std::string line;
    bool savedFirst;  // the office saved its results before the terminal came
    Qt::Key command;  // F1 save, F2 confirmation
    std::string code;
    std::string word;  // the line's state once the order is read again
};
WMS_CASE_PRINTS_NAME(TerminalCase)
const TerminalCase kTerminalCases[] = {
    {"ConfirmingALotLineSentAfterItsSave", "2", true, Qt::Key_F2, "P1", "送信済"},
    {"ConfirmingALotLineNotSaved", "2", false, Qt::Key_F2, "P1", "出庫済"},
    {"SavingALotLine", "2", false, Qt::Key_F1, "P1", "出庫済"},
    {"ConfirmingAPlainLineSavedBefore", "1", true, Qt::Key_F2, "P2", "出庫済"},
};
class OFactTerminalMeanwhile : public OFactTest<std::tuple<Dialect, TerminalCase>> {
protected:
    // What the terminal server writes for a line it sent and, when it was
    // worked on the terminal, then got the result of, on a connection of
    // its own: the lot row, the stock it books and the line's result.
    void finishOnATerminal(const std::string& line, bool finished) const
    {
        const bool lotLine = line == "2";
        const std::string lot = lotLine ? "L3" : "";
        const std::string cell = lotLine ? "010301" : "010102";
        const std::string item = lotLine ? "'P1', ''" : "'P2', 'A'";
        const std::string qty = lotLine ? "5" : "3";
        platform::testing::TestDatabase::Session terminal(*db_);
        terminal.exec("UPDATE t_output SET status = '1' WHERE orderno = 'OUT-1' AND indexno = " + line);
        if (!finished) return;
        terminal.exec("BEGIN");
        terminal.exec(
            "INSERT INTO t_output_detail (orderno, indexno, subindex, item_code, item_type, stock_no, cell_no, "
            "lotno, realnum, status, typeflag, procflag, operateid) VALUES ('OUT-1', " +
            line + ", 1, " + item + ", '01', '" + cell + "', '" + lot + "', " + qty + ", '3', '0', '1', 'ht1')");
        terminal.exec("UPDATE t_detail SET realnum = realnum - " + qty + ", outnum = coalesce(outnum, 0) + " + qty +
                      " WHERE stock_no = '01' AND cellno = '" + cell + "' AND lotno = '" + lot + "'");
        terminal.exec("UPDATE t_output SET realnum = " + qty +
                      ", operateid = 'ht1', realdate = '2026-03-02 10:00:00', status = '3' WHERE stock_no = '01' "
                      "AND orderno = 'OUT-1' AND indexno = " +
                      line + " AND procflag = '1' AND status IN ('1', '4')");
        terminal.exec("COMMIT");
    }
};

TEST_P(OFactTerminalMeanwhile, LeavesTheLineToTheTerminalAndBooksNothingTwice)
{
    const TerminalCase& c = std::get<1>(GetParam());
    const auto before = heldOrIssued();
    openOrder();
    key(Qt::Key_F6);
    if (c.savedFirst) key(Qt::Key_F1);
    ASSERT_TRUE(boxTexts().empty());
    finishOnATerminal(c.line, c.word == "出庫済");
    const Rows afterTerminal = tables();
    if (c.command == Qt::Key_F2) boxes_.then(Button::Yes);
    boxes_.then(Button::Ok);
    key(c.command);
    EXPECT_EQ(tables(), afterTerminal) << "nothing of the office's command stands";
    EXPECT_EQ(heldOrIssued(), before);
    EXPECT_EQ(one("SELECT count(*) FROM t_output_detail"), c.word == "出庫済" ? "1" : "0")
        << "the terminal's lot alone is issued";
    ASSERT_FALSE(boxTexts().empty());
    const std::string box = boxTexts().back();
    EXPECT_NE(box.find(kit::kLineTakenTail), std::string::npos) << box;
    EXPECT_NE(box.find(c.code), std::string::npos) << box;
    EXPECT_EQ(grid().textMatrix(rowOf(c.line), kStatusWord), c.word) << "the order was read again";
}

STOCK_CASES_ON_BOTH(OFactTerminalMeanwhile, kTerminalCases);

// The container-label button: one empty request file per destination of
// the order in the Ini folder; a code that would leave the folder gets a
// warning and no file.
struct RequestCase {
    std::string name;
    std::vector<std::string> dests;
    std::vector<std::string> files;
    bool warned;
};
WMS_CASE_PRINTS_NAME(RequestCase)
const RequestCase kRequests[] = {
    {"NumbersTakeThreeDigits", {"1", "20", "A12"}, {"MP001.199", "MP020.199", "MPA12.199"}, false},
    {"APathIsRefused", {"../x", "20"}, {"MP020.199"}, true},
    {"TwoLinesOfOneDestinationMakeOneFile", {"300", "300"}, {"MP300.199"}, false},
};
class OFactContainerLabels : public OFactTest<std::tuple<Dialect, RequestCase>> {};

TEST_P(OFactContainerLabels, AreOneFilePerDestination)
{
    const RequestCase& c = std::get<1>(GetParam());
    db_->exec("DELETE FROM t_output");
    for (std::size_t i = 0; i < c.dests.size(); ++i)
        db_->exec(
            "INSERT INTO t_output (orderno,indexno,dest_code,item_code,item_type,stock_no,cell_no,denotenum,"
            "status,procflag,typeflag,lotno) VALUES ('CL'," +
            std::to_string(i + 1) + ",'" + c.dests[i] + "','P2','A','01','010102',1,'0','1','0','')");
    openOrder("CL");
    if (c.warned) boxes_.then(Button::Ok);
    control<QPushButton>("SCmd_ContainerLabel")->click();
    std::vector<std::string> made;
    for (const auto& f : std::filesystem::directory_iterator(root_.ini()))
        if (f.path().filename().string().rfind("MP", 0) == 0) made.push_back(f.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, c.files);
    for (const std::string& f : made) EXPECT_EQ(std::filesystem::file_size(root_.ini() / f), 0u) << f;
    EXPECT_EQ(boxes_.shown().size(), c.warned ? 1u : 0u);
    EXPECT_FALSE(std::filesystem::exists(root_.ini().parent_path() / "MPx.199"));
}

STOCK_CASES_ON_BOTH(OFactContainerLabels, kRequests);

TEST_P(OFact, ContainerLabelsNeedAnOrderWithLines)
{
    open();
    boxes_.then(Button::Ok);
    control<QPushButton>("SCmd_ContainerLabel")->click();
    EXPECT_EQ(boxTexts().back(), "発行したい伝票番号を指定してください。");
    control<QComboBox>("cmb_DJ")->setEditText("NONE");
    boxes_.then(Button::Ok);
    control<QPushButton>("SCmd_ContainerLabel")->click();
    EXPECT_EQ(boxTexts().back(), "発行対象のデータはありません！");
}

INSTANTIATE_TEST_SUITE_P(Dialects, OFact, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// The result labels through the recording stand-in engine: printed after a
// confirmation only while [OUTSHOWSET] OUTLABEL is "2", for the lots of
// the lines just confirmed.
class OFactLabels : public OFactTest<Dialect> {
protected:
    void SetUp() override
    {
        OFactTest<Dialect>::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "label.fmt") << "format";
    }
    void TearDown() override
    {
        frame::printEngine().close();
        OFactTest<Dialect>::TearDown();
    }
    static std::vector<std::string> named(const std::vector<std::string>& calls, const std::string& entry)
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind(entry + " ", 0) == 0 || c == entry) out.push_back(c);
        return out;
    }
};

TEST_P(OFactLabels, FollowTheConfirmationOnlyWhenSet)
{
    for (const char* outLabel : {"2", "0"}) {
        db_->exec("DELETE FROM t_output_detail");
        db_->exec("UPDATE t_output SET status = '0', realnum = 0");
        setSettings("DEBUG=1", std::string("[Format]\r\nOutputResultLabel=label.fmt\r\n[OUTSHOWSET]\r\nOUTLABEL=") +
                                   outLabel + "\r\n");
        openOrder();
        key(Qt::Key_F6);
        key(Qt::Key_F1);
        grid().setCellCheck(rowOf("3"), kNo, CellCheck::Unchecked);
        boxes_.then(Button::Yes).then(Button::Yes);
        const std::size_t callsBefore = engineCalls().size();
        key(Qt::Key_F2);
        const std::vector<std::string> all = engineCalls();
        const std::vector<std::string> c(all.begin() + static_cast<long>(std::min(callsBefore, all.size())), all.end());
        if (std::string(outLabel) == "2") {
            EXPECT_EQ(boxTexts().back(), "出庫ラベルを発行します、よろしいですか？");
            ASSERT_FALSE(named(c, "YvSetFmtDbs").empty());
            EXPECT_NE(named(c, "YvSetFmtDbs")[0].find("Rft/label.fmt"), std::string::npos);
            EXPECT_EQ(named(c, "YvPrintLabel").size(), 3u) << "a label for each lot of lines 1 and 2";
            for (const std::string& l : named(c, "YvSetPrintData"))
                EXPECT_EQ(l.find("G1"), std::string::npos) << "line 3 was not confirmed";
        } else {
            EXPECT_TRUE(named(c, "YvPrintLabel").empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, OFactLabels, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsout

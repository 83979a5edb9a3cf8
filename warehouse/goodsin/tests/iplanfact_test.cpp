// The urgent goods-in result screen driven as office staff drive it, on
// both databases: opened on today's order or on an empty one, a line
// started by choosing a part on the new-entry row, its quantity and lot
// typed (with the refusals of bad input), and the confirm of the typed
// lines read back by the databases' own clients.
#include "../../goodslines/tests/result_label_format.h"
#include "instock_fixture.h"
#include "real_engine.h"
#include "symbol_testing.h"

#include "platform/oracle.h"
#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/goodsin/frm_iplanfact.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace goodsin {
namespace {

using namespace stock::testing;
using namespace iplanfact;
using platform::ui::Button;
using platform::ui::CellCheck;
using Rows = std::vector<std::vector<std::string>>;

std::string today()
{
    return QDate::currentDate().toString("yyyyMMdd").toStdString();
}

template <class Param>
class IPlanFactTest : public ScreenTest<Frm_IPlanFact, Param> {
protected:
    void SetUp() override
    {
        ScreenTest<Frm_IPlanFact, Param>::SetUp();
        if (!this->db_) return;
        this->setSettings("DEBUG=1");
        // P1 is lot-tracked; P2 (type A) is not, kept at 01/010102.
        this->db_->exec(partRow("P1", "", "01", "010101", "1"));
        this->db_->exec(partRow("P2", "A", "01", "010102", "0"));
    }
    // Urgent order number with two confirmed lines.
    void storeOrder(const std::string& number) const
    {
        this->db_->exec(
            "INSERT INTO t_input (orderno,indexno,orderdate,item_code,item_type,stock_no,cell_no,denotenum,realnum,"
            "status,procflag,typeflag,lotno) VALUES "
            "('" +
            number +
            "',1,'2026-03-02 00:00:00','P2','A','01','010102',4,4,'3','1','2','U1'),"
            "('" +
            number + "',2,'2026-03-02 00:00:00','P2','A','01','010102',2,2,'3','1','2','U2')");
    }
    void current(int row, int col)
    {
        this->grid().setFocus();
        this->grid().setCurrentIndex(this->grid().gridModel().index(row - 1, col));
    }
    // Space on the cell, the text typed into its editor, Enter.
    void typeInto(int row, int col, const std::string& text)
    {
        current(row, col);
        QTest::keyClick(&this->grid(), Qt::Key_Space);
        QWidget* editor = nullptr;
        for (const char* name : {"cmb_List", "cmb_List1", "edt_List"})
            if (auto* w = this->template control<QWidget>(name); w->isVisible()) editor = w;
        ASSERT_NE(editor, nullptr) << "the editor of " << row << "," << col;
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            list->lineEdit()->selectAll();
            QTest::keyClicks(list->lineEdit(), QString::fromStdString(text));
            QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        } else {
            auto* edit = static_cast<QLineEdit*>(editor);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(text));
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : this->boxes_.shown()) texts.push_back(b.text);
        return texts;
    }
    bool confirmOn() const { return this->template control<QPushButton>("SCmd_Confirm")->isEnabled(); }
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    void clickExpand(int row)
    {
        auto& g = this->grid();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(row, kExpand).center());
    }
    // A lot row added under the line by F2, its quantity and lot typed.
    void addLot(int line, const std::string& qty, const std::string& lot)
    {
        current(line, kCode);
        key(Qt::Key_F2);
        const int at = this->grid().row();
        typeInto(at, kReal, qty);
        typeInto(at, kLot, lot);
    }
    // The lot entries of a line as lot, quantity x 10, taken, deleted.
    Rows entries(const std::string& line) const
    {
        Rows found;
        const auto& list = this->screen_->lots();
        for (const std::size_t i : list.of(line)) {
            const LotEntry& e = list[i];
            found.push_back({e.LotNo, std::to_string(static_cast<int>(e.RealNum * 10 + 0.5)), e.Taken ? "1" : "0",
                             e.Deleted ? "1" : "0"});
        }
        return found;
    }
};

using IPlanFact = IPlanFactTest<Dialect>;

// Opening loads the order numbered with today's date: its lines, then the
// new-entry row carrying the next line number; nothing to confirm.
TEST_P(IPlanFact, OpensOnTodaysOrderEndingInTheNewEntryRow)
{
    storeOrder(today());
    this->open();
    EXPECT_EQ(this->template control<QComboBox>("cmb_DJ")->currentText().toStdString(), today());
    EXPECT_EQ(this->column(kLine), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(this->column(kLot), (std::vector<std::string>{"U1", "U2", ""}));
    EXPECT_EQ(this->column(kNo), (std::vector<std::string>{"1", "2", ""}));
    EXPECT_EQ(kit::RowState(this->grid(), 3), kit::GridRowState::New);
    EXPECT_FALSE(confirmOn());
    for (int c = 0; c < kCols; ++c) {
        const bool hidden =
            c == 9 || c == 3 || c == 14 || c == 22 || c == 23 || c == 24 || c == 25 || c == 17 || c == 5;
        EXPECT_EQ(this->grid().colHidden(c), hidden) << c;
    }
}

TEST_P(IPlanFact, OpensOnAnEmptyGridWithLineOneWhenTodayHasNoOrder)
{
    storeOrder("20000101");
    this->open();
    ASSERT_EQ(this->grid().rows(), 2);
    EXPECT_EQ(this->grid().textMatrix(1, kLine), "1");
    EXPECT_EQ(this->grid().textMatrix(1, kCode), "");
    EXPECT_FALSE(confirmOn());
}

// Choosing a part on the new-entry row makes it a line with the part's
// name, location and supplier, and a fresh new-entry row follows; an
// unknown code there empties the cell without a word.
TEST_P(IPlanFact, ChoosingAPartOnTheNewEntryRowStartsALine)
{
    this->open();
    typeInto(1, kCode, "P9");
    EXPECT_EQ(this->grid().textMatrix(1, kCode), "");
    EXPECT_EQ(this->grid().rows(), 2);
    EXPECT_TRUE(boxTexts().empty());
    typeInto(1, kCode, "P2");
    const auto& g = this->grid();
    EXPECT_EQ(g.textMatrix(1, kCode), "P2");
    EXPECT_EQ(g.textMatrix(1, kType), "A");
    EXPECT_EQ(g.textMatrix(1, kName), "名P2");
    EXPECT_EQ(g.textMatrix(1, kStock), "01");
    EXPECT_EQ(g.textMatrix(1, kCell), "010102");
    EXPECT_EQ(g.textMatrix(1, kStatus), "0");
    EXPECT_EQ(g.textMatrix(1, kNo), "1");
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.textMatrix(2, kLine), "2");
    EXPECT_EQ(g.textMatrix(2, kCode), "");
    EXPECT_TRUE(confirmOn());
    EXPECT_TRUE(boxTexts().empty());
}

// Bad quantities are refused with their words and leave the cell as it
// was; the editor takes eight characters, so a ninth digit never arrives.
TEST_P(IPlanFact, BadQuantitiesAreRefusedWithTheirWords)
{
    this->open();
    typeInto(1, kCode, "P2");
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "半角数字を入力してください。"},
        {"-5", nullptr},
        {"1e5", "半角数字を入力してください。"},
    };
    for (const auto& [typed, word] : cases) {
        const std::size_t before = boxTexts().size();
        if (word) this->boxes_.then(Button::Ok);
        typeInto(1, kReal, typed);
        ASSERT_EQ(boxTexts().size(), before + (word ? 1 : 0)) << typed;
        if (word) {
            EXPECT_EQ(boxTexts().back(), word);
        }
        QTest::keyClick(this->template control<QLineEdit>("edt_List"), Qt::Key_Escape);
        EXPECT_EQ(this->grid().textMatrix(1, kReal), "") << typed;
    }
    typeInto(1, kReal, "100000000");
    EXPECT_EQ(this->grid().textMatrix(1, kReal), "10000000.000");
    typeInto(1, kReal, "99999999");
    EXPECT_EQ(this->grid().textMatrix(1, kReal), "99999999.000");
}

// A typed plain line confirmed: one line row (status 3, urgent), one lot
// row numbered 1 and its stock raised, as the databases' own clients read
// them; the order shown again with the stored line and the next entry row.
TEST_P(IPlanFact, ATypedPlainLineConfirmedIsItsRowItsLotAndItsStock)
{
    this->db_->exec(detailRow("01", "010102", "P2", "A", "A1", "2"));
    this->open();
    typeInto(1, kCode, "P2");
    typeInto(1, kReal, "12.5");
    typeInto(1, kLot, "A1");
    // Enter went on to the supplier, whose list is open: F1 there.
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "cmb_List");
    key(Qt::Key_F1);
    EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
    const std::string order = "'" + today() + "'";
    EXPECT_EQ(this->oracle("SELECT indexno, item_code, lotno, CAST(round(realnum * 10) AS integer), status, typeflag, "
                           "stock_no, cell_no "
                           "FROM t_input WHERE orderno = " +
                           order),
              (Rows{{"1", "P2", "A1", "125", "3", "2", "01", "010102"}}));
    EXPECT_EQ(this->oracle("SELECT indexno, subindex, lotno, CAST(round(realnum * 10) AS integer), status FROM "
                           "t_input_detail WHERE orderno = " +
                           order),
              (Rows{{"1", "1", "A1", "125", "3"}}));
    EXPECT_EQ(this->oracle("SELECT CAST(round(realnum * 10) AS integer) FROM t_detail WHERE lotno = 'A1'"),
              (Rows{{"145"}}));
    EXPECT_EQ(this->column(kLine), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(this->grid().textMatrix(1, kStatus), "3");
    EXPECT_FALSE(confirmOn());
}

// Leaving with a typed line asks first: No closes and writes nothing.
TEST_P(IPlanFact, LeavingWithATypedLineAsksAndNoWritesNothing)
{
    this->open();
    typeInto(1, kCode, "P2");
    this->boxes_.then(Button::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"変更のデータが保存されていません。保存しますか？"}));
    EXPECT_FALSE(this->screen_->isVisible());
    EXPECT_EQ(this->db_->query("SELECT count(*) FROM t_input"), (Rows{{"0"}}));
}

// Another order typed while a line is not confirmed: Yes confirms it and
// shows the shown order again, No drops it and loads the typed one,
// Cancel keeps the screen as it was.
TEST_P(IPlanFact, AnotherOrderAsksAboutTheTypedLine)
{
    struct Answer {
        Button button;
        std::vector<std::string> lots;  // the grid's lot column after
        std::string box;                // the order box after
        std::string stored;             // lines stored for today
    };
    const Answer answers[] = {
        {Button::Yes, {"A1", ""}, today(), "1"},
        {Button::No, {"U1", "U2", ""}, "20000101", "0"},
        {Button::Cancel, {"A1", ""}, today(), "0"},
    };
    storeOrder("20000101");
    for (const Answer& a : answers) {
        this->db_->exec("DELETE FROM t_input WHERE orderno <> '20000101'");
        this->db_->exec("DELETE FROM t_input_detail");
        this->open();
        typeInto(1, kCode, "P2");
        typeInto(1, kReal, "1");
        typeInto(1, kLot, "A1");
        this->boxes_.then(a.button);
        auto* box = this->template control<QComboBox>("cmb_DJ");
        box->setFocus();
        box->setEditText("20000101");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(boxTexts().back(), "変更のデータが保存されていません。保存しますか？");
        EXPECT_EQ(this->column(kLot), a.lots) << int(a.button);
        EXPECT_EQ(box->currentText().toStdString(), a.box) << int(a.button);
        EXPECT_EQ(this->db_->query("SELECT count(*) FROM t_input WHERE orderno = '" + today() + "'"),
                  (Rows{{a.stored}}))
            << int(a.button);
        EXPECT_EQ(confirmOn(), a.button == Button::Cancel) << int(a.button);
        this->screen_.reset();
    }
}

// The row delete: a typed line is dropped and hidden, and a confirm then
// writes only the lines still shown; a finished line stays shown and
// unmarked; a saved one is hidden and marked deleted, which the confirm
// does not write.
TEST_P(IPlanFact, TheRowDeleteByTheRowsMarks)
{
    storeOrder(today());
    this->db_->exec("UPDATE t_input SET status = '2' WHERE indexno = 2");
    this->open();
    typeInto(3, kCode, "P2");
    typeInto(3, kReal, "1");
    typeInto(3, kLot, "A1");
    typeInto(4, kCode, "P2");
    typeInto(4, kReal, "2");
    typeInto(4, kLot, "A2");
    auto& g = this->grid();
    ASSERT_EQ(g.rows(), 6);
    current(3, kCode);
    g.setSelected(1, true);
    g.setSelected(3, true);
    this->boxes_.then(Button::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(boxTexts().back(), "指定したデータを削除します、よろしいですか？");
    EXPECT_FALSE(g.rowHidden(1)) << "the finished line stays";
    EXPECT_EQ(kit::RowState(g, 1), kit::GridRowState::Unchanged);
    EXPECT_TRUE(g.rowHidden(3));
    EXPECT_EQ(kit::RowState(g, 3), kit::GridRowState::NewDeleted);
    EXPECT_EQ(this->column(kNo), (std::vector<std::string>{"1", "2", "", "3", ""}));
    EXPECT_TRUE(confirmOn()) << "line 4 is still typed";
    for (int r = 1; r < g.rows(); ++r) g.setSelected(r, false);
    current(2, kCode);
    g.setSelected(2, true);
    this->boxes_.then(Button::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_TRUE(g.rowHidden(2));
    EXPECT_EQ(kit::RowState(g, 2), kit::GridRowState::Deleted);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(
        this->oracle("SELECT indexno, lotno, status FROM t_input WHERE orderno = '" + today() + "' ORDER BY indexno"),
        (Rows{{"1", "U1", "3"}, {"2", "U2", "2"}, {"3", "A2", "3"}}))
        << "the dropped line is not written, the saved one stays";
}

// A write the database refuses in the second of two typed lines leaves
// the three tables as they were and names that line; the grid keeps both
// lines to confirm again. Yes to the question on leaving runs the confirm,
// which fails again, so the window stays open with them.
TEST_P(IPlanFact, ARefusedConfirmWritesNothingAndKeepsTheWindowOpen)
{
    this->open();
    typeInto(1, kCode, "P2");
    typeInto(1, kReal, "1");
    typeInto(1, kLot, "A1");
    typeInto(2, kCode, "P2");
    typeInto(2, kReal, "2");
    typeInto(2, kLot, "A2");
    this->refuse("refuse_one", "INSERT ON t_detail", "NEW.lotno = 'A2'");
    const auto tables = [this] {
        Rows all;
        for (const char* t : {"t_input", "t_input_detail", "t_detail"})
            for (const auto& r : this->db_->query(std::string("SELECT * FROM ") + t)) all.push_back(r);
        return all;
    };
    const Rows before = tables();
    for (int i = 0; i < 4; ++i) this->boxes_.then(std::nullopt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(tables(), before);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("No.2 P2"), std::string::npos) << boxTexts().back();
    EXPECT_EQ(this->column(kLot), (std::vector<std::string>{"A1", "A2", ""}));
    EXPECT_TRUE(confirmOn());
    this->boxes_.then(Button::Yes);
    for (int i = 0; i < 4; ++i) this->boxes_.then(std::nullopt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_TRUE(this->screen_->isVisible()) << "the lines were not confirmed";
    EXPECT_EQ(tables(), before);
}

// A typed line without lots and without a cell is passed over by the
// confirm and named in one box, so that it does not vanish unseen; the
// other line is written.
TEST_P(IPlanFact, ALineWithoutACellIsNamedAndPassedOver)
{
    this->db_->exec(partRow("P3", "", "", "", "0"));
    this->open();
    typeInto(1, kCode, "P3");
    typeInto(1, kReal, "1");
    typeInto(2, kCode, "P2");
    typeInto(2, kReal, "2");
    typeInto(2, kLot, "A2");
    this->boxes_.then(Button::Ok);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "棚番号が入力されていないので、次の行は登録されません。\rNo.1 P3");
    EXPECT_EQ(this->oracle("SELECT indexno, item_code, lotno FROM t_input WHERE orderno = '" + today() + "'"),
              (Rows{{"1", "P2", "A2"}}));
}

// A lot-managed line typed on the screen: "+" and nothing taken; F2 adds
// its lot rows after its last one, each counted into the line once it
// holds a quantity; a lot twice on the line is refused with its box, the
// same lot on another line or once its row is deleted is not; a lot
// unticked no longer counts. The confirm writes the taken lots numbered
// 1, 2 and the line with their sum; the unticked lot is neither written
// nor booked, and nor is the deleted one.
TEST_P(IPlanFact, ALotManagedLinesLotRowsAreTickedAndConfirmedWhole)
{
    this->open();
    typeInto(1, kCode, "P1");
    auto& g = this->grid();
    EXPECT_EQ(g.textMatrix(1, kExpand), "+");
    EXPECT_EQ(g.textMatrix(1, kReal), "0.000");
    addLot(1, "3", "A1");
    EXPECT_EQ(g.textMatrix(1, kExpand), "-");
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cellCheck(2, kExpand), CellCheck::Checked);
    EXPECT_EQ(g.textMatrix(2, kStock), "01") << "the part's own place";
    EXPECT_EQ(g.textMatrix(2, kCell), "010101");
    EXPECT_EQ(g.textMatrix(1, kReal), "3.000");
    addLot(1, "2", "A1");
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ(boxTexts().back(), "指定のロットNoはすでに存在しています！");
    QTest::keyClick(this->template control<QLineEdit>("edt_List"), Qt::Key_Escape);
    typeInto(3, kLot, "A2");
    addLot(1, "4", "A3");
    addLot(1, "9", "A4");
    EXPECT_EQ(g.textMatrix(1, kReal), "18.000");
    clickExpand(4);
    EXPECT_EQ(g.cellCheck(4, kExpand), CellCheck::Unchecked);
    EXPECT_EQ(g.textMatrix(1, kReal), "14.000");
    current(5, kCode);
    g.setSelected(5, true);
    this->boxes_.then(Button::Yes);
    key(Qt::Key_F3);
    EXPECT_EQ(g.textMatrix(1, kReal), "5.000") << "the deleted lot leaves the line";
    EXPECT_EQ(entries("1"), (Rows{{"A1", "30", "1", "0"}, {"A2", "20", "1", "0"}, {"A3", "40", "0", "0"},
                                  {"A4", "90", "1", "1"}}));
    addLot(1, "1", "A4");
    EXPECT_EQ(g.textMatrix(1, kReal), "6.000") << "a deleted lot's number is free again";
    // Another line may hold the same lot.
    const int next = g.rows() - 1;
    typeInto(next, kCode, "P1");
    addLot(next, "7", "A1");
    EXPECT_EQ(g.textMatrix(next, kReal), "7.000");
    const std::size_t before = boxTexts().size();
    key(Qt::Key_F1);
    EXPECT_EQ(boxTexts().size(), before) << boxTexts().back();
    const std::string order = "'" + today() + "'";
    EXPECT_EQ(this->oracle("SELECT indexno, subindex, lotno, CAST(round(realnum * 10) AS integer), status FROM "
                           "t_input_detail WHERE orderno = " +
                           order + " ORDER BY indexno, subindex"),
              (Rows{{"1", "1", "A1", "30", "3"},
                    {"1", "2", "A2", "20", "3"},
                    {"1", "3", "A4", "10", "3"},
                    {"2", "1", "A1", "70", "3"}}));
    EXPECT_EQ(this->oracle("SELECT indexno, CAST(round(realnum * 10) AS integer), status, typeflag FROM t_input "
                           "WHERE orderno = " +
                           order + " ORDER BY indexno"),
              (Rows{{"1", "60", "3", "2"}, {"2", "70", "3", "2"}}));
    EXPECT_EQ(this->oracle("SELECT lotno, CAST(round(sum(realnum) * 10) AS integer) FROM t_detail GROUP BY lotno "
                           "ORDER BY lotno"),
              (Rows{{"A1", "100"}, {"A2", "20"}, {"A4", "10"}}));
}

// A finished lot-managed line opens on the lots stored for it, read again
// each time, grey and ticked; its ticks do not turn. F7 closes it; F9
// opens every lot-managed line and then closes them all; a line opened by
// hand turns the next F9 into closing.
TEST_P(IPlanFact, AFinishedLinesLotsShowGreyAndStayAsTheyAre)
{
    this->db_->exec(
        "INSERT INTO t_input (orderno,indexno,orderdate,item_code,item_type,stock_no,cell_no,denotenum,realnum,"
        "status,procflag,typeflag,lotno) VALUES ('" +
        today() +
        "',1,'2026-03-02 00:00:00','P1','','01','010101',5,5,'3','1','2',''),('" + today() +
        "',2,'2026-03-02 00:00:00','P2','A','01','010102',1,1,'3','1','2','U2'),('" + today() +
        "',3,'2026-03-02 00:00:00','P1','','01','010101',2,2,'3','1','2','')");
    this->db_->exec(
        "INSERT INTO t_input_detail (orderno,indexno,subindex,item_code,item_type,stock_no,cell_no,lotno,denotenum,"
        "realnum,status,typeflag,period) VALUES ('" +
        today() + "',1,1,'P1','','01','010101','L1',2,2,'3','2','20261231'),('" + today() +
        "',1,2,'P1','','01','010101','L2',3,3,'3','2',''),('" + today() +
        "',3,1,'P1','','01','010101','L3',2,2,'3','2','')");
    this->open();
    auto& g = this->grid();
    EXPECT_EQ(this->column(kExpand), (std::vector<std::string>{"+", "", "+", ""}));
    clickExpand(1);
    EXPECT_EQ(this->column(kLot), (std::vector<std::string>{"", "L1", "L2", "U2", "", ""}));
    EXPECT_EQ(g.textMatrix(1, kExpand), "-");
    EXPECT_EQ(g.textMatrix(2, kPeriod), "2026/12/31");
    EXPECT_EQ(g.cellCheck(2, kExpand), CellCheck::Checked);
    EXPECT_EQ(g.cellForeColor(2, kCode), 0x808080u);
    clickExpand(2);
    EXPECT_EQ(g.cellCheck(2, kExpand), CellCheck::Checked) << "a finished line's lot stays taken";
    this->db_->exec("UPDATE t_input_detail SET lotno = 'L9' WHERE lotno = 'L2'");
    current(3, kCode);
    key(Qt::Key_F7);
    EXPECT_EQ(this->column(kLine), (std::vector<std::string>{"1", "2", "3", "4"}));
    clickExpand(1);
    EXPECT_EQ(this->column(kLot), (std::vector<std::string>{"", "L1", "L9", "U2", "", ""})) << "read again";
    key(Qt::Key_F9);
    EXPECT_EQ(g.rows(), 5) << "one line was open: F9 closes them all";
    key(Qt::Key_F9);
    EXPECT_EQ(this->column(kLot), (std::vector<std::string>{"", "L1", "L9", "U2", "", "L3", ""}));
    current(4, kCode);
    EXPECT_FALSE(this->template control<QPushButton>("Cmd_Expand")->isEnabled()) << "a plain line";
    EXPECT_FALSE(this->template control<QPushButton>("Cmd_AddRow")->isEnabled());
    current(2, kReal);
    EXPECT_TRUE(this->template control<QPushButton>("Cmd_Expand")->isEnabled());
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_FALSE(this->template control<QLineEdit>("edt_List")->isVisible()) << "a finished lot stays as stored";
}

// The cells of a lot-managed line: its line row leaves quantity, lot, place
// and expiry to its lot rows, which open those alone; a typed expiry is
// checked and kept with the lot, written as the lot's date.
TEST_P(IPlanFact, ALotRowsExpiryIsCheckedAndKeptWithTheLot)
{
    this->open();
    typeInto(1, kCode, "P1");
    auto& g = this->grid();
    current(1, kReal);
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_FALSE(this->template control<QLineEdit>("edt_List")->isVisible()) << "the line's quantity is its lots'";
    addLot(1, "2", "E1");
    const std::pair<const char*, const char*> cases[] = {
        {"2026/13/45", "日付に不正な文字が含まれています！"},
        {"abc", "日付に不正な文字が含まれています！"},
    };
    for (const auto& [typed, word] : cases) {
        this->boxes_.then(Button::Ok);
        typeInto(2, kPeriod, typed);
        ASSERT_FALSE(boxTexts().empty()) << typed;
        EXPECT_EQ(boxTexts().back(), word) << typed;
        QTest::keyClick(this->template control<QLineEdit>("edt_List"), Qt::Key_Escape);
        EXPECT_EQ(g.textMatrix(2, kPeriod), "") << typed;
    }
    typeInto(2, kPeriod, "20271130");
    EXPECT_EQ(g.textMatrix(2, kPeriod), "2027/11/30");
    key(Qt::Key_F1);
    EXPECT_EQ(this->oracle("SELECT lotno, period FROM t_input_detail WHERE orderno = '" + today() + "'"),
              (Rows{{"E1", "20271130"}}));
}

// Enter in an editor walks each kind of row through the cells it opens,
// from its last cell to the next row's first: a plain line through its
// quantity, lot, place, reason, expiry and memos; the line row of a
// lot-managed line past what its lots hold; a lot row through its own
// cells. Enter on the grid only moves, the hidden type included.
TEST_P(IPlanFact, EnterWalksEachRowKindThroughItsCells)
{
    this->open();
    auto& g = this->grid();
    const auto walk = [&] {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < 20; ++i) {
            QWidget* open = nullptr;
            for (const char* name : {"cmb_List", "cmb_List1", "edt_List"})
                if (auto* w = this->template control<QWidget>(name); w->isVisible()) open = w;
            if (!open) break;
            cells.emplace_back(g.row(), g.col());
            if (cells.size() > 1 && g.col() == kCode) break;
            auto* list = qobject_cast<QComboBox*>(open);
            QTest::keyClick(list ? static_cast<QWidget*>(list->lineEdit()) : open, Qt::Key_Return);
        }
        return cells;
    };
    typeInto(1, kCode, "P2");
    EXPECT_EQ(walk(), (std::vector<std::pair<int, int>>{{1, kName},
                                                         {1, kReal},
                                                         {1, kLot},
                                                         {1, kSupName},
                                                         {1, kStock},
                                                         {1, kCell},
                                                         {1, kReasonName},
                                                         {1, kPeriod},
                                                         {1, kMemo1},
                                                         {1, kMemo2},
                                                         {1, kMemo3},
                                                         {1, kMemo4},
                                                         {2, kCode}}));
    QTest::keyClick(this->template control<QComboBox>("cmb_List")->lineEdit(), Qt::Key_Escape);
    typeInto(2, kCode, "P1");
    EXPECT_EQ(walk(), (std::vector<std::pair<int, int>>{{2, kName},
                                                         {2, kSupName},
                                                         {2, kReasonName},
                                                         {2, kMemo1},
                                                         {2, kMemo2},
                                                         {2, kMemo3},
                                                         {2, kMemo4},
                                                         {3, kCode}}));
    QTest::keyClick(this->template control<QComboBox>("cmb_List")->lineEdit(), Qt::Key_Escape);
    current(2, kCode);
    key(Qt::Key_F2);
    ASSERT_EQ(g.row(), 3);
    current(3, kReal);
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(walk(), (std::vector<std::pair<int, int>>{{3, kReal}, {3, kLot}, {3, kStock}, {3, kCell}, {3, kPeriod},
                                                         {4, kCode}}));
    QTest::keyClick(this->template control<QComboBox>("cmb_List")->lineEdit(), Qt::Key_Escape);
    current(1, kCode);
    std::vector<int> moved;
    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(&g, Qt::Key_Return);
        moved.push_back(g.row() * 100 + g.col());
    }
    EXPECT_EQ(moved, (std::vector<int>{100 + kType, 100 + kName, 100 + kReal, 100 + kLot, 100 + kSupName,
                                       100 + kStock, 100 + kCell, 100 + kReasonName, 100 + kPeriod, 100 + kMemo1,
                                       100 + kMemo2, 100 + kMemo3, 100 + kMemo4, 200 + kCode, 200 + kType}));
}

// Space and a double-click open a cell by the kind of its row: the
// new-entry row its code and name; a plain line its cells, the lot
// included; the line row of a lot-managed line not what its lots hold; a
// lot row only those; a finished line nothing.
TEST_P(IPlanFact, SpaceAndDoubleClickOpenByTheRowKind)
{
    storeOrder(today());
    this->open();
    typeInto(3, kCode, "P2");
    typeInto(4, kCode, "P1");
    current(4, kCode);
    key(Qt::Key_F2);
    auto& g = this->grid();
    ASSERT_EQ(g.rows(), 7);  // 2 stored, plain, lot-managed, its lot, new entry
    struct Case {
        int row, col;
        bool opens;
    };
    const Case cases[] = {
        {1, kCode, false}, {1, kReal, false}, {3, kName, true},  {3, kReal, true},   {3, kLot, true},
        {3, kCell, true},  {3, kMemo1, true}, {4, kReal, false}, {4, kLot, false},   {4, kStock, false},
        {4, kPeriod, false}, {4, kSupName, true}, {4, kMemo4, true}, {5, kReal, true}, {5, kStock, true},
        {5, kPeriod, true}, {5, kMemo1, false}, {5, kSupName, false}, {6, kCode, true}, {6, kName, true},
        {6, kReal, false},
    };
    for (const bool byMouse : {false, true})
        for (const Case& c : cases) {
            current(c.row, c.col);
            if (byMouse)
                QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(c.row, c.col).center());
            else
                QTest::keyClick(&g, Qt::Key_Space);
            bool open = false;
            for (const char* name : {"cmb_List", "cmb_List1", "edt_List"})
                if (auto* w = this->template control<QWidget>(name); w->isVisible()) {
                    open = true;
                    QTest::keyClick(qobject_cast<QComboBox*>(w) ? qobject_cast<QComboBox*>(w)->lineEdit() : w,
                                    Qt::Key_Escape);
                }
            EXPECT_EQ(open, c.opens) << c.row << "," << c.col << (byMouse ? " by mouse" : " by Space");
        }
}

// The lists take their choices: a supplier and a reason as code and name,
// a name on the new-entry row as the part it names, the part's type.
TEST_P(IPlanFact, TheListsTakeTheirChoices)
{
    this->db_->exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先一'), ('S2', '仕入先二')");
    this->db_->exec("INSERT INTO t_reason (code, name) VALUES ('101', '理由一'), ('102', '理由二')");
    // P4 in two types, named in letters the keyboard types.
    for (const char* type : {"A", "B"})
        this->db_->exec(std::string("INSERT INTO t_item (code,type,name,stock_no,cellno,trackflag,deleteflag) VALUES "
                                    "('P4','") +
                        type + "','Bolt','01','010102','0','0')");
    this->open();
    typeInto(1, kName, "Bolt");
    auto& g = this->grid();
    EXPECT_EQ(g.textMatrix(1, kCode), "P4") << "the name stands for its part";
    EXPECT_EQ(g.textMatrix(1, kType), "A");
    EXPECT_EQ(g.rows(), 3);
    QTest::keyClick(this->template control<QComboBox>("cmb_List")->lineEdit(), Qt::Key_Escape);
    typeInto(1, kSupName, "S2");
    EXPECT_EQ(g.textMatrix(1, kSupCode), "S2");
    EXPECT_EQ(g.textMatrix(1, kSupName), "仕入先二");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    typeInto(1, kReasonName, "102");
    EXPECT_EQ(g.textMatrix(1, kReasonCode), "102");
    EXPECT_EQ(g.textMatrix(1, kReasonName), "理由二");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    current(1, kType);
    QTest::keyClick(&g, Qt::Key_Space);
    auto* types = this->template control<QComboBox>("cmb_List1");
    ASSERT_TRUE(types->isVisible());
    EXPECT_EQ(types->count(), 2);
    types->lineEdit()->selectAll();
    QTest::keyClicks(types->lineEdit(), "B");
    QTest::keyClick(types->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(g.textMatrix(1, kType), "B");
    EXPECT_EQ(g.rows(), 3) << "a line's own type adds no row";
}

// The cell list of a lot row in a free-location warehouse, by each mixing
// rule the query goes by: the cells that rule lets the part into, less
// those the lots of another line take on the screen where the rule keeps
// them apart; the lots of the row's own line take none.
TEST_P(IPlanFact, TheCellListLeavesOutWhatOtherLinesTakeByTheMixingRule)
{
    // The cells the list must hold by mixing rules 0, 1 and 2, written by hand.
    const char* cells = "SELECT t.cellno FROM t_total t WHERE t.stock_no = '02' AND t.cellno LIKE 'F0%'";
    const std::string emptyCell = "NOT EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno)";
    const std::string sameItem =
        "EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno AND d.item_code = 'P5')";
    const std::string byMix[] = {
        std::string(cells) + " AND " + emptyCell + " AND t.cellno NOT IN ('F04') ORDER BY t.cellno",
        std::string(cells) + " ORDER BY t.cellno",
        std::string(cells) + " AND (" + emptyCell + " OR " + sameItem + ") AND t.cellno NOT IN ('F04') ORDER BY t.cellno",
    };
    const std::string typedByMix[] = {
        std::string(cells) + " AND " + emptyCell + " AND t.cellno NOT IN ('F01', 'F04') ORDER BY t.cellno",
        byMix[1],
        byMix[2],
    };
    for (int mix = 0; mix < 3; ++mix) {
        this->db_->exec("DELETE FROM t_item WHERE code IN ('P5', 'P6')");
        this->db_->exec("DELETE FROM t_total");
        this->db_->exec("DELETE FROM t_detail");
        this->db_->exec(partRow("P5", "", "02", "F01", "0"));
        this->db_->exec(partRow("P6", "", "02", "F01", "0"));
        this->db_->exec("UPDATE t_stock SET mixflag = '" + std::to_string(mix) + "' WHERE stockno = '02'");
        this->db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('02','F01','1'),('02','F02','1'),"
                        "('02','F03','1'),('02','F04','1'),('02','G01','1')");
        this->db_->exec(detailRow("02", "F02", "P5", "", "L1", "1"));
        this->db_->exec(detailRow("02", "F03", "P2", "A", "L2", "1"));
        this->open();
        auto& g = this->grid();
        typeInto(1, kCode, "P5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_EQ(g.textMatrix(1, kExpand), "+") << "a free-location warehouse's line has lots";
        addLot(1, "1", "X1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        const int other = g.rows() - 1;
        typeInto(other, kCode, "P6");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        addLot(other, "1", "X2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        typeInto(other + 1, kCell, "F04");
        EXPECT_EQ(g.textMatrix(other + 1, kCell), "F04") << mix;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        addLot(1, "1", "X3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_EQ(g.textMatrix(3, kLot), "X3");
        current(3, kCell);
        QTest::keyClick(&g, Qt::Key_Space);
        auto* list = this->template control<QComboBox>("cmb_List1");
        ASSERT_TRUE(list->isVisible()) << mix;
        Rows shown;
        for (int i = 0; i < list->count(); ++i) shown.push_back({list->itemText(i).toStdString()});
        EXPECT_EQ(shown, this->oracle(byMix[mix])) << "mixing rule " << mix;
        // Typing narrows the list; without mixing every other row of the
        // warehouse then takes its cell, the row's own line's too.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), "F");
        shown.clear();
        for (int i = 0; i < list->count(); ++i) shown.push_back({list->itemText(i).toStdString()});
        EXPECT_EQ(shown, this->oracle(typedByMix[mix])) << "typed, mixing rule " << mix;
        QTest::keyClick(list->lineEdit(), Qt::Key_Escape);
        this->screen_.reset();
    }
}

// The three kinds of goods: a part goes to its own place; finished goods
// to the first warehouse of their kind, which gives the lot flag;
// semi-finished goods, with no warehouse of their kind, to none.
TEST_P(IPlanFact, EachKindOfGoodsTakesItsWarehouse)
{
    this->db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'X', '製品一')");
    this->db_->exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('H1', 'Y', '半製品一')");
    struct Case {
        int kind;
        const char* code;
        std::vector<std::string> cells;  // warehouse, kind word, lot flag, name
    };
    const Case cases[] = {
        {0, "P2", {"01", "部品", "0", "名P2"}},
        {2, "G1", {"03", "製品", "0", "製品一"}},
        {1, "H1", {"", "", "0", "半製品一"}},
    };
    this->open();
    auto* kinds = this->template control<QComboBox>("cmbPlanType");
    int row = 1;
    for (const Case& c : cases) {
        kinds->setCurrentIndex(c.kind);
        emit kinds->activated(c.kind);
        typeInto(row, kCode, c.code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        const auto& g = this->grid();
        EXPECT_EQ((std::vector<std::string>{g.textMatrix(row, kStock), g.textMatrix(row, kKind),
                                            g.textMatrix(row, kTrack), g.textMatrix(row, kName)}),
                  c.cells)
            << c.code;
        ++row;
    }
}

// The order box: F4 loads the typed number; a number typed and left
// without loading gives way to the loaded one; a double-byte number is
// refused with its box and loads nothing.
TEST_P(IPlanFact, TheOrderBoxLoadsOnlyWhatWasEntered)
{
    storeOrder("U-9");
    this->open();
    auto* box = this->template control<QComboBox>("cmb_DJ");
    box->setFocus();
    box->setEditText("U-9");
    QTest::keyClick(box->lineEdit(), Qt::Key_F4);
    EXPECT_EQ(this->column(kLot), (std::vector<std::string>{"U1", "U2", ""}));
    box->setFocus();
    box->setEditText("U-8");
    this->grid().setFocus();
    EXPECT_EQ(box->currentText().toStdString(), "U-9");
    this->boxes_.then(Button::Ok);
    box->setFocus();
    box->setEditText(QString::fromUtf8("Ｕ９"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ(boxTexts().back(), "半角文字だけを入力してください。");
    EXPECT_EQ(this->column(kLot), (std::vector<std::string>{"U1", "U2", ""}));
}

// The labels through the recording stand-in engine.
class IPlanFactLabels : public IPlanFactTest<Dialect> {
protected:
    void SetUp() override
    {
        IPlanFactTest<Dialect>::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "label.fmt") << "format";
        setSettings("DEBUG=1", "[Format]\r\nInputResultLabel=label.fmt\r\n");
    }
    void TearDown() override
    {
        frame::printEngine().close();
        IPlanFactTest<Dialect>::TearDown();
    }
    std::size_t labels() const
    {
        const std::vector<std::string> calls = engineCalls();
        return static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("YvPrintLabel", 0) == 0; }));
    }
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
};

// A line typed but not confirmed has nothing stored to label; once it is
// confirmed, F5 labels every stored lot of the order and F6 the current
// row's line, each after Yes to the question.
TEST_P(IPlanFactLabels, OnlyStoredLotsAreLabelled)
{
    this->db_->exec(
        "INSERT INTO t_input_detail (orderno,indexno,subindex,item_code,item_type,stock_no,cell_no,lotno,denotenum,"
        "realnum,status,typeflag) VALUES ('" +
        today() + "',7,1,'P2','A','01','010102','S7',1,1,'3','2')");
    this->open();
    typeInto(1, kCode, "P2");
    this->boxes_.then(Button::Ok);
    current(1, kCode);
    press(Qt::Key_F6);
    EXPECT_EQ(boxTexts().back(), "発行対象データがありません！") << "line 1 is not stored yet";
    typeInto(1, kReal, "2");
    typeInto(1, kLot, "A1");
    press(Qt::Key_F1);
    const std::size_t before = labels();
    this->boxes_.then(Button::Yes);
    press(Qt::Key_F5);
    EXPECT_EQ(boxTexts().back(), "入庫ラベルを発行します、よろしいですか？");
    EXPECT_EQ(labels() - before, 2u) << "the confirmed lot and the one stored before";
    this->boxes_.then(Button::Yes);
    current(1, kCode);
    press(Qt::Key_F6);
    EXPECT_EQ(labels() - before, 3u) << "the current line's one lot";
    this->boxes_.then(Button::No);
    press(Qt::Key_F5);
    EXPECT_EQ(labels() - before, 3u) << "No prints nothing";
}

// The labels through the print engine the build made, to the test
// printer plug-in, on a format that prints the lot as a Code 128.
class IPlanFactEngineLabels : public IPlanFactTest<Dialect> {
protected:
    static constexpr std::size_t kFields = 35;     // fields of the goods-in record
    static constexpr std::size_t kNameField = 10;  // the part name, from 1
    static constexpr std::size_t kLotField = 27;   // the lot number
    void SetUp() override
    {
        IPlanFactTest<Dialect>::SetUp();
        if (!db_) return;
        engine_.open(root_.exe(), root_.path() / "labels");
        std::filesystem::create_directories(root_.rft());
        platform::testing::writeFile(root_.rft() / "result.fmt",
                                     goodslines::testing::resultLabelFormat(kFields, kNameField, kLotField));
        setSettings("DEBUG=1", "[Format]\r\nInputResultLabel=result.fmt\r\n");
    }
    void TearDown() override
    {
        engine_.close();
        IPlanFactTest<Dialect>::TearDown();
    }
    // The Code 128 texts zbarimg reads from each label sent since skip.
    std::vector<std::vector<std::string>> lotsRead(std::size_t skip) const
    {
        std::vector<std::vector<std::string>> lots;
        const std::vector<std::filesystem::path> sent = engine_.labels();
        for (std::size_t l = skip; l < sent.size(); ++l) {
            std::vector<std::string> codes;
            for (const auto& r : cubemark::testing::zbar(sent[l].string()))
                if (r.format == "CODE-128") codes.push_back(r.text);
            lots.push_back(codes);
        }
        return lots;
    }
    frame::testing::RealEngine engine_;
};

// F5 prints one label per stored lot of the order, F6 those of the
// current line, each carrying its lot as zbarimg reads it; a line not
// confirmed yet has none.
TEST_P(IPlanFactEngineLabels, EachStoredLotsLabelReadsBackItsLot)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    this->open();
    typeInto(1, kCode, "P1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    addLot(1, "3", "LA01");
    addLot(1, "2", "LA02");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    typeInto(4, kCode, "P2");
    typeInto(4, kReal, "1");
    typeInto(4, kLot, "LB01");
    this->boxes_.then(Button::Ok);
    current(4, kCode);
    key(Qt::Key_F6);
    EXPECT_EQ(boxTexts().back(), "発行対象データがありません！") << "line 2 is not stored yet";
    EXPECT_TRUE(engine_.labels().empty());
    key(Qt::Key_F1);
    ASSERT_EQ(this->column(kLine), (std::vector<std::string>{"1", "2", "3"})) << "the order shown again";
    this->boxes_.then(Button::Yes);
    key(Qt::Key_F5);
    EXPECT_EQ(lotsRead(0), (std::vector<std::vector<std::string>>{{"LA01"}, {"LA02"}, {"LB01"}}));
    this->boxes_.then(Button::Yes);
    current(2, kCode);
    key(Qt::Key_F6);
    EXPECT_EQ(lotsRead(3), (std::vector<std::vector<std::string>>{{"LB01"}}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, IPlanFactEngineLabels, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

INSTANTIATE_TEST_SUITE_P(Dialects, IPlanFactLabels, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

INSTANTIATE_TEST_SUITE_P(Dialects, IPlanFact, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsin

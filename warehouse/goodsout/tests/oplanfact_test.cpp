// The urgent goods-out result screen driven as office staff drive it, on
// both databases: an urgent order loaded with its lot-managed lines
// closed, a finished line's issued lots shown grey and untouchable, new
// lines started on the new-entry row (the refusals of bad input included),
// lots added, typed and ticked under a new lot-managed line, the confirm of
// the typed lines out of stock read back by the databases' own clients,
// the row delete, the unsaved question, and the result labels handed to
// the recording stand-in engine.
#include "instock_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/goodsout/frm_oplanfact.h"
#include "warehouse/users/person.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

namespace goodsout {
namespace {

using namespace stock::testing;
using namespace oplanfact;
using platform::ui::Button;
using platform::ui::CellCheck;
using Rows = std::vector<std::vector<std::string>>;

std::string today()
{
    return QDate::currentDate().toString("yyyyMMdd").toStdString();
}

// Urgent order U-9: line 1 the lot-tracked P1, finished with lots L1 (3)
// and L2 (2); line 2 the plain P2, finished.
constexpr const char* kStoredLines =
    "INSERT INTO t_output (orderno,indexno,orderdate,dest_code,item_code,item_type,stock_no,cell_no,mix_no,"
    "denotenum,realnum,status,procflag,typeflag,lotno) VALUES "
    "('U-9',1,'2026-03-02 00:00:00','D1','P1','','01','010101','',5,5,'3','1','2',''),"
    "('U-9',2,'2026-03-02 00:00:00','D1','P2','A','01','010102','1',4,4,'3','1','2','')";
constexpr const char* kStoredLots =
    "INSERT INTO t_output_detail (orderno,indexno,subindex,orderdate,dest_code,item_code,item_type,stock_no,"
    "cell_no,denotenum,realnum,status,procflag,typeflag,lotno) VALUES "
    "('U-9',1,1,'2026-03-02 00:00:00','D1','P1','','01','010101',3,3,'3','1','2','L1'),"
    "('U-9',1,2,'2026-03-02 00:00:00','D1','P1','','01','010201',2,2,'3','1','2','L2'),"
    "('U-9',2,1,'2026-03-02 00:00:00','D1','P2','A','01','010102',4,4,'3','1','2','')";

template <class Param>
class OPlanFactTest : public ScreenTest<Frm_OPlanFact, Param> {
protected:
    void SetUp() override
    {
        ScreenTest<Frm_OPlanFact, Param>::SetUp();
        if (!this->db_) return;
        this->setSettings("DEBUG=1");
        users::loginUser() = {"clerk", "係員", "0"};
        this->db_->exec("UPDATE t_stock SET callout = '11', fifoflag = '0'");
        this->db_->exec("INSERT INTO t_dest (code, name) VALUES ('D1', '出荷先一')");
        this->db_->exec("INSERT INTO t_reason (code, name) VALUES ('201', '出荷')");
        // P1 lot-tracked; P2 plain on the flat shelf 01; P3 plain, kept in
        // the free-location warehouse 02.
        this->db_->exec(partRow("P1", "", "01", "010101", "1"));
        this->db_->exec(partRow("P2", "A", "01", "010102", "0"));
        this->db_->exec(partRow("P3", "B", "02", "A01", "0"));
        this->db_->exec(detailRow("01", "010102", "P2", "A", "", "50"));
        this->db_->exec(detailRow("01", "010101", "P1", "", "L1", "20", ",period", ",'20991231'"));
        this->db_->exec(detailRow("01", "010201", "P1", "", "L2", "20"));
        this->db_->exec(detailRow("01", "010302", "P1", "", "LX", "20", ",period", ",'20200101'"));
        this->db_->exec(detailRow("02", "A01", "P3", "B", "G1", "30"));
    }
    void TearDown() override
    {
        users::loginUser() = {};
        ScreenTest<Frm_OPlanFact, Param>::TearDown();
    }
    void storeOrder() const
    {
        this->db_->exec(kStoredLines);
        this->db_->exec(kStoredLots);
    }
    Frm_OPlanFact& openOrder(const std::string& number)
    {
        Frm_OPlanFact& s = this->open();
        enterOrder(number);
        return s;
    }
    void enterOrder(const std::string& number)
    {
        auto* box = this->template control<QComboBox>("cmb_DJ");
        box->setFocus();
        box->setEditText(QString::fromStdString(number));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    void current(int row, int col)
    {
        this->grid().setFocus();
        this->grid().setCurrentIndex(this->grid().gridModel().index(row - 1, col));
    }
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    void clickExpand(int row)
    {
        auto& g = this->grid();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(row, kExpand).center());
    }
    // Space on the cell, the text typed into its editor, Enter; whatever
    // editor Enter opened next is closed again.
    void typeInto(int row, int col, const std::string& text)
    {
        current(row, col);
        QTest::keyClick(&this->grid(), Qt::Key_Space);
        QLineEdit* edit = nullptr;
        if (auto* list = this->template control<QComboBox>("cmb_List"); list->isVisible())
            edit = list->lineEdit();
        else if (auto* plain = this->template control<QLineEdit>("edt_List"); plain->isVisible())
            edit = plain;
        ASSERT_NE(edit, nullptr) << "the editor of " << row << "," << col;
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Return);
        closeEditors();
    }
    void closeEditors()
    {
        for (const char* name : {"cmb_List", "cmb_List1"})
            if (auto* list = this->template control<QComboBox>(name); list->isVisible())
                QTest::keyClick(list->lineEdit() ? static_cast<QWidget*>(list->lineEdit()) : list, Qt::Key_Escape);
        if (auto* plain = this->template control<QLineEdit>("edt_List"); plain->isVisible())
            QTest::keyClick(plain, Qt::Key_Escape);
    }
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : this->boxes_.shown()) texts.push_back(b.text);
        return texts;
    }
    bool confirmOn() const { return this->enabled("SCmd_Confirm"); }
    // F1 with Yes to its question (boxes after it get their default).
    void confirm()
    {
        this->boxes_.then(Button::Yes);
        current(1, kCode);
        key(Qt::Key_F1);
    }
    // A new line of P1 on the new-entry row with lots of the given
    // quantities added under it (F2), each its lot typed.
    void typeLotLine(int row, const std::vector<std::pair<std::string, std::string>>& lots)
    {
        typeInto(row, kCode, "P1");
        for (std::size_t i = 0; i < lots.size(); ++i) {
            current(row, kCode);
            key(Qt::Key_F2);
            const int at = row + 1 + static_cast<int>(i);
            typeInto(at, kLot, lots[i].first);
            typeInto(at, kReal, lots[i].second);
        }
    }
    Rows written(const std::string& order) const
    {
        return this->oracle(
            "SELECT indexno, lotno, CAST(round(realnum * 10) AS integer), status, typeflag, stock_no, cell_no "
            "FROM t_output WHERE orderno = '" +
            order + "' ORDER BY indexno");
    }
    Rows issued(const std::string& order) const
    {
        return this->oracle(
            "SELECT indexno, subindex, lotno, CAST(round(realnum * 10) AS integer), stock_no, cell_no "
            "FROM t_output_detail WHERE orderno = '" +
            order + "' ORDER BY indexno, subindex");
    }
    double stockOf(const std::string& lot) const
    {
        return std::stod(this->one("SELECT CAST(realnum AS varchar(20)) FROM t_detail WHERE lotno = '" + lot + "'"));
    }
};

using OPlanFact = OPlanFactTest<Dialect>;

// An urgent order loads its lines closed, ending in the new-entry row with
// the next number; nothing to confirm; the hidden columns as laid out.
TEST_P(OPlanFact, AnUrgentOrderLoadsWithItsLinesClosed)
{
    storeOrder();
    openOrder("U-9");
    const auto& g = this->grid();
    EXPECT_EQ(this->column(kLine), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(this->column(kExpand), (std::vector<std::string>{"+", "", ""}));
    EXPECT_EQ(this->column(kNo), (std::vector<std::string>{"1", "2", ""}));
    EXPECT_EQ(g.textMatrix(1, kReal), "5.000");
    EXPECT_EQ(kit::RowState(g, 3), kit::GridRowState::New);
    EXPECT_FALSE(confirmOn());
    for (int c = 0; c < kCols; ++c) {
        const bool hidden = c == 3 || c == 7 || c == 12 || c == 15 || c == 20 || c == 21 || c == 22 || c == 23;
        EXPECT_EQ(g.colHidden(c), hidden) << c;
    }
}

// A finished line opens on its issued lots, grey; their ticks do not turn;
// closing takes away exactly its lot rows. F7 does the same.
TEST_P(OPlanFact, AFinishedLinesLotsShowGreyAndStayAsTheyAre)
{
    storeOrder();
    openOrder("U-9");
    auto& g = this->grid();
    clickExpand(1);
    ASSERT_EQ(g.rows(), 6);
    EXPECT_EQ(this->column(kLot), (std::vector<std::string>{"", "L1", "L2", "", ""}));
    EXPECT_EQ(g.textMatrix(1, kExpand), "-");
    EXPECT_EQ(g.cellCheck(2, kExpand), CellCheck::Checked);
    EXPECT_EQ(g.cellForeColor(2, kCode), 0x808080u);
    EXPECT_EQ(this->screen_->FindLineRow(3), 1);
    EXPECT_EQ(this->screen_->FindLineRow(4), 4);
    clickExpand(2);
    EXPECT_EQ(g.cellCheck(2, kExpand), CellCheck::Checked) << "a finished line's lot stays taken";
    EXPECT_EQ(g.textMatrix(1, kReal), "5.000");
    current(3, kCode);
    key(Qt::Key_F7);
    EXPECT_EQ(this->column(kLine), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(g.textMatrix(1, kExpand), "+");
    current(1, kCode);
    key(Qt::Key_F9);
    EXPECT_EQ(g.rows(), 6) << "F9 opens every lot-managed line";
    EXPECT_EQ(this->column(kLot), (std::vector<std::string>{"", "L1", "L2", "", ""})) << "with its own lots";
    EXPECT_EQ(g.cellForeColor(3, kCode), 0x808080u);
    key(Qt::Key_F9);
    EXPECT_EQ(g.rows(), 4);
}

// Enter on the grid only moves the cell, column by column, the hidden type
// and the read-only name included, and from the last memo to the next
// row's code; Space opens no editor on a finished line, nor on its lots.
TEST_P(OPlanFact, EnterWalksTheColumnsAndSpaceLeavesFinishedLinesAlone)
{
    storeOrder();
    openOrder("U-9");
    auto& g = this->grid();
    current(1, kCode);
    std::vector<int> walked;
    for (int i = 0; i < 15; ++i) {
        key(Qt::Key_Return);
        walked.push_back(g.col() + 100 * g.row());
    }
    EXPECT_EQ(walked, (std::vector<int>{103, 104, 105, 106, 108, 109, 111, 113, 114, 116, 117, 118, 119, 202, 203}));
    clickExpand(1);
    for (const int row : {1, 2}) {
        for (const int col : {kCode, kReal, kLot, kMemo1}) {
            current(row, col);
            QTest::keyClick(&g, Qt::Key_Space);
            EXPECT_FALSE(this->template control<QLineEdit>("edt_List")->isVisible()) << row << "," << col;
            EXPECT_FALSE(this->template control<QComboBox>("cmb_List")->isVisible()) << row << "," << col;
        }
    }
    EXPECT_TRUE(boxTexts().empty());
}

// What a typed value makes of a cell of a new line, or the words it is
// refused with (the editor then stays open, nothing taken).
struct TypedCase {
    std::string name;
    std::string code;  // the line's part
    int col;
    std::string typed;
    std::string shown;  // the cell after; for a refusal the cell as it was
    std::string word;   // the refusal's box; empty: taken
    std::string editor = {};  // what the editor shows after a silent refusal
};
WMS_CASE_PRINTS_NAME(TypedCase)
const TypedCase kTyped[] = {
    {"APlainQuantity", "P2", kReal, "12.50", "12.5", ""},
    {"TheLargestQuantity", "P2", kReal, "99999999", "99999999", ""},
    {"ANinthCharacterNeverArrives", "P2", kReal, "99999999.5", "99999999", ""},
    {"NoNumber", "P2", kReal, "1x", "", "半角数字を入力してください。"},
    {"ANegativeQuantity", "P2", kReal, "-1", "", "", "0"},
    {"AnEightDigitExpiry", "P2", kPeriod, "20261231", "2026/12/31", ""},
    {"NoDate", "P2", kPeriod, "2026/13/45", "", "日付に不正な文字が含まれています！"},
    {"AnUnknownCodeOnALine", "P2", kCode, "P9", "P2", "部品データが存在していないので、登録してください。"},
    {"ALotInNoStockRow", "P2", kLot, "Q9", "Q9", ""},
};
class Typed : public OPlanFactTest<std::tuple<Dialect, TypedCase>> {};

TEST_P(Typed, IsTakenOrRefusedWithItsWords)
{
    const TypedCase& c = std::get<1>(GetParam());
    this->open();
    typeInto(1, kCode, c.code);
    ASSERT_EQ(grid().textMatrix(1, kCode), c.code);
    const std::string before = grid().textMatrix(1, c.col);
    if (!c.word.empty()) boxes_.then(Button::Ok);
    current(1, c.col);
    QTest::keyClick(&grid(), Qt::Key_Space);
    QLineEdit* edit = c.col == kCode || c.col == kLot ? control<QComboBox>("cmb_List")->lineEdit()
                                                      : control<QLineEdit>("edt_List");
    ASSERT_TRUE(edit->isVisible());
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(c.typed));
    QTest::keyClick(edit, Qt::Key_Return);
    if (c.word.empty() && c.editor.empty()) {
        closeEditors();
        EXPECT_EQ(grid().textMatrix(1, c.col), c.shown);
        EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
        if (c.col == kLot) {
            EXPECT_EQ(grid().textMatrix(1, kCell), "") << "no stock row holds the lot";
        }
        return;
    }
    EXPECT_TRUE(edit->isVisible()) << "the editor stays open for a correction";
    if (!c.word.empty()) {
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.word});
    } else {
        EXPECT_EQ(edit->text().toStdString(), c.editor);
    }
    closeEditors();
    EXPECT_EQ(grid().textMatrix(1, c.col), before);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Typed, onBothDatabases(kTyped), DialectCaseName());

// A part on the new-entry row starts a line: a plain one with its place and
// its first lot there, a lot-tracked one closed with nothing taken, one in
// a free-location warehouse lot-managed too; an unknown code empties the
// row without a word.
TEST_P(OPlanFact, APartOnTheNewEntryRowStartsALine)
{
    this->open();
    auto& g = this->grid();
    typeInto(1, kCode, "P9");
    EXPECT_EQ(g.textMatrix(1, kCode), "");
    EXPECT_EQ(g.rows(), 2);
    EXPECT_TRUE(boxTexts().empty());
    typeInto(1, kCode, "P2");
    typeInto(2, kCode, "P1");
    typeInto(3, kCode, "P3");
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(this->column(kStock), (std::vector<std::string>{"01", "", "02", ""}))
        << "a lot-managed line takes its places from its lots";
    EXPECT_EQ(g.textMatrix(1, kCell), "010102");
    EXPECT_EQ(this->column(kExpand), (std::vector<std::string>{"", "+", "+", ""}));
    EXPECT_EQ(this->column(kStatus), (std::vector<std::string>{"", "0", "0", ""}));
    EXPECT_EQ(this->column(kNo), (std::vector<std::string>{"1", "2", "3", ""}));
    EXPECT_TRUE(this->screen_->IsFreeLocationRow(3)) << "its warehouse keeps lots by place";
    EXPECT_TRUE(confirmOn());
}

// The kind box on semi-finished goods: their codes are offered, a part's
// is not, and a semi-finished line is kept per lot.
TEST_P(OPlanFact, ASemiFinishedTargetOffersItsOwnCodes)
{
    this->db_->exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('S1', '', '半製品一')");
    this->open();
    auto* kind = this->template control<QComboBox>("cmbPlanType");
    kind->setCurrentIndex(1);
    emit kind->activated(1);
    auto& g = this->grid();
    typeInto(1, kCode, "P2");
    EXPECT_EQ(g.textMatrix(1, kCode), "") << "a part is no semi-finished good";
    typeInto(1, kCode, "S1");
    EXPECT_EQ(g.textMatrix(1, kCode), "S1");
    EXPECT_EQ(g.textMatrix(1, kName), "半製品一");
    EXPECT_EQ(g.textMatrix(1, kType), "");
    EXPECT_EQ(g.textMatrix(1, kExpand), "+");
    EXPECT_TRUE(this->screen_->IsFreeLocationRow(1));
}

// A plain line confirmed: its row and its lot row (1) and its stock booked
// out, read by the databases' own clients; the order shown again.
TEST_P(OPlanFact, ATypedPlainLineIsBookedOut)
{
    this->open();
    typeInto(1, kCode, "P2");
    typeInto(1, kReal, "4");
    confirm();
    EXPECT_EQ(boxTexts().front(), "確定したら実績数を変更できなくなります。確定してもよろしいですか？");
    EXPECT_EQ(written(today()), (Rows{{"1", "", "40", "3", "2", "01", "010102"}}));
    EXPECT_EQ(issued(today()), (Rows{{"1", "1", "", "40", "01", "010102"}}));
    EXPECT_EQ(this->oracle("SELECT CAST(realnum AS integer) FROM t_detail WHERE item_code = 'P2'"), (Rows{{"46"}}));
    EXPECT_EQ(this->column(kLine), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(this->grid().textMatrix(1, kStatus), "3");
    EXPECT_FALSE(confirmOn());
}

// Lots added under a new lot-managed line start unticked, count once their
// quantity is typed, and the line shows what its ticked lots hold; a tick
// taken off takes the lot out. The confirm writes the ticked lots (1, 2),
// then the line with their sum; the expired lot is named and passed over.
TEST_P(OPlanFact, ALotManagedLineIsBookedOutThroughItsTickedLots)
{
    this->open();
    auto& g = this->grid();
    typeInto(1, kCode, "P1");
    current(1, kCode);
    key(Qt::Key_F2);
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cellCheck(2, kExpand), CellCheck::Unchecked);
    EXPECT_FALSE(this->screen_->lots()[1].Chosen) << "box and entry agree";
    typeInto(2, kLot, "L1");
    EXPECT_EQ(g.textMatrix(2, kCell), "010101");
    typeInto(2, kReal, "3");
    EXPECT_EQ(g.cellCheck(2, kExpand), CellCheck::Checked);
    for (const auto& [lot, qty] : {std::pair{"L2", "2.5"}, std::pair{"LX", "1"}, std::pair{"L2", "4"}}) {
        current(1, kCode);
        key(Qt::Key_F2);
        const int at = g.rows() - 2;
        typeInto(at, kLot, lot);
        typeInto(at, kReal, qty);
    }
    EXPECT_EQ(g.textMatrix(1, kReal), "10.5");
    // The second L2 unticked: every L2 of the line turns with it.
    clickExpand(5);
    EXPECT_EQ(g.cellCheck(3, kExpand), CellCheck::Unchecked);
    EXPECT_EQ(g.textMatrix(1, kReal), "4");
    clickExpand(5);
    EXPECT_EQ(g.cellCheck(3, kExpand), CellCheck::Checked);
    ASSERT_EQ(g.textMatrix(1, kReal), "10.5");
    // The last L2 row taken away: its lot leaves the line.
    current(5, kCode);
    g.setSelected(5, true);
    boxes_.then(Button::Yes);
    key(Qt::Key_F3);
    EXPECT_EQ(g.textMatrix(1, kReal), "6.5");
    confirm();
    EXPECT_EQ(issued(today()), (Rows{{"1", "1", "L1", "30", "01", "010101"}, {"1", "2", "L2", "25", "01", "010201"}}));
    EXPECT_EQ(written(today()), (Rows{{"1", "", "55", "3", "2", "", ""}})) << "the line's own place: none";
    EXPECT_DOUBLE_EQ(stockOf("L1"), 17);
    EXPECT_DOUBLE_EQ(stockOf("L2"), 17.5);
    EXPECT_DOUBLE_EQ(stockOf("LX"), 20);
    bool named = false;
    for (const std::string& t : boxTexts()) named = named || t.find("有効期限が切れました") != std::string::npos;
    EXPECT_TRUE(named) << "the expired lot is named";
}

// Deleting a new lot-managed line takes its lot rows with it; the confirm
// then writes only the line still shown.
TEST_P(OPlanFact, ADeletedNewLineIsNotWritten)
{
    this->open();
    auto& g = this->grid();
    typeLotLine(1, {{"L1", "2"}});
    typeInto(3, kCode, "P2");
    typeInto(3, kReal, "1");
    ASSERT_EQ(g.rows(), 5);
    current(1, kCode);
    g.setSelected(1, true);
    boxes_.then(Button::Yes);
    key(Qt::Key_F3);
    EXPECT_EQ(g.rows(), 4) << "its lot row went";
    EXPECT_TRUE(g.rowHidden(1));
    EXPECT_EQ(this->column(kNo), (std::vector<std::string>{"", "1", ""}));
    EXPECT_TRUE(this->screen_->lots()[1].Deleted);
    confirm();
    EXPECT_EQ(written(today()), (Rows{{"1", "", "10", "3", "2", "01", "010102"}}));
    EXPECT_DOUBLE_EQ(stockOf("L1"), 20);
}

// Another order asked for, or the screen left, with a typed line: Yes
// confirms it (and stays on the shown order), No drops it, Cancel keeps
// everything as it was.
TEST_P(OPlanFact, TheUnsavedQuestionOnOrderChangeAndOnLeaving)
{
    struct Answer {
        Button button;
        bool leaving;
        std::string stored;  // lines stored for today after
        bool open;           // the screen still shows
        std::string box;     // the order box after (order change)
    };
    const Answer answers[] = {
        {Button::Yes, false, "1", true, today()}, {Button::No, false, "0", true, "U-9"},
        {Button::Cancel, false, "0", true, today()}, {Button::Yes, true, "1", false, ""},
        {Button::No, true, "0", false, ""},        {Button::Cancel, true, "0", true, ""},
    };
    storeOrder();
    for (const Answer& a : answers) {
        this->db_->exec("DELETE FROM t_output WHERE orderno <> 'U-9'");
        this->db_->exec("DELETE FROM t_output_detail WHERE orderno <> 'U-9'");
        this->open();
        typeInto(1, kCode, "P2");
        typeInto(1, kReal, "1");
        const std::size_t asked = boxTexts().size();
        this->boxes_.then(a.button);
        if (a.button == Button::Yes) this->boxes_.then(Button::Yes);
        if (a.leaving) {
            key(Qt::Key_F12);
        } else {
            enterOrder("U-9");
            EXPECT_EQ(this->template control<QComboBox>("cmb_DJ")->currentText().toStdString(), a.box)
                << int(a.button);
        }
        ASSERT_GT(boxTexts().size(), asked);
        EXPECT_EQ(boxTexts()[asked], "変更のデータが保存されていません。保存しますか？");
        EXPECT_EQ(this->one("SELECT count(*) FROM t_output WHERE orderno = '" + today() + "'"), a.stored)
            << int(a.button) << a.leaving;
        EXPECT_EQ(this->screen_->isVisible(), a.open) << int(a.button) << a.leaving;
        if (a.button == Button::Cancel) {
            EXPECT_TRUE(confirmOn());
        }
        this->screen_.reset();
    }
}

// The result list button prints nothing on this screen: its click, F4 and
// its tip say where the list is printed.
TEST_P(OPlanFact, TheResultListButtonSaysWhereTheListIsPrinted)
{
    this->open();
    auto* print = this->template control<QPushButton>("SCmd_Print");
    EXPECT_EQ(print->toolTip().toStdString(), Frm_OPlanFact::kResultListElsewhere);
    this->boxes_.then(Button::Ok);
    current(1, kCode);
    key(Qt::Key_F4);
    this->boxes_.then(Button::Ok);
    print->click();
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{Frm_OPlanFact::kResultListElsewhere, Frm_OPlanFact::kResultListElsewhere}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, OPlanFact, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// The result labels through the recording stand-in engine after a confirm:
// with OUTLABEL "2" the lots of the lines just confirmed, after the
// question; with "0" no question and nothing printed; every new line
// refused: nothing to label.
class OPlanFactLabels : public OPlanFactTest<Dialect> {
protected:
    void SetUp() override
    {
        OPlanFactTest<Dialect>::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "label.fmt") << "format";
    }
    void TearDown() override
    {
        frame::printEngine().close();
        OPlanFactTest<Dialect>::TearDown();
    }
    std::size_t printed(std::size_t from) const
    {
        std::size_t n = 0;
        const std::vector<std::string> all = engineCalls();
        for (std::size_t i = from; i < all.size(); ++i) n += all[i].rfind("YvPrintLabel", 0) == 0;
        return n;
    }
};

TEST_P(OPlanFactLabels, FollowTheConfirmOnlyWhenSet)
{
    storeOrder();
    for (const char* outLabel : {"2", "0"}) {
        db_->exec("DELETE FROM t_output WHERE indexno > 2");
        db_->exec("DELETE FROM t_output_detail WHERE indexno > 2");
        setSettings("DEBUG=1", std::string("[Format]\r\nOutputResultLabel=label.fmt\r\n[OUTSHOWSET]\r\nOUTLABEL=") +
                                   outLabel + "\r\n");
        openOrder("U-9");
        ASSERT_EQ(grid().rows(), 4);
        typeLotLine(3, {{"L1", "1"}, {"L2", "2"}});
        ASSERT_EQ(grid().textMatrix(3, kReal), "3") << boxTexts().size();
        const std::size_t before = engineCalls().size();
        if (std::string(outLabel) == "2") boxes_.then(Button::Yes);
        confirm();
        EXPECT_EQ(boxes_.pending(), 0u);
        const bool asked = boxTexts().back() == "出庫ラベルを発行します、よろしいですか？";
        if (std::string(outLabel) == "2") {
            EXPECT_TRUE(asked);
            EXPECT_EQ(printed(before), 2u) << "a label for each lot of the new line, none of the stored ones";
        } else {
            EXPECT_FALSE(asked);
            EXPECT_EQ(printed(before), 0u);
        }
        screen_.reset();
    }
    db_->exec("DELETE FROM t_output WHERE indexno > 2");
    db_->exec("DELETE FROM t_output_detail WHERE indexno > 2");
    setSettings("DEBUG=1", "[Format]\r\nOutputResultLabel=label.fmt\r\n[OUTSHOWSET]\r\nOUTLABEL=2\r\n");
    openOrder("U-9");
    typeInto(3, kCode, "P2");
    typeInto(3, kLot, "Q9");
    typeInto(3, kReal, "1");
    confirm();
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE indexno > 2"), "0");
    EXPECT_EQ(boxTexts().back(), "発行対象データがありません！");
}

INSTANTIATE_TEST_SUITE_P(Dialects, OPlanFactLabels, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace goodsout

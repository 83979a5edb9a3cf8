// The goods-in result entry screen's commands driven as office staff drive
// them, on both databases: lot rows added, instructed quantities copied,
// a lot row deleted, the changed lines saved, the chosen lines confirmed
// into stock (read back by the databases' own clients), a failure refused
// by a trigger in the middle of a save and of a confirmation, a terminal
// booking the same stock row in between, and the result list and labels
// handed to the recording stand-in engine.
#include "instock_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "printengine/recording_engine.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/goodsin/frm_ifact.h"
#include "warehouse/users/person.h"
#include "warehouse/values/text.h"

#include <dlfcn.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace goodsin {
namespace {

using namespace stock::testing;
using namespace ifact;
using platform::ui::Button;
using platform::ui::CellCheck;
using Rows = std::vector<std::vector<std::string>>;

// Order RS-1: line 1 a plain part (P2, fixed shelf 01), line 2 a
// lot-tracked part (P1) with three planned lots, line 3 a part without
// tracking in the free-location warehouse 02.
constexpr const char* kOrder =
    "INSERT INTO t_input (orderno,indexno,orderdate,supply_code,item_code,item_type,stock_no,cell_no,mix_no,"
    "denotenum,realnum,status,procflag,typeflag,lotno,period) VALUES "
    "('RS-1',1,'2026-03-02 00:00:00','S1','P2','A','01','010102','1',4,0,'0','1','0','',''),"
    "('RS-1',2,'2026-03-02 00:00:00','S1','P1','','01','010101','1',2,0,'0','1','0','L1','20261231'),"
    "('RS-1',2,'2026-03-02 00:00:00','S1','P1','','01','010201','1',3,0,'0','1','0','L2','20261231'),"
    "('RS-1',2,'2026-03-02 00:00:00','S1','P1','','01','010301','1',5,0,'0','1','0','L3','20261231'),"
    "('RS-1',3,'2026-03-02 00:00:00','S1','P3','B','02','A01','1',6,0,'0','1','0','G1','')";

template <class Param>
class ResultsTest : public ScreenTest<Frm_IFact, Param> {
protected:
    void SetUp() override
    {
        ScreenTest<Frm_IFact, Param>::SetUp();
        if (!this->db_) return;
        this->setSettings("DEBUG=1");
        users::loginUser() = {"clerk", "係員", "0"};
        this->db_->exec("UPDATE t_stock SET callout = '11'");
        this->db_->exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先一')");
        this->db_->exec(partRow("P1", "", "01", "010101", "1"));
        this->db_->exec(partRow("P2", "A", "01", "010102", "0"));
        this->db_->exec(partRow("P3", "B", "02", "A01", "0"));
        this->db_->exec(kOrder);
    }
    void TearDown() override
    {
        users::loginUser() = {};
        ScreenTest<Frm_IFact, Param>::TearDown();
    }
    Frm_IFact& openOrder(const std::string& number = "RS-1")
    {
        Frm_IFact& s = this->open();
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
    // A lot row of an open line (the list's further rows of a line of
    // several are none).
    int lotRowOf(const std::string& line, const std::string& lot) const
    {
        for (int r = rowOf(line) + 1; r < this->grid().rows() && this->grid().textMatrix(r, kLine) == line; ++r)
            if (this->grid().textMatrix(r, kLot) == lot && !this->grid().cellData(r, kExpand).empty() &&
                this->grid().textMatrix(r, kCode).empty())
                return r;
        return -1;
    }
    int lastRowOf(const std::string& line) const
    {
        int last = -1;
        for (int r = 1; r < this->grid().rows(); ++r)
            if (this->grid().textMatrix(r, kLine) == line) last = r;
        return last;
    }
    void current(int row, int col = kCode)
    {
        this->grid().setFocus();
        this->grid().setCurrentIndex(this->grid().gridModel().index(row - 1, col));
    }
    void key(Qt::Key k) { QTest::keyClick(&this->grid(), k); }
    bool enabled(const char* button) const { return this->template control<QPushButton>(button)->isEnabled(); }
    // The three tables a result writes, every row, in a fixed order.
    Rows tables() const
    {
        Rows all;
        for (const char* t : {"t_input", "t_input_detail", "t_detail"}) {
            Rows rows = this->db_->query(std::string("SELECT * FROM ") + t);
            std::sort(rows.begin(), rows.end());
            all.push_back({t});
            all.insert(all.end(), rows.begin(), rows.end());
        }
        return all;
    }
    // Per item, the stock and the received lots, as the database's own
    // client reads them.
    std::map<std::string, double> oracleSums(const std::string& table) const
    {
        std::map<std::string, double> sums;
        for (const auto& r : platform::testing::oracleQuery(
                 this->root_, *this->db_,
                 "SELECT item_code, sum(realnum) FROM " + table + " GROUP BY item_code ORDER BY item_code"))
            if (r.size() == 2 && !r[0].empty()) sums[r[0]] = std::stod(r[1]);
        return sums;
    }
    // Stock and received lots moved alike, item by item, since before.
    void expectStockFollowsLots(const std::map<std::string, double>& stockBefore,
                                const std::map<std::string, double>& lotsBefore) const
    {
        const auto stock = oracleSums("t_detail"), lots = oracleSums("t_input_detail");
        std::set<std::string> items;
        for (const auto* m : {&stock, &lots, &stockBefore, &lotsBefore})
            for (const auto& [item, _] : *m) items.insert(item);
        const auto at = [](const std::map<std::string, double>& m, const std::string& k) {
            const auto it = m.find(k);
            return it == m.end() ? 0.0 : it->second;
        };
        for (const std::string& item : items)
            EXPECT_NEAR(at(stock, item) - at(stockBefore, item), at(lots, item) - at(lotsBefore, item), 1e-9) << item;
    }
    // Saves what F6 copied, then confirms every chosen line.
    void copySaveConfirm()
    {
        key(Qt::Key_F6);
        key(Qt::Key_F1);
        this->boxes_.then(Button::Yes);
        key(Qt::Key_F2);
    }
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : this->boxes_.shown()) texts.push_back(b.text);
        return texts;
    }
};

using Results = ResultsTest<Dialect>;

// F5 on a collapsed lot line: the line opens, the new lot comes after its
// last lot, empty but for the item's default warehouse, and the line's
// instructed total stays.
TEST_P(Results, AnAddedLotRowEndsItsLineWithTheDefaultWarehouse)
{
    openOrder();
    const int head = rowOf("2");
    ASSERT_EQ(grid().textMatrix(head, kExpand), "+");
    current(head);
    ASSERT_TRUE(enabled("Cmd_AddRow"));
    const int rowsBefore = grid().rows();
    key(Qt::Key_F5);
    EXPECT_EQ(grid().textMatrix(head, kExpand), "-");
    ASSERT_EQ(grid().rows(), rowsBefore + 3 + 1) << "the three planned lots shown, and the new one";
    const int added = lastRowOf("2");
    ASSERT_EQ(added + 1, rowOf("3")) << "at the end of its line";
    EXPECT_EQ(grid().textMatrix(added, kLot), "");
    EXPECT_EQ(grid().textMatrix(added, kStatusWord), "未処理");
    EXPECT_EQ(grid().textMatrix(added, kStock), "01");
    EXPECT_EQ(grid().textMatrix(added, kCell), "");
    EXPECT_EQ(grid().textMatrix(added, kProc), "0") << "01 is a flat shelf";
    EXPECT_EQ(grid().cellCheck(added, kExpand), CellCheck::Unchecked);
    EXPECT_EQ(grid().cellForeColor(added, kLot), 0xFF);
    EXPECT_DOUBLE_EQ(values::ToDoubleOrZero(grid().textMatrix(head, kDenote)), 10);
    const LotEntry& e = screen_->lots()[screen_->lots().upper()];
    EXPECT_EQ(e.IndexNo, "2");
    EXPECT_EQ(e.StockNo, "01");
    EXPECT_FALSE(e.Counted);
    EXPECT_EQ(e.GridRow, added);

    current(rowOf("1"));
    EXPECT_FALSE(enabled("Cmd_AddRow")) << "a plain line takes no lots";
    const int rowsNow = grid().rows();
    current(head, kExpand);
    key(Qt::Key_F5);
    EXPECT_EQ(grid().rows(), rowsNow) << "nothing added from the expand column";
}

// A lot read with a blank status is an open one on goods-in: it keeps the
// status 0, and its lot row is taken into and out of the line's result.
TEST_P(Results, ALotWithABlankStatusIsOpen)
{
    db_->exec("UPDATE t_input SET status = '' WHERE lotno = 'L2'");
    openOrder();
    current(rowOf("2"));
    key(Qt::Key_F7);
    const int l2 = lotRowOf("2", "L2");
    ASSERT_GT(l2, 0);
    const LotEntry& e = screen_->lots()[std::stoul(grid().cellData(l2, kExpand))];
    EXPECT_EQ(e.LotNo, "L2");
    EXPECT_EQ(e.Status, "0");
    EXPECT_EQ(grid().textMatrix(l2, kStatusWord), "未処理");
    const CellCheck before = grid().cellCheck(l2, kExpand);
    screen_->ToggleRow(l2, true);
    EXPECT_NE(grid().cellCheck(l2, kExpand), before) << "an open lot is ticked";
}

// F6: open lines take their instructed quantities, also the lots of a
// line still collapsed; the lines are chosen and marked changed.
TEST_P(Results, CopyTakesTheInstructedQuantities)
{
    db_->exec("UPDATE t_input SET status = '2', realnum = 1 WHERE indexno = 3");
    openOrder();
    key(Qt::Key_F6);
    EXPECT_EQ(grid().textMatrix(rowOf("1"), kReal), grid().textMatrix(rowOf("1"), kDenote));
    EXPECT_EQ(grid().textMatrix(rowOf("2"), kReal), grid().textMatrix(rowOf("2"), kDenote));
    for (const char* line : {"1", "2"}) {
        EXPECT_EQ(grid().cellCheck(rowOf(line), kNo), CellCheck::Checked) << line;
        EXPECT_EQ(grid().rowData(rowOf(line)), 2) << line;
    }
    EXPECT_EQ(grid().textMatrix(rowOf("3"), kReal), "1.000") << "a saved line keeps its result";
    for (std::size_t i = 1; i <= screen_->lots().upper(); ++i) {
        const LotEntry& e = screen_->lots()[i];
        if (e.IndexNo != "2") continue;
        EXPECT_TRUE(e.Counted) << e.LotNo;
        EXPECT_DOUBLE_EQ(e.RealNum, e.DenoteNum) << e.LotNo;
    }
    EXPECT_TRUE(enabled("SCmd_Confirm"));
}

// F3 after Yes deletes the one lot row last selected; No keeps it.
TEST_P(Results, DeleteTakesOneSelectedLotRowAfterYes)
{
    db_->exec("UPDATE t_input SET groupno = '007' WHERE indexno = 2");
    openOrder();
    current(rowOf("2"));
    key(Qt::Key_F7);
    key(Qt::Key_F6);
    const int l2 = lotRowOf("2", "L2");
    current(l2);
    ASSERT_TRUE(enabled("SCmd_Del"));
    boxes_.then(Button::No);
    key(Qt::Key_F3);
    EXPECT_EQ(lotRowOf("2", "L2"), l2);
    current(l2);
    boxes_.then(Button::Yes);
    key(Qt::Key_F3);
    EXPECT_EQ(lotRowOf("2", "L2"), -1);
    EXPECT_NE(lotRowOf("2", "L3"), -1);
    EXPECT_DOUBLE_EQ(values::ToDoubleOrZero(grid().textMatrix(rowOf("2"), kDenote)), 7);
    EXPECT_DOUBLE_EQ(values::ToDoubleOrZero(grid().textMatrix(rowOf("2"), kReal)), 7);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"指定したデータを削除します、よろしいですか？",
                                                    "指定したデータを削除します、よろしいですか？"}));
    current(rowOf("2"));
    EXPECT_FALSE(enabled("SCmd_Del")) << "a main row is never deleted";

    // The save leaves the deleted lot out of the line's rows.
    key(Qt::Key_F1);
    EXPECT_EQ(db_->query("SELECT lotno, status, groupno FROM t_input WHERE indexno = 2 ORDER BY lotno"),
              (Rows{{"L1", "2", "007"}, {"L3", "2", "007"}}))
        << "the rows written anew keep the line's group";
}

// F1: each changed line is written as its rows say, and the grid shows the
// status written.
struct SaveCase {
    std::string name;
    std::string before;  // a statement run before the order is opened, or ""
    bool addLot;         // F5 on line 2 before the copy
    std::string line;
    Rows rows;  // lotno, status, realnum of the line's rows
    std::string status, word;
};

const SaveCase kSaveCases[] = {
    {"APlainLineIsSaved", "", false, "1", {{"", "2", "4"}}, "2", "保存済"},
    // Lots that were open when copied are saved, and their line still
    // shows open until they are confirmed.
    {"EachLotOnItsOwnRow", "", false, "2", {{"L1", "2", "2"}, {"L2", "2", "3"}, {"L3", "2", "5"}}, "0", "未処理"},
    {"SavedLotsShowTheLineSaved",
     "UPDATE t_input SET status = '2', realnum = denotenum WHERE indexno = 2",
     false,
     "2",
     {{"L1", "2", "2"}, {"L2", "2", "3"}, {"L3", "2", "5"}},
     "2",
     "保存済"},
    {"ALotWithoutNumberJoinsTheRowWithoutLot",
     "",
     true,
     "2",
     {{"", "0", "0"}, {"L1", "2", "2"}, {"L2", "2", "3"}, {"L3", "2", "5"}},
     "0",
     "未処理"},
    {"AFreeLocationLineIsSavedByItsLot", "", false, "3", {{"G1", "2", "6"}}, "0", "未処理"},
};
WMS_CASE_PRINTS_NAME(SaveCase)

class ResultSaves : public ResultsTest<std::tuple<Dialect, SaveCase>> {};

TEST_P(ResultSaves, WriteTheChangedLinesAndShowTheirStatus)
{
    const SaveCase& c = std::get<1>(GetParam());
    if (!c.before.empty()) db_->exec(c.before);
    openOrder();
    if (c.addLot) {
        current(rowOf("2"));
        key(Qt::Key_F5);
    }
    key(Qt::Key_F6);
    const int head = rowOf(c.line);
    if (!c.before.empty()) {
        // A saved line is changed by hand: its result typed again.
        grid().setTextMatrix(head, kReal, "10");
        screen_->MarkLineChanged(head);
    }
    key(Qt::Key_F1);
    EXPECT_EQ(db_->query("SELECT lotno, status, CAST(CAST(realnum AS integer) AS varchar(8)) FROM t_input "
                         "WHERE indexno = " +
                         c.line + " ORDER BY lotno"),
              c.rows);
    EXPECT_EQ(grid().textMatrix(head, kStatus), c.status);
    EXPECT_EQ(grid().textMatrix(head, kStatusWord), c.word);
    for (int r = 1; r < grid().rows(); ++r) EXPECT_EQ(grid().rowData(r), 0) << r;
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    EXPECT_TRUE(enabled("SCmd_Save"));
    EXPECT_EQ(one("SELECT count(*) FROM t_input_detail"), "0") << "a save books nothing";
    EXPECT_EQ(one("SELECT count(*) FROM t_detail"), "0");
}

STOCK_CASES_ON_BOTH(ResultSaves, kSaveCases);

// F2 after the save: every chosen line finished, each lot recorded under
// its own row number and booked, the stock moved exactly as the lots.
TEST_P(Results, AConfirmationBooksEveryLotAndStockFollowsTheLots)
{
    openOrder();
    const auto stockBefore = oracleSums("t_detail"), lotsBefore = oracleSums("t_input_detail");
    copySaveConfirm();
    EXPECT_EQ(boxTexts().back(), "確定したら実績数を変更できなくなります。確定してもよろしいですか？");
    EXPECT_EQ(db_->query("SELECT DISTINCT status FROM t_input"), (Rows{{"3"}}));
    EXPECT_EQ(db_->query("SELECT indexno, subindex, lotno, cell_no, CAST(CAST(realnum AS integer) AS varchar(8)), "
                         "status FROM t_input_detail ORDER BY indexno, subindex"),
              (Rows{{"1", "1", "", "010102", "4", "3"},
                    {"2", "1", "L1", "010101", "2", "3"},
                    {"2", "2", "L2", "010201", "3", "3"},
                    {"2", "3", "L3", "010301", "5", "3"},
                    {"3", "1", "G1", "A01", "6", "3"}}));
    expectStockFollowsLots(stockBefore, lotsBefore);
    EXPECT_DOUBLE_EQ(itemStockNumber("P1"), 10);
    // The order read again: finished lines, no choice left.
    EXPECT_EQ(grid().textMatrix(rowOf("1"), kStatusWord), "入庫済");
    EXPECT_EQ(grid().cellCheck(rowOf("1"), kNo), CellCheck::None);
    EXPECT_FALSE(enabled("SCmd_Confirm"));
}

// A line being inspected ends inspected; an open or saved one finished.
struct ConfirmStatusCase {
    std::string name;
    std::string loaded;
    std::string stored;
};
WMS_CASE_PRINTS_NAME(ConfirmStatusCase)
const ConfirmStatusCase kConfirmStatuses[] = {
    {"OpenEndsFinished", "0", "3"},
    {"SavedEndsFinished", "2", "3"},
    {"InspectingEndsInspected", "4", "5"},
    {"InspectedStaysInspected", "5", "5"},
};
class ConfirmStatuses : public ResultsTest<std::tuple<Dialect, ConfirmStatusCase>> {};

TEST_P(ConfirmStatuses, FollowTheLoadedStatus)
{
    const ConfirmStatusCase& c = std::get<1>(GetParam());
    db_->exec("UPDATE t_input SET status = '" + c.loaded + "', realnum = 4 WHERE indexno = 1");
    openOrder();
    // Lines under inspection offer no box; the choice is made for them.
    grid().setCellCheck(rowOf("1"), kNo, CellCheck::Checked);
    grid().setTextMatrix(rowOf("1"), kReal, "4");
    boxes_.then(Button::Yes);
    key(Qt::Key_F2);
    EXPECT_EQ(one("SELECT status FROM t_input WHERE indexno = 1"), c.stored);
    EXPECT_DOUBLE_EQ(itemStockNumber("P2", "A"), 4);
    EXPECT_EQ(one("SELECT count(*) FROM t_input_detail"), "1");
}

STOCK_CASES_ON_BOTH(ConfirmStatuses, kConfirmStatuses);

// Answering No writes nothing; an unchosen line is neither checked nor
// written.
TEST_P(Results, NoToTheQuestionOrNoChosenLineWritesNothing)
{
    openOrder();
    key(Qt::Key_F6);
    key(Qt::Key_F1);
    const Rows before = tables();
    boxes_.then(Button::No);
    key(Qt::Key_F2);
    EXPECT_EQ(tables(), before);
    for (const char* line : {"1", "2", "3"}) grid().setCellCheck(rowOf(line), kNo, CellCheck::Unchecked);
    boxes_.then(Button::Yes);
    key(Qt::Key_F2);
    EXPECT_EQ(tables(), before);
}

// A counted lot with a result but no cell stops the confirmation before
// anything is written, naming the lot by the configured caption.
TEST_P(Results, ACountedLotWithoutACellStopsEverything)
{
    setSettings("DEBUG=1\r\n[MEMOSET]\r\nTXT_LOTNO=入荷ロット\r\n[SYSTEM]");
    db_->exec("UPDATE t_input SET cell_no = '' WHERE lotno = 'L2'");
    openOrder();
    key(Qt::Key_F6);
    key(Qt::Key_F1);
    const Rows before = tables();
    boxes_.then(Button::Yes).then(Button::Ok);
    key(Qt::Key_F2);
    EXPECT_EQ(boxTexts().back(),
              "棚番号が入力されていなので、実績登録は出来ません。\r入荷ロット:[L2] 倉庫No:[01] 棚番:[]");
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(grid().cellCheck(rowOf("2"), kNo), CellCheck::Checked) << "the screen keeps its choice";
}

// A lot-tracked line cannot be booked without its lot: copying the
// instructed quantities gives the planned lot without number a result,
// and the confirmation names the line and writes nothing. A line that is
// not lot-tracked is booked without a lot as before.
TEST_P(Results, ALotTrackedLotWithoutANumberStopsEverything)
{
    db_->exec("UPDATE t_input SET lotno = '' WHERE lotno = 'L2'");
    openOrder();
    const Rows before = tables();
    key(Qt::Key_F6);
    boxes_.then(Button::Yes).then(Button::Ok);
    key(Qt::Key_F2);
    EXPECT_EQ(boxTexts().back(),
              "ロットNoが入力されていないので、実績登録は出来ません。ロットNoを入力してください。"
              "\rNo.2 P1");
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(one("SELECT count(*) FROM t_detail WHERE lotno = ''"), "0");

    db_->exec("UPDATE t_input SET lotno = 'L2' WHERE indexno = 2 AND lotno = ''");
    openOrder();
    copySaveConfirm();
    EXPECT_EQ(one("SELECT count(*) FROM t_input_detail WHERE lotno = ''"), "1") << "the plain part's line";
    EXPECT_EQ(db_->query("SELECT DISTINCT status FROM t_input"), (Rows{{"3"}}));
}

// A trigger refuses one chosen insert in the middle of the command: the
// three tables stay exactly as they were, one box names the line and the
// lot, and the grid keeps what it showed.
struct InjectedCase {
    std::string name;
    std::string event;
    std::string when;
    bool confirm;  // else the save
    std::string named;
};
WMS_CASE_PRINTS_NAME(InjectedCase)
const InjectedCase kInjected[] = {
    {"SaveRefusedAtTheSecondLotsRow", "INSERT ON t_input", "NEW.lotno = 'L2'", false, "ロットNo:[L2]"},
    {"ConfirmRefusedAtTheSecondLotsStock", "INSERT ON t_detail", "NEW.lotno = 'L2'", true, "ロットNo:[L2]"},
    {"ConfirmRefusedAtTheLastLine", "INSERT ON t_input_detail", "NEW.lotno = 'G1'", true, "ロットNo:[G1]"},
};
class InjectedFailures : public ResultsTest<std::tuple<Dialect, InjectedCase>> {};

TEST_P(InjectedFailures, LeaveTheTablesAsTheyWere)
{
    const InjectedCase& c = std::get<1>(GetParam());
    openOrder();
    key(Qt::Key_F6);
    if (c.confirm) key(Qt::Key_F1);
    refuse("refuse_one", c.event, c.when);
    const Rows before = tables();
    const std::string shownStatus = grid().textMatrix(rowOf("2"), kStatusWord);
    if (c.confirm) boxes_.then(Button::Yes);
    for (int i = 0; i < 4; ++i) boxes_.then(std::nullopt);
    key(c.confirm ? Qt::Key_F2 : Qt::Key_F1);
    EXPECT_EQ(tables(), before);
    ASSERT_FALSE(boxTexts().empty());
    const std::string last = boxes_.shown().back().text;
    EXPECT_NE(last.find(c.named), std::string::npos) << last;
    EXPECT_EQ(grid().textMatrix(rowOf("2"), kStatusWord), shownStatus) << "nothing shows as saved";
    EXPECT_EQ(grid().cellCheck(rowOf("2"), kNo), CellCheck::Checked);
    if (!c.confirm) {
        EXPECT_TRUE(enabled("SCmd_Confirm")) << "the edits wait for the next save";
        EXPECT_EQ(grid().rowData(rowOf("2")), 2);
    }
}

STOCK_CASES_ON_BOTH(InjectedFailures, kInjected);

// An administrator changes a confirmed lot's result and confirms again,
// while the terminal server booked the same stock row in between: only
// the difference is booked, and both bookings remain.
TEST_P(Results, AReconfirmationBooksOnlyTheDifferenceBesideATerminalsBooking)
{
    openOrder();
    copySaveConfirm();
    ASSERT_DOUBLE_EQ(itemStockNumber("P1"), 10);
    // The terminal server, on a connection of its own.
    db_->exec("UPDATE t_detail SET realnum = realnum + 10 WHERE item_code = 'P1' AND lotno = 'L2'");
    // The administrator reopens the line with L2 now counted as 4.
    db_->exec("UPDATE t_input SET status = '2' WHERE indexno = 2");
    db_->exec("UPDATE t_input SET realnum = 4 WHERE indexno = 2 AND lotno = 'L2'");
    const auto stockBefore = oracleSums("t_detail"), lotsBefore = oracleSums("t_input_detail");
    openOrder();
    ASSERT_EQ(grid().cellCheck(rowOf("2"), kNo), CellCheck::Checked);
    boxes_.then(Button::Yes);
    key(Qt::Key_F2);
    EXPECT_EQ(db_->query("SELECT subindex, lotno, CAST(CAST(realnum AS integer) AS varchar(8)) FROM t_input_detail "
                         "WHERE indexno = 2 ORDER BY subindex"),
              (Rows{{"1", "L1", "2"}, {"2", "L2", "4"}, {"3", "L3", "5"}}))
        << "each lot found again under its row number";
    expectStockFollowsLots(stockBefore, lotsBefore);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE item_code = 'P1' AND lotno = 'L2'"), 3 + 10 + 1);
    EXPECT_DOUBLE_EQ(itemStockNumber("P1"), 21);
}

// A database that is gone: the save says it failed, and every edit stays
// on the screen for the next try.
TEST_P(Results, ASaveWithoutTheDatabaseKeepsEveryEdit)
{
    openOrder();
    key(Qt::Key_F6);
    const std::string copied = grid().textMatrix(rowOf("1"), kReal);
    frame::CloseDb();
    for (int i = 0; i < 8; ++i) boxes_.then(std::nullopt);
    key(Qt::Key_F1);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().back().text.rfind("入庫実績の保存に失敗しました。何も保存されていません。", 0), 0u)
        << boxes_.shown().back().text;
    EXPECT_TRUE(enabled("SCmd_Confirm"));
    EXPECT_EQ(grid().textMatrix(rowOf("1"), kReal), copied);
    for (const char* line : {"1", "2", "3"}) EXPECT_EQ(grid().rowData(rowOf(line)), 2) << line;
    EXPECT_EQ(db_->query("SELECT DISTINCT status FROM t_input"), (Rows{{"0"}}));
}

// Closing with unsaved edits: Yes saves them and closes, Cancel stays.
TEST_P(Results, ClosingAsksAndYesSavesFirst)
{
    openOrder();
    key(Qt::Key_F6);
    boxes_.then(Button::Cancel);
    key(Qt::Key_F12);
    EXPECT_TRUE(screen_->isVisible());
    EXPECT_EQ(db_->query("SELECT DISTINCT status FROM t_input"), (Rows{{"0"}}));
    boxes_.then(Button::Yes);
    key(Qt::Key_F12);
    EXPECT_FALSE(screen_->isVisible());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"変更のデータが保存されていません。保存しますか？",
                                                    "変更のデータが保存されていません。保存しますか？"}));
    EXPECT_EQ(one("SELECT status FROM t_input WHERE indexno = 1"), "2");
}

INSTANTIATE_TEST_SUITE_P(Dialects, Results, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// The prints through the recording stand-in engine in the program's
// folder, with the list and label formats of the Rft folder.
class ResultPrints : public ResultsTest<Dialect> {
protected:
    void SetUp() override
    {
        ResultsTest<Dialect>::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        for (const char* f : {"list.fmt", "label.fmt"}) std::ofstream(root_.rft() / f) << "format";
        printSettings("3", "0");
    }
    void TearDown() override
    {
        frame::printEngine().close();
        ResultsTest<Dialect>::TearDown();
    }
    void printSettings(const std::string& decimals, const std::string& inLabel)
    {
        setSettings("DEBUG=1\r\nNUMPRECISION=" + decimals,
                    "1INPUTMEMO=備考甲\r\n2INPUTMEMO=備考乙\r\n3INPUTMEMO=備考丙\r\n4INPUTMEMO=備考丁\r\n[Format]\r\n"
                    "InputResultList=list.fmt\r\nInputResultLabel=label.fmt\r\n[INSHOWSET]\r\nINLABEL=" +
                        inLabel + "\r\n");
    }
    std::vector<std::string> calls() const
    {
        void* h = ::dlopen((root_.exe() / frame::PrintEngine::kLibraryName).c_str(), RTLD_NOW | RTLD_NOLOAD);
        auto* fn = h ? reinterpret_cast<decltype(&YvRecordingCalls)>(::dlsym(h, "YvRecordingCalls")) : nullptr;
        auto* reset = h ? reinterpret_cast<decltype(&YvRecordingReset)>(::dlsym(h, "YvRecordingReset")) : nullptr;
        if (h) ::dlclose(h);
        std::vector<std::string> lines;
        const std::string all = fn ? platform::text::utf8(fn()) : std::string();
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\n', at);
            lines.push_back(all.substr(at, end - at));
            at = end == std::string::npos ? all.size() : end + 1;
        }
        if (reset) reset();
        return lines;
    }
    static std::vector<std::string> named(const std::vector<std::string>& calls, const std::string& entry)
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind(entry + " ", 0) == 0 || c == entry) out.push_back(c);
        return out;
    }
};

// Three finished rows: one head of five fields, one record per row with
// methods 1, 0, 0, one print; the quantity with the configured decimals
// (2: 5 prints as 5.00; 0: as 5), the work state by the status.
TEST_P(ResultPrints, TheListIsOneJobOfAHeadAndARecordPerFinishedLine)
{
    for (const char* d : {"2", "0"}) {
        printSettings(d, "0");
        db_->exec("UPDATE t_input SET status = '3', realnum = 5, realdate = '2026-03-04 00:00:00' WHERE indexno = 1");
        db_->exec("UPDATE t_input SET status = '5', realnum = 2 WHERE indexno = 2 AND lotno = 'L1'");
        db_->exec("UPDATE t_input SET status = '3', realnum = 6 WHERE indexno = 3");
        openOrder();
        calls();
        boxes_.then(Button::Yes);
        QTest::keyClick(&grid(), Qt::Key_F4);
        const std::vector<std::string> c = calls();
        EXPECT_EQ(boxTexts().back(), "リストを印刷します、よろしいですか？");
        ASSERT_FALSE(named(c, "YvSetFmtDbs").empty());
        EXPECT_NE(named(c, "YvSetFmtDbs")[0].find("Rft/list.fmt"), std::string::npos);
        EXPECT_EQ(
            named(c, "YvSetPrintHeadData"),
            (std::vector<std::string>{"YvSetPrintHeadData \"\"RS-1\",\"備考甲\",\"備考乙\",\"備考丙\",\"備考丁\"\""}));
        const std::vector<std::string> data = named(c, "YvSetPrintData");
        ASSERT_EQ(data.size(), 3u) << "lines 1 and 3 finished, and line 2's finished row";
        const std::string five = std::string(d) == "2" ? "5.00" : "5";
        EXPECT_EQ(data[0],
                  "YvSetPrintData \"\"01\",\"010102\",\"P2\",\"A\",\"名P2 \",\"" + five +
                      "\",\"\",\"作業済 \",\"仕入先一\",\"S1\",\"\",\"\",\"\",\"\",\"\",\"\",\"1\",\"1\",\"\",\"\","
                      "\"20260304\",\"\"\", 1");
        EXPECT_NE(data[1].find("\"未作業 \""), std::string::npos) << "status 5 is not done work: " << data[1];
        EXPECT_EQ(data[1].substr(data[1].size() - 3), ", 0");
        EXPECT_EQ(data[2].substr(data[2].size() - 3), ", 0");
        EXPECT_EQ(named(c, "YvPrintLabel").size(), 1u);
        EXPECT_TRUE(enabled("SCmd_Print"));
        screen_.reset();
    }
}

// No finished line: the warning and no print; a missing format: its
// warning with the path, the button on again, nothing printed.
TEST_P(ResultPrints, NothingToListOrAMissingFormatPrintsNothing)
{
    openOrder();
    calls();
    boxes_.then(Button::Ok);
    QTest::keyClick(&grid(), Qt::Key_F4);
    EXPECT_EQ(boxTexts().back(), "印刷対象データがありません！");
    db_->exec("UPDATE t_input SET status = '3', realnum = 5 WHERE indexno = 1");
    std::filesystem::remove(root_.rft() / "list.fmt");
    boxes_.then(Button::Yes).then(Button::Ok);
    QTest::keyClick(&grid(), Qt::Key_F4);
    EXPECT_EQ(boxTexts().back(), "フォーマットファイルが存在しません！\r" + (root_.rft() / "list.fmt").string() +
                                     "\r[Format] InputResultList=list.fmt");
    EXPECT_TRUE(named(calls(), "YvPrintLabel").empty());
    EXPECT_TRUE(enabled("SCmd_Print"));
}

// With [INSHOWSET] INLABEL 2 the confirmation prints the labels of the
// lines it confirmed, one job per lot; otherwise none.
TEST_P(ResultPrints, LabelsFollowTheConfirmationOnlyWhenSetAndOnlyForItsLines)
{
    for (const char* inLabel : {"2", "0"}) {
        printSettings("3", inLabel);
        db_->exec("DELETE FROM t_input_detail");
        db_->exec("UPDATE t_input SET status = '0', realnum = 0");
        openOrder();
        key(Qt::Key_F6);
        key(Qt::Key_F1);
        grid().setCellCheck(rowOf("2"), kNo, CellCheck::Unchecked);
        calls();
        boxes_.then(Button::Yes).then(Button::Yes);
        key(Qt::Key_F2);
        const std::vector<std::string> c = calls();
        if (std::string(inLabel) == "2") {
            EXPECT_EQ(boxTexts().back(), "入庫ラベルを発行します、よろしいですか？");
            const std::vector<std::string> labels = named(c, "YvSetPrintData");
            ASSERT_EQ(labels.size(), 2u) << "the lots of lines 1 and 3";
            for (const std::string& l : labels) {
                EXPECT_EQ(l.substr(l.size() - 3), ", 1") << "every label its own job";
                EXPECT_EQ(l.find("L1"), std::string::npos) << "line 2 was not confirmed";
            }
            EXPECT_EQ(named(c, "YvPrintLabel").size(), 2u);
            ASSERT_FALSE(named(c, "YvSetFmtDbs").empty());
            EXPECT_NE(named(c, "YvSetFmtDbs")[0].find("Rft/label.fmt"), std::string::npos);
        } else {
            EXPECT_TRUE(c.empty()) << c.front();
            EXPECT_EQ(boxTexts().back(), "確定したら実績数を変更できなくなります。確定してもよろしいですか？");
        }
        screen_.reset();
    }
}

// The reprint gives the current line's lots; without a current row, the
// error box.
TEST_P(ResultPrints, TheReprintCoversTheCurrentLine)
{
    openOrder();
    copySaveConfirm();
    calls();
    current(rowOf("2"));
    boxes_.then(Button::Yes);
    QTest::mouseClick(control<QPushButton>("SCmd_RePrt"), Qt::LeftButton);
    EXPECT_EQ(named(calls(), "YvPrintLabel").size(), 3u) << "the three lots of line 2";
    grid().setRows(1);
    boxes_.then(Button::Ok);
    QTest::mouseClick(control<QPushButton>("SCmd_RePrt"), Qt::LeftButton);
    EXPECT_EQ(boxTexts().back(), "発行対象を選んでください。");
}

INSTANTIATE_TEST_SUITE_P(Dialects, ResultPrints, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsin

// The stock allocation list on both databases: the orders its filters
// select, their allocation rows opened and closed one order or all at a
// time (the database asked once per order between two searches), the
// recalculation as one whole against direct queries, and the print
// through the recording stand-in engine.
#include "record_fixture.h"
#include "screen_fixture.h"

#include "platform/ui/message.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/shipping/frm_allowance.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

namespace shipping {
namespace {

using records::testing::Dialect;
using records::testing::dialectName;
using platform::ui::Button;
using Texts = std::vector<std::string>;

// Orders O1 (two order lines: a lot granted in part and a shortage, and a
// semi-finished part short), O2 (one lot, allocated on 3 Feb) and O3 (an
// open order line, nothing allocated yet); stock of P1 and P2.
class Allowance : public kit::testing::ScreenFixture<Frm_Allowance, records::testing::RecordDbTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        setSettings("DEBUG=1", "ORDERNO=伝票番号\r\n");
        db_->exec("INSERT INTO t_stock (stockno, name, fifoflag, outmode, cellflag) VALUES ('01', '部品倉庫', '0', "
                  "'1', '1')");
        db_->exec("INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('P1', 'A', '部品一', '01', 'C1'), "
                  "('P2', 'A', '部品二', '01', 'C2')");
        db_->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) VALUES "
            "('01', 'C1', 'P1', 'A', 'L1', 5, '2026-01-01 08:00:00'), "
            "('01', 'C2', 'P2', 'A', 'L2', 100, '2026-01-01 08:00:00')");
        db_->exec(
            "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, stock_no, cell_no, lotno, "
            "denotenum, realnum, lacknum, realdate, status) VALUES "
            "('O1', 1, 0, 'P1', 'A', '', '', '', 12, 16, -4, '2026/02/01', '2'), "
            "('O1', 1, 1, 'P1', 'A', '01', 'C1', 'L1', 6, 16, -10, '2026/02/01', '2'), "
            "('O1', 1, 2, 'P1', 'A', '', '', '', 6, 0, 6, '2026/02/01', '2'), "
            "('O1', 2, 0, 'S1', '', '', '', '', 2, 0, 2, '2026/02/01', '2'), "
            "('O1', 2, 1, 'S1', '', '', '', '', 2, 0, 0, '2026/02/01', '2'), "
            "('O2', 1, 0, 'P2', 'A', '', '', '', 5, 100, -95, '2026/02/03', '2'), "
            "('O2', 1, 1, 'P2', 'A', '01', 'C2', 'L2', 5, 100, -95, '2026/02/03', '2'), "
            "('O3', 1, 0, 'P2', 'A', '', '', '', 1, 0, 0, '', '0')");
    }
    Frm_Allowance& screen() const { return *screen_; }
    void type(const char* box, const char* text) const { control<QLineEdit>(box)->setText(QString::fromUtf8(text)); }
    void pick(const char* picker, const QDate& day) const
    {
        control<kit::DatePicker>(picker)->setChecked(true);
        control<kit::DatePicker>(picker)->setDate(day);
    }
    void search() const { screen().SearchBTN_Click(); }
    void clickMark(int row) const
    {
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(row, kAlMark).center());
    }
    Texts marks() const { return column(kAlMark); }
    // A lot row as "item lot warehouse cell date denote real lack".
    std::string lotRow(int r) const
    {
        std::string s;
        for (const int c : {kAlItem, kAlLot, kAlStock, kAlCell, kAlDate, kAlDenote, kAlReal, kAlLack})
            s += (s.empty() ? "" : " ") + grid().textMatrix(r, c);
        return s;
    }
};

TEST_P(Allowance, TheFiltersSelectTheOrders)
{
    open();
    search();
    EXPECT_EQ(column(kAlOrder), (Texts{"O1", "O2", "O3"}));
    EXPECT_EQ(column(kAlKey), (Texts{"1", "2", "3"}));
    EXPECT_EQ(marks(), (Texts{"+", "+", "+"}));
    EXPECT_TRUE(enabled("SCmd_Print"));
    // The last day counts whole; an empty picker bounds nothing; an order
    // line not allocated yet has no day and falls outside any date range.
    pick("DTP_ZsDateEnd", QDate(2026, 2, 1));
    search();
    EXPECT_EQ(column(kAlOrder), (Texts{"O1"}));
    pick("DTP_ZsDateBegin", QDate(2026, 2, 2));
    control<kit::DatePicker>("DTP_ZsDateEnd")->setChecked(false);
    search();
    EXPECT_EQ(column(kAlOrder), (Texts{"O2"}));
    control<kit::DatePicker>("DTP_ZsDateBegin")->setChecked(false);
    type("edt_itemcode", "S");
    search();
    EXPECT_EQ(column(kAlOrder), (Texts{"O1"}));
    type("edt_itemcode", "_");
    search();
    EXPECT_EQ(grid().rows(), 1) << "a pattern character matches only itself";
    EXPECT_FALSE(enabled("SCmd_Print"));
}

TEST_P(Allowance, AnOrderOpensIntoItsRowsFetchedOnceBetweenSearches)
{
    open();
    search();
    clickMark(1);
    ASSERT_EQ(grid().rows(), 7);
    EXPECT_EQ(marks(), (Texts{"-", "", "", "", "+", "+"}));
    EXPECT_EQ(lotRow(2), "P1 L1 部品倉庫 C1 2026/02/01 6.000 16.000 ");
    EXPECT_EQ(lotRow(3), "P1    2026/02/01 6.000 0.000 6.000");
    EXPECT_EQ(lotRow(4), "S1    2026/02/01 2.000 0.000 ") << "a shortage of 0 leaves the cell empty";
    EXPECT_EQ(column(kAlPosition), (Texts{"", "1", "2", "3", "", ""}));
    EXPECT_EQ(column(kAlKey), (Texts{"1", "1", "1", "1", "2", "3"}));
    EXPECT_EQ(screen().lotFetches(), 1);
    // Collapsing removes the rows; opening again builds them from the cache.
    clickMark(1);
    EXPECT_EQ(grid().rows(), 4);
    grid().setRow(1);
    screen().Cmd_Expand_Click();
    EXPECT_EQ(grid().rows(), 7);
    EXPECT_EQ(screen().lotFetches(), 1);
    // The expand button acts on the order of a lot row.
    grid().setRow(3);
    screen().Cmd_Expand_Click();
    EXPECT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().row(), 1);
    // An order without allocation rows turns to "-" with nothing below.
    clickMark(3);
    EXPECT_EQ(marks(), (Texts{"+", "+", "-"}));
    EXPECT_EQ(screen().lotFetches(), 2);
    search();
    clickMark(1);
    EXPECT_EQ(screen().lotFetches(), 3) << "a new search asks again";
}

TEST_P(Allowance, APartFilterShowsOnlyTheMatchingRows)
{
    open();
    type("edt_itemcode", "S");
    search();
    clickMark(1);
    ASSERT_EQ(grid().rows(), 3);
    EXPECT_EQ(grid().textMatrix(2, kAlItem), "S1");
}

// The all-rows button: the marks after each press, and the state it
// leaves.
struct AllRowsCase {
    const char* name;
    std::vector<int> handOpened;  // orders opened by hand before the presses
    int presses;
    Texts marks;
    bool allCollapsed;
};
const AllRowsCase kAllRows[] = {
    {"AllClosedOpensAll", {}, 1, {"-", "", "", "", "-", "", "-"}, false},
    {"PressedAgainClosesAll", {}, 2, {"+", "+", "+"}, true},
    {"OneOpenByHandClosesItFirst", {1}, 1, {"+", "+", "+"}, true},
    {"ThreeTimesOpensAgain", {}, 3, {"-", "", "", "", "-", "", "-"}, false},
};

class AllowanceAllRows : public Allowance {};

TEST_P(AllowanceAllRows, Sequences)
{
    open();
    search();
    for (const AllRowsCase& c : kAllRows) {
        SCOPED_TRACE(c.name);
        search();
        for (const int row : c.handOpened) clickMark(row);
        for (int i = 0; i < c.presses; ++i) screen().cmd_AllExpand_Click();
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(screen().allCollapsed(), c.allCollapsed);
    }
    // An order opened by hand differs from the closed state the search
    // left, so the press first closes it. With all open, one closed by hand: the next press opens it and the
    // state stays open.
    search();
    screen().cmd_AllExpand_Click();
    clickMark(5);
    screen().cmd_AllExpand_Click();
    EXPECT_EQ(marks(), (Texts{"-", "", "", "", "-", "", "-"}));
    EXPECT_FALSE(screen().allCollapsed());
    screen().cmd_AllExpand_Click();
    EXPECT_EQ(control<QPushButton>("cmd_AllExpand")->text().toStdString(), "全て展開(F9)");
    // Each order asked once per search that opened it, one without rows
    // included.
    EXPECT_EQ(screen().lotFetches(), 13);
}

TEST_P(Allowance, ARecalculationClearsTheRangeAndAllocatesEveryOpenLine)
{
    open();
    type("edt_OrdNoStart", "O1");
    type("edt_OrdNoEnd", "O1");
    search();
    boxes_.then(Button::Yes);
    screen().SCmd_recalculate_Click();
    EXPECT_EQ(boxTexts(), Texts{"画面上の伝票を全て引当再計算します。よろしいですか？"});
    // O3 outside the range was open and is allocated; O2 is left alone.
    EXPECT_EQ(one("SELECT status FROM t_lack WHERE orderno = 'O3' AND subindexno = 0"), "2");
    EXPECT_EQ(one("SELECT count(*) FROM t_lack WHERE orderno = 'O3' AND subindexno > 0"), "1");
    EXPECT_EQ(one("SELECT realdate FROM t_lack WHERE orderno = 'O2' AND subindexno = 1"), "2026/02/03");
    EXPECT_EQ(one("SELECT count(*) FROM t_lack WHERE orderno = 'O1' AND realdate = '2026/02/01'"), "0");
    // The list is searched again with the filters as they stand.
    EXPECT_EQ(column(kAlOrder), (Texts{"O1"}));
    clickMark(1);
    EXPECT_EQ(grid().rows() - 2, std::stoi(one("SELECT count(*) FROM t_lack WHERE orderno = 'O1' AND subindexno > 0")));
}

TEST_P(Allowance, NoLeavesEverythingAndAFailedRecalculationLeavesTLackWhole)
{
    open();
    search();
    const auto before = db_->query("SELECT * FROM t_lack ORDER BY orderno, indexno, subindexno");
    boxes_.then(Button::No);
    screen().SCmd_recalculate_Click();
    EXPECT_EQ(db_->query("SELECT * FROM t_lack ORDER BY orderno, indexno, subindexno"), before);
    refuse("refuse_allocation", "INSERT ON t_lack");
    boxes_.then(Button::Yes).then(Button::Ok);
    screen().SCmd_recalculate_Click();
    EXPECT_EQ(db_->query("SELECT * FROM t_lack ORDER BY orderno, indexno, subindexno"), before);
    // The question, the driver's message, then the screen's own.
    ASSERT_GE(boxTexts().size(), 3u);
    EXPECT_EQ(boxTexts()[1], boxTexts()[0]);
    EXPECT_NE(boxTexts().back().find("引当再計算"), std::string::npos) << boxTexts().back();
    EXPECT_TRUE(enabled("SCmd_recalculate"));
}

// A new installation's goods-out order (30 of P2, 100 in stock) gives
// t_lack no order line: the recalculation finds nothing open, which is no
// failure; the list stays empty and the screen says which orders it holds.
TEST_P(Allowance, ARecalculationWithNothingOpenSaysNoFailure)
{
    db_->exec("DELETE FROM t_lack");
    db_->exec(
        "INSERT INTO t_output (orderno, indexno, orderdate, item_code, item_type, denotenum, realnum, status, "
        "typeflag, procflag) VALUES ('O9', 1, '2026-02-01 00:00:00', 'P2', 'A', 30, 0, '0', '0', '0')");
    open();
    search();
    boxes_.then(Button::Yes).then(Button::Ok);
    screen().SCmd_recalculate_Click();
    EXPECT_EQ(boxTexts(),
              (Texts{"画面上の伝票を全て引当再計算します。よろしいですか？", Frm_Allowance::kNoAllocatedOrders}));
    EXPECT_EQ(one("SELECT count(*) FROM t_lack"), "0");
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_TRUE(enabled("SCmd_recalculate"));
}

TEST_P(Allowance, OnlyTheAdministratorRecalculates)
{
    open("1");
    search();
    EXPECT_FALSE(enabled("SCmd_recalculate"));
    const auto before = db_->query("SELECT * FROM t_lack ORDER BY orderno, indexno, subindexno");
    screen().SCmd_recalculate_Click();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(db_->query("SELECT * FROM t_lack ORDER BY orderno, indexno, subindexno"), before);
}

class AllowancePrint : public Allowance {
protected:
    void SetUp() override
    {
        Allowance::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "allow.fmt") << "format";
        setSettings("DEBUG=1", "ORDERNO=伝票番号\r\n[Format]\r\nAllowanceList=allow.fmt\r\n");
    }
    void TearDown() override
    {
        frame::printEngine().close();
        Allowance::TearDown();
    }
};

TEST_P(AllowancePrint, TheListOfTheCurrentOrderWithEveryRowWhateverTheFilter)
{
    open();
    type("edt_itemcode", "S");
    search();
    clickMark(1);
    grid().setRow(2);  // a lot row prints its order
    boxes_.then(Button::Yes);
    screen().SCmd_Print_Click();
    const Texts c = engineCalls();
    ASSERT_EQ(c.size(), 7u) << "open, format, head, three records, print";
    EXPECT_NE(c[1].find("Rft/allow.fmt"), std::string::npos) << c[1];
    EXPECT_EQ(c[2].rfind("YvSetPrintHeadData \"\"O1\",\"2026/02/01\"\"", 0), 0u) << c[2];
    EXPECT_EQ(c[3],
              "YvSetPrintData \"\"L1\",\"01\",\"部品倉庫\",\"C1\",\"16.000\",\"6.000\",\"\",\"P1\",\"A\",\"部品一 \"\", 1")
        << "a negative shortage prints empty";
    EXPECT_EQ(c[4], "YvSetPrintData \"\"\",\"\",\"\",\"\",\"0.000\",\"6.000\",\"6.000\",\"P1\",\"A\",\"部品一 \"\", 0");
    EXPECT_EQ(c[5], "YvSetPrintData \"\"\",\"\",\"\",\"\",\"0.000\",\"2.000\",\"0.000\",\"S1\",\"\",\"\"\", 0")
        << "a shortage of 0 prints as the formatted zero";
    EXPECT_EQ(c[6], "YvPrintLabel");
    EXPECT_TRUE(enabled("SCmd_Print"));
}

TEST_P(AllowancePrint, NothingToPrintWarns)
{
    open();
    type("edt_OrdNoStart", "O9");
    search();
    boxes_.then(Button::Ok);
    screen().SCmd_Print_Click();
    type("edt_OrdNoStart", "");
    search();
    grid().setRow(3);  // O3 has no allocation rows
    boxes_.then(Button::Ok);
    screen().SCmd_Print_Click();
    EXPECT_EQ(boxTexts(), (Texts{"印刷対象のデータがありません!伝票番号を選択してください。", "印刷対象のデータがありません!"}));
    EXPECT_EQ(engineCalls().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Allowance, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);
INSTANTIATE_TEST_SUITE_P(Dialects, AllowanceAllRows, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);
INSTANTIATE_TEST_SUITE_P(Dialects, AllowancePrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace shipping

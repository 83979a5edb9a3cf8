// The mixing results inquiry on both databases: its head and result rows
// against the database's own client, results kept from a row's first
// opening until the next search, the way expand-all goes, the words of the
// flags, and the list print through the recording stand-in engine.
#include "combination_fixture.h"
#include "screen_fixture.h"

#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/production/screens/frm_hsearch.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace production {
namespace {

using platform::ui::Button;
using testing::Dialect;
namespace ui = platform::ui;
using Rows = std::vector<std::vector<std::string>>;

class HSearch : public kit::testing::ScreenFixture<Frm_HSearch, testing::CombinationTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        setSettings("GOODSNUMPRECISION=2");
        db_->exec("INSERT INTO t_person VALUES ('w1', '秤量者', 'Secret1', '1')");
    }
    // Order A in two batches of M1 and M2, order B in one; every line
    // weighed, M2 of batch 1 in two parts.
    void weighedOrders()
    {
        line("A", 1, 1, "M1", 100);
        line("A", 2, 1, "M2", 50);
        line("A", 3, 2, "M1", 100);
        line("A", 4, 2, "M2", 50);
        line("B", 1, 1, "M3", 20);
        db_->exec("UPDATE t_combination SET orderflg = CASE WHEN stockcd = 'M2' THEN 2 ELSE 1 END");
        for (const auto& [order, index] : {std::pair{"A", 1}, {"A", 2}, {"A", 3}, {"A", 4}, {"B", 1}})
            weighed(order, index, 10.0 * index);
        result("A", 2, 2, 5);
    }
    // Both pickers cleared: every day.
    Frm_HSearch& searchAll()
    {
        Frm_HSearch& s = open();
        control<kit::DatePicker>("DTP_ZsDate")->setChecked(false);
        control<kit::DatePicker>("DTP_zsDate2")->setChecked(false);
        s.SearchBTN_Click();
        return s;
    }
    Rows shown(std::initializer_list<int> cols) const
    {
        Rows out;
        for (int r = 1; r < grid().rows(); ++r) {
            std::vector<std::string> row;
            for (const int c : cols) row.push_back(grid().textMatrix(r, c));
            out.push_back(row);
        }
        return out;
    }
    std::vector<std::string> marks() const { return column(kSMark); }
    void clickMark(int row)
    {
        grid().setCurrentIndex(grid().gridModel().index(row - 1, kSMark));
        emit grid().cellClicked(row, kSMark);
    }
};
INSTANTIATE_TEST_SUITE_P(Dialects, HSearch, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

TEST_P(HSearch, HeadAndResultRowsEqualTheDatabasesOwnClient)
{
    weighedOrders();
    Frm_HSearch& s = searchAll();
    Rows heads = oracle(
        "SELECT DISTINCT '+', designationid, artcd, artname, artbatch FROM t_combination_detail ORDER BY "
        "designationid, artcd, artname, artbatch");
    for (std::size_t i = 0; i < heads.size(); ++i) heads[i].push_back(std::to_string(i + 1));
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(shown({kSMark, kSOrder, kSProduct, kSProductName, kSProductLot, kSHead}), heads);

    // The first batch of A opened from its result row's head: its results
    // in recipe order, under it.
    grid().setCurrentIndex(grid().gridModel().index(0, kSOrder));
    s.Cmd_Expand_Click();
    Rows details = oracle(
        "SELECT d.stockcd, d.stockname, d.stockbatch, d.weight1, p.name FROM t_combination_detail d LEFT JOIN "
        "t_person p ON p.id = d.workno WHERE d.designationid = 'A' AND d.artbatch = 'L100-1' ORDER BY d.orderflg, "
        "d.indexno, d.subindexno");
    ASSERT_EQ(details.size(), 3u);
    for (auto& d : details) {
        char weight[32];
        std::snprintf(weight, sizeof weight, "%.2f", std::stod(d[3]));
        d[3] = weight;
    }
    Rows opened = shown({kSMaterial, kSMaterialName, kSMaterialLot, kSActual, kSPerson});
    ASSERT_EQ(opened.size(), 6u);
    EXPECT_EQ(Rows(opened.begin() + 1, opened.begin() + 4), details);
    EXPECT_EQ(grid().textMatrix(2, kSTarget), "100.00");
    EXPECT_EQ(grid().textMatrix(2, kSDate), "2026-02-03");
    EXPECT_EQ(grid().textMatrix(2, kSWorkWord), "作業済");
    EXPECT_EQ(grid().textMatrix(2, kSChargeWord), "未投入");
    EXPECT_EQ(marks(), (std::vector<std::string>{"-", "", "", "", "+", "+"}));
    // From a result row, F7 goes to its head row and closes it.
    grid().setCurrentIndex(grid().gridModel().index(2, kSMaterial));
    s.Cmd_Expand_Click();
    EXPECT_EQ(grid().row(), 1);
    EXPECT_EQ(marks(), (std::vector<std::string>{"+", "+", "+"}));
}

TEST_P(HSearch, TheFiltersNarrowTheHeadsAndAFirstDayAfterTheLastFindsNone)
{
    weighedOrders();
    Frm_HSearch& s = searchAll();
    control<QLineEdit>("OrderNo_txt")->setText("  B ");
    s.SearchBTN_Click();
    EXPECT_EQ(column(kSOrder), (std::vector<std::string>{"B"}));
    control<QLineEdit>("OrderNo_txt")->clear();
    control<QLineEdit>("MatCode_txt")->setText("M2");
    s.SearchBTN_Click();
    EXPECT_EQ(column(kSProductLot), (std::vector<std::string>{"L100-1", "L100-2"}));

    auto* first = control<kit::DatePicker>("DTP_ZsDate");
    auto* last = control<kit::DatePicker>("DTP_zsDate2");
    first->setChecked(true);
    last->setChecked(true);
    first->setDate(QDate(2026, 2, 4));
    last->setDate(QDate(2026, 2, 3));
    s.SearchBTN_Click();
    EXPECT_EQ(grid().rows(), 1);
    s.Cmd_Expand_Click();
    EXPECT_EQ(grid().rows(), 1);
    boxes_.then(Button::Ok);
    s.SCmd_Print_Click();
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "印刷対象のデータがありません！");
}

// A row's results are read at its first opening and kept: reopened after
// the weighing side changed them it shows them as first read, until a new
// search.
TEST_P(HSearch, AReopenedRowShowsItsKeptResultsUntilTheNextSearch)
{
    weighedOrders();
    Frm_HSearch& s = searchAll();
    clickMark(3);
    EXPECT_EQ(grid().textMatrix(4, kSActual), "10.00");
    clickMark(3);
    EXPECT_EQ(grid().rows(), 4);
    db_->exec("UPDATE t_combination_detail SET weight1 = 77, workflg = '1' WHERE designationid = 'B'");
    clickMark(3);
    EXPECT_EQ(grid().textMatrix(4, kSActual), "10.00");
    EXPECT_EQ(s.DetailCache().of("3").size(), 1u);
    // A click off the mark does nothing.
    emit grid().cellClicked(3, kSOrder);
    EXPECT_EQ(grid().rows(), 5);
    s.SearchBTN_Click();
    EXPECT_EQ(s.DetailCache().upper(), 0u);
    clickMark(3);
    EXPECT_EQ(grid().textMatrix(4, kSActual), "77.00");
    EXPECT_EQ(grid().textMatrix(4, kSWorkWord), "１");
}

// F9 opens every row after a search and closes them all the next time;
// with a row opened by hand it closes first.
TEST_P(HSearch, ExpandAllGoesTheWayTheRowsShow)
{
    weighedOrders();
    Frm_HSearch& s = searchAll();
    s.cmd_AllExpand_Click();
    EXPECT_EQ(marks(), (std::vector<std::string>{"-", "", "", "", "-", "", "", "-", ""}));
    EXPECT_FALSE(s.ExpandAllNext);
    // Read for all rows at once, each head row gets its own results.
    const auto shownResults = [this] {
        std::vector<std::string> out;
        for (int r = 1; r < grid().rows(); ++r)
            if (grid().textMatrix(r, kSMark).empty())
                out.push_back(grid().textMatrix(r, kSMaterialLot) + " " + grid().textMatrix(r, kSActual));
        return out;
    };
    const auto expectedResults = [this](const std::string& where) {
        std::vector<std::string> out;
        for (const auto& r : oracle("SELECT stockbatch, weight1 FROM t_combination_detail" + where +
                                    " ORDER BY designationid, artcd, artbatch, orderflg, indexno, subindexno")) {
            char weight[32];
            std::snprintf(weight, sizeof weight, "%.2f", std::stod(r[1]));
            out.push_back(r[0] + " " + weight);
        }
        return out;
    };
    EXPECT_EQ(shownResults(), expectedResults(""));
    s.cmd_AllExpand_Click();
    EXPECT_EQ(marks(), (std::vector<std::string>{"+", "+", "+"}));

    s.SearchBTN_Click();
    clickMark(2);
    ASSERT_EQ(marks(), (std::vector<std::string>{"+", "-", "", "", "+"}));
    s.cmd_AllExpand_Click();
    EXPECT_EQ(marks(), (std::vector<std::string>{"+", "+", "+"}));
    EXPECT_TRUE(s.ExpandAllNext);
    s.cmd_AllExpand_Click();
    EXPECT_EQ(grid().rows(), 10) << "all opened again";

    // The search's filters hold for the rows read all at once.
    control<QLineEdit>("MatCode_txt")->setText("M2");
    s.SearchBTN_Click();
    s.cmd_AllExpand_Click();
    EXPECT_EQ(shownResults(), expectedResults(" WHERE stockcd = 'M2'"));
}

// Shift+Space ticks a head row's number and unticks it again; a result
// row, plain Space and a new search leave or clear no tick of their own.
TEST_P(HSearch, ShiftSpaceTicksAHeadRowForTheEyeOnly)
{
    weighedOrders();
    Frm_HSearch& s = searchAll();
    clickMark(1);
    ASSERT_EQ(marks(), (std::vector<std::string>{"-", "", "", "", "+", "+"}));
    const auto tickOf = [&](int row) { return grid().cellCheck(row, kSNo); };
    const auto press = [&](int row, Qt::KeyboardModifiers modifiers) {
        grid().setCurrentIndex(grid().gridModel().index(row - 1, kSProduct));
        grid().setFocus();
        QTest::keyClick(&grid(), Qt::Key_Space, modifiers);
    };
    press(1, Qt::ShiftModifier);
    EXPECT_EQ(tickOf(1), platform::ui::CellCheck::Checked);
    press(2, Qt::ShiftModifier);
    press(5, Qt::NoModifier);
    EXPECT_NE(tickOf(2), platform::ui::CellCheck::Checked);
    EXPECT_NE(tickOf(5), platform::ui::CellCheck::Checked);
    press(1, Qt::ShiftModifier);
    EXPECT_EQ(tickOf(1), platform::ui::CellCheck::Unchecked);
    press(5, Qt::ShiftModifier);
    ASSERT_EQ(tickOf(5), platform::ui::CellCheck::Checked);
    // Nothing reads the tick: the marks and rows stay as they were.
    EXPECT_EQ(marks(), (std::vector<std::string>{"-", "", "", "", "+", "+"}));
    s.SearchBTN_Click();
    EXPECT_NE(tickOf(3), platform::ui::CellCheck::Checked) << "the search rebuilt the rows";
}

// Enter from the first date picker goes to the second and from the second
// to the material code; on the grid it goes back to the first column and
// the view moves down a row when the cursor is on the last row in view.
TEST_P(HSearch, EnterWalksThePickersAndReturnsTheGridToItsFirstColumn)
{
    for (int n = 1; n <= 80; ++n) {
        const std::string order = "O" + std::to_string(100 + n);
        line(order, 1, 1, "M1", 10);
        weighed(order, 1, 10);
    }
    Frm_HSearch& s = searchAll();
    ASSERT_EQ(grid().rows(), 81);
    auto* first = control<kit::DatePicker>("DTP_ZsDate");
    auto* last = control<kit::DatePicker>("DTP_zsDate2");
    // An unticked picker's date box takes no focus.
    first->setChecked(true);
    last->setChecked(true);
    first->dateBox()->setFocus();
    QTest::keyClick(first->dateBox(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), last->dateBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("MatCode_txt"));

    ui::FlexGrid& g = grid();
    g.setFocus();
    g.setCurrentIndex(g.gridModel().index(2, kSProductLot));
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), kSNo);
    const int bottom = g.bottomRow();
    ASSERT_LT(bottom, 80) << "the grid shows every row; the test needs rows below the view";
    g.setCurrentIndex(g.gridModel().index(bottom - 1, kSProduct));
    const int top = g.topRow(), stillBottom = g.bottomRow();
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.row(), bottom);
    EXPECT_EQ(g.col(), kSNo);
    if (stillBottom == bottom) {
        EXPECT_EQ(g.topRow(), top + 1);
    }
    EXPECT_EQ(s.DetailCache().upper(), 0u) << "Enter opens no row";
}

TEST(HSearchWords, FlagsGiveTheirWords)
{
    const struct {
        const char* flag;
        const char* work;
        const char* charge;
    } cases[] = {{"0", "作業済", "未投入"}, {"1", "１", "投入済"}, {"2", "２", ""}, {"3", "欠品", ""},
                 {"4", "中断", ""},   {"5", "", ""},        {"", "", "未投入"},  {" 1 ", "１", "投入済"},
                 {"x", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(WorkWord(c.flag), c.work) << c.flag;
        EXPECT_EQ(ChargeWord(c.flag), c.charge) << c.flag;
    }
}

// The list through the recording stand-in engine: every row shown, head
// and result, one record of twelve fields, the first starting the format.
class HSearchPrint : public HSearch {
protected:
    void SetUp() override
    {
        HSearch::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "result.fmt") << "format";
        setSettings("GOODSNUMPRECISION=2\r\nDEBUG=1", "[Format]\r\nCombinationResultReport=result.fmt\r\n");
    }
    void TearDown() override
    {
        frame::printEngine().close();
        HSearch::TearDown();
    }
};
INSTANTIATE_TEST_SUITE_P(Dialects, HSearchPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

TEST_P(HSearchPrint, TheListPrintsEveryRowShownInOrder)
{
    weighedOrders();
    db_->exec("UPDATE t_combination_detail SET artname = '製品,G1' WHERE designationid = 'B'");
    Frm_HSearch& s = searchAll();
    clickMark(3);
    boxes_.then(Button::Yes);
    s.SCmd_Print_Click();
    std::vector<std::string> data;
    for (const std::string& call : engineCalls())
        if (call.rfind("YvSetPrintData", 0) == 0 || call.rfind("YvPrintLabel", 0) == 0) data.push_back(call);
    ASSERT_EQ(data.size(), 5u) << ::testing::PrintToString(data);
    EXPECT_EQ(data[0], "YvSetPrintData \"\"\",\"A\",\"G1\",\"製品G1\",\"L100-1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\", 1");
    // A result row holds no order or product of its own; a double-byte
    // text of odd length gets its blank.
    EXPECT_EQ(data[3], "YvSetPrintData \"\"2026-02-03\",\"\",\"\",\"\",\"\",\"M3\",\"原料M3\",\"R1\",\"20.00\","
                       "\"10.00\",\"作業済 \",\"秤量者 \"\", 0");
    EXPECT_NE(data[2].find("\"B\",\"G1\",\"製品,G1 \",\"L100-1\""), std::string::npos) << data[2];
    EXPECT_EQ(data[4].rfind("YvPrintLabel", 0), 0u);
    EXPECT_TRUE(enabled("SCmd_Print"));
}

}  // namespace
}  // namespace production

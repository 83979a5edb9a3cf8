// The goods-out progress monitor on both databases: its rows against an
// independent GROUP BY that the database's own client runs, the totals
// row, the mode's columns and bounds, and the refresh timer that runs only
// while the monitor is the active child window.
#include "shipping_fixture.h"

#include "warehouse/records/record.h"
#include "warehouse/shipping/frm_omoniter.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>

namespace shipping {
namespace {

using namespace shipping::testing;
using Rows = std::vector<std::vector<std::string>>;

// Every test here calls open() first and then drives the screen's handlers directly, as a click or
// a tick would. Grid row 0 is the heading, so a grid without data still counts one row.
class Monitor : public ShippingTest<Frm_OMoniter> {
protected:
    Frm_OMoniter& screen() const { return *screen_; }
    // QLineEdit cuts a text set this way to the box's maxLength, and that length follows the mode,
    // so a test picks the mode before it types a code.
    void type(const char* box, const char* text) const { control<QLineEdit>(box)->setText(QString::fromUtf8(text)); }
    // The rows the monitor must show, counted by the database's own client:
    // planned lines per slip and name of the mode's master.
    Rows expected(bool stock, const std::string& where = "") const
    {
        // The joined name splits the groups along with the order number, so the same eight planned
        // lines of the fixture make three rows by destination but four by warehouse.
        const std::string master = stock ? "t_stock m ON m.stockno = o.stock_no" : "t_dest m ON m.code = o.dest_code";
        // A line counts as short only once its status has reached '3'; an open line with nothing
        // picked yet is not short. The extra condition lands behind the typeflag test, so it has
        // to begin with AND.
        const Rows counted = oracle(
            "SELECT o.orderno, m.name, count(*), sum(CASE WHEN o.status >= '3' THEN 1 ELSE 0 END), "
            "sum(CASE WHEN o.status < '3' THEN 1 ELSE 0 END), "
            "sum(CASE WHEN o.status >= '3' AND o.realnum < o.denotenum THEN 1 ELSE 0 END), "
            "sum(CASE WHEN o.status = '5' THEN 1 ELSE 0 END) FROM t_output o LEFT JOIN " +
            master + " WHERE o.typeflag = '0'" + where + " GROUP BY o.orderno, m.name ORDER BY o.orderno, m.name");
        Rows out;
        for (const auto& r : counted) {
            // A group has at least one line, so the shares never divide by zero.
            const double lines = std::stod(r[2]);
            const auto share = [&](const std::string& n) {
                char t[32];
                std::snprintf(t, sizeof t, "%.2f%%", std::stod(n) * 100.0 / lines);
                return std::string(t);
            };
            // Ten values in the grid's order from kMonOrder on. The name column that belongs to
            // the other mode is expected to hold "0", not to be blank. Both shares divide by the
            // line count: 2 of 4 gives 50.00%.
            out.push_back({r[0], stock ? r[1] : "0", stock ? "0" : r[1], r[2], r[3], r[4], r[5], share(r[3]), r[6],
                           share(r[6])});
        }
        return out;
    }
    // Leaves out the heading and the running number, which the oracle's rows do not have. The
    // totals row comes along as the last element, so a test that compares whole lists drops it
    // first.
    Rows shown() const
    {
        Rows out;
        for (int r = 1; r < grid().rows(); ++r) {
            std::vector<std::string> row;
            for (int c = kMonOrder; c < kMonCols; ++c) row.push_back(grid().textMatrix(r, c));
            out.push_back(row);
        }
        return out;
    }
    // Starts one column earlier than shown(), because the totals row carries a running number too.
    // With no data in the grid this would be the heading.
    std::vector<std::string> lastRow() const
    {
        std::vector<std::string> row;
        for (int c = kMonNo; c < kMonCols; ++c) row.push_back(grid().textMatrix(grid().rows() - 1, c));
        return row;
    }
};

TEST_P(Monitor, DestinationRowsEqualTheIndependentCountAndATotalsRowFollows)
{
    open();
    screen().SearchBTN_Click();
    Rows rows = shown();
    // pop_back() on an empty vector is undefined, so a search that listed nothing must end the
    // test here.
    ASSERT_FALSE(rows.empty());
    rows.pop_back();
    const Rows want = expected(false);
    // Pins the oracle itself, so that two empty results cannot pass as equal: O1 for D1 and D2, O2
    // for D3. The fixture's ninth line has typeflag 2 and falls out.
    ASSERT_EQ(want.size(), 3u);
    EXPECT_EQ(rows, want);
    // D1 of O1 (after "出荷先, 二" by name): four lines, two finished of which one short, none inspected.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"O1", "0", "出荷先一", "4", "2", "2", "1", "50.00%", "0", "0.00%"}));
    // The sums are 4 + 2 + 2 lines, 2 + 2 + 0 of them finished. The shares are worked from the
    // sums, not averaged over the rows: 1 inspected of 8 is 12.50%, while the mean of 0, 50 and 0
    // would be 16.67%.
    EXPECT_EQ(lastRow(), (std::vector<std::string>{"4", "合計", "", "", "8", "4", "4", "1", "50.00%", "1", "12.50%"}));
    EXPECT_EQ(column(kMonNo), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(grid().colHidden(kMonStock));
    EXPECT_FALSE(grid().colHidden(kMonDest));
}

TEST_P(Monitor, WarehouseModeBoundsTheWarehouseAndDestinationModeTheDestination)
{
    open();
    screen().Opt_Stock_Click();
    EXPECT_FALSE(grid().colHidden(kMonStock));
    EXPECT_TRUE(grid().colHidden(kMonDest));
    type("txt_StartStockNo", "02");
    type("txt_EndStockNo", "02");
    screen().SearchBTN_Click();
    Rows rows = shown();
    ASSERT_FALSE(rows.empty());
    rows.pop_back();
    EXPECT_EQ(rows, expected(true, " AND o.stock_no = '02'"));
    EXPECT_EQ(rows.size(), 2u);

    screen().Opt_Dest_Click();
    EXPECT_EQ(grid().rows(), 1) << "a mode change empties the grid";
    type("txt_StartStockNo", "D2");
    type("txt_EndStockNo", "D3");
    // D2 to D3 alone would list O1 for D2 and O2 for D3. The end order takes the second away,
    // which leaves one slip and the totals row.
    type("txt_EndOrderNo", "O1");
    screen().SearchBTN_Click();
    rows = shown();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], expected(false, " AND o.dest_code = 'D2'").at(0));
}

TEST_P(Monitor, TheCodeBoxesTakeTheCodeLengthOfTheirMode)
{
    open();
    const auto* box = control<QLineEdit>("txt_StartStockNo");
    EXPECT_EQ(box->maxLength(), static_cast<int>(records::ColumnBytes("t_dest", "code")));
    EXPECT_GT(box->maxLength(), 2) << "a destination code is longer than a warehouse number";
    screen().Opt_Stock_Click();
    EXPECT_EQ(box->maxLength(), 2);
    EXPECT_EQ(control<QLineEdit>("txt_EndOrderNo")->maxLength(), 16);
}

TEST_P(Monitor, AQueryThatFailsLeavesTheHeadingRowAndTheTimerGoesOn)
{
    open();
    db_->exec("DROP TABLE t_output");
    // The query has no table to read on either database, yet the handler must return normally and
    // keep the timer, so that a later tick can try again.
    screen().SearchBTN_Click();
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_TRUE(screen().refreshTimer().isActive());
}

TEST_P(Monitor, TheTimerRunsOnlyWhileTheMonitorIsTheActiveChildWindow)
{
    open();
    QMdiArea area;
    area.resize(1200, 800);
    QMdiSubWindow* monitor = asChildWindow(area);
    QWidget* other = new QWidget;
    QMdiSubWindow* otherChild = area.addSubWindow(other);
    otherChild->show();
    area.setActiveSubWindow(monitor);
    // The change of the active window has to be processed before the timer's state is looked at.
    QApplication::processEvents();
    auto* shownMonitor = qobject_cast<Frm_OMoniter*>(monitor->widget());
    ASSERT_NE(shownMonitor, nullptr);
    EXPECT_TRUE(shownMonitor->refreshTimer().isActive());
    // Ten seconds in milliseconds, which is why the ticks below are called by hand instead of
    // waited for.
    EXPECT_EQ(shownMonitor->refreshTimer().interval(), 10000);
    EXPECT_EQ(shownMonitor->grid()->rows(), 1) << "nothing is read before the first tick";

    area.setActiveSubWindow(otherChild);
    QApplication::processEvents();
    EXPECT_FALSE(shownMonitor->refreshTimer().isActive());

    area.setActiveSubWindow(monitor);
    QApplication::processEvents();
    EXPECT_TRUE(shownMonitor->refreshTimer().isActive());
    // The first tick lists every planned slip per destination.
    shownMonitor->Timer1_Timer();
    EXPECT_EQ(shownMonitor->grid()->rows(), 5);
    EXPECT_TRUE(shownMonitor->refreshTimer().isActive());
    // The current row stays where it was when it is still there.
    shownMonitor->grid()->setRow(3);
    shownMonitor->Timer1_Timer();
    EXPECT_EQ(shownMonitor->grid()->row(), 3);
    // Switching the mode stops it until the next search or activation.
    shownMonitor->Opt_Stock_Click();
    EXPECT_FALSE(shownMonitor->refreshTimer().isActive());
    monitor->close();
}

TEST_P(Monitor, ARowNoLongerThereMovesTheCurrentRowToTheFirst)
{
    open();
    screen().SearchBTN_Click();
    db_->exec("DELETE FROM t_output WHERE orderno = 'O2'");
    // Row 4 is the totals row of the search, still in the grid because the delete shows only at
    // the next tick. After it the heading, two slips and the totals fill rows 0 to 3.
    grid().setRow(4);
    screen().Timer1_Timer();
    EXPECT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().row(), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Monitor, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace shipping

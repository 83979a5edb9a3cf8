// The goods-in progress monitor on both databases: its rows by warehouse
// and by supplier against an independent GROUP BY that the database's own
// client runs, supplier ranges compared as text, the totals row and the
// current row kept over a refresh.
#include "record_fixture.h"
#include "screen_fixture.h"

#include "warehouse/goodsin/frm_imoniter.h"
#include "warehouse/records/record.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>

namespace goodsin {
namespace {

using records::testing::Dialect;
using records::testing::dialectName;
using Rows = std::vector<std::vector<std::string>>;

class IMonitor : public kit::testing::ScreenFixture<Frm_IMoniter, records::testing::RecordDbTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        db_->exec("INSERT INTO t_stock (stockno, name, type) VALUES ('01', '部品倉庫', '2'), ('02', '製品倉庫', '2')");
        db_->exec("INSERT INTO t_supply (code, name) VALUES ('10', '仕入先十'), ('15', '仕入先十五'), ('20', "
                  "'仕入先二十'), ('200', '仕入先二百')");
        // I1 in two warehouses: open, finished short, finished, inspected;
        // I2 of three suppliers; an urgent line the monitor leaves out.
        line("I1", 1, "01", "10", "0", 10, 0);
        line("I1", 2, "01", "10", "3", 10, 4);
        line("I1", 3, "02", "10", "3", 5, 5);
        line("I1", 4, "02", "15", "5", 2, 2);
        line("I2", 1, "01", "20", "1", 7, 0);
        line("I2", 2, "01", "200", "4", 8, 8);
        line("I2", 3, "02", "200", "3", 9, 9, "2");
    }
    void line(const std::string& order, int index, const std::string& stock, const std::string& supply,
              const std::string& status, int qty, int real, const std::string& kind = "0") const
    {
        db_->exec("INSERT INTO t_input (orderno, indexno, typeflag, status, stock_no, supply_code, item_code, "
                  "item_type, denotenum, realnum) VALUES ('" +
                  order + "', " + std::to_string(index) + ", '" + kind + "', '" + status + "', '" + stock + "', '" +
                  supply + "', 'P1', 'A', " + std::to_string(qty) + ", " + std::to_string(real) + ")");
    }
    Frm_IMoniter& screen() const { return *screen_; }
    void type(const char* box, const char* text) const { control<QLineEdit>(box)->setText(QString::fromUtf8(text)); }
    // Planned lines per order and name of the grouping's master, counted
    // by the database's own client, with their shares.
    Rows expected(bool stock, const std::string& where = "") const
    {
        const std::string master =
            stock ? "t_stock m ON m.stockno = o.stock_no" : "t_supply m ON m.code = o.supply_code";
        Rows out;
        for (const auto& r : oracle(
                 "SELECT o.orderno, m.name, count(*), sum(CASE WHEN o.status >= '3' THEN 1 ELSE 0 END), "
                 "sum(CASE WHEN o.status < '3' THEN 1 ELSE 0 END), "
                 "sum(CASE WHEN o.status >= '3' AND o.realnum < o.denotenum THEN 1 ELSE 0 END), "
                 "sum(CASE WHEN o.status = '5' THEN 1 ELSE 0 END) FROM t_input o LEFT JOIN " +
                 master + " WHERE o.typeflag = '0'" + where +
                 " GROUP BY o.orderno, m.name ORDER BY o.orderno, m.name")) {
            const auto share = [&](const std::string& n) {
                char t[32];
                std::snprintf(t, sizeof t, "%.2f%%", std::stod(n) * 100.0 / std::stod(r[2]));
                return std::string(t);
            };
            out.push_back({r[0], stock ? r[1] : "", stock ? "" : r[1], r[2], r[3], r[4], r[5], share(r[3]), r[6],
                           share(r[6])});
        }
        return out;
    }
    // The data rows shown, the totals row left out.
    Rows shown() const
    {
        Rows out;
        for (int r = 1; r + 1 < grid().rows(); ++r) {
            std::vector<std::string> row;
            for (int c = kit::kPgOrder; c < kit::kPgCols; ++c) {
                const std::string text = grid().textMatrix(r, c);
                row.push_back(text == "0" && (c == kit::kPgStock || c == kit::kPgPartner) ? "" : text);
            }
            out.push_back(row);
        }
        return out;
    }
    std::vector<std::string> lastRow() const
    {
        std::vector<std::string> row;
        for (int c = kit::kPgNo; c < kit::kPgCols; ++c) row.push_back(grid().textMatrix(grid().rows() - 1, c));
        return row;
    }
};

// The monitor opens grouped by warehouse: an order in two warehouses
// gives two rows, numbered, with the totals row after them.
TEST_P(IMonitor, WarehouseRowsEqualTheIndependentCount)
{
    open();
    EXPECT_TRUE(control<QRadioButton>("Opt_Stock")->isChecked());
    EXPECT_FALSE(grid().colHidden(kit::kPgStock));
    EXPECT_TRUE(grid().colHidden(kit::kPgPartner));
    EXPECT_TRUE(grid().colHidden(kit::kPgInspected));
    EXPECT_TRUE(grid().colHidden(kit::kPgInspectedShare));
    screen().SearchBTN_Click();
    const Rows want = expected(true);
    ASSERT_EQ(want.size(), 3u);
    EXPECT_EQ(shown(), want);
    EXPECT_EQ(shown()[1], (std::vector<std::string>{"I1", "部品倉庫", "", "2", "1", "1", "1", "50.00%", "0", "0.00%"}));
    EXPECT_EQ(column(kit::kPgNo), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(lastRow(), (std::vector<std::string>{"4", "合計", "", "", "6", "4", "2", "1", "66.67%", "1", "16.67%"}));
}

// Supplier ranges are compared as text: "10" to "20" leaves "200" out;
// the range boxes take a whole supplier code.
TEST_P(IMonitor, SupplierRangesAreComparedAsText)
{
    open();
    screen().Opt_Dest_Click();
    EXPECT_TRUE(grid().colHidden(kit::kPgStock));
    EXPECT_FALSE(grid().colHidden(kit::kPgPartner));
    const auto* box = control<QLineEdit>("txt_StartStockNo");
    EXPECT_EQ(box->maxLength(), static_cast<int>(records::ColumnBytes("t_supply", "code")));
    type("txt_StartStockNo", "10");
    type("txt_EndStockNo", "20");
    screen().SearchBTN_Click();
    EXPECT_EQ(shown(), expected(false, " AND o.supply_code >= '10' AND o.supply_code <= '20'"));
    EXPECT_EQ(shown().size(), 3u) << "10 and 15 of I1, 20 of I2";
    screen().Opt_Stock_Click();
    EXPECT_EQ(box->maxLength(), 2);
    EXPECT_EQ(grid().rows(), 1) << "a change of grouping empties the grid";
}

// 20 lines of which 15 are finished: 75.00%.
TEST_P(IMonitor, TheTotalsRowSharesTheFinishedLines)
{
    for (int i = 1; i <= 20; ++i) line("I9", i, "01", "10", i <= 15 ? "3" : "0", 1, 1);
    open();
    type("txt_StartOrderNo", "I9");
    screen().SearchBTN_Click();
    EXPECT_EQ(lastRow(), (std::vector<std::string>{"2", "合計", "", "", "20", "15", "5", "0", "75.00%", "0", "0.00%"}));
}

// The current row stays on row 5 over a refresh while the grid has it,
// and goes to row 1 once it has not.
TEST_P(IMonitor, ARefreshKeepsTheCurrentRowWhileItIsThere)
{
    line("I3", 1, "01", "10", "0", 1, 0);
    line("I4", 1, "01", "10", "0", 1, 0);
    open();
    screen().SearchBTN_Click();
    ASSERT_EQ(grid().rows(), 7);
    grid().setRow(5);
    screen().Timer1_Timer();
    EXPECT_EQ(grid().row(), 5);
    EXPECT_TRUE(screen().refreshTimer().isActive());
    db_->exec("DELETE FROM t_input WHERE orderno IN ('I3', 'I4')");
    screen().Timer1_Timer();
    EXPECT_EQ(grid().rows(), 5);
    EXPECT_EQ(grid().row(), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialects, IMonitor, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsin

// The mixing progress monitor on both databases: its rows against a count
// the database's own client runs, the totals row's share over all lines,
// and the counts following the weighing side's writes within one tick.
#include "combination_fixture.h"
#include "screen_fixture.h"

#include "warehouse/production/screens/frm_hmoniter.h"

#include <QLineEdit>
#include <QTimer>
#include <cstdio>

namespace production {
namespace {

using testing::Dialect;
using Rows = std::vector<std::vector<std::string>>;

class HMoniter : public kit::testing::ScreenFixture<Frm_HMoniter, testing::CombinationTest<Dialect>> {
protected:
    // The rows the monitor must show, counted by the database's own client.
    Rows expected() const
    {
        Rows out;
        for (const auto& r : oracle("SELECT designationid, count(*), sum(CASE WHEN status >= '2' THEN 1 ELSE 0 END), "
                                    "sum(CASE WHEN status < '2' THEN 1 ELSE 0 END), sum(CASE WHEN status >= '2' AND "
                                    "weight1 < designation THEN 1 ELSE 0 END) FROM t_combination GROUP BY "
                                    "designationid ORDER BY designationid")) {
            char share[32];
            std::snprintf(share, sizeof share, "%.2f%%", std::stod(r[2]) * 100.0 / std::stod(r[1]));
            out.push_back({r[0], r[1], r[2], r[3], r[4], share});
        }
        return out;
    }
    Rows shown() const
    {
        Rows out;
        for (int r = 1; r < grid().rows(); ++r)
            out.push_back({grid().textMatrix(r, kit::kPgOrder), grid().textMatrix(r, kit::kPgLines),
                           grid().textMatrix(r, kit::kPgFinished), grid().textMatrix(r, kit::kPgOpen),
                           grid().textMatrix(r, kit::kPgShort), grid().textMatrix(r, kit::kPgFinishedShare)});
        return out;
    }
};
INSTANTIATE_TEST_SUITE_P(Dialects, HMoniter, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

TEST_P(HMoniter, OrderRowsEqualTheIndependentCountAndTheTotalsShareIsOverAllLines)
{
    for (int i = 1; i <= 4; ++i) line("A1", i, 1);
    line("B1", 1, 1);
    db_->exec("UPDATE t_combination SET status = '0'");
    weigh("A1", 1, 90);  // finished short
    weigh("B1", 1, 100);
    Frm_HMoniter& s = open();
    s.SearchBTN_Click();
    Rows rows = shown();
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> total = rows.back();
    rows.pop_back();
    EXPECT_EQ(rows, expected());
    EXPECT_EQ(rows[0], (std::vector<std::string>{"A1", "4", "1", "3", "1", "25.00%"}));
    // 2 of 5 lines, not the mean of 25% and 100%.
    EXPECT_EQ(total, (std::vector<std::string>{"合計", "5", "2", "3", "1", "40.00%"}));
    EXPECT_EQ(grid().textMatrix(3, kit::kPgNo), "3");
    EXPECT_TRUE(grid().colHidden(kit::kPgInspected));
    EXPECT_TRUE(grid().colHidden(kit::kPgInspectedShare));

    // The weighing side finishes two more lines; the next tick shows them.
    weigh("A1", 2, 100);
    weigh("A1", 3, 100);
    s.Timer1_Timer();
    EXPECT_EQ(shown()[0], (std::vector<std::string>{"A1", "4", "3", "1", "1", "75.00%"}));
    EXPECT_EQ(shown().back(), (std::vector<std::string>{"合計", "5", "4", "1", "1", "80.00%"}));
    EXPECT_TRUE(s.refreshTimer().isActive());
}

TEST_P(HMoniter, ARangeWithoutOrdersLeavesTheHeaderAlone)
{
    line("A1", 1, 1);
    Frm_HMoniter& s = open();
    control<QLineEdit>("txt_StartOrderNo")->setText("B");
    control<QLineEdit>("txt_EndOrderNo")->setText("A");
    s.SearchBTN_Click();
    EXPECT_EQ(grid().rows(), 1);
    control<QLineEdit>("txt_StartOrderNo")->setText("A1");
    control<QLineEdit>("txt_EndOrderNo")->setText("A1");
    s.SearchBTN_Click();
    EXPECT_EQ(grid().rows(), 3);
}

}  // namespace
}  // namespace production

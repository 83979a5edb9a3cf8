// The instruction save on both databases: new lines numbered after the
// slip's highest line under the slip's hold, every line written or none,
// and a line a terminal took meanwhile stopping the save with nothing
// standing.
#include "check_fixture.h"

#include "platform/testing.h"

#include <string>
#include <vector>

namespace stocktaking {
namespace {

using namespace stocktaking::testing;

class Save : public CheckTest<Dialect> {
protected:
    // A new line as the instruction screen writes it: its number from the
    // database, then the insert.
    Cls_Check::LineWrite newLine(const std::string& order, const std::string& item, const std::string& lot)
    {
        return [this, order, item, lot]() -> std::int32_t {
            check_.OrderNo = order;
            check_.Period = "20270301";
            check_.Item_Code = item;
            check_.Item_Type = "T";
            check_.StockNo = "01";
            check_.CellNo = "A-01";
            check_.MixNo = "1";
            check_.Reason_Code = "3001";
            check_.LotNo = lot;
            check_.OrderDate = "20260210";
            check_.RealNum = 0;
            check_.Status.clear();
            check_.IIndex = check_.GetMaxIndex();
            numbers_.push_back(check_.IIndex);
            return check_.IIndex > 0 ? check_.AddNew(false) : -1;
        };
    }
    Cls_Check::LineWrite changedLine(const std::string& order, int index, const std::string& cell)
    {
        return [this, order, index, cell]() -> std::int32_t {
            check_.OrderNo = order;
            check_.IIndex = static_cast<std::int16_t>(index);
            check_.Period = "20270101";
            check_.Item_Code = "P1";
            check_.Item_Type = "T";
            check_.StockNo = "01";
            check_.CellNo = cell;
            check_.MixNo = "1";
            check_.Reason_Code = "3001";
            check_.LotNo.clear();
            check_.loadedStatus = kNotProcessed;
            return check_.Update(false);
        };
    }
    std::string slip(const std::string& order) const
    {
        std::string s;
        for (const auto& r :
             rows("SELECT indexno, coalesce(lotno, ''), cell_no, coalesce(status, ''), procflag, "
                  "coalesce(operateid, ''), coalesce(orderdate, ''), coalesce(realnum, -1) FROM t_check WHERE "
                  "orderno = " +
                  q(order) + " ORDER BY indexno")) {
            for (const auto& f : r) s += f + "|";
            s += "\n";
        }
        return s;
    }
    std::vector<std::int16_t> numbers_;
};

TEST_P(Save, ANewSlipsLinesAreNumberedFromOneWithTheInstructionColumns)
{
    const Cls_Check::LinesSaved saved = check_.SaveLines({newLine("N1", "P1", "L1"), newLine("N1", "P2", "")});
    EXPECT_EQ(saved.result, 1);
    EXPECT_EQ(numbers_, (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(slip("N1"),
              "1|L1|A-01|0|1|u1|20260210|0|\n"
              "2||A-01|0|1|u1|20260210|0|\n");
}

TEST_P(Save, NewLinesOfASlipHoldingFiveLinesGetSixAndSeven)
{
    for (int i = 1; i <= 5; ++i) add({.orderno = "N1", .indexno = i});
    add({.orderno = "OTHER", .indexno = 40});  // another slip's numbers are its own
    const Cls_Check::LinesSaved saved = check_.SaveLines({newLine("N1", "P1", "L8"), newLine("N1", "P2", "L9")});
    EXPECT_EQ(saved.result, 1);
    EXPECT_EQ(numbers_, (std::vector<std::int16_t>{6, 7}));
    EXPECT_EQ(rows("SELECT indexno, lotno FROM t_check WHERE orderno = 'N1' AND indexno > 5 ORDER BY indexno"),
              (Rows{{"6", "L8"}, {"7", "L9"}}));
}

TEST_P(Save, ARefusedSecondInsertLeavesTheSlipAsItWas)
{
    add({.orderno = "N1", .indexno = 1, .cell = "A-01"});
    const std::string before = slip("N1");
    refuseLineInsert(3);
    const Cls_Check::LinesSaved saved = check_.SaveLines(
        {changedLine("N1", 1, "A-09"), newLine("N1", "P1", "L1"), newLine("N1", "P2", "L2")});
    EXPECT_NE(saved.result, 1);
    EXPECT_EQ(saved.stoppedAt, 2u);
    EXPECT_EQ(slip("N1"), before);
}

TEST_P(Save, ALineATerminalTookMeanwhileStopsTheSaveWithNothingStanding)
{
    add({.orderno = "N1", .indexno = 1});
    add({.orderno = "N1", .indexno = 2});
    // The terminal sends line 2 out after the screen read it as open.
    db_->exec("UPDATE t_check SET status = '1' WHERE orderno = 'N1' AND indexno = 2");
    const std::string before = slip("N1");
    const Cls_Check::LinesSaved saved =
        check_.SaveLines({newLine("N1", "P1", "L5"), changedLine("N1", 1, "A-07"), changedLine("N1", 2, "A-08")});
    EXPECT_EQ(saved.result, 0);
    EXPECT_EQ(saved.stoppedAt, 2u);
    EXPECT_EQ(slip("N1"), before);
}

// The advisory locks of this test's database: the cluster's other
// databases belong to tests running beside this one.
constexpr const char* kAdvisoryHere =
    "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
    "(SELECT oid FROM pg_database WHERE datname = current_database())";

// The number is read under the slip's hold, which lasts until the save's
// transaction ends: a second writer of the same slip waits for it.
TEST_P(Save, TheSlipIsHeldUntilTheSaveEnds)
{
    if (!server()) GTEST_SKIP() << "the file database's writer holds the whole database instead";
    std::string heldInside;
    const Cls_Check::LinesSaved saved = check_.SaveLines({newLine("N1", "P1", "L1"), [&]() -> std::int32_t {
        heldInside = rows(std::string(kAdvisoryHere) + " AND granted")[0][0];
        return 1;
    }});
    EXPECT_EQ(saved.result, 1);
    EXPECT_EQ(heldInside, "1");
    EXPECT_EQ(rows(kAdvisoryHere), (Rows{{"0"}}));
}

INSTANTIATE_TEST_SUITE_P(Check, Save, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stocktaking

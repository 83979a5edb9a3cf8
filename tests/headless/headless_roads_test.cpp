// The record roads the unattended work runs, in one program that makes no
// application object and links no widget library (its build checks
// the link line): goods-in instructions read from
// the host's file, their results confirmed into stock, and the daily close
// copying the finished lines to the work history and clearing them, on
// both databases.
#include "import_fixture.h"

#include "platform/testing.h"
#include "warehouse/closing/day_close_work.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodslines/goods_line.h"
#include "warehouse/import/guide_import.h"
#include "warehouse/users/person.h"

#include <string>
#include <vector>

namespace headless {
namespace {

using records::testing::Dialect;
using Rows = std::vector<std::vector<std::string>>;
using Ended = goodslines::ResultsOutcome::Ended;

class RecordRoads : public hostimport::importtest::ImportDbTest {
protected:
    void SetUp() override
    {
        hostimport::importtest::ImportDbTest::SetUp();
        if (!db_) return;
        users::loginUser() = {"clerk", "係員", "1"};
        db_->exec("INSERT INTO t_item (code, type, supply_code, stock_no, cellno) VALUES ('P1', 'T1', 'S1', '01', 'A1')");
        db_->exec(
            "INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
            "('01', '2', 3, '0', '1', '0', '1')");
        writeSettings("[SYSTEM]\nSKIPSET=1\n[MEMOSET]\n3INPUTMEMO=入メモ3\n[FACTGETSET]\nIIPMODE=0\n"
                      "[CSV_COL]\nINPLAN_COL=1,3,8,9,10,11,13,17\n[PATH]\nIDESIGNATION=" +
                      file("in.csv") + "\n[DAYPROCESS]\n1DPITEM=0\n6DPITEM=0\n");
    }
    void TearDown() override
    {
        users::loginUser() = {};
        hostimport::importtest::ImportDbTest::TearDown();
    }
    // A line as the host file gave it, its result the full quantity.
    goodslines::EnteredLine entered(const std::vector<std::string>& r) const
    {
        const double denote = std::stod(r[5]);
        return {.no = r[1],
                .line = static_cast<std::int16_t>(std::stoi(r[1])),
                .itemCode = r[2],
                .itemType = r[3],
                .partner = r[6],
                .orderDate = r[7],
                .lotNo = "H" + r[1],
                .stockNo = r[4],
                .cellNo = r[8],
                .mixNo = "1",
                .period = "20261231",
                .procFlag = r[9],
                .denote = denote,
                .real = denote,
                .status = r[10]};
    }
};

TEST_P(RecordRoads, ImportedLinesAreConfirmedAndClosedWithoutAnyWindow)
{
    // Two lines of order O1 from the host (P1 x 10 and x 5).
    platform::testing::writeFile(host_ / "in.csv",
                                 platform::testing::iconvProgram("UTF-8", "CP932",
                                                                 "伝票番号,明細,品番,型式,倉庫,棚番,数量,備考3\r\n"
                                                                 "O1,,P1,T1,,,10,東京\r\nO1,,P1,T1,,,5,\r\n"));
    hostimport::GuideImport import;
    ASSERT_TRUE(import.InGuideGet(true, hostimport::kPartsData));
    const Rows lines = db_->query(
        "SELECT orderno, indexno, item_code, item_type, stock_no, CAST(denotenum AS integer), supply_code, "
        "orderdate, coalesce(cell_no, ''), procflag, status FROM t_input ORDER BY indexno");
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(errorLog("ErrMsgIn.Log"));

    goodsin::Cls_Input in;
    in.OrderNo = "O1";
    goodslines::EnteredResults results{.orderNo = "O1", .realDate = "2026-02-03 00:00:00", .lines = {}};
    for (const auto& r : lines) results.lines.push_back(entered(r));
    const goodslines::ResultsOutcome confirmed = in.ConfirmResults(results);
    ASSERT_EQ(confirmed.ended, Ended::Written) << confirmed.lineName << " " << confirmed.refusal;
    EXPECT_EQ(db_->query("SELECT lotno, CAST(realnum AS integer) FROM t_detail ORDER BY lotno"),
              (Rows{{"H1", "10"}, {"H2", "5"}}));

    std::vector<std::string> refused;
    closing::DayCloseWork close({.print = {}, .runBackup = {}, .refuse = [&](const std::string& t) {
                                     refused.push_back(t);
                                 }});
    close.begin();
    EXPECT_TRUE(close.run(closing::StepWork::WorkHistory));
    EXPECT_TRUE(close.run(closing::StepWork::Cleanup));
    EXPECT_EQ(refused, std::vector<std::string>{});
    EXPECT_EQ(one("SELECT count(*) FROM t_input"), "0") << "the confirmed lines are cleared";
    // Each line and the lot its result was booked from, in the history.
    EXPECT_EQ(db_->query("SELECT orderno, indexno, subindex, coalesce(lotno, ''), CAST(realnum AS integer) "
                         "FROM t_history ORDER BY indexno, subindex"),
              (Rows{{"O1", "1", "0", "", "0"}, {"O1", "1", "1", "H1", "10"}, {"O1", "2", "0", "", "0"},
                    {"O1", "2", "1", "H2", "5"}}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, RecordRoads, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace headless

// The daily close of the mixing lines on both databases: only batches
// finished in the run's copy and still finished now are exported, copied
// and deleted, whatever the weighing side does meanwhile; the history
// numbers of an order go on from cycle to cycle; a refused history copy
// deletes nothing; and the program's close and kind 6 send go through the
// record class.
#include "combination_fixture.h"
#include "exchange_fixture.h"
#include "platform/text.h"
#include "warehouse/exchange/day_close.h"
#include "warehouse/exchange/export.h"
#include "warehouse/exchange/layouts.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stock/total.h"

#include <gtest/gtest.h>

namespace production::testing {
namespace {

class MixingClose : public CombinationTest<Dialect> {
protected:
    // Order A: batch 1 (lines 1, 2) finished, batch 2 (lines 3, 4) under
    // way with line 3 finished; order B: batch 1 (line 1) not started.
    void day()
    {
        line("A", 1, 1, "M1");
        line("A", 2, 1, "M2");
        line("A", 3, 2, "M1");
        line("A", 4, 2, "M2");
        line("B", 1, 1, "M1");
        weighed("A", 1, 101);
        weigh("A", 2, 98);
        result("A", 2, 1, 50);
        result("A", 2, 2, 48);
        weighed("A", 3, 100);
        weigh("A", 4, 40, "1");
    }
    std::string field(int row, int n) const { return frame::NthField(resultLines().at(row), n, "\t"); }
    std::string copies() const { return count("t_combination_tmp") + "+" + count("t_combination_detail_tmp"); }
};
INSTANTIATE_TEST_SUITE_P(Dialects, MixingClose, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

TEST_P(MixingClose, ACycleTakesTheFinishedBatchesOnly)
{
    item("M1", "01");
    item("M2", "02");
    day();
    db_->exec("INSERT INTO t_lack (orderno, indexno, subindexno, denotenum) VALUES ('S1', 1, 0, 5)");
    ASSERT_EQ(mix_->GetDataForExport(1), 3);
    // The results of batch A-1, by batch and recipe position.
    EXPECT_EQ(resultLines().size(), 3u);
    const std::vector<std::pair<int, std::string>> first = {
        {1, "A"}, {2, "1"}, {4, "1"}, {5, "G1"}, {7, ""}, {10, ""}, {11, "L100-1"}, {13, "M1"}, {14, "原料M1"},
        {16, "R1"}, {17, "01"}, {23, "w1"}, {28, "00"}, {29, "r"}, {30, ""}};
    for (const auto& [n, v] : first) EXPECT_EQ(field(0, n), v) << "field " << n;
    EXPECT_EQ(std::stod(field(0, 21)), 101);
    EXPECT_EQ(field(1, 13), "M2");
    EXPECT_EQ(field(1, 17), "02");
    EXPECT_EQ(std::stod(field(2, 21)), 48);

    EXPECT_EQ(mix_->BackToHistory(2), 5);
    EXPECT_EQ(history(), (std::vector<std::string>{"A/1/0 2 M1 101 4", "A/1/1 2 M1 101 4", "A/2/0 2 M2 98 4",
                                                   "A/2/1 2 M2 50 4", "A/2/2 2 M2 48 4"}));
    EXPECT_EQ(mix_->DeleteDataForReport(2), 5);
    EXPECT_EQ(keys("t_combination"), (std::vector<std::string>{"A/3", "A/4", "B/1"}));
    EXPECT_EQ(keys("t_combination_detail"), std::vector<std::string>{"A/3/1"});
    // The goods-out shortages are not the mixing close's; the run's copy
    // is gone with the run.
    EXPECT_EQ(count("t_lack"), "1");
    EXPECT_EQ(copies(), "0+0");
}

TEST_P(MixingClose, ABatchFinishedAfterTheCopyWaitsWholeForTheNextCycle)
{
    item("M1");
    item("M2");
    day();
    line("A", 5, 3, "M1");  // batch 3: nothing finished at the copy
    ASSERT_EQ(mix_->GetDataForExport(1), 3);
    // The weighing side finishes batches 2 and 3 during the close.
    weighed("A", 4, 100);
    weighed("A", 5, 100);
    EXPECT_EQ(mix_->BackToHistory(2), 5);
    EXPECT_EQ(mix_->DeleteDataForReport(2), 5);
    EXPECT_EQ(keys("t_combination"), (std::vector<std::string>{"A/3", "A/4", "A/5", "B/1"}));
    EXPECT_EQ(keys("t_combination_detail"), (std::vector<std::string>{"A/3/1", "A/4/1", "A/5/1"}));

    // The next cycle: the history numbers of A go on after its highest, 2.
    ASSERT_EQ(mix_->GetDataForExport(1), 3);
    EXPECT_EQ(field(0, 2) + field(1, 2) + field(2, 2), "223");
    EXPECT_EQ(mix_->BackToHistory(2), 6);
    const std::vector<std::string> all = history();
    EXPECT_EQ(std::vector<std::string>(all.begin() + 5, all.end()),
              (std::vector<std::string>{"A/6/0 2 M1 100 4", "A/6/1 2 M1 100 4", "A/7/0 2 M2 100 4",
                                        "A/7/1 2 M2 100 4", "A/8/0 2 M1 100 4", "A/8/1 2 M1 100 4"}));
    EXPECT_EQ(mix_->DeleteDataForReport(2), 6);
    EXPECT_EQ(keys("t_combination"), std::vector<std::string>{"B/1"});
    EXPECT_EQ(count("t_combination_detail"), "0");
}

TEST_P(MixingClose, EveryMethodKeepsTheWorkStillUnderWay)
{
    item("M1");
    item("M2");
    for (const std::int16_t method : {1, 2, 0}) {
        SCOPED_TRACE(method);
        db_->exec("DELETE FROM t_combination");
        db_->exec("DELETE FROM t_combination_detail");
        db_->exec("DELETE FROM t_history");
        day();
        EXPECT_EQ(mix_->BackToHistory(method), 5);
        EXPECT_EQ(mix_->DeleteDataForReport(method), 5);
        EXPECT_EQ(keys("t_combination"), (std::vector<std::string>{"A/3", "A/4", "B/1"}));
        EXPECT_EQ(count("t_history"), "5");
    }
    // A clean-up without export or copy closes what is finished now.
    weighed("A", 4, 100);
    EXPECT_EQ(mix_->DeleteDataForReport(2), 4);
    EXPECT_EQ(keys("t_combination"), std::vector<std::string>{"B/1"});
}

TEST_P(MixingClose, AMaterialUnderTwoTypesOrNoneIsExportedOnce)
{
    item("M1", "02");
    db_->exec("INSERT INTO t_item (code, type, name, unit_code) VALUES ('M1', 'U', '別', '01')");
    line("A", 1, 1, "M1");
    line("A", 2, 1, "M9");  // not in the parts master
    weighed("A", 1, 100);
    weighed("A", 2, 100);
    ASSERT_EQ(mix_->GetDataForExport(0), 2);
    EXPECT_EQ(field(0, 13) + "/" + field(0, 17), "M1/02");  // of type T, the lowest
    EXPECT_EQ(field(1, 13) + "/" + field(1, 17), "M9/");
    EXPECT_EQ(field(0, 29), "");  // lines send no comment
    EXPECT_EQ(mix_->BackToHistory(2), 4);
    EXPECT_EQ(mix_->DeleteDataForReport(2), 4);
}

TEST_P(MixingClose, ARefusedHistoryCopyLeavesEverythingInPlace)
{
    item("M1");
    item("M2");
    day();
    refuse("refuse_history", "INSERT ON t_history", "NEW.subindex = 2");
    ASSERT_EQ(mix_->GetDataForExport(1), 3);
    EXPECT_EQ(mix_->BackToHistory(2), records::kFailed);
    EXPECT_EQ(count("t_history"), "0");
    // The program's close deletes nothing of a class whose copy failed.
    exchange::MixingOf<Cls_Combination> cycle(*mix_);
    goodsin::Cls_Input input;
    goodsout::Cls_Output output;
    exchange::NoStocktakingLinesYet stocktaking;
    exchange::DayCloseSources sources{input, output, cycle, stocktaking};
    const exchange::DayCloseRecord copied = exchange::DayCloseHistory(false, 2, sources);
    EXPECT_TRUE(copied.failedFor(exchange::CloseClass::Mixing));
    exchange::DayCloseCleanup(true, 2, sources, copied);
    EXPECT_EQ(count("t_combination"), "5");
    EXPECT_EQ(count("t_combination_detail"), "4");
    EXPECT_EQ(count("t_history"), "0");
}

TEST_P(MixingClose, TwoRunsNeverShareACopyNorCloseABatchTwice)
{
    item("M1");
    item("M2");
    day();
    if (db_->dialect() == Dialect::PostgreSQL) {
        // While another workstation's close is under way no cycle begins.
        platform::testing::TestDatabase::Session workstation(*db_);
        workstation.exec("SELECT pg_advisory_lock(hashtext('t_combination_tmp'))");
        EXPECT_EQ(mix_->GetDataForExport(1), records::kFailed);
        EXPECT_EQ(boxTexts().size(), 1u);
        EXPECT_EQ(copies(), "0+0");
        // Let go before the session ends: a closed session's locks go
        // with its server process, a moment later.
        workstation.exec("SELECT pg_advisory_unlock(hashtext('t_combination_tmp'))");
    }
    Cls_Combination other;
    ASSERT_EQ(mix_->GetDataForExport(1), 3);
    // A second object closes the batch of A's copy and more in between.
    weighed("A", 4, 100);
    ASSERT_EQ(other.GetDataForExport(1), 5);
    EXPECT_EQ(other.BackToHistory(2), 9);
    EXPECT_EQ(other.DeleteDataForReport(2), 9);
    // What the other run closed is not copied or deleted again.
    EXPECT_EQ(mix_->BackToHistory(2), 0);
    EXPECT_EQ(mix_->DeleteDataForReport(2), 0);
    EXPECT_EQ(count("t_history"), "9");
    EXPECT_EQ(keys("t_combination"), std::vector<std::string>{"B/1"});
    EXPECT_EQ(copies(), "0+0");
}

// The program's close and the kind 6 send file through the record class.
TEST_P(MixingClose, TheProgramsCloseSendsCopiesAndClearsTheMixingResults)
{
    item("M1");
    item("M2");
    const std::string sendFile = (root_.dat() / "combi.txt").string();
    const exchange::ExchangeKind& kind = *exchange::ExchangeKindOfMode(25);
    exchange::testing::writeSettings(root_, "[SYSTEM]\nNUMPRECISION=2\nGOODSNUMPRECISION=1\n[FACTGETSET]\n"
                                            "METHODOUT=1\nOIWRMODE_COMBI=1\n[PATH]\nIOPERATE_COMBI=" +
                                                sendFile + "\n[SET]\n" + exchange::FormatKey(kind) +
                                                "=0\n25SETDATA=a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,"
                                                "y,z,A,B,C,D\n[CSV_COL]\nINT_COMBINATION_OUT_COL=1,2,13,16,21\n");
    day();
    exchange::MixingOf<Cls_Combination> cycle(*mix_);
    goodsin::Cls_Input input;
    goodsout::Cls_Output output;
    stock::Cls_Total total;
    exchange::ResultSources results{input, output, total, cycle};
    ASSERT_EQ(exchange::ExportResults(6, "CSV_COL", "INT_COMBINATION_OUT_COL", results),
              exchange::ExportOutcome::Written);
    const std::string sent = platform::text::utf8(platform::testing::readFile(sendFile));
    EXPECT_EQ(sent, "A,1,M1,R1,101.0\r\nA,1,M2,R1,50.0\r\nA,1,M2,R2,48.0\r\n");

    exchange::NoStocktakingLinesYet stocktaking;
    exchange::DayCloseSources sources{input, output, cycle, stocktaking};
    const exchange::DayCloseRecord copied = exchange::DayCloseHistory(false, 2, sources);
    EXPECT_TRUE(copied.ok());
    EXPECT_TRUE(exchange::DayCloseCleanup(true, 2, sources, copied).ok());
    EXPECT_EQ(count("t_history"), "5");
    EXPECT_EQ(keys("t_combination"), (std::vector<std::string>{"A/3", "A/4", "B/1"}));
}

}  // namespace
}  // namespace production::testing

// Stocktaking at the size of a plant's yearly count: the results screen's
// list of a 20 000-line stocktaking, confirming 1 000 counted lines (line
// and stock row each in one transaction), and the daily close's copy and
// delete of 20 000 lines beside 1 000 000 rows of work history.
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
// No goal of its own: its figures say what each step costs at this size,
// read against the figures of earlier runs on the same machine.
#include "warehouse/stocktaking/check.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using bench_db::Dialect;
using bench_db::numbers;
using platform::testing::TestDatabase;

constexpr int kLines = 20000;
constexpr int kConfirmed = 1000;
constexpr int kHistory = 1000000;

// Part i, its stock row at cell C<i> and line i of stocktaking S1.
void fillParts(TestDatabase& db)
{
    db.exec("INSERT INTO t_stock (stockno, name, cellflag, fifoflag, flag1) VALUES ('01', 'W', '0', '0', '0')");
    db.exec("INSERT INTO t_reason (code, name) VALUES ('3001', 'R')");
    db.exec(numbers(kLines) +
            "INSERT INTO t_item (code, type, name, price, trackflag, checkflag, deleteflag, stock_no, cellno) "
            "SELECT 'P' || i, 'T', 'N' || i, 10, '0', '1', '0', '01', 'C' || i FROM n");
    db.exec(numbers(kLines) +
            "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, realnum, innum, outnum) "
            "SELECT '01', 'C' || i, '1', 'P' || i, 'T', '', 5, 1, 1 FROM n");
}

std::string linesOf(const std::string& orderno, int n)
{
    return numbers(n) +
           "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, mix_no, lotno, status, "
           "reason_code, procflag, operateid) SELECT '" +
           orderno + "', i, 'P' || i, 'T', '01', 'C' || i, '1', '', '0', '3001', '1', 'u' FROM n";
}

void fillStocktaking(TestDatabase& db)
{
    fillParts(db);
    db.exec(linesOf("S1", kLines));
}

void fillWithHistory(TestDatabase& db)
{
    fillParts(db);
    db.exec(numbers(kHistory) +
            "INSERT INTO t_history (orderno, indexno, subindex, item_code, item_type, realnum, sag_ku) "
            "SELECT 'H' || (i % 5000), i, 1, 'P' || (i % 20000), 'T', 1, CASE WHEN i % 2 = 0 THEN '3' ELSE '1' END "
            "FROM n");
}

void lineList(benchmark::State& state, Dialect d)
{
    if (!bench_db::fixtureOrSkip(state, d, fillStocktaking)) return;
    stocktaking::Cls_Check check;
    check.OrderNo = "S1";
    for (auto _ : state)
        if (check.GetDatList(true) != kLines) state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * kLines);
}

void confirmations(benchmark::State& state, Dialect d)
{
    bench_db::Fixture* f = bench_db::fixtureOrSkip(state, d, fillStocktaking);
    if (!f) return;
    stocktaking::Cls_Check check;
    check.OrderNo = "S1";
    check.Item_Type = "T";
    check.StockNo = "01";
    check.MixNo = "1";
    check.RealDate = "2026-02-03 09:00:00";
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("UPDATE t_check SET status = '0' WHERE indexno <= " + std::to_string(kConfirmed));
        state.ResumeTiming();
        for (int i = 1; i <= kConfirmed; ++i) {
            check.IIndex = static_cast<std::int16_t>(i);
            check.Item_Code = "P" + std::to_string(i);
            check.CellNo = "C" + std::to_string(i);
            check.RealNum = i % 7;
            check.OldNum = 5;
            if (check.ConfirmLine() != stocktaking::ConfirmResult::Confirmed)
                return state.SkipWithError("confirmation failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kConfirmed);
}

void dailyClose(benchmark::State& state, Dialect d)
{
    bench_db::Fixture* f = bench_db::fixtureOrSkip(state, d, fillWithHistory);
    if (!f) return;
    stocktaking::Cls_Check check;
    for (auto _ : state) {
        state.PauseTiming();
        // The copies of the last round go; the history the fill made has no
        // denotenum.
        f->db->exec("DELETE FROM t_history WHERE denotenum = 0");
        f->db->exec(linesOf("H8", kLines));
        state.ResumeTiming();
        if (check.BackToHistoryAndEmpty() != kLines) state.SkipWithError("close failed");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

const bool registered = bench_db::onBothDatabases("GetDatList20000Lines", lineList) &&
                        bench_db::onBothDatabases("Confirm1000Lines", confirmations) &&
                        bench_db::onBothDatabases("CloseCopyAndDelete20000LinesBeside1000000History", dailyClose);

}  // namespace

BENCHMARK_MAIN();

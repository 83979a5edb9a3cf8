// The monthly close of a supplier with 5 000 stock rows over 200 000 rows
// of work history in its period (goal: under 5 s a close), and the
// work-history search over 1 000 000 rows as the inquiry runs it, the
// count and one page of 1 000 rows, for page 1 and page 100 (goal: under
// 500 ms each). One core for the benchmark's thread (SQLite inside it;
// PostgreSQL's server works beside it).
#include "warehouse/closing/history.h"
#include "warehouse/closing/monthly.h"
#include "warehouse/frame/program.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using bench_db::Dialect;
using bench_db::numbers;
using platform::testing::TestDatabase;

constexpr int kStockRows = 5000;
constexpr int kPeriodHistory = 200000;
constexpr int kHistory = 1000000;

// Run on 2026-06-20: the close of the 15th covers 2026-05-16 to 2026-06-15.
const platform::FixedClock& runDay()
{
    static const platform::FixedClock clock(platform::makeLocalTime(2026, 6, 20, 9, 0, 0));
    return clock;
}

// Supplier S1's parts P1 to P5000, each in stock in its cell with lot L,
// and the period's history of every reason spread over them.
void fillSupplier(TestDatabase& db)
{
    db.exec("INSERT INTO t_supply (code, name, memo) VALUES ('S1', 'S', '15')");
    db.exec(numbers(kStockRows) +
            "INSERT INTO t_item (code, type, name, supply_code) SELECT 'P' || i, '', 'N' || i, 'S1' FROM n");
    db.exec(numbers(kStockRows) +
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) "
            "SELECT '01', 'C' || i, 'P' || i, '', 'L', 10 FROM n");
    db.exec(numbers(kStockRows) +
            "INSERT INTO t_total (stock_no, cellno, mixno, item_code, realnum) SELECT '01', 'C' || i, '1', 'P' || i, "
            "10 FROM n");
    const bool server = db.dialect() == Dialect::PostgreSQL;
    const auto at = [server](const char* time) { return std::string(server ? "TIMESTAMP '" : "'") + time + "'"; };
    db.exec(numbers(kPeriodHistory) +
            "INSERT INTO t_history (orderno, indexno, subindex, item_code, item_type, lotno, realnum, realdate, "
            "reason_code, sag_ku) SELECT 'H' || (i % 1000), i, 1, 'P' || (i % 5000 + 1), '', 'L', 1, "
            "CASE WHEN i % 2 = 0 THEN " +
            at("2026-05-20 10:00:00") + " ELSE " + at("2026-06-10 10:00:00") +
            " END, "
            "CASE i % 4 WHEN 0 THEN '11' WHEN 1 THEN '21' WHEN 2 THEN '22' ELSE '12' END, '1' FROM n");
    // A database in use has its statistics.
    db.exec("ANALYZE");
}

// 1 000 000 lot rows over 100 days, each with its line row's order: the
// day moves on for every 10 000 rows. Written as the daily close writes
// the history, by inserts only; on PostgreSQL then vacuumed as the server's
// autovacuum does after so many inserts (an update of every row left each
// row a dead version that every scan stepped over, which a database in use
// does not carry).
void fillHistory(TestDatabase& db)
{
    const bool server = db.dialect() == Dialect::PostgreSQL;
    db.exec("INSERT INTO t_item (code, type, name) VALUES ('P1', 'T', 'N')");
    db.exec(numbers(kHistory) +
            "INSERT INTO t_history (orderno, indexno, subindex, datadate, item_code, item_type, lotno, realnum, "
            "denotenum, realdate, reason_code, sag_ku, typeflag, sup_dest_code, operateid) "
            "SELECT 'H' || (i % 20000), i, 1, '2026-06-01 10:00:00', 'P1', 'T', 'L' || (i % 100), 1, 1, " +
            std::string(server ? "TIMESTAMP '2026-03-01 00:00:00' + (i / 10000) * interval '1 day'"
                               : "datetime('2026-03-01 00:00:00', '+' || (i / 10000) || ' days')") +
            ", '101', '1', '0', 'S1', 'u1' FROM n");
    db.exec(server ? "VACUUM ANALYZE" : "ANALYZE");
}

void monthlyClose(benchmark::State& state, Dialect d)
{
    bench_db::Fixture* f = bench_db::fixtureOrSkip(state, d, fillSupplier);
    if (!f) return;
    frame::program().clock = &runDay();
    closing::Cls_Monthly monthly;
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_monthly");
        state.ResumeTiming();
        if (monthly.AddMonthly("S1", 15) != closing::kMonthlyDone) return state.SkipWithError("close failed");
    }
    state.SetItemsProcessed(state.iterations() * kStockRows);
}

void historyPage(benchmark::State& state, Dialect d, int page)
{
    if (!bench_db::fixtureOrSkip(state, d, fillHistory)) return;
    closing::Cls_History history;
    history.Datadate1 = "2026-03-01";
    history.Datadate2 = "2026-06-30";
    for (auto _ : state) {
        if (history.GetDatCount() != kHistory) return state.SkipWithError("wrong row count");
        if (history.GetDatPage(page) != closing::kHistoryPageRows) return state.SkipWithError("wrong page");
    }
}

const bool registered = bench_db::onBothDatabases("MonthlyClose5000StockRows200000History", monthlyClose) &&
                        bench_db::onBothDatabases("HistorySearch1000000RowsPage1", historyPage, 1) &&
                        bench_db::onBothDatabases("HistorySearch1000000RowsPage100", historyPage, 100);

}  // namespace

BENCHMARK_MAIN();

// The goods-out daily close at its largest: 100 000 finished lines with
// 100 000 issued lots over 10 000 orders, sent, archived and deleted in one
// transaction on the snapshot the result send took (goal: under 10 s on
// each database); and the progress monitor's count by warehouse over
// 100 000 lines, which runs every 10 s on the user-interface thread (goal:
// under 200 ms), on two days: 10 000 orders of 10 lines in three
// warehouses (30 000 rows counted) and 50 sort orders of 2 000 lines
// (150 rows).
// PostgreSQL runs when the test environment names a server (scripts/test's
// variables).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "../support/warehouse_db.h"
#include "platform/ui/message.h"
#include "warehouse/goodsout/output.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace bench_db;

constexpr int kLines = 100000;

// Ten lines an order (the first and last orders shorter): 10 001 orders.
constexpr const char* kTenLineOrders = "'O' || CAST(i / 10 AS varchar(10))";

// Lines in orders as order makes them from i, in three warehouses and seven
// destinations; one in five still open, so that the monitor counts every
// kind of line.
void fillLines(TestDatabase& db, const std::string& order)
{
    db.exec(
        "INSERT INTO t_output (orderno, indexno, item_code, item_type, lotno, stock_no, cell_no, dest_code, "
        "denotenum, realnum, status, typeflag, realdate) " +
        numbers(kLines) + "SELECT " + order +
        ", i % 10 + 1, 'P1', 'A', '', '0' || CAST(i % 3 + 1 AS "
        "varchar(1)), '010101', 'D' || CAST(i % 7 AS varchar(1)), 4, CASE WHEN i % 5 = 0 THEN 0 ELSE 4 END, "
        "CASE WHEN i % 5 = 0 THEN '0' ELSE '3' END, '0', '2026-02-02 15:00:00' FROM n");
}

// The monitor's lines and warehouses. The server's
// statistics are taken as its autovacuum takes them after a large import.
void fillMonitorOrders(TestDatabase& db, const std::string& order)
{
    db.exec("INSERT INTO t_stock (stockno, name) VALUES ('01', '一'), ('02', '二'), ('03', '三')");
    fillLines(db, order);
    if (db.dbType() == 1) db.exec("ANALYZE");
}
void fillMonitor(TestDatabase& db)
{
    fillMonitorOrders(db, kTenLineOrders);
}
// The same lines as 50 orders of 2 000.
void fillSortOrders(TestDatabase& db)
{
    fillMonitorOrders(db, "'B' || CAST(i % 50 AS varchar(10))");
}

void refill(TestDatabase& db)
{
    for (const char* t : {"t_output", "t_output_detail", "t_history", "t_output_snapshot"})
        db.exec(std::string("DELETE FROM ") + t);
    fillLines(db, kTenLineOrders);
    db.exec(
        "INSERT INTO t_output_detail (orderno, indexno, subindex, item_code, item_type, lotno, stock_no, "
        "cell_no, denotenum, realnum, status, typeflag) " +
        numbers(kLines) +
        "SELECT 'O' || CAST(i / 10 AS varchar(10)), i % 10 + 1, 1, 'P1', 'A', 'L1', '01', '010101', 4, 4, "
        "CASE WHEN i % 5 = 0 THEN '2' ELSE '3' END, '0' FROM n");
}

void noFill(TestDatabase&) {}

void closeDay(benchmark::State& state, Dialect d)
{
    Fixture* f = fixture(d, noFill);
    if (!f) {
        state.SkipWithError("no database for this dialect");
        return;
    }
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        state.PauseTiming();
        refill(*f->db);
        goodsout::Cls_Output out;
        state.ResumeTiming();
        const std::int32_t sent = out.GetDataForExport(2, 1, 0, 2);
        const goodslines::DailyClose done = out.closeDay(2);
        if (sent != kLines * 4 / 5 || !done.ok || done.lines != kLines * 4 / 5) {
            state.SkipWithError("the close failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines * 2);
}

// rows: the rows the count gives for the day fill makes.
void monitor(benchmark::State& state, Dialect d, Fill fill, std::int32_t rows)
{
    Fixture* f = fixture(d, fill);
    if (!f) {
        state.SkipWithError("no database for this dialect");
        return;
    }
    platform::ui::ScriptedResponder boxes;
    goodsout::Cls_Output out;
    for (auto _ : state) {
        if (out.GetODayNumRepo(false, true, true) != rows) {
            state.SkipWithError("the count failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["rows"] = rows;
    state.counters["goal_ms"] = 200;
}

void BM_DailyCloseSQLite(benchmark::State& s)
{
    closeDay(s, Dialect::SQLite);
}
void BM_DailyClosePostgreSQL(benchmark::State& s)
{
    closeDay(s, Dialect::PostgreSQL);
}
void BM_MonitorCountSQLite(benchmark::State& s)
{
    // Each order in all three warehouses but the last, of one line.
    monitor(s, Dialect::SQLite, fillMonitor, 3 * kLines / 10 + 1);
}
void BM_MonitorCountPostgreSQL(benchmark::State& s)
{
    monitor(s, Dialect::PostgreSQL, fillMonitor, 3 * kLines / 10 + 1);
}
void BM_MonitorCountSortOrdersSQLite(benchmark::State& s)
{
    monitor(s, Dialect::SQLite, fillSortOrders, 150);
}
void BM_MonitorCountSortOrdersPostgreSQL(benchmark::State& s)
{
    monitor(s, Dialect::PostgreSQL, fillSortOrders, 150);
}

BENCHMARK(BM_DailyCloseSQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DailyClosePostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MonitorCountSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MonitorCountPostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MonitorCountSortOrdersSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MonitorCountSortOrdersPostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The goods-in daily close at its largest: 50 000 finished lines with 200 000
// received lots (four a line over 5 000 orders), archived and deleted in one
// transaction on the snapshot the result send took (goal: under 10 s on each
// database). PostgreSQL runs when the test environment names a server
// (scripts/test's variables).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "../support/warehouse_db.h"
#include "platform/ui/message.h"
#include "warehouse/goodsin/input.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace bench_db;

constexpr int kLines = 50000;
constexpr int kLotsPerLine = 4;

void fill(TestDatabase&) {}

void refill(TestDatabase& db)
{
    for (const char* t : {"t_input", "t_input_detail", "t_history", "t_input_snapshot"})
        db.exec(std::string("DELETE FROM ") + t);
    db.exec(
        "INSERT INTO t_input (orderno, indexno, item_code, item_type, lotno, stock_no, cell_no, denotenum, "
        "realnum, status, typeflag, realdate) " +
        numbers(kLines) +
        "SELECT 'O' || CAST(i / 10 AS varchar(10)), i % 10 + 1, 'P1', 'A', '', '01', '010101', 4, 4, '3', '0', "
        "'2026-02-02 15:00:00' FROM n");
    db.exec(
        "INSERT INTO t_input_detail (orderno, indexno, subindex, item_code, item_type, lotno, stock_no, "
        "cell_no, denotenum, realnum, status, typeflag) " +
        numbers(kLines * kLotsPerLine) + "SELECT 'O' || CAST(i / " + std::to_string(10 * kLotsPerLine) +
        " AS varchar(10)), i / " + std::to_string(kLotsPerLine) + " % 10 + 1, i % " + std::to_string(kLotsPerLine) +
        " + 1, 'P1', 'A', 'L1', '01', '010101', 4, 1, '3', '0' FROM n");
}

void closeDay(benchmark::State& state, Dialect d)
{
    Fixture* f = fixture(d, fill);
    if (!f) {
        state.SkipWithError("no database for this dialect");
        return;
    }
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        state.PauseTiming();
        refill(*f->db);
        goodsin::Cls_Input in;
        state.ResumeTiming();
        in.BackupTable(1);
        const goodsin::DailyClose done = in.closeDay(2);
        if (!done.ok || done.lines != kLines) {
            state.SkipWithError("the close failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines * (1 + kLotsPerLine));
}

void BM_DailyCloseSQLite(benchmark::State& s)
{
    closeDay(s, Dialect::SQLite);
}
void BM_DailyClosePostgreSQL(benchmark::State& s)
{
    closeDay(s, Dialect::PostgreSQL);
}

BENCHMARK(BM_DailyCloseSQLite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DailyClosePostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

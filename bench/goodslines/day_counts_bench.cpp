// The progress counts of a busy day on both sides: the goods-out and
// goods-in monitors' counts per order and warehouse and per order and
// partner (what each monitor refresh reads, every 10 s on the
// user-interface thread), and the day counts per order the daily close
// prints, each written to the result file as the screens and prints read it.
// Data: 100 000 planned lines on each side in 10 000 orders of ten lines,
// three warehouses and seven partners, one line in five still open, some
// short and some inspected: 30 001 rows by warehouse, 70 001 by partner,
// 10 001 per order.
// Goal: each count under 200 ms on each database. Each benchmark prints its
// time per count (ms) and that time as a share of the goal (of_goal, under 1
// meets it).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it). PostgreSQL runs when the test environment names a server
// (scripts/test's variables).
#include "../support/goal.h"
#include "../support/warehouse_db.h"
#include "platform/ui/message.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace bench_db;

constexpr int kLines = 100000;
constexpr double kGoalMs = 200;

// The lines of one side's table and partner column, ten to an order.
void fillSide(TestDatabase& db, const char* table, const char* partner)
{
    db.exec(std::string("INSERT INTO ") + table + " (orderno, indexno, item_code, item_type, lotno, stock_no, cell_no, " +
            partner + ", denotenum, realnum, status, typeflag, realdate) " + numbers(kLines) +
            "SELECT 'O' || CAST(i / 10 AS varchar(10)), i % 10 + 1, 'P1', 'A', '', '0' || CAST(i % 3 + 1 AS "
            "varchar(1)), '010101', 'P' || CAST(i % 7 AS varchar(1)), 4, CASE WHEN i % 5 = 0 THEN 0 WHEN i % 11 = 0 "
            "THEN 3 ELSE 4 END, CASE WHEN i % 5 = 0 THEN '0' WHEN i % 4 = 0 THEN '5' ELSE '3' END, '0', "
            "'2026-02-02 15:00:00' FROM n");
}

// Both sides' lines, their warehouses and partners. The server's statistics
// are taken as its autovacuum takes them after a large import.
void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_stock (stockno, name) VALUES ('01', '一'), ('02', '二'), ('03', '三')");
    for (const char* master : {"t_dest", "t_supply"})
        db.exec(std::string("INSERT INTO ") + master +
                " (code, name) VALUES ('P0', 'A'), ('P1', 'B'), ('P2', 'C'), ('P3', 'D'), ('P4', 'E'), ('P5', 'F'), "
                "('P6', 'G')");
    fillSide(db, "t_output", "dest_code");
    fillSide(db, "t_input", "supply_code");
    if (db.dbType() == 1) db.exec("ANALYZE");
}

using Count = std::function<std::int32_t()>;

// The count run again and again; rows: the rows it must give.
void dayCount(benchmark::State& state, Dialect d, Count (*make)(), std::int32_t rows)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    platform::ui::ScriptedResponder boxes;
    const Count count = make();
    bench_goal::Stopwatch watch;
    for (auto _ : state) {
        const std::int32_t got = watch.time(count);
        if (got != rows) {
            state.SkipWithError(("the count gave " + std::to_string(got) + " rows").c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["rows"] = rows;
    watch.report(state, kGoalMs);
}

// Each order in all three warehouses but the last (i = 100 000 alone).
constexpr std::int32_t kByWarehouse = 3 * kLines / 10 + 1;
constexpr std::int32_t kByPartner = 7 * kLines / 10 + 1;
constexpr std::int32_t kPerOrder = kLines / 10 + 1;

template <bool Monitor, bool IsStock>
Count goodsOut()
{
    auto out = std::make_shared<goodsout::Cls_Output>();
    return [out] { return out->GetODayNumRepo(false, Monitor, IsStock); };
}

template <bool Monitor, bool IsStock>
Count goodsIn()
{
    auto in = std::make_shared<goodsin::Cls_Input>();
    return [in] { return in->GetIDayNumRepo(0, Monitor, IsStock); };
}

const bool kRegistered = onBothDatabases("GoodsOutMonitorByWarehouse", dayCount, &goodsOut<true, true>, kByWarehouse) &&
                         onBothDatabases("GoodsOutMonitorByDestination", dayCount, &goodsOut<true, false>, kByPartner) &&
                         onBothDatabases("GoodsOutDayCount", dayCount, &goodsOut<false, true>, kPerOrder) &&
                         onBothDatabases("GoodsInMonitorByWarehouse", dayCount, &goodsIn<true, true>, kByWarehouse) &&
                         onBothDatabases("GoodsInMonitorBySupplier", dayCount, &goodsIn<true, false>, kByPartner) &&
                         onBothDatabases("GoodsInDayCount", dayCount, &goodsIn<false, true>, kPerOrder);

}  // namespace

BENCHMARK_MAIN();

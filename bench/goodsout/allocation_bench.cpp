// The stock allocation at its largest: 1 000 open order lines of 1 000 items
// over 50 000 stock rows, every grant and shortage decided and written in one
// run (goal: under 2 s on each database); beside it, on the server, the
// running sums of demand against stock in picking order that give the same
// grants as one query, for scale. PostgreSQL runs when the test environment
// names a server (scripts/test's variables).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "platform/ui/message.h"
#include "warehouse/frame/database.h"
#include "warehouse/goodsout/fact_lack.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace bench_db;

constexpr int kItems = 1000;
constexpr int kStockRows = 50000;

void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, fifoflag, outmode) VALUES ('01', '一', '0', '0'), ('02', '二', "
        "'1', '0')");
    db.exec("INSERT INTO t_item (code, type, name, stock_no, content) " + numbers(kItems) +
            "SELECT 'I' || CAST(i AS varchar(10)), 'A', 'x', CASE WHEN i % 2 = 0 THEN '01' ELSE '02' END, 0 FROM n");
    // A first-in date among eighteen days, as text on the file database and
    // as a time on the server.
    const std::string day = "'2026-01-' || CAST(10 + i % 18 AS varchar(2)) || ' 08:00:00'";
    db.exec("INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) " +
            numbers(kStockRows) +
            "SELECT CASE WHEN i % 3 = 0 THEN '02' ELSE '01' END, 'C' || CAST(i % 10 AS varchar(2)), 'I' || "
            "CAST(i % " +
            std::to_string(kItems) + " AS varchar(10)), 'A', 'L' || CAST(i AS varchar(10)), 1 + i % 7, " +
            (db.dialect() == Dialect::PostgreSQL ? "CAST(" + day + " AS timestamp)" : day) + " FROM n");
    db.exec("INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum, status) " +
            numbers(kItems) + "SELECT 'O' || CAST(i / 10 AS varchar(10)), i % 10 + 1, 0, 'I' || CAST(i % " +
            std::to_string(kItems) + " AS varchar(10)), 'A', 30 + i % 200, '0' FROM n");
}

void allocate(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_lack WHERE subindexno > 0");
        f->db->exec("UPDATE t_lack SET status = '0'");
        goodsout::Cls_FactLack lack;
        state.ResumeTiming();
        std::int16_t mode = goodsout::kShortageAllocation;
        if (lack.AllowanceMake(mode) != kItems) {
            state.SkipWithError("the allocation failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

// The grants as overlaps of running sums, read into the result file.
const char* const kRunningSums =
    "WITH st AS (SELECT d.item_code, d.stock_no, d.cellno, d.lotno, d.realnum, sum(d.realnum) OVER (PARTITION BY "
    "d.item_code ORDER BY CASE s.fifoflag WHEN '1' THEN -extract(epoch FROM d.firstindate) ELSE extract(epoch FROM "
    "d.firstindate) END, d.stock_no, d.cellno, d.lotno ROWS UNBOUNDED PRECEDING) AS hi FROM t_detail d JOIN t_item "
    "i ON i.code = d.item_code JOIN t_stock s ON s.stockno = i.stock_no WHERE d.realnum > 0), "
    "dm AS (SELECT orderno, indexno, item_code, denotenum, sum(denotenum) OVER (PARTITION BY item_code ORDER BY "
    "orderno, indexno ROWS UNBOUNDED PRECEDING) AS hi FROM t_lack WHERE subindexno = 0) "
    "SELECT dm.orderno, dm.indexno, st.stock_no, st.cellno, st.lotno, least(dm.hi, st.hi) - greatest(dm.hi - "
    "dm.denotenum, st.hi - st.realnum) FROM dm JOIN st ON st.item_code = dm.item_code WHERE least(dm.hi, st.hi) > "
    "greatest(dm.hi - dm.denotenum, st.hi - st.realnum)";

void runningSums(benchmark::State& state)
{
    Fixture* f = fixtureOrSkip(state, Dialect::PostgreSQL, fill);
    if (!f) return;
    for (auto _ : state) {
        if (frame::RunSql(f->connection, kRunningSums, {}, frame::program().paths.queryResultFile,
                          frame::kResultFile) <= 0) {
            state.SkipWithError("the query failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

const bool kRegistered = onBothDatabases("AllowanceMake1000Lines", allocate);

}  // namespace

BENCHMARK(runningSums)->Name("BM_RunningSumsBesideAllocationPostgreSQL")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

// The cell list of the goods-in cell editor in a large warehouse: 20 000
// cells over 100 000 stock rows, a quarter of the cells empty (goal: under
// 100 ms per list on each database, since the editor must open at once).
// The rules that look into every cell's stock are measured: mixing by lot
// and no mixing. PostgreSQL runs when the test environment names a server
// (scripts/test's variables).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "../support/warehouse_db.h"
#include "platform/ui/message.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace bench_db;

constexpr const char* kCells =
    "INSERT INTO t_total (stock_no, cellno, mixno) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
    "WHERE i < 19999) SELECT '01', 'C' || CAST(100000 + i AS varchar(10)), '1' FROM n";
constexpr const char* kStock =
    "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) WITH RECURSIVE n(i) AS (SELECT 0 "
    "UNION ALL SELECT i + 1 FROM n WHERE i < 99999) SELECT '01', 'C' || CAST(100000 + i % 15000 AS varchar(10)), "
    "'P' || CAST(i % 7 AS varchar(2)), 'A', 'L' || CAST(i AS varchar(10)), 1 FROM n";

void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('01', '部品倉庫', '2', '1', "
        "'2', '0')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, deleteflag) VALUES "
        "('P1', 'A', '部品一', '01', 'C100000', '0')");
    db.exec(kCells);
    db.exec(kStock);
    // The planner's statistics, as the server's autovacuum keeps them for a
    // store this size; a table just filled has none for a minute.
    if (db.dialect() == Dialect::PostgreSQL) db.exec("ANALYZE");
}

void cellList(benchmark::State& state, Dialect d, const char* mixflag)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    f->db->exec(std::string("UPDATE t_stock SET mixflag = '") + mixflag + "'");
    goodsin::Cls_Input in;
    in.Item_Code = "P1";
    in.Item_Type = "A";
    in.StockNo = "01";
    for (auto _ : state) {
        if (in.GetCellnoEx("", "").count < 1) {
            state.SkipWithError("no cell offered");
            return;
        }
    }
    state.counters["goal_ms"] = 100;
}

[[maybe_unused]] const bool kCellsByLot = onBothDatabases("CellsByLot", cellList, "2");
[[maybe_unused]] const bool kCellsUnmixed = onBothDatabases("CellsUnmixed", cellList, "0");

}  // namespace

BENCHMARK_MAIN();

// The master records at their largest: a store of 20 000 cells generated and
// stored as one (goal: under 1 s), and the parts list of 100 000 parts into
// the query result file beside sqlite3 and psql -A running the same
// statement (goal: within 2x). PostgreSQL runs when the test environment
// names a server (scripts/test's variables).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "platform/testing.h"
#include "platform/ui/message.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/parts/item.h"
#include "warehouse/stores/cell_generation.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace bench_db;

constexpr int kParts = 100000;

// Loads the class, department, units and supplier first, then the parts that carry their codes.
void fillParts(TestDatabase& db)
{
    db.exec("INSERT INTO t_class (code, name) VALUES ('C1', '分類')");
    db.exec("INSERT INTO t_dept (code, name) VALUES ('D1', '部門')");
    db.exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('02', 'Kg')");
    db.exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先')");
    // Both dialects share this column list, so the two SELECTs below must give their values in
    // exactly this order.
    const std::string columns =
        "INSERT INTO t_item (code,type,name,class_code,dept_code,price,caseunit_code,unit_code,content,weight,tare,"
        "length,height,width,supply_code,deleteflag,stock_no,period,baseline,cellno) ";
    const std::string n = std::to_string(kParts);
    // The branches have to produce the same parts for the databases to be comparable: number 3
    // gets code 00000003 and price 0.375 in both.
    if (db.dialect() == Dialect::PostgreSQL)
        db.exec(columns +
                "SELECT lpad(g::text,8,'0'),'A','部品' || g,'C1','D1',g / 8.0,'02','01',12.5,0.25,0,10,0,0,'S1','0',"
                "'01',30,100,'010111' FROM generate_series(1, " +
                n + ") g");
    else
        db.exec("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < " + n + ") " + columns +
                "SELECT printf('%08d', n),'A','部品' || n,'C1','D1',n / 8.0,'02','01',12.5,0.25,0,10,0,0,'S1','0',"
                "'01',30,100,'010111' FROM g");
}

void generateCells(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillParts);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration stores the same stock number, so what the previous one left is removed
        // first, outside the timing.
        f->db->exec("DELETE FROM t_total");
        f->db->exec("DELETE FROM t_stock");
        stores::Cls_Stock s;
        s.StockNo = "01";
        s.Name = "自動倉庫";
        s.StockType = "0";
        s.StartNo = 1;
        // 50 banks x 50 levels x 8 bays at one per cell make the 20 000 cells. The rate below
        // counts kMaxGeneratedCells an iteration, so a change here must keep the two in step.
        s.MaxBank = 50;
        s.MaxLevel = 50;
        s.MaxBay = 8;
        s.Maxmix = 1;
        int percent = 0;
        state.ResumeTiming();
        // Success takes both a result of 1 and a last progress report of 100. percent starts from
        // 0 in every iteration, so an earlier run's 100 cannot pass for this one's.
        if (stores::AddStockWithCells(s, [&](int p) { percent = p; }) != 1 || percent != 100)
            state.SkipWithError("generation failed");
    }
    state.SetItemsProcessed(state.iterations() * stores::kMaxGeneratedCells);
}

void partsList(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillParts);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    parts::Cls_Item item;
    // The call's result is compared with the number of parts inserted, so a list that leaves some
    // out is reported as an error and not as a fast run.
    for (auto _ : state)
        if (item.GetDatList(false, "", "", "", "", "", "", "", 0) != kParts) state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * kParts);
}

// Times the database's own client as the yardstick for partsList. An iteration starts a shell and
// the client, which opens the database, runs the statement and writes the file.
void commandLine(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillParts);
    if (!f) return;
    // The statement goes through a file: it holds quotes of its own.
    const std::string sql = (f->root.tmp() / "list.sql").string();
    // The statement comes from PartsListStatement, not a copy, so the comparison follows any
    // change to it. The client needs the closing semicolon to end it.
    platform::testing::writeFile(sql, parts::PartsListStatement() + ";\n");
    const std::string out = (f->root.tmp() / "export.txt").string();
    // The shell's printf turns \t into a real tab, and the double quotes around it keep the shell
    // from dropping it as white space. Both clients thus separate columns by tabs.
    const std::string cmd =
        d == Dialect::SQLite
            ? "sqlite3 -header -separator \"$(printf '\\t')\" '" + f->dbFile + "' < '" + sql + "' > '" + out + "'"
            : "psql -q -A -F \"$(printf '\\t')\" -d '" + f->db->dsn() + "' -f '" + sql + "' > '" + out + "'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("export command failed");
    state.SetItemsProcessed(state.iterations() * kParts);
}

void BM_PartsListSqlite3(benchmark::State& s)
{
    commandLine(s, Dialect::SQLite);
}
void BM_PartsListPsql(benchmark::State& s)
{
    commandLine(s, Dialect::PostgreSQL);
}

// Nothing reads these constants; they exist for the registration their initialisers perform.
[[maybe_unused]] const bool kCellGeneration = onBothDatabases("CellGeneration", generateCells);
[[maybe_unused]] const bool kPartsList = onBothDatabases("PartsList", partsList);
// The work happens in a child process, which this thread's processor time does not include, so
// wall time is what counts.
BENCHMARK(BM_PartsListSqlite3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PartsListPsql)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

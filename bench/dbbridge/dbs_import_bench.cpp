// Rows per second that the label-suite bridge imports into a DBS file
// (ODBCMain command 3), beside the databases' own bulk exports of the same
// table: psql's \copy for PostgreSQL, sqlite3's csv mode for SQLite. One
// core: taskset -c 0.
// No goal of its own: it shows the import's speed beside the databases'
// own bulk exports.
#include "bench_table.h"
#include "dbbridge/YvDrODBC.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using bench::Dialect;

// Null when no server is available, so callers check before use. The first call for either dialect
// fills both tables, as both statics are initialised on the way to the return; callers do this
// before their timed loop.
bench::BenchTable* table(Dialect d)
{
    static std::unique_ptr<bench::BenchTable> sqlite = bench::makeBenchTable(Dialect::SQLite);
    static std::unique_ptr<bench::BenchTable> pg = bench::makeBenchTable(Dialect::PostgreSQL);
    return d == Dialect::PostgreSQL ? pg.get() : sqlite.get();
}

// The leading space separates the arguments, and an empty string still yields a pair of quotes
// that holds its place. Quotes inside the text are not escaped.
std::string quoted(const std::string& s)
{
    return " \"" + s + "\"";
}

void importDbs(benchmark::State& state, Dialect d)
{
    bench::BenchTable* t = table(d);
    if (!t) {
        state.SkipWithError("no database for this dialect");
        return;
    }
    const std::string out = (t->root.tmp() / "bench.dbs").string();
    const std::string name = d == Dialect::PostgreSQL ? "public.bench" : "bench";
    const std::string command =
        "3" + quoted(out) + quoted(t->db->dsn()) + quoted("") + quoted("") + quoted(name) + quoted("*");
    for (auto _ : state)
        if (ODBCMain(command.c_str(), nullptr) != 0) {
            char text[yvdrodbc::kErrorBuffer];
            // Static, so that the message outlives the block that builds it.
            static std::string reason;
            reason = std::string("import failed: ") + YvGetOdbcError(text);
            state.SkipWithError(reason.c_str());
            // SkipWithError does not leave a range-for loop by itself.
            break;
        }
    bench::countRows(state, bench::kBenchRows);
}

void bulkExport(benchmark::State& state, Dialect d)
{
    bench::BenchTable* t = table(d);
    if (!t) {
        state.SkipWithError("no database for this dialect");
        return;
    }
    const std::string out = (t->root.tmp() / "bench.csv").string();
    // Inside double quotes the shell passes the backslash of \copy through unchanged. psql
    // connects by the dsn, while sqlite3 opens the database file itself.
    const std::string cmd = d == Dialect::PostgreSQL
                                ? "psql -q -d '" + t->db->dsn() + "' -c \"\\copy bench TO '" + out + "' CSV\""
                                : "sqlite3 -csv '" + t->dbFile + "' 'SELECT * FROM bench' > '" + out + "'";
    bench::runTool(state, cmd);
    bench::countRows(state, bench::kBenchRows);
}

void BM_DbsImportSQLite(benchmark::State& s)
{
    importDbs(s, Dialect::SQLite);
}
void BM_Sqlite3CsvExport(benchmark::State& s)
{
    bulkExport(s, Dialect::SQLite);
}
void BM_DbsImportPostgreSQL(benchmark::State& s)
{
    importDbs(s, Dialect::PostgreSQL);
}
void BM_PsqlCopy(benchmark::State& s)
{
    bulkExport(s, Dialect::PostgreSQL);
}

// Each import is registered before its anchor: the ratio is printed when the anchor's run is
// reported and needs the import's time by then.
BENCHMARK(BM_DbsImportSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3CsvExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DbsImportPostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsqlCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The names must match the registered functions. Without row arguments both sides are filed
    // under 0 rows, so only whole runs are compared, the tools' start-up included.
    return bench::runWithRatios(
        argc, argv, {{"BM_DbsImportSQLite", "BM_Sqlite3CsvExport"}, {"BM_DbsImportPostgreSQL", "BM_PsqlCopy"}});
}

// Rows per second that RunSql writes into the query result file, beside the
// databases' own command-line exports of the same query (sqlite3 with a tab
// separator, psql -A with a tab separator), at 1 000, 10 000 and 100 000
// rows: the tools' start-up weighs on the small counts, so the goal is read
// at 100 000. PostgreSQL runs when the test environment names a server
// (scripts/test's variables). One core: taskset -c 0.
#include "bench_table.h"
#include "ratio_reporter.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using bench::Dialect;

struct Fixture {
    std::unique_ptr<bench::BenchTable> table;
    std::int32_t connection = -1;
};

std::unique_ptr<Fixture> makeFixture(Dialect d)
{
    auto f = std::make_unique<Fixture>();
    f->table = bench::makeBenchTable(d);
    if (!f->table) return nullptr;
    frame::program().paths = frame::RootPaths::fromProgramFolder(f->table->root.exe());
    f->connection = frame::OpenDb(f->table->db->dsn(), "", "");
    return f->connection < 0 ? nullptr : std::move(f);
}

Fixture* fixture(Dialect d)
{
    static std::unique_ptr<Fixture> sqlite = makeFixture(Dialect::SQLite);
    static std::unique_ptr<Fixture> pg = makeFixture(Dialect::PostgreSQL);
    return d == Dialect::PostgreSQL ? pg.get() : sqlite.get();
}

std::string query(std::int64_t rows)
{
    return "SELECT code, name, qty FROM bench ORDER BY code LIMIT " + std::to_string(rows);
}

void runSql(benchmark::State& state, Dialect d)
{
    Fixture* f = fixture(d);
    if (!f) {
        state.SkipWithError("no database for this dialect");
        return;
    }
    const std::string out = (f->table->root.tmp() / "SQLTemp.txt").string();
    for (auto _ : state) {
        std::int32_t n = frame::RunSql(f->connection, query(state.range(0)), {}, out, frame::kResultFile);
        if (n != state.range(0)) state.SkipWithError("wrong row count");
    }
    bench::countRows(state, state.range(0));
}

void command(benchmark::State& state, Dialect d)
{
    Fixture* f = fixture(d);
    if (!f) {
        state.SkipWithError("no database for this dialect");
        return;
    }
    const std::string out = (f->table->root.tmp() / "export.txt").string();
    const std::string cmd = d == Dialect::SQLite ? "sqlite3 -separator \"$(printf '\\t')\" '" + f->table->dbFile +
                                                       "' '" + query(state.range(0)) + "' > '" + out + "'"
                                                 : "psql -q -A -F \"$(printf '\\t')\" -d '" + f->table->db->dsn() +
                                                       "' -c '" + query(state.range(0)) + "' > '" + out + "'";
    bench::runTool(state, cmd);
    bench::countRows(state, state.range(0));
}

void BM_RunSqlSQLite(benchmark::State& s)
{
    runSql(s, Dialect::SQLite);
}
void BM_Sqlite3Export(benchmark::State& s)
{
    command(s, Dialect::SQLite);
}
void BM_RunSqlPostgreSQL(benchmark::State& s)
{
    runSql(s, Dialect::PostgreSQL);
}
void BM_PsqlExport(benchmark::State& s)
{
    command(s, Dialect::PostgreSQL);
}

void rowCounts(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_RunSqlSQLite)->Apply(rowCounts);
BENCHMARK(BM_Sqlite3Export)->Apply(rowCounts);
BENCHMARK(BM_RunSqlPostgreSQL)->Apply(rowCounts);
BENCHMARK(BM_PsqlExport)->Apply(rowCounts);

}  // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(argc, argv,
                                {{"BM_RunSqlSQLite", "BM_Sqlite3Export"}, {"BM_RunSqlPostgreSQL", "BM_PsqlExport"}});
}

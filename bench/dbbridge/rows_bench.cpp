// Rows per second that RunSql writes into the query result file, beside the
// databases' own command-line exports of the same query (sqlite3 with a tab
// separator, psql -A with a tab separator). PostgreSQL runs when the test
// environment names a server (scripts/test's variables).
#include "platform/testing.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using platform::testing::Dialect;
using platform::testing::TempRoot;
using platform::testing::TestDatabase;

constexpr int kMaxRows = 100000;

struct Fixture {
    TempRoot root;
    std::unique_ptr<TestDatabase> db;
    std::int32_t connection = -1;
    std::string dbFile;  // SQLite
};

std::unique_ptr<Fixture> makeFixture(Dialect d)
{
    auto f = std::make_unique<Fixture>();
    if (d == Dialect::PostgreSQL) {
        std::string reason;
        f->db = TestDatabase::postgres(f->root, &reason);
        if (!f->db) return nullptr;
        f->db->exec("CREATE TABLE bench (code varchar(16), name varchar(40), qty numeric(12,3))");
        f->db->exec("INSERT INTO bench SELECT 'C' || g, '品名' || g, g / 8.0 FROM generate_series(1, " +
                    std::to_string(kMaxRows) + ") g");
    } else {
        f->db = TestDatabase::sqlite(f->root);
        f->dbFile = (f->root.dat() / (f->db->dsn() + ".db")).string();
        f->db->exec("CREATE TABLE bench (code varchar(16), name varchar(40), qty numeric(12,3))");
        f->db->exec("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < " +
                    std::to_string(kMaxRows) + ") INSERT INTO bench SELECT 'C' || n, '品名' || n, n / 8.0 FROM g");
    }
    frame::program().paths = frame::RootPaths::fromProgramFolder(f->root.exe());
    f->connection = frame::OpenDb(f->db->dsn(), "", "");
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
    const std::string out = (f->root.tmp() / "SQLTemp.txt").string();
    for (auto _ : state) {
        std::int32_t n = frame::RunSql(f->connection, query(state.range(0)), {}, out, frame::kResultFile);
        if (n != state.range(0)) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void command(benchmark::State& state, Dialect d)
{
    Fixture* f = fixture(d);
    if (!f) {
        state.SkipWithError("no database for this dialect");
        return;
    }
    const std::string out = (f->root.tmp() / "export.txt").string();
    const std::string cmd = d == Dialect::SQLite ? "sqlite3 -separator \"$(printf '\\t')\" '" + f->dbFile + "' '" +
                                                       query(state.range(0)) + "' > '" + out + "'"
                                                 : "psql -q -A -F \"$(printf '\\t')\" -d '" + f->db->dsn() + "' -c '" +
                                                       query(state.range(0)) + "' > '" + out + "'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("export command failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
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

BENCHMARK(BM_RunSqlSQLite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3Export)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunSqlPostgreSQL)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsqlExport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

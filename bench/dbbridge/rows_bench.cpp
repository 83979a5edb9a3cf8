// Rows per second that RunSql writes into the query result file (tab-
// separated, with the names line), beside the databases' own command-line
// exports of the same query (sqlite3 with a tab separator, psql -A with a
// tab separator), at 1 000, 10 000 and 100 000 rows of bench_table.h's
// table (a code, a Japanese name and a quantity a row, sorted by code).
// Beside them the same query read through the ODBC driver alone (bound
// columns, blocks of rows, nothing written): the floor the driver leaves
// the bridge, which tells the bridge's own share of a run from the
// driver's. PostgreSQL runs when the test environment names a server
// (scripts/test's variables). The benchmark and the tools it starts run on
// one core, the one it started on (the database server is not pinned);
// "cores" gives the machine's count.
// Goal: RunSql as fast per row as the database's tool, read from 1 000 to
// 100 000 rows so that the tools' start-up drops out: the "goal" lines.
#include "bench_table.h"
#include "ratio_reporter.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// The query through the driver alone: its rows fetched into bound buffers a
// block at a time (as the bridge binds them), nothing converted or written.
void driverOnly(benchmark::State& state, Dialect d)
{
    Fixture* f = fixture(d);
    if (!f) {
        state.SkipWithError("no database for this dialect");
        return;
    }
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const std::string dsn = f->table->db->dsn();
    if (!SQL_SUCCEEDED(SQLConnect(dbc, (SQLCHAR*)dsn.c_str(), SQL_NTS, nullptr, 0, nullptr, 0))) {
        state.SkipWithError("the driver did not connect");
    } else {
        constexpr SQLULEN kBlock = 1024;
        constexpr SQLLEN kRoom[] = {72, 168, 64};  // the bridge's rooms for the three columns
        std::vector<std::vector<char>> values;
        for (SQLLEN room : kRoom) values.emplace_back(static_cast<std::size_t>(room) * kBlock);
        std::vector<SQLLEN> indicators(std::size(kRoom) * kBlock);
        const std::string sql = query(state.range(0));
        for (auto _ : state) {
            SQLHSTMT st = SQL_NULL_HSTMT;
            SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
            SQLULEN fetched = 0;
            SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
            SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kBlock), 0);
            SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
            std::int64_t rows = 0;
            if (SQL_SUCCEEDED(SQLExecDirect(st, (SQLCHAR*)sql.c_str(), SQL_NTS))) {
                for (std::size_t c = 0; c < std::size(kRoom); ++c)
                    SQLBindCol(st, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, values[c].data(), kRoom[c],
                               &indicators[c * kBlock]);
                while (SQL_SUCCEEDED(SQLFetch(st)) && fetched > 0) rows += static_cast<std::int64_t>(fetched);
            }
            SQLFreeHandle(SQL_HANDLE_STMT, st);
            if (rows != state.range(0)) state.SkipWithError("wrong row count");
        }
        SQLDisconnect(dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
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
void BM_DriverOnlySQLite(benchmark::State& s)
{
    driverOnly(s, Dialect::SQLite);
}
void BM_RunSqlPostgreSQL(benchmark::State& s)
{
    runSql(s, Dialect::PostgreSQL);
}
void BM_PsqlExport(benchmark::State& s)
{
    command(s, Dialect::PostgreSQL);
}
void BM_DriverOnlyPostgreSQL(benchmark::State& s)
{
    driverOnly(s, Dialect::PostgreSQL);
}

void rowCounts(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_RunSqlSQLite)->Apply(rowCounts);
BENCHMARK(BM_Sqlite3Export)->Apply(rowCounts);
BENCHMARK(BM_DriverOnlySQLite)->Apply(rowCounts);
BENCHMARK(BM_RunSqlPostgreSQL)->Apply(rowCounts);
BENCHMARK(BM_PsqlExport)->Apply(rowCounts);
BENCHMARK(BM_DriverOnlyPostgreSQL)->Apply(rowCounts);

}  // namespace

int main(int argc, char** argv)
{
    // One core for the benchmark and the tools it starts, so that neither
    // side gets more processors than the other.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ::sched_setaffinity(0, sizeof one, &one);
    benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    constexpr double kGoalSpeed = 1.0;
    return bench::runWithRatios(argc, argv,
                                {{"BM_RunSqlSQLite", "BM_Sqlite3Export", kGoalSpeed, bench::kBenchRows},
                                 {"BM_RunSqlSQLite", "BM_DriverOnlySQLite"},
                                 {"BM_RunSqlPostgreSQL", "BM_PsqlExport", kGoalSpeed, bench::kBenchRows},
                                 {"BM_RunSqlPostgreSQL", "BM_DriverOnlyPostgreSQL"}});
}

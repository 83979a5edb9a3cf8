// The stock data class at the size of a plant's store: the inquiry listing
// over 100 000 stock rows of 20 000 items and the stock send of those rows,
// each beside the very same statement run by the database's own
// command-line export (sqlite3, psql -A), and UpdDetail bookings per
// second. PostgreSQL runs when the test environment names a server.
// No goal of its own: it shows what the stock class weighs in the inquiry
// screen of bench_stock_screens. One core for the benchmark's thread (SQLite
// inside it; PostgreSQL's server works beside it).
#include "platform/testing.h"
#include "platform/text.h"
#include "stock_data.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/stock/total.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using platform::testing::Dialect;
using stockdata::kItems;
using stockdata::kLotsPerItem;

struct Fixture {
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
    std::string dbFile;  // SQLite only
    std::int32_t connection = -1;
    std::string listingSql, sendSql;  // as the class runs them, values in place
};

void use(Dialect d, const Fixture& f)
{
    frame::program().DbDialect = static_cast<std::int16_t>(d == Dialect::PostgreSQL ? 1 : 0);
    frame::program().DbConnection = f.connection;
    frame::program().paths = frame::RootPaths::fromProgramFolder(f.root.exe());
}

// The statement an operation runs, caught from the error log of a run
// against the database with the named table renamed away; its bound values
// here are all empty texts.
template <class Run>
std::string statementOf(const Fixture& f, const std::string& table, Run run)
{
    std::string caught;
    frame::SetLogSink([&](const std::string&, const std::string& text) {
        const std::string t = platform::text::utf8(text);
        const std::size_t b = t.find("SQL=[");
        if (b != std::string::npos) caught = t.substr(b + 5, t.size() - b - 6);
        return 0;
    });
    f.db->exec("ALTER TABLE " + table + " RENAME TO away");
    run();
    f.db->exec("ALTER TABLE away RENAME TO " + table);
    frame::SetLogSink({});
    std::string sql;
    for (char c : caught) sql += c == '?' ? std::string("''") : std::string(1, c);
    return sql;
}

std::unique_ptr<Fixture> makeFixture(Dialect d)
{
    auto f = std::make_unique<Fixture>();
    f->db = stockdata::filledStore(f->root, d);
    if (!f->db) return nullptr;
    if (d == Dialect::SQLite) f->dbFile = (f->root.dat() / (f->db->dsn() + ".db")).string();
    f->connection = frame::OpenDb(f->db->dsn(), "", "");
    if (f->connection < 0) return nullptr;
    use(d, *f);
    f->listingSql = statementOf(*f, "t_supply", [] {
        stock::Cls_Total t;
        std::int16_t op = 0;
        std::int32_t type = 0;
        t.GetDatListInstock(op, type, 0);
    });
    f->sendSql = statementOf(*f, "t_dept", [] {
        stock::Cls_Total t;
        std::int16_t lotnoE = 0;
        t.GetDataForExport(lotnoE);
    });
    return f;
}

Fixture* fixture(Dialect d)
{
    static std::unique_ptr<Fixture> sqlite = makeFixture(Dialect::SQLite);
    static std::unique_ptr<Fixture> pg = makeFixture(Dialect::PostgreSQL);
    Fixture* f = d == Dialect::PostgreSQL ? pg.get() : sqlite.get();
    if (f) use(d, *f);
    return f;
}

using Operation = std::int32_t (*)(stock::Cls_Total&);

void throughTheClass(benchmark::State& state, Dialect d, std::int32_t rows, Operation run)
{
    Fixture* f = fixture(d);
    if (!f) return state.SkipWithError("no database for this dialect");
    stock::Cls_Total total;
    for (auto _ : state)
        if (run(total) != rows) state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * rows);
}

void byTheCommand(benchmark::State& state, Dialect d, std::int32_t rows, std::string Fixture::*sql)
{
    Fixture* f = fixture(d);
    if (!f) return state.SkipWithError("no database for this dialect");
    const std::string out = (f->root.tmp() / "export.txt").string();
    const std::string script = (f->root.tmp() / "query.sql").string();
    platform::testing::writeFile(script, f->*sql + ";\n");
    const std::string cmd =
        d == Dialect::SQLite
            ? "sqlite3 -separator \"$(printf '\\t')\" '" + f->dbFile + "' < '" + script + "' > '" + out + "'"
            : "psql -q -A -F \"$(printf '\\t')\" -d '" + f->db->dsn() + "' -f '" + script + "' > '" + out + "'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("export command failed");
    state.SetItemsProcessed(state.iterations() * rows);
}

std::int32_t listing(stock::Cls_Total& t)
{
    std::int16_t op = 0;
    std::int32_t type = 0;
    return t.GetDatListInstock(op, type, 0);
}
std::int32_t send(stock::Cls_Total& t)
{
    std::int16_t lotnoE = 0;
    return t.GetDataForExport(lotnoE);
}

void bookings(benchmark::State& state, Dialect d)
{
    Fixture* f = fixture(d);
    if (!f) return state.SkipWithError("no database for this dialect");
    stock::Cls_Total t;
    t.Stock_No = "01";
    t.MatType = "T";
    std::int64_t i = 0;
    for (auto _ : state) {
        char code[16];
        std::snprintf(code, sizeof code, "P%06lld", static_cast<long long>(i % kItems + 1));
        t.MatCode = code;
        t.CellNo = "C" + std::to_string(i % kItems + 1);
        t.LotNo = "L" + std::to_string(i % kLotsPerItem);
        t.RealNum = std::to_string(i % 9 + 1);
        std::int16_t del = 0;
        if (!t.UpdDetail(del).empty()) state.SkipWithError("booking failed");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

constexpr std::int32_t kStockRows = kItems * kLotsPerItem;

BENCHMARK_CAPTURE(throughTheClass, ListingSQLite, Dialect::SQLite, kItems, listing)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(byTheCommand, ListingSqlite3, Dialect::SQLite, kItems, &Fixture::listingSql)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(throughTheClass, ListingPostgreSQL, Dialect::PostgreSQL, kItems, listing)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(byTheCommand, ListingPsql, Dialect::PostgreSQL, kItems, &Fixture::listingSql)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(throughTheClass, SendSQLite, Dialect::SQLite, kStockRows, send)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(byTheCommand, SendSqlite3, Dialect::SQLite, kStockRows, &Fixture::sendSql)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(throughTheClass, SendPostgreSQL, Dialect::PostgreSQL, kStockRows, send)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(byTheCommand, SendPsql, Dialect::PostgreSQL, kStockRows, &Fixture::sendSql)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(bookings, UpdDetailSQLite, Dialect::SQLite)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(bookings, UpdDetailPostgreSQL, Dialect::PostgreSQL)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

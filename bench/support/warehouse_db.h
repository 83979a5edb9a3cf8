// The database of a warehouse benchmark: one per dialect, made and filled
// once per program, connected as the program's connection. PostgreSQL is
// there when the test environment names a server (scripts/test's
// variables).
// No figure of its own: the benchmarks that include it print their goal.
#pragma once

#include "platform/testing.h"
#include "platform/text.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace bench_db {

// The numbers 1 to n as rows of n(i), a recursive select the same on both
// databases, for statements that make n rows at once.
inline std::string numbers(int n)
{
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(n) + ") ";
}

using platform::testing::Dialect;
using platform::testing::TestDatabase;

struct Fixture {
    platform::testing::TempRoot root;
    std::unique_ptr<TestDatabase> db;
    std::int32_t connection = -1;
    std::string dbFile;  // SQLite's file, for the command-line tools beside us
};

// Fills a fresh database with what the benchmarks of one program need.
using Fill = void (*)(TestDatabase&);

inline std::unique_ptr<Fixture> makeFixture(Dialect d, Fill fill)
{
    auto f = std::make_unique<Fixture>();
    if (d == Dialect::PostgreSQL) {
        std::string reason;
        f->db = TestDatabase::postgres(f->root, &reason);
        if (!f->db) return nullptr;
    } else {
        f->db = TestDatabase::sqlite(f->root);
        f->dbFile = (f->root.dat() / (f->db->dsn() + ".db")).string();
    }
    fill(*f->db);
    return f;
}

// The dialect's database as fill makes it, made on first use and kept for
// the program's run, with the program's state pointed at it; nullptr when
// there is none.
inline Fixture* fixture(Dialect d, Fill fill)
{
    static std::map<std::pair<Fill, Dialect>, std::unique_ptr<Fixture>> made;
    const auto key = std::pair{fill, d};
    if (made.find(key) == made.end()) made[key] = makeFixture(d, fill);
    Fixture* f = made[key].get();
    if (!f) return nullptr;
    frame::program().paths = frame::RootPaths::fromProgramFolder(f->root.exe());
    frame::program().DbDialect = static_cast<std::int16_t>(f->db->dbType());
    if (f->connection < 0) f->connection = frame::OpenDb(f->db->dsn(), "", "");
    frame::program().DbConnection = f->connection;
    return f->connection < 0 ? nullptr : f;
}

// The fixture's KSB.ini written from text (UTF-8, stored as CP932 the way
// the suite keeps it) and read again by the program's settings.
inline void writeSettings(const Fixture& f, const std::string& text)
{
    std::ofstream(f.root.ini() / "KSB.ini", std::ios::binary) << platform::text::cp932(text);
    frame::program().settings.load(frame::program().paths.settingsFile);
}

// The same for a benchmark, which is skipped with a word when the dialect
// has no database.
inline Fixture* fixtureOrSkip(benchmark::State& state, Dialect d, Fill fill)
{
    Fixture* f = fixture(d, fill);
    if (!f) state.SkipWithError("no database for this dialect");
    return f;
}

// Registers body (a benchmark taking the state, the dialect and args) on
// each database, as BM_<name>SQLite and BM_<name>PostgreSQL, in
// milliseconds of real time: the database works beside us, in another
// process. Call it for a namespace-scope constant.
template <class... Args>
bool onBothDatabases(const std::string& name, void (*body)(benchmark::State&, Dialect, Args...), Args... args)
{
    for (const auto& [d, suffix] : {std::pair{Dialect::SQLite, "SQLite"}, std::pair{Dialect::PostgreSQL, "PostgreSQL"}})
        benchmark::RegisterBenchmark(("BM_" + name + suffix).c_str(),
                                     [=](benchmark::State& state) { body(state, d, args...); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}

// The parts warehouse 01 (a flat shelf, mixing by lot, called in by cell)
// and its lot-kept part P000002 at cell A1, which the goods-out result and
// urgent benchmarks book.
inline void addLotPartWarehouse(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, fifoflag, callout) VALUES ('01', "
        "'部品倉庫', '2', '0', '1', '0', '0', '11')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag) VALUES ('P000002', '', "
        "'lot part', '01', 'A1', '1', '0')");
}

}  // namespace bench_db

// The database of a goods-in benchmark: one per dialect, made and filled
// once, connected as the program's connection. PostgreSQL is there when
// the test environment names a server (scripts/test's variables).
#pragma once

#include "platform/testing.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <functional>
#include <memory>
#include <string>

namespace goodsin_bench {

using platform::testing::Dialect;
using platform::testing::TestDatabase;

struct Fixture {
    platform::testing::TempRoot root;
    std::unique_ptr<TestDatabase> db;
    std::int32_t connection = -1;
};

inline std::unique_ptr<Fixture> makeFixture(Dialect d, const std::function<void(TestDatabase&)>& fill)
{
    auto f = std::make_unique<Fixture>();
    if (d == Dialect::PostgreSQL) {
        std::string reason;
        f->db = TestDatabase::postgres(f->root, &reason);
        if (!f->db) return nullptr;
    } else {
        f->db = TestDatabase::sqlite(f->root);
    }
    fill(*f->db);
    return f;
}

// The dialect's database, filled by fill on first use; nullptr when there
// is none.
inline Fixture* fixture(Dialect d, const std::function<void(TestDatabase&)>& fill)
{
    static std::unique_ptr<Fixture> sqlite = makeFixture(Dialect::SQLite, fill);
    static std::unique_ptr<Fixture> pg = makeFixture(Dialect::PostgreSQL, fill);
    Fixture* f = d == Dialect::PostgreSQL ? pg.get() : sqlite.get();
    if (!f) return nullptr;
    frame::program().paths = frame::RootPaths::fromProgramFolder(f->root.exe());
    frame::program().DbDialect = static_cast<std::int16_t>(f->db->dbType());
    if (f->connection < 0) f->connection = frame::OpenDb(f->db->dsn(), "", "");
    frame::program().DbConnection = f->connection;
    return f->connection < 0 ? nullptr : f;
}

}  // namespace goodsin_bench

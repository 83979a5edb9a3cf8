// The table both bridge benchmarks read: 100 000 rows of a code, a Japanese
// name and a quantity, in a fresh SQLite or PostgreSQL test database.
// No figure of its own: the benchmarks that include it print their goal.
#pragma once

#include "platform/testing.h"

#include <memory>
#include <string>

namespace bench {

using platform::testing::Dialect;

constexpr int kBenchRows = 100000;

struct BenchTable {
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
    std::string dbFile;  // SQLite only
};

// Empty when the dialect's server is not available (PostgreSQL runs when
// the test environment names one, as scripts/test does).
inline std::unique_ptr<BenchTable> makeBenchTable(Dialect d)
{
    auto t = std::make_unique<BenchTable>();
    const std::string rows = std::to_string(kBenchRows);
    if (d == Dialect::PostgreSQL) {
        std::string reason;
        t->db = platform::testing::TestDatabase::postgres(t->root, &reason);
        if (!t->db) return nullptr;
        t->db->exec("CREATE TABLE bench (code varchar(16), name varchar(40), qty numeric(12,3))");
        t->db->exec("INSERT INTO bench SELECT 'C' || g, '品名' || g, g / 8.0 FROM generate_series(1, " + rows + ") g");
    } else {
        t->db = platform::testing::TestDatabase::sqlite(t->root);
        t->dbFile = (t->root.dat() / (t->db->dsn() + ".db")).string();
        t->db->exec("CREATE TABLE bench (code varchar(16), name varchar(40), qty numeric(12,3))");
        t->db->exec("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < " + rows +
                    ") INSERT INTO bench SELECT 'C' || n, '品名' || n, n / 8.0 FROM g");
    }
    return t;
}

}  // namespace bench

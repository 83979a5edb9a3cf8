// The two dialects' table definitions are written by hand side by side; this
// test creates both and compares every table column by column (name, order,
// declared kind and width), so that they cannot drift apart.
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace platform::testing;

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// SQLite keeps the declared type as written: "varchar(32)", "numeric(8,2)",
// "integer", "timestamp", "double precision", "blob".
std::string sqliteKind(const std::string& declared)
{
    std::string t = lower(declared);
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    if (t == "blob") return "binary";
    if (t == "doubleprecision") return "double";
    return t;
}

// PostgreSQL answers through information_schema.
std::string postgresKind(const std::vector<std::string>& c)
{
    const std::string& type = c[0];
    if (type == "character varying") return "varchar(" + c[1] + ")";
    if (type == "numeric") return "numeric(" + c[2] + "," + c[3] + ")";
    if (type == "timestamp without time zone") return "timestamp";
    if (type == "double precision") return "double";
    if (type == "bytea") return "binary";
    return type;
}

std::vector<std::string> sqliteColumns(const TestDatabase& db)
{
    std::vector<std::string> out;
    for (const auto& r : db.query("SELECT m.name, p.name, p.type FROM sqlite_master m JOIN pragma_table_info(m.name) p "
                                  "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid"))
        out.push_back(r[0] + "." + r[1] + " " + sqliteKind(r[2]));
    return out;
}

std::vector<std::string> postgresColumns(const TestDatabase& db)
{
    std::vector<std::string> out;
    for (const auto& r : db.query("SELECT table_name, column_name, data_type, character_maximum_length, "
                                  "numeric_precision, numeric_scale FROM information_schema.columns "
                                  "WHERE table_schema = 'public' ORDER BY table_name, ordinal_position"))
        out.push_back(r[0] + "." + r[1] + " " + postgresKind({r[2], r[3], r[4], r[5]}));
    return out;
}

TEST(Schema, BothDialectsDeclareTheSameColumnsInTheSameOrderAndWidths)
{
    TempRoot root;
    PG_TEST_OR_SKIP(pg, root);
    auto lite = TestDatabase::sqlite(root);
    const auto fileColumns = sqliteColumns(*lite);
    ASSERT_GT(fileColumns.size(), 100u);
    EXPECT_EQ(fileColumns, postgresColumns(*pg));
}

// The cell defaults are what lets a cell row written with its key and usage
// alone equal one written whole.
void expectNewCellDefaults(const TestDatabase& db)
{
    db.exec("INSERT INTO t_total (stock_no, cellno, mixno, usage) VALUES ('01', '010111', '1', '0')");
    auto row = db.query(
        "SELECT item_code, item_type, realnum + innum + outnum + oldnum + calnum, "
        "CASE WHEN coalesce(firstindate, lastindate, lastoutdate, checkdate, updatedate) IS NULL THEN 'null' END, "
        "memo1 || memo2 || memo3 || memo4, usage FROM t_total");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(std::stod(row[0][2]), 0.0);
    row[0][2] = "0";
    EXPECT_EQ(row[0], (std::vector<std::string>{"", "", "0", "null", "", "0"}));
}

// A server database made when a production order number held 12
// characters takes the terminals' longer numbers once the schema is
// applied to it again.
TEST(Schema, AnOlderServerDatabaseGetsTheWiderProductionOrderNumber)
{
    TempRoot root;
    PG_TEST_OR_SKIP(pg, root);
    pg->exec("ALTER TABLE t_product ALTER COLUMN orderno TYPE varchar(12)");
    pg->exec("INSERT INTO t_product (orderno, indexno, product_code) VALUES ('HT1228PROD', 1, 'PROD')");
    applySchema(*pg);
    pg->exec("INSERT INTO t_product (orderno, indexno, product_code) VALUES ('HT1228LONGPROD', 1, 'LONGPRODUCT1')");
    const auto rows = pg->query("SELECT orderno FROM t_product ORDER BY orderno");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "HT1228LONGPROD");
    EXPECT_EQ(rows[1][0], "HT1228PROD");
}

TEST(Schema, ACellWrittenByItsKeyTakesTheDefaultsOfANewCell)
{
    TempRoot root;
    expectNewCellDefaults(*TestDatabase::sqlite(root));
    PG_TEST_OR_SKIP(pg, root);
    expectNewCellDefaults(*pg);
}

}  // namespace

// The widths the writes are checked against are the widths of the tables
// the schema makes: every text column of both databases, as each reports it.
#include "warehouse/records/record.h"

#include "platform/testing.h"

#include <gtest/gtest.h>

namespace records {
namespace {

using namespace platform::testing;

// table, column and declared width of every varchar column.
void expectEveryTextColumnsWidth(const std::vector<std::vector<std::string>>& columns)
{
    ASSERT_GT(columns.size(), 300u);
    for (const auto& c : columns) EXPECT_EQ(ColumnBytes(c[0], c[1]), std::stoul(c[2])) << c[0] << "." << c[1];
}

TEST(ColumnWidths, AreTheWidthsTheSchemaMakes)
{
    TempRoot root;
    auto lite = TestDatabase::sqlite(root);
    std::vector<std::vector<std::string>> columns;
    for (const auto& r :
         lite->query("SELECT m.name, p.name, p.type FROM sqlite_master m JOIN pragma_table_info(m.name) "
                     "p WHERE m.type = 'table' AND lower(p.type) LIKE 'varchar(%'"))
        columns.push_back({r[0], r[1], r[2].substr(8, r[2].size() - 9)});
    expectEveryTextColumnsWidth(columns);
    EXPECT_EQ(ColumnBytes("t_detail", "realnum"), 0u) << "a number has no text width";
    EXPECT_EQ(ColumnBytes("t_detail", "nosuch"), 0u);
    PG_TEST_OR_SKIP(pg, root);
    expectEveryTextColumnsWidth(
        pg->query("SELECT table_name, column_name, character_maximum_length FROM "
                  "information_schema.columns WHERE table_schema = 'public' AND "
                  "data_type = 'character varying'"));
}

}  // namespace
}  // namespace records

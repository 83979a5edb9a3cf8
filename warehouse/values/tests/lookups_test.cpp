// Master look-ups on both databases.
#include "warehouse/values/lookups.h"
#include "values_fixture.h"
#include "warehouse/frame/database.h"

namespace values {
namespace {

using platform::testing::Dialect;

// Each test runs once per database, as both have to give the same results.
class Lookups : public ::testing::TestWithParam<Dialect> {
protected:
    void SetUp() override
    {
        if (GetParam() == Dialect::PostgreSQL) {
            PG_TEST_OR_SKIP(pg, env.root);
            db = std::move(pg);
        } else {
            db = platform::testing::TestDatabase::sqlite(env.root);
        }
        db->exec("INSERT INTO t_supply (code, name) VALUES ('A01','仕入A'),('B02','仕入B')");
        db->exec("INSERT INTO t_dest (code, name) VALUES ('A01','出庫A')");
        // Two units share a name and the higher code goes in first, so a result of "01" depends on
        // the sorting and not on the insert order.
        db->exec("INSERT INTO t_unit (code, name) VALUES ('02','箱'),('01','箱'),('03','個')");
        frame::program().DbDialect = static_cast<std::int16_t>(db->dbType());
        frame::InstallBridgeMessages();
        frame::program().DbConnection = frame::OpenDb(db->dsn(), "", "");
        // 0 is a valid connection number; only negative ones mean failure.
        ASSERT_GE(frame::program().DbConnection, 0);
    }
    void TearDown() override
    {
        frame::CloseDb();
        // program() outlives the test, so the closed connection's number must not stay in it.
        frame::program().DbConnection = -1;
    }
    testing::KitEnv env;
    // Declared after env and so destroyed before it, as the database is created under env.root.
    std::unique_ptr<platform::testing::TestDatabase> db;
};

TEST_P(Lookups, SuppliersAndDestinationsInOneList)
{
    EXPECT_EQ(QueryCodeList(kSupplyAndDestList), 3);
    const auto lines = frame::QueryResultLines(frame::program().paths.queryResultFile);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(frame::NthField(lines[0], 1, "\t"), "A01");
    EXPECT_EQ(frame::NthField(lines[1], 1, "\t"), "B02");
    // The "~" keeps destination A01 apart from the supplier with the same code.
    EXPECT_EQ(frame::NthField(lines[2], 1, "\t"), "~A01");
    EXPECT_EQ(frame::NthField(lines[2], 2, "\t"), "出庫A");
}

TEST_P(Lookups, UnitByCodeOrByName)
{
    EXPECT_EQ(UnitCodeOf("03"), "03");
    EXPECT_EQ(UnitCodeOf("箱"), "01");
    EXPECT_EQ(UnitCodeOf("袋"), "");
}

TEST_P(Lookups, AFailedListIsNotAnEmptyOne)
{
    db->exec("DROP TABLE t_class");
    // Without its table the query fails and gives -1, where a table without rows would give 0.
    EXPECT_EQ(QueryCodeList(kClassList), -1);
    EXPECT_EQ(env.boxes.shown().size(), 1u);
}

TEST_P(Lookups, UnknownKindIsReported)
{
    // 5 exists only as a combo index; its row has kNone as list kind, so this ends in the report
    // and 0.
    EXPECT_EQ(QueryCodeList(5), 0);
    EXPECT_EQ(env.boxes.shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Both, Lookups, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         [](const auto& i) { return i.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite"; });

}  // namespace
}  // namespace values

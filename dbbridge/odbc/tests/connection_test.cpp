// Work as one transaction on SQLite and PostgreSQL: a unit whose second
// statement fails leaves nothing of its first.
#include "dbbridge/odbc_connection.h"

#include "platform/testing.h"

#include <gtest/gtest.h>

namespace dbbridge::odbc {
namespace {

using platform::testing::TestDatabase;

class UnitsOfWork : public testing::TestWithParam<platform::testing::Dialect> {
protected:
    void SetUp() override
    {
        if (GetParam() == platform::testing::Dialect::SQLite) {
            db = TestDatabase::sqlite(root);
        } else {
            std::string reason;
            db = TestDatabase::postgres(root, &reason);
            if (!db) {
                if (TestDatabase::postgresRequired()) FAIL() << reason;
                GTEST_SKIP() << reason;
            }
        }
        db->exec("CREATE TABLE probe (id integer PRIMARY KEY, qty numeric(12,3))");
        std::string error;
        connection = Connection::open({db->dsn(), "", "", {}}, &error);
        ASSERT_TRUE(connection) << error;
    }

    static WorkOutcome insert(Connection& c, int id, const char* qty)
    {
        Statement s(c.env(), c.dbc(), "insert");
        // The quantity as a numeric value: PostgreSQL refuses numeric = varchar.
        if (!s.run("INSERT INTO probe (id, qty) VALUES (CAST(? AS integer), CAST(? AS numeric(12,3)))",
                   {std::to_string(id), std::string(qty)}))
            return WorkOutcome::failed(s);
        return {};
    }
    std::vector<std::vector<std::string>> rows() const { return db->query("SELECT id FROM probe ORDER BY id"); }

    platform::testing::TempRoot root;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Connection> connection;
};

TEST_P(UnitsOfWork, WorkThatEndsWellIsCommitted)
{
    TransactionReport r = connection->transaction([](Connection& c) {
        WorkOutcome o = insert(c, 1, "1.5");
        return o.ok ? insert(c, 2, "2.25") : o;
    });
    EXPECT_EQ(r.result, TransactionResult::Committed);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
    EXPECT_EQ(connection->dbms(), GetParam() == platform::testing::Dialect::SQLite ? Dbms::SQLite : Dbms::PostgreSQL);
}

TEST_P(UnitsOfWork, ASecondStatementThatFailsLeavesNothingOfTheFirst)
{
    TransactionReport r = connection->transaction([](Connection& c) {
        WorkOutcome o = insert(c, 1, "1");
        return o.ok ? insert(c, 1, "2") : o;  // the same key again
    });
    EXPECT_EQ(r.result, TransactionResult::RolledBack);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_FALSE(r.last.ok);
    EXPECT_FALSE(r.last.sqlState.empty());
    EXPECT_FALSE(r.atCommit) << "nothing was committed: the work may run again";
    EXPECT_TRUE(rows().empty());
    // The connection goes on with the next unit.
    EXPECT_EQ(connection->transaction([](Connection& c) { return insert(c, 3, "0"); }).result,
              TransactionResult::Committed);
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"3"}}));
}

TEST_P(UnitsOfWork, ASerialisationFailureRunsTheWorkAgain)
{
    int tries = 0;
    TransactionReport r = connection->transaction([&](Connection& c) {
        WorkOutcome o = insert(c, 10 + tries, "1");
        if (++tries < 3) return WorkOutcome{false, "40001", "could not serialize access"};
        return o;
    });
    EXPECT_EQ(r.result, TransactionResult::Committed);
    EXPECT_EQ(r.attempts, 3);
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"12"}}));  // the first two rolled back
}

TEST_P(UnitsOfWork, SerialisationFailuresStopAfterFiveTries)
{
    TransactionReport r = connection->transaction([](Connection&) { return WorkOutcome{false, "40001", "again"}; });
    EXPECT_EQ(r.result, TransactionResult::RolledBack);
    EXPECT_EQ(r.attempts, 5);
}

TEST_P(UnitsOfWork, WorkThatThrowsIsRolledBack)
{
    EXPECT_THROW(connection->transaction([](Connection& c) -> WorkOutcome {
        if (!insert(c, 1, "1").ok) return {false, "", "insert"};
        throw BridgeError("a value the driver could not give");
    }),
                 BridgeError);
    // The next unit starts afresh and keeps only its own row.
    EXPECT_EQ(connection->transaction([](Connection& c) { return insert(c, 2, "0"); }).result,
              TransactionResult::Committed);
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"2"}}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, UnitsOfWork,
                         testing::Values(platform::testing::Dialect::SQLite, platform::testing::Dialect::PostgreSQL),
                         [](const auto& info) {
                             return info.param == platform::testing::Dialect::SQLite ? "SQLite" : "PostgreSQL";
                         });

TEST(Connection, ADataSourceThatIsDownFailsWithTheDriversText)
{
    platform::testing::TempRoot root;
    auto db = TestDatabase::sqlite(root);  // writes the odbc.ini and exports it
    platform::testing::addDownPostgresDsn((root.ini() / "odbc.ini").string(), "Down");
    std::string error;
    Timeouts quick{2, 2};
    Connection::Step step = Connection::Step::Environment;
    EXPECT_FALSE(Connection::open({"Down", "u", "p", quick}, &error, &step));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(step, Connection::Step::Connect);
}

}  // namespace
}  // namespace dbbridge::odbc

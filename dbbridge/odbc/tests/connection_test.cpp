// Work as one transaction on SQLite and PostgreSQL: a unit whose second
// statement fails leaves nothing of its first.
#include "dbbridge/odbc_connection.h"

#include "platform/testing.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace dbbridge::odbc {
namespace {

using platform::testing::TestDatabase;

class UnitsOfWork : public testing::TestWithParam<platform::testing::Dialect> {
protected:
    void SetUp() override
    {
        TEST_DATABASE_OR_SKIP(db, GetParam(), root);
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

// A deadlock the server broke by rolling one side back is run again like
// a serialisation failure; any other failure is not.
TEST_P(UnitsOfWork, ADeadlockRunsTheWorkAgain)
{
    for (const auto& [state, attempts] : {std::pair{"40P01", 2}, std::pair{"23505", 1}}) {
        SCOPED_TRACE(state);
        int tries = 0;
        TransactionReport r = connection->transaction([&](Connection&) {
            return ++tries < 2 ? WorkOutcome{false, state, "refused"} : WorkOutcome{};
        });
        EXPECT_EQ(r.attempts, attempts);
        EXPECT_EQ(r.result, attempts == 2 ? TransactionResult::Committed : TransactionResult::RolledBack);
    }
}

// The isolation level the server runs the connection's transactions at,
// asked for and reported; the file database keeps its one level.
TEST_P(UnitsOfWork, TransactionsRunAtTheIsolationAskedFor)
{
    auto level = [&] {
        std::string shown;
        connection->transaction([&](Connection& c) {
            Statement s(c.env(), c.dbc(), "isolation");
            if (!s.run("SELECT current_setting('transaction_isolation')") || !s.fetch()) return WorkOutcome::failed(s);
            shown = s.utf8Value(1, 64).value_or("");
            return WorkOutcome{};
        });
        return shown;
    };
    const bool server = GetParam() == platform::testing::Dialect::PostgreSQL;
    EXPECT_EQ(connection->isolation(), Isolation::Serializable);
    if (server) {
        EXPECT_EQ(level(), "serializable");
    }
    std::string error;
    for (const auto& [isolation, shown] :
         {std::pair{Isolation::ReadCommitted, "read committed"}, std::pair{Isolation::Serializable, "serializable"}}) {
        ASSERT_TRUE(connection->isolate(isolation, &error)) << error;
        EXPECT_EQ(connection->isolation(), isolation);
        if (server) {
            EXPECT_EQ(level(), shown);
        }
    }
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

// A quantity bound as a number meets a numeric column exactly: no float
// between the text and the column, and no text compared with a number.
TEST_P(UnitsOfWork, DecimalParametersMeetANumericColumnExactly)
{
    db->exec("INSERT INTO probe (id, qty) VALUES (1, 1.5), (2, -2.25), (3, 123456789.125), (4, 0)");
    struct Case {
        const char* bound;
        const char* found;  // the id, "" for no row
    } cases[] = {
        {"1.5", "1"}, {"1.500", "1"}, {"1.4999", ""}, {"-2.25", "2"}, {"123456789.125", "3"}, {"0", "4"}, {"-0", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bound);
        Statement s(connection->env(), connection->dbc(), "select");
        ASSERT_TRUE(s.run("SELECT id FROM probe WHERE qty = ?", {Parameter::decimal(c.bound)})) << s.error();
        std::string found = s.fetch() ? s.utf8Value(1, 16).value_or("") : "";
        EXPECT_EQ(found, c.found);
    }
    // Where nothing around the marker is numeric, text would be taken for
    // an integer on PostgreSQL and refused.
    {
        Statement s(connection->env(), connection->dbc(), "select");
        ASSERT_TRUE(
            s.run("SELECT CASE WHEN COALESCE(?, 0) * 2 = 3 THEN 'yes' ELSE 'no' END", {Parameter::decimal("1.5")}))
            << s.error();
        ASSERT_TRUE(s.fetch());
        EXPECT_EQ(s.utf8Value(1, 8).value_or(""), "yes");
    }
    connection->transaction([](Connection& c) {
        Statement s(c.env(), c.dbc(), "update");
        if (!s.run("UPDATE probe SET qty = qty + ? WHERE id = ?", {Parameter::decimal("0.001"), "1"}))
            return WorkOutcome::failed(s);
        return WorkOutcome{};
    });
    EXPECT_EQ(db->query("SELECT id FROM probe WHERE qty = 1.501"), (std::vector<std::vector<std::string>>{{"1"}}));
}

TEST_P(UnitsOfWork, ANullDecimalBindsNull)
{
    Statement s(connection->env(), connection->dbc(), "insert");
    Parameter none = Parameter::decimal("");
    none.value.reset();
    ASSERT_TRUE(s.run("INSERT INTO probe (id, qty) VALUES (7, ?)", {none})) << s.error();
    connection->transaction([](Connection&) { return WorkOutcome{}; });
    EXPECT_EQ(db->query("SELECT id FROM probe WHERE qty IS NULL"), (std::vector<std::vector<std::string>>{{"7"}}));
}

TEST_P(UnitsOfWork, TextThatIsNoDecimalIsRefusedBeforeTheServerSeesIt)
{
    Statement s(connection->env(), connection->dbc(), "select");
    EXPECT_THROW(s.run("SELECT id FROM probe WHERE qty = ?", {Parameter::decimal("1.5; DROP TABLE probe")}),
                 BridgeError);
    EXPECT_NO_THROW(db->query("SELECT id FROM probe"));
}

// The driver leaves a failed statement's roll-back to the unit: the
// statements after it in the same unit are refused too (PostgreSQL: the
// transaction is aborted), instead of going on beside a statement the
// driver quietly undid, and the unit leaves nothing.
TEST_P(UnitsOfWork, StatementsAfterAFailedOneInTheUnitAreRefusedToo)
{
    bool afterwards = true;
    std::string state;
    TransactionReport r = connection->transaction([&](Connection& c) {
        WorkOutcome o = insert(c, 1, "1");
        if (!o.ok) return o;
        WorkOutcome failed = insert(c, 1, "2");  // the same key again
        EXPECT_FALSE(failed.ok);
        WorkOutcome next = insert(c, 2, "3");
        afterwards = next.ok;
        state = next.sqlState;
        return failed;
    });
    EXPECT_EQ(r.result, TransactionResult::RolledBack);
    EXPECT_TRUE(rows().empty());
    if (GetParam() == platform::testing::Dialect::PostgreSQL) {
        EXPECT_FALSE(afterwards);
        EXPECT_EQ(state, "25P02");  // in failed SQL transaction
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, UnitsOfWork,
                         testing::Values(platform::testing::Dialect::SQLite, platform::testing::Dialect::PostgreSQL),
                         [](const auto& info) {
                             return info.param == platform::testing::Dialect::SQLite ? "SQLite" : "PostgreSQL";
                         });

struct ShapeCase {
    const char* name;
    const char* text;
    bool decimal;
    std::uint16_t precision = 0, scale = 0;
};

class DecimalShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(DecimalShapes, DigitsAndPlacesOrNone)
{
    const ShapeCase& c = GetParam();
    std::optional<DecimalShape> shape = decimalShape(c.text);
    ASSERT_EQ(shape.has_value(), c.decimal);
    if (!shape) return;
    EXPECT_EQ(shape->precision, c.precision);
    EXPECT_EQ(shape->scale, c.scale);
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalShapes,
                         testing::Values(ShapeCase{"Whole", "7", true, 1, 0}, ShapeCase{"Places", "12.345", true, 5, 3},
                                         ShapeCase{"Negative", "-1.50", true, 3, 2}, ShapeCase{"Empty", "", false},
                                         ShapeCase{"SignOnly", "-", false},
                                         ShapeCase{"NoPlacesAfterPoint", "1.", false},
                                         ShapeCase{"NoWholePart", ".5", false}, ShapeCase{"Exponent", "1e5", false},
                                         ShapeCase{"Blank", " 1", false}, ShapeCase{"TwoPoints", "1.2.3", false}),
                         [](const auto& info) { return std::string(info.param.name); });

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

// The login's values go into the connection string as they are, in braces
// where a character would otherwise end or split them.
TEST(SourceConnectionString, ValuesThatWouldSplitTheStringGoInBraces)
{
    struct Case {
        const char *dsn, *uid, *pwd, *text;
    };
    const Case cases[] = {
        {"wms", "", "", "DSN=wms;Protocol=7.4-0"},
        {"wms", "floor", "secret", "DSN=wms;UID=floor;PWD=secret;Protocol=7.4-0"},
        {"wms", "floor", "a;b}c", "DSN=wms;UID=floor;PWD={a;b}}c};Protocol=7.4-0"},
        {"my source", "x=y", "{p}", "DSN={my source};UID={x=y};PWD={{p}}};Protocol=7.4-0"},
    };
    for (const Case& c : cases) EXPECT_EQ(sourceConnectionString(c.dsn, c.uid, c.pwd), c.text) << c.text;
}

// A login whose password holds the connection string's own characters
// logs in as that user, and a wrong password is refused.
TEST(Connection, APasswordWithSeparatorsLogsInAsItsUser)
{
    platform::testing::TempRoot root;
    PG_TEST_OR_SKIP(db, root);
    const std::string role = "wms_login_" + std::to_string(::getpid());
    const std::string password = "a;b}c={d} e";
    db->exec("DROP ROLE IF EXISTS " + role);
    db->exec("CREATE ROLE " + role + " LOGIN PASSWORD 'a;b}c={d} e'");
    std::string error;
    {
        auto c = Connection::open({db->dsn(), role, password, {}}, &error);
        ASSERT_TRUE(c) << error;
        Statement s(c->env(), c->dbc(), "user");
        ASSERT_TRUE(s.run("SELECT current_user")) << s.error();
        ASSERT_TRUE(s.fetch());
        EXPECT_EQ(s.value(1, 64), role);
    }
    EXPECT_FALSE(Connection::open({db->dsn(), role, password + "x", {}}, &error));
    db->exec("DROP ROLE " + role);
}

}  // namespace
}  // namespace dbbridge::odbc

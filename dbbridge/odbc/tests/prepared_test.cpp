// Statements a connection keeps prepared, on PostgreSQL and on a file
// database: each text with values is parsed once per connection, runs again
// with new values on the same handle, and reads the same rows a statement
// run afresh reads, also while the same text's last result is still being
// read and after its table changed.
#include "../prepared.h"
#include "dbbridge/odbc.h"

#include "platform/testing.h"

#include <sqlext.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dbbridge::odbc {
namespace {

class PreparedStatements : public ::testing::TestWithParam<platform::testing::Dialect> {
protected:
    void SetUp() override
    {
        if (GetParam() == platform::testing::Dialect::PostgreSQL) {
            PG_TEST_OR_SKIP(pg, root_);
            db_ = std::move(pg);
        } else {
            db_ = platform::testing::TestDatabase::sqlite(root_);
        }
        db_->exec("CREATE TABLE kept (k integer PRIMARY KEY, t varchar(10))");
        db_->exec("INSERT INTO kept VALUES (1, 'one'), (2, 'two'), (3, 'three')");
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocEnv(&env_)));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocConnect(env_, &dbc_)));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLConnect(dbc_, (SQLCHAR*)db_->dsn().c_str(), SQL_NTS, nullptr, 0, nullptr, 0)));
        ASSERT_TRUE(keepPreparedStatements(dbc_));
    }
    void TearDown() override
    {
        if (dbc_ == SQL_NULL_HDBC) return;
        dropPreparedStatements(dbc_);
        SQLDisconnect(dbc_);
        SQLFreeConnect(dbc_);
        SQLFreeEnv(env_);
    }

    // The first column of every row of a text run on this connection.
    std::vector<std::string> column(const std::string& sql, const Parameters& params = {})
    {
        Statement st(env_, dbc_, "no detail");
        EXPECT_TRUE(st.run(sql, params)) << st.error();
        std::vector<std::string> values;
        while (st.fetch()) values.push_back(st.value(1, 100).value_or("NULL"));
        return values;
    }
    // How many statements the server holds prepared for this session; a
    // file database has no such list (-1).
    int preparedOnTheServer()
    {
        if (GetParam() != platform::testing::Dialect::PostgreSQL) return -1;
        return std::stoi(column("SELECT count(*) FROM pg_prepared_statements").at(0));
    }
    bool onPostgres() const { return GetParam() == platform::testing::Dialect::PostgreSQL; }
    // The handle a text with values runs on.
    HSTMT handleOf(const std::string& sql, const Parameters& params)
    {
        Statement st(env_, dbc_, "no detail");
        EXPECT_TRUE(st.run(sql, params)) << st.error();
        return st.handle();
    }

    platform::testing::TempRoot root_;
    std::unique_ptr<platform::testing::TestDatabase> db_;
    HENV env_ = SQL_NULL_HENV;
    HDBC dbc_ = SQL_NULL_HDBC;
};

TEST_P(PreparedStatements, ATextRunAgainWithNewValuesIsPreparedOnceAndReadsItsOwnRows)
{
    const int before = preparedOnTheServer();
    const std::string select = "SELECT t FROM kept WHERE k = ?";
    const char* const names[] = {"one", "two", "three"};
    for (int round = 0; round < 2; ++round)
        for (int k : {1, 2, 3, 4}) {
            const std::vector<std::string> expected =
                k == 4 ? std::vector<std::string>{} : std::vector<std::string>{names[k - 1]};
            EXPECT_EQ(column(select, {Parameter::integer(k)}), expected) << k;
        }
    if (onPostgres()) {
        EXPECT_EQ(preparedOnTheServer(), before + 1);
    }
    // The same text with a value of another kind is a statement of its own
    // on PostgreSQL; a file database binds each value as it comes.
    EXPECT_EQ(column(select, {Parameter("2")}), std::vector<std::string>{"two"});
    if (onPostgres()) {
        EXPECT_EQ(preparedOnTheServer(), before + 2);
    }
    // One handle for every run of the text with values of the same kinds.
    EXPECT_EQ(handleOf(select, {Parameter::integer(1)}), handleOf(select, {Parameter::integer(3)}));
}

TEST_P(PreparedStatements, ValuesOfEveryKindRunOnAKeptHandle)
{
    // A file database takes the text as it is: casts of PostgreSQL's own
    // would be refused there.
    const std::string select = "SELECT t FROM kept WHERE k = ? AND ? > 0.5 AND ? < '2100-01-01 00:00:00'";
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(column(select, {Parameter::integer(3), Parameter::decimal("1.25"),
                                  Parameter::timestamp("2024-05-06 07:08:09")}),
                  std::vector<std::string>{"three"});
}

TEST_P(PreparedStatements, TheSameTextRunWhileItsLastResultIsReadRunsBeside)
{
    const std::string select = "SELECT t FROM kept WHERE k >= ? ORDER BY k";
    Statement outer(env_, dbc_, "no detail");
    ASSERT_TRUE(outer.run(select, {Parameter::integer(2)}));
    ASSERT_TRUE(outer.fetch());
    EXPECT_EQ(outer.value(1, 100), "two");
    // Inside the loop over the first result.
    EXPECT_EQ(column(select, {Parameter::integer(1)}), (std::vector<std::string>{"one", "two", "three"}));
    ASSERT_TRUE(outer.fetch());
    EXPECT_EQ(outer.value(1, 100), "three");
    EXPECT_FALSE(outer.fetch());
}

TEST_P(PreparedStatements, AChangedTableIsReadWithItsNewColumns)
{
    const std::string select = "SELECT * FROM kept WHERE k = ?";
    ASSERT_EQ(column(select, {Parameter::integer(1)}), std::vector<std::string>{"1"});
    // Changed on this connection, which SQLite's own description of a new
    // text follows at once (another connection's change it notices only
    // when a text runs, after its driver has described the columns).
    {
        Statement alter(env_, dbc_, "no detail");
        ASSERT_TRUE(alter.run("ALTER TABLE kept ADD COLUMN extra varchar(5) DEFAULT 'x'")) << alter.error();
    }
    for (int round = 0; round < 2; ++round) {
        Statement st(env_, dbc_, "no detail");
        ASSERT_TRUE(st.run(select, {Parameter::integer(1)})) << st.error();
        EXPECT_EQ(st.columnCount(), 3);
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value(3, 10), "x");
    }
}

TEST_P(PreparedStatements, ARefusedRunKeepsTheServersMessageAndTheTextRunsAgainAfter)
{
    const std::string insert = "INSERT INTO kept (k, t) VALUES (?, ?)";
    {
        Statement st(env_, dbc_, "no detail");
        EXPECT_FALSE(st.run(insert, {Parameter::integer(1), Parameter("again")}));
        EXPECT_NE(st.error().find(onPostgres() ? "kept_pkey" : "kept.k"), std::string::npos) << st.error();
    }
    {
        Statement st(env_, dbc_, "no detail");
        EXPECT_TRUE(st.run(insert, {Parameter::integer(9), Parameter("nine")})) << st.error();
    }
    EXPECT_EQ(column("SELECT t FROM kept WHERE k = ?", {Parameter::integer(9)}), std::vector<std::string>{"nine"});
}

TEST_P(PreparedStatements, BoundRowsOfAKeptHandleReadEveryRowAgain)
{
    const std::string select = "SELECT k, t FROM kept WHERE k >= ? ORDER BY k";
    for (int round = 0; round < 3; ++round) {
        Statement st(env_, dbc_, "no detail");
        ASSERT_TRUE(st.run(select, {Parameter::integer(1)}));
        BoundRow row(st, 100);
        std::string joined;
        while (row.fetch()) {
            std::string v;
            row.value(2, v);
            joined += v + ",";
        }
        EXPECT_EQ(joined, "one,two,three,") << round;
    }
}

TEST_P(PreparedStatements, ADroppedSetPreparesNothingMore)
{
    dropPreparedStatements(dbc_);
    const int before = preparedOnTheServer();
    EXPECT_EQ(column("SELECT t FROM kept WHERE k = ?", {Parameter::integer(3)}), std::vector<std::string>{"three"});
    EXPECT_EQ(preparedOnTheServer(), before);
}

// Where nothing beside a marker gives it a type, an integer still compares
// as a number: the file database takes digits bound as text for text.
TEST_P(PreparedStatements, AnIntegerComparesAsANumberWhereNothingBesideItsMarkerSaysSo)
{
    for (const std::string& select : {std::string("SELECT t FROM kept WHERE k + 0 = ?"),
                                      std::string("SELECT t FROM kept WHERE CAST(k AS integer) = ?")}) {
        EXPECT_EQ(column(select, {Parameter::integer(2)}), (std::vector<std::string>{"two"})) << select;
        EXPECT_EQ(column(select, {Parameter::integer(std::string("3"))}), (std::vector<std::string>{"three"}))
            << select;
        EXPECT_EQ(column(select, {Parameter(std::nullopt)}), (std::vector<std::string>{})) << "NULL matches nothing";
    }
    EXPECT_EQ(column("SELECT k FROM kept WHERE k = ? - 1", {Parameter::integer(-1 + 3)}),
              (std::vector<std::string>{"1"}));
    Statement st(env_, dbc_, "no detail");
    EXPECT_THROW(st.run("SELECT t FROM kept WHERE k = ?", {Parameter::integer(std::string("2x"))}), BridgeError);
}

INSTANTIATE_TEST_SUITE_P(Databases, PreparedStatements,
                         ::testing::Values(platform::testing::Dialect::SQLite, platform::testing::Dialect::PostgreSQL),
                         [](const auto& info) {
                             return info.param == platform::testing::Dialect::SQLite ? "SQLite" : "PostgreSQL";
                         });

// The text as it is prepared: markers outside quotes carry their value's
// type; anything the scan cannot be sure of runs afresh.
TEST(TypedText, MarkersOutsideQuotesCarryTheirValuesType)
{
    using K = Parameter::Kind;
    struct Case {
        const char* sql;
        std::vector<K> kinds;
        std::optional<std::string> typed;
    };
    const Case cases[] = {
        {"SELECT ? + ?", {K::Decimal, K::Integer}, "SELECT ?::numeric + ?::bigint"},
        {"UPDATE t SET d = ?, b = ?, s = ?",
         {K::Timestamp, K::Bytes, K::Text},
         "UPDATE t SET d = ?::timestamp, b = ?::bytea, s = ?"},
        {"SELECT '?', 'it''s ?', \"odd?name\" FROM t WHERE a = ?",
         {K::Decimal},
         "SELECT '?', 'it''s ?', \"odd?name\" FROM t WHERE a = ?::numeric"},
        {"SELECT ? -- a note?", {K::Text}, std::nullopt},
        {"SELECT /* ? */ ?", {K::Text}, std::nullopt},
        {"SELECT ?, ?", {K::Text}, std::nullopt},
        {"SELECT ?", {K::Text, K::Text}, std::nullopt},
        {"SELECT 'open ?", {K::Text}, std::nullopt},
    };
    for (const Case& c : cases) {
        Parameters params;
        for (K k : c.kinds) {
            params.emplace_back("1");
            params.back().kind = k;
        }
        EXPECT_EQ(prepared::typedText(c.sql, params), c.typed) << c.sql;
    }
}

// A statement refused on a kept handle hands the handle back for the next
// run of its text, which must see only its own values and its own rows:
// nothing of the refused values, nor of a result left half read, on both
// databases.
class AfterARefusal : public ::testing::TestWithParam<platform::testing::Dialect> {
protected:
    void SetUp() override
    {
        if (GetParam() == platform::testing::Dialect::PostgreSQL) {
            PG_TEST_OR_SKIP(pg, root_);
            db_ = std::move(pg);
        } else {
            db_ = platform::testing::TestDatabase::sqlite(root_);
        }
        db_->exec("CREATE TABLE refusing (k integer PRIMARY KEY, t varchar(10) NOT NULL)");
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocEnv(&env_)));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocConnect(env_, &dbc_)));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLConnect(dbc_, (SQLCHAR*)db_->dsn().c_str(), SQL_NTS, nullptr, 0, nullptr, 0)));
        keeps_ = keepPreparedStatements(dbc_);
        EXPECT_TRUE(keeps_);
    }
    void TearDown() override
    {
        if (dbc_ == SQL_NULL_HDBC) return;
        dropPreparedStatements(dbc_);
        SQLDisconnect(dbc_);
        SQLFreeConnect(dbc_);
        SQLFreeEnv(env_);
    }
    std::string rows()
    {
        Statement st(env_, dbc_, "no detail");
        EXPECT_TRUE(st.run("SELECT k, t FROM refusing WHERE k > ? ORDER BY k", {Parameter::integer(0)})) << st.error();
        std::string joined;
        while (st.fetch()) joined += st.value(1, 10).value_or("NULL") + "=" + st.value(2, 10).value_or("NULL") + ";";
        return joined;
    }

    platform::testing::TempRoot root_;
    std::unique_ptr<platform::testing::TestDatabase> db_;
    HENV env_ = SQL_NULL_HENV;
    HDBC dbc_ = SQL_NULL_HDBC;
    bool keeps_ = false;
};

TEST_P(AfterARefusal, TheTextsHandleRunsAgainWithOnlyItsNewValues)
{
    const std::string insert = "INSERT INTO refusing (k, t) VALUES (?, ?)";
    HSTMT kept = SQL_NULL_HSTMT;
    {
        Statement st(env_, dbc_, "no detail");
        ASSERT_TRUE(st.run(insert, {Parameter::integer(1), Parameter("one")})) << st.error();
        kept = st.handle();
        // Refused by the key, then by the column, on the same statement.
        EXPECT_FALSE(st.run(insert, {Parameter::integer(1), Parameter("again")}));
        EXPECT_FALSE(st.error().empty());
        if (keeps_) {
            EXPECT_EQ(st.handle(), kept);
        }
        EXPECT_FALSE(st.run(insert, {Parameter::integer(2), Parameter(std::nullopt)}));
        ASSERT_TRUE(st.run(insert, {Parameter::integer(3), Parameter("three")})) << st.error();
        if (keeps_) {
            EXPECT_EQ(st.handle(), kept);
        }
    }
    {
        Statement st(env_, dbc_, "no detail");
        EXPECT_FALSE(st.run(insert, {Parameter::integer(3), Parameter("twice")}));
    }
    {
        // The handle the refusal gave back serves the next statement.
        Statement st(env_, dbc_, "no detail");
        ASSERT_TRUE(st.run(insert, {Parameter::integer(4), Parameter("four")})) << st.error();
        if (keeps_) {
            EXPECT_EQ(st.handle(), kept);
        }
    }
    EXPECT_EQ(rows(), "1=one;3=three;4=four;");
    if (GetParam() == platform::testing::Dialect::PostgreSQL) {
        // Prepared once for all of its runs, the refused ones among them.
        Statement st(env_, dbc_, "no detail");
        ASSERT_TRUE(st.run("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE 'INSERT INTO refusing%'"));
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value(1, 10), "1");
    }
}

TEST_P(AfterARefusal, AResultLeftHalfReadIsNotReadAgain)
{
    db_->exec("INSERT INTO refusing (k, t) VALUES (1, 'one'), (2, 'two'), (3, 'three')");
    const std::string select = "SELECT t FROM refusing WHERE k >= ? ORDER BY k";
    {
        Statement st(env_, dbc_, "no detail");
        ASSERT_TRUE(st.run(select, {Parameter::integer(1)})) << st.error();
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value(1, 10), "one");
        // A refused statement between: the half-read result is closed, and
        // the next run of the select starts its own.
        EXPECT_FALSE(st.run("INSERT INTO refusing (k, t) VALUES (?, ?)", {Parameter::integer(1), Parameter("x")}));
        ASSERT_TRUE(st.run(select, {Parameter::integer(3)})) << st.error();
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value(1, 10), "three");
        EXPECT_FALSE(st.fetch());
    }
    Statement st(env_, dbc_, "no detail");
    ASSERT_TRUE(st.run(select, {Parameter::integer(2)})) << st.error();
    std::vector<std::string> got;
    while (st.fetch()) got.push_back(st.value(1, 10).value_or("NULL"));
    EXPECT_EQ(got, (std::vector<std::string>{"two", "three"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, AfterARefusal,
                         ::testing::Values(platform::testing::Dialect::SQLite, platform::testing::Dialect::PostgreSQL),
                         [](const auto& info) {
                             return info.param == platform::testing::Dialect::SQLite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
}  // namespace dbbridge::odbc

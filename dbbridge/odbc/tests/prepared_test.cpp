// Statements a PostgreSQL connection keeps prepared: each text with values
// is parsed once per connection, runs again with new values, and reads the
// same rows a statement run afresh reads, also while the same text's last
// result is still being read and after its table changed.
#include "../prepared.h"
#include "dbbridge/odbc.h"

#include "platform/testing.h"

#include <sqlext.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dbbridge::odbc {
namespace {

class PreparedStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        PG_TEST_OR_SKIP(pg, root_);
        db_ = std::move(pg);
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
    // How many statements the server holds prepared for this session.
    int preparedOnTheServer() { return std::stoi(column("SELECT count(*) FROM pg_prepared_statements").at(0)); }

    platform::testing::TempRoot root_;
    std::unique_ptr<platform::testing::TestDatabase> db_;
    HENV env_ = SQL_NULL_HENV;
    HDBC dbc_ = SQL_NULL_HDBC;
};

TEST_F(PreparedStatements, ATextRunAgainWithNewValuesIsPreparedOnceAndReadsItsOwnRows)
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
    EXPECT_EQ(preparedOnTheServer(), before + 1);
    // The same text with a value of another kind is a statement of its own.
    EXPECT_EQ(column(select, {Parameter("2")}), std::vector<std::string>{"two"});
    EXPECT_EQ(preparedOnTheServer(), before + 2);
}

TEST_F(PreparedStatements, TheSameTextRunWhileItsLastResultIsReadRunsBeside)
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

TEST_F(PreparedStatements, AChangedTableIsReadWithItsNewColumns)
{
    const std::string select = "SELECT * FROM kept WHERE k = ?";
    ASSERT_EQ(column(select, {Parameter::integer(1)}), std::vector<std::string>{"1"});
    db_->exec("ALTER TABLE kept ADD COLUMN extra varchar(5) DEFAULT 'x'");
    for (int round = 0; round < 2; ++round) {
        Statement st(env_, dbc_, "no detail");
        ASSERT_TRUE(st.run(select, {Parameter::integer(1)})) << st.error();
        EXPECT_EQ(st.columnCount(), 3);
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value(3, 10), "x");
    }
}

TEST_F(PreparedStatements, ARefusedRunKeepsTheServersMessageAndTheTextRunsAgainAfter)
{
    const std::string insert = "INSERT INTO kept (k, t) VALUES (?, ?)";
    {
        Statement st(env_, dbc_, "no detail");
        EXPECT_FALSE(st.run(insert, {Parameter::integer(1), Parameter("again")}));
        EXPECT_NE(st.error().find("kept_pkey"), std::string::npos) << st.error();
    }
    {
        Statement st(env_, dbc_, "no detail");
        EXPECT_TRUE(st.run(insert, {Parameter::integer(9), Parameter("nine")})) << st.error();
    }
    EXPECT_EQ(column("SELECT t FROM kept WHERE k = ?", {Parameter::integer(9)}), std::vector<std::string>{"nine"});
}

TEST_F(PreparedStatements, BoundRowsOfAKeptHandleReadEveryRowAgain)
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

TEST_F(PreparedStatements, ADroppedSetPreparesNothingMore)
{
    dropPreparedStatements(dbc_);
    const int before = preparedOnTheServer();
    EXPECT_EQ(column("SELECT t FROM kept WHERE k = ?", {Parameter::integer(3)}), std::vector<std::string>{"three"});
    EXPECT_EQ(preparedOnTheServer(), before);
}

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

TEST(PreparedStatementsOnAFile, AFileDatabaseKeepsNone)
{
    platform::testing::TempRoot root;
    auto db = platform::testing::TestDatabase::sqlite(root);
    HENV env = SQL_NULL_HENV;
    HDBC dbc = SQL_NULL_HDBC;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocEnv(&env)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocConnect(env, &dbc)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLConnect(dbc, (SQLCHAR*)db->dsn().c_str(), SQL_NTS, nullptr, 0, nullptr, 0)));
    EXPECT_FALSE(keepPreparedStatements(dbc));
    SQLDisconnect(dbc);
    SQLFreeConnect(dbc);
    SQLFreeEnv(env);
}

// A statement refused on a kept handle hands the handle back for the next
// run of its text, which must see only its own values and its own rows:
// nothing of the refused values, nor of a result left half read. On a
// file database the same runs take handles of their own and read the same.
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
        EXPECT_EQ(keeps_, GetParam() == platform::testing::Dialect::PostgreSQL);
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
    if (keeps_) {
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

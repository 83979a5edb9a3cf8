// The shared ODBC layer on a real SQLite database: values come out in
// CP932, cut on a character boundary, however wide they are in UTF-8.
#include "dbbridge/odbc.h"

#include "platform/testing.h"

#include <sqlext.h>

#include <gtest/gtest.h>
#include <string>

namespace dbbridge::odbc {
namespace {

class OdbcLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_ = platform::testing::TestDatabase::sqlite(root_);
        db_->exec("CREATE TABLE probe (txt varchar(3000), n integer)");
        // 2000 half-width katakana: 6000 bytes of UTF-8, 2000 of CP932.
        std::string kana;
        for (int i = 0; i < 2000; ++i) kana += "\xEF\xBD\xB1";  // ｱ
        db_->exec("INSERT INTO probe VALUES ('" + kana + "', 7), ('表a', NULL)");
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocEnv(&env_)));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocConnect(env_, &dbc_)));
        ASSERT_TRUE(SQL_SUCCEEDED(SQLConnect(dbc_, (SQLCHAR*)db_->dsn().c_str(), SQL_NTS, nullptr, 0, nullptr, 0)));
    }
    void TearDown() override
    {
        SQLDisconnect(dbc_);
        SQLFreeConnect(dbc_);
        SQLFreeEnv(env_);
    }
    platform::testing::TempRoot root_;
    std::unique_ptr<platform::testing::TestDatabase> db_;
    HENV env_ = SQL_NULL_HENV;
    HDBC dbc_ = SQL_NULL_HDBC;
};

TEST_F(OdbcLayer, LongValuesKeepTheirCp932Bytes)
{
    Statement st(env_, dbc_, "no detail");
    ASSERT_TRUE(st.run("SELECT txt, n FROM probe ORDER BY n DESC"));
    ASSERT_EQ(st.columnCount(), 2);
    EXPECT_EQ(st.describe(1).name, "txt");
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(1, 1800), std::string(1800, '\xB1'));
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(1, 2), "\x95\x5C");  // 表, whose second byte is 0x5C
    EXPECT_FALSE(st.value(2, 10));          // NULL
    EXPECT_FALSE(st.fetch());
}

TEST_F(OdbcLayer, Utf8ValuesAreCutOnACharacter)
{
    Statement st(env_, dbc_, "no detail");
    ASSERT_TRUE(st.run("SELECT txt FROM probe WHERE n IS NULL"));
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.utf8Value(1, 2), "");  // 表 takes 3 bytes
    EXPECT_FALSE(st.run("SELECT nothing FROM nowhere"));
    EXPECT_NE(st.error(), "no detail");
    EXPECT_NE(st.error(), "");
}

TEST(OdbcTypes, NumericTypes)
{
    for (std::int16_t t : {SQL_NUMERIC, SQL_DECIMAL, SQL_INTEGER, SQL_SMALLINT, SQL_FLOAT, SQL_REAL, SQL_DOUBLE,
                           SQL_BIGINT, SQL_TINYINT})
        EXPECT_TRUE(isNumericType(t)) << t;
    for (std::int16_t t : {SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_TYPE_DATE, SQL_WVARCHAR})
        EXPECT_FALSE(isNumericType(t)) << t;
    EXPECT_EQ(columnWidth(SQL_DECIMAL, 10), 17);
    EXPECT_EQ(columnWidth(SQL_BIGINT, 19), 19);
}

struct TimeoutCase {
    const char* name;
    long login, query;
    std::uint32_t loginSeconds, querySeconds;
};

class TimeoutSettings : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(TimeoutSettings, KeepTheDefaultForNoValue)
{
    const Timeouts t = timeoutsFromSettings(GetParam().login, GetParam().query);
    EXPECT_EQ(t.loginSeconds, GetParam().loginSeconds);
    EXPECT_EQ(t.querySeconds, GetParam().querySeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TimeoutSettings,
    ::testing::Values(TimeoutCase{"Missing", 0, 0, 15, 60}, TimeoutCase{"Negative", -5, -1, 15, 60},
                      TimeoutCase{"Given", 3, 600, 3, 600}, TimeoutCase{"LoginOnly", 30, 0, 30, 60}),
    [](const ::testing::TestParamInfo<TimeoutCase>& info) { return std::string(info.param.name); });

// What a bridge keeps of whatever reached its boundary.
struct ThrownCase {
    const char* name;
    void (*raise)();
    const char* text;
};

class FailureText : public ::testing::TestWithParam<ThrownCase> {};

TEST_P(FailureText, NamesWhatWasThrown)
{
    std::string text;
    try {
        GetParam().raise();
    } catch (...) {
        text = currentFailureText("bridge", "unknown failure");
    }
    EXPECT_EQ(text, GetParam().text);
}

struct NotAnException {};

INSTANTIATE_TEST_SUITE_P(
    Thrown, FailureText,
    ::testing::Values(ThrownCase{"BridgeError", [] { throw BridgeError("Buffer overflow!"); }, "Buffer overflow!"},
                      ThrownCase{"StandardException", [] { throw std::out_of_range("index 9"); }, "bridge: index 9"},
                      ThrownCase{"Number", [] { throw 42; }, "unknown failure"},
                      ThrownCase{"OtherType", [] { throw NotAnException{}; }, "unknown failure"}),
    [](const ::testing::TestParamInfo<ThrownCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dbbridge::odbc

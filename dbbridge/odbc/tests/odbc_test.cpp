// The shared ODBC layer on a real SQLite database: values come out in
// CP932, cut on a character boundary, however wide they are in UTF-8.
#include "dbbridge/odbc.h"

#include "dbbridge/dialect.h"

#include "platform/testing.h"

#include <dlfcn.h>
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

// Names the program sets pass into statement text only as the schema
// writes its names.
TEST(SchemaNames, OnlyLowerCaseLettersDigitsAndUnderscores)
{
    for (const char* name : {"t_output", "t_input_detail_tmp", "x1", "_"}) EXPECT_TRUE(IsSchemaName(name)) << name;
    for (const char* name : {"", "T_output", "t output", "t;drop", "t-1", "t\"x", "表"})
        EXPECT_FALSE(IsSchemaName(name)) << name;
}

// The bridge tells SQLite, as it loads, to leave its allocations
// uncounted: the engine and the driver then allocate without the
// process-wide lock, and the count stays at nothing however much the
// connection reads.
TEST_F(OdbcLayer, SqliteAllocatesWithoutCounting)
{
    ASSERT_TRUE(sqliteAllocationsUncounted());
    using MemoryUsed = long long (*)();
    const auto used = reinterpret_cast<MemoryUsed>(dlsym(RTLD_DEFAULT, "sqlite3_memory_used"));
    ASSERT_NE(used, nullptr);
    Statement st(env_, dbc_, "no detail");
    ASSERT_TRUE(st.run("SELECT txt, n FROM probe ORDER BY n"));
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(1, 10), std::string("\x95\x5C") + "a");
    EXPECT_EQ(used(), 0);
}

// Bound columns read what the value reader reads, also a value longer than
// its column says (SQLite keeps any length): that one is read again whole.
TEST_F(OdbcLayer, BoundRowsReadWhatTheValueReaderReads)
{
    db_->exec("CREATE TABLE narrow (c varchar(2), n numeric(5,1))");
    const std::string longer = std::string(300, 'y') + "表示" + std::string(5000, 'z');
    db_->exec("INSERT INTO narrow VALUES ('ab', 1.5), ('" + longer + "', NULL), (NULL, -2), ('表', 0)");
    const char* select = "SELECT c, n FROM narrow";
    Statement plain(env_, dbc_, "no detail"), bound(env_, dbc_, "no detail");
    ASSERT_TRUE(plain.run(select));
    ASSERT_TRUE(bound.run(select));
    BoundRow row(bound, 999);
    int rows = 0;
    for (; plain.fetch(); ++rows) {
        ASSERT_TRUE(row.fetch());
        for (int c = 1; c <= 2; ++c) {
            std::string v;
            const bool notNull = row.value(c, v);
            std::optional<std::string> expected = plain.value(c, 999);
            EXPECT_EQ(notNull, expected.has_value()) << rows << " " << c;
            EXPECT_EQ(v, expected.value_or(std::string())) << rows << " " << c;
        }
    }
    EXPECT_FALSE(row.fetch());
    EXPECT_EQ(rows, 4);
}

// Rows come from the driver in blocks: every row of a result of several
// blocks reads as the row-at-a-time reader reads it, NULLs and values
// longer than their column says (SQLite keeps any length) among them, at
// the start, inside and at the end of a block.
class BoundRowBlocks : public ::testing::TestWithParam<platform::testing::Dialect> {};

TEST_P(BoundRowBlocks, EveryRowReadsAsTheValueReaderReadsIt)
{
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
    if (GetParam() == platform::testing::Dialect::PostgreSQL) {
        PG_TEST_OR_SKIP(pg, root);
        db = std::move(pg);
    } else {
        db = platform::testing::TestDatabase::sqlite(root);
    }
    const bool sqlite = GetParam() == platform::testing::Dialect::SQLite;
    db->exec("CREATE TABLE blocks (k integer, c varchar(4), t " + std::string(sqlite ? "varchar(8)" : "text") +
             ", n numeric(7,1))");
    constexpr int kRows = 1100;
    std::string values;
    for (int k = 0; k < kRows; ++k) {
        // Blocks of 1024 rows on SQLite (short columns), fewer on PostgreSQL.
        const bool longOne = k == 0 || k == 255 || k == 256 || k == 700 || k == 1023 || k == 1024 || k == kRows - 1;
        const std::string t =
            longOne ? std::string(sqlite ? 6000 : 300, 'x') + "表" + std::to_string(k) : "表" + std::to_string(k);
        values += std::string(values.empty() ? "" : ",") + "(" + std::to_string(k) + "," +
                  (k % 7 == 0 ? "NULL" : "'c" + std::to_string(k % 100) + "'") + ",'" + t + "'," +
                  (k % 5 == 0 ? "NULL" : std::to_string(k) + ".5") + ")";
    }
    db->exec("INSERT INTO blocks VALUES " + values);
    HENV env = SQL_NULL_HENV;
    HDBC dbc = SQL_NULL_HDBC;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocEnv(&env)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocConnect(env, &dbc)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLConnect(dbc, (SQLCHAR*)db->dsn().c_str(), SQL_NTS, nullptr, 0, nullptr, 0)));
    {
        const char* select = "SELECT k, c, t, n FROM blocks ORDER BY k";
        Statement plain(env, dbc, "no detail"), bound(env, dbc, "no detail");
        ASSERT_TRUE(plain.run(select));
        ASSERT_TRUE(bound.run(select));
        int rows = 0;
        {
            BoundRow row(bound, 9999);
            for (; plain.fetch(); ++rows) {
                ASSERT_TRUE(row.fetch()) << rows;
                for (int c = 1; c <= 4; ++c) {
                    std::string v;
                    const bool notNull = row.value(c, v);
                    const std::optional<std::string> expected = plain.value(c, 9999);
                    ASSERT_EQ(notNull, expected.has_value()) << rows << " " << c;
                    ASSERT_EQ(v, expected.value_or(std::string())) << rows << " " << c;
                }
            }
            EXPECT_FALSE(row.fetch());
        }
        EXPECT_EQ(rows, kRows);
        // The statement reads a row at a time again once the row is gone.
        SQLFreeStmt(bound.handle(), SQL_CLOSE);
        ASSERT_TRUE(bound.run("SELECT k FROM blocks WHERE k < 3 ORDER BY k")) << bound.error();
        for (const char* k : {"0", "1", "2"}) {
            ASSERT_TRUE(bound.fetch());
            EXPECT_EQ(bound.value(1, 10), k);
        }
        EXPECT_FALSE(bound.fetch());
    }
    SQLDisconnect(dbc);
    SQLFreeConnect(dbc);
    SQLFreeEnv(env);
}

INSTANTIATE_TEST_SUITE_P(Dialects, BoundRowBlocks,
                         ::testing::Values(platform::testing::Dialect::SQLite, platform::testing::Dialect::PostgreSQL),
                         [](const auto& i) {
                             return i.param == platform::testing::Dialect::SQLite ? std::string("SQLite")
                                                                                  : std::string("PostgreSQL");
                         });

TEST(OdbcTypes, NumericTypes)
{
    for (std::int16_t t : {SQL_NUMERIC, SQL_DECIMAL, SQL_INTEGER, SQL_SMALLINT, SQL_FLOAT, SQL_REAL, SQL_DOUBLE,
                           SQL_BIGINT, SQL_TINYINT})
        EXPECT_TRUE(isNumericType(t)) << t;
    for (std::int16_t t : {SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR, SQL_TYPE_DATE, SQL_WVARCHAR})
        EXPECT_FALSE(isNumericType(t)) << t;
    EXPECT_EQ(columnWidth(SQL_DECIMAL, 10), 17);
    EXPECT_EQ(columnWidth(SQL_BIGINT, 19), 19);
    // No 16-bit cap: a text column of 65536 and a varchar(70000) keep theirs.
    EXPECT_EQ(columnWidth(SQL_LONGVARCHAR, 65536), 65536u);
    EXPECT_EQ(columnWidth(SQL_VARCHAR, 70000), 70000u);
    EXPECT_EQ(columnWidth(SQL_NUMERIC, 0xFFFFFFFFull), 0xFFFFFFFFu);
}

// Pieces wait in UTF-8 only when they hold whole characters; then one
// conversion of them all gives what converting each alone gives.
TEST(Cp932Builder, PiecesComeOutAsConvertedOneByOne)
{
    EXPECT_TRUE(wholeUtf8("abc"));
    EXPECT_TRUE(wholeUtf8("品名ｱ\xF0\x9F\x98\x80"));
    EXPECT_TRUE(wholeUtf8("\x80"));  // a stray continuation byte converts alone
    EXPECT_FALSE(wholeUtf8("\xE5\x93"));
    EXPECT_FALSE(wholeUtf8("\xE5\x93x"));
    EXPECT_FALSE(wholeUtf8("a\xF0\x9F"));

    const std::vector<std::string> pieces{"品名", "\t",   "ｱ",  "\xF0\x9F\x98\x80", "x\x01\r\n",
                                          "表",   "\x80", "ab", "\xC3\xA9"};
    std::string out, oneByOne;
    Cp932Builder builder(out);
    for (const std::string& p : pieces) {
        builder.appendUtf8(p);
        oneByOne += toCp932(p);
    }
    builder.appendCp932("\x95\x5C");
    builder.appendUtf8("z");
    builder.convert();
    EXPECT_EQ(out, oneByOne + "\x95\x5Cz");
    EXPECT_EQ(builder.pendingBytes(), 0u);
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

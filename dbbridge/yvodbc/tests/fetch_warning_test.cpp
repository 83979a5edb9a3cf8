// A fetch that succeeds with a warning (a truncated value, a driver notice)
// still delivers its row, and the rows after it follow. The drivers give no
// way to make SQLFetch warn on demand, so this test stands between the
// bridge and the driver manager: its SQLFetch calls the real one and turns
// chosen results into SQL_SUCCESS_WITH_INFO.
#include "dbbridge/yvodbc.h"
#include "odbc_cursor.h"
#include "platform/testing.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

std::set<int> g_warnOnFetch;  // 1-based fetch numbers that warn
int g_fetches = 0;

}  // namespace

extern "C" SQLRETURN SQLFetch(SQLHSTMT statement)
{
    using Fetch = SQLRETURN (*)(SQLHSTMT);
    static Fetch real = reinterpret_cast<Fetch>(::dlsym(RTLD_NEXT, "SQLFetch"));
    SQLRETURN rc = real(statement);
    ++g_fetches;
    if (rc == SQL_SUCCESS && g_warnOnFetch.count(g_fetches)) return SQL_SUCCESS_WITH_INFO;
    return rc;
}

namespace yvodbc {
namespace {

TEST(FetchOutcome, WarningIsARow)
{
    EXPECT_EQ(fetchOutcome(SQL_SUCCESS), FetchOutcome::Row);
    EXPECT_EQ(fetchOutcome(SQL_SUCCESS_WITH_INFO), FetchOutcome::Row);
    EXPECT_EQ(fetchOutcome(SQL_NO_DATA), FetchOutcome::End);
    EXPECT_EQ(fetchOutcome(SQL_ERROR), FetchOutcome::Error);
    EXPECT_EQ(fetchOutcome(SQL_INVALID_HANDLE), FetchOutcome::Error);
}

TEST(FetchWarning, RowsAfterAWarningAreNotLost)
{
    platform::testing::TempRoot root;
    auto db = platform::testing::TestDatabase::sqlite(root);
    // Enough rows for the driver to hand over in several blocks.
    db->exec("CREATE TABLE probe (code varchar(4))");
    constexpr int kRows = 2000;
    std::string rows, expected;
    for (int i = 0; i < kRows; ++i) {
        rows += std::string(i ? "," : "") + "('" + std::to_string(1000 + i) + "')";
        expected += std::string(i ? "\n" : "") + std::to_string(1000 + i);
    }
    db->exec("INSERT INTO probe VALUES " + rows);

    HENV env;
    HDBC dbc;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocEnv(&env)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocConnect(env, &dbc)));
    ASSERT_TRUE(SQL_SUCCEEDED(SQLConnect(dbc, (SQLCHAR*)db->dsn().c_str(), SQL_NTS, nullptr, 0, nullptr, 0)));
    {
        Statement st(env, dbc);
        ASSERT_TRUE(st.run("SELECT code FROM probe ORDER BY code", {}));
        g_fetches = 0;
        g_warnOnFetch = {1, 2};
        StatementCursor cursor(st);
        std::vector<char> buffer(expected.size() + 1);
        EXPECT_EQ(writeResult(cursor, kPlainBuffer, Target{nullptr, buffer.data(), buffer.size()}), kRows);
        EXPECT_EQ(std::string(buffer.data()), expected);
        EXPECT_GE(g_fetches, 3) << "the warnings came with rows that more rows followed";
        g_warnOnFetch.clear();
    }
    SQLDisconnect(dbc);
    SQLFreeConnect(dbc);
    SQLFreeEnv(env);
}

}  // namespace
}  // namespace yvodbc

// RunSql and its neighbours on both databases.
#include "frame_fixture.h"

#include "platform/ini.h"
#include "platform/test_cases.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

using namespace frame::testing;
using platform::testing::readFile;

template <class Param>
class StatementsTest : public FrameDbTest<Param> {
protected:
    using FrameDbTest<Param>::db_;
    void SetUp() override
    {
        FrameDbTest<Param>::SetUp();
        if (!db_) return;
        db_->exec("CREATE TABLE pairs (a varchar(4), b varchar(6), memo varchar(40), stamp timestamp)");
        db_->exec("INSERT INTO pairs VALUES ('a1', 'b1', NULL, '2026-01-31 10:20:30')");
        db_->exec("INSERT INTO pairs VALUES ('a2', NULL, NULL, NULL)");
        db_->exec("INSERT INTO pairs VALUES ('a3', 'b3', NULL, NULL)");
        this->connect();
    }
};

struct RunCase {
    std::string name;
    std::string sql;
    std::int32_t type;
    std::int32_t rows;
    std::string expected;  // buffer text, or the query result file's bytes
};
WMS_CASE_PRINTS_NAME(RunCase)

class RunSqlOutputs : public StatementsTest<std::tuple<Dialect, RunCase>> {};

TEST_P(RunSqlOutputs, GiveTheShapesTheScreensRead)
{
    const RunCase& c = std::get<1>(GetParam());
    if (c.type == kFixedBuffer || c.type == kPlainBuffer) {
        std::string out;
        EXPECT_EQ(RunSql(program().DbConnection, c.sql, {}, out, c.type), c.rows);
        EXPECT_EQ(out, c.expected);
    } else {
        std::string path = program().paths.queryResultFile;
        EXPECT_EQ(RunSql(program().DbConnection, c.sql, {}, path, c.type), c.rows);
        EXPECT_EQ(path, program().paths.queryResultFile);
        EXPECT_EQ(readFile(path), c.expected);
    }
    EXPECT_TRUE(log_.lines.empty());
}

const RunCase kRunCases[] = {
    {"ThreeRowsOfTwoInOneText", "SELECT a, b FROM pairs ORDER BY a", kPlainBuffer, 3, "a1\tb1\na2\t\na3\tb3"},
    {"PaddedToTheColumnWidths", "SELECT a, b FROM pairs ORDER BY a", kFixedBuffer, 3,
     "a1  \tb1    \na2  \t      \na3  \tb3    "},
    {"ResultFileWithHeaderAndNullAsEmpty", "SELECT a, b FROM pairs WHERE a = 'a2'", kResultFile, 1, "a\tb\r\na2\t\r\n"},
    {"ResultFileWithoutRowsHoldsTheHeader", "SELECT a, b FROM pairs WHERE a = 'none'", kResultFile, 0, "a\tb\r\n"},
};

std::string runCaseName(const ::testing::TestParamInfo<std::tuple<Dialect, RunCase>>& info)
{
    return std::get<1>(info.param).name;
}
INSTANTIATE_TEST_SUITE_P(SQLite, RunSqlOutputs,
                         ::testing::Combine(::testing::Values(Dialect::SQLite), ::testing::ValuesIn(kRunCases)),
                         runCaseName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, RunSqlOutputs,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(kRunCases)),
                         runCaseName);

using Statements = StatementsTest<Dialect>;

// A row stored with a TAB and line breaks in a text (before writes refused
// them, or by another program) comes out as one row of the right fields in
// every tab-separated shape, the breaks as blanks, and the log says so.
struct BreakCase {
    std::string name;
    std::int32_t type;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(BreakCase)

const BreakCase kBreakCases[] = {
    {"ResultFile", kResultFile, "a\tmemo\tb\r\nt1\tx y  z 日本\tb1\r\n"},
    {"PlainBuffer", kPlainBuffer, "t1\tx y  z 日本\tb1"},
    {"FixedBuffer", kFixedBuffer, "t1  \tx y  z 日本" + std::string(29, ' ') + "\tb1    "},
};

std::string breakCaseName(const ::testing::TestParamInfo<std::tuple<Dialect, BreakCase>>& info)
{
    return std::get<1>(info.param).name;
}

class StoredBreaks : public StatementsTest<std::tuple<Dialect, BreakCase>> {};

TEST_P(StoredBreaks, AreWrittenAsBlanksWithALogLine)
{
    const BreakCase& c = std::get<1>(GetParam());
    EXPECT_EQ(RunSql(program().DbConnection, "INSERT INTO pairs (a, b, memo) VALUES (?, ?, ?)",
                     {"t1", "b1", "x\ty\r\nz\n日本"}, kExecuteOnly, kFixedResult),
              0);
    const std::string sql = "SELECT a, memo, b FROM pairs WHERE a = 't1'";
    std::string out = program().paths.queryResultFile;
    EXPECT_EQ(RunSql(program().DbConnection, sql, {}, out, c.type), 1);
    // The file is CP932, the buffers come back as UTF-8.
    if (c.type == kResultFile)
        EXPECT_EQ(readFile(out), platform::text::cp932(c.expected));
    else
        EXPECT_EQ(out, c.expected);
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_EQ(log_.lines[0].category, "WR");
    EXPECT_EQ(log_.lines[0].text, "値の中のタブ・改行4文字を空白にして結果に書きました。SQL=[" + sql + "]");
    log_.lines.clear();
    EXPECT_EQ(RunSql(program().DbConnection, "SELECT a, b FROM pairs WHERE a = 't1'", {}, out, c.type), 1);
    EXPECT_TRUE(log_.lines.empty()) << "a result without breaks says nothing";
}

INSTANTIATE_TEST_SUITE_P(SQLite, StoredBreaks,
                         ::testing::Combine(::testing::Values(Dialect::SQLite), ::testing::ValuesIn(kBreakCases)),
                         breakCaseName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, StoredBreaks,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(kBreakCases)),
                         breakCaseName);

TEST_P(Statements, ExecuteModeCommitsAndReturnsZero)
{
    EXPECT_EQ(RunSql(program().DbConnection, "INSERT INTO pairs (a, b) VALUES (?, ?)", {"n1", "日本"}, kExecuteOnly,
                     kFixedResult),
              0);
    EXPECT_EQ(one("SELECT b FROM pairs WHERE a = 'n1'"), "日本");
}

TEST_P(Statements, FailureLogsExactlyOneErLineWithTheStatement)
{
    std::string out = "before";
    const std::string sql = "SELECT a FROM nowhere WHERE a = ?";
    EXPECT_EQ(RunSql(program().DbConnection, sql, {"secret-value"}, out, kPlainBuffer), -1);
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_EQ(log_.lines[0].category, "ER");
    const std::string& text = log_.lines[0].text;
    const std::string tail = "SQL=[" + sql + "]";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_NE(text.find("nowhere"), std::string::npos);  // the driver's text comes first
    EXPECT_EQ(text.find("secret-value"), std::string::npos);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].title, "SQLコマンド実行エラー");
    EXPECT_EQ(boxes_.shown()[0].icon, platform::ui::Icon::Exclamation);
}

// A program that lost or never had its connection must not read "no rows"
// or "done": the failure comes back as -1, shown and logged.
TEST_P(Statements, NoConnectionIsAFailure)
{
    const std::string sql = "UPDATE pairs SET b = ?";
    std::string out = "untouched";
    EXPECT_EQ(RunSql(-1, "SELECT a FROM pairs", {}, out, kPlainBuffer), -1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(RunSql(-1, sql, {"x"}, kExecuteOnly, kFixedResult), -1);
    EXPECT_FALSE(SqlHasRows(-1, "SELECT a FROM pairs", {}));
    ASSERT_EQ(log_.lines.size(), 3u);
    EXPECT_EQ(log_.lines[1].category, "ER");
    const std::string tail = "SQL=[" + sql + "]";
    ASSERT_GE(log_.lines[1].text.size(), tail.size());
    EXPECT_EQ(log_.lines[1].text.substr(log_.lines[1].text.size() - tail.size()), tail);
    ASSERT_EQ(boxes_.shown().size(), 3u);
    EXPECT_EQ(boxes_.shown()[0].title, "SQLコマンド実行エラー");
    EXPECT_EQ(one("SELECT count(*) FROM pairs WHERE b = 'x'"), "0");
}

TEST_P(Statements, HasRowsEvenWhenPaddedRowsWouldOverflow)
{
    db_->exec("CREATE TABLE wide (c varchar(8000))");
    db_->exec("INSERT INTO wide VALUES ('x')");
    db_->exec("INSERT INTO wide VALUES ('y')");
    EXPECT_TRUE(SqlHasRows(program().DbConnection, "SELECT c FROM wide", {}));
    EXPECT_FALSE(SqlHasRows(program().DbConnection, "SELECT c FROM wide WHERE c = ?", {"z"}));
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Statements, StripLineBreaksRemovesCarriageReturnsAndLineFeeds)
{
    ASSERT_EQ(RunSql(program().DbConnection, "UPDATE pairs SET memo = ? WHERE a = 'a1'", {"one\r\ntwo\nthree\r"},
                     kExecuteOnly, kFixedResult),
              0);
    StripLineBreaks("pairs", "memo");
    EXPECT_EQ(one("SELECT memo FROM pairs WHERE a = 'a1'"), "onetwothree");
    EXPECT_TRUE(log_.lines.empty());
}

TEST_P(Statements, StripLineBreaksRefusesNamesThatAreNotIdentifiers)
{
    boxes_.then(std::nullopt);
    StripLineBreaks("pairs; DROP TABLE pairs", "memo");
    EXPECT_EQ(one("SELECT count(*) FROM pairs"), "3");
    EXPECT_EQ(boxes_.shown().size(), 1u);
}

// The server form carries the time and gives '' for NULL; the file form is
// the date alone.
TEST_P(Statements, DateTextInTheDialect)
{
    std::string out;
    ASSERT_EQ(RunSql(program().DbConnection, "SELECT a, " + forms().dateText("stamp") + " FROM pairs ORDER BY a", {},
                     out, kPlainBuffer),
              3);
    if (program().serverDialect())
        EXPECT_EQ(out, "a1\t2026-01-31 10:20:30\na2\t\na3\t");
    else
        EXPECT_EQ(out, "a1\t2026-01-31\na2\t\na3\t");
}

// The forms of the statements whose texts differ by the server's locks
// alone: each database takes its text, and every constant keeps its own.
const DialectSql kLockedPairs = forUpdate("SELECT a FROM pairs WHERE b IS NOT NULL ORDER BY a");
const DialectSql kLockedMemo = forUpdate("SELECT a FROM pairs WHERE memo IS NULL AND a = 'a2'");
const DialectSql kServerLock = serverOnly("LOCK TABLE pairs IN EXCLUSIVE MODE");

TEST_P(Statements, LockFormsRunOnEitherDatabase)
{
    EXPECT_STREQ(kLockedPairs.server, "SELECT a FROM pairs WHERE b IS NOT NULL ORDER BY a FOR UPDATE");
    EXPECT_STREQ(kLockedPairs.file, "SELECT a FROM pairs WHERE b IS NOT NULL ORDER BY a");
    EXPECT_STREQ(kLockedMemo.server, "SELECT a FROM pairs WHERE memo IS NULL AND a = 'a2' FOR UPDATE");
    EXPECT_STREQ(kServerLock.file, "");

    TransactionScope scope(program().DbConnection, Claim::Write);
    const std::string lock = sqlText(kServerLock);
    EXPECT_EQ(lock.empty(), !program().serverDialect());
    if (!lock.empty()) {
        EXPECT_EQ(RunSql(program().DbConnection, lock, {}, kExecuteOnly, kFixedResult), 0);
    }
    std::string out;
    EXPECT_EQ(RunSql(program().DbConnection, sqlText(kLockedPairs), {}, out, kPlainBuffer), 2);
    EXPECT_EQ(out, "a1\na3");
    EXPECT_EQ(RunSql(program().DbConnection, sqlText(kLockedMemo), {}, out, kPlainBuffer), 1);
    EXPECT_EQ(out, "a2");
    EXPECT_TRUE(scope.Commit());
    EXPECT_TRUE(log_.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, Statements, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// The server ends the program's session (a restart, an administrator).
// The statement that finds the link gone fails and is never run again,
// since whether the server kept it cannot be known; the next statement
// logs in again on the same connection number, which every record object
// holds, and the program says so once. A file database has no link that
// a server could end: a SQLite connection is never lost this way.
using LostConnection = StatementsTest<Dialect>;

void endTheProgramsSession(const platform::testing::TestDatabase& db)
{
    db.query(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE datname = current_database() AND pid <> pg_backend_pid()");
}

std::size_t loggedInAgainBoxes(const platform::ui::ScriptedResponder& boxes)
{
    std::size_t n = 0;
    for (const auto& b : boxes.shown()) n += b.text.find("接続し直しました") != std::string::npos;
    return n;
}

TEST_P(LostConnection, TheNextStatementRunsOnANewLink)
{
    const std::int32_t c = program().DbConnection;
    std::string out;
    ASSERT_EQ(RunSql(c, "SELECT a FROM pairs WHERE a = 'a1'", {}, out, kPlainBuffer), 1);
    endTheProgramsSession(*db_);
    EXPECT_EQ(RunSql(c, "INSERT INTO pairs (a) VALUES ('lost')", {}, kExecuteOnly, kFixedResult), -1);
    EXPECT_EQ(loggedInAgainBoxes(boxes_), 0u);
    EXPECT_EQ(RunSql(c, "INSERT INTO pairs (a) VALUES ('next')", {}, kExecuteOnly, kFixedResult), 0);
    EXPECT_EQ(RunSql(c, "SELECT a FROM pairs WHERE a = 'a1'", {}, out, kPlainBuffer), 1);
    EXPECT_EQ(program().DbConnection, c);
    EXPECT_EQ(one("SELECT count(*) FROM pairs WHERE a = 'lost'"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM pairs WHERE a = 'next'"), "1");
    EXPECT_EQ(loggedInAgainBoxes(boxes_), 1u);
}

// The link goes while a transaction is open: its commit fails, nothing of
// it stands and nothing of it is run again; the next statement works.
TEST_P(LostConnection, AnOpenTransactionFailsWholeAndIsNotRunAgain)
{
    const std::int32_t c = program().DbConnection;
    bool committed = true;
    {
        TransactionScope scope(c);
        EXPECT_EQ(RunSql(c, "INSERT INTO pairs (a) VALUES ('open')", {}, kExecuteOnly, kFixedResult), 0);
        endTheProgramsSession(*db_);
        committed = scope.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(RunSql(c, "INSERT INTO pairs (a) VALUES ('next')", {}, kExecuteOnly, kFixedResult), 0);
    {
        TransactionScope scope(c);
        EXPECT_EQ(RunSql(c, "INSERT INTO pairs (a) VALUES ('scop')", {}, kExecuteOnly, kFixedResult), 0);
        EXPECT_TRUE(scope.Commit());
    }
    EXPECT_EQ(one("SELECT count(*) FROM pairs WHERE a = 'open'"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM pairs WHERE a IN ('next', 'scop')"), "2");
    EXPECT_EQ(loggedInAgainBoxes(boxes_), 1u);
}

INSTANTIATE_TEST_SUITE_P(Server, LostConnection, ::testing::Values(Dialect::PostgreSQL), dialectName);

// The connection's query timeout comes from [DataSource] QUERYTIMEOUT: a
// statement the server does not finish in time fails as any refused one.
using DatabaseTimeouts = FrameDbTest<Dialect>;

TEST_P(DatabaseTimeouts, QueryTimeoutComesFromTheSettingsFile)
{
    platform::ini::writeString(program().paths.settingsFile, "DataSource", "QUERYTIMEOUT", "1");
    connect();
    std::string out;
    EXPECT_EQ(RunSql(program().DbConnection, "SELECT pg_sleep(60)", {}, out, kPlainBuffer), -1);
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].text.find("statement timeout"), std::string::npos) << log_.lines[0].text;
    EXPECT_EQ(boxes_.shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Server, DatabaseTimeouts, ::testing::Values(Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace frame

// The exported bridge calls: slots, statements into a text table and into
// fixed-width rows, the table list, a database that is down and one that
// does not answer.
#include "drodbc_fixture.h"
#include "silent_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace yvdrodbc::testing {
namespace {

using namespace std::string_literals;
using platform::testing::readFile;
using platform::testing::writeFile;

using Bridge = DrOdbcTest;

TEST_P(Bridge, SlotsAreFoundAgainBySourceUserAndPassword)
{
    const std::string ini = (root_.ini() / "odbc.ini").string();
    platform::ini::Document doc = platform::ini::Document::load(ini);
    auto entries = doc.entries(db_->dsn());
    // Four more names for the same database.
    for (int i = 1; i <= 4; ++i)
        for (auto& [k, v] : entries) platform::ini::writeString(ini, db_->dsn() + "_" + std::to_string(i), k, v);

    const int first = YvConnectOdbc(db_->dsn().c_str(), "", "");
    ASSERT_EQ(first, 0) << lastError();
    EXPECT_EQ(YvConnectOdbc(db_->dsn().c_str(), "", ""), first);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(YvConnectOdbc((db_->dsn() + "_" + std::to_string(i)).c_str(), "", ""), i);
    EXPECT_EQ(YvConnectOdbc(db_->dsn().c_str(), "", ""), first);  // still found with all slots full
    EXPECT_EQ(YvConnectOdbc(db_->dsn().c_str(), "", "another"), -1);
    EXPECT_EQ(lastError(), "Too many data sources are connected!");
    EXPECT_EQ(YvDisconnectOdbc(), 0);
    EXPECT_EQ(YvExecSqlCommand(first, "SELECT 1", nullptr, 0, 0), -1);
    EXPECT_EQ(lastError(), "The given handle is not exist!");
    EXPECT_EQ(lastError(), "");  // taken once
}

TEST_P(Bridge, RefusalsWithTheirTexts)
{
    EXPECT_EQ(YvConnectOdbc("", "", ""), -1);
    EXPECT_EQ(lastError(), "No data source name!");
    EXPECT_EQ(YvConnectOdbc("no_such_source_here", "", ""), -1);
    EXPECT_NE(lastError(), "");
    for (int slot : {-1, 0, 5}) {
        EXPECT_EQ(YvExecSqlCommand(slot, "SELECT 1", nullptr, 0, 0), -1);
        EXPECT_EQ(lastError(), "The given handle is not exist!");
    }
    const int s = YvConnectOdbc(db_->dsn().c_str(), "", "");
    ASSERT_GE(s, 0);
    EXPECT_EQ(YvExecSqlCommand(s, "SELECT 1", (root_.path() / "no/such/folder/x.txt").c_str(), 0, 0), -1);
    EXPECT_EQ(lastError(), "Cannot create or open file <" + (root_.path() / "no/such/folder/x.txt").string() + ">!");
    EXPECT_EQ(YvExecSqlCommand(s, "SELECT nothing FROM nowhere", nullptr, 0, 0), -1);
    EXPECT_NE(lastError(), "");
}

TEST_P(Bridge, TextTableAndFixedRows)
{
    db_->exec("CREATE TABLE t_lab (a varchar(4), b varchar(10), c varchar(2))");
    db_->exec("INSERT INTO t_lab VALUES ('ab', '表示板', 'x'), ('abcd', NULL, 'yz')");
    const int s = YvConnectOdbc(db_->dsn().c_str(), "", "");
    ASSERT_GE(s, 0) << lastError();
    const std::string select = "SELECT a, b, c FROM t_lab ORDER BY a";

    const std::string text = file("table.txt");
    ASSERT_EQ(YvExecSqlCommand(s, select.c_str(), text.c_str(), 0, 0), 2) << lastError();
    EXPECT_EQ(readFile(text), "a\tb\tc\r\nab  \t" + cp932("表示板") + "    \tx \r\nabcd\t          \tyz\r\n");

    // Mode 1: the caller's widths 4, 10, 2 at the start of the file; the
    // count at byte 0, rows from byte 4, the file not shortened.
    const std::string rows = file("rows.bin");
    writeFile(rows, "\x04\0\x0A\0\x02\0"s + std::string(40, 'Z'));
    ASSERT_EQ(YvExecSqlCommand(s, select.c_str(), rows.c_str(), 1, 0), 2) << lastError();
    const std::string expected = "\x02\0\0\0"s + "ab\0\0"s + cp932("表示板") + "\0\0\0\0"s + "x\0"s + "abcd" +
                                 std::string(10, '\0') + "yz" + std::string(10, 'Z');
    EXPECT_EQ(readFile(rows), expected);

    ASSERT_EQ(YvExecSqlCommand(s, "INSERT INTO t_lab VALUES ('q', 'r', 's')", "", 0, 0), 0) << lastError();
    EXPECT_EQ(platform::testing::odbcQuery(db_->dsn(), "SELECT count(*) FROM t_lab")[0][0], "3");
}

TEST_P(Bridge, TableList)
{
    db_->exec("CREATE TABLE t_lab_list (a varchar(4))");
    const int s = YvConnectOdbc(db_->dsn().c_str(), "", "");
    ASSERT_GE(s, 0);
    const std::string out = file("tables.txt");
    const int n = YvGetTableList(s, const_cast<char*>(out.c_str()), 0, 0);
    ASSERT_GT(n, 0) << lastError();
    EXPECT_NE(readFile(out).find("t_lab_list\r\n"), std::string::npos);
    char buffer[8];
    EXPECT_EQ(YvGetTableList(s, buffer, 1, sizeof buffer), -1);
    EXPECT_EQ(lastError(), "Buffer overflow!");
    std::vector<char> big(1 << 20);
    EXPECT_EQ(YvGetTableList(s, big.data(), 1, static_cast<int>(big.size())), n);
}

// A server that is down: a loopback port with nothing listening.
TEST_P(Bridge, DatabaseDownGivesAClearError)
{
    platform::testing::addDownPostgresDsn((root_.ini() / "odbc.ini").string(), "down_source");

    EXPECT_EQ(YvConnectOdbc("down_source", "u", "p"), -1);
    const std::string text = lastError();
    EXPECT_NE(text.find("127.0.0.1"), std::string::npos) << text;
    EXPECT_EQ(ODBCMain(("5" + quoted("x") + quoted("down_source") + quoted("u") + quoted("p")).c_str(), nullptr), -1);
    EXPECT_NE(lastError(), "");
    // The refused slot is free again: all five still open.
    EXPECT_EQ(YvConnectOdbc(db_->dsn().c_str(), "", ""), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Bridge, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

dbbridge::odbc::Timeouts shortTimeouts()
{
    return {1, 1};
}

// Connections wait as long as the settings say, for short in these tests.
class Timeouts : public ::testing::Test {
protected:
    void SetUp() override { setTimeoutReader(shortTimeouts); }
    void TearDown() override
    {
        YvDisconnectOdbc();
        lastError();
        setTimeoutReader(nullptr);
    }
    platform::testing::TempRoot root_;
};

// A server that accepts and never answers: both ways of connecting give up
// after the login timeout with the driver's text.
TEST_F(Timeouts, LoginToAServerThatNeverAnswersFails)
{
    const std::string ini = (root_.ini() / "odbc.ini").string();
    dbbridge::testing::SilentServer server;
    server.addDsn(ini, "frozen");
    ::setenv("ODBCINI", ini.c_str(), 1);
    EXPECT_EQ(YvConnectOdbc("frozen", "u", "p"), -1);
    std::string text = lastError();
    EXPECT_NE(text.find("timeout expired"), std::string::npos) << text;
    EXPECT_EQ(YvDriverConnectOdbc(nullptr, "DSN=frozen;UID=u;PWD=p"), -1);
    text = lastError();
    EXPECT_NE(text.find("timeout expired"), std::string::npos) << text;
}

// A statement the server does not finish in time fails as any refused one,
// and the connection goes on.
TEST_F(Timeouts, StatementBeyondTheQueryTimeoutFails)
{
    PG_TEST_OR_SKIP(db, root_);
    const int slot = YvConnectOdbc(db->dsn().c_str(), "", "");
    ASSERT_GE(slot, 0) << lastError();
    EXPECT_EQ(YvExecSqlCommand(slot, "SELECT pg_sleep(60)", nullptr, 0, 0), -1);
    const std::string text = lastError();
    EXPECT_NE(text.find("statement timeout"), std::string::npos) << text;
    EXPECT_EQ(YvExecSqlCommand(slot, "SELECT 1", nullptr, 0, 0), 0) << lastError();
    YvDisconnectOdbc();  // before the test database goes
}

}  // namespace
}  // namespace yvdrodbc::testing

// Both bridges in one process, as the warehouse program holds the warehouse
// bridge and loads the print engine, which holds the label suite's: every
// call reaches the bridge its caller was linked against, and a process that
// ends with connections of both open ends cleanly.
#include "bridge_fixture.h"
#include "guest_library.h"

#include "platform/text.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sql.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <string>

extern char** environ;

namespace {

bool g_throwOnExecute = false;

}  // namespace

// Stands between both bridges and the driver manager: on demand a call
// into the driver throws something that is no std::exception.
extern "C" WMS_EXPORT SQLRETURN SQLExecDirect(SQLHSTMT statement, SQLCHAR* text, SQLINTEGER length)
{
    using Execute = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
    static Execute real = reinterpret_cast<Execute>(dlsym(RTLD_NEXT, "SQLExecDirect"));
    if (g_throwOnExecute) throw 42;
    return real(statement, text, length);
}

namespace yvodbc::testing {
namespace {

using platform::testing::readFile;

class TwoBridges : public DialectTest<Dialect> {
protected:
    void SetUp() override
    {
        DialectTest<Dialect>::SetUp();
        if (!db_) return;
        host_ = YvConnectOdbc(db_->dsn().c_str(), "", "");
        ASSERT_GE(host_, 0) << lastError();
    }
    void TearDown() override
    {
        guest_.disconnect();
        DialectTest<Dialect>::TearDown();
    }
    // The warehouse bridge still answers on its own slot.
    std::int32_t hostQuery()
    {
        char buffer[64] = {0};
        return YvExecSqlCommand(host_, "SELECT 1", 0, nullptr, buffer, kPlainBuffer, sizeof buffer);
    }

    WarningRecorder warnings_;
    GuestLibrary guest_;
    std::int32_t host_ = -1;
};

TEST_P(TwoBridges, GuestCallsBindToItsOwnBridge)
{
    Dl_info where{};
    ASSERT_TRUE(dladdr(guest_.disconnectAddress(), &where));
    EXPECT_NE(std::string(where.dli_fname).find("libYvDrODBC.so"), std::string::npos) << where.dli_fname;
}

TEST_P(TwoBridges, GuestSlotsAreFoundAgainByName)
{
    // The label suite's bridge finds a connection again by its source; the
    // warehouse bridge would hand out a new slot each time.
    const std::int32_t first = guest_.connect(db_->dsn().c_str());
    ASSERT_GE(first, 0) << guest_.lastError();
    EXPECT_EQ(guest_.connect(db_->dsn().c_str()), first);
    const std::string table = (root_.tmp() / "one.txt").string();
    EXPECT_EQ(guest_.execute(first, "SELECT 1 AS one", table.c_str()), 1) << guest_.lastError();
    EXPECT_EQ(readFile(table), "one\r\n1          \r\n");
}

TEST_P(TwoBridges, GuestDisconnectLeavesTheHostConnected)
{
    ASSERT_GE(guest_.connect(db_->dsn().c_str()), 0) << guest_.lastError();
    EXPECT_EQ(guest_.disconnect(), 0) << guest_.lastError();
    EXPECT_TRUE(warnings_.shown.empty());
    EXPECT_EQ(hostQuery(), 1) << lastError();
}

TEST_P(TwoBridges, EachBridgeKeepsItsOwnError)
{
    EXPECT_EQ(guest_.execute(4, "SELECT 1", ""), -1);
    EXPECT_EQ(YvDisconnectOdbc(9), -1);
    EXPECT_EQ(guest_.lastError(), "The given handle is not exist!");
    EXPECT_EQ(platform::text::utf8(lastError()), "存在しないﾃﾞｰﾀｿｰｽのﾊﾝﾄﾞﾙが渡されました！");
}

TEST_P(TwoBridges, AnyThrowStopsAtEitherBoundary)
{
    const std::int32_t slot = guest_.connect(db_->dsn().c_str());
    ASSERT_GE(slot, 0) << guest_.lastError();
    g_throwOnExecute = true;
    const std::int32_t host = hostQuery();
    const std::int32_t label = guest_.execute(slot, "SELECT 1", "");
    g_throwOnExecute = false;
    EXPECT_EQ(host, -1);
    EXPECT_EQ(platform::text::utf8(lastError()), "yvodbc: 原因不明のｴﾗｰが発生しました！");
    ASSERT_EQ(warnings_.shown.size(), 1u);
    EXPECT_EQ(label, -1);
    EXPECT_EQ(guest_.lastError(), "YvDrODBC: unknown failure!");
    EXPECT_EQ(hostQuery(), 1) << lastError();
}

INSTANTIATE_TEST_SUITE_P(Dialects, TwoBridges, ::testing::Values(Dialect::SQLite), dialectName);

// Runs the probe program, which connects through both bridges and ends
// without disconnecting; what it wrote to standard error comes back.
struct ProbeRun {
    int status = -1;
    std::string errors;
};

ProbeRun runExitProbe(const std::string& dataSource, const platform::testing::TempDir& dir)
{
    const std::string errors = (dir / "probe.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const char* argv[] = {EXIT_PROBE_PROGRAM, dataSource.c_str(), nullptr};
    pid_t pid = -1;
    ProbeRun run;
    if (posix_spawn(&pid, EXIT_PROBE_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ) == 0)
        waitpid(pid, &run.status, 0);
    posix_spawn_file_actions_destroy(&actions);
    run.errors = readFile(errors);
    return run;
}

using BridgesAtExit = DialectTest<Dialect>;

TEST_P(BridgesAtExit, OpenConnectionsEndCleanly)
{
    platform::testing::TempDir dir;
    ProbeRun run = runExitProbe(db_->dsn(), dir);
    ASSERT_TRUE(WIFEXITED(run.status)) << "signal " << WTERMSIG(run.status) << "\n" << run.errors;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Dialects, BridgesAtExit, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace yvodbc::testing

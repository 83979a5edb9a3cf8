// The fixtures themselves: a fresh database really is fresh, has the schema,
// and is isolated from every other test's database.
#include "platform/testing.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

using namespace platform::testing;

namespace {

void expectFreshSchema(const TestDatabase& db)
{
    EXPECT_TRUE(db.query("SELECT section_id FROM t_sysconfig").empty());
    db.exec("INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ('SYSTEM', 'HX7K_LOGIN', '日本')");
    auto rows = db.query("SELECT key_id, key_value FROM t_sysconfig");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "HX7K_LOGIN");
    EXPECT_EQ(rows[0][1], "日本");
    // The pair is the table's key.
    EXPECT_THROW(
        db.exec("INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ('SYSTEM', 'HX7K_LOGIN', 'x')"),
        std::runtime_error);
}

TEST(TestDatabaseSqlite, IsFreshWithSchemaAndItsOwnFile)
{
    TempRoot root;
    auto a = TestDatabase::sqlite(root);
    expectFreshSchema(*a);
    auto b = TestDatabase::sqlite(root);
    EXPECT_NE(a->dsn(), b->dsn());
    EXPECT_TRUE(b->query("SELECT * FROM t_sysconfig").empty());
    EXPECT_TRUE(std::filesystem::exists(root.ini() / "odbc.ini"));
    EXPECT_EQ(a->query("PRAGMA journal_mode")[0][0], "wal");
}

// Test databases are copies of one schema file the run builds once; a copy
// holds exactly what applying the schema files to an empty file gives.
TEST(TestDatabaseSqlite, CopiesOfTheSchemaTemplateEqualTheSchemaFiles)
{
    TempRoot root;
    auto copy = TestDatabase::sqlite(root);
    auto applied = TestDatabase::sqlite(root);
    const std::string catalog =
        "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite%' ORDER BY type, name";
    const auto copied = copy->query(catalog);
    ASSERT_GT(copied.size(), 20u);
    for (const auto& row :
         applied->query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"))
        applied->exec("DROP TABLE " + row[0]);
    ASSERT_TRUE(applied->query(catalog).empty());
    applySchema(*applied);
    EXPECT_EQ(applied->query(catalog), copied);
}

// Databases of two roots in one process stay reachable together.
TEST(TestDatabaseSqlite, DatabasesOfSeveralRootsStayReachable)
{
    TempRoot first, second;
    auto a = TestDatabase::sqlite(first);
    auto b = TestDatabase::sqlite(second);
    a->exec("INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ('S', 'A', '1')");
    EXPECT_EQ(odbcQuery(a->dsn(), "SELECT key_id FROM t_sysconfig").size(), 1u);
    EXPECT_TRUE(odbcQuery(b->dsn(), "SELECT key_id FROM t_sysconfig").empty());
    EXPECT_TRUE(std::filesystem::exists(first.ini() / "odbc.ini"));
    EXPECT_TRUE(std::filesystem::exists(second.ini() / "odbc.ini"));
}

// The sections of an odbc.ini, in file order.
std::vector<std::string> dsnsIn(const TempRoot& root)
{
    std::vector<std::string> names;
    const std::string text = readFile(root.ini() / "odbc.ini");
    for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
        names.push_back(text.substr(at + 1, text.find(']', at) - at - 1));
    return names;
}

// A database made later keeps what the root's odbc.ini held (a test's own
// DSNs), and a new root lists the databases that are still there, not
// every one made before in the process.
TEST(TestDatabaseSqlite, OdbcIniKeepsTheTestsOwnDsnsAndListsTheLiveDatabases)
{
    TempRoot first;
    auto kept = TestDatabase::sqlite(first);
    auto gone = TestDatabase::sqlite(first);
    const int port = addDownPostgresDsn((first.ini() / "odbc.ini").string(), "down");
    auto later = TestDatabase::sqlite(first);
    EXPECT_EQ(dsnsIn(first), (std::vector<std::string>{kept->dsn(), gone->dsn(), "down", later->dsn()}));
    EXPECT_NE(readFile(first.ini() / "odbc.ini").find("Port=" + std::to_string(port)), std::string::npos);
    EXPECT_THROW(odbcQuery("down", "SELECT 1"), std::runtime_error);
    const std::string goneDsn = gone->dsn();
    gone.reset();
    TempRoot second;
    auto fresh = TestDatabase::sqlite(second);
    EXPECT_EQ(dsnsIn(second), (std::vector<std::string>{kept->dsn(), later->dsn(), fresh->dsn()}));
    kept->exec("INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ('S', 'K', '1')");
    EXPECT_EQ(odbcQuery(kept->dsn(), "SELECT key_id FROM t_sysconfig"), (std::vector<std::vector<std::string>>{{"K"}}));
    EXPECT_THROW(odbcQuery(goneDsn, "SELECT 1"), std::runtime_error);
}

// While more databases of a root are made, the root's odbc.ini always
// holds the DSNs made before, and connections opened meanwhile find theirs.
TEST(TestDatabaseSqlite, TheRootsOdbcIniIsNeverSeenHalfWritten)
{
    TempRoot root;
    auto first = TestDatabase::sqlite(root);
    const std::string dsn = first->dsn();
    std::atomic<bool> done{false};
    int opened = 0;
    std::vector<std::string> failures;
    std::thread reader([&] {
        while (!done || opened == 0) {
            // The file as a connection reads it, and now and then a
            // connection itself.
            const std::string text = readFile(root.ini() / "odbc.ini");
            if (text.find("[" + dsn + "]") == std::string::npos && failures.size() < 3)
                failures.push_back("odbc.ini without the DSN: \"" + text.substr(0, 80) + "\"");
            if (opened % 50 == 0) {
                try {
                    (void)odbcQuery(dsn, "SELECT 1");
                } catch (const std::exception& e) {
                    if (failures.size() < 3) failures.push_back(e.what());
                }
            }
            ++opened;
        }
    });
    std::vector<std::unique_ptr<TestDatabase>> more;
    for (int i = 0; i < 30; ++i) more.push_back(TestDatabase::sqlite(root));
    done = true;
    reader.join();
    EXPECT_GT(opened, 0);
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(root.ini() / "odbc.ini.new"));
}

TEST(TestDatabasePostgres, IsFreshUtf8WithCCollation)
{
    TempRoot root;
    PG_TEST_OR_SKIP(db, root);
    expectFreshSchema(*db);
    auto rows = db->query(
        "SELECT pg_encoding_to_char(encoding), datcollate FROM pg_database WHERE datname = current_database()");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "UTF8");
    EXPECT_EQ(rows[0][1], "C");
}

// What the catalog says of a database's tables, columns, defaults,
// constraints and indexes: equal texts mean an equal schema.
std::vector<std::vector<std::string>> schemaCatalog(const TestDatabase& db)
{
    auto rows = db.query(
        "SELECT table_name, column_name, data_type, COALESCE(character_maximum_length, -1), "
        "COALESCE(numeric_precision, -1), COALESCE(numeric_scale, -1), is_nullable, COALESCE(column_default, '') "
        "FROM information_schema.columns WHERE table_schema = 'public' ORDER BY 1, 2");
    for (auto& row : db.query("SELECT conrelid::regclass::text, conname, pg_get_constraintdef(oid) FROM pg_constraint "
                              "WHERE connamespace = 'public'::regnamespace ORDER BY 1, 2"))
        rows.push_back(row);
    for (auto& row : db.query("SELECT tablename, indexname, indexdef FROM pg_indexes WHERE schemaname = 'public' "
                              "ORDER BY 1, 2"))
        rows.push_back(row);
    return rows;
}

// Test databases are copies of one template the run builds once; a copy
// must hold exactly what applying the schema files to an empty database
// gives, also in a second database of the same program.
TEST(TestDatabasePostgres, CopiesOfTheSchemaTemplateEqualTheSchemaFiles)
{
    TempRoot root;
    PG_TEST_OR_SKIP(copy, root);
    PG_TEST_OR_SKIP(second, root);
    const auto copied = schemaCatalog(*copy);
    ASSERT_GT(copied.size(), 100u);
    EXPECT_EQ(schemaCatalog(*second), copied);
    second->exec("DROP SCHEMA public CASCADE");
    second->exec("CREATE SCHEMA public");
    ASSERT_TRUE(schemaCatalog(*second).empty());
    applySchema(*second);
    EXPECT_EQ(schemaCatalog(*second), copied);
}

// The PostgreSQL driver's communication logs of this process that were
// written since a moment: psqlODBC names them
// /tmp/{psqlodbc,mylog}_<program>_<user><pid>.log.
std::vector<std::string> driverLogsSince(std::filesystem::file_time_type since)
{
    const passwd* user = ::getpwuid(::geteuid());
    const std::string tail = "_" + std::string(user ? user->pw_name : "") + std::to_string(::getpid()) + ".log";
    std::vector<std::string> logs;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
        const std::string name = entry.path().filename().string();
        const bool driverLog = name.starts_with("psqlodbc_") || name.starts_with("mylog_");
        std::error_code ec;
        if (driverLog && name.ends_with(tail) && entry.last_write_time(ec) >= since && !ec) logs.push_back(name);
    }
    return logs;
}

// Debian's driver configuration turns the communication log on; the test
// DSNs turn it off, so that a run leaves nothing behind in /tmp.
TEST(TestDatabasePostgres, ConnectionsLeaveNoDriverLog)
{
    const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(2);
    TempRoot root;
    PG_TEST_OR_SKIP(db, root);
    EXPECT_EQ(db->query("SELECT 1").size(), 1u);
    addDownPostgresDsn((root.ini() / "odbc.ini").string(), "down");
    EXPECT_THROW(odbcQuery("down", "SELECT 1"), std::runtime_error);
    EXPECT_EQ(driverLogsSince(start), std::vector<std::string>{});
}

// Which of the named PostgreSQL databases the server still has, asked
// through a database made for the question.
std::vector<std::string> stillThere(const TempRoot& root, const std::vector<std::string>& names)
{
    std::string reason;
    auto asker = TestDatabase::postgres(root, &reason);
    if (!asker) return {"no database to ask: " + reason};
    std::vector<std::string> out;
    for (const auto& row : asker->query("SELECT datname FROM pg_database ORDER BY datname"))
        if (std::find(names.begin(), names.end(), row[0]) != names.end()) out.push_back(row[0]);
    return out;
}

// A program may drop its databases before it exits, also one on which a
// connection is still open; the objects then drop nothing more.
TEST(TestDatabasePostgres, DropTestDatabasesDropsEveryOneAlsoInUse)
{
    TempRoot root;
    PG_TEST_OR_SKIP(first, root);
    PG_TEST_OR_SKIP(second, root);
    TestDatabase::Session open(*second);
    open.exec("SELECT 1");
    const std::vector<std::string> names = {first->dsn(), second->dsn()};
    ASSERT_EQ(stillThere(root, names), names);
    dropTestDatabases();
    EXPECT_EQ(stillThere(root, names), std::vector<std::string>{});
    first.reset();
    second.reset();
    EXPECT_EQ(stillThere(root, names), std::vector<std::string>{});
}

// A database held in a static object until exit, with a connection of the
// program still open on it (as the benchmarks keep theirs), is dropped at
// exit: the process exits cleanly and leaves no database behind.
TEST(TestDatabasePostgres, ADatabaseKeptUntilExitGoesAtExit)
{
    TempRoot root;
    PG_TEST_OR_SKIP(asker, root);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct Kept {
            std::unique_ptr<TestDatabase::Session> open;  // goes after the database
            std::unique_ptr<TestDatabase> db;
        };
        static Kept kept;
        std::string reason;
        kept.db = TestDatabase::postgres(root, &reason);
        if (!kept.db) std::_Exit(3);
        kept.open = std::make_unique<TestDatabase::Session>(*kept.db);
        kept.open->exec("SELECT 1");
        kept.db->exec("SELECT 1");  // its own connection stays open too
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string prefix = "wms_pg_" + std::to_string(child) + "_";
    std::vector<std::string> left;
    for (const auto& row : asker->query("SELECT datname FROM pg_database"))
        if (row[0].starts_with(prefix)) left.push_back(row[0]);
    EXPECT_EQ(left, std::vector<std::string>{});
}

// The server's process behind this program's session on the run's
// database, asked through db; empty when there is no such session.
std::string runSessionPid(const TestDatabase& db)
{
    const auto rows = db.query("SELECT pid FROM pg_stat_activity WHERE application_name = '" + runSessionName() + "'");
    return rows.size() == 1 ? rows[0][0] : std::string();
}

// A test may end every other session on the server; the program's session
// for making and dropping databases then opens again, and the next
// database is made and dropped as the first.
TEST(TestDatabasePostgres, DatabasesAreMadeAndDroppedAfterTheServerEndedTheSession)
{
    TempRoot root;
    PG_TEST_OR_SKIP(first, root);
    const std::string before = runSessionPid(*first);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(first->query("SELECT pg_terminate_backend(" + before + ")::int"),
              (std::vector<std::vector<std::string>>{{"1"}}));
    for (int i = 0; i < 100 && !runSessionPid(*first).empty(); ++i) ::usleep(10000);
    ASSERT_EQ(runSessionPid(*first), "");
    PG_TEST_OR_SKIP(second, root);
    expectFreshSchema(*second);
    const std::vector<std::string> names = {second->dsn()};
    second.reset();
    EXPECT_EQ(stillThere(root, names), std::vector<std::string>{});
    EXPECT_NE(runSessionPid(*first), "");
}

// The exit status of a forked child that runs body and exits; -1 when it
// could not be forked, -2 when it did not exit.
int exitOfChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) std::exit(body());  // the exit handlers run, as after a test program's last case
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
    return WEXITSTATUS(status);
}

// A child forked by a test shares the parent's session socket: it makes
// and drops its databases through a session of its own, and at its exit
// leaves the parent's open, also when it made none.
TEST(TestDatabasePostgres, AForkedChildLeavesTheParentsSessionAlone)
{
    TempRoot root;
    PG_TEST_OR_SKIP(parent, root);
    const std::string session = runSessionPid(*parent);
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(exitOfChild([] { return 0; }), 0);
    EXPECT_EQ(runSessionPid(*parent), session);
    EXPECT_EQ(exitOfChild([&] {
                  std::string reason;
                  auto own = TestDatabase::postgres(root, &reason);
                  if (!own) return 3;
                  if (runSessionPid(*own).empty()) return 4;  // made through the parent's session
                  own->exec("INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ('S', 'CHILD', '1')");
                  own.reset();
                  return 0;
              }),
              0);
    EXPECT_EQ(runSessionPid(*parent), session);
    EXPECT_TRUE(parent->query("SELECT key_id FROM t_sysconfig").empty());
}

using Rows = std::vector<std::vector<std::string>>;

std::string backendOf(const TestDatabase& db)
{
    return db.query("SELECT pg_backend_pid()").at(0).at(0);
}

// A test may end every session on its database; its next statements run
// on a new connection and see what was committed before.
TEST(TestDatabasePostgres, StatementsAfterTheServerEndedEverySessionRunOnANewOne)
{
    TempRoot root;
    PG_TEST_OR_SKIP(db, root);
    db->exec("INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ('S', 'K', 'before')");
    const std::string before = backendOf(*db);
    TestDatabase::Session other(*db);
    other.exec(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
        "pid <> pg_backend_pid()");
    for (int i = 0; i < 500 && !odbcQuery(db->dsn(), "SELECT 1 FROM pg_stat_activity WHERE pid = " + before).empty();
         ++i)
        ::usleep(10000);
    EXPECT_EQ(db->query("SELECT key_value FROM t_sysconfig"), (Rows{{"before"}}));
    EXPECT_NE(backendOf(*db), before);
    db->exec("UPDATE t_sysconfig SET key_value = 'after'");
    EXPECT_EQ(odbcQuery(db->dsn(), "SELECT key_value FROM t_sysconfig"), (Rows{{"after"}}));
}

// While one thread's statement waits for a lock, another thread's
// statements on the same database run beside it.
TEST(TestDatabasePostgres, AStatementRunsWhileAnotherThreadsWaits)
{
    TempRoot root;
    PG_TEST_OR_SKIP(db, root);
    db->exec("INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ('S', 'K', 'first')");
    TestDatabase::Session holder(*db);
    holder.exec("BEGIN");
    holder.exec("UPDATE t_sysconfig SET key_value = 'held'");
    std::thread waiting([&] { db->exec("UPDATE t_sysconfig SET key_value = 'waited'"); });
    bool sawTheWait = false;
    bool answered = true;
    // A question that gets no answer is kept until the lock goes, so that
    // the test fails instead of waiting on it.
    std::vector<std::future<Rows>> questions;
    for (int i = 0; i < 500 && !sawTheWait && answered; ++i) {
        questions.push_back(std::async(std::launch::async, [&] {
            return db->query(
                "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                "wait_event_type = 'Lock'");
        }));
        answered = questions.back().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        sawTheWait = answered && questions.back().get() == Rows{{"1"}};
        if (!sawTheWait) ::usleep(10000);
    }
    holder.exec("COMMIT");
    waiting.join();
    EXPECT_TRUE(answered) << "a statement waited for the other thread's";
    EXPECT_TRUE(sawTheWait);
    EXPECT_EQ(db->query("SELECT key_value FROM t_sysconfig"), (Rows{{"waited"}}));
}

// A child forked by a test shares its database's connection socket: the
// child's statements run on a connection of their own, and the parent's
// stays as it was.
TEST(TestDatabasePostgres, AForkedChildsStatementsRunOnItsOwnConnection)
{
    TempRoot root;
    PG_TEST_OR_SKIP(db, root);
    const std::string parent = backendOf(*db);
    EXPECT_EQ(exitOfChild([&] {
                  if (backendOf(*db) == parent) return 4;
                  db->exec("INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ('S', 'CHILD', '1')");
                  return 0;
              }),
              0);
    EXPECT_EQ(backendOf(*db), parent);
    EXPECT_EQ(db->query("SELECT key_id FROM t_sysconfig"), (Rows{{"CHILD"}}));
}

TEST(TempRootFolders, HasTheInstallationFoldersAndGoesAway)
{
    std::filesystem::path kept;
    {
        TempRoot root;
        kept = root.path();
        for (auto* sub : {"Ini", "Dat", "Tmp", "Exe", "Rft"}) EXPECT_TRUE(std::filesystem::is_directory(root / sub));
        writeFile(root.tmp() / "deep" / "x.txt", "abc");
        std::filesystem::permissions(root.tmp() / "deep",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_EQ(readFile(root.tmp() / "deep" / "x.txt"), "abc");
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace

namespace {

// The FTP server of the run greets on its loopback port.
TEST(TestFtpServer, GreetsOnLoopback)
{
    FTP_TEST_OR_SKIP(ftp);
    EXPECT_EQ(ftp->host, "127.0.0.1");
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(ftp->port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    char buf[64] = {0};
    ssize_t n = ::recv(fd, buf, sizeof buf - 1, 0);
    ::close(fd);
    ASSERT_GT(n, 3);
    EXPECT_EQ(std::string(buf, 3), "220");
    EXPECT_TRUE(std::filesystem::is_directory(ftp->root));
}

}  // namespace

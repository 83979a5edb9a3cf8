// The Floorlink program as an installation runs it: a copy in a root's
// Exe, its settings in Ini/KSB.ini, its database through Ini/odbc.ini.
#include "sim/terminal_sim.h"

#include "platform/testing.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::testing::TempRoot;
using platform::testing::TestDatabase;

// Each test gets a root, database and port of its own. Settings must be in place before start()
// launches a process, and terminal() then waits until that process accepts a connection.
class Program : public testing::Test {
protected:
    void SetUp() override
    {
        db = TestDatabase::sqlite(root);
        db->exec(
            "INSERT INTO t_stock (stockno, name, callout, inmode, outmode, cellflag, fifoflag, mixflag) "
            "VALUES ('01', 'Main', '11', '1', '1', '0', '1', '0')");
        // Picked before the settings are written, since writeSettings puts the port into KSB.ini
        // and terminal() connects to the same one.
        port = platform::testing::unusedLoopbackPort();
        writeSettings(db->dsn());
        for (const char* file : {"Floorlink", "libTracelet.so"})
            fs::copy_file(platform::testing::buildExeDir() / file, root.exe() / file);
        platform::testing::linkBuildLibraries(root.exe());
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so no server outlives its test. A process that has
        // already ended is passed over without waiting the five seconds.
        for (auto& p : running) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    void writeSettings(const std::string& dsn, const std::string& more = "")
    {
        // Replaces the whole file. Since more follows PORT directly, a bare key such as ALLOWFROM
        // falls under [FLOORLINK], while text that opens with its own header starts a new section.
        platform::testing::writeFile(root.ini() / "KSB.ini", "[DataSource]\r\nDSN=" + dsn +
                                                                 "\r\n[FLOORLINK]\r\nBINDADDRESS=127.0.0.1\r\nPORT=" +
                                                                 std::to_string(port) + "\r\n" + more);
    }
    QProcess& start(bool withDisplay = false)
    {
        // Held by pointer so that the reference handed back stays good when a second start() makes
        // the vector grow.
        running.push_back(std::make_unique<QProcess>());
        QProcess& p = *running.back();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("ODBCINI");  // the program takes the root's own odbc.ini
        // Both display variables go, so that the run has no display even when the tests are
        // started from a desktop.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        if (withDisplay) {
            env.insert("DISPLAY", ":0");
            // Qt's offscreen platform draws without a display server, so nothing has to answer at
            // :0.
            env.insert("QT_QPA_PLATFORM", "offscreen");
        }
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString((root.exe() / "Floorlink").string()), {});
        // EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(p.waitForStarted(10000));
        return p;
    }
    // A terminal once the server listens; the program may still connect.
    std::unique_ptr<sim::Terminal> terminal(int waitMs = 15000)
    {
        // Counts only the pauses, so 15000 means 150 attempts and the real wait can be longer.
        for (int waited = 0; waited < waitMs; waited += 100) {
            // The address is the one the terminal comes from; the server itself is bound to
            // 127.0.0.1.
            auto t = std::make_unique<sim::Terminal>(port, "127.0.0.2");
            if (t->connected()) return t;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return nullptr;
    }

    // Declared first and so destroyed last, after the process objects and the database that use
    // its folders.
    TempRoot root;
    std::unique_ptr<TestDatabase> db;
    int port = 0;
    std::vector<std::unique_ptr<QProcess>> running;
};

TEST_F(Program, ServesTerminalsAndEndsCleanlyOnSigterm)
{
    QProcess& p = start();
    auto t = terminal();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->send(sim::request(2, "0026")));
    std::optional<sim::Reply> r = t->reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(sim::check(*r), "");
    // A count of "01", then one record: the number, the name filled to 20 characters, and the
    // row's callout 11, inmode 1, outmode 1, cellflag 0, fifoflag 1 and mixflag 0 run together as
    // 1111010.
    EXPECT_EQ(r->data(),
              "01"
              "01  Main" +
                  std::string(16, ' ') + "1111010\n");
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000));
    // An unhandled SIGTERM would show as CrashExit, so this proves that the program catches the
    // signal and ends by itself.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

TEST_F(Program, EachTerminalGetsTheWarehousesOfItsOwnListInKsbIni)
{
    db->exec(
        "INSERT INTO t_stock (stockno, name, callout, inmode, outmode, cellflag, fifoflag, mixflag) "
        "VALUES ('02', 'Second', '22', '0', '1', '1', '0', '1')");
    // Terminal 4 has a list of its own; terminal 5's key is missing.
    writeSettings(db->dsn(), "[TitleMachine]\r\nTitleMachine04=02\r\nTitleMachine06=01,02\r\n");
    start();
    auto t = terminal();
    ASSERT_TRUE(t);
    const std::string main = "01  Main" + std::string(16, ' ') + "1111010\n";
    const std::string second = "02  Second" + std::string(14, ' ') + "2201101\n";
    struct Asked {
        int terminal;
        std::string data;
    };
    // All three ask over one connection, so the list follows the terminal number in the request.
    // Terminal 5 gets warehouse 01 alone, although 02 is in t_stock as well.
    for (const Asked& a : {Asked{4, "01" + second}, Asked{5, "01" + main}, Asked{6, "02" + main + second}}) {
        ASSERT_TRUE(t->send(sim::request(a.terminal, "0026")));
        std::optional<sim::Reply> r = t->reply();
        ASSERT_TRUE(r) << "terminal " << a.terminal;
        EXPECT_EQ(sim::check(*r), "");
        EXPECT_EQ(r->data(), a.data) << "terminal " << a.terminal;
    }
}

// KSB.ini's ALLOWFROM as the program reads it: its addresses are served,
// any other is closed unanswered, a malformed entry is reported at start
// and lets nobody in; the user list keeps the administrator's password.
TEST_F(Program, ServesOnlyTheAddressesOfAllowFrom)
{
    db->exec(
        "INSERT INTO t_person (id, name, password, userlevel) VALUES ('admin', 'Admin', 'AdminPw1', '0'), "
        "('op1', 'Operator', 'OpPw1', '1')");
    writeSettings(db->dsn(), "ALLOWFROM=127.0.0.2, 127.0.0.0/40\r\n");
    QProcess& p = start();
    auto t = terminal();
    ASSERT_TRUE(t) << "127.0.0.2 is let in";
    ASSERT_TRUE(t->send(sim::request(2, "0027")));
    std::optional<sim::Reply> r = t->reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(sim::check(*r), "");
    EXPECT_EQ(r->bytes.find("AdminPw1"), std::string::npos) << r->bytes;
    // Shows that the reply does carry passwords; without it the check above would also pass on an
    // empty list.
    EXPECT_NE(r->bytes.find("OpPw1"), std::string::npos) << r->bytes;
    sim::Terminal outside(port, "127.0.0.1");
    EXPECT_TRUE(outside.closedByServer(30000)) << "127.0.0.1 is not in the list";
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000));
    // Read after the process has ended, when its error output is complete.
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_NE(err.find("FLOORLINK ALLOWFROM: 「127.0.0.0/40」はアドレスでもネットワークでもありません"),
              std::string::npos)
        << err;
}

TEST_F(Program, WithADisplayItServesFromItsWindow)
{
    QProcess& p = start(true);
    auto t = terminal();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->send(sim::request(2, "0091")));
    EXPECT_TRUE(t->reply());
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
}

TEST_F(Program, ASecondInstanceEnds)
{
    // The first makes the installation's Tmp folder for its lock.
    fs::remove_all(root.tmp());
    start();
    // Waits until the first instance serves; started at once, either of the two could win the
    // lock.
    ASSERT_TRUE(terminal());
    EXPECT_TRUE(fs::is_directory(root.tmp()));
    QProcess& second = start();
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_NE(second.readAllStandardError().toStdString().find("HTサーバーは既に起動しています。"), std::string::npos);
    // The first serves on.
    auto t = terminal();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->send(sim::request(2, "0091")));
    EXPECT_TRUE(t->reply());
}

TEST_F(Program, ADatabaseThatCannotBeOpenedIsRetriedUntilItCan)
{
    // The data source names a database file in a folder that is not there yet.
    const fs::path odbcIni = root.ini() / "odbc.ini";
    std::string text = platform::testing::readFile(odbcIni);
    std::size_t at = text.find("[" + db->dsn() + "]");
    ASSERT_NE(at, std::string::npos);
    // The fixture's file, reached through a folder link made later.
    const fs::path later = root.path() / "later" / (db->dsn() + ".db");
    // SQLite creates a missing file but not a missing folder, so opening [Later] fails until the
    // link exists. The fixture's own section stays in the file.
    platform::testing::writeFile(odbcIni,
                                 text + "\n[Later]\nDriver=SQLite3\nDatabase=" + later.string() + "\nTimeout=5000\n");
    writeSettings("Later");
    QProcess& p = start();
    EXPECT_FALSE(terminal(2500)) << "listening without a database";
    // Still running after 2.5 seconds without a database: the program waits instead of giving up.
    EXPECT_EQ(p.state(), QProcess::Running);
    // Makes "later" point to the Dat folder, so the path in [Later] now leads to the fixture's
    // database without a restart.
    fs::create_directory_symlink(root.dat(), later.parent_path());
    auto t = terminal(15000);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->send(sim::request(2, "0091")));
    EXPECT_TRUE(t->reply());
}

}  // namespace

int main(int argc, char** argv)
{
    // QProcess expects an application object, but its waitFor calls work without an event loop, so
    // exec() is not needed.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Test support shared by every module's tests: temporary installation roots,
// fresh databases reached through their own DSN, and direct ODBC access for
// checking what a test wrote without going through the code under test.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

namespace fs = std::filesystem;

// The source tree, for fixtures under a module's tests/data and for the
// table definitions of warehouse/schema.
fs::path sourceDir();
// The build's program folder (where libraries and programs land).
fs::path buildExeDir();
// The build's libraries beside programs or libraries a test copied into
// exe, as an installation has them there (each finds its neighbours in its
// own folder alone): a link to each one exe does not hold yet; the links
// made.
std::vector<fs::path> linkBuildLibraries(const fs::path& exe);

std::string readFile(const fs::path& path);
void writeFile(const fs::path& path, std::string_view bytes);

// Runs body(0) to body(count - 1) each in a child process of its own, all
// let go at the same moment; the exit status of each (-1 when it did not
// exit), in order. For races between programs.
std::vector<int> exitsOfProcessesStartedTogether(int count, const std::function<int(int)>& body);

// A folder that is removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(std::string_view name) const { return path_ / name; }

private:
    fs::path path_;
};

// An installation root with its fixed folders.
class TempRoot : public TempDir {
public:
    TempRoot();
    fs::path ini() const { return path() / "Ini"; }
    fs::path dat() const { return path() / "Dat"; }
    fs::path tmp() const { return path() / "Tmp"; }
    fs::path exe() const { return path() / "Exe"; }
    fs::path rft() const { return path() / "Rft"; }
};

enum class Dialect { SQLite = 0, PostgreSQL = 1 };

// A fresh warehouse database with the schema, reachable as dsn through the
// odbc.ini that the fixture writes into the root's Ini folder and exports as
// ODBCINI for this process.
class TestDatabase {
public:
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static std::unique_ptr<TestDatabase> sqlite(const TempRoot& root);
    // Empty when no PostgreSQL server was given to the tests; why stands in
    // reason. See PG_TEST_OR_SKIP.
    static std::unique_ptr<TestDatabase> postgres(const TempRoot& root, std::string* reason);
    // True when the test run promised a PostgreSQL server, so that a missing
    // one is a failure rather than a skip.
    static bool postgresRequired();

    const std::string& dsn() const { return dsn_; }
    Dialect dialect() const { return dialect_; }
    int dbType() const { return dialect_ == Dialect::PostgreSQL ? 1 : 0; }

    // Runs statements directly through ODBC; throws std::runtime_error with
    // the driver's message on failure. Each statement commits by itself.
    void exec(const std::string& sql) const;
    // Rows of a query, every value as text (NULL as the empty text).
    std::vector<std::vector<std::string>> query(const std::string& sql) const;

    // One connection kept open for a test's second user, a terminal booking
    // while the office works: opening one per statement costs more than the
    // statement, and a real second program keeps its connection.
    class Session {
    public:
        explicit Session(const TestDatabase& db);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        void exec(const std::string& sql);

    private:
        struct Held;
        std::unique_ptr<Held> held_;
    };

private:
    TestDatabase();
    std::vector<std::vector<std::string>> run(const std::string& sql, bool fetch) const;
    struct Kept;
    std::unique_ptr<Kept> kept_;  // the connection for exec and query (PostgreSQL)
    std::string dsn_;
    Dialect dialect_ = Dialect::SQLite;
    std::string dropName_;  // PostgreSQL database to drop at the end
};

// Drops every PostgreSQL test database of this process that is still
// there; a TestDatabase whose database went this way drops nothing more.
// Runs by itself at exit, before the database libraries' own exit handlers;
// a program may call it earlier.
void dropTestDatabases();
// The application name of the session on the run's database through which
// this process creates and drops its PostgreSQL test databases, as the
// server lists it (pg_stat_activity).
std::string runSessionName();

// A query on any DSN of the current ODBCINI, every value as text.
std::vector<std::vector<std::string>> odbcQuery(const std::string& dsn, const std::string& sql);

// A loopback TCP port on which nothing listens (bound once, then closed).
int unusedLoopbackPort();
// Adds to the odbc.ini at path a PostgreSQL DSN called name that points at
// such a port: a database server that is down. Returns the port.
int addDownPostgresDsn(const std::string& odbcIni, const std::string& name);

// What the iconv program makes of the bytes, as the independent converter;
// "<iconv failed>" when it refuses them.
std::string iconvProgram(const char* from, const char* to, const std::string& input);

// Applies every file of warehouse/schema/<dialect>/ in name order.
void applySchema(const TestDatabase& db);

// The loopback FTP server that scripts/test starts for the tests; files put
// there appear below root.
struct FtpServer {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    fs::path root;
};
// Empty, with the reason, when the run started no server.
std::optional<FtpServer> testFtpServer(std::string* reason);
bool ftpRequired();

}  // namespace platform::testing

// Gives the test FTP server or skips the test; fails instead when the run
// promised a server.
#define FTP_TEST_OR_SKIP(var)                                           \
    std::string var##_reason;                                           \
    auto var = ::platform::testing::testFtpServer(&var##_reason);       \
    if (!var) {                                                         \
        if (::platform::testing::ftpRequired()) FAIL() << var##_reason; \
        GTEST_SKIP() << var##_reason;                                   \
    }

// Puts the dialect's test database into target: SQLite always (a failure
// fails the test), PostgreSQL or a skipped test, failed instead when the run
// promised a server. For a fixture's SetUp.
#define TEST_DATABASE_OR_SKIP(target, dialect, root)                                                            \
    do {                                                                                                        \
        std::string test_database_reason;                                                                       \
        const bool test_database_lite = (dialect) == ::platform::testing::Dialect::SQLite;                      \
        target = test_database_lite ? ::platform::testing::TestDatabase::sqlite(root)                           \
                                    : ::platform::testing::TestDatabase::postgres(root, &test_database_reason); \
        if (!target) {                                                                                          \
            if (test_database_lite || ::platform::testing::TestDatabase::postgresRequired())                    \
                FAIL() << "no test database: " << test_database_reason;                                         \
            GTEST_SKIP() << test_database_reason;                                                               \
        }                                                                                                       \
    } while (0)

// Gives a PostgreSQL database or skips the test; fails instead when the run
// promised a server.
#define PG_TEST_OR_SKIP(var, root)                                                         \
    std::string var##_reason;                                                              \
    auto var = ::platform::testing::TestDatabase::postgres(root, &var##_reason);           \
    if (!var) {                                                                            \
        if (::platform::testing::TestDatabase::postgresRequired()) FAIL() << var##_reason; \
        GTEST_SKIP() << var##_reason;                                                      \
    }

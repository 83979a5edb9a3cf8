#include "platform/testing.h"

#include "platform/ini.h"
#include "platform/text.h"

#include <sql.h>
#include <sqlext.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#ifndef WMS_SOURCE_DIR
#error "WMS_SOURCE_DIR must name the source tree"
#endif

namespace platform::testing {
namespace {

std::atomic<int> counter{0};

std::string uniqueName(const char* prefix)
{
    return std::string(prefix) + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

const char* envOr(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// The odbc.ini that the test run gave this process, captured before any
// fixture points ODBCINI at its own root.
const std::string& runOdbcIni()
{
    static const std::string path = envOr("ODBCINI", "");
    return path;
}

std::string odbcError(SQLSMALLINT type, SQLHANDLE handle)
{
    SQLCHAR state[6] = {0};
    SQLCHAR text[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    std::string out;
    for (SQLSMALLINT i = 1; SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len) == SQL_SUCCESS; ++i)
        out += std::string(reinterpret_cast<char*>(state)) + ": " + reinterpret_cast<char*>(text) + "\n";
    return out.empty() ? "unknown ODBC failure" : out;
}

// One ODBC connection in autocommit mode: each statement commits by itself
// and sees what other programs committed.
class Connection {
public:
    // A DSN's name, or with Attributes a connection string ("DSN=x;Database=y").
    enum Form { Name, Attributes };
    explicit Connection(const std::string& dsn, Form form = Name)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        SQLRETURN rc = form == Name ? SQLConnect(dbc_, (SQLCHAR*)dsn.c_str(), SQL_NTS, nullptr, 0, nullptr, 0)
                                    : SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)dsn.c_str(), SQL_NTS, nullptr, 0,
                                                       nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc)) {
            std::string msg = "cannot connect to DSN " + dsn + ": " + odbcError(SQL_HANDLE_DBC, dbc_);
            release();
            throw std::runtime_error(msg);
        }
        connected_ = true;
    }
    ~Connection() { release(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::vector<std::vector<std::string>> run(const std::string& sql, bool fetch)
    {
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt);
        SQLRETURN rc = SQLExecDirect(stmt, (SQLCHAR*)sql.c_str(), SQL_NTS);
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
            std::string msg = odbcError(SQL_HANDLE_STMT, stmt);
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
            throw std::runtime_error("statement failed: " + sql + "\n" + msg);
        }
        std::vector<std::vector<std::string>> rows;
        SQLSMALLINT cols = 0;
        SQLNumResultCols(stmt, &cols);
        while (fetch && cols > 0 && SQL_SUCCEEDED(SQLFetch(stmt))) {
            std::vector<std::string>& row = rows.emplace_back();
            for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
                std::string value;
                char buf[4096];
                SQLLEN ind = 0;
                while (true) {
                    rc = SQLGetData(stmt, c, SQL_C_CHAR, buf, sizeof buf, &ind);
                    if (!SQL_SUCCEEDED(rc) || ind == SQL_NULL_DATA) break;
                    std::size_t got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf))
                                          ? sizeof buf - 1
                                          : static_cast<std::size_t>(ind);
                    value.append(buf, got);
                    if (rc == SQL_SUCCESS) break;
                }
                row.push_back(std::move(value));
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return rows;
    }

private:
    void release()
    {
        if (connected_) SQLDisconnect(dbc_);
        if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
        dbc_ = env_ = nullptr;
        connected_ = false;
    }
    SQLHENV env_ = nullptr;
    SQLHDBC dbc_ = nullptr;
    bool connected_ = false;
};

using DsnEntries = std::vector<std::pair<std::string, std::string>>;

// The DSNs of this process's test databases that are still there, so that
// the databases of several roots stay reachable together. Never destroyed:
// a database held in a static that was made before the first DSN forgets
// its DSN when it goes at exit.
std::vector<std::pair<std::string, DsnEntries>>& processDsns()
{
    static auto* dsns = new std::vector<std::pair<std::string, DsnEntries>>;
    return *dsns;
}

// Adds a DSN to the root's odbc.ini, together with the other live DSNs of
// this process, and makes this process use that file. What the file holds
// already stays (tests add DSNs of their own to it). The file is written
// once and not synced: a sync per key (of every DSN so far) cost more than
// the rest of a test's set-up, and the file lives no longer than the test.
// It is written beside and renamed over the old one, so that a connection
// opened meanwhile reads the old file or the new one, never a part.
void registerDsn(const TempRoot& root, const std::string& dsn, const DsnEntries& entries)
{
    (void)runOdbcIni();
    processDsns().emplace_back(dsn, entries);
    const std::string path = (root.ini() / "odbc.ini").string();
    ini::Document file = ini::Document::load(path);
    for (auto& [name, values] : processDsns())
        for (auto& [k, v] : values)
            if (!file.set(name, k, v)) throw std::runtime_error("cannot write " + name + "/" + k + " to " + path);
    const std::string next = path + ".new";
    writeFile(next, file.serialize());
    fs::rename(next, path);
    ::setenv("ODBCINI", path.c_str(), 1);
}

void forgetDsn(const std::string& dsn)
{
    std::erase_if(processDsns(), [&](const auto& entry) { return entry.first == dsn; });
}

std::vector<std::string> splitStatements(const std::string& script)
{
    // Schema files end each statement with ';' at the end of a line.
    std::vector<std::string> out;
    std::istringstream in(script);
    std::string line, current;
    while (std::getline(in, line)) {
        std::string_view t = line;
        while (!t.empty() && (t.back() == ' ' || t.back() == '\r' || t.back() == '\t')) t.remove_suffix(1);
        std::size_t first = t.find_first_not_of(" \t");
        if (first == std::string_view::npos || t.substr(first, 2) == "--") continue;
        current += std::string(t) + "\n";
        if (!t.empty() && t.back() == ';') {
            current.erase(current.find_last_of(';'));
            out.push_back(current);
            current.clear();
        }
    }
    if (current.find_first_not_of(" \t\n") != std::string::npos) out.push_back(current);
    return out;
}

// The PostgreSQL databases this process made and has not dropped yet, with
// the process that made them: a child forked by a test inherits the list but
// owns none of them. Never destroyed: the exit handler that drops them may
// run after the static objects are gone.
struct LiveDatabase {
    std::string name;
    pid_t owner;
};
std::vector<LiveDatabase>& liveDatabases()
{
    static auto* live = new std::vector<LiveDatabase>;
    return *live;
}

bool isOwnLive(const std::string& name)
{
    const auto& live = liveDatabases();
    return std::any_of(live.begin(), live.end(),
                       [&](const LiveDatabase& d) { return d.name == name && d.owner == ::getpid(); });
}

// Points this process at the run's own odbc.ini while it lives, whatever
// ODBCINI a fixture set since; the previous value comes back also when a
// step fails.
class OnRunIni {
public:
    OnRunIni() : previous_(envOr("ODBCINI", "")) { ::setenv("ODBCINI", runOdbcIni().c_str(), 1); }
    ~OnRunIni() { ::setenv("ODBCINI", previous_.c_str(), 1); }
    OnRunIni(const OnRunIni&) = delete;
    OnRunIni& operator=(const OnRunIni&) = delete;

private:
    std::string previous_;
};

using Rows = std::vector<std::vector<std::string>>;

// Runs a statement on a kept connection, which open makes when there is
// none. One that the server ended since (a test may end every session) is
// opened once more and the statement run again; a statement the server
// refused is not.
template <class Open>
Rows runKept(std::unique_ptr<Connection>& kept, const Open& open, const std::string& sql, bool fetch)
{
    if (!kept) kept = open();
    try {
        return kept->run(sql, fetch);
    } catch (const std::runtime_error&) {
        try {
            kept->run("SELECT 1", false);
        } catch (const std::runtime_error&) {
            kept = open();
            return kept->run(sql, fetch);
        }
        throw;
    }
}

// The session on the run's database through which this process creates
// and drops its test databases, opened on first use and kept until the
// process has dropped them all: a connection of its own for each cost more
// than the statement. A child forked by a test inherits the handle but
// shares the parent's socket: it leaves that session alone (closing it
// would end the parent's) and opens its own. Never destroyed, as the list
// of live databases.
struct RunSession {
    std::unique_ptr<Connection> connection;
    pid_t owner = 0;
    std::vector<std::unique_ptr<Connection>> inherited;  // a parent's, never closed here
};
RunSession& runSession()
{
    static auto* session = new RunSession;
    return *session;
}

void closeRunConnection()
{
    RunSession& s = runSession();
    if (s.owner == ::getpid()) s.connection.reset();
}

// One statement on the run's own DSN.
void onRunDsn(const std::string& sql)
{
    RunSession& s = runSession();
    if (s.connection && s.owner != ::getpid()) s.inherited.push_back(std::move(s.connection));
    s.owner = ::getpid();
    runKept(
        s.connection,
        [] {
            OnRunIni onRun;
            return std::make_unique<Connection>("DSN=" + std::string(envOr("WMS_TEST_PG_DSN", "")) +
                                                    ";pqopt={application_name=" + runSessionName() + "}",
                                                Connection::Attributes);
        },
        sql, false);
}

// FORCE ends the sessions still open on the database (a program's own
// connection that nobody closed before exit), which would otherwise keep
// it from being dropped.
void dropDatabase(std::string name)
{
    std::erase_if(liveDatabases(), [&](const LiveDatabase& d) { return d.name == name; });
    try {
        onRunDsn("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    } catch (...) {
        // The throw-away cluster goes at the end of the run anyway.
    }
}

void dropAtExit()
{
    dropTestDatabases();
}

const char* const kSchemaTemplatePrefix = "wms_schema_";

// The statements of a dialect's schema files, in file-name order.
std::vector<std::string> schemaStatements(Dialect dialect)
{
    fs::path dir = sourceDir() / "warehouse" / "schema" / (dialect == Dialect::PostgreSQL ? "postgresql" : "sqlite");
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".sql") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (auto& f : files)
        for (auto& stmt : splitStatements(readFile(f))) out.push_back(std::move(stmt));
    return out;
}

// Applies statements in one transaction: every test makes its database,
// and a commit per statement (a sync of SQLite's log each) cost more than
// the statements.
void applyStatements(Connection& c, const std::vector<std::string>& statements)
{
    c.run("BEGIN", false);
    for (const auto& stmt : statements) c.run(stmt, false);
    c.run("COMMIT", false);
}

// The name of the template that holds the PostgreSQL schema as the source
// tree has it now: a changed schema file gives a new name, so a server
// kept between runs never hands out a stale schema.
std::string schemaTemplateName(const std::vector<std::string>& statements)
{
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const auto& stmt : statements)
        for (const char ch : stmt + '\0') hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return kSchemaTemplatePrefix + std::string(hex);
}

// The SQLite schema as a file that every SQLite test database is copied
// from, kept beside the run's odbc.ini (else in the temporary folder) and
// shared by the run's programs. Applying the schema through the driver
// statement by statement cost more than most tests' own work. A program
// builds it under a name of its own and renames it into place, so no
// program ever copies a half-written file.
fs::path sqliteSchemaTemplate()
{
    static fs::path ready;
    const std::vector<std::string> statements = schemaStatements(Dialect::SQLite);
    const fs::path dir = runOdbcIni().empty() ? fs::temp_directory_path() : fs::path(runOdbcIni()).parent_path();
    const fs::path path = dir / (schemaTemplateName(statements) + ".db");
    if (ready == path) return path;
    if (!fs::exists(path)) {
        const fs::path building = path.string() + "." + std::to_string(::getpid());
        fs::remove(building);
        {
            Connection c("Driver=SQLite3;Database=" + building.string(), Connection::Attributes);
            applyStatements(c, statements);
        }
        fs::rename(building, path);
    }
    ready = path;
    return path;
}

// The template database every PostgreSQL test database is copied from.
// Copying is a file copy on the server, where applying the schema
// statement by statement through the driver cost most of a test's set-up,
// several times over under the sanitizers. The programs of a run share it:
// the first to need it builds it under a name of its own and renames it
// when it is complete, all under an advisory lock on the run's database,
// so a program never copies a half-built template and two never build it.
std::string schemaTemplate(const std::string& baseDsn)
{
    static std::string ready;
    const std::vector<std::string> statements = schemaStatements(Dialect::PostgreSQL);
    const std::string name = schemaTemplateName(statements);
    if (ready == name) return name;
    OnRunIni onRun;
    Connection run(baseDsn);
    // The lock goes with the connection, also when a step below throws.
    run.run("SELECT pg_advisory_lock(7315001)", true);
    if (run.run("SELECT 1 FROM pg_database WHERE datname = '" + name + "'", true).empty()) {
        const std::string building = name + "_" + std::to_string(::getpid());
        run.run("DROP DATABASE IF EXISTS " + building + " WITH (FORCE)", false);
        run.run("CREATE DATABASE " + building + " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'",
                false);
        {
            Connection schema("DSN=" + baseDsn + ";Database=" + building, Connection::Attributes);
            applyStatements(schema, statements);
        }
        run.run("ALTER DATABASE " + building + " RENAME TO " + name, false);
    }
    run.run("SELECT pg_advisory_unlock(7315001)", true);
    ready = name;
    return name;
}

// Copies the schema template into a new database. The template is there
// for every program of a run but the first, so the copy is tried straight
// away, and the template looked for (and built) only when it fails.
void createFromSchemaTemplate(const std::string& name, const std::string& baseDsn)
{
    const std::string create = "CREATE DATABASE " + name + " TEMPLATE ";
    try {
        onRunDsn(create + schemaTemplateName(schemaStatements(Dialect::PostgreSQL)));
        return;
    } catch (const std::runtime_error&) {
    }
    onRunDsn(create + schemaTemplate(baseDsn));
}

// The connections that this process's PostgreSQL test databases keep for
// their own statements, closed before the databases are dropped at exit
// (through libraries that may be cleaned up when a static database goes).
struct KeptConnection {
    std::unique_ptr<Connection>* connection;
    pid_t owner;
};
std::vector<KeptConnection>& keptConnections()
{
    static auto* kept = new std::vector<KeptConnection>;
    return *kept;
}

}  // namespace

// A PostgreSQL database keeps one connection for the test's exec and query:
// a connection of its own for each statement cost more than most
// statements. Every statement commits by itself and sees what the others
// committed, as on a fresh connection. A statement from a second thread
// while one runs, and any from a child forked by the test (which shares
// the socket), get a connection of their own, as before; one that the
// server ended (a test may end every session) is opened again. SQLite
// opens a connection per statement: it costs little, and tests see by the
// file's write-ahead log when the last connection closed.
struct TestDatabase::Kept {
    std::mutex busy;
    std::unique_ptr<Connection> connection;
    pid_t owner = ::getpid();
};

TestDatabase::TestDatabase() = default;

std::vector<std::vector<std::string>> TestDatabase::run(const std::string& sql, bool fetch) const
{
    if (!kept_ || kept_->owner != ::getpid()) return Connection(dsn_).run(sql, fetch);
    std::unique_lock<std::mutex> lock(kept_->busy, std::try_to_lock);
    if (!lock) return Connection(dsn_).run(sql, fetch);
    return runKept(
        kept_->connection, [&] { return std::make_unique<Connection>(dsn_); }, sql, fetch);
}

std::string runSessionName()
{
    return "wms_run_" + std::to_string(::getpid());
}

void dropTestDatabases()
{
    std::vector<std::string> own;
    for (const LiveDatabase& d : liveDatabases())
        if (d.owner == ::getpid()) own.push_back(d.name);
    for (const KeptConnection& kept : keptConnections())
        if (kept.owner == ::getpid()) kept.connection->reset();
    for (const std::string& name : own) dropDatabase(name);
    closeRunConnection();
}

fs::path sourceDir()
{
    return fs::path(WMS_SOURCE_DIR);
}
fs::path buildExeDir()
{
    return fs::path(WMS_BUILD_EXE_DIR);
}

std::vector<fs::path> linkBuildLibraries(const fs::path& exe)
{
    std::vector<fs::path> made;
    for (const auto& f : fs::directory_iterator(buildExeDir()))
        if (f.path().extension() == ".so" && !fs::exists(exe / f.path().filename())) {
            fs::create_symlink(f.path(), exe / f.path().filename());
            made.push_back(exe / f.path().filename());
        }
    return made;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "wmstest.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Tests make folders unwritable on purpose; give the rights back first.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

TempRoot::TempRoot()
{
    for (const char* sub : {"Ini", "Dat", "Tmp", "Exe", "Rft"}) fs::create_directories(path() / sub);
}

std::unique_ptr<TestDatabase> TestDatabase::sqlite(const TempRoot& root)
{
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    db->dsn_ = uniqueName("wms_sqlite_");
    db->dialect_ = Dialect::SQLite;
    const fs::path file = root.dat() / (db->dsn_ + ".db");
    fs::copy_file(sqliteSchemaTemplate(), file);
    registerDsn(root, db->dsn_,
                {{"Driver", "SQLite3"}, {"Database", file.string()}, {"Timeout", "5000"}, {"JournalMode", "WAL"}});
    return db;
}

bool TestDatabase::postgresRequired()
{
    return std::string(envOr("WMS_TEST_PG_REQUIRED", "")) == "1";
}

std::unique_ptr<TestDatabase> TestDatabase::postgres(const TempRoot& root, std::string* reason)
{
    const std::string baseDsn = envOr("WMS_TEST_PG_DSN", "");
    const std::string& baseIni = runOdbcIni();
    if (baseDsn.empty() || baseIni.empty()) {
        if (reason)
            *reason = "no PostgreSQL server for the tests (WMS_TEST_PG_DSN and ODBCINI unset; run scripts/test)";
        return nullptr;
    }
    ini::Document base = ini::Document::load(baseIni);
    auto entries = base.entries(baseDsn);
    if (entries.empty()) {
        if (reason) *reason = "DSN " + baseDsn + " is not defined in " + baseIni;
        return nullptr;
    }
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    db->dialect_ = Dialect::PostgreSQL;
    db->dsn_ = uniqueName("wms_pg_");
    std::string dbName = db->dsn_;
    try {
        createFromSchemaTemplate(dbName, baseDsn);
    } catch (const std::exception& e) {
        if (reason) *reason = std::string("cannot create a PostgreSQL test database: ") + e.what();
        return nullptr;
    }
    // Registered after the first connection, so that it runs before the
    // exit handlers that the driver's libraries (OpenSSL) set up on their
    // first use: a database kept in a static object until exit would
    // otherwise be dropped through libraries already cleaned up.
    static const bool dropsAtExit = std::atexit(dropAtExit) == 0;
    (void)dropsAtExit;
    liveDatabases().push_back({dbName, ::getpid()});
    db->dropName_ = dbName;
    db->kept_ = std::make_unique<Kept>();
    keptConnections().push_back({&db->kept_->connection, ::getpid()});
    for (auto& [k, v] : entries)
        if (text::equalsNoCase(k, "Database")) v = dbName;
    registerDsn(root, db->dsn_, entries);
    return db;
}

TestDatabase::~TestDatabase()
{
    forgetDsn(dsn_);
    if (kept_) {
        std::erase_if(keptConnections(), [&](const KeptConnection& k) { return k.connection == &kept_->connection; });
        if (kept_->owner == ::getpid()) kept_->connection.reset();
    }
    if (!dropName_.empty() && isOwnLive(dropName_)) dropDatabase(dropName_);
}

struct TestDatabase::Session::Held {
    Connection connection;
};

TestDatabase::Session::Session(const TestDatabase& db) : held_(new Held{Connection(db.dsn())}) {}

TestDatabase::Session::~Session() = default;

void TestDatabase::Session::exec(const std::string& sql)
{
    held_->connection.run(sql, false);
}

void TestDatabase::exec(const std::string& sql) const
{
    run(sql, false);
}

std::vector<std::vector<std::string>> TestDatabase::query(const std::string& sql) const
{
    return run(sql, true);
}

std::vector<std::vector<std::string>> odbcQuery(const std::string& dsn, const std::string& sql)
{
    return Connection(dsn).run(sql, true);
}

bool ftpRequired()
{
    return std::string(envOr("WMS_TEST_FTP_REQUIRED", "")) == "1";
}

std::optional<FtpServer> testFtpServer(std::string* reason)
{
    FtpServer s;
    s.host = envOr("WMS_TEST_FTP_HOST", "");
    s.port = std::atoi(envOr("WMS_TEST_FTP_PORT", "0"));
    s.user = envOr("WMS_TEST_FTP_USER", "");
    s.password = envOr("WMS_TEST_FTP_PASSWORD", "");
    s.root = envOr("WMS_TEST_FTP_ROOT", "");
    if (s.host.empty() || s.port <= 0 || s.root.empty()) {
        if (reason) *reason = "no FTP server for the tests (WMS_TEST_FTP_HOST/PORT unset; run scripts/test)";
        return std::nullopt;
    }
    return s;
}

int unusedLoopbackPort()
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (s >= 0) ::close(s);
        throw std::runtime_error("cannot bind a loopback port");
    }
    ::close(s);
    return ntohs(a.sin_port);
}

int addDownPostgresDsn(const std::string& odbcIni, const std::string& name)
{
    const int port = unusedLoopbackPort();
    ini::writeString(odbcIni, name, "Driver", "PostgreSQL Unicode");
    ini::writeString(odbcIni, name, "Servername", "127.0.0.1");
    ini::writeString(odbcIni, name, "Port", std::to_string(port));
    ini::writeString(odbcIni, name, "Database", "nothing");
    ini::writeString(odbcIni, name, "CommLog", "0");  // Debian's driver entry turns it on
    return port;
}

std::string iconvProgram(const char* from, const char* to, const std::string& input)
{
    TempDir dir;
    writeFile(dir / "in", input);
    std::string command =
        std::string("iconv -f ") + from + " -t " + to + " '" + (dir / "in").string() + "' 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "<no iconv>";
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return ::pclose(pipe) == 0 ? out : "<iconv failed>";
}

void applySchema(const TestDatabase& db)
{
    Connection c(db.dsn());
    applyStatements(c, schemaStatements(db.dialect()));
}

std::vector<int> exitsOfProcessesStartedTogether(int count, const std::function<int(int)>& body)
{
    int start[2];
    if (::pipe(start) != 0) return std::vector<int>(static_cast<std::size_t>(count), -1);
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            char go;
            // All go when the pipe closes.
            if (::read(start[0], &go, 1) < 0) ::_exit(126);
            const int status = body(i);
            std::fflush(nullptr);
            ::_exit(status);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    std::vector<int> exits;
    for (pid_t child : children) {
        int status = 0;
        const bool exited = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status);
        exits.push_back(exited ? WEXITSTATUS(status) : -1);
    }
    return exits;
}

}  // namespace platform::testing

/*
 * Reads the rows of a query through PostgreSQL's COPY TO STDOUT on a second connection made with
 * libpq, beside the driver's own. CopyRows::open puts a row of conditions first (server, commit
 * mode, same login, column types) and gives null when one fails, so the caller can still fetch
 * through ODBC. Once a CopyRows exists, its next method hands out one row per call and a failure
 * throws instead. Two process-wide atomics hold the on/off switch and the number of exports begun.
 */
#include "pg_copy.h"

#include "bridge.h"
#include "dbbridge/odbc.h"

#include <libpq-fe.h>
#include <odbcinst.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace yvdrodbc {

using dbbridge::odbc::BridgeError;

namespace {

std::atomic<bool> bulkExport{true};
std::atomic<std::size_t> taken{0};

// Types whose COPY text is the driver's character value of the same column.
// Floating-point, boolean, time-zone and binary types are left out: the
// driver formats or maps them itself.
constexpr std::array<Oid, 9> kSameText{
    19,    // name
    20,    // int8
    21,    // int2
    23,    // int4
    25,    // text
    1042,  // bpchar
    1043,  // varchar
    1082,  // date
    1700,  // numeric
};

// A driver that cannot name its database counts as not being PostgreSQL.
bool isPostgres(HDBC dbc)
{
    char name[64] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length))) return false;
    return std::strcmp(name, "PostgreSQL") == 0;
}

// The second connection sees only committed data. With autocommit off, the driver's connection
// could hold changes that COPY would miss, so a failed query of the attribute also answers false.
bool commitsEachStatement(HDBC dbc)
{
    SQLULEN mode = SQL_AUTOCOMMIT_OFF;
    return SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, &mode, 0, nullptr)) && mode == SQL_AUTOCOMMIT_ON;
}

// A key of the data source's entry, under any of the names the PostgreSQL
// driver reads it by.
std::string dsnValue(const std::string& dsn, std::initializer_list<const char*> keys)
{
    // The first key with a non-empty value wins, so the order of the list is the order of
    // preference.
    for (const char* key : keys) {
        char value[1024] = {};
        if (SQLGetPrivateProfileString(dsn.c_str(), key, "", value, sizeof value, "odbc.ini") > 0 && value[0])
            return value;
    }
    return {};
}

// One keyword='value' pair of a connection string, quoted as libpq reads it.
void addPair(std::string& info, const char* keyword, const std::string& value)
{
    // A keyword left out falls back to libpq's own default.
    if (value.empty()) return;
    info += keyword;
    info += "='";
    for (char c : value) {
        // The value a'b\c goes out as 'a\'b\\c'. Without the backslash, a quote in a password
        // would end the value early.
        if (c == '\'' || c == '\\') info += '\\';
        info += c;
    }
    info += "' ";
}

std::string connectionInfo(const CopyLogin& login)
{
    const std::string& dsn = login.dataSource;
    std::string info;
    addPair(info, "host", dsnValue(dsn, {"Servername", "Server"}));
    addPair(info, "port", dsnValue(dsn, {"Port"}));
    addPair(info, "dbname", dsnValue(dsn, {"Database"}));
    // User and password given by the caller come before those in the data source's entry.
    addPair(info, "user", login.user.empty() ? dsnValue(dsn, {"Username", "UID", "User"}) : login.user);
    addPair(info, "password", login.password.empty() ? dsnValue(dsn, {"Password", "PWD"}) : login.password);
    addPair(info, "sslmode", dsnValue(dsn, {"SSLmode", "SSLMode", "sslmode"}));
    // The query is sent as UTF-8 and the rows are taken as UTF-8, whatever the server's default
    // encoding is.
    addPair(info, "client_encoding", "UTF8");
    // Dates must arrive as year-month-day even where the server or role is set to another style.
    addPair(info, "options", "-c DateStyle=ISO");
    addPair(info, "connect_timeout", "15");
    return info;
}

// What tells one server, database and login from another: the second
// connection must read what the driver's connection would read, with the
// same rights.
constexpr const char* kIdentity =
    "SELECT current_database() || '/' || current_user || '/' || coalesce(inet_server_port(), 0) || '/' || "
    "pg_postmaster_start_time()";

// Both connections run the same query and the texts must be equal; a failure on either side counts
// as different. The comparison comes before PQclear because PQgetvalue points into the result.
bool sameServerAndLogin(HDBC dbc, PGconn* conn)
{
    Statement st(dbc);
    if (!st.run(kIdentity) || !st.fetch()) return false;
    const std::optional<std::string> ours = st.utf8Value(1, 512);
    PGresult* r = PQexec(conn, kIdentity);
    const bool same = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && ours && *ours == PQgetvalue(r, 0, 0);
    PQclear(r);
    return same;
}

// Preparing and describing gives the column types without running the query. One type outside
// kSameText, or a column count other than the driver's, rules out the export as a whole.
bool sameTextColumns(PGconn* conn, const std::string& select, std::size_t columns)
{
    PGresult* prepared = PQprepare(conn, "", select.c_str(), 0, nullptr);
    const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    PQclear(prepared);
    if (!ok) return false;
    PGresult* d = PQdescribePrepared(conn, "");
    bool same = PQresultStatus(d) == PGRES_COMMAND_OK && static_cast<std::size_t>(PQnfields(d)) == columns;
    for (int c = 0; same && c < PQnfields(d); ++c)
        same = std::find(kSameText.begin(), kSameText.end(), PQftype(d, c)) != kSameText.end();
    PQclear(d);
    return same;
}

// A value of COPY's text form with its backslash escapes undone.
void unescape(std::string_view field, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        c = field[++i];
        // Reads up to most digits from position i, or gives -1 if there are none. For \101 in base
        // 8 the value goes 1, 8, 65, which is the letter A.
        auto digits = [&](int base, std::size_t most) {
            int value = 0;
            std::size_t n = 0;
            for (; n < most && i < field.size(); ++n, ++i) {
                const char d = field[i];
                const int v = d >= '0' && d <= '9'   ? d - '0'
                              : d >= 'a' && d <= 'f' ? d - 'a' + 10
                              : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                     : 99;
                if (v >= base) break;
                value = value * base + v;
            }
            // Steps back to the last character used, since the outer loop advances i once more.
            --i;
            return n == 0 ? -1 : value;
        };
        switch (c) {
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            case 'x': {
                // Moves past the x to the first digit. With no digit after it, the step back in
                // digits returns to the x, which then stands for itself.
                ++i;
                const int v = digits(16, 2);
                if (v < 0)
                    out += 'x';
                else
                    out += static_cast<char>(v);
                break;
            }
            default:
                if (c >= '0' && c <= '7')
                    out += static_cast<char>(digits(8, 3));
                else
                    out += c;
        }
    }
}

}  // namespace

// Owns the connection and the current row's buffer, so each early return in open also closes the
// connection. Destroying it in mid-export simply drops the rest of the rows.
struct CopyRows::Link {
    PGconn* conn = nullptr;
    char* line = nullptr;
    ~Link()
    {
        if (line) PQfreemem(line);
        if (conn) PQfinish(conn);
    }
};

void setBulkExport(bool on)
{
    bulkExport = on;
}

std::size_t bulkExportsTaken()
{
    return taken;
}

// The switch is tested first, so that with the export off the driver is not asked anything.
bool mayCopy(HDBC dbc)
{
    return bulkExport && isPostgres(dbc) && commitsEachStatement(dbc);
}

std::unique_ptr<CopyRows> CopyRows::open(HDBC dbc, const CopyLogin& login, const std::string& utf8Select,
                                         std::size_t columns)
{
    if (!mayCopy(dbc)) return nullptr;
    auto link = std::make_unique<Link>();
    // A failed attempt still yields an object that must be finished, so link takes it before the
    // status is looked at.
    link->conn = PQconnectdb(connectionInfo(login).c_str());
    if (PQstatus(link->conn) != CONNECTION_OK || !sameServerAndLogin(dbc, link->conn)) return nullptr;
    if (!sameTextColumns(link->conn, utf8Select, columns)) return nullptr;
    PGresult* started = PQexec(link->conn, ("COPY (" + utf8Select + ") TO STDOUT").c_str());
    const bool copying = PQresultStatus(started) == PGRES_COPY_OUT;
    PQclear(started);
    if (!copying) return nullptr;
    // Counts exports that have started; one that breaks off later stays counted.
    ++taken;
    return std::unique_ptr<CopyRows>(new CopyRows(std::move(link), columns));
}

CopyRows::CopyRows(std::unique_ptr<Link> link, std::size_t columns)
    : link_(std::move(link)), columns_(columns), decoded_(columns)
{
}

// Defined here, where Link is complete, because the unique_ptr needs its destructor.
CopyRows::~CopyRows() = default;

// The views point into the libpq buffer or into decoded_, so they hold only until the next call.
bool CopyRows::next(std::vector<std::optional<std::string_view>>& values)
{
    if (link_->line) {
        PQfreemem(link_->line);
        link_->line = nullptr;
    }
    const int length = PQgetCopyData(link_->conn, &link_->line, 0);
    if (length == -1) {
        // A length of -1 says only that the stream ended; this result tells whether the server
        // completed it. Its message is copied before PQclear frees it, and the remaining results
        // are read until null.
        PGresult* end = PQgetResult(link_->conn);
        const bool ok = PQresultStatus(end) == PGRES_COMMAND_OK;
        const std::string why = ok ? "" : PQresultErrorMessage(end);
        PQclear(end);
        while (PGresult* rest = PQgetResult(link_->conn)) PQclear(rest);
        if (!ok) throw BridgeError("The table could not be read: " + why);
        return false;
    }
    if (length < 0) throw BridgeError(std::string("The table could not be read: ") + PQerrorMessage(link_->conn));
    std::string_view row(link_->line, static_cast<std::size_t>(length));
    if (!row.empty() && row.back() == '\n') row.remove_suffix(1);
    values.assign(columns_, std::nullopt);
    for (std::size_t c = 0; c < columns_; ++c) {
        const std::size_t tab = row.find('\t');
        // A tab must follow every column but the last. With three columns, a row holding a and b
        // fails at the second, where no tab is left. Tabs inside a value come escaped, so a raw
        // one is a separator.
        if ((tab == std::string_view::npos) != (c + 1 == columns_))
            throw BridgeError("The table's export has a row without its columns!");
        const std::string_view field = row.substr(0, tab);
        row.remove_prefix(tab == std::string_view::npos ? row.size() : tab + 1);
        // NULL is recognised before unescaping: a text value of \N arrives with its backslash
        // doubled and does not match.
        if (field == "\\N") continue;
        if (field.find('\\') == std::string_view::npos) {
            values[c] = field;
        } else {
            // Each column has its own buffer, so decoding one value leaves the views of the others
            // in this row intact.
            unescape(field, decoded_[c]);
            values[c] = decoded_[c];
        }
    }
    return true;
}

}  // namespace yvdrodbc

// What both database bridges do the same way with the ODBC driver manager:
// one statement handle per call, the driver's message for a refused call,
// the width rule of result columns, and reading values in CP932 at the
// bridge's interface while the databases hold UTF-8.
#pragma once

#include <sql.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dbbridge::odbc {

// A failure with the text the caller gets from YvGetOdbcError (UTF-8 here;
// each bridge converts it at its boundary).
struct BridgeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text a bridge keeps for the exception being handled, called inside a
// catch block at the bridge's C boundary: a BridgeError's own text, another
// exception's with the bridge's name in front, and unknownText for a throw
// of something that is no exception, so that nothing passes the boundary.
std::string currentFailureText(const char* bridgeName, const char* unknownText);

// How long a connection waits for its database, in seconds, so that a
// server that does not answer fails the call instead of holding the
// program: for the login, and for each statement. On PostgreSQL the server
// itself ends a statement that runs longer (one whose processes are
// stopped cannot); the SQLite driver ignores the statement timeout and has
// only the data source's busy timeout for a locked file.
struct Timeouts {
    static constexpr std::uint32_t kLoginSeconds = 15;
    static constexpr std::uint32_t kQuerySeconds = 60;
    std::uint32_t loginSeconds = kLoginSeconds;
    std::uint32_t querySeconds = kQuerySeconds;
};
// From settings: a value of 0 or less (a missing setting) keeps the default.
Timeouts timeoutsFromSettings(long loginSeconds, long querySeconds);

// A connection's set-up around its connect call: the login timeout before
// it; after it autocommit, so that a failed statement does not leave the
// session inside a transaction that refuses everything after it, and the
// query timeout as the default of every statement of the connection. A
// driver that does not take an option still connects.
void beforeConnect(HDBC dbc, const Timeouts& timeouts);
void afterConnect(HDBC dbc, const Timeouts& timeouts);

// Parameter values in UTF-8, bound in order; nullopt binds NULL.
using Parameters = std::vector<std::optional<std::string>>;

// YvGetOdbcError of both bridges: copies the kept text (at most 255 bytes)
// and a NUL into the caller's 256 bytes, empties it and returns buffer.
char* takeError(std::string& lastError, char* buffer);

// The first diagnostic message of a handle, without its state code (UTF-8,
// as the drivers give it); fallback when the driver gives none.
std::string diagnostic(HENV env, HDBC dbc, HSTMT stmt, const char* fallback);

// The width of a result column: the driver's column size, plus 7 for the
// decimal and floating types (sign, point and exponent room), plus 1 for
// INTEGER and SMALLINT (the sign); held in 16 bits, so a larger size stays
// at 65535.
std::uint16_t columnWidth(std::int16_t sqlType, std::uint64_t columnSize);

// The SQL types whose values are numbers written as text.
bool isNumericType(std::int16_t sqlType);

struct ColumnInfo {
    std::string name;  // CP932
    std::int16_t sqlType = 0;
    std::uint64_t columnSize = 0;
};

// What a fetch result means: SQL_SUCCESS_WITH_INFO still carries a row.
enum class FetchOutcome { Row, End, Error };
FetchOutcome fetchOutcome(SQLRETURN rc);

class Statement {
public:
    // fallback: the bridge's text for a refusal the driver does not explain.
    Statement(HENV env, HDBC dbc, const char* fallback);
    ~Statement();  // drops the handle
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values as character parameters and executes the text.
    bool run(const std::string& utf8Statement, const Parameters& params = {});
    // All tables of the given catalog types, e.g. "'TABLE','VIEW'".
    bool tables(const char* types);
    bool columns(const std::string& utf8Table);
    // The driver's message for the last refused call.
    std::string error() const { return diagnostic(env_, dbc_, stmt_, fallback_); }
    HSTMT handle() const { return stmt_; }

    // Reading the result; each throws BridgeError with the driver's text.
    int columnCount() const;
    ColumnInfo describe(int column) const;  // 1-based
    // True for a row (also one that came with a warning), false after the
    // last.
    bool fetch() const;
    // The value as UTF-8, at most about maxUtf8 bytes; nullopt for NULL.
    std::optional<std::string> utf8Value(int column, std::size_t maxUtf8) const;
    // The value in CP932, cut to at most maxBytes without splitting a
    // double-byte character; nullopt for NULL.
    std::optional<std::string> value(int column, std::size_t maxBytes) const;

private:
    HENV env_;
    HDBC dbc_;
    const char* fallback_;
    HSTMT stmt_ = SQL_NULL_HSTMT;
    Parameters bound_;  // kept alive until the statement has run
    std::vector<SQLLEN> lengths_;
};

// Plain ASCII is the same in UTF-8 and CP932 (the converter keeps 0x5C and
// 0x7E as they are), so most values, codes and numbers, skip the converter.
std::string toCp932(std::string_view utf8);

}  // namespace dbbridge::odbc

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
// The connection gave no statement handle (it is gone, or out of memory):
// the statement never reached the database.
struct HandleRefused : BridgeError {
    using BridgeError::BridgeError;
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

// Whether SQLite was told, before it started, not to count its
// allocations (done once as the bridge loads): false where the library is
// missing or was started before.
bool sqliteAllocationsUncounted();

// Logs in to a data source of odbc.ini as a user (an empty user or
// password leaves the data source's own). Every caller ends a transaction
// whose statement failed as a whole, so the PostgreSQL driver is told to
// leave a failed statement's roll-back to the caller ("Protocol=7.4-0")
// instead of wrapping every statement of a transaction in savepoints of
// its own, which cost two more exchanges with the server per statement;
// other drivers ignore the setting.
SQLRETURN connectToSource(HDBC dbc, const std::string& dsn, const std::string& uid, const std::string& pwd);
// The connection string that does it; a value with a character the string
// gives meaning to goes in braces.
std::string sourceConnectionString(const std::string& dsn, const std::string& uid, const std::string& pwd);

// A value bound to a `?` marker, in UTF-8; nullopt binds NULL. Text goes
// to the server as character data, whose type PostgreSQL takes from where
// the marker stands: beside a numeric column that works, but where nothing
// around it is numeric (COALESCE(?, 0), ? * 2) it becomes an integer and
// "1.5" is refused. A quantity is therefore bound as SQL_NUMERIC from its
// exact decimal text, never through a float. An integer and a date and
// time are bound with their own types for the same reason, so that one
// statement text serves both databases without casts around its markers.
struct Parameter {
    // Bytes: the value's bytes as they are (a picture), bound as binary
    // data, never converted or cut at a NUL.
    // The numbers are the kinds' numbers in the warehouse bridge's interface.
    enum class Kind : std::int32_t { Text = 0, Decimal = 1, Integer = 2, Timestamp = 3, Bytes = 4 };
    std::optional<std::string> value;
    Kind kind = Kind::Text;
    // A password: bound like any text, but no log line may show it.
    bool secret = false;

    Parameter(std::optional<std::string> v = std::nullopt) : value(std::move(v)) {}
    Parameter(std::nullopt_t) {}
    Parameter(std::string v) : value(std::move(v)) {}
    Parameter(const char* v) : value(std::string(v)) {}
    // "12.345", "-1.5", "7": an optional minus, digits, and digits after a
    // point, never through a float; run() refuses any other text with
    // BridgeError. Nothing binds a NULL of that kind.
    static Parameter decimal(std::optional<std::string> text);
    static Parameter integer(std::int64_t value);
    // An integer read as text (a field of a result); run() refuses text
    // that is none.
    static Parameter integer(std::string digits);
    // "yyyy-mm-dd hh:mm:ss"; the file database keeps it as that text.
    static Parameter timestamp(std::optional<std::string> text);
    static Parameter bytes(std::string data);
    // The kind by the number the warehouse bridge's interface gives it
    // (its position in Kind); Text for any other number.
    static Kind kindOf(std::int32_t number);
    static Parameter secretText(std::string text);
    friend bool operator==(const Parameter&, const Parameter&) = default;
};
using Parameters = std::vector<Parameter>;

// The digits of a decimal text and those after its point, as a numeric
// parameter declares them; nothing for text that is no plain decimal.
struct DecimalShape {
    std::uint16_t precision = 0, scale = 0;
};
std::optional<DecimalShape> decimalShape(std::string_view text);

// YvGetOdbcError of both bridges: copies the kept text (at most 255 bytes)
// and a NUL into the caller's 256 bytes, empties it and returns buffer.
char* takeError(std::string& lastError, char* buffer);

// The first diagnostic message of a handle, without its state code (UTF-8,
// as the drivers give it); fallback when the driver gives none.
std::string diagnostic(HENV env, HDBC dbc, HSTMT stmt, const char* fallback);
// The same message with its five-character state code (empty when the
// driver gives none).
struct Diagnosis {
    std::string state;
    std::string text;
};
Diagnosis diagnose(HENV env, HDBC dbc, HSTMT stmt, const char* fallback);
// A state that says the link to the server failed or is gone, or that the
// server ended the session (class 08; PostgreSQL's 57P01, 57P02).
bool linkFailed(const std::string& state);

// The width of a result column: the driver's column size, plus 7 for the
// decimal and floating types (sign, point and exponent room), plus 1 for
// INTEGER and SMALLINT (the sign). Uncapped up to 32 bits: a layout with a
// narrower field or a limit of its own (an imported DBS column) caps it
// where it writes it.
std::uint32_t columnWidth(std::int16_t sqlType, std::uint64_t columnSize);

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

// Statements that a connection runs again and again with new values are
// parsed and planned once: on PostgreSQL and on a file database each text
// with values to bind keeps its prepared handle for the connection's next
// call (up to a few hundred texts), which saves the database's parse and
// plan and the driver's own reading of the text on every call. False, and
// nothing kept, for any other database. A connection that keeps them drops
// them before it disconnects.
bool keepPreparedStatements(HDBC dbc);
void dropPreparedStatements(HDBC dbc);

// A statement takes a handle of its own only when it needs one: a text
// that runs on a kept handle leases it and needs none, so that a command
// of the terminal server allocates and drops no handle per statement (the
// driver manager serialises both under one lock of the whole process).
class Statement {
public:
    // fallback: the bridge's text for a refusal the driver does not explain.
    Statement(HENV env, HDBC dbc, const char* fallback);
    ~Statement();  // drops its own handle, gives a leased one back
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values (text as character data, decimals as numbers) and
    // executes the text; throws BridgeError for a decimal that is none, and
    // HandleRefused when the connection gives no handle. On a connection
    // that keeps prepared statements, a text with values runs on its kept
    // handle; refused there, the handle keeps the driver's message until
    // the next run and then goes back to be run again (its result closed,
    // its values unbound).
    bool run(const std::string& utf8Statement, const Parameters& params = {});
    // All tables of the given catalog types, e.g. "'TABLE','VIEW'".
    bool tables(const char* types);
    // The catalog's columns of the tables matching a name pattern, of one
    // owner (schema) or, when it is empty, of every owner.
    bool columns(const std::string& utf8Table, const std::string& utf8Owner = {});
    // The driver's message for the last refused call.
    std::string error() const { return diagnostic(env_, dbc_, stmt_, fallback_); }
    Diagnosis diagnosis() const { return diagnose(env_, dbc_, stmt_, fallback_); }
    // The handle in use: the kept one the last run leased, else the
    // statement's own (allocated on the first call; HandleRefused).
    HSTMT handle() const;
    HDBC connection() const { return dbc_; }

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
    // The value of a binary column as its bytes, read in pieces; nullopt for
    // NULL. Reading stops past maxBytes (maxBytes + 1 bytes come back), so
    // that a damaged row cannot make the reader take all memory.
    std::optional<std::string> bytesValue(int column, std::size_t maxBytes) const;

private:
    bool bindParameters(HSTMT h);
    bool runKept(const std::string& utf8Statement);
    void endLease();

    HENV env_;
    HDBC dbc_;
    const char* fallback_;
    HSTMT ownHandle() const;
    HSTMT ownHandleToRun();
    // The handle in use: own_ or a kept one; none before the first need.
    mutable HSTMT stmt_ = SQL_NULL_HSTMT;
    mutable HSTMT own_ = SQL_NULL_HSTMT;
    // A kept handle leased for this statement's text, whether it holds the
    // text prepared, and whether it did when leased (a refused first run
    // goes back to be prepared anew); a handle whose prepared plan is out
    // of date leaves the connection's set and is dropped with the
    // statement.
    std::string leaseKey_;
    bool leased_ = false, leasePrepared_ = false, preparedAtLease_ = false;
    bool ownRan_ = false;  // own_ has run a text
    HSTMT refusedLease_ = SQL_NULL_HSTMT;
    Parameters bound_;  // kept alive until the statement has run
    std::vector<SQLLEN> lengths_;
    // The integers bound as numbers, one slot a parameter.
    std::vector<std::int64_t> integers_;
};

// CP932 text built from pieces with few conversions: UTF-8 pieces made of
// whole characters convert together exactly as they would one by one, so
// they wait and their non-ASCII characters are converted at once; CP932
// pieces go through as they are.
// Writes every TAB, CR and LF of text from byte from on as a blank and
// returns how many there were. Those bytes never occur inside a character
// of UTF-8 or CP932 (their second bytes start at 0x40), so the text stays
// whole.
std::size_t BlankBreaks(std::string& text, std::size_t from = 0);

class Cp932Builder {
public:
    explicit Cp932Builder(std::string& out) : out_(out) {}
    // A piece of UTF-8 for which wholeUtf8 holds.
    void appendUtf8(std::string_view utf8)
    {
        const std::size_t from = pending_.size();
        pending_ += utf8;
        if (blankBreaks_) blanked_ += BlankBreaks(pending_, from);
    }
    void appendCp932(std::string_view cp932)
    {
        convert();
        const std::size_t from = out_.size();
        out_ += cp932;
        if (blankBreaks_) blanked_ += BlankBreaks(out_, from);
    }
    // Converts what waits; out then holds everything appended.
    void convert();
    std::size_t pendingBytes() const { return pending_.size(); }
    // While on, the pieces appended have their TAB, CR and LF written as
    // blanks (a value must not split the rows of a tab-separated result);
    // blanked counts them.
    void setBlankBreaks(bool on) { blankBreaks_ = on; }
    std::size_t blanked() const { return blanked_; }

private:
    std::string& out_;
    std::string pending_;
    bool blankBreaks_ = false;
    std::size_t blanked_ = 0;
};

// Whether every character of a UTF-8 text is complete (each lead byte has
// all its continuation bytes), so that converting it never reaches past it.
bool wholeUtf8(std::string_view utf8);

// The values of a result row in buffers bound once per column, so that a
// row costs one fetch and no call per value. A column reads what
// Statement::value reads for the same limit: the same room, the same cut.
class BoundRow {
public:
    // Binds every result column of st for values of at most maxBytes CP932
    // bytes, or UTF-8 values of at least minUtf8 bytes; st must outlive the
    // row. The driver hands over a block of rows at each fetch from it, so
    // that the calls through the driver manager and the driver's own
    // set-up are paid once a block instead of once a row.
    BoundRow(const Statement& st, std::size_t maxBytes, std::size_t minUtf8 = 0);
    ~BoundRow();  // unbinds
    BoundRow(const BoundRow&) = delete;
    BoundRow& operator=(const BoundRow&) = delete;

    int columnCount() const { return count_; }
    bool fetch();
    // The value of the fetched row as UTF-8 (1-based column); nullopt for
    // NULL.
    std::optional<std::string_view> utf8(int column) const;
    // The value in CP932, cut to maxBytes without splitting a double-byte
    // character, into out; false (and out empty) for NULL.
    bool value(int column, std::string& out) const;
    // The same value appended to a builder (nothing for NULL).
    void appendValue(int column, Cp932Builder& out) const;

private:
    struct Column {
        std::size_t at = 0, room = 0;  // its buffers within buffers_, room bytes a row
        bool reread = false;           // longer than its buffer: read whole into value
        std::string value;
    };
    // Rows of a block: as many as fit kBlockBytes, at most kMostRows.
    static constexpr std::size_t kBlockBytes = 256 * 1024;
    static constexpr std::size_t kMostRows = 1024;
    // The fetched row's indicator and value bytes of column c (0-based).
    SQLLEN indicator(std::size_t c) const { return indicators_[c * rows_ + row_]; }
    const char* bytes(std::size_t c) const { return &buffers_[columns_[c].at + row_ * columns_[c].room]; }
    void readLongValues();

    const Statement& st_;
    int count_ = 0;
    std::size_t maxBytes_, maxUtf8_;
    std::size_t rows_ = 1;  // rows a block
    SQLULEN fetched_ = 0;   // rows in the block at hand
    std::size_t row_ = 0;   // the fetched row within it
    std::vector<char> buffers_;
    // One per column and row, in the columns' order: column c, row r at
    // c * rows_ + r.
    std::vector<SQLLEN> indicators_;
    std::vector<Column> columns_;
};

// Plain ASCII is the same in UTF-8 and CP932 (the converter keeps 0x5C and
// 0x7E as they are), so most values, codes and numbers, skip the converter.
std::string toCp932(std::string_view utf8);
// The same, appended to out.
void appendCp932(std::string& out, std::string_view utf8);
// The same conversion a character at a time through a table of the
// characters already met (the converter is asked once per character), for
// values of long results; exactly what platform::text::cp932 gives.
void appendCp932ByCharacter(std::string& out, std::string_view utf8);

}  // namespace dbbridge::odbc

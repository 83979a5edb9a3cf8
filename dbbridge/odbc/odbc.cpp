#include "dbbridge/odbc.h"
#include "dbbridge/odbc_slots.h"

#include "dbbridge/dbs.h"
#include "dbbridge/odbc_connection.h"
#include "platform/text.h"
#include "prepared.h"

#include <dlfcn.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace dbbridge::odbc {

std::string toCp932(std::string_view utf8)
{
    std::string out;
    appendCp932(out, utf8);
    return out;
}

std::string currentFailureText(const char* bridgeName, const char* unknownText)
{
    try {
        throw;
    } catch (const BridgeError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string(bridgeName) + ": " + e.what();
    } catch (...) {
        return unknownText;
    }
}

Timeouts timeoutsFromSettings(long loginSeconds, long querySeconds)
{
    Timeouts t;
    if (loginSeconds > 0) t.loginSeconds = static_cast<std::uint32_t>(std::min<long>(loginSeconds, UINT32_MAX));
    if (querySeconds > 0) t.querySeconds = static_cast<std::uint32_t>(std::min<long>(querySeconds, UINT32_MAX));
    return t;
}

bool sqliteAllocationsUncounted()
{
    // SQLite counts every allocation under one process-wide lock, and locks
    // each connection around every call, unless it is told otherwise before
    // its first connection. The counts serve only its own memory limits,
    // which no program here sets, while a report of 50 000 rows makes
    // millions of allocations and value calls in the engine and its driver.
    // A connection's own lock guards nothing here: the SQLite driver is no
    // safer than its caller serialises it, and every connection is used by
    // one thread at a time. The library is the one the SQLite driver loads
    // when it connects; held open here, its settings last. Without it (no
    // SQLite driver installed) there is nothing to set.
    static const bool uncounted = [] {
        void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (!library) return false;
        using Config = int (*)(int, ...);
        const auto config = reinterpret_cast<Config>(dlsym(library, "sqlite3_config"));
        constexpr int kConfigMultiThread = 2;   // SQLITE_CONFIG_MULTITHREAD
        constexpr int kConfigMemoryStatus = 9;  // SQLITE_CONFIG_MEMSTATUS
        // Refused (SQLITE_MISUSE) once a connection has started SQLite.
        if (!config || config(kConfigMemoryStatus, 0) != 0) return false;
        config(kConfigMultiThread);
        return true;
    }();
    return uncounted;
}

namespace {

// As the bridge's library loads, before any connection of the program.
const bool kSqliteSetUp = sqliteAllocationsUncounted();

}  // namespace

void beforeConnect(HDBC dbc, const Timeouts& timeouts)
{
    (void)kSqliteSetUp;
    SQLSetConnectOption(dbc, SQL_LOGIN_TIMEOUT, timeouts.loginSeconds);
}

void afterConnect(HDBC dbc, const Timeouts& timeouts)
{
    SQLSetConnectOption(dbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
    SQLSetConnectOption(dbc, SQL_QUERY_TIMEOUT, timeouts.querySeconds);
}

namespace {

void appendAttribute(std::string& out, const char* key, const std::string& value)
{
    out += key;
    out += '=';
    if (value.find_first_of(";{}= ") == std::string::npos && !value.empty()) {
        out += value;
    } else {
        out += '{';
        for (char c : value) {
            out += c;
            if (c == '}') out += '}';
        }
        out += '}';
    }
    out += ';';
}

}  // namespace

std::string sourceConnectionString(const std::string& dsn, const std::string& uid, const std::string& pwd)
{
    std::string text;
    appendAttribute(text, "DSN", dsn);
    if (!uid.empty()) appendAttribute(text, "UID", uid);
    if (!pwd.empty()) appendAttribute(text, "PWD", pwd);
    text += "Protocol=7.4-0";
    return text;
}

SQLRETURN connectToSource(HDBC dbc, const std::string& dsn, const std::string& uid, const std::string& pwd)
{
    const std::string text = sourceConnectionString(dsn, uid, pwd);
    SQLCHAR completed[1024];
    SQLSMALLINT length = 0;
    // One connect at a time in the process: the PostgreSQL driver sets and
    // reads the C locale while it connects, and two threads connecting at
    // once (the terminal server's workers) read a locale name the other
    // just freed.
    static std::mutex connecting;
    const std::lock_guard<std::mutex> one(connecting);
    return SQLDriverConnect(dbc, nullptr, (SQLCHAR*)text.c_str(), SQL_NTS, completed, sizeof completed, &length,
                            SQL_DRIVER_NOPROMPT);
}

std::string& LastError::text()
{
    // Keyed by the bridge's object: each library keeps its own.
    thread_local std::unordered_map<const LastError*, std::string> texts;
    return texts[this];
}

void LastError::keep(std::string_view utf8)
{
    constexpr std::size_t kErrorBuffer = 256;
    text() = std::string(platform::text::cutBytes(platform::text::cp932(utf8), kErrorBuffer - 1));
}

char* LastError::take(char* buffer)
{
    return takeError(text(), buffer);
}

char* takeError(std::string& lastError, char* buffer)
{
    if (buffer) {
        std::memcpy(buffer, lastError.data(), lastError.size());
        buffer[lastError.size()] = '\0';
    }
    lastError.clear();
    return buffer;
}

std::string diagnostic(HENV env, HDBC dbc, HSTMT stmt, const char* fallback)
{
    return diagnose(env, dbc, stmt, fallback).text;
}

Diagnosis diagnose(HENV env, HDBC dbc, HSTMT stmt, const char* fallback)
{
    SQLCHAR state[6] = {0};
    SQLCHAR text[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLError(env, dbc, stmt, state, &native, text, sizeof text, &length);
    if (!SQL_SUCCEEDED(rc)) return {{}, fallback};
    return {reinterpret_cast<char*>(state), text[0] == 0 ? fallback : reinterpret_cast<char*>(text)};
}

bool linkFailed(const std::string& state)
{
    // PostgreSQL ends a session it shuts down or whose backend an
    // administrator ends with 57P01 or 57P02, before the link reads as
    // gone (08S01) on the next call.
    return state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02";
}

namespace {

bool isAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// UTF-8 bytes read for a value of at most maxBytes CP932 bytes, as
// Statement::value reads them. A CP932 byte takes at most 3 UTF-8 bytes
// (half-width katakana), so 3 x maxBytes of UTF-8 always covers what is
// kept, and a character cut by the driver lies beyond it. 4 KiB at least,
// as the warehouse bridge has always read.
std::size_t utf8Room(std::size_t maxBytes)
{
    return std::max<std::size_t>(4095, 3 * maxBytes + 4);
}

// The buffer a value of at most maxUtf8 bytes is read into, with its NUL:
// one read, a longer value is cut by the driver beyond what is kept.
std::size_t readBuffer(std::size_t maxUtf8)
{
    return std::max<std::size_t>(4096, maxUtf8 + 8);
}

// What the driver left in a buffer of size bytes for a value whose length
// it reported as indicator, cut to maxUtf8 on a character.
std::string_view readValue(const char* buffer, std::size_t size, SQLLEN indicator, std::size_t maxUtf8)
{
    std::size_t got = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(size))
                          ? size - 1
                          : static_cast<std::size_t>(indicator);
    std::string_view text(buffer, got);
    return text.substr(0, dbbridge::dbs::utf8Prefix(text, maxUtf8));
}

}  // namespace

void appendCp932(std::string& out, std::string_view utf8)
{
    if (isAscii(utf8))
        out.append(utf8);
    else
        appendCp932ByCharacter(out, utf8);
}

std::size_t BlankBreaks(std::string& text, std::size_t from)
{
    std::size_t n = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        char& c = text[i];
        if (c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
            ++n;
        }
    }
    return n;
}

void Cp932Builder::convert()
{
    // Through the table of characters already met: a long result's names
    // repeat, and the converter is asked once per distinct character
    // instead of over every run of every row.
    odbc::appendCp932(out_, pending_);
    pending_.clear();
}

bool wholeUtf8(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = b < 0x80             ? 1
                              : (b & 0xE0) == 0xC0 ? 2
                              : (b & 0xF0) == 0xE0 ? 3
                              : (b & 0xF8) == 0xF0 ? 4
                                                   : 1;
        if (n > utf8.size() - i) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

std::uint32_t columnWidth(std::int16_t sqlType, std::uint64_t columnSize)
{
    std::uint64_t extra = 0;
    switch (sqlType) {
        case SQL_NUMERIC:
        case SQL_DECIMAL:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DOUBLE:
            extra = 7;
            break;
        case SQL_INTEGER:
        case SQL_SMALLINT:
            extra = 1;
            break;
        default:
            break;
    }
    std::uint64_t w = columnSize + extra;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(w, 0xFFFFFFFFu));
}

bool isNumericType(std::int16_t sqlType)
{
    switch (sqlType) {
        case SQL_NUMERIC:
        case SQL_DECIMAL:
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_FLOAT:
        case SQL_REAL:
        case SQL_DOUBLE:
        case SQL_BIGINT:
        case SQL_TINYINT:
            return true;
        default:
            return false;
    }
}

FetchOutcome fetchOutcome(SQLRETURN rc)
{
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) return FetchOutcome::Row;
    if (rc == SQL_NO_DATA) return FetchOutcome::End;
    return FetchOutcome::Error;
}

Statement::Statement(HENV env, HDBC dbc, const char* fallback) : env_(env), dbc_(dbc), fallback_(fallback) {}

Statement::~Statement()
{
    endLease();
    if (own_ != SQL_NULL_HSTMT) SQLFreeStmt(own_, SQL_DROP);
}

HSTMT Statement::ownHandle() const
{
    if (own_ == SQL_NULL_HSTMT && !SQL_SUCCEEDED(SQLAllocStmt(dbc_, &own_))) {
        own_ = SQL_NULL_HSTMT;
        throw HandleRefused(diagnostic(env_, dbc_, SQL_NULL_HSTMT, fallback_));
    }
    return own_;
}

HSTMT Statement::ownHandleToRun()
{
    HSTMT h = ownHandle();
    // Run before: its result may be open, which the driver would refuse
    // the next text for ("invalid cursor state"), and its values are
    // those of the last run.
    if (ownRan_) {
        SQLFreeStmt(h, SQL_CLOSE);
        SQLFreeStmt(h, SQL_RESET_PARAMS);
    }
    ownRan_ = true;
    return h;
}

HSTMT Statement::handle() const
{
    if (stmt_ == SQL_NULL_HSTMT) stmt_ = ownHandle();
    return stmt_;
}

void Statement::endLease()
{
    if (leased_) prepared::giveBack(dbc_, leaseKey_, stmt_, leasePrepared_);
    if (refusedLease_ != SQL_NULL_HSTMT) SQLFreeStmt(refusedLease_, SQL_DROP);
    leased_ = false;
    refusedLease_ = SQL_NULL_HSTMT;
    stmt_ = own_;
}

Parameter Parameter::decimal(std::optional<std::string> text)
{
    Parameter p(std::move(text));
    p.kind = Kind::Decimal;
    return p;
}

Parameter Parameter::integer(std::int64_t value)
{
    Parameter p(std::to_string(value));
    p.kind = Kind::Integer;
    return p;
}

Parameter Parameter::integer(std::string digits)
{
    Parameter p(std::move(digits));
    p.kind = Kind::Integer;
    return p;
}

Parameter Parameter::timestamp(std::optional<std::string> text)
{
    Parameter p(std::move(text));
    p.kind = Kind::Timestamp;
    return p;
}

Parameter::Kind Parameter::kindOf(std::int32_t number)
{
    constexpr Kind kinds[] = {Kind::Text, Kind::Decimal, Kind::Integer, Kind::Timestamp, Kind::Bytes};
    return number >= 0 && number < static_cast<std::int32_t>(std::size(kinds)) ? kinds[number] : Kind::Text;
}

Parameter Parameter::bytes(std::string data)
{
    Parameter p(std::move(data));
    p.kind = Kind::Bytes;
    return p;
}

Parameter Parameter::secretText(std::string text)
{
    Parameter p(std::move(text));
    p.secret = true;
    return p;
}

std::optional<DecimalShape> decimalShape(std::string_view text)
{
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view places = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digits(whole) || !digits(places) || (point != std::string_view::npos && places.empty()))
        return std::nullopt;
    // The server's numeric type holds at most 1000 digits.
    constexpr std::size_t kMaxDigits = 1000;
    if (whole.size() + places.size() > kMaxDigits) return std::nullopt;
    return DecimalShape{static_cast<std::uint16_t>(whole.size() + places.size()),
                        static_cast<std::uint16_t>(places.size())};
}

namespace {

bool isInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool Statement::bindParameters(HSTMT h)
{
    lengths_.assign(bound_.size(), 0);
    integers_.assign(bound_.size(), 0);
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        const Parameter& p = bound_[i];
        SQLPOINTER data = nullptr;
        SQLULEN size = 1;
        SQLSMALLINT sqlType = SQL_VARCHAR, scale = 0;
        SQLSMALLINT cType = p.kind == Parameter::Kind::Bytes ? SQL_C_BINARY : SQL_C_CHAR;
        if (p.value) {
            data = const_cast<char*>(p.value->c_str());
            size = std::max<SQLULEN>(1, p.value->size());
            lengths_[i] = static_cast<SQLLEN>(p.value->size());
        } else {
            lengths_[i] = SQL_NULL_DATA;
        }
        if (p.kind == Parameter::Kind::Decimal) {
            sqlType = SQL_NUMERIC;
            if (p.value) {
                std::optional<DecimalShape> shape = decimalShape(*p.value);
                if (!shape)
                    throw BridgeError("parameter " + std::to_string(i + 1) + " is no decimal number: \"" + *p.value +
                                      "\"");
                size = shape->precision;
                scale = static_cast<SQLSMALLINT>(shape->scale);
            }
        } else if (p.kind == Parameter::Kind::Integer) {
            if (p.value && !isInteger(*p.value))
                throw BridgeError("parameter " + std::to_string(i + 1) + " is no integer: \"" + *p.value + "\"");
            sqlType = SQL_BIGINT;
            size = 19;
            // Bound as a number, not as its digits: the file database
            // compares a number with text as unequal wherever nothing beside
            // the marker gives it a type (CAST(x AS integer) = ?, x + 0 = ?).
            if (p.value) {
                std::from_chars(p.value->data(), p.value->data() + p.value->size(), integers_[i]);
                data = &integers_[i];
                lengths_[i] = 0;
            }
            cType = SQL_C_SBIGINT;
        } else if (p.kind == Parameter::Kind::Timestamp) {
            sqlType = SQL_TYPE_TIMESTAMP;
            size = 19;
        } else if (p.kind == Parameter::Kind::Bytes) {
            // VARBINARY, not LONGVARBINARY: the PostgreSQL driver takes the
            // long type for a large object, the short one for bytea.
            sqlType = SQL_VARBINARY;
        }
        // Character parameters: the servers take the type from where the
        // marker stands (a number column, a date), as the tests show on
        // both databases.
        SQLRETURN rc = SQLBindParameter(h, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, cType, sqlType, size,
                                        scale, data, 0, &lengths_[i]);
        if (!SQL_SUCCEEDED(rc)) return false;
    }
    return true;
}

namespace {

// PostgreSQL refuses to run a prepared statement whose result columns a
// change of its tables altered ("cached plan must not change result
// type"). Outside a transaction the text runs again as a new statement;
// inside one the refusal has ended the transaction, which fails as any
// other (the next run prepares the text anew).
constexpr const char* kPlanOutdated = "0A000";

bool autocommitOn(HDBC dbc)
{
    SQLULEN mode = SQL_AUTOCOMMIT_ON;
    return SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, &mode, 0, nullptr)) && mode == SQL_AUTOCOMMIT_ON;
}

}  // namespace

bool Statement::run(const std::string& utf8Statement, const Parameters& params)
{
    endLease();
    bound_ = params;
    if (const std::optional<std::string> key = prepared::keyOf(dbc_, utf8Statement, bound_)) {
        const prepared::Lease lease = prepared::lease(dbc_, *key);
        if (lease.handle != SQL_NULL_HSTMT) {
            stmt_ = lease.handle;
            leased_ = true;
            leasePrepared_ = preparedAtLease_ = lease.prepared;
            leaseKey_ = *key;
            if (runKept(leaseKey_)) return true;
            // Refused (a conflict, a value the table refuses): the handle
            // keeps the driver's message for error() and goes back at the
            // next run, as prepared as it came, for the next run of the
            // text. A first run that failed may have left no plan behind.
            leasePrepared_ = preparedAtLease_;
            if (sqlState(SQL_NULL_HENV, SQL_NULL_HDBC, stmt_) != kPlanOutdated) return false;
            // The server will not run its plan again: the handle leaves
            // the set, and outside a transaction the text runs afresh.
            prepared::forget(dbc_, leaseKey_, stmt_);
            leased_ = false;
            refusedLease_ = stmt_;
            if (!autocommitOn(dbc_)) return false;
            SQLFreeStmt(refusedLease_, SQL_DROP);
            refusedLease_ = SQL_NULL_HSTMT;
            stmt_ = SQL_NULL_HSTMT;
        }
    }
    stmt_ = ownHandleToRun();
    if (!bindParameters(stmt_)) return false;
    SQLRETURN rc = SQLExecDirect(stmt_, (SQLCHAR*)utf8Statement.c_str(), static_cast<SQLINTEGER>(utf8Statement.size()));
    // A change that meets no row is no failure.
    return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
}

bool Statement::runKept(const std::string& utf8Statement)
{
    // Bound before the text is prepared: the driver declares the values'
    // types to the server when it parses the text, and a marker whose type
    // is left to the server (COALESCE(?, 0)) would become an integer.
    if (!bindParameters(stmt_)) return false;
    if (!leasePrepared_) {
        SQLRETURN rc =
            SQLPrepare(stmt_, (SQLCHAR*)utf8Statement.c_str(), static_cast<SQLINTEGER>(utf8Statement.size()));
        if (!SQL_SUCCEEDED(rc)) return false;
        leasePrepared_ = true;
    }
    SQLRETURN rc = SQLExecute(stmt_);
    return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
}

bool Statement::tables(const char* types)
{
    endLease();
    stmt_ = ownHandleToRun();
    SQLRETURN rc = SQLTables(stmt_, nullptr, 0, nullptr, 0, nullptr, 0, (SQLCHAR*)types, SQL_NTS);
    return SQL_SUCCEEDED(rc);
}

bool Statement::columns(const std::string& utf8Table, const std::string& utf8Owner)
{
    endLease();
    stmt_ = ownHandleToRun();
    SQLCHAR* owner = utf8Owner.empty() ? nullptr : (SQLCHAR*)utf8Owner.c_str();
    SQLRETURN rc = SQLColumns(stmt_, nullptr, 0, owner, owner ? SQL_NTS : 0, (SQLCHAR*)utf8Table.c_str(), SQL_NTS,
                              (SQLCHAR*)"%", SQL_NTS);
    return SQL_SUCCEEDED(rc);
}

int Statement::columnCount() const
{
    SQLSMALLINT n = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(stmt_, &n))) throw BridgeError(error());
    return n;
}

ColumnInfo Statement::describe(int column) const
{
    SQLCHAR name[256] = {0};
    SQLSMALLINT nameLength = 0, type = 0, decimals = 0, nullable = 0;
    SQLULEN size = 0;
    SQLRETURN rc = SQLDescribeCol(stmt_, static_cast<SQLUSMALLINT>(column), name, sizeof name, &nameLength, &type,
                                  &size, &decimals, &nullable);
    if (!SQL_SUCCEEDED(rc)) throw BridgeError(error());
    return ColumnInfo{toCp932(reinterpret_cast<char*>(name)), type, size};
}

bool Statement::fetch() const
{
    switch (fetchOutcome(SQLFetch(stmt_))) {
        case FetchOutcome::Row:
            return true;
        case FetchOutcome::End:
            return false;
        case FetchOutcome::Error:
            break;
    }
    throw BridgeError(error());
}

std::optional<std::string> Statement::utf8Value(int column, std::size_t maxUtf8) const
{
    // One read: a longer value is cut by the driver beyond what is kept.
    // The buffer is kept between reads: clearing kilobytes for every value
    // of a long result cost more than the fetch itself.
    thread_local std::vector<char> buffer;
    const std::size_t size = readBuffer(maxUtf8);
    if (buffer.size() < size) buffer.resize(size);
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt_, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, buffer.data(),
                              static_cast<SQLLEN>(size), &indicator);
    if (rc == SQL_NO_DATA) return std::string();
    if (!SQL_SUCCEEDED(rc)) throw BridgeError(error());
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    return std::string(readValue(buffer.data(), size, indicator, maxUtf8));
}

std::optional<std::string> Statement::bytesValue(int column, std::size_t maxBytes) const
{
    std::string out;
    char piece[8192];
    for (;;) {
        SQLLEN indicator = 0;
        SQLRETURN rc =
            SQLGetData(stmt_, static_cast<SQLUSMALLINT>(column), SQL_C_BINARY, piece, sizeof piece, &indicator);
        if (rc == SQL_NO_DATA) return out;
        if (!SQL_SUCCEEDED(rc)) throw BridgeError(error());
        if (indicator == SQL_NULL_DATA) return std::nullopt;
        // A full piece comes with the rest's size or SQL_NO_TOTAL; the last
        // one with its own size.
        const std::size_t got = indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) > sizeof piece
                                    ? sizeof piece
                                    : static_cast<std::size_t>(indicator);
        out.append(piece, got);
        if (out.size() > maxBytes) {
            out.resize(maxBytes + 1);
            return out;
        }
        if (rc == SQL_SUCCESS) return out;
    }
}

std::optional<std::string> Statement::value(int column, std::size_t maxBytes) const
{
    std::optional<std::string> text = utf8Value(column, utf8Room(maxBytes));
    if (!text) return std::nullopt;
    std::string cp = toCp932(*text);
    if (cp.size() <= maxBytes) return cp;
    return std::string(platform::text::cutBytes(cp, maxBytes));
}

namespace {

// A column's buffer: room for the longest value its described size allows
// in UTF-8 (4 bytes a character), so that the driver fills no more than a
// value needs (the SQLite driver pads every buffer to its end); a value
// longer than that (SQLite keeps any length) is read again whole.
std::size_t columnRoom(std::uint64_t columnSize, std::size_t full)
{
    if (columnSize == 0 || columnSize > (full - 8) / 4) return full;
    return std::max<std::size_t>(64, 4 * columnSize + 8);
}

}  // namespace

BoundRow::BoundRow(const Statement& st, std::size_t maxBytes, std::size_t minUtf8)
    : st_(st), count_(st.columnCount()), maxBytes_(maxBytes), maxUtf8_(std::max(utf8Room(maxBytes), minUtf8))
{
    columns_.resize(static_cast<std::size_t>(count_));
    std::size_t rowBytes = 0;
    for (int c = 0; c < count_; ++c) {
        columns_[c].room = columnRoom(st.describe(c + 1).columnSize, readBuffer(maxUtf8_));
        rowBytes += columns_[c].room;
    }
    // A value longer than its buffer is read again from its row within the
    // block, which the driver must be able to position on; without that,
    // blocks only where every buffer takes the longest value.
    const std::size_t full = readBuffer(maxUtf8_);
    const bool longValues =
        std::any_of(columns_.begin(), columns_.end(), [&](const Column& c) { return c.room < full; });
    SQLUINTEGER extensions = 0;
    const bool positions =
        SQL_SUCCEEDED(SQLGetInfo(st.connection(), SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr)) &&
        (extensions & SQL_GD_BLOCK);
    if (!longValues || positions)
        rows_ = std::clamp<std::size_t>(kBlockBytes / std::max<std::size_t>(rowBytes, 1), 1, kMostRows);
    // Bound by column: each column's buffers of all rows one after the
    // other, room bytes apart. A driver that keeps to one row a fetch
    // leaves the block at one row.
    HSTMT h = st_.handle();
    SQLSetStmtAttr(h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows_), 0))) rows_ = 1;
    SQLULEN taken = 1;
    if (rows_ > 1 && SQL_SUCCEEDED(SQLGetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, &taken, 0, nullptr)) && taken >= 1 &&
        taken < rows_)
        rows_ = taken;
    SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0);
    std::size_t total = 0;
    for (Column& col : columns_) {
        col.at = total;
        total += col.room * rows_;
    }
    buffers_.resize(total);
    indicators_.resize(columns_.size() * rows_);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        SQLRETURN rc = SQLBindCol(h, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, &buffers_[columns_[c].at],
                                  static_cast<SQLLEN>(columns_[c].room), &indicators_[c * rows_]);
        if (!SQL_SUCCEEDED(rc)) throw BridgeError(st_.error());
    }
}

BoundRow::~BoundRow()
{
    HSTMT h = st_.handle();
    SQLFreeStmt(h, SQL_UNBIND);
    // The statement may run again, read a row at a time.
    SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    if (rows_ > 1) SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN{1}), 0);
}

bool BoundRow::fetch()
{
    if (row_ + 1 < fetched_) {
        ++row_;
    } else {
        fetched_ = 1;  // what a driver that does not count leaves
        if (!st_.fetch()) return false;
        row_ = 0;
        if (fetched_ == 0) return false;
    }
    readLongValues();
    return true;
}

// Values longer than their column's buffer are read again whole, from the
// row positioned within the block.
void BoundRow::readLongValues()
{
    const std::size_t full = readBuffer(maxUtf8_);
    bool positioned = rows_ == 1;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Column& col = columns_[c];
        const SQLLEN ind = indicator(c);
        col.reread =
            col.room < full && ind != SQL_NULL_DATA && (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(col.room));
        if (!col.reread) continue;
        if (!positioned) {
            if (!SQL_SUCCEEDED(
                    SQLSetPos(st_.handle(), static_cast<SQLSETPOSIROW>(row_ + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
                throw BridgeError(st_.error());
            positioned = true;
        }
        // Both drivers hand a bound column over again, from its start.
        col.value = st_.utf8Value(static_cast<int>(c) + 1, maxUtf8_).value_or(std::string());
    }
}

std::optional<std::string_view> BoundRow::utf8(int column) const
{
    const std::size_t c = static_cast<std::size_t>(column - 1);
    const Column& col = columns_[c];
    const SQLLEN ind = indicator(c);
    if (ind == SQL_NULL_DATA) return std::nullopt;
    if (col.reread) return std::string_view(col.value);
    return readValue(bytes(c), col.room, ind, maxUtf8_);
}

void BoundRow::appendValue(int column, Cp932Builder& out) const
{
    std::optional<std::string_view> text = utf8(column);
    if (!text) return;
    // No character takes more bytes in CP932 than in UTF-8 (an unmappable
    // one becomes one '?'), so a value of at most maxBytes UTF-8 bytes is
    // never cut.
    if (text->size() <= maxBytes_ && wholeUtf8(*text)) {
        out.appendUtf8(*text);
        return;
    }
    std::string v;
    value(column, v);
    out.appendCp932(v);
}

bool BoundRow::value(int column, std::string& out) const
{
    out.clear();
    std::optional<std::string_view> text = utf8(column);
    if (!text) return false;
    appendCp932(out, *text);
    out.resize(platform::text::cutBytes(out, maxBytes_).size());
    return true;
}

}  // namespace dbbridge::odbc

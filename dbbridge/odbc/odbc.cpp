#include "dbbridge/odbc.h"

#include "dbbridge/dbs.h"
#include "platform/text.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dbbridge::odbc {

std::string toCp932(std::string_view utf8)
{
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) return platform::text::cp932(utf8);
    return std::string(utf8);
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

void beforeConnect(HDBC dbc, const Timeouts& timeouts)
{
    SQLSetConnectOption(dbc, SQL_LOGIN_TIMEOUT, timeouts.loginSeconds);
}

void afterConnect(HDBC dbc, const Timeouts& timeouts)
{
    SQLSetConnectOption(dbc, SQL_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
    SQLSetConnectOption(dbc, SQL_QUERY_TIMEOUT, timeouts.querySeconds);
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
    SQLCHAR state[6] = {0};
    SQLCHAR text[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLError(env, dbc, stmt, state, &native, text, sizeof text, &length);
    if (!SQL_SUCCEEDED(rc) || text[0] == 0) return fallback;
    return reinterpret_cast<char*>(text);
}

std::uint16_t columnWidth(std::int16_t sqlType, std::uint64_t columnSize)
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
    return static_cast<std::uint16_t>(w > 0xFFFF ? 0xFFFF : w);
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

Statement::Statement(HENV env, HDBC dbc, const char* fallback) : env_(env), dbc_(dbc), fallback_(fallback)
{
    if (!SQL_SUCCEEDED(SQLAllocStmt(dbc_, &stmt_))) {
        std::string message = diagnostic(env_, dbc_, SQL_NULL_HSTMT, fallback_);
        stmt_ = SQL_NULL_HSTMT;
        throw BridgeError(message);
    }
}

Statement::~Statement()
{
    if (stmt_ != SQL_NULL_HSTMT) SQLFreeStmt(stmt_, SQL_DROP);
}

bool Statement::run(const std::string& utf8Statement, const Parameters& params)
{
    bound_ = params;
    lengths_.assign(bound_.size(), 0);
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        SQLPOINTER data = nullptr;
        SQLULEN size = 1;
        if (bound_[i]) {
            data = const_cast<char*>(bound_[i]->c_str());
            size = std::max<SQLULEN>(1, bound_[i]->size());
            lengths_[i] = static_cast<SQLLEN>(bound_[i]->size());
        } else {
            lengths_[i] = SQL_NULL_DATA;
        }
        // Character parameters: the servers take the type from where the
        // marker stands (a number column, a date), as the tests show on
        // both databases.
        SQLRETURN rc = SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                        SQL_VARCHAR, size, 0, data, 0, &lengths_[i]);
        if (!SQL_SUCCEEDED(rc)) return false;
    }
    SQLRETURN rc = SQLExecDirect(stmt_, (SQLCHAR*)utf8Statement.c_str(), static_cast<SQLINTEGER>(utf8Statement.size()));
    // A change that meets no row is no failure.
    return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
}

bool Statement::tables(const char* types)
{
    SQLRETURN rc = SQLTables(stmt_, nullptr, 0, nullptr, 0, nullptr, 0, (SQLCHAR*)types, SQL_NTS);
    return SQL_SUCCEEDED(rc);
}

bool Statement::columns(const std::string& utf8Table)
{
    SQLRETURN rc =
        SQLColumns(stmt_, nullptr, 0, nullptr, 0, (SQLCHAR*)utf8Table.c_str(), SQL_NTS, (SQLCHAR*)"%", SQL_NTS);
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
    std::vector<char> buffer(std::max<std::size_t>(4096, maxUtf8 + 8));
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt_, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, buffer.data(),
                              static_cast<SQLLEN>(buffer.size()), &indicator);
    if (rc == SQL_NO_DATA) return std::string();
    if (!SQL_SUCCEEDED(rc)) throw BridgeError(error());
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    std::size_t got = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(buffer.size()))
                          ? buffer.size() - 1
                          : static_cast<std::size_t>(indicator);
    std::string_view text(buffer.data(), got);
    return std::string(text.substr(0, dbbridge::dbs::utf8Prefix(text, maxUtf8)));
}

std::optional<std::string> Statement::value(int column, std::size_t maxBytes) const
{
    // A CP932 byte takes at most 3 UTF-8 bytes (half-width katakana), so
    // 3 x maxBytes of UTF-8 always covers what is kept, and a character cut
    // by the driver lies beyond it. 4 KiB at least, as the warehouse bridge
    // has always read.
    std::optional<std::string> text = utf8Value(column, std::max<std::size_t>(4095, 3 * maxBytes + 4));
    if (!text) return std::nullopt;
    std::string cp = toCp932(*text);
    return std::string(platform::text::cutBytes(cp, maxBytes));
}

}  // namespace dbbridge::odbc

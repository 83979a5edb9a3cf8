#include "odbc_cursor.h"

#include "platform/text.h"

#include <sqlext.h>

#include <algorithm>

namespace yvodbc {
namespace {

// Plain ASCII is the same in UTF-8 and CP932 (the converter keeps 0x5C and
// 0x7E as they are), so most values, codes and numbers, skip the converter.
std::string toCp932(std::string_view utf8)
{
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) return platform::text::cp932(utf8);
    return std::string(utf8);
}

}  // namespace

std::string diagnostic(HENV env, HDBC dbc, HSTMT stmt)
{
    SQLCHAR state[6] = {0};
    SQLCHAR text[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLError(env, dbc, stmt, state, &native, text, sizeof text, &length);
    if (!SQL_SUCCEEDED(rc) || text[0] == 0) return "データベースがエラーを返しました（詳細なし）";
    return reinterpret_cast<char*>(text);
}

Statement::Statement(HENV env, HDBC dbc) : env_(env), dbc_(dbc)
{
    if (!SQL_SUCCEEDED(SQLAllocStmt(dbc_, &stmt_))) {
        std::string message = diagnostic(env_, dbc_, SQL_NULL_HSTMT);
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

bool Statement::tables()
{
    static const char types[] = "'TABLE','VIEW'";
    SQLRETURN rc = SQLTables(stmt_, nullptr, 0, nullptr, 0, nullptr, 0, (SQLCHAR*)types, SQL_NTS);
    return SQL_SUCCEEDED(rc);
}

bool Statement::columns(const std::string& utf8Table)
{
    SQLRETURN rc =
        SQLColumns(stmt_, nullptr, 0, nullptr, 0, (SQLCHAR*)utf8Table.c_str(), SQL_NTS, (SQLCHAR*)"%", SQL_NTS);
    return SQL_SUCCEEDED(rc);
}

FetchOutcome fetchOutcome(SQLRETURN rc)
{
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) return FetchOutcome::Row;
    if (rc == SQL_NO_DATA) return FetchOutcome::End;
    return FetchOutcome::Error;
}

int StatementCursor::columnCount()
{
    SQLSMALLINT n = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(st_.handle(), &n))) throw BridgeError(st_.error());
    return n;
}

ColumnInfo StatementCursor::describe(int column)
{
    SQLCHAR name[256] = {0};
    SQLSMALLINT nameLength = 0, type = 0, decimals = 0, nullable = 0;
    SQLULEN size = 0;
    SQLRETURN rc = SQLDescribeCol(st_.handle(), static_cast<SQLUSMALLINT>(column), name, sizeof name, &nameLength,
                                  &type, &size, &decimals, &nullable);
    if (!SQL_SUCCEEDED(rc)) throw BridgeError(st_.error());
    return ColumnInfo{toCp932(reinterpret_cast<char*>(name)), type, size};
}

bool StatementCursor::fetch()
{
    switch (fetchOutcome(SQLFetch(st_.handle()))) {
        case FetchOutcome::Row:
            return true;
        case FetchOutcome::End:
            return false;
        case FetchOutcome::Error:
            break;
    }
    throw BridgeError(st_.error());
}

std::optional<std::string> StatementCursor::value(int column, std::size_t maxBytes)
{
    // 4 KiB of UTF-8 always covers 999 CP932 bytes (a character takes at
    // most 4 bytes here and at least 1 there), so one read is enough and a
    // character cut by the driver lies beyond what is kept.
    char buffer[4096];
    SQLLEN indicator = 0;
    SQLRETURN rc =
        SQLGetData(st_.handle(), static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) return std::string();
    if (!SQL_SUCCEEDED(rc)) throw BridgeError(st_.error());
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    std::size_t got = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
                          ? sizeof buffer - 1
                          : static_cast<std::size_t>(indicator);
    std::string cp = toCp932(std::string_view(buffer, got));
    return std::string(platform::text::cutBytes(cp, maxBytes));
}

}  // namespace yvodbc

// The statement of a bridge call, as the warehouse bridge uses the shared
// ODBC layer, and the cursor that reads its rows for the result writer.
#pragma once

#include "dbbridge/odbc.h"
#include "result_layout.h"

#include <sql.h>

#include <optional>
#include <string>

namespace yvodbc {

using dbbridge::odbc::FetchOutcome;
using dbbridge::odbc::fetchOutcome;
using dbbridge::odbc::Parameters;

constexpr const char* kNoDetailText = "データベースがエラーを返しました（詳細なし）";

inline std::string diagnostic(HENV env, HDBC dbc, HSTMT stmt)
{
    return dbbridge::odbc::diagnostic(env, dbc, stmt, kNoDetailText);
}

class Statement : public dbbridge::odbc::Statement {
public:
    Statement(HENV env, HDBC dbc) : dbbridge::odbc::Statement(env, dbc, kNoDetailText) {}
    using dbbridge::odbc::Statement::tables;
    bool tables() { return tables("'TABLE','VIEW'"); }
};

class StatementCursor final : public Cursor {
public:
    explicit StatementCursor(Statement& st) : st_(st) {}
    int columnCount() override { return st_.columnCount(); }
    ColumnInfo describe(int column) override { return st_.describe(column); }
    bool fetch() override { return st_.fetch(); }
    std::optional<std::string> value(int column) override { return value(column, kValueMax); }
    std::optional<std::string> value(int column, std::size_t maxBytes) { return st_.value(column, maxBytes); }

private:
    Statement& st_;
};

}  // namespace yvodbc

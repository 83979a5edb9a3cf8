// The statement of a bridge call, as the warehouse bridge uses the shared
// ODBC layer, and the cursor that reads its rows for the result writer.
#pragma once

#include "dbbridge/odbc.h"
#include "platform/text.h"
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

// Reads the rows through buffers bound once (every value up to kValueMax
// bytes); the catalogs' shorter limits cut the same values further.
class StatementCursor final : public Cursor {
public:
    explicit StatementCursor(Statement& st) : st_(st), row_(st, kValueMax) {}
    int columnCount() override { return row_.columnCount(); }
    ColumnInfo describe(int column) override { return st_.describe(column); }
    bool fetch() override { return row_.fetch(); }
    bool value(int column, std::string& out) override { return row_.value(column, out); }
    void appendValue(int column, dbbridge::odbc::Cp932Builder& out) override { row_.appendValue(column, out); }
    std::optional<std::string> value(int column, std::size_t maxBytes)
    {
        std::string v;
        if (!row_.value(column, v)) return std::nullopt;
        return std::string(platform::text::cutBytes(v, maxBytes));
    }

private:
    Statement& st_;
    dbbridge::odbc::BoundRow row_;
};

}  // namespace yvodbc

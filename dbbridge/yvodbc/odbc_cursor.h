// One ODBC statement handle for the length of a bridge call, and the cursor
// that reads its rows for the result writer.
#pragma once

#include "result_layout.h"

#include <sql.h>

#include <optional>
#include <string>
#include <vector>

namespace yvodbc {

// Parameter values in UTF-8, bound in order; nullopt binds NULL.
using Parameters = std::vector<std::optional<std::string>>;

// The first diagnostic message of a handle, without its state code (UTF-8,
// as the drivers give it).
std::string diagnostic(HENV env, HDBC dbc, HSTMT stmt);

class Statement {
public:
    Statement(HENV env, HDBC dbc);
    ~Statement();  // drops the handle
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values as character parameters and executes the text.
    bool run(const std::string& utf8Statement, const Parameters& params);
    bool tables();
    bool columns(const std::string& utf8Table);
    // The driver's message for the last refused call.
    std::string error() const { return diagnostic(env_, dbc_, stmt_); }
    HSTMT handle() const { return stmt_; }

private:
    HENV env_;
    HDBC dbc_;
    HSTMT stmt_ = SQL_NULL_HSTMT;
    Parameters bound_;  // kept alive until the statement has run
    std::vector<SQLLEN> lengths_;
};

class StatementCursor final : public Cursor {
public:
    explicit StatementCursor(Statement& st) : st_(st) {}
    int columnCount() override;
    ColumnInfo describe(int column) override;
    bool fetch() override;
    std::optional<std::string> value(int column) override { return value(column, kValueMax); }
    std::optional<std::string> value(int column, std::size_t maxBytes);

private:
    Statement& st_;
};

// What a fetch result means: SQL_SUCCESS_WITH_INFO still carries a row.
enum class FetchOutcome { Row, End, Error };
FetchOutcome fetchOutcome(SQLRETURN rc);

}  // namespace yvodbc

// What the statement routines and the record readers share: running a
// query with the failure handling of the readers, and reading a column as
// the records keep it.
#pragma once

#include "dbbridge/odbc.h"
#include "terminalserver/command_context.h"
#include "terminalserver/fields.h"
#include "terminalserver/sql_statement.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace terminalserver::detail {

// Runs sql and hands over its rows, each until row returns false. The
// statement must give at least columns columns. False after a failure,
// which is logged, answered with ErrorReply (301 no statement, 302 refused,
// 303 fetch) and fails the command.
bool RunQuery(CommandContext& context, const Sql& sql, std::size_t columns,
              const std::function<bool(const dbbridge::odbc::Statement&)>& row);

// A column's value: text as UTF-8 whose CP932 form keeps at most width
// bytes, cut before a double-byte character that would not fit; an exact
// decimal; an integer. NULL reads as the empty text or 0; isNull, when
// given, tells it.
std::string ReadText(const dbbridge::odbc::Statement& s, int column, std::size_t width, bool* isNull = nullptr);
Quantity ReadNumber(const dbbridge::odbc::Statement& s, int column, bool* isNull = nullptr);
std::int64_t ReadInteger(const dbbridge::odbc::Statement& s, int column, bool* isNull = nullptr);

// An integer written as text ("12", " 7", "12.0"); nothing for any other.
std::optional<std::int64_t> IntegerOf(std::string_view text);

}  // namespace terminalserver::detail

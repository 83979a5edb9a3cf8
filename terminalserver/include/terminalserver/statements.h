// How a handler's statements run on the worker's connection, inside the
// command's transaction: the execute routine, the general select helper and
// the one-value queries. A failure is logged with the statement and its
// values ("ER"), answered with ErrorReply, and fails the command, so that
// nothing of it stays booked.
#pragma once

#include "dbbridge/dialect.h"
#include "dbbridge/odbc.h"
#include "terminalserver/command_context.h"
#include "terminalserver/sql_statement.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace terminalserver {

using dbbridge::odbc::DialectSql;
using dbbridge::odbc::same;
// The command's database as a dialect (the file form for anything but
// PostgreSQL, and without a connection).
dbbridge::odbc::Dialect CommandDialect(const CommandContext& context);
// The text for the command's database (SQLite for anything but PostgreSQL).
std::string_view ForDialect(const CommandContext& context, const DialectSql& text);
Sql MakeSql(const CommandContext& context, const DialectSql& text, dbbridge::odbc::Parameters params = {});

// A quantity bound as a number, from its exact decimal value.
dbbridge::odbc::Parameter QuantityParameter(Quantity value);

// What the readers return.
enum ReadResult : int { kReadFailed = 0, kReadRow = 1, kReadNoRow = 2 };

// For a handler about to answer "none" (no line, no cell): true when a
// statement of the command failed, whose ErrorReply then answers instead;
// a read that failed found nothing out.
bool AnswersFailure(CommandContext& context);

// The "ER" line of a failed statement: its text, its values (a secret one
// as "****") and what the driver said.
std::string StatementTrace(const Sql& sql, std::string_view driverMessage);

// 1 done (a change that meets no row included), 0 failed (logged,
// ErrorReply 0/302 prepared). The change is committed with the command.
int DoExecSQL(CommandContext& context, const Sql& sql);

// The one-value queries, on the first row: QueryText keeps at most size - 1
// bytes (the buffer's size with its terminator) and empties the text when
// no row comes; QueryShortText keeps two and leaves the text as it was;
// QueryLong and QueryFloat set 0 without a row; QueryLongPair reads two
// integers (a total and a finished count) and leaves them without a row.
int QueryText(CommandContext& context, const Sql& sql, std::string& text, std::size_t size);
int QueryShortText(CommandContext& context, const Sql& sql, std::string& text);
int QueryLong(CommandContext& context, const Sql& sql, std::int64_t& value);
int QueryFloat(CommandContext& context, const Sql& sql, Quantity& value);
int QueryLongPair(CommandContext& context, const Sql& sql, CountPair& pair);

// Appends "(?, ?, ...)" with one marker per value to text and binds the
// values; an empty list binds one NULL, which matches nothing.
void AppendInList(Sql& sql, const std::vector<std::string>& values);

// The affected rows of the change, for a change that must meet its row:
// 1 done, 0 failed as DoExecSQL.
int ExecCountingRows(CommandContext& context, const Sql& sql, std::int64_t& rows);

// True for an empty text and one of blanks and tabs only.
bool IsBlankText(std::string_view text);

// The general select helper's columns: what a value is read as, and for
// text how many CP932 bytes are kept. After a fetch the value stands in
// the member of its kind (NULL as empty text or 0, with isNull set).
enum class ColumnKind { Text, Integer, Number };
struct ColumnBinding {
    ColumnKind kind = ColumnKind::Text;
    std::size_t width = 0;
    std::string text;
    std::int64_t integer = 0;
    Quantity number;
    bool isNull = true;
};
void SetColumnBinding(ColumnBinding& binding, ColumnKind kind, std::size_t width = 0);

// A running query whose rows a caller reads one call at a time; it must be
// released (reset) before the command ends.
using SelectHolder = std::unique_ptr<dbbridge::odbc::Statement>;

// 0 when a row was read into the bindings, -1 for no row or a failure. With
// a holder that holds a statement the next row of that query is read, and
// the statement stays in the holder; without one it is released. Failures
// go to the debug output only and leave the reply to the handler, but they
// fail the command: it is rolled back and answered with ErrorReply 0/302.
int DoSelectSQL(CommandContext& context, const Sql& sql, std::span<ColumnBinding> bindings,
                SelectHolder* holder = nullptr);

// Writes at most 998 bytes of a debug line to the standard error stream.
void DebugTrace(std::string_view text);

}  // namespace terminalserver

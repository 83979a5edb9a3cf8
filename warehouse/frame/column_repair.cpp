#include "warehouse/frame/column_repair.h"

#include "dbbridge/dialect.h"
#include "warehouse/frame/database.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace frame {
namespace {

// Stocktaking lines gained their confirmation and instruction columns,
// stock rows the quantity of their last count, the goods their memo, their
// default place and their weighing columns, the close's snapshots the marks
// of the result kinds sent.
constexpr AddedColumn kAddedColumns[] = {
    {.table = "t_check", .column = "period", .serverType = "varchar(8)", .fileType = "varchar(8)"},
    {.table = "t_check", .column = "reason_code", .serverType = "varchar(4)", .fileType = "varchar(4)"},
    {.table = "t_check", .column = "orderdate", .serverType = "varchar(8)", .fileType = "varchar(8)"},
    {.table = "t_check", .column = "oldnum", .serverType = "numeric(12,3)", .fileType = "numeric(12,3)"},
    {.table = "t_check", .column = "realdate", .serverType = "timestamp(0)", .fileType = "timestamp"},
    {.table = "t_check", .column = "procflag", .serverType = "varchar(1)", .fileType = "varchar(1)"},
    {.table = "t_check", .column = "operateid", .serverType = "varchar(16)", .fileType = "varchar(16)"},
    {.table = "t_detail", .column = "oldnum", .serverType = "numeric(12,3)", .fileType = "numeric(12,3)"},
    {.table = "t_goods", .column = "memo1", .serverType = "varchar(64)", .fileType = "varchar(64)"},
    {.table = "t_goods", .column = "stock_no", .serverType = "varchar(2)", .fileType = "varchar(2)"},
    {.table = "t_goods", .column = "cellno", .serverType = "varchar(10)", .fileType = "varchar(10)"},
    {.table = "t_goods", .column = "std_value", .serverType = "numeric(8,3)", .fileType = "numeric(8,3)"},
    {.table = "t_goods", .column = "tare", .serverType = "numeric(8,3)", .fileType = "numeric(8,3)"},
    {.table = "t_goods", .column = "unit_code", .serverType = "varchar(2)", .fileType = "varchar(2)"},
    {.table = "t_goods", .column = "scale_mode", .serverType = "varchar(1)", .fileType = "varchar(1)"},
    {.table = "t_semigoods", .column = "memo1", .serverType = "varchar(64)", .fileType = "varchar(64)"},
    {.table = "t_semigoods", .column = "stock_no", .serverType = "varchar(2)", .fileType = "varchar(2)"},
    {.table = "t_semigoods", .column = "cellno", .serverType = "varchar(10)", .fileType = "varchar(10)"},
    {.table = "t_semigoods", .column = "std_value", .serverType = "numeric(8,3)", .fileType = "numeric(8,3)"},
    {.table = "t_semigoods", .column = "tare", .serverType = "numeric(8,3)", .fileType = "numeric(8,3)"},
    {.table = "t_semigoods", .column = "unit_code", .serverType = "varchar(2)", .fileType = "varchar(2)"},
    {.table = "t_semigoods", .column = "scale_mode", .serverType = "varchar(1)", .fileType = "varchar(1)"},
    {.table = "t_input_snapshot", .column = "sent", .serverType = "varchar(20)", .fileType = "varchar(20)"},
    {.table = "t_output_snapshot", .column = "sent", .serverType = "varchar(20)", .fileType = "varchar(20)"},
};

// The recipe codes grew from an item code to an item code with a dummy
// index.
constexpr WidenedColumn kWidenedColumns[] = {
    {.table = "t_relation", .column = "parent_cd", .characters = 43},
    {.table = "t_relation", .column = "sub_cd", .characters = 43},
};

// Written by the build from the table definitions.
constexpr SchemaIndex kSchemaIndexes[] = {
#include "schema_indexes.inc"
};

// The table's columns, one row each; no row for a table that is missing.
const DialectSql kTableColumns{
    "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = ?",
    "SELECT name FROM pragma_table_info(?)"};

// A row when the index exists, in the current schema on the server.
const DialectSql kIndexExists{"SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?",
                              "SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?"};

// The declared width of a text column, no row when the table or the column
// is missing or the column is of no width (the file database: other than
// varchar(n), whose n it reads from the declaration).
const DialectSql kColumnWidth{
    "SELECT character_maximum_length FROM information_schema.columns WHERE table_schema = current_schema() AND "
    "table_name = ? AND column_name = ? AND character_maximum_length IS NOT NULL",
    "SELECT CAST(substr(type, instr(type, '(') + 1) AS integer) FROM pragma_table_info(?) WHERE name = ? AND "
    "lower(type) LIKE 'varchar(%'"};

// The file database's own statements of a table and of its indexes and
// triggers, their line ends carried as control characters 30 (CR) and 31
// (LF), which no stored text holds, so that a comment in a statement keeps
// its line through the result buffer, which writes line ends as blanks.
const DialectSql kFileTableStatement = frame::same(
    "SELECT replace(replace(sql, char(13), char(30)), char(10), char(31)) FROM sqlite_master WHERE type = 'table' "
    "AND name = ?");
const DialectSql kFileTableDependents = frame::same(
    "SELECT replace(replace(sql, char(13), char(30)), char(10), char(31)) FROM sqlite_master WHERE type IN "
    "('index', 'trigger') AND tbl_name = ? AND sql IS NOT NULL");
const DialectSql kFileSequenceTable =
    frame::same("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'");
// The counter of an AUTOINCREMENT key moves to the rebuilt table, never
// below the highest number the old one gave.
const DialectSql kFileDropSequence = frame::same("DELETE FROM sqlite_sequence WHERE name = ?");
const DialectSql kFileMoveSequence = frame::same("UPDATE sqlite_sequence SET name = ? WHERE name = ?");

std::string lineEndsBack(std::string text)
{
    for (char& c : text) {
        if (c == '\x1e') c = '\r';
        if (c == '\x1f') c = '\n';
    }
    return text;
}

// The statement with the column's varchar(n) declaration (the first
// after the column's name as a word) given the new width; unchanged when
// it has none.
std::string widenedDeclaration(std::string statement, std::string_view column, int characters)
{
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string text = lower(statement);
    for (std::size_t at = text.find(column); at != std::string::npos; at = text.find(column, at + 1)) {
        const std::size_t end = at + column.size();
        if ((at > 0 && word(text[at - 1])) || (end < text.size() && word(text[end]))) continue;
        std::size_t type = text.find_first_not_of(" \t\r\n\"", end);
        if (type == std::string::npos || text.compare(type, 7, "varchar") != 0) continue;
        const std::size_t close = text.find(')', type);
        if (close == std::string::npos) continue;
        return statement.replace(type, close + 1 - type, "varchar(" + std::to_string(characters) + ")");
    }
    return statement;
}

// Rebuilds a file database's table with the columns' declarations widened
// (it cannot change a column's type in place): the old table renamed, the
// new one made by the old statement so widened, the rows copied, the key's
// counter moved, the old table dropped and its indexes and triggers made
// again, all in one transaction.
bool rebuildWidened(std::int32_t connection, std::string_view table, std::span<const WidenedColumn* const> columns)
{
    const std::string name(table), old = name + "_before_widening";
    TransactionScope scope(connection, Claim::Write);
    std::string statement, dependents, sequence;
    if (RunSql(connection, sqlText(kFileTableStatement), {name}, statement, kPlainBuffer) <= 0) return false;
    if (RunSql(connection, sqlText(kFileTableDependents), {name}, dependents, kPlainBuffer) < 0) return false;
    const std::int32_t sequenced = RunSql(connection, sqlText(kFileSequenceTable), {}, sequence, kPlainBuffer);
    if (sequenced < 0) return false;
    statement = lineEndsBack(statement);
    for (const WidenedColumn* c : columns) statement = widenedDeclaration(statement, c->column, c->characters);
    const auto run = [&](std::string_view sql, const SqlParams& params = {}) {
        return RunSql(connection, sql, params, kExecuteOnly, kFixedResult) == 0;
    };
    if (!run("ALTER TABLE " + name + " RENAME TO " + old) || !run(statement) ||
        !run("INSERT INTO " + name + " SELECT * FROM " + old))
        return false;
    if (sequenced > 0 && (!run(sqlText(kFileDropSequence), {name}) || !run(sqlText(kFileMoveSequence), {name, old})))
        return false;
    if (!run("DROP TABLE " + old)) return false;
    for (std::size_t from = 0; from < dependents.size();) {
        std::size_t to = dependents.find('\n', from);
        if (to == std::string::npos) to = dependents.size();
        const std::string sql = lineEndsBack(dependents.substr(from, to - from));
        if (sql.find_first_not_of(" \r") != std::string::npos && !run(sql)) return false;
        from = to + 1;
    }
    return scope.Commit();
}

bool isDeclaration(std::string_view type)
{
    for (const char c : type)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '(' || c == ')' || c == ',')) return false;
    return !type.empty();
}

// The column names of the table, each on its own line with a line end, so
// that a name is found whole; empty for no table.
bool tableColumns(std::int32_t connection, std::string_view table, std::string& names)
{
    std::string rows;
    if (RunSql(connection, sqlText(kTableColumns), {std::string(table)}, rows, kPlainBuffer) < 0) return false;
    names = "\n";
    for (const char c : rows)
        if (c != '\r' && c != ' ') names += c;
    if (names.back() != '\n') names += '\n';
    return true;
}

// The statement makes exactly the named index on the named table, over a
// list of plain column names.
bool isIndexStatement(const SchemaIndex& index, std::string_view statement)
{
    // One statement of the index named, on its table: columns, or the
    // expressions and the condition of a partial index, and nothing after.
    const std::string head =
        "CREATE INDEX IF NOT EXISTS " + std::string(index.name) + " ON " + std::string(index.table) + " (";
    if (!statement.starts_with(head)) return false;
    const std::string_view body = statement.substr(head.size());
    for (const std::string_view ends : {";", "--", "/*"})
        if (body.find(ends) != std::string_view::npos) return false;
    return body.size() > 1;
}

}  // namespace

std::span<const AddedColumn> AddedColumns()
{
    return kAddedColumns;
}

std::int32_t AddMissingColumns(std::int32_t connection, std::span<const AddedColumn> columns)
{
    const bool server = forms().server();
    std::int32_t added = 0;
    std::string_view known;
    std::string names;
    for (const AddedColumn& c : columns) {
        const std::string_view type = server ? c.serverType : c.fileType;
        // Names and declarations are the program's own, never outside
        // input; checked all the same before they become statement text.
        if (!dbbridge::odbc::IsSchemaName(c.table) || !dbbridge::odbc::IsSchemaName(c.column) || !isDeclaration(type))
            return -1;
        if (c.table != known) {
            if (!tableColumns(connection, c.table, names)) return -1;
            known = c.table;
        }
        if (names == "\n") continue;  // no such table
        if (names.find("\n" + std::string(c.column) + "\n") != std::string::npos) continue;
        const std::string sql =
            "ALTER TABLE " + std::string(c.table) + " ADD COLUMN " + std::string(c.column) + " " + std::string(type);
        if (RunSql(connection, sql, {}, kExecuteOnly, kFixedResult) < 0) return -1;
        names += std::string(c.column) + "\n";
        ++added;
    }
    return added;
}

std::span<const WidenedColumn> WidenedColumns()
{
    return kWidenedColumns;
}

std::int32_t WidenColumns(std::int32_t connection, std::span<const WidenedColumn> columns)
{
    const bool server = forms().server();
    std::int32_t widened = 0;
    // The file database's narrow columns, gathered per table: its table is
    // rebuilt once for all of them.
    std::vector<std::pair<std::string_view, std::vector<const WidenedColumn*>>> rebuilds;
    for (const WidenedColumn& c : columns) {
        // The program's own names, checked all the same before they become
        // statement text.
        if (!dbbridge::odbc::IsSchemaName(c.table) || !dbbridge::odbc::IsSchemaName(c.column) || c.characters <= 0)
            return -1;
        std::string width;
        const std::int32_t found = RunSql(connection, sqlText(kColumnWidth),
                                          {std::string(c.table), std::string(c.column)}, width, kPlainBuffer);
        if (found < 0) return -1;
        if (found == 0) continue;  // no such table or column, or of no width
        const std::string digits = NthField(width, 1, "\t");
        if (digits.empty() || std::stol(digits) >= c.characters) continue;
        if (server) {
            const std::string sql = "ALTER TABLE " + std::string(c.table) + " ALTER COLUMN " + std::string(c.column) +
                                    " TYPE varchar(" + std::to_string(c.characters) + ")";
            if (RunSql(connection, sql, {}, kExecuteOnly, kFixedResult) < 0) return -1;
            ++widened;
            continue;
        }
        auto table = std::find_if(rebuilds.begin(), rebuilds.end(), [&](const auto& r) { return r.first == c.table; });
        if (table == rebuilds.end()) table = rebuilds.insert(rebuilds.end(), {c.table, {}});
        table->second.push_back(&c);
    }
    for (const auto& [table, narrow] : rebuilds) {
        if (!rebuildWidened(connection, table, narrow)) return -1;
        widened += static_cast<std::int32_t>(narrow.size());
    }
    return widened;
}

std::span<const SchemaIndex> SchemaIndexes()
{
    return kSchemaIndexes;
}

std::int32_t AddMissingIndexes(std::int32_t connection, std::span<const SchemaIndex> indexes)
{
    const bool server = forms().server();
    std::int32_t made = 0;
    bool failed = false;
    for (const SchemaIndex& index : indexes) {
        const std::string_view statement = server ? index.serverStatement : index.fileStatement;
        if (statement.empty()) continue;  // not an index of this database
        // The statements are the program's own, never outside input;
        // checked all the same before they run.
        if (!dbbridge::odbc::IsSchemaName(index.name) || !dbbridge::odbc::IsSchemaName(index.table) ||
            !isIndexStatement(index, statement))
            return -1;
        std::string rows, columns;
        const std::int32_t found =
            RunSql(connection, sqlText(kIndexExists), {std::string(index.name)}, rows, kPlainBuffer);
        if (found > 0) continue;
        if (found < 0 || !tableColumns(connection, index.table, columns)) {
            failed = true;
            continue;
        }
        if (columns == "\n") continue;  // no such table
        if (RunSql(connection, statement, {}, kExecuteOnly, kFixedResult) < 0) {
            failed = true;
            continue;
        }
        ++made;
    }
    return failed ? -1 : made;
}

}  // namespace frame

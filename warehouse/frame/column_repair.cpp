#include "warehouse/frame/column_repair.h"

#include "dbbridge/dialect.h"
#include "warehouse/frame/database.h"

#include <string>

namespace frame {
namespace {

// Stocktaking lines gained their confirmation and instruction columns,
// stock rows the quantity of their last count, the goods their weighing
// columns, the close's snapshots the marks of the result kinds sent.
constexpr AddedColumn kAddedColumns[] = {
    {.table = "t_check", .column = "period", .serverType = "varchar(8)", .fileType = "varchar(8)"},
    {.table = "t_check", .column = "reason_code", .serverType = "varchar(4)", .fileType = "varchar(4)"},
    {.table = "t_check", .column = "orderdate", .serverType = "varchar(8)", .fileType = "varchar(8)"},
    {.table = "t_check", .column = "oldnum", .serverType = "numeric(12,3)", .fileType = "numeric(12,3)"},
    {.table = "t_check", .column = "realdate", .serverType = "timestamp(0)", .fileType = "timestamp"},
    {.table = "t_check", .column = "procflag", .serverType = "varchar(1)", .fileType = "varchar(1)"},
    {.table = "t_check", .column = "operateid", .serverType = "varchar(16)", .fileType = "varchar(16)"},
    {.table = "t_detail", .column = "oldnum", .serverType = "numeric(12,3)", .fileType = "numeric(12,3)"},
    {.table = "t_goods", .column = "std_value", .serverType = "numeric(8,3)", .fileType = "numeric(8,3)"},
    {.table = "t_goods", .column = "tare", .serverType = "numeric(8,3)", .fileType = "numeric(8,3)"},
    {.table = "t_goods", .column = "unit_code", .serverType = "varchar(2)", .fileType = "varchar(2)"},
    {.table = "t_goods", .column = "scale_mode", .serverType = "varchar(1)", .fileType = "varchar(1)"},
    {.table = "t_semigoods", .column = "std_value", .serverType = "numeric(8,3)", .fileType = "numeric(8,3)"},
    {.table = "t_semigoods", .column = "tare", .serverType = "numeric(8,3)", .fileType = "numeric(8,3)"},
    {.table = "t_semigoods", .column = "unit_code", .serverType = "varchar(2)", .fileType = "varchar(2)"},
    {.table = "t_semigoods", .column = "scale_mode", .serverType = "varchar(1)", .fileType = "varchar(1)"},
    {.table = "t_input_snapshot", .column = "sent", .serverType = "varchar(20)", .fileType = "varchar(20)"},
    {.table = "t_output_snapshot", .column = "sent", .serverType = "varchar(20)", .fileType = "varchar(20)"},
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
    const std::string head =
        "CREATE INDEX IF NOT EXISTS " + std::string(index.name) + " ON " + std::string(index.table) + " (";
    if (!statement.starts_with(head) || !statement.ends_with(")")) return false;
    const std::string_view columns = statement.substr(head.size(), statement.size() - head.size() - 1);
    for (const char c : columns)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ',' || c == ' ')) return false;
    return !columns.empty();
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

#include "warehouse/frame/column_repair.h"

#include "warehouse/frame/database.h"

#include <string>

namespace frame {
namespace {

// Stocktaking lines gained their confirmation and instruction columns,
// stock rows the quantity of their last count, the goods their weighing
// columns.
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
};

// The table's columns, one row each; no row for a table that is missing.
const DialectSql kTableColumns{
    "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = ?",
    "SELECT name FROM pragma_table_info(?)"};

bool isName(std::string_view name)
{
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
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
        if (!isName(c.table) || !isName(c.column) || !isDeclaration(type)) return -1;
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

}  // namespace frame

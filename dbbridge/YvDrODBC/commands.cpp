// ODBCMain: the command digit picks one of seven commands; each takes its
// arguments from the quoted command line. Names from the line or from a DBS
// file reach SQL only quoted as identifiers.
#include "bridge.h"
#include "command_line.h"
#include "pg_copy.h"
#include "replacing_file.h"

#include "dbbridge/dbs.h"
#include "platform/text.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

namespace yvdrodbc {
namespace {

namespace dbs = dbbridge::dbs;

constexpr std::size_t kSelectMax = 3071;    // a command 3 statement
constexpr std::size_t kRebuildMax = 6143;   // a command 4 statement and value
constexpr std::size_t kSqlTextMax = 11999;  // a caller's SQL text for command 4

struct Call {
    const CommandLine& line;
    const char* sql;
    const std::string& arg(std::size_t n) const { return line.arguments[n - 1]; }  // 1-based
    int connect() const { return yvdrodbc::connect(arg(2), arg(3), arg(4)); }
};

[[noreturn]] void badName(std::string_view name)
{
    throw BridgeError("Invalid table or column name <" + toUtf8(name) + ">!");
}

std::string quotedTable(std::string_view table)
{
    auto q = quoteTable(table);
    if (!q) badName(table);
    return *q;
}

Statement& checkedRun(Statement& st, const std::string& cp932Sql)
{
    if (!st.run(toUtf8(cp932Sql))) throw BridgeError(st.error());
    return st;
}

std::int32_t listSources(const Call& call)
{
    File f = openFile(call.arg(1), "wb");
    // The environment without a connection: the table's lock keeps it from
    // a disconnect of the last slot on another thread while it is read.
    auto lock = tableLock();
    bool allocated = false;
    HENV env = environment(&allocated);
    struct Release {
        bool allocated;
        ~Release()
        {
            if (allocated) releaseEnvironment();
        }
    } release{allocated};
    SQLCHAR name[256], description[256];
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (true) {
        SQLRETURN rc = SQLDataSources(env, direction, name, sizeof name, &nameLength, description, sizeof description,
                                      &descriptionLength);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc))
            throw BridgeError(dbbridge::odbc::diagnostic(env, SQL_NULL_HDBC, SQL_NULL_HSTMT, kNoDetailText));
        writeText(f.get(), dbbridge::odbc::toCp932(reinterpret_cast<char*>(name)) + " [" +
                               dbbridge::odbc::toCp932(reinterpret_cast<char*>(description)) + "]\r\n");
        direction = SQL_FETCH_NEXT;
    }
    return 0;
}

std::int32_t listTables(const Call& call)
{
    File f = openFile(call.arg(1), "wb");
    const SlotUse use = useSlot(call.connect());
    HDBC dbc = use.dbc();
    SQLUINTEGER ownerUsage = 0;
    SQLGetInfo(dbc, SQL_OWNER_USAGE, &ownerUsage, sizeof ownerUsage, nullptr);
    Statement st(dbc);
    if (!st.tables("'TABLE','VIEW','SYSTEM TABLE'")) throw BridgeError(st.error());
    std::int32_t rows = 0;
    while (st.fetch()) {
        std::string owner = st.value(2, 127).value_or(std::string());
        std::string table = st.value(3, 127).value_or(std::string());
        // A source without owners (a file database) names the table alone.
        if ((ownerUsage & SQL_OU_TABLE_DEFINITION) && !owner.empty()) table = owner + "." + table;
        writeText(f.get(), table + "\r\n");
        ++rows;
    }
    return rows;
}

// The table's column names (CP932) from the catalog, which reads the
// current table: a description of a statement may still show a column that
// another connection has just dropped. The catalog takes the name as a
// pattern, so only rows of the table itself count; SQLite compares table
// and column names without regard to ASCII case.
std::vector<std::string> catalogColumns(HDBC dbc, std::string_view table)
{
    const std::size_t dot = table.find('.');
    const std::string_view name = dot == std::string_view::npos ? table : table.substr(dot + 1);
    Statement st(dbc);
    if (!st.columns(toUtf8(name), dot == std::string_view::npos ? std::string() : toUtf8(table.substr(0, dot))))
        throw BridgeError(st.error());
    std::vector<std::string> names;
    while (st.fetch())
        if (platform::text::equalsNoCase(st.value(3, kValueMax).value_or(std::string()), name))
            names.push_back(st.value(4, kValueMax).value_or(std::string()));
    return names;
}

// SQLite reads a double-quoted name that matches no column as a text
// constant, so a misspelt column would fill every row with its own name.
// Each name must be one of the table's columns first; where a server
// compares case, its own refusal follows. A table the catalog does not know
// is left to the statement, which names the fault itself.
void checkColumnsExist(HDBC dbc, std::string_view table, const std::vector<std::string>& names)
{
    if (names.empty()) return;
    const std::vector<std::string> known = catalogColumns(dbc, table);
    if (known.empty()) return;
    for (const std::string& name : names)
        if (std::none_of(known.begin(), known.end(),
                         [&](const std::string& k) { return platform::text::equalsNoCase(k, name); }))
            badName(name);
}

std::int32_t listColumns(const Call& call)
{
    File f = openFile(call.arg(1), "wb");
    const SlotUse use = useSlot(call.connect());
    HDBC dbc = use.dbc();
    Statement st(dbc);
    // Only the description is wanted: no row needs to travel.
    checkedRun(st, "Select * From " + quotedTable(call.arg(5)) + " Where 1=0");
    const int count = st.columnCount();
    for (int c = 1; c <= count; ++c) {
        dbbridge::odbc::ColumnInfo info = st.describe(c);
        SQLCHAR typeName[300] = {0};
        SQLSMALLINT length = 0;
        SQLLEN unused = 0;
        SQLColAttributes(st.handle(), static_cast<SQLUSMALLINT>(c), SQL_COLUMN_TYPE_NAME, typeName, sizeof typeName,
                         &length, &unused);
        char widthText[32];
        std::snprintf(widthText, sizeof widthText, "%u", dbbridge::odbc::columnWidth(info.sqlType, info.columnSize));
        writeText(f.get(), std::string(platform::text::cutBytes(info.name, 299)) + " [" + widthText + "B," +
                               dbbridge::odbc::toCp932(reinterpret_cast<char*>(typeName)) + "]\r\n");
    }
    return 0;
}

void checkHeaderField(const std::string& text, std::size_t field, const char* what)
{
    if (text.size() >= field)
        throw BridgeError(std::string(what) + " is too long for the DBS file (at most " + std::to_string(field - 1) +
                          " bytes)!");
}

dbs::DbsHeader importHeader(const Call& call)
{
    dbs::DbsHeader h;
    checkHeaderField(call.arg(2), dbs::kDataSourceField, "The data source name");
    checkHeaderField(call.arg(3), dbs::kUserField, "The user");
    if (call.arg(5).size() > dbs::kTableNameMax) throw BridgeError("The table name is too long for the DBS file!");
    dbs::setField(h.dataSource, dbs::kDataSourceField, call.arg(2));
    dbs::setField(h.user, dbs::kUserField, call.arg(3));
    if (savePasswordInDbs()) {
        checkHeaderField(call.arg(4), dbs::kPasswordField, "The password");
        dbs::setField(h.password, dbs::kPasswordField, call.arg(4));
    }
    h.setTableName(call.arg(5));
    return h;
}

std::vector<dbs::DbsColumn> importColumns(const Statement& st)
{
    const int count = std::min<int>(st.columnCount(), dbs::kMaxColumns);
    if (count == 0) throw BridgeError("The result has no column!");
    std::vector<dbs::DbsColumn> cols(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) {
        dbbridge::odbc::ColumnInfo info = st.describe(c + 1);
        dbs::DbsColumn& col = cols[c];
        col.kind = dbs::kKindData;
        col.flags = dbbridge::odbc::isNumericType(info.sqlType) ? dbs::kColumnNumeric : 0;
        col.width =
            std::min<std::uint32_t>(dbbridge::odbc::columnWidth(info.sqlType, info.columnSize), dbs::kMaxImportWidth);
        dbs::setField(col.fieldName, dbs::kNameField, info.name);
        dbs::setField(col.dbColumnName, dbs::kNameField, info.name);
    }
    return cols;
}

// A value converted straight into the row in CP932, cut to the smaller of
// the value limit and the column's width and padded: the same bytes as
// reading it cut to valueMax and fitting that to the column (both cuts keep
// the longest run of whole characters), without passing through a copy of
// its own for every cell.
void appendCp932Value(std::string& row, std::optional<std::string_view> utf8, std::size_t width, std::size_t valueMax)
{
    const std::size_t start = row.size();
    if (utf8) dbbridge::odbc::appendCp932(row, *utf8);
    const std::string_view value = std::string_view(row).substr(start);
    row.resize(start + platform::text::cutBytes(value, std::min(width, valueMax)).size());
    row.append(start + width - row.size(), '\0');
}

// Fetches every row into the file, each value cut to its column and padded.
void copyRows(const Statement& st, dbs::DbsWriter& w, const std::vector<dbs::DbsColumn>& cols, bool utf8,
              std::size_t valueMax)
{
    std::uint32_t widest = 0;
    for (const dbs::DbsColumn& c : cols) widest = std::max(widest, c.width);
    dbbridge::odbc::BoundRow values(st, valueMax, utf8 ? widest : 0);
    std::string row;
    while (values.fetch()) {
        row.clear();
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const int column = static_cast<int>(c + 1);
            if (utf8)
                dbs::appendValue(row, values.utf8(column).value_or(std::string_view()), cols[c].width, true);
            else
                appendCp932Value(row, values.utf8(column), cols[c].width, valueMax);
        }
        w.addRow(row);
    }
}

// The table through the server's own export where that gives the same
// rows; the columns are still described by the driver, from an empty
// result of the same statement.
bool copiedRows(HDBC dbc, const Call& call, const std::string& select, dbs::DbsHeader& header, dbs::DbsWriter& w)
{
    const CopyLogin login{toUtf8(call.arg(2)), toUtf8(call.arg(3)), toUtf8(call.arg(4))};
    Statement shape(dbc);
    if (!shape.run(toUtf8(select) + " Limit 0")) return false;
    std::vector<dbs::DbsColumn> cols = importColumns(shape);
    std::unique_ptr<CopyRows> copy = CopyRows::open(dbc, login, toUtf8(select), cols.size());
    if (!copy) return false;
    dbs::layOut(header, cols);
    w.begin(header, cols);
    std::vector<std::optional<std::string_view>> values;
    std::string row;
    while (copy->next(values)) {
        row.clear();
        for (std::size_t c = 0; c < cols.size(); ++c) appendCp932Value(row, values[c], cols[c].width, kValueMax);
        w.addRow(row);
    }
    return true;
}

std::int32_t importTable(const Call& call)
{
    ReplacingFile f(call.arg(1));
    const SlotUse use = useSlot(call.connect());
    HDBC dbc = use.dbc();
    auto columns = quoteColumnList(call.arg(6));
    if (!columns) badName(call.arg(6));
    const std::string select = "Select " + *columns + " From " + quotedTable(call.arg(5));
    if (select.size() > kSelectMax) throw BridgeError("The SQL statement is too long!");
    dbs::DbsHeader header = importHeader(call);
    checkColumnsExist(dbc, call.arg(5), columnNames(call.arg(6)));
    dbs::DbsWriter w(f.get());
    if (!(mayCopy(dbc) && copiedRows(dbc, call, select, header, w))) {
        Statement st(dbc);
        checkedRun(st, select);
        std::vector<dbs::DbsColumn> cols = importColumns(st);
        dbs::layOut(header, cols);
        w.begin(header, cols);
        copyRows(st, w, cols, false, kValueMax);
    }
    w.finish();
    f.commit();
    return 0;
}

dbs::DbsReader& openOld(const std::string& path, std::unique_ptr<dbs::DbsReader>& holder)
{
    openFile(path, "rb");  // an unreadable file is named as such
    dbs::Fault fault = dbs::Fault::None;
    holder = dbs::DbsReader::open(toUtf8(path), &fault, false);
    if (fault == dbs::Fault::OldVersion) throw BridgeError("Old file version, please convert it first!");
    if (!holder) throw BridgeError("File structure error!");
    return *holder;
}

std::string rebuildStatement(const dbs::DbsReader& old, const char* sql)
{
    if (sql && *sql) {
        if (std::strlen(sql) > kSqlTextMax) throw BridgeError("The SQL statement is too long!");
        return sql;
    }
    std::string list;
    for (const dbs::DbsColumn& c : old.columns()) {
        std::string name = c.databaseName();
        auto q = quoteIdentifier(name);
        if (!q) badName(name);
        list += (list.empty() ? "" : ",") + *q;
    }
    std::string select = "Select " + list + " From " + quotedTable(old.header().tableName());
    if (select.size() > kRebuildMax) throw BridgeError("The SQL statement is too long!");
    return select;
}

std::int32_t rebuildTable(const Call& call)
{
    ReplacingFile f(call.arg(1));
    std::unique_ptr<dbs::DbsReader> holder;
    dbs::DbsReader& old = openOld(call.arg(2), holder);
    const dbs::DbsHeader& h = old.header();
    const SlotUse use =
        useSlot(connect(dbs::fieldText(h.dataSource, dbs::kDataSourceField), dbs::fieldText(h.user, dbs::kUserField),
                        dbs::fieldText(h.password, dbs::kPasswordField)));
    HDBC dbc = use.dbc();
    dbs::DbsWriter w(f.get());
    const bool ownSql = call.sql && *call.sql;
    if (!ownSql && old.columns().empty()) {
        w.begin(h, old.columns());
        w.finish();
        f.commit();
        return 0;
    }
    const std::string select = rebuildStatement(old, call.sql);
    if (!ownSql) {
        std::vector<std::string> names;
        for (const dbs::DbsColumn& c : old.columns()) names.push_back(c.databaseName());
        checkColumnsExist(dbc, h.tableName(), names);
    }
    Statement st(dbc);
    checkedRun(st, select);
    // Values go to the file's columns by position: a result with fewer
    // columns would leave some unfilled.
    if (st.columnCount() < static_cast<int>(old.columns().size()))
        throw BridgeError("The result has fewer columns than the DBS file!");
    w.begin(h, old.columns());
    copyRows(st, w, old.columns(), (h.linkFlags & dbs::kLinkUtf8) != 0, kRebuildMax);
    w.finish();
    f.commit();
    return 0;
}

std::int32_t connectOnly(const Call& call)
{
    call.connect();
    return 0;
}

std::int32_t runStatement(const Call& call)
{
    const SlotUse use = useSlot(call.connect());
    HDBC dbc = use.dbc();
    std::unique_ptr<Statement> st;
    try {
        st = std::make_unique<Statement>(dbc);
    } catch (const BridgeError&) {
        throw SilentFailure{};
    }
    if (!st->run(toUtf8(call.sql ? call.sql : ""))) {
        std::string message = st->error();
        endTransaction(dbc, false);
        throw BridgeError(message);
    }
    endTransaction(dbc, true);
    return 0;
}

struct Command {
    std::size_t arguments;  // at least
    std::int32_t (*run)(const Call&);
};

constexpr Command kCommands[] = {
    {1, listSources},  {4, listTables},  {5, listColumns},  {6, importTable},
    {2, rebuildTable}, {4, connectOnly}, {4, runStatement},
};

}  // namespace

std::int32_t odbcMain(const char* command, const char* sql)
{
    return guarded([&]() -> std::int32_t {
        std::optional<CommandLine> line = parseCommandLine(command ? command : "");
        if (!line) throw BridgeError("YVODBC internal error!");
        const std::size_t count = line->arguments.size();
        if (count == 0) return 0;
        if (line->command < '0' || line->command > '6') return static_cast<std::int32_t>(count);
        const int index = line->command - '0';
        const Command& c = kCommands[index];
        if (count < c.arguments) {
            // The history writer counts on command 6 failing quietly.
            if (index == 6) throw SilentFailure{};
            throw BridgeError("YVODBC parameter <" + std::to_string(c.arguments) + "> error!");
        }
        return c.run(Call{*line, sql});
    });
}

}  // namespace yvdrodbc

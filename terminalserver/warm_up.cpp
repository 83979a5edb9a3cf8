#include "terminalserver/warm_up.h"

#include "commands/commands.h"

#include "dbbridge/dialect.h"
#include "dbbridge/odbc.h"
#include "terminalserver/readers.h"

#include <array>
#include <exception>
#include <set>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// The lines and their lots, the stocktaking lines, the production and
// mixing records, the stock rows and cells, and the masters the replies
// name.
constexpr std::array<const char*, 24> kTables{
    "t_input",   "t_output",  "t_input_detail", "t_output_detail", "t_detail",      "t_total",
    "t_check",   "t_product", "t_combination",  "t_combination_detail", "t_relation", "t_item",
    "t_goods",   "t_semigoods", "t_goods_class", "t_reason",       "t_stock",       "t_unit",
    "t_class",   "t_dept",    "t_supply",       "t_dest",          "t_person",      "t_sysconfig",
};

// A PostgreSQL session plans a kept statement for its values on each of
// its first five runs and only then weighs one plan for all values; for
// the commands' look-ups by key it then keeps the plan for all values
// every time. Planning the item search's ranges costs several times its
// run: planned once for all values from the first run, each text costs
// its planning once per connection instead of five times.
//
// Weighed for all values, the item search's ranges look wide enough to
// share among helper processes: starting them costs tens of milliseconds,
// for a search of one. None of the commands reads enough rows to gain by
// them.
constexpr std::array<const char*, 2> kSessionSettings{
    "SET plan_cache_mode = force_generic_plan",
    "SET max_parallel_workers_per_gather = 0",
};

bool setSession(odbc::Connection& db, std::string& failure)
{
    const char* failed = kSessionSettings.front();
    const odbc::TransactionReport r = db.transaction(
        [&](odbc::Connection& c) {
            for (const char* setting : kSessionSettings) {
                odbc::Statement s(c.env(), c.dbc(), "warm-up");
                failed = setting;
                if (!s.run(setting)) return odbc::WorkOutcome::failed(s);
            }
            return odbc::WorkOutcome{};
        },
        1);
    if (r.result == odbc::TransactionResult::Committed) return true;
    failure = std::string(failed) + ": " + r.last.message;
    return false;
}

// Planning a read of a table loads its description and its indexes'. A
// text without values is not kept.
bool lookAtTables(odbc::Connection& db, std::span<const char* const> tables, std::string& failure)
{
    for (const char* table : tables) {
        // The names are the program's own; checked all the same before
        // they become statement text.
        if (!odbc::IsSchemaName(table)) {
            failure = std::string(table) + ": not a table name";
            return false;
        }
        odbc::Statement s(db.env(), db.dbc(), "warm-up");
        if (!s.run(std::string("SELECT * FROM ") + table + " LIMIT 0")) {
            failure = std::string(table) + ": " + s.error();
            return false;
        }
        while (s.fetch()) {
        }
    }
    return true;
}

// The commands' reads, made outside any request.
struct NoRequest {
    const RequestFrame request{std::string()};
    ReplyFrame reply{request.bytes(), 0};
    CommandContext c;

    NoRequest(odbc::Connection& db, const ServerData& data)
        : c{.request = request, .reply = reply, .data = data, .slot = nullptr, .db = &db}
    {
    }
    // What the last read that failed says.
    std::string failure(const char* read) const
    {
        return std::string(read) + ": " + (c.trace.empty() ? c.outcome.message : c.trace.back().text);
    }
};

bool readLines(odbc::Connection& db, const ServerData& data, std::string& failure)
{
    NoRequest r(db, data);
    for (const LineChoice& choice : LineRequestReads(data)) {
        LineRecord line;
        if (ReadLineRecord(r.c, choice, line) != kReadFailed) continue;
        failure = r.failure("line read");
        return false;
    }
    return true;
}

// The item search's few texts for the terminals' warehouse lists, each
// run once with values that match no code.
bool prepareSearches(odbc::Connection& db, const ServerData& data, std::string& failure)
{
    NoRequest r(db, data);
    std::set<std::string> done;
    for (const std::string& list : data.warehouseLists)
        for (const Sql& sql : KeypadQueryShapes(TerminalWarehouses(list))) {
            if (!done.insert(sql.text).second) continue;
            std::vector<std::string> codes;
            ReadCodeList(r.c, sql, codes);
            if (r.c.outcome.ok) continue;
            failure = r.failure("item search");
            return false;
        }
    return true;
}

}  // namespace

std::span<const char* const> WarmUpTables()
{
    return kTables;
}

bool WarmUpConnection(odbc::Connection& db, const ServerData& data, std::string* error,
                      std::span<const char* const> tables)
{
    std::string failure;
    bool planned = true, read = false;
    try {
        // A server that does not know a setting plans as before: the
        // reads are made ready all the same.
        if (db.dbms() == odbc::Dbms::PostgreSQL) planned = setSession(db, failure);
        std::string readFailure;
        db.transaction(
            [&](odbc::Connection& c) {
                read = lookAtTables(c, tables, readFailure) && readLines(c, data, readFailure) &&
                       prepareSearches(c, data, readFailure);
                // Never committed: whatever the reads did ends with them.
                return odbc::WorkOutcome{false, "", "warm-up done"};
            },
            1);
        if (planned) failure = readFailure;
    } catch (const std::exception& e) {
        read = false;
        if (planned) failure = e.what();
    }
    if (!(planned && read) && error) *error = failure;
    return planned && read;
}

}  // namespace terminalserver

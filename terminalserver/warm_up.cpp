#include "terminalserver/warm_up.h"

#include "commands/commands.h"

#include "dbbridge/dialect.h"
#include "dbbridge/odbc.h"
#include "terminalserver/readers.h"

#include <array>
#include <exception>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// The lines and their lots, the stock rows and cells, and the masters the
// replies name.
constexpr std::array<const char*, 17> kTables{
    "t_input", "t_output", "t_input_detail", "t_output_detail", "t_detail",    "t_total",
    "t_item",  "t_goods",  "t_semigoods",    "t_reason",        "t_stock",     "t_unit",
    "t_class", "t_dept",   "t_supply",       "t_dest",          "t_sysconfig",
};

// PostgreSQL plans a kept statement for its values on its first five runs
// and only on the sixth weighs one plan for all values.
constexpr int kRunsUntilOnePlan = 6;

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

bool readLines(odbc::Connection& db, const ServerData& data, std::string& failure)
{
    const RequestFrame request{std::string()};
    ReplyFrame reply(request.bytes(), 0);
    CommandContext c{.request = request, .reply = reply, .data = data, .slot = nullptr, .db = &db};
    const int runs = db.dbms() == odbc::Dbms::PostgreSQL ? kRunsUntilOnePlan : 1;
    for (const LineChoice& choice : LineRequestReads(data)) {
        for (int i = 0; i < runs; ++i) {
            LineRecord line;
            if (ReadLineRecord(c, choice, line) != kReadFailed) continue;
            failure = "line read: " + (c.trace.empty() ? c.outcome.message : c.trace.back().text);
            return false;
        }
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
    bool read = false;
    try {
        db.transaction(
            [&](odbc::Connection& c) {
                read = lookAtTables(c, tables, failure) && readLines(c, data, failure);
                // Never committed: whatever the reads did ends with them.
                return odbc::WorkOutcome{false, "", "warm-up done"};
            },
            1);
    } catch (const std::exception& e) {
        read = false;
        failure = e.what();
    }
    if (!read && error) *error = failure;
    return read;
}

}  // namespace terminalserver

// A worker's new database connection, made ready before it takes requests.
//
// A new server session pays for its first statements: loading the tables'
// and indexes' descriptions, preparing each statement text the connection
// keeps, and on PostgreSQL planning a kept statement afresh for its values
// on each of its first five runs, which for the line requests' read (eight
// tables joined) and the item search's ranges costs more than the rest of
// the request. Paid by the first commands of every worker at once, that
// queued the floor's first rounds behind them. The warm-up pays what it
// can before the worker serves: on PostgreSQL the session plans each kept
// statement once for all values, from its first run (as the server itself
// settles on for the commands' look-ups by key after five), and in no
// helper processes; a look at each
// table the commands use; and the line requests' reads of the configured
// warehouses in their texts, with values that match no line, and the item
// search's few texts for the terminals' warehouse lists, with values that
// match no code, in a transaction that is always rolled back, so that it
// writes nothing and holds nothing once it is done.
//
// Only the reads the commands will run are kept prepared: the driver
// manager looks for a statement among all of the process's statements on
// every call, so that each statement kept beyond need slows every worker.
#pragma once

#include "dbbridge/odbc_connection.h"
#include "terminalserver/dispatch.h"

#include <span>
#include <string>

namespace terminalserver {

// The tables the commands read and write.
std::span<const char* const> WarmUpTables();

// Sets the session's planning (PostgreSQL), looks at the tables, runs the
// line reads of data's warehouses and the item search's texts of its
// terminals' warehouse lists, and rolls back. False, with what failed
// and the driver's text in error, when a statement failed (a table that is
// missing, a lost link); the reads after a failed one are not run.
bool WarmUpConnection(dbbridge::odbc::Connection& db, const ServerData& data, std::string* error = nullptr,
                      std::span<const char* const> tables = WarmUpTables());

}  // namespace terminalserver

// The statements that book stock rows of t_detail, shared by the warehouse
// records and the terminal server so that both book a row the same way: one
// relative statement on the row's unique key (warehouse, cell, item, type,
// lot), which two writers booking the same row at once both add to. Only
// texts and values, in the order the texts bind them; each program runs
// them on its own connection and in its own transaction.
#pragma once

#include <dbbridge/dialect.h>
#include <dbbridge/odbc.h>

#include <cstdint>
#include <optional>
#include <string>

namespace stockrows {

using dbbridge::odbc::Dialect;

// A stock row's unique key.
struct StockKey {
    std::string stockNo, cellNo, itemCode, itemType, lotNo;
};

// A statement's text for one database and the values bound to its markers.
struct Statement {
    std::string text;
    dbbridge::odbc::Parameters params;
};

// Quantities are exact decimal texts ("12.5", "-3"); times are
// "yyyy-mm-dd hh:mm:ss", nullopt binding NULL.
using Time = std::optional<std::string>;

// Adds quantity to the row (a negative one takes it away), making the row
// when it is missing; the row's update time becomes now.
Statement addToRow(const StockKey& key, const std::string& quantity, const std::string& now);
// An issue from the row: its quantity less, its issued quantity more, its
// last issue at issued. A missing row stays missing (the statement changes
// no row).
Statement issueFromRow(const StockKey& key, const std::string& quantity, const Time& issued, const std::string& now);
// A count replaces what the row holds: its quantity and the point its in
// and out quantities start from again become the count, both of those 0,
// its count and update times now. A missing row stays missing.
Statement countRow(const StockKey& key, const std::string& count, const std::string& now);
// Deletes the row by its whole key.
Statement deleteRow(const StockKey& key);
// Holds an order of a lines table (t_input, t_output) against a second
// writer until the transaction ends: an advisory lock on the server;
// nothing on the file database, whose writer holds the database's write
// lock instead (a transaction that claims it at its start).
std::optional<Statement> lockOrder(Dialect dialect, const std::string& linesTable, const std::string& orderNo);
// Holds one line of a lines or lots table in the same way, for work that
// reads the line's rows and decides from them what to write (a result
// booked once, a lot row replaced).
std::optional<Statement> lockLine(Dialect dialect, const std::string& table, const std::string& orderNo,
                                  std::int64_t indexNo);
// Holds a warehouse's cell in the same way, for the check of what lies in
// the cell (or waits to go in) before more goes into it: two writers
// putting different goods into one empty cell would each find it empty.
std::optional<Statement> lockCell(Dialect dialect, const std::string& stockNo, const std::string& cellNo);

}  // namespace stockrows

// How the terminal server books a line's lots into stock rows and checks a
// cell before a lot goes into it. Every write runs in the command's
// transaction: a failing statement fails the whole command, so a booking
// that stops part-way keeps nothing. The stock rows are written by the
// statements the office program books with (wmscore/stockrows).
#pragma once

#include "terminalserver/command_context.h"
#include "terminalserver/statements.h"

#include <cstdint>
#include <string>

namespace terminalserver {

// The booking's result codes (carried in replies 1051 and 1053).
enum BookingCode : int {
    kBooked = 0,
    kLotRowsUnread = 106,
    kStockUnread = 107,
    kStockUnwritten = 108,
    kLastDateUnwritten = 109,
    kFirstInUnwritten = 110,
    kNoCell = 111,
    kCellMixed = 112,
};

// The order in which a warehouse's lots are picked, by its fifoflag: the
// oldest first-in date first ("0"), the newest first ("1"), both only of
// rows with a date, or any other value by cell and lot.
struct PickingOrder {
    const char* flag;   // nullptr: every other value
    DialectSql rows;    // the condition on the rows the order shows
    const char* order;  // its ORDER BY
    bool dated;
    bool descending;
};
const PickingOrder& PickingOrderOf(const std::string& fifoflag);

// The line whose lot rows are booked, and what they are booked under.
struct BookedLine {
    std::string itemCode, itemType, stockNo, orderNo;
    std::int64_t indexNo = 0;
    std::string reasonCode;
};

// "yyyy-mm-dd hh:mm:ss" of the command's now, the time every write binds.
std::string NowText(const CommandContext& context);
// A quantity rounded to the installation's decimals, half away from zero:
// what a quantity is written as.
Quantity RoundedQuantity(const CommandContext& context, Quantity value);

// The goods-in line's lot rows into stock (0, 106-110), the goods-out
// line's out of it (0, 106-109).
int BookInLots(CommandContext& context, const BookedLine& line);
int BookOutLots(CommandContext& context, const BookedLine& line);

// The inspected difference of each lot row of the goods-out line
// (checknum - realnum) out of stock; no date moves (0, 106-108).
int BookInspectionLots(CommandContext& context, const BookedLine& line);

// A stock row's place: warehouse, cell, item, type, lot, and the expiry a
// new row gets.
struct StockPlace {
    std::string stockNo, cellNo, itemCode, itemType, lotNo, period;
};
// The row's quantity set to a count (previous: what it held, 0 for no row;
// a new row must pass the cell check): 0, 107, 108, 111, 112.
int BookCheckCount(CommandContext& context, const StockPlace& place, Quantity count, Quantity& previous);
// A signed quantity, as the terminal's fixed-point integer (value times
// 10^NUMPRECISION), added to the row; a row left with nothing is deleted,
// a new one must pass the cell check: 0, 107, 108, 111, 112.
int MoveStockQuantity(CommandContext& context, const StockPlace& place, std::int64_t fixedPoint);

// Which stock row an item should be taken from: with lot's lot number
// empty the first in the warehouse's picking order, else the lot's first
// row by cell. 1 with lot filled (a given lot without a row keeps what it
// was given), -1 when there is none to propose or the read failed. The
// item's name is filled in either way.
int ProposeOutLot(CommandContext& context, const std::string& itemCode, const std::string& itemType,
                  const std::string& stockNo, LotRow& lot);

// Holds an order of a lines table (the warehouse layer's order lock, as
// the office program takes it for new line numbers) until the command's
// transaction ends; nothing to do on the file database. False when the
// statement failed (the command fails with it).
bool HoldOrder(CommandContext& context, const std::string& table, const std::string& orderNo);
// Holds one line of a lines or lots table (the warehouse layer's line
// lock) until the command's transaction ends; nothing to do on the file
// database. False when the statement failed (the command fails with it).
bool HoldLine(CommandContext& context, const std::string& table, const std::string& orderNo, std::int64_t indexNo);

// What the lot checked against a cell's contents does there: goods that
// go in hold the cell until the command ends, so that a second terminal
// putting other goods into the same empty cell checks after the first
// has written its lot and finds it there.
enum class CellUse { PutsIn, TakesOut };
// Whether the lot may go into the cell under the warehouse's mixing rule:
// 0, 111 (no such cell, or no cell to choose) or 112 (the cell holds what
// may not lie beside it).
int CheckCellMixing(CommandContext& context, const std::string& stockNo, const std::string& cellNo,
                    const std::string& itemCode, const std::string& itemType, const std::string& lotNo,
                    CellUse use = CellUse::PutsIn);
// A cell for a goods-in lot that came without one: where the item already
// lies, else the first cell without stock. 0, or 111 with cell unchanged.
int GetTempCellNo(CommandContext& context, const std::string& stockNo, const std::string& itemCode, std::string& cell);
// The cell of the item's goods-in lot rows in the warehouse: 0, or 111.
int GetPendingInCell(CommandContext& context, const std::string& stockNo, const std::string& itemCode,
                     std::string& cell);

}  // namespace terminalserver

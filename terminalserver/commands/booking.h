// How the terminal server books a line's lots into stock rows and checks a
// cell before a lot goes into it. Every write runs in the command's
// transaction: a failing statement fails the whole command, so a booking
// that stops part-way keeps nothing. The stock rows are written by the
// statements the office program books with (warehouse/stockrows).
#pragma once

#include "terminalserver/dispatch.h"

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

// Whether the lot may go into the cell under the warehouse's mixing rule:
// 0, 111 (no such cell, or no cell to choose) or 112 (the cell holds what
// may not lie beside it).
int CheckCellMixing(CommandContext& context, const std::string& stockNo, const std::string& cellNo,
                    const std::string& itemCode, const std::string& itemType, const std::string& lotNo);
// A cell for a goods-in lot that came without one: where the item already
// lies, else the first cell without stock. 0, or 111 with cell unchanged.
int GetTempCellNo(CommandContext& context, const std::string& stockNo, const std::string& itemCode, std::string& cell);
// The cell of the item's goods-in lot rows in the warehouse: 0, or 111.
int GetPendingInCell(CommandContext& context, const std::string& stockNo, const std::string& itemCode,
                     std::string& cell);

}  // namespace terminalserver

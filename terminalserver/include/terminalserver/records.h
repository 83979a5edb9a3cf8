// The records in which lines, items, products and lots travel from the
// readers to the reply builders. Text is UTF-8 as the database holds it;
// the builders convert it once, at the wire.
#pragma once

#include "terminalserver/fields.h"

#include <array>
#include <cstdint>
#include <string>

namespace terminalserver {

// What an item master row and its class and department give the send lists.
struct ItemFields {
    std::string classCode, deptCode, qm740;
    Quantity price, tare;
    std::array<std::string, 5> memo;
    std::string className, deptName;
};

// A supplier or destination as the send lists show it.
struct PartyFields {
    std::string code, name, person, postno, address, tel, fax;
};

struct LineRecord {
    std::string stockNo, cellNo, itemCode, itemType, itemName, reasonCode;
    Quantity realnum, denotenum;
    std::string caseUnitCode, unitCode;
    Quantity weight, content;
    std::int64_t indexno = 0;
    std::string orderno;
    Quantity totalStock;  // added by the handler
    std::string period, orderdate, groupno;
    std::array<std::string, 4> putMemo;
    ItemFields item;
    PartyFields party;  // the supplier (goods-in) or the destination (goods-out)
    std::string reasonName, stockName, unitName, lotno, scaleNo;
};

struct CheckLineRecord {
    std::string stockNo, cellNo, itemCode, itemType, itemName, reasonCode;
    Quantity weight, content;
    std::int64_t indexno = 0;
    std::string orderno, lotno;
    Quantity totalStock;
    ItemFields item;
    std::string scaleNo, reasonName;
    Quantity realnum;
    Quantity bookStock;  // t_detail's quantity of the line's item, lot and cell
};

struct ItemRecord {
    std::string code, type, name;
    Quantity weight;
    std::string stockNo, cellNo;
    Quantity tare;
    std::string caseUnitCode, unitCode;
    Quantity content;
    std::string scaleNo;
    Quantity price, totalStock;
    std::int64_t validityDays = 0;
    Quantity length, height, width;
    std::string checkflag, trackflag, deleteflag;
    ItemFields item;
    PartyFields supplier;
    std::string unitName, stockName;
};

struct ProductRecord {
    std::string code, symbol, name, classCode, className, memo1;
};

// One lot of stock; a line's lot row (DetailLotRow) shares the first four.
struct LotRow {
    Quantity quantity;
    std::string cellNo, lotNo, period, firstInDate, itemName;
};

// One lot row of a goods-in or goods-out line (t_input_detail,
// t_output_detail).
struct DetailLotRow {
    Quantity quantity;
    std::string cellNo, lotNo, period;
    std::int64_t subindex = 0;
};

// What a cell holds: the third text is the lot, or the cell for t_total.
struct CellContentRow {
    Quantity quantity;
    std::string itemCode, itemType, third;
};

struct CodeName {
    std::string code, name;
};

struct UserEntry {
    std::string id, name, password, level;
};

struct ReasonEntry {
    std::string code, name, updateflag;
};
using UnitEntry = CodeName;
using PersonEntry = UserEntry;

// Warehouses 01-99 loaded at start; an empty name marks a missing number.
struct WarehouseEntry {
    std::string name, callout, inmode, outmode, cellflag, fifoflag, mixflag;
    bool present = false;
    // The rack and its cells: type, size, mixing limit and weights (NULL
    // as 0 or empty).
    struct Rack {
        std::string type;
        std::int64_t maxbank = 0, maxbay = 0, maxlevel = 0, maxmix = 0;
        std::string weightunit;
        Quantity length, height, width, maxweight;
    } rack{};
};

struct TerminalSettings {
    std::int64_t track = 0, ruhe = 0, label = 0, omg = 0, login = 1, maxPrint = 100;
    std::string verflag = "STD";
    std::int64_t restLabel = 0, stockDisplay = 0;
};

struct CountPair {
    std::int64_t first = 0, second = 0;
};

}  // namespace terminalserver

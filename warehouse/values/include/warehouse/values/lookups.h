// Look-ups of the masters that many screens share.
#pragma once

#include "warehouse/frame/database.h"

#include <cstdint>
#include <string>

namespace values {

enum CodeListKind : int {
    kClassList = 0,
    kDeptList = 1,
    kUnitList = 2,
    kSupplyList = 3,
    kStockList = 4,
    kSupplyAndDestList = 6,  // a destination's code carries a leading "~"
    kReasonList = 7,
    kGoodsClassList = 8,  // finished or semi-finished by CurrentGoodsKind
};

// One code list's statement: the kind QueryCodeList knows it by, the index
// Cls_Item.InitCBData knows it by (kNone where it serves only the other),
// and whether it binds a warehouse number.
inline constexpr int kNone = -1000;
struct CodeListStatement {
    int listKind;
    int comboIndex;
    frame::DialectSql sql;
    bool bindsStock;
};
const CodeListStatement* CodeListOfKind(int kind);
const CodeListStatement* CodeListOfComboIndex(int index);

// The goods kind the product screens show: 1 finished goods, else semi-finished.
extern int CurrentGoodsKind;

// Writes the code-and-name list of one master into the query result file;
// the row count, -1 when the statement failed, 0 (reported) for an unknown
// kind.
std::int32_t QueryCodeList(int kind);
bool CodeInItemMasters(const std::string& code);
std::string UnitCodeOf(const std::string& text);
// The goods kind of a warehouse (its flag1: "0" parts, "1" semi-finished,
// "2" finished goods); empty when the warehouse is not there or the look-up
// failed (the box and the log line are RunSql's).
std::string WarehouseKindOf(const std::string& stockNo);
// Whether the warehouse keeps its goods at no fixed cells (its cellflag
// "1"); false too when it is not there or the look-up failed.
bool IsFreeLocationWarehouse(const std::string& stockNo);

}  // namespace values

// Look-ups of the masters that many screens share.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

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

// The goods kind the product screens show: 1 finished goods, else semi-finished.
extern int CurrentGoodsKind;

// Writes the code-and-name list of one master into the query result file;
// the row count, -1 when the statement failed, 0 (reported) for an unknown
// kind.
std::int32_t QueryCodeList(int kind);
bool CodeInItemMasters(const std::string& code);
std::string UnitCodeOf(const std::string& text);

}  // namespace kit

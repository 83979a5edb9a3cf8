// The slip labels' rows: one per order, destination and order date of the
// open lines (status below '3') in the loose-pick warehouses (outmode '0').
#pragma once

#include "warehouse/records/record.h"

#include <cstdint>
#include <string>

namespace goodsout {

class SlipLabelRows : public records::RecordBase {
public:
    SlipLabelRows();
    // Into the query result file, by order number and destination: the
    // group's line count, orderno, dest_code, the destination's name (empty
    // when unknown), orderdate. orderNo empty: every order. The count, or -1.
    std::int32_t List(const std::string& orderNo = {}) const;
    // memo1 to memo8 of the order's first line of that date, tab-separated.
    std::string Memos(const std::string& orderNo, const std::string& orderDate) const;
};

}  // namespace goodsout

// The open production order lines grouped for their order labels.
#pragma once

#include "warehouse/records/record.h"

#include <cstdint>
#include <string>

namespace production {

// The open order lines grouped for labels, of every product table, so that
// a semi-finished product prints with its name too; the quantity as one
// text on either database.
class OrderLabelRows : public records::RecordBase {
public:
    OrderLabelRows();
    // The groups (of one order when orderNo is not empty) into the result
    // file: their count, -1 when the query failed.
    std::int32_t List(const std::string& orderNo);
};

}  // namespace production

// The label query of a goods-in order: the item labels its unprocessed
// lines hand to the label suite's back-printing program.
#pragma once

#include "warehouse/records/record.h"

#include <optional>
#include <string>
#include <vector>

namespace goodsin {

// The item labels of a goods-in order for the back-printing hand-off: one line per label query row of
// the order's unprocessed lines (status '0', any kind), by line, lot and
// item, its 55 values safe and joined by commas, then ",1".
class ItemLabelRows : public records::RecordBase {
public:
    ItemLabelRows();
    // nullopt when the database refused the query.
    std::optional<std::vector<std::string>> Lines(const std::string& orderNo) const;
};

}  // namespace goodsin

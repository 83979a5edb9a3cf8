// The work-history search: the criteria the inquiry screen sets, turned
// into one statement over t_history and its masters. Lot rows are listed,
// each with what its line row holds where the lot row leaves it empty;
// line rows only under a lot filter. Reads only; widget-free.
#pragma once

#include "warehouse/records/record.h"

#include <cstdint>
#include <string>

namespace closing {

// The rows of one page of the inquiry.
inline constexpr std::int32_t kHistoryPageRows = 1000;

class Cls_History : public records::RecordBase {
public:
    Cls_History();

    // The criteria; an empty text adds no condition, except the two days
    // ("yyyy-mm-dd" or "yyyy/mm/dd"), which are always applied.
    std::string Sag_ku;
    std::string Datadate1;
    std::string Datadate2;
    std::string ItemCode;
    std::string itemtype;
    std::string ItemName;
    std::string GoodsCode;  // the three goods filters only for mixing (4) or every kind
    std::string GoodsName;
    std::string GoodsLotno;
    std::string Saki;  // a supplier code, or "~" and a destination code
    std::string Operator;
    std::string ReasonCode;
    std::string LotNo;

    // Every row of the criteria into the query result file, oldest result
    // first: the row count, -1 when the database refused the statement.
    std::int32_t GetDatList();
    // The number of rows the criteria give (-1 as above).
    std::int32_t GetDatCount();
    // Page page (from 1) of kHistoryPageRows rows into the result file, in
    // the same order: the rows written (-1 as above).
    std::int32_t GetDatPage(std::int32_t page);

private:
    std::int32_t run(bool count, std::int32_t page);
};

}  // namespace closing

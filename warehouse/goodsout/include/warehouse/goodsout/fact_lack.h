// Stock allocation of open goods-out demand and the lists of shortages and
// allocations (t_lack beside the goods-out lines). An allocation run decides
// every grant first and writes afterwards, in one transaction that holds the
// allocation against a second run, so that a run that fails leaves t_lack
// and t_output as they were.
#pragma once

#include "warehouse/records/record.h"

#include <cstdint>
#include <string>

namespace goodsout {

// cmode of AllowanceMake.
enum AllocationMode : std::int16_t {
    kShortageAllocation = 0,  // grants and shortages as rows of t_lack
    kCaseAllocation = 1,      // the orders' t_output lines rewritten per grant
};

// t_lack.status.
inline constexpr const char* kAllocationOpen = "0";
inline constexpr const char* kAllocationDone = "2";

class Cls_FactLack : public records::RecordBase {
public:
    Cls_FactLack();

    // Ranges and keys of the lists; an empty value sets no condition. Dates
    // are "yyyy/mm/dd" (an end date may carry " 23:59:59").
    std::string OrderNoBegin;
    std::string OrderNoEnd;
    std::string RealDateBegin;
    std::string RealDateEnd;
    std::string OrderNo;
    bool ItemExist = false;
    std::string ItemCode;
    std::string itemtype;
    std::int32_t IIndex = 0;

    // Allocates the open demand of the mode from stock. The number of demand
    // lines read; 0 when there is none; -1 when the run failed, after which
    // nothing of it stands (its statement is in the log under "ER").
    std::int32_t AllowanceMake(std::int16_t& cmode);

    // ListType True (-1): the confirmed lines shipped short; otherwise the
    // items whose open demand exceeds their stock. The row count into the
    // result file, -1 when the query failed, 0 after a reported fault.
    std::int32_t GetDatList(std::int16_t& ListType);
    // The open lines (order, instructed quantity) of ItemCode/itemtype.
    std::int32_t GetOrderData();
    // One row per order with order lines in t_lack within the ranges.
    std::int32_t GetAllowanceDatList();
    // The allocation rows of OrderNo (of items containing ItemCode).
    std::int32_t GetAllowanceData();
    // The same without the item condition, for the printed list.
    std::int32_t GetAllowancePrtData();
    // Deletes the allocation rows within the ranges and opens their order
    // lines again, both or neither. 1 when done, -1 when refused.
    std::int32_t AllowanceClearByOrderno(std::string& unused);
    // The allocations within the ranges cleared and then every open order
    // line of the table allocated again (AllowanceMake, shortage mode), as
    // one transaction: 1 when it stands; -1 when a part of it failed, after
    // which t_lack is as it was.
    std::int32_t AllowanceRecalculate();

private:
    std::int32_t allowanceRows(bool withItem);
};

}  // namespace goodsout

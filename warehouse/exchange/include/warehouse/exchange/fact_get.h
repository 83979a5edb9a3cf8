// The applier of the results that arrive in the host's result files: one
// object stands for one result record; AddNew completes the matching
// instruction line with the result (saved, status "2") or inserts a new
// result line. Nothing here books stock.
#pragma once

#include "warehouse/exchange/get_data.h"
#include "warehouse/records/record.h"

#include <cstdint>
#include <string>

namespace exchange {

class Cls_FactGet : public records::RecordBase {
public:
    // The fields of a received line (Cls_GetData's), with the result
    // quantity for its instructed one and the line kind the result names.
    std::string OrderNo;
    std::string GroupNo;
    std::string Index;  // a whole number as text
    std::string OrderDate;
    std::string Supply_Code;
    std::string Dest_Code;
    std::string LotNo;
    std::string Period;
    std::string Item_Code;
    std::string Item_Type;
    std::string Stock_No;
    std::string Cell_No;
    std::string Mix_No;
    std::string RealNum;  // a quantity as text
    std::string Reason_Code;
    std::string memo1;
    std::string Memo2;
    std::string Memo3;
    std::string Memo4;
    std::string ProcFlag;
    std::string TypeFlag;

    Cls_FactGet();

    // The look-ups of the instruction-line writer, for parts.
    std::string GetStockType();
    std::string GetSupply();
    std::string GetStock();
    std::int32_t GetMixNo();
    bool ChkItem();

    // Writes the result into t_output (IOFlag) or t_input, in one
    // transaction under the order's lock: 1 written; -1 refused (no order
    // number, the line stands at another warehouse or cell, or it is
    // finished already and its stock booked) or failed; 0 after a reported
    // fault.
    std::int32_t AddNew(bool IOFlag);

private:
    // The writer, its fields set from this record's.
    Cls_GetData& lookups();
    std::int32_t apply(bool goodsOut);

    Cls_GetData lookups_;
};

}  // namespace exchange

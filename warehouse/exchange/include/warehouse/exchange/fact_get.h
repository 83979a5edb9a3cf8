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

class Cls_FactGet : public records::RecordBase, public ReceivedLineFields {
public:
    // The fields of a received line (Cls_GetData's), with the result
    // quantity for its instructed one and the line kind the result names.
    std::string RealNum;  // a quantity as text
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
    // -1 when order OrderNo has lines in t_output (IOFlag) or t_input, else
    // 1; 0 after a reported fault.
    std::int16_t GetMaxNo(bool IOFlag);

    // Stock bookings of part Item_Code / Item_Type in cell Cell_No of
    // warehouse Stock_No. Nothing in the result import calls them: a
    // result is saved, not booked. 1 ran, -1 failed or refused, 0 after a
    // reported fault. The two cell bookings are only for a part placed
    // there by default (its t_item row names the cell; -1 without one).
    // Goods-in: RealNum onto the cell's stock and its goods-in count, the
    // last goods-in date today and the first one today when the cell has
    // none yet.
    std::int32_t ITotalUpd();
    // Goods-out: RealNum off the cell's stock onto its goods-out count, the
    // last goods-out date today.
    std::int32_t OTotalUpd();
    // Deletes the part's stock rows of lot LotNo in the cell.
    std::int32_t DetailDel();

private:
    // The writer, its fields set from this record's.
    Cls_GetData& lookups();
    std::int32_t apply(bool goodsOut);
    // A booking's UPDATE of the cell rows with sets (quantity twice, today
    // once, or twice for goods-in), under the default-cell check.
    std::int32_t book(const char* operation, const std::string& sets, bool goodsIn);

    Cls_GetData lookups_;
};

}  // namespace exchange

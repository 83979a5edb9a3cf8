// The result inquiries' record side, the same on both sides: the
// confirmed lines that match the search, the lots of one line, and the
// memo corrections written back. A side is data (GoodsSide), so that the
// goods-in and goods-out members run the same statements on their own
// tables.
#pragma once

#include "warehouse/goodslines/goods_line.h"
#include "warehouse/records/record.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace goodslines {

// One listed line's memos as the user corrected them, and as they were
// read when the line was listed.
struct MemoCorrection {
    std::string orderNo;
    std::int16_t line = 0;
    std::array<std::string, 4> memos;
    std::array<std::string, 4> loaded;
};

// What a save of memo corrections came to: ok when every line that still
// read as loaded stands (none does when not ok); stale are the
// corrections (by position) whose line was changed meanwhile and was left
// as it is.
struct MemosSaved {
    bool ok = true;
    std::vector<std::size_t> stale;
};

// A listed line by what makes it one: order, line number, line kind.
struct LineKey {
    std::string orderNo;
    std::int16_t line = 0;
    std::string kind;
};

class ResultCorrection : public records::RecordBase {
public:
    std::string OrderNo;
    std::string GroupNo;
    std::int16_t IIndex = 0;
    std::string LotNo;
    std::string Period;
    std::string Item_Code;
    std::string Item_Name;
    std::string Item_Type;
    std::string StockNo;
    std::string CellNo;
    std::string MixNo;
    double DenoteNum = 0;
    std::string Reason_Code;
    std::string memo1;
    std::string Memo2;
    std::string Memo3;
    std::string Memo4;
    double RealNum = 0;
    std::string RealDate;
    std::string ProcFlag;
    std::string TypeFlag;
    std::string OldLotNo;
    std::string SearchDate;   // first result day, "yyyy-mm-dd"
    std::string SearchDate2;  // last result day, "yyyy-mm-dd"
    std::string StockType;    // the warehouse's goods kind ('0', '1', '2'); empty: any
    std::string SeachStockNo;  // empty: any warehouse
    // The memos the line held when it was listed: a memo correction
    // (Update 5) writes only rows that still hold them.
    std::string LoadedMemo1, LoadedMemo2, LoadedMemo3, LoadedMemo4;

    // code, type, name of every part (deleted ones too); code, name of
    // every work reason (of any work); each in code order into the result
    // file. The count, -1 refused, 0 after a fault.
    std::int32_t GetItemData();
    std::int32_t GetReasonData();
    // The confirmed lines (status '3' or above) that match the search, one
    // row per goods kind of their article and per set of memos of their
    // line's rows, 27 columns: "+", order, code, type, name, partner code
    // and name, "", kind word, "", reason code and name, instructed (whole)
    // and actual sums of the lots, "", result date to the minute, "",
    // memo1 to memo4, "", line, status, lot tracking, line kind, operator.
    // Each text condition holds where the column contains the typed text
    // (a row whose column is NULL never does); the result day lies from
    // SearchDate to SearchDate2, both whole days. OpFlg other than 0: the
    // lots of order OrderNo as the side lists them (orderLots), nothing
    // where the side lists none. The count in the result file, -1 refused,
    // 0 after a fault.
    std::int32_t GetDatList(std::int16_t OpFlg);
    // The confirmed lots of line OrderNo/IIndex of kind TypeFlag by lot
    // number within the line: line, lot, instructed, actual, warehouse,
    // cell, slot, result date to the minute, lot number within the line.
    std::int32_t GetLotData();
    // The same of up to 300 lines in one look-up, each row led by its
    // order and line kind, by line and then as GetLotData orders them; -1
    // also for no line or more than 300.
    std::int32_t GetLotsOfLines(const std::vector<LineKey>& lines);
    // Corrections of the rows of line OrderNo/IIndex (every line kind):
    // 0 the line's values (partner, expiry, article, place, instructed,
    // reason, memos); 5 the memos, only on rows that still hold the loaded
    // memos. 1 written (mode 5: at least one row), 0 mode 5 found no row
    // that still reads as loaded (nothing written), -1 refused after the
    // box (a text that may not be written, a refused statement, any other
    // mode; nothing written).
    std::int32_t Update(std::int16_t mode);
    // The memo corrections of a save in one transaction on this record's
    // connection (joining a caller's): a line changed meanwhile is left
    // alone and named in stale; a refused write leaves nothing of the save.
    // The memo properties are used up.
    MemosSaved SaveMemos(const std::vector<MemoCorrection>& corrections);

protected:
    ResultCorrection(std::string place, const GoodsSide& side);
    virtual ~ResultCorrection() = default;
    // The side's partner code property (Supply_Code, Dest_Code).
    virtual std::string& partnerCode() = 0;
    // The side's statement of an order's lots, its one marker the order
    // number; empty: the side lists none.
    virtual std::string orderLots() const { return {}; }

private:
    std::string sideSql(const std::string& text) const;
    const GoodsSide& side_;
};

// The midnight that starts a day ("yyyy-mm-dd", with or without a time)
// and the one after it, "yyyy-mm-dd 00:00:00"; a records::RecordFault for a
// text that is no day.
std::string DayStart(const std::string& day);
std::string DayAfter(const std::string& day);

}  // namespace goodslines

// The stocktaking lines (t_check) and everything the warehouse program does
// with them: instruction lines, confirmation of counts against the stock
// rows they replace, the copy into the work history at the daily close,
// and the line, lot and look-up queries of the stocktaking screens.
// Callers fill the public fields, which keep their values between calls,
// and call one operation; every value is bound.
//
// Whole numbers in query fields ("the quantity as a whole number") are the
// quantity cut toward zero, on both databases alike (12.9 -> 12, -2.5 -> -2).
#pragma once

#include "warehouse/records/record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stocktaking {

// Line statuses as t_check stores them; a missing status reads as '0'.
inline constexpr const char* kNotProcessed = "0";
inline constexpr const char* kAtTerminal = "1";
inline constexpr const char* kConfirmed = "3";

// What confirming one line came to.
enum class ConfirmResult {
    Confirmed,   // line and stock row hold the count
    NoStockRow,  // the line holds the count; no stock row of its lot and place to replace
    Taken,       // the line no longer had the status it was loaded with: nothing changed
    Failed,      // a statement failed: nothing changed
};

class Cls_Check : public records::RecordBase {
public:
    Cls_Check();

    std::string OrderNo;
    std::int16_t IIndex = 0;
    std::string LotNo;
    std::string Period;
    std::string Item_Code;
    std::string Item_Type;
    std::string Item_Name;
    std::string StockNo;
    std::string CellNo;
    std::string MixNo;
    std::string Reason_Code;
    double RealNum = 0;
    double OldNum = 0;
    std::string RealDate;
    std::string ProcFlag;
    std::string Status;
    std::string TypeFlag;
    std::string SearchDate;
    std::string SearchDate2;
    std::string OrderDate;
    std::string CompStr;
    std::string SeachStockNo;
    std::string SearchCell1;
    std::string SearchCell2;
    std::string SearchClass;
    std::string SearchDept;
    std::string SearchCode1;
    std::string SearchCode2;
    std::string StockType;
    std::string StockCellFlag;
    // The status the caller loaded the line with: Update and Delete change
    // the line only while it still has it ('0'; '3' when an administrator
    // confirms a counted line again), so that a line a terminal took in the
    // meantime is never overwritten.
    std::string loadedStatus = kNotProcessed;

    // Writes (1 done, -1 refused or failed; Update and Delete 0 when the
    // line no longer has loadedStatus, which changes nothing and shows no
    // box).
    std::int32_t AddNew(bool confirmation);
    std::int32_t Update(bool confirmation);
    std::int32_t ChkIndex();
    std::int32_t Delete();
    std::int32_t DetailAdd();
    std::int32_t DetailUpd();
    std::int32_t DetailDel();
    // Replaces the book stock of the line's stock row by the count. 1 also
    // when there is no such row (nothing changes then; stockRowsReplaced()
    // tells the caller).
    std::int32_t TotalUpd();
    std::int32_t stockRowsReplaced() const { return stockRowsReplaced_; }
    // Update(true) and TotalUpd of the line in one transaction: both stand
    // or neither does.
    ConfirmResult ConfirmLine();

    // The daily close. BackToHistory copies every line into t_history and
    // answers the rows copied; DeleteDataForReport empties t_check and
    // answers the rows deleted; -1 on failure. BackToHistoryAndEmpty does
    // both in one transaction, over the same rows (no line can come or go
    // between them): the rows copied and deleted, or -1 with nothing
    // deleted when either failed.
    std::int32_t BackToHistory();
    std::int32_t DeleteDataForReport();
    std::int32_t BackToHistoryAndEmpty();


    // Line lists and the difference lists, into the result file: the row
    // count, or -1.
    std::int32_t GetDatList(bool results);
    std::int32_t SDatList();
    std::int32_t GetDiffData();
    std::int32_t GetDiffDataForOutPut();

    // Lot queries.
    std::int32_t GetAllLotNo();
    std::int32_t GetExsitLotNo();
    std::int32_t GetLotData();
    std::int32_t GetLotData1();
    std::int32_t GetLotData2(bool exist, bool urgent);
    std::string GetLotData3(bool exist, bool urgent);

    // Look-ups.
    std::int32_t GetDj();
    std::string GetOrdDate();
    // The next free line number of OrderNo, 1 for a new slip; 0 after a
    // refused lock or a number beyond 16 bits. Called inside the scope that
    // inserts the line, it holds the slip (the order lock of t_check, which
    // the terminal server's urgent count takes too) until that scope ends,
    // so that no other writer takes the same number.
    std::int16_t GetMaxIndex();
    std::int32_t GetRealNum();
    std::string GetMixNo();
    std::int32_t GetItemData();
    std::int32_t GetItemCode(const std::string& warehouse, const std::string& startCode, bool search);
    std::int32_t GetItemType();
    std::string GetItemName();
    std::int32_t GetReasonData();
    std::string GetStockData();
    std::string GetTrackFlag();
    std::int32_t GetCellNo();
    std::int32_t GetCellData();
    std::string GetCompStr(int column);
    // first: the warehouse number (text); else the row count as text, rows
    // in the result file.
    std::string GetDoubleStockNo(bool first);
    std::string GetDoubleCellno(bool first);
    std::string GetMixNobyStockCell();

    // The date expressions of the statements, for the program's database.
    static std::string CheckDateText(const std::string& expression);
    static std::string CheckYmdText(const std::string& expression);
    static std::string CheckSameDay(const std::string& a, const std::string& b);

private:
    std::int32_t addressed(const char* operation, const std::string& sql, frame::SqlParams params,
                           const char* failureBox);
    std::string lookup(const char* operation, const std::string& sql, const frame::SqlParams& params);
    std::int32_t stockRowsReplaced_ = 0;
};

}  // namespace stocktaking

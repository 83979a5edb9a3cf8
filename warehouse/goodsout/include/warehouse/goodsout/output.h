// The goods-out record (t_output lines, t_output_detail issued lots): line
// writes, the shipped quantity booked out of stock and the checks of a lot
// before it is issued. Every member runs on the program's connection and
// joins a transaction scope the caller holds open on it, so that an issued
// lot (its lot row, its line and its stock) stands or falls as one.
#pragma once

#include "warehouse/goodslines/goods_line.h"
#include "warehouse/goodslines/result_labels.h"
#include "wmscore/stockrows/stock_rows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace goodsout {

// The lot texts with a meaning of their own in t_output.lotno.
inline constexpr const char* kNoLot = "";
inline constexpr const char* kInspectionLot = "-1";
inline constexpr const char* kRemovedLot = "-2";

// The shipping sort screen sets this to 1 around its GetLotD2, which then
// lists every row of the order for sorting by destination; 0 otherwise.
extern std::int32_t DestLotListMode;

class Cls_Output : public goodslines::GoodsLine {
public:
    Cls_Output();
    // The lot number within the line, the goods-out name of the shared field.
    std::int16_t& subindex = sub_index;
    Cls_Output(const Cls_Output&) = delete;
    Cls_Output& operator=(const Cls_Output&) = delete;

    std::string Dest_Code;
    std::string Dest_Name;
    std::string OperateID;
    std::string StartOrderNo;
    std::string EndOrderNo;
    std::string StartStockNo;
    std::string EndStockNo;
    std::string StartDestCode;
    std::string EndDestCode;
    std::string SeachStockNo;

    void SetSqlFileName(const std::string& path);
    void RestoreSqlFileName();

    // 1 when a row of OrderNo/IIndex has LotNo and realnum 1, else -1.
    std::int32_t ChkIsExsit();
    // The one item type of line OrderNo/IIndex; empty after a report when
    // the line has none or several.
    std::string GetType();

    // Line writes (AddNew, AddNew_A, AddNullLotNo, AddNew_B, Delete and
    // SetStatus are the shared ones).
    // Modes 0 to 11: edit, save, add a result, a lot's own result, reset a lot row,
    // sent, inspection row, inspection mark, inspected count, shipped,
    // highest line, instructed sum of a destination. 1, -1 after the box,
    // or the number modes 8, 10 and 11 read.
    std::int32_t Update(std::int16_t Statuss);
    // Mode 11's instructed sum of destination Dest_Code in order OrderNo
    // with its decimals (Update(11) gives it rounded to a whole number);
    // nullopt after the update box.
    std::optional<double> DestinationDenoteSum();
    // The rows of order OrderNo with lot '-2' and destination Dest_Code.
    std::int32_t Delete1();
    // The planned rows of OrderNo and its allocation rows, only while no
    // planned row has left status '0' (DeleteUntouchedOrd); otherwise the
    // order stays whole. No box of its own.
    void DeleteOrd();
    // Deletes planned order OrderNo with its allocation rows, only while no
    // planned row of it has left status '0' (the check and the delete are
    // one statement). True when no planned row of the order is left.
    bool DeleteUntouchedOrd();
    // DeleteOpenLine, the line's allocation rows going with it.
    std::int32_t DeleteOpenLineWithLacks(const std::string& status);

    // Stock booking.
    // Takes RealNum of the lot out of its stock row (one relative
    // statement). 1 booked, or nothing to book: a lot without a stock row
    // there changes no stock and is written to the log; -1 refused, which
    // fails the caller's scope so that nothing of the lot stands.
    std::int32_t TotalUpd();
    // The same, deleting a row that it empties. 1, -1, 0 for no stock row.
    std::int32_t DetailDel();
    // One picked lot of planned line OrderNo/IIndex confirmed as one whole:
    // its lot row set to RealNum (AddNew_B), the line's result with Status
    // (Update(2)) and the stock booking of what the lot row did not hold yet
    // (TotalUpd). Joins a caller's scope, else opens its own, so that a
    // database lost midway leaves no lot row without its stock. 1 when it
    // stands; 0 for RealNum 0 (nothing written); -1 when any part failed
    // (nothing of it stands; a caller's scope fails).
    std::int32_t ConfirmLot();
    // Line OrderNo/IIndex shipped in whole cases as one whole: its result
    // with Status (Update(2)) and RealNum taken out of the stock row without
    // lot (TotalUpd). Joins a caller's scope, else opens its own. 1 when it
    // stands, -1 when any part failed (nothing of it stands).
    std::int32_t ShipCases();
    // The lot has a stock row at StockNo/CellNo.
    bool LotNoExistInDetail();
    // That stock row's expiry is before today (program clock).
    bool IsPeriodOutdate();
    // What that stock row lacks to issue RealNum for lot subindex of line
    // OrderNo/IIndex, beyond what the lot already recorded (a second
    // confirmation books only the difference): 0 when it holds enough;
    // nullopt when the database refused a look-up (reported).
    std::optional<double> StockShortage();
    // The three answers above in one look-up, as a confirmation checks a
    // lot: nullopt when the database refused it (reported).
    struct LotIssueState {
        bool inStock = false;
        bool expired = false;
        double lacking = 0;
    };
    std::optional<LotIssueState> LotIssueCheck();

    // Urgent results: goods that left without an instruction.
    // A new urgent line of order OrderNo booked out as one whole, with the
    // line's own values in the properties (its warehouse, cell and expiry;
    // LotNo and RealNum of a line without lots). Its line number is taken
    // now (GetMaxIndex, the order held until the scope ends) into IIndex. A
    // line without lots writes its row (AddNew_A) and, for a quantity other
    // than 0, books its stock (TotalUpd) and writes its lot row (AddNew_B,
    // subindex 1). A lot-managed line books and writes each lot of lots
    // whose quantity is not 0 (TotalUpd, AddNew_B, subindex 1, 2, ...),
    // then the line's row without lot and slot holding their rounded sum
    // (AddNew_A). The lots are not checked here: ConfirmUrgentLines checks
    // them first. 1 when it stands, 0 for a lot-managed line with nothing
    // to write (no number taken), -1 when any part failed (nothing of it
    // stands; a caller's scope fails).
    std::int32_t ConfirmUrgentLine(const std::vector<goodslines::EnteredLot>& lots, bool lotManaged);
    // The new urgent lines of order results.orderNo confirmed (a line's
    // `line` is not read; lotRows: lot-managed, its lots those shown,
    // ticked: chosen). Every line without lots and every chosen lot of a
    // quantity other than 0 is checked first (LotIssueCheck, against what
    // the lines before it in the same confirm take from the same stock
    // row): one without warehouse or cell, not in stock there, past its
    // expiry or short of stock is passed over and named in a note (a
    // lot-managed line left without a lot writes nothing). The rest is
    // written in one transaction (ConfirmUrgentLine each), so that a
    // failure leaves nothing written; IIndexArray then lists the line
    // numbers written ("3,4"), empty when none was.
    goodslines::ResultsOutcome ConfirmUrgentLines(const goodslines::EnteredResults& results,
                                                  goodslines::ResultsProgress* progress = nullptr);

    // The destinations of order OrderNo's rows (any status and kind), one
    // code a row in order, into the result file: the count, -1 refused.
    std::int32_t GetOrderDestCodes();

    // Look-ups of lines and stock. Lists go into the result file (the row
    // count, -1 refused).
    // The order numbers of urgent (True) or planned lines.
    std::int32_t GetDj(bool TypeFlag);
    // Lot, an empty column and quantity of the item's stock rows at
    // StockNo/CellNo.
    std::int32_t GetOutDat();
    // The order date of OrderNo's first planned line; empty for none.
    std::string GetOrdDate();
    // The row count of line OrderNo/IIndex of the kind (True urgent); sets
    // Status from its rows ("0" untouched, "2" saved, "3" sent or shipped).
    std::int32_t GetStatus(bool TypeFlag);
    // The rows of every order that are sent or saved, as text.
    std::string GetNumWhenStatusIs1or2();
    // The line's result as a whole number; for a line of several rows the
    // number of its finished rows; 0 for none.
    std::int32_t GetRealNum();
    // The line's instructed quantity of the item as a whole number; for
    // several rows their count; 0 for none.
    std::int32_t GetDenoNum();
    // The type of warehouse StockNo; empty when it is not there.
    std::string GetStockType();
    // "1" when StockNo/CellNo is the part's default place, else empty.
    std::string GetMixNobyStockCell();

    // Look-ups of masters. The master is that of the order's goods kind
    // (TargetNo, else the warehouse of the order's first line).
    std::int32_t GetItemData();
    // Distinct codes of the master, at most 500: of the warehouse the combo
    // text begins with when that is a number, from ItemCode when
    // FlagSearch.
    std::int32_t GetItemCode(const std::string& StockNoText, const std::string& ItemCode, bool FlagSearch);
    std::int32_t GetItemType();
    // Destinations, code and name.
    std::int32_t GetSupply();
    // The goods-out work reasons (codes beginning with "2").
    std::int32_t GetReasonData();
    // The row count, "：" and the names of Item_Code in the master.
    std::string GetItemName();
    // The part's default warehouse, cell, "1" and warehouse type.
    std::string GetStockData();
    // The part's lot tracking; "1" for the goods masters.
    std::string GetTrackFlag();
    // The first two characters of the item's default warehouse in the
    // master, of its first row; empty when the code is not there.
    std::string GetStockNo();

    // Line and lot lists for the grids, into the result file (the count,
    // -1 refused); each list's column order is its readers' contract. The
    // kind asked for is urgent for True, planned for False.
    // The line rows of OrderNo (of warehouse SeachStockNo when set): the
    // urgent layout (23 columns) for TypeFlg, else the result-entry (OpFlg,
    // 27) or the instruction layout (28), ordered by the call order.
    std::int32_t GetDatList(bool OpFlg, bool TypeFlg);
    // The fields of GetDatList's lines in each layout; a screen's grid is
    // column 0 and one layout's fields, in order.
    static constexpr int kInstructionListFields = 28;
    static constexpr int kResultEntryListFields = 27;
    static constexpr int kUrgentListFields = 23;
    // One row per destination of OrderNo, of every kind (27 columns).
    std::int32_t GetDatList1(bool OpFlg, bool TypeFlg);
    // ExistFlg: the lots of Item_Code/Item_Type in stock at StockNo/CellNo
    // not yet on line IIndex (with quantity and expiry); else the line's
    // rows of lot-tracked parts.
    std::int32_t GetLotD(bool ExistFlg, bool TypeFlag);
    // ExistFlg: those lots without quantity; else the order's rows of every
    // kind that hang under a "+" line, or with DestLotListMode 1 every row
    // for the shipping sort.
    std::int32_t GetLotD2(bool ExistFlg, bool TypeFlag);
    // The shipping sort's rows: every row of order OrderNo, of every kind
    // (line, item code, type and name, lot, instructed and real quantity,
    // box, order date, memos 1 to 4, status, operator, destination), by
    // destination, box, item and line.
    std::int32_t GetShipSortLines();
    // The issued lots of line IIndex: of the item, of every kind (ExistFlg),
    // or of the kind that hang under a "+" line.
    std::int32_t GetLotDIf(bool ExistFlg, bool TypeFlag);
    // The order's rows of lot-tracked parts of the kind.
    std::int32_t GetUnionLotData(bool TypeFlag);
    // The issued lots of every line of order OrderNo of the kind, in one
    // look-up: line, lot, cell, quantity, status, warehouse, item code and
    // type, by line, sub-index and lot.
    std::int32_t GetIssuedLotsOfOrder(bool TypeFlag);
    // Nothing without the item's picking order (its count, 0 or -1);
    // ExistFlg: the item's lots, cells and first-in dates in that order;
    // else line, lot and quantity of the order's rows of the kind (of the
    // parts master only the lot-tracked ones).
    std::int32_t GetLotData(bool ExistFlg, bool TypeFlag);

    // Print lists into the result file; the count, -1 refused, 0 after a
    // reported fault (an IIndexArray entry that is no number). detail: the
    // finished issued lots (urgent ones with emergent) of line IIndex when
    // above 0, else of the lines listed in IIndexArray, one row per lot
    // (34 columns); else the finished (OpFlg) or open lines (27 columns),
    // in the call order.
    std::int32_t GetPrintList(bool OpFlg, bool detail, bool emergent);
    // The lines of a destination's picking group, for its box list.
    std::int32_t FindListData(const std::string& destCode, const std::string& groupNo);
    // The address of the destination's latest finished order (one row).
    std::int32_t FindLabelData(const std::string& destCode);
    // One goods-out result label per row of the lots result file Sour, with
    // the format sFormat; a file with a row short of the lots layout, or
    // one that cannot be opened, prints nothing and is reported; a missing
    // format is warned of. Always 0.
    std::int32_t PrintFact(const std::string& Sour, const std::string& sFormat,
                           goodslines::LabelPrinter& printer = goodslines::engineLabelPrinter());

    // Result send: the chosen results of the close's snapshot (taken first
    // when none is open) into the result file, lines (FromDetail 0) or
    // lots, of parts (codetype 0) or goods (1; any other value sends every
    // row, its master from the goods); outputmode 1 planned, 2 urgent, else
    // all. The close (BackupTable, BackToHistory, DeleteDataForReport,
    // DeleteDetailDataForReport, closeDay) is the goods-line base's. The
    // count, -1 refused, 0 after a reported fault (an unknown Method, a
    // snapshot that failed, a close half done).
    std::int32_t GetDataForExport(std::int16_t Method, std::int16_t FromDetail, std::int16_t outputmode,
                                  std::int16_t codetype);

    // Reports into the result file; the count, -1 refused, 0 after a
    // reported fault. Today's planned (False) or urgent lines.
    std::int32_t GetOutputRepo(bool TypeFlag);
    // Today's issued lots of warehouse StockNo, of destination Dest_Code
    // unless IncludingAllDestCode.
    std::int32_t GetODayRepo(bool IncludingAllDestCode);
    // Progress counts per order: the monitor's (MoniterFlg; per warehouse
    // or destination, of the kind, within the Start/End ranges) or the
    // day report's of every line.
    std::int32_t GetODayNumRepo(bool TypeFlag, bool MoniterFlg, bool IsStock);
    // The warehouse numbers in order, the head of the summary below.
    std::int16_t GetPrintStockNo();
    // Per order with a planned line: its lines in each of the first ten
    // warehouses and in all.
    std::int32_t GetPrintListForOplan();

    // Where an item is taken from, in the picking order of its default
    // warehouse. An answer is a row count (the lists in the result file) or
    // a text (the first row).
    using Answer = std::variant<std::int32_t, std::string>;
    // The first stock row of the lot (at StockNo, at CellNo): expiry,
    // warehouse, cell, warehouse type, first-in date, tab-separated; empty
    // for none or when the item has no picking order.
    std::string GetPeriodData(bool withstock, bool WithCellNo);
    // The warehouses holding the item, by stock rows (FromDetail) or cells;
    // GetFirst: only cells in use, the numbers as one text, one a line.
    Answer GetDoubleStockNo(bool GetFirst, bool FromDetail);
    // The item's cells: its default cell in a fixed-location warehouse, else
    // cell and lot of the lot's stock rows (FromDetail) or of the line's
    // rows. GetFirst: the first as text. Without a picking order, the count
    // of that look-up (0, -1).
    Answer GetDoubleCellno(bool GetFirst, bool FromDetail);

private:
    std::string& partnerField() override { return Dest_Code; }
    // Results: a lot-listed line is saved anew from its lots; a
    // confirmation issues the selected lots once each is checked in stock.
    std::string confirmRefusal(const goodslines::EnteredResults& results, const goodslines::EnteredLine& line,
                               goodslines::ResultsProgress& progress) override;
    std::int32_t writeResult(const goodslines::EnteredResults& results, const goodslines::EnteredLine& line,
                             ResultPass pass) override;
    std::int32_t saveResult(const goodslines::EnteredResults& results, const goodslines::EnteredLine& line);
    std::int32_t confirmResult(const goodslines::EnteredResults& results, const goodslines::EnteredLine& line);
    std::string lotRefusal(const goodslines::EnteredResults& results, const goodslines::EnteredLine& line,
                           const goodslines::EnteredLot& lot, std::int16_t subIndex);
    // The stock state of a lot of line `line` of order orderNo about to
    // issue quantity, as LotIssueCheck reads it (no property an earlier
    // call left decides it).
    std::optional<LotIssueState> issueState(const std::string& orderNo, const goodslines::EnteredLine& line,
                                            std::int16_t lineNo, const goodslines::EnteredLot& lot,
                                            std::int16_t subIndex, double quantity);
    // Why an urgent lot (a line without lots as its own lot) may not be
    // issued, given what the confirm takes from its stock row before it;
    // empty when it may. nullopt when the stock could not be read.
    std::optional<std::string> urgentRefusal(const std::string& orderNo, const goodslines::EnteredLine& line,
                                             const goodslines::EnteredLot& lot, double takenBefore);
    struct Picking {
        std::int32_t rows = 0;  // of the flags' look-up
        goodslines::Master master = goodslines::Master::Item;
        std::int16_t cellFlag = 0;
        const char* order = "";
    };
    // The flags of the item's default warehouse: the row count (0 none, -1
    // refused); a fault for a flag that is no number.
    std::int32_t pickingOrder(Picking& picking) const;
    const std::string& partnerCode() const override { return Dest_Code; }
    void changeStockLot() override {}
    std::int32_t deletePlannedLine(const std::string& status) override { return DeleteOpenLineWithLacks(status); }
    frame::SqlParams stockKey() const;
    stockrows::StockKey rowKey() const;
    // The log line of a shipped lot that no stock row gave.
    std::string unbookedIssue() const;
    std::optional<std::int32_t> readNumber(const std::string& sql, const frame::SqlParams& params);
};

}  // namespace goodsout

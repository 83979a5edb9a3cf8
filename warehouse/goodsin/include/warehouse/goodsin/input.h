// The goods-in record (t_input lines, t_input_detail received lots): line
// writes, stock booking of received lots, look-ups for the screens, and the
// result labels. Every member runs on the program's connection and joins a
// transaction scope the caller holds open on it, so that a confirmed lot
// (its lot row, its line status and its stock) stands or falls as one.
#pragma once

#include "warehouse/goodsin/label_printer.h"
#include "warehouse/goodslines/goods_line.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace goodsin {

// The rules a location member went by: the warehouse's location mode
// (cellflag: 0 fixed, 1 free) and mixing rule (mixflag: 0 none, 1 allowed,
// 2 by lot), and whether it holds goods rather than parts.
struct LocationRules {
    std::int16_t cellflag = 0;
    std::int16_t mixflag = 0;
    bool goods = false;
};
// A cell list's row count (0 also when no rules were found) and the rules
// it was chosen by, none when no warehouse's rules applied.
struct LocationChoice {
    std::int32_t count = 0;
    std::string text;  // the answer of the forms that answer text
    std::optional<LocationRules> rules;
};

using goodslines::DailyClose;

class Cls_Input : public goodslines::GoodsLine {
public:
    Cls_Input();

    std::string Supply_Code;
    std::string StartOrderNo;
    std::string EndOrderNo;
    std::string StartStockNo;
    std::string EndStockNo;
    std::string StartSupplyCode;
    std::string EndSupplyCode;
    std::string SeachStockNo;
    // The part-name filter of the urgent line list: only lines whose item
    // name holds this text (empty: every line).
    std::string PartNameFilter;

    // Rows-to-file queries write into path from now on; Restore: back to the
    // program's query result file.
    void SetSqlFileName(const std::string& path);
    void RestoreSqlFileName();

    // Line writes: those of the goods-line base, with their results here.
    // A refused insert is logged, not shown. The urgent line ignores the
    // track flag, and the row without lot answers 0 whatever happened.
    std::int32_t AddNew_A(const std::string& TrackFlag = {})
    {
        static_cast<void>(TrackFlag);
        return GoodsLine::AddNew_A();
    }
    std::int32_t AddNullLotNo(bool DenoteOrReal)
    {
        GoodsLine::AddNullLotNo(DenoteOrReal);
        return 0;
    }
    // Deletes the planned rows of OrderNo, only while none of them has left
    // status '0' (the check and the delete are one statement). Always 0.
    std::int32_t DeleteOrd();
    // 1 when a planned row of OrderNo/IIndex has LotNo and realnum 1, else -1.
    std::int32_t ChkIsExsit();

    // A received lot of a result: its lot number, its row number under the
    // line (0: the one LotSubIndex finds as the lot is booked), the
    // quantity the lot now holds, and where it lies (an empty
    // warehouse keeps the record's StockNo, CellNo, MixNo, Period and
    // DenoteNum as they are).
    struct ResultLot {
        std::string lotNo;
        std::int16_t subIndex = 1;
        double quantity = 0;
        std::string stockNo{};
        std::string cellNo{};
        std::string mixNo{};
        std::string period{};
        double denote = 0;
    };
    // The result of planned line OrderNo/IIndex confirmed as one whole: per
    // lot its row (AddNew_B) and its stock booking (TotalUpd), each lot
    // booking only what its row did not hold yet, and the lot's planned row
    // its own quantity with Status (Update(3)); then every planned row of
    // the line Status (SetStatus). Joins a caller's scope, else opens its
    // own, so that a database lost midway leaves no lot row without its
    // stock. 1 when it stands; -1 when any part failed (nothing of it
    // stands; a caller's scope fails).
    std::int32_t ConfirmResult(const std::vector<ResultLot>& lots);
    // A new urgent line of order OrderNo confirmed as one whole, with the
    // line's own values in the properties (its warehouse, cell, slot and
    // expiry; LotNo and RealNum of a line without lots). Its line number
    // is taken now (GetMaxIndex, the order held until the scope ends) into
    // IIndex, so that lines another workstation or a terminal added
    // meanwhile keep theirs. A lot-managed line writes each of its lots
    // (the taken ones, in the order shown; subIndex is not read) whose
    // quantity is not 0 as a lot row (AddNew_B(true), subindex 1, 2, ...)
    // booked into its stock row (TotalUpd), then the line's own row
    // without lot holding their rounded sum (AddNew_A); every lot of 0:
    // nothing is written. A line without lots writes its row (AddNew_A)
    // and, for a quantity other than 0, its lot row (subindex 1) and the
    // booking. Joins a caller's scope, else opens its own: 1 written, 0
    // nothing to write (no number taken), -1 when any part failed (nothing
    // of it stands; a caller's scope fails).
    std::int32_t ConfirmUrgentLine(const std::vector<ResultLot>& lots, bool lotManaged);
    // The new urgent lines of order results.orderNo confirmed (a line's
    // `line` is not read: each takes its number as it is written; lotRows:
    // lot-managed, its lots those shown, ticked: taken). Every line is
    // checked first: a lot of a lot-managed line without a cell refuses the
    // whole confirm, naming the line and the lot; lines without lots and
    // without a cell are passed over, named together in one note. Then all
    // are written in one transaction (ConfirmUrgentLine each), so that a
    // refusal or a failure leaves nothing written.
    goodslines::ResultsOutcome ConfirmUrgentLines(const goodslines::EnteredResults& results,
                                                  goodslines::ResultsProgress* progress = nullptr);
    // The row number of lot LotNo at StockNo/CellNo of line OrderNo/IIndex
    // (part Item_Code/Item_Type) among the line's received lots: the one
    // it was recorded under, else the next free one of the line. 0 after
    // a reported fault.
    std::int16_t LotSubIndex();
    // Every planned row of line OrderNo/IIndex, only while none of them
    // has gone to a terminal or been finished (status '0' and '2' are the
    // open ones): 1 deleted, 0 when one has or the line is gone (nothing
    // deleted), -1 refused after the box. Inside the caller's scope the
    // rows are held until it ends.
    std::int32_t DeleteSavedLine();

    // Stock booking.
    // Books RealNum of the lot into its stock row (one statement, created
    // when missing). 1, -1 refused, 0 after a trapped fault.
    std::int32_t TotalUpd();
    // A plain quantity booking without movement counters. 1, -1, 0.
    std::int32_t DetailAdd();
    // The lot of the stock row from OldLotNo to LotNo. 1, -1, 0.
    std::int32_t DetailUpd();
    // The lot's goods-in rows and its stock row, together, only while the
    // stock row holds nothing. 1, -1 (also for a row that holds stock), 0.
    std::int32_t DetailDel();
    std::string GetStockType();

    // Look-ups for the screens. TableName names the target master
    // ("t_item", "t_semigoods", "t_goods"); any other name is a fault,
    // reported, and the member answers its failure result. Lists go into
    // the result file (the count, -1 refused); CountAndValue members answer
    // the row count, "：" and the value ("0：" for none, "-1：" refused).
    std::int32_t GetItemData();
    std::int32_t GetItemCode(const std::string& StockNoText, const std::string& ItemCode, const std::string& TableName,
                             bool FlagSearch);
    std::int32_t GetItemName2(const std::string& StockNoText, const std::string& ItemCode,
                              const std::string& TableName);
    std::int32_t GetItemType();
    std::string GetItemName(const std::string& TableName);
    std::string GetItemCode2(const std::string& TableName);
    // The count as decimal text.
    std::string GetItemName4(const std::string& TableName, bool FlagSearch);
    std::string GetItemContent();
    std::string GetItemWeight();
    std::int32_t GetSupply();
    std::int32_t GetReasonData();
    // Warehouse, cell, "1" and warehouse type, tab-separated.
    std::string GetStockData();
    std::string GetTrackFlag();
    // Supplier code and name, tab-separated.
    std::string GetSupplyData();

    // Line and lot lists for the grids, into the result file (the count,
    // -1 refused); each list's column order is its readers' contract. An
    // urgent flag other than 0 selects urgent lines; GetDatList's only for
    // -1. GetDatList: the urgent layout (29 columns) for TypeFlg -1, else
    // the result-entry (OpFlg, 27) or the plain layout (28).
    std::int32_t GetDatList(bool OpFlg, std::int16_t TypeFlg);
    // The fields of GetDatList's lines in each layout; a screen's grid is
    // column 0 and one layout's fields, in order.
    static constexpr int kPlainListFields = 28;
    static constexpr int kResultEntryListFields = 27;
    static constexpr int kUrgentListFields = 29;
    std::int32_t GetDj(std::int16_t urgent);
    std::int32_t GetLotD(bool ExistFlg, std::int16_t urgent);
    std::int32_t GetLotD2(bool ExistFlg, std::int16_t urgent);
    std::int32_t GetLotDIf(bool ExistFlg, std::int16_t urgent);
    std::int32_t GetLotData(std::int16_t urgent);
    // The received lots of every line of order OrderNo of the kind in one
    // look-up: line, lot, cell, quantity, status, warehouse, expiry, item
    // code and type, by line, sub-index and lot.
    std::int32_t GetReceivedLotsOfOrder(std::int16_t urgent);
    // The status of line OrderNo/IIndex into Status; the row count.
    std::int32_t GetStatus(std::int16_t urgent);
    // The number of saved, unconfirmed rows of every order, as text.
    std::string GetNumWhenStatusIs2();
    // The planned line's quantity as a whole number when it has one row.
    std::int32_t GetRealNum();
    std::int32_t GetDenoNum();
    // The instruction date of order OrderNo, trimmed.
    std::string GetOrdDate();

    // Location choice. The cells that may take part Item_Code/Item_Type
    // (its default warehouse's rules) or, for a part without one, goods
    // in warehouse StockNo, into the result file; a parts warehouse keeps
    // the cells beginning with CellNo. The cells of celllist (comma-
    // separated) are left out. The choice carries the rules it was made by.
    LocationChoice GetCellnoEx(const std::string& CellNo, const std::string& celllist);
    // The cells proposed for line OrderNo/IIndex of part Item_Code (its
    // code's default location and rules): with GetDefault the cells and
    // lots (tab-separated, a line each) the line holds in warehouse StockNo
    // as text, if any; else the cells into the result file, or, GetFirst,
    // the first as text.
    LocationChoice GetDoubleCellno(bool GetFirst, bool GetDefault, const std::string& celllist);
    // The warehouses that can take the item, StockNo first set to its
    // default one when empty (TableName "t_item", "t_goods", "t_semigoods"
    // or "other"): into the result file, or, GetFirst, as text, a line
    // each; the count 0 when no default warehouse was found.
    LocationChoice GetDoubleStockNo(bool GetFirst, const std::string& TableName);
    // 1 when cell CellNo of warehouse StockNo may take the part by its
    // default warehouse's rules, else 0; the rules read go to rulesRead
    // when given (untouched when the part has no default warehouse).
    std::int32_t CheckCellNo(LocationRules* rulesRead = nullptr);
    // "1" when StockNo/CellNo is the part's own location, else empty.
    std::string GetMixNobyStockCell();

    // Result labels. The print query of order OrderNo into the result file:
    // received lots (detail; urgent lots with emergent) of line IIndex, of
    // the lines listed in IIndexArray (IIndex -1) or of every line (any other
    // IIndex not above 0); else the finished (OpFlg) or open lines. The count,
    // -1 refused, 0 after a fault (an IIndexArray entry that is no number).
    std::int32_t GetPrintList(bool OpFlg, bool detail, bool emergent);
    // One label per row of the lots result file Sour, with the format
    // sFormat. The rows are read whole before the first label, so that a
    // query rewriting the file meanwhile cannot change them. True when the
    // format cannot be selected, else False; a row short of the lots
    // layout ends the print there (labels printed stay) with a fault
    // reported.
    bool PrintFact(const std::string& Sour, const std::string& sFormat, LabelPrinter& printer = engineLabelPrinter());

    // The daily close (BackupTable, BackToHistory, DeleteDataForReport,
    // DeleteDetailDataForReport, closeDay) is the goods-line base's, on
    // t_input and t_input_detail.

    // Result send: the chosen results into the result file by the send
    // layout of the edition, lines (FromDetail 0) or lots, of parts
    // (codetype 0) or goods (1); outputmode 1 planned, 2 urgent, else all.
    // Reads the open snapshot, taken first when none is open; a snapshot
    // taken for a query that fails is not kept. The count, -1 refused, 0
    // after a reported fault (an unknown Method or codetype, a snapshot
    // that failed, a close half done).
    std::int32_t GetDataForExport(std::int16_t Method, std::int16_t FromDetail, std::int16_t outputmode,
                                  std::int16_t codetype);

    // Reports into the result file; the count, -1 refused, 0 after a
    // reported fault. Today's received lots of warehouse StockNo.
    std::int32_t GetIDayRepo();
    // Today's planned (kind 0) or urgent lines.
    std::int32_t GetInputRepo(std::int16_t kind);
    // Progress counts per order: the monitor's (MoniterFlg; per warehouse
    // or supplier, of kind 0 planned or else urgent, within the Start/End
    // ranges) or the summary of every order.
    std::int32_t GetIDayNumRepo(std::int16_t kind, bool MoniterFlg, bool IsStock);
    // The warehouse numbers in order, the headers of the summary below.
    std::int16_t GetPrintStockNo();
    // Per order its lines in each of the first ten warehouses and in all.
    std::int32_t GetPrintListForIplan();

private:
    const std::string& partnerCode() const override { return Supply_Code; }
    std::string& partnerField() override { return Supply_Code; }
    // Results: a lot-managed line is saved anew from its lots; a
    // confirmation books the counted lots that have a cell.
    std::string confirmRefusal(const goodslines::EnteredResults& results, const goodslines::EnteredLine& line,
                               goodslines::ResultsProgress& progress) override;
    std::int32_t writeResult(const goodslines::EnteredResults& results, const goodslines::EnteredLine& line,
                             ResultPass pass) override;
    std::int32_t saveResult(const goodslines::EnteredLine& line);
    std::int32_t confirmResult(const goodslines::EnteredLine& line);
    std::int32_t confirmUrgent(const goodslines::EnteredResults& results, const goodslines::EnteredLine& line);
    void changeStockLot() override { DetailUpd(); }
    LocationRules rulesFrom(const std::string& row, std::string* defaultStock) const;

    std::string GetInCallOut(bool urgent) const { return callOrder(urgent); }
    std::string countAndValue(const std::string& sql, const frame::SqlParams& params) const;
    std::string bufferText(const std::string& sql, const frame::SqlParams& params) const;
    std::int32_t masterList(const char* operation, const std::string& TableName, const std::string& StockNoText,
                            const std::string* from, const char* columns, const char* fromColumn, const char* order);
};

}  // namespace goodsin

// The stock data class (t_detail, and the cells of t_total for stock
// purposes): the one gateway through which screens, imports and the stock
// send reach stock rows. Callers fill the public fields, which keep their
// values between calls, and call one operation.
#pragma once

#include "warehouse/records/record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stock {

class Cls_Total : public records::RecordBase {
public:
    Cls_Total();

    std::string Stock_No;
    std::string OldStock_No;
    std::string MatCode;
    std::string MatType;
    std::string MatName;
    std::string CellNo;
    std::string OldCellNo;
    std::string MatCode2;
    std::string cellno2;
    std::string MixNo;
    std::string RealNum;
    std::string UpdateDate;
    std::string FirstInDate;
    std::string FirstInDateE;
    std::string LotNo;
    std::string memo1;
    std::string Memo2;
    // The destination warehouse's location rule for UpdateItem, as the
    // caller's look-up of it read it (Cls_Stock::CellFlag): 0 fixed
    // locations, the parts' own cells move along; else free ones.
    std::int16_t CellFlag = 0;
    std::string Memo3;
    std::string Memo4;
    std::string Period;
    std::string lot1;
    std::string lot2;
    std::string lastoutdate;
    std::string ClassCode;
    std::string Deptcode;
    std::string Check1;
    std::string Check2;
    std::string StockType;

    // The result file of the later result-file operations, and back to the
    // shared query result file.
    void SetSqlFileName(const std::string& filename);
    void RestoreSqlFileName();

    // Look-ups: a count with the rows in the result file (-1 failed), or a
    // result text (empty for none and for a failure).
    std::string GetDefaultStockAndCell();
    std::int32_t GetStockNoList();
    std::string GetDatForMove();
    std::int32_t GetItemCode();
    std::string GetCellStocknoByItemcode();
    std::string GetCellData();
    std::int32_t GetCellList();
    std::int32_t GetLotData(bool onlylot);
    std::int32_t GetLotAndCellData(bool mode);
    // The lot rows of GetLotAndCellData(true) for the items of several codes
    // in one statement, under the same filter fields, each line followed by
    // the item's code and type: ordered by code and type, and within an
    // item as the look-up of that item alone gives them. For a page of
    // items opened at once. The count, or -1.
    std::int32_t lotRowsOfItems(const std::vector<std::string>& codes);
    std::string GetNullMixNo();
    std::string GetNullCellNo();
    // The same among the cells after the given one (none: all): a file of
    // many parts asks after the last cell it gave, so that the look-up
    // skips the cells the run took, also in a server's index before the
    // run commits.
    std::string GetNullCellNoAfter(const std::string& after);
    // The free cells of warehouse Stock_No after the given one (none: from
    // the first), at most most of them, in the order in which
    // GetNullCellNoAfter gives them one after another, each with the slot
    // GetNullMixNo reads for it (empty: none): for a file of many parts,
    // which walks them instead of asking for each part. Nothing when the
    // look-up failed.
    struct FreeCell {
        std::string cell, slot;
    };
    std::optional<std::vector<FreeCell>> GetNullCellsAfter(const std::string& after, std::int32_t most);

    // The inquiry listing (22 columns; SortCode 0 to 2, another gives -1)
    // and the stock send rows, into the result file: the count, or -1.
    std::int32_t GetDatListInstock(std::int16_t& OpFlg, std::int32_t& TypeFlg, std::int16_t SortCode);
    // The same listing's row count (-1 failed), and one page of it (page
    // from 1, pageRows rows) into the result file with the listing's count
    // as a last column and in allRows: the page's count, or -1. A page
    // change reads the page only, fresh from the database.
    std::int32_t CountDatListInstock();
    std::int32_t GetDatListInstockPage(std::int16_t SortCode, std::int32_t page, std::int32_t pageRows,
                                       std::int32_t& allRows);
    std::int32_t GetDataForExport(std::int16_t& lotnoE);

    // Moves the item's whole stock in the source cell to the destination
    // cell, as one: the empty text when it moved, "0" when there was
    // nothing to move (the source cell is the destination or holds none of
    // the item), "-1" when it failed and nothing changed. A lot the
    // destination holds too is added to the destination's row, which keeps
    // its expiry and dates; the other lots move as they are. The parts'
    // default locations follow by CellFlag.
    std::string UpdateItem();
    // 0 done, -1 failed (nothing changed).
    std::int32_t DeleteStock();
    std::int32_t ClearDetailData();
    std::int32_t DeleteItem();
    std::int32_t DeleteZeroRow(bool mode);

    // Bookings of single stock rows.
    std::int32_t ChkItemInMaster();
    std::int32_t ChkItemInTotal(std::string& CurStockNo, std::string& CurCellNo);
    std::int32_t CheckIfMatch();
    // 1 booked; -1 not an ordinary or flat shelf; -2 cell outside the flat
    // shelf; -3 the write failed; 0 after a reported fault (no number).
    std::int32_t InsertItem();
    // The stock import's new row, written whole in one statement (its
    // location, the file's quantity, dates, remarks and expiry), for a
    // location the import found empty; shelf is ShelfOf the warehouse,
    // which decides as in InsertItem. InsertItem's codes.
    std::int32_t InsertImportedRow(const std::string& shelf);
    // The warehouse's rack maxima and type, tab-separated; empty when it
    // is not found.
    std::string ShelfOf(const std::string& stockNo);
    // The import's overwrite of the looked-up row: the rows written; 0 when
    // none matched (nothing was taken) or after a reported fault; -1 when
    // the write failed or the driver could not tell what it changed.
    std::int32_t UpdateTotalAndDetail();
    // "-1" when the write failed, else the empty text.
    std::string UpdDetail(std::int16_t& del);
    // The same, refusing with "-2" a row whose quantity is no longer the
    // one read before (quantityBefore; "0" for a row that did not exist).
    std::string UpdDetail(std::int16_t& del, const std::string& quantityBefore);
    // One lot of item MatCode/MatType as a correction gives it: where it is,
    // the quantity it now holds (plain number text), whether it goes, and
    // the quantity read before (as UpdDetail's quantityBefore).
    struct LotCorrection {
        std::string stockNo;
        std::string cellNo;
        std::string lotNo;
        std::string period;
        std::string realNum;
        std::string quantityRead;
        bool deleted = false;
    };
    struct LotsSaved {
        std::string result;         // empty when every lot stands, else UpdDetail's "-1" or "-2"
        std::size_t stoppedAt = 0;  // the lot that stopped the save (lots.size(): the commit)
    };
    // Every lot of the item written or none: UpdDetail(del, quantityRead)
    // per lot, in order, inside one transaction on this record's connection
    // (joining a caller's); the first lot refused stops the save and nothing
    // of it stands. The booking fields are reset for each lot.
    LotsSaved UpdItemLots(const std::vector<LotCorrection>& lots);
    // Empties the fields a booking reads besides its keys and quantity, so
    // that no booking takes a first-in date, mix slot, expiry or memo left
    // by an earlier call.
    void ResetBookingFields();

    // Cells and their usage flags.
    std::string CreateCell(std::string& stktp);
    std::int32_t IsCellOK(std::int32_t mixflg);
    std::string GetRealnumByCell();
    std::string GetFirstStockNo();
    std::string SetTotalCellUsedFlag(std::string& stockNo, std::string& cellNo, std::string& flag);
    void InitTotalCellUsedFlag();
    // SetTotalCellUsedFlag for many cells of one warehouse in a few
    // statements, the cells each once and in the warehouse's cell order
    // (as GetNullCellsAfter gives them): false when one failed.
    bool SetCellsUsedFlag(const std::string& stockNo, const std::vector<std::string>& cells, const std::string& flag);
    // Whether any of the cells (as SetCellsUsedFlag takes them) holds a
    // stock row now: cells a run read free may have been booked into by a
    // terminal since. Nothing when the look-up failed.
    std::optional<bool> AnyStockInCells(const std::string& stockNo, const std::vector<std::string>& cells);

private:
    // Whether the texts of a stock row may be written (widths, no TAB or
    // line break); the first that may not is refused with its box.
    bool rowTextsWritable(const char* operation) const;
    // A date column as "yyyymmdd" text.
    static std::string SqlYmdExpr(const std::string& column);
    // The listing's statement without its order, and its values.
    std::string stockRowsSql(frame::SqlParams& params) const;
    // The lot look-ups' conditions besides the item's, added to f, and the
    // columns they select.
    std::string lotFilters(bool mode, records::Filters& f) const;
    std::string sortOf(std::int16_t sortCode) const;
    std::string book(std::int16_t del, const std::string* quantityBefore);
};

}  // namespace stock

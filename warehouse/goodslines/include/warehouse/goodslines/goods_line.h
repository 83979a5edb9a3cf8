// What the goods-in and goods-out line classes share: the line properties,
// the writes of a line by update mode, the received-lot rows, the next line
// number, the master an order's articles come from and the warehouse's call
// order. A side is data (its two tables and its partner column), so that
// both classes run the same statements on their own tables.
#pragma once

#include "warehouse/records/record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace goodslines {

// The fixed identifiers of one side. They are the program's own and enter
// statement texts as they stand; nothing from outside ever does.
struct GoodsSide {
    const char* lines;     // the line table
    const char* lots;      // the received-lot table
    const char* partner;   // the partner column of both (supplier or destination)
    const char* partners;  // the partners' master (t_supply, t_dest)
    int callOutPlace;      // which character of t_stock.callout is this side's (0 or 1)
    // Whether a refused line or lot insert shows the add-failed box;
    // goods-in leaves it to the log, its callers report.
    bool boxOnRefusedAdd;
    // Whether a lot row is stamped with the time of the call (an issue is
    // dated when it is recorded) rather than with RealDate (a receipt keeps
    // the date the goods came in).
    bool lotStampedNow;
};
inline constexpr GoodsSide kGoodsInSide{"t_input", "t_input_detail", "supply_code", "t_supply", 0, false, false};
inline constexpr GoodsSide kGoodsOutSide{"t_output", "t_output_detail", "dest_code", "t_dest", 1, true, true};

// The article masters an order's lines may come from.
enum class Master { Item, SemiGoods, Goods };
const char* masterTable(Master master);
// The master's second key: a part's type, the goods' symbol.
const char* masterKey(Master master);
// A statement's text with the master's table put in for {master} and its
// second key for {masterkey}; both are the program's own names.
std::string masterSql(const frame::DialectSql& statement, Master master);
// The master a screen names ("t_item", "t_semigoods", "t_goods"); a
// records::RecordFault for any other text.
Master masterNamed(std::string_view name);

// The line kinds (typeflag) the classes write and select.
inline constexpr const char* kPlannedLine = "0";
inline constexpr const char* kUrgentLine = "2";

class GoodsLine : public records::RecordBase {
public:
    std::string OrderNo;
    std::string GroupNo;
    std::int16_t IIndex = 0;
    std::string IIndexArray;
    std::string OrderDate;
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
    std::string Status;
    std::string TypeFlag;
    std::string OldLotNo;
    std::string SearchDate;
    std::string TargetNo;
    std::string CompStr;
    std::int16_t sub_index = 0;

    // Records one received lot of line OrderNo/IIndex (urgent: the lot of
    // an urgent result). A lot already recorded at the same place and
    // number is set to RealNum, and RealNum becomes the part not yet
    // recorded, which is what the stock booking after it books. The row is
    // dated RealDate, or now where the side stamps lots with the call's
    // time. 1, -1 refused (after the box where the side shows one), 0 for
    // RealNum 0 (nothing written) or a trapped fault.
    std::int32_t AddNew_B(bool urgent);
    // Changes the rows of planned line OrderNo/IIndex by mode (0 edit, 1
    // result saved, 2 edit with the stock lot changed first: every row; 3
    // status and quantity of the LotNo row, 4 the LotNo row back to
    // unprocessed). 1; -1 after the box
    // for a refusal or an unknown mode; 0 after a trapped fault.
    std::int32_t Update(std::int16_t Statuss);
    // Every row of planned line OrderNo/IIndex: 1, -1 after the box, 0.
    std::int32_t Delete();

    // One stored row of a planned line as a screen read it: found again by
    // its lot, written only while the line still has the status it had
    // then, and with the values the row shows as its own. A list shows a
    // line of several rows with the line's sum and blanks for the quantity,
    // the expiry and the slot; those are written only where they are the
    // row's own.
    struct StoredRow {
        std::string lotNo;   // the lot the row held when it was read
        std::string status;  // the line's status then (empty: "0")
        bool quantity = true;
        bool period = true;
        bool mixNo = true;
    };
    // Edits that one row of planned line OrderNo/IIndex with the properties
    // (line values and the row's own); the line's other rows keep theirs.
    // 1 written; 0 when no such row is left at that status (a terminal took
    // the line since it was read, or it is gone): nothing is written, and
    // the caller reads the line again; -1 refused, after the box, or a
    // reported fault.
    std::int32_t UpdateRow(const StoredRow& row);
    // Every row of planned line OrderNo/IIndex, only while none of them has
    // left status (empty: "0"): 1 deleted; 0 when one has, or the line is
    // gone (nothing deleted); -1 refused, after the box, or a reported
    // fault.
    std::int32_t DeleteOpenLine(const std::string& status);
    // The status of every row of planned line OrderNo/IIndex: 1, -1, 0
    // after a trapped fault.
    std::int16_t SetStatus(const std::string& NewStatus, const std::string& TrackFlg = {});
    // The next free line number of OrderNo (any line kind), 1 for a new
    // order; 0 after the fault of a number beyond 16 bits or a refused
    // lock. Called inside the transaction scope that inserts the line, it
    // holds the order (LockOrder) until that scope ends, so that no other
    // writer takes the same number.
    std::int16_t GetMaxIndex();
    // Holds order orderNo of the side's line table for the transaction
    // open on the connection, until it commits or rolls back. Every writer
    // that adds lines to an order (the office through GetMaxIndex, the
    // imports, the terminal server) calls it first inside the transaction
    // that reads the highest line number and inserts; a second writer of
    // the same order then waits here until the first has committed, and
    // reads the line it added. On PostgreSQL only that order is held; on
    // SQLite the transaction's scope holds the database's write lock,
    // claimed with Claim::Write before anything is read (a writer that
    // waits longer than the connection's busy timeout is refused). Outside
    // a transaction it holds nothing beyond its own statement. True when held; False when
    // the database refused (reported by RunSql; the caller's scope fails).
    static bool LockOrder(std::int32_t connection, const GoodsSide& side, const std::string& orderNo);

    // Whole lines, the same on both sides.
    // A planned line (status '0'); realnum only when DenoteOrReal. 1, -1
    // (after the box where the side shows one), 0 after a trapped fault.
    std::int32_t AddNew(bool DenoteOrReal);
    // An urgent result line, finished at once and stamped with the call's
    // time. 1, -1 (after the box where the side shows one), 0.
    std::int32_t AddNew_A();
    // Adds DenoteNum (and RealNum when DenoteOrReal) to the line's row
    // without lot, or inserts that row (LotNo left empty). Nothing reported.
    void AddNullLotNo(bool DenoteOrReal);
    // -1 when OrderNo already has line IIndex (any kind), 1 when it is free.
    std::int32_t ChkIndex();
    // True when no planned row of OrderNo has left status '0'; a probe that
    // fails answers False, so that nothing is deleted on a failure.
    bool CheckOrdStatus();
    // The first code that begins with CompStr, by grid column: 2 a live
    // part; 8 a partner and 12 a work reason, each with "：" and its name.
    // Empty for none and for any other column.
    std::string GetCompStr(std::int16_t Col);

protected:
    GoodsLine(std::string place, const GoodsSide& side);
    virtual ~GoodsLine() = default;

    // The side's partner code property (Supply_Code, Dest_Code).
    virtual const std::string& partnerCode() const = 0;
    // Update mode 2 changes the stock row's lot before the line; its result
    // is not looked at.
    virtual void changeStockLot() = 0;

    // The dialect's text of a statement with the side's identifiers put in
    // for {lines}, {lots}, {partner} and {partners}.
    std::string sideSql(const frame::DialectSql& statement) const;
    // The master of order OrderNo's articles: TargetNo's kind, else the kind
    // of the warehouse of the order's first line, else parts.
    Master GetTargetTable() const;
    // The side's call order of order OrderNo: '1' to '4', "0" when its
    // lowest warehouse has none (no line of the kind, a setting that is not
    // two characters, a failed look-up).
    std::string callOrder(bool urgent) const;
    // The part master's look-ups both line classes offer: every part (code,
    // type, name) and the live types of Item_Code into the result file (the
    // count, or -1); the trackflag of part Item_Code/Item_Type, empty when
    // there is none.
    std::int32_t partList() const;
    std::int32_t partTypes() const;
    std::string partTrackFlag() const;
    // IIndexArray as line numbers, each a bound marker; a fault for an
    // entry that is not a 16-bit number.
    std::vector<std::int16_t> listedLines() const;

    // A typed text for LIKE, its '%', '_' and '\\' escaped (with ESCAPE '\\'),
    // so that it matches only itself.
    static std::string likeEscaped(const std::string& text);
    // Values as they are bound.
    static frame::SqlValue num(double value) { return decimalValue(value); }
    frame::SqlValue line() const { return frame::SqlValue::integer(IIndex); }
    frame::SqlValue lot() const { return frame::SqlValue::integer(sub_index); }
    // A date property as "yyyy-mm-dd hh:mm:ss", NULL when blank; a fault
    // when it is no date.
    static frame::SqlValue when(const std::string& text);

    // The writes by mode this side shares (1 result saved, 4 the LotNo row
    // back to unprocessed); -1 for a refusal, no box.
    std::int32_t updateLine(std::int16_t mode);
    // Inside the caller's transaction: holds the planned rows of order
    // OrderNo (of line IIndex only when oneLine) until it ends, so that a
    // statement after it reads every change a terminal made to them.
    // False when the database refused (reported by RunSql). On SQLite the
    // caller's scope holds them by claiming the write lock (Claim::Write).
    bool holdPlannedRows(bool oneLine) const;
    // Rows into the program's query result file, whatever the object's.
    std::int32_t probeToProgramFile(const std::string& sql, const frame::SqlParams& params) const;

    const GoodsSide& side_;

private:
    frame::SqlParams lineValues() const;
    // Whether the line's texts may be written (widths, no TAB or line
    // break); the first that may not is refused with its box.
    bool textsWritable(const char* operation) const;
    // The failure result of a refused line insert, with the side's box.
    std::int32_t refusedAdd() const;
    frame::SqlParams lotKey() const;
};

}  // namespace goodslines

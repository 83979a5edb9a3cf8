// What the goods-in and goods-out line classes share: the line properties,
// the writes of a line by update mode, the received-lot rows, the next line
// number, the master an order's articles come from and the warehouse's call
// order. A side is data (its two tables and its partner column), so that
// both classes run the same statements on their own tables.
#pragma once

#include "warehouse/records/record.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace goodslines {

// The fixed identifiers of one side. They are the program's own and enter
// statement texts as they stand; nothing from outside ever does.
struct GoodsSide {
    const char* lines;        // the line table
    const char* lots;         // the received-lot table
    const char* partner;      // the partner column of both (supplier or destination)
    const char* partners;     // the partners' master (t_supply, t_dest)
    const char* partnerName;  // the column of the partner's name in the progress monitor
    int callOutPlace;         // which character of t_stock.callout is this side's (0 or 1)
    // Whether a refused line or lot insert shows the add-failed box;
    // goods-in leaves it to the log, its callers report.
    bool boxOnRefusedAdd;
    // Whether a lot row is stamped with the time of the call (an issue is
    // dated when it is recorded) rather than with RealDate (a receipt keeps
    // the date the goods came in).
    bool lotStampedNow;
    // The daily close: the snapshot of the line and lot tables, the table
    // of how far the close of the open snapshot has come, and the work
    // kind of the side's history rows (t_history.sag_ku).
    const char* linesSnapshot;
    const char* lotsSnapshot;
    const char* snapshotStages;
    const char* historyKind;
    // The lot table's columns beyond the line table's, as the snapshot
    // copies them (", checknum").
    const char* lotOnlyColumns;
    // A history lot row's partner: the lot's own, or its line's (a of the
    // lot, {lines} the line table read).
    const char* lotPartner;
    // The side's word in the close's messages ("入庫", "出庫").
    const char* work;
    // The first digit of the work reasons the side's lines take.
    char reasonDigit;
};
inline constexpr GoodsSide kGoodsInSide{
    .lines = "t_input",
    .lots = "t_input_detail",
    .partner = "supply_code",
    .partners = "t_supply",
    .partnerName = "supply_name",
    .callOutPlace = 0,
    .boxOnRefusedAdd = false,
    .lotStampedNow = false,
    .linesSnapshot = "t_input_tmp",
    .lotsSnapshot = "t_input_detail_tmp",
    .snapshotStages = "t_input_snapshot",
    .historyKind = "1",
    .lotOnlyColumns = "",
    .lotPartner = "a.supply_code",
    .work = "入庫",
    .reasonDigit = '1',
};
inline constexpr GoodsSide kGoodsOutSide{
    .lines = "t_output",
    .lots = "t_output_detail",
    .partner = "dest_code",
    .partners = "t_dest",
    .partnerName = "dest_name",
    .callOutPlace = 1,
    .boxOnRefusedAdd = true,
    .lotStampedNow = true,
    .linesSnapshot = "t_output_tmp",
    .lotsSnapshot = "t_output_detail_tmp",
    .snapshotStages = "t_output_snapshot",
    .historyKind = "2",
    .lotOnlyColumns = ", checknum",
    // The history names a lot's destination by its line's, which the
    // line's edits keep current.
    .lotPartner =
        "coalesce((SELECT min(c.dest_code) FROM {lines} c WHERE c.orderno = a.orderno AND "
        "c.indexno = a.indexno), a.dest_code)",
    .work = "出庫",
    .reasonDigit = '2',
};

// The last line of a side's reason list, which the user cannot choose:
// which reasons the list holds, or, with none, which ones to register.
std::string ReasonListNote(const GoodsSide& side, int reasons);
// The statement of a side's reason list: code and name of the reasons
// whose code begins with the side's digit, in code order.
std::string ReasonsQuery(const GoodsSide& side);

// What one daily close did: rows archived, lines and lots deleted; ok only
// when the whole close stands (else nothing of it does).
struct DailyClose {
    bool ok = false;
    std::int32_t history = 0;
    std::int32_t lines = 0;
    std::int32_t lots = 0;
};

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

// A lot of a result line as it was entered (a result screen's lot row, an
// import's record): the values its row is written with.
struct EnteredLot {
    std::string lotNo{};
    bool ticked = false;  // its result counts (received, issued)
    double denote = 0;
    double real = 0;
    std::string period{};
    std::string status{};  // its row's status when it was read ("0" open, "2" saved)
    std::string stockNo{};
    std::string cellNo{};
    std::string mixNo{};
    std::string procFlag{};
};
// One planned line's results as entered.
struct EnteredLine {
    std::string no{};  // the number the line is shown under, which names it
    std::int16_t line = 0;
    std::string itemCode{};
    std::string itemType{};
    std::string partner{};
    std::string reasonCode{};
    std::string memo1{}, memo2{}, memo3{}, memo4{};
    std::string groupNo{};  // the picking group, kept by the rows written anew
    std::string orderDate{};
    std::string lotNo{};
    std::string stockNo{};
    std::string cellNo{};
    std::string mixNo{};
    std::string period{};
    std::string procFlag{};
    double denote = 0;
    double real = 0;
    std::string status{};  // the line's status when it was read
    bool tracked = false;  // its part is lot-tracked
    bool lotRows = false;  // written from its lots rather than as one row
    bool changed = false;  // edited since it was last saved
    std::vector<EnteredLot> lots{};
};
// The results of one order, dated realDate ("yyyy-mm-dd hh:mm:ss").
struct EnteredResults {
    std::string orderNo{};
    std::string realDate{};
    std::vector<EnteredLine> lines{};
};
// What a save or a confirmation of results came to. Written: every line
// stands; otherwise none does, and line is the one that stopped it, named
// as the lists show it ("No.3 P1", with its lot where it has lots).
struct ResultsOutcome {
    enum class Ended {
        Written,
        Refused,  // the check refused the line before anything was written
        Failed,   // the database refused a write
        Taken,    // a terminal took the line, or it went, since it was read
    };
    Ended ended = Ended::Written;
    std::size_t line = 0;
    std::string lineName;
    std::string refusal;  // Refused: why, as the user is told
};
// Told how a save or a confirmation goes on: each line checked, each
// message of the check that lets its line pass, the start of the writes
// and each line written (again from the first when the database had the
// whole write tried again).
class ResultsProgress {
public:
    virtual ~ResultsProgress() = default;
    virtual void checked(std::size_t line) { static_cast<void>(line); }
    virtual void note(const std::string& text) { static_cast<void>(text); }
    virtual void writing() {}
    virtual void written(std::size_t line) { static_cast<void>(line); }
};
// One row of a planned line as an instruction screen or an import writes
// it: the row's own values, the status it is written with, and for a row
// stored before how it was read (GoodsLine::StoredRow).
struct PlannedRow {
    std::string lotNo{};
    std::string stockNo{};
    std::string cellNo{};
    std::string mixNo{};
    std::string period{};
    std::string procFlag{};
    double denote = 0;
    std::string status{};  // a stored row's status to write (a new row starts open)
    bool added = false;    // new to its line, inserted; else a stored row, edited
    std::string loadedLot{};
    std::string loadedStatus{};
    bool ownQuantity = true;
    bool ownPeriod = true;
    bool ownMix = true;
};
// One marked line of a planned order: its mark, the values of the whole
// line and its rows (a new line: every row it is written with).
struct PlannedLine {
    enum class Mark { New, Changed, Deleted };
    Mark mark = Mark::New;
    std::int16_t line = 0;  // a stored line's number; a new line takes the next
    std::string itemCode{};
    std::string itemType{};
    std::string partner{};
    std::string reasonCode{};
    std::string memo1{}, memo2{}, memo3{}, memo4{};
    std::string groupNo{};
    std::string orderDate{};  // "yyyy-mm-dd hh:mm:ss"
    std::string loadedStatus{};  // Deleted: the line's status when it was read
    std::vector<PlannedRow> rows{};
};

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
    // Inside the caller's scope: holds the planned rows of line
    // OrderNo/IIndex until it ends; 1 while the line has rows and every
    // one is open, saved or at status loaded (the line's status when the
    // screen read it), 0 when a terminal took one (sent, finished, in
    // inspection) or the line is gone, -1 refused.
    std::int32_t HoldSavedLine(const std::string& loaded);
    // Planned lines of order orderNo written as one whole, each as its mark
    // asks: in order inside one transaction on this record's connection
    // (joining a caller's); the first line whose write does not answer 1
    // (0: a terminal took it, or it went, since it was read) stops the
    // save, and nothing of it stands. A new line takes its number from the
    // database there, under the order's lock; a row added without a
    // quantity after a line's first is no chosen lot and is not stored.
    // The record's properties are used up.
    using RecordBase::SaveLines;
    LinesSaved SaveLines(const std::string& orderNo, const std::vector<PlannedLine>& lines);
    // The line's or a row's values as the properties hold them now (for a
    // screen that reads its grid into the properties).
    PlannedLine plannedLine() const;
    PlannedRow plannedRow() const;
    // The results of an order's lines saved (SaveResults) or confirmed into
    // stock (ConfirmResults) by the side's rules: every line checked
    // first, then all written in one transaction on this record's
    // connection (joining a caller's), tried again whole when the database
    // refused it for the terminals' work on the same rows. A line a
    // terminal took since it was read, a refused write or a failed commit
    // leaves nothing of it standing. The record's properties are used up.
    ResultsOutcome SaveResults(const EnteredResults& results, ResultsProgress* progress = nullptr);
    ResultsOutcome ConfirmResults(const EnteredResults& results, ResultsProgress* progress = nullptr);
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
    // Daily close, by Method ([FACTGETSET] METHODOUT, 1 to 5; any other
    // value is refused before a statement runs, reported, and answers 0).
    // The snapshot of the side's lines and lots that the result send reads
    // and the close then works on; it stays open in the database until a
    // close ends it, and a further call keeps it. recopy 1 takes a new one
    // unless a kind was sent from the open one (its sent rows would go
    // out again with the new).
    // A snapshot that cannot be taken whole, or one asked for while a close
    // is half done, is reported.
    void BackupTable(std::int16_t recopy);
    // The close steps, each in its own transaction. On the open snapshot
    // each runs only at its stage: with the step before not done (or this
    // one done), the step is refused, reported, touches nothing and
    // answers 0. Without a send since the last close the history copy
    // takes a snapshot of the working tables first, and a deletion without
    // a history copy before it deletes the working rows by Method alone.
    // The chosen lines and lots of the snapshot into t_history, line
    // numbers continued after the order's history of the side, and with
    // Method 5 the shipped part of the short lines. The rows inserted, -1
    // refused by the database.
    std::int32_t BackToHistory(std::int16_t Method);
    // Deletes the chosen lines that the snapshot holds chosen; Method 5
    // then reopens the snapshot's short finished lines for their
    // remainder. The rows deleted, -1 as above.
    std::int32_t DeleteDataForReport(std::int16_t Method);
    // Deletes the chosen lots likewise (with Method 5 those of the short
    // lines too) and ends the snapshot.
    std::int32_t DeleteDetailDataForReport(std::int16_t Method);
    // The steps not yet done, in one transaction, on the open snapshot or
    // else on one of the working tables taken now: a close happens whole
    // or not at all, and a failure is reported with the tables left as
    // they were.
    DailyClose closeDay(std::int16_t Method);

    // How far the close of the open snapshot has come.
    enum class SnapshotStage { None, Sent, Archived, LinesDeleted };
    // The open snapshot's stage, so that a close stopped half-way goes on
    // from where it stopped; nullopt after a reported fault.
    std::optional<SnapshotStage> closeStage() const;

    // How far the result send of one kind (1 to 9) has handed its file to
    // the host from the open snapshot: not yet; its whole file staged
    // beside the host's, so that a stop may have come before or after the
    // hand-over and only the staged file tells which; or handed over, so
    // that no later send of the snapshot sends it again. The marks end
    // with their snapshot.
    enum class Handover { None, Staged, Done };
    // The kind's hand-over from the open snapshot, None when no snapshot is
    // open; nullopt after a reported fault.
    std::optional<Handover> sendHandover(std::int16_t kind);
    // Records the kind's hand-over with the open snapshot in a transaction
    // of its own; false, reported, when no snapshot is open or the database
    // refused.
    bool markHandover(std::int16_t kind, Handover handover);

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
    // A marked line deleted while none of its rows has left status (the
    // side's DeleteOpenLine; goods-out settles its shortages too).
    virtual std::int32_t deletePlannedLine(const std::string& status) { return DeleteOpenLine(status); }
    // Update mode 2 changes the stock row's lot before the line; its result
    // is not looked at.
    virtual void changeStockLot() = 0;

    // A result command's steps by side. The refusal of a line's
    // confirmation (empty: it passes; messages that let it pass go to
    // progress; a save has no check) and a line's write: 1 written, 0 the
    // line was taken since it was read, else failed.
    enum class ResultPass { Save, Confirm };
    virtual std::string confirmRefusal(const EnteredResults& results, const EnteredLine& line,
                                       ResultsProgress& progress) = 0;
    virtual std::int32_t writeResult(const EnteredResults& results, const EnteredLine& line, ResultPass pass) = 0;
    // The lines written by write, in order, as one whole inside one
    // transaction on this record's connection (joining a caller's), tried
    // again whole when the database refused it for the terminals' work on
    // the same rows; progress is told the start and each line written.
    // The first write that does not answer 1 (0: the line was taken since
    // it was read) stops it, and nothing of it stands.
    using EnteredWrite = std::function<std::int32_t(const EnteredLine&)>;
    ResultsOutcome writeWhole(const std::vector<EnteredLine>& lines, const EnteredWrite& write,
                              ResultsProgress& progress);
    // The line's values into the properties (its lot, place, quantities
    // and status as the line row holds them).
    void takeLine(const EnteredResults& results, const EnteredLine& line);
    // A lot's values into the properties; a lot not ticked has no result.
    void takeLot(const EnteredLot& lot);
    // A line's rows written anew from its lots: a lot without a number
    // joins the line's row without lot, still unprocessed; the others get
    // their own rows, saved. 1, else -1.
    std::int32_t writeSavedLots(const EnteredLine& line);
    // A line without lots saved while its row still has the lot and status
    // it was read with: what that hold answered when not 1.
    std::int32_t writeSavedRow(const EnteredLine& line);
    // "No.3 P1" and, given the lot being written, for a line with lots or
    // where lot names one, "ロットNo:[L2]".
    static std::string resultLineName(const EnteredLine& line, const std::string* lot);
    // The side's partner code property, to be written.
    virtual std::string& partnerField() = 0;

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
    // The monitor's bounds, each inclusive, compared as text, none when
    // empty: order numbers, warehouses, partner codes.
    struct ProgressRanges {
        const std::string &startOrder, &endOrder, &startStock, &endStock, &startPartner, &endPartner;
    };
    // The progress counts per order into the result file: of every line
    // (kind nullptr), else of the lines of kind within ranges, per
    // warehouse (IsStock) or partner. The count, -1 refused.
    std::int32_t progressCounts(const char* kind, bool IsStock, const ProgressRanges& ranges) const;
    // The warehouse numbers in order, the head of the summary below.
    std::int16_t printStockNumbers() const;
    // Per order its lines in each of the first ten warehouses and in all;
    // withPlannedLine: only orders with a line that is not urgent.
    std::int32_t warehouseSummary(bool withPlannedLine) const;
    // IIndexArray as line numbers, each a bound marker; a fault for an
    // entry that is not a 16-bit number.
    std::vector<std::int16_t> listedLines() const;
    // " IN (?, ...)" with a marker per listed line, their values added to p.
    std::string listedLinesIn(frame::SqlParams& p) const;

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

    // The result send's start: the open snapshot, taken now when none is
    // open; a fault when it cannot be taken or a close is half done. Call
    // it inside the send's transaction, so that a snapshot taken for a
    // query that fails is not kept.
    void keepSnapshot(bool renew);
    // The side's line or lot table, or its snapshot's.
    const char* linesTable(bool snapshot) const { return snapshot ? side_.linesSnapshot : side_.lines; }
    const char* lotsTable(bool snapshot) const { return snapshot ? side_.lotsSnapshot : side_.lots; }

    const GoodsSide& side_;

private:
    // A line's values for the whole line (an entered or a planned line's)
    // into the properties.
    template <class Line>
    void takeLineValues(const Line& line)
    {
        IIndex = line.line;
        Item_Code = line.itemCode;
        Item_Type = line.itemType;
        partnerField() = line.partner;
        Reason_Code = line.reasonCode;
        memo1 = line.memo1;
        Memo2 = line.memo2;
        Memo3 = line.memo3;
        Memo4 = line.memo4;
        GroupNo = line.groupNo;
        OrderDate = line.orderDate;
    }
    // A row's own values (an entered line's or lot's, a planned row's)
    // into the properties.
    template <class Row>
    void takeRowValues(const Row& row)
    {
        LotNo = row.lotNo;
        StockNo = row.stockNo;
        CellNo = row.cellNo;
        MixNo = row.mixNo;
        Period = row.period;
        ProcFlag = row.procFlag;
        DenoteNum = row.denote;
    }
    std::int32_t writePlannedLine(const PlannedLine& line);
    std::int32_t writePlannedRow(const PlannedRow& row, bool first);
    ResultsOutcome writeResults(const EnteredResults& results, ResultPass pass, ResultsProgress* progress);
    frame::SqlParams lineValues() const;
    // Whether the line's texts may be written (widths, no TAB or line
    // break); the first that may not is refused with its box.
    bool textsWritable(const char* operation) const;
    // The failure result of a refused line insert, with the side's box.
    std::int32_t refusedAdd() const;
    frame::SqlParams lotKey() const;

    SnapshotStage snapshotStage() const;
    // The open snapshot's hand-over marks (empty for none); a fault when
    // they cannot be read.
    std::string handoverMarks() const;
    static void checkHandoverKind(std::int16_t kind);
    // Moves the snapshot from one stage to the next (None: ends it), first
    // in the step's transaction, so that of two closes at once only one
    // goes on; a fault saying why when it is not at from.
    void claimStage(SnapshotStage from, SnapshotStage to);
    void takeSnapshot();
    void emptySnapshot();
    // The steps of a close, in order: each moves the snapshot from the
    // stage after its index to its own. held: only the rows the snapshot
    // holds chosen; else the working rows by Method alone. The history
    // copy always reads the snapshot.
    std::int32_t archive(std::int16_t Method, bool held);
    std::int32_t deleteLines(std::int16_t Method, bool held);
    std::int32_t reopenShortLines(bool held);
    std::int32_t deleteLots(std::int16_t Method, bool held);
    struct CloseStep {
        SnapshotStage to;
        std::int32_t (GoodsLine::*run)(std::int16_t, bool);
    };
    static const CloseStep kCloseSteps[3];
    std::int32_t closeStep(const char* operation, std::int16_t Method, SnapshotStage from);
    // The side's texts: {work} put in for the side's word.
    std::string workText(std::string text) const;
};

}  // namespace goodslines

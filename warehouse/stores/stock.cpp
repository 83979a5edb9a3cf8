/*
 * Reads and writes the warehouse rows of t_stock and answers questions about them, through fixed
 * SQL texts whose placeholders are bound from the object's members or from arguments. A caller
 * sets StockNo, and for a write the other members, before the call. The database work runs inside
 * guarded or guardedText under the method's own name, and comes back as a number, a text or a
 * result file. Inserts and updates pass a column check first. DeleteUnused joins the usage checks
 * and both deletes in one transaction.
 */
#include "warehouse/stores/stock.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/lookups.h"

#include <array>

namespace stores {

namespace {

using records::kAddFailedBox;
using records::kDeleteFailedBox;
using records::kExistsBox;
using records::kUpdateFailedBox;

// The nineteen placeholders follow the order of rowValues, with stockno last. A column added here
// needs its value at the same place there, and a matching place in kUpdate.
constexpr const char* kInsert =
    "INSERT INTO t_stock (name,type,maxbank,maxbay,maxlevel,maxmix,weightunit,length,height,width,maxweight,"
    "callout,inmode,outmode,cellflag,fifoflag,mixflag,flag1,stockno) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// Stockno comes last so that the final value of rowValues falls on the WHERE clause; this lets one
// value list serve both the insert and the update.
constexpr const char* kUpdate =
    "UPDATE t_stock SET name = ?,type = ?,maxbank = ?,maxbay = ?,maxlevel = ?,maxmix = ?,weightunit = ?,length = ?,"
    "height = ?,width = ?,maxweight = ?,callout = ?,inmode = ?,outmode = ?,cellflag = ?,fifoflag = ?,mixflag = ?,"
    "flag1 = ? WHERE stockno = ?";
constexpr const char* kDelete = "DELETE FROM t_stock WHERE stockno = ?";
constexpr const char* kHoldsStock = "SELECT stock_no FROM t_detail WHERE stock_no = ? LIMIT 1";
// Blank: empty once leading spaces are gone, the same in both dialects.
constexpr const char* kHasAssignedCell =
    "SELECT cellno FROM t_total WHERE stock_no = ? AND item_code IS NOT NULL AND ltrim(item_code) <> '' LIMIT 1";
// The masters whose rows keep a default warehouse.
constexpr std::array<const char*, 3> kDefaultWarehouseOf = {"SELECT code FROM t_item WHERE stock_no = ? LIMIT 1",
                                                            "SELECT code FROM t_semigoods WHERE stock_no = ? LIMIT 1",
                                                            "SELECT code FROM t_goods WHERE stock_no = ? LIMIT 1"};
constexpr const char* kDeleteCells = "DELETE FROM t_total WHERE stock_no = ?";
// Holds the same two flags as kCellAndMix in the opposite order. The callers pick fields by
// position, so the two texts cannot be swapped.
constexpr const char* kMixAndCell = "SELECT mixflag,cellflag FROM t_stock WHERE stockno = ?";
constexpr const char* kCellAndMix = "SELECT cellflag,mixflag FROM t_stock WHERE stockno = ?";
constexpr const char* kSameRules =
    "SELECT stockno,name FROM t_stock WHERE mixflag = ? AND cellflag = ? ORDER BY stockno";
constexpr const char* kAllStocks = "SELECT stockno,name FROM t_stock ORDER BY stockno";
constexpr const char* kName = "SELECT name FROM t_stock WHERE stockno = ?";
constexpr const char* kMaxMix = "SELECT maxmix FROM t_stock WHERE stockno = ?";
constexpr const char* kAddTotal = "INSERT INTO t_total (stock_no,cellno,mixno,usage) VALUES (?,?,?,'0')";
// An inner join is the outer join with its null flags dropped.
constexpr const char* kCompatible =
    "SELECT b.stockno FROM t_stock b JOIN t_stock a ON a.stockno = ? AND a.cellflag = b.cellflag "
    "AND a.fifoflag = b.fifoflag AND a.mixflag = b.mixflag WHERE b.stockno = ? LIMIT 1";
constexpr const char* kCellFlag = "SELECT cellflag FROM t_stock WHERE stockno = ?";
constexpr const char* kFirstOfKind = "SELECT stockno FROM t_stock WHERE flag1 = ? ORDER BY stockno LIMIT 1";
constexpr const char* kFirstHolding =
    "SELECT stock_no FROM t_detail WHERE item_code = ? ORDER BY stock_no, cellno LIMIT 1";

// The list's columns: codes twice where the list shows one as its text, the
// sizes in one number form, the goods kind as its word (the parts caption
// bound, with a type PostgreSQL can infer).
std::string listStatement()
{
    // The startno column is an empty text, because neither kInsert nor kUpdate stores such a
    // value. The statement has a single placeholder, in the ELSE branch of goodskind, so a flag1
    // of '0' or NULL shows the bound parts caption.
    return "SELECT stockno,name,type,'' AS startno,maxbank,maxbay,maxlevel,maxmix,weightunit," +
           frame::forms().numberText("length", 2) + " AS length," + frame::forms().numberText("height", 2) +
           " AS height," + frame::forms().numberText("width", 2) + " AS width," +
           frame::forms().numberText("maxweight", 2) +
           " AS maxweight,type AS typecode,weightunit AS weightcode,substr(callout,1,1) AS incall,"
           "substr(callout,2,1) AS outcall,inmode,outmode,substr(callout,1,1) AS incallcode,"
           "substr(callout,2,1) AS outcallcode,inmode AS inmodecode,outmode AS outmodecode,cellflag,fifoflag,mixflag,"
           "cellflag AS cellcode,fifoflag AS fifocode,mixflag AS mixcode,"
           "CASE flag1 WHEN '1' THEN '半製品' WHEN '2' THEN '製品' ELSE ? END AS goodskind "
           "FROM t_stock ORDER BY stockno";
}

// Lets callers that expect a flag digit read a warehouse without a row, or with an empty flag, as
// "0".
std::string orZero(std::string text)
{
    return text.empty() ? "0" : text;
}

}  // namespace

Cls_Stock::Cls_Stock() : records::RecordBase("Cls_Stock") {}

// Values are bound purely by position. Moving one entry without changing both statements would
// write it to a neighbouring column.
frame::SqlParams Cls_Stock::rowValues() const
{
    using std::to_string;
    return {Name,
            StockType,
            to_string(MaxBank),
            to_string(MaxBay),
            to_string(MaxLevel),
            to_string(Maxmix),
            WeightUnit,
            numberText(Length),
            numberText(Height),
            numberText(Width),
            numberText(MaxWeight),
            CallOut,
            InMode,
            OutMode,
            to_string(CellFlag),
            to_string(FIFOFlag),
            to_string(MixFlag),
            flag1,
            StockNo};
}

// Covers the text members only; the numeric ones are not checked here. A false result keeps AddNew
// and Update from running their statement.
bool Cls_Stock::fitsRow(const char* operation) const
{
    return fits(operation, "t_stock",
                {{"stockno", StockNo},
                 {"name", Name},
                 {"type", StockType},
                 {"weightunit", WeightUnit},
                 {"callout", CallOut},
                 {"inmode", InMode},
                 {"outmode", OutMode},
                 {"flag1", flag1}});
}

std::int32_t Cls_Stock::GetDatList()
{
    return guarded("GetDatList", [&] {
        // The caption from the settings fills the one placeholder of listStatement.
        return toResultFile(listStatement(), {frame::program().settings.text("MEMOSET", "ITEMNAME")});
    });
}

// Returns 1 when the row was written and -1 otherwise. The box shown tells a duplicate number from
// any other failure.
std::int32_t Cls_Stock::AddNew()
{
    return guarded("AddNew", [&] {
        const std::int32_t existing = warehouseExists(StockNo);
        if (existing == 1) {
            frame::ErrorBox(kExistsBox);
            return -1;
        }
        // The order matters: a failed look-up (below 0) stops before the column check, and a
        // failed column check stops before the insert. All three failures share one box.
        if (existing < 0 || !fitsRow("AddNew") || !execute(kInsert, rowValues())) {
            frame::ErrorBox(kAddFailedBox);
            return -1;
        }
        return 1;
    });
}

// StockNo selects the row and is not changed itself. Cells in t_total are left as they are, even
// when the dimensions change.
std::int32_t Cls_Stock::Update()
{
    return guarded("Update", [&] {
        if (!fitsRow("Update") || !execute(kUpdate, rowValues())) {
            frame::ErrorBox(kUpdateFailedBox);
            return -1;
        }
        return 1;
    });
}

// Removes the t_stock row alone and shows no box. Cells and usage checks are the business of
// DeleteUnused.
std::int32_t Cls_Stock::Delete()
{
    return guarded("Delete", [&] { return execute(kDelete, {StockNo}) ? 1 : -1; });
}

// Answers 1 when the warehouse holds no stock in t_detail and no cell with an assigned item, else
// -1.
std::int32_t Cls_Stock::DelCheck()
{
    return guarded("DelCheck", [&] {
        // A failed look-up must not let the list delete a warehouse in use.
        if (anyRow(kHoldsStock, {StockNo}) != 0) return -1;
        // Only a clear "no row" answer of 0 allows deletion, so a failed look-up counts as in use
        // here too. A cell whose item_code is NULL or just spaces does not block it.
        return anyRow(kHasAssignedCell, {StockNo}) == 0 ? 1 : -1;
    });
}

// Answers 1 when no part, semi-finished or finished goods master names this warehouse as its
// default. The first hit or failed look-up ends the loop with -1.
std::int32_t Cls_Stock::PartsCheck()
{
    return guarded("PartsCheck", [&] {
        for (const char* sql : kDefaultWarehouseOf)
            if (anyRow(sql, {StockNo}) != 0) return -1;
        return 1;
    });
}

// Returns 1 when the cells and the warehouse are gone, 0 when the checks refused, and -1 when the
// database failed.
std::int32_t Cls_Stock::DeleteUnused()
{
    return guarded("DeleteUnused", [&] {
        // The checks run inside the transaction that deletes, so that no
        // stock booked or part assigned meanwhile is lost with the cells.
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        // Both checks answer -1 for "in use" and for a failed look-up alike, so the state of the
        // transaction tells the two apart.
        if (DelCheck() != 1 || PartsCheck() != 1) return scope.ok() ? 0 : -1;
        // The cells go first, and the warehouse row is touched only if that worked. Success is
        // reported only after the commit.
        const bool ran = execute(kDeleteCells, {StockNo}) && execute(kDelete, {StockNo});
        return ran && scope.Commit() ? 1 : -1;
    });
}

// With SameProperty false it lists all warehouses. With true it lists those sharing the mixing and
// cell flags of StockNo, itself included, and overwrites MixFlag and CellFlag on the way. An
// unknown StockNo gives 0 and leaves both members alone.
std::int32_t Cls_Stock::GetStockInfo(bool SameProperty)
{
    return guarded("GetStockInfo", [&] {
        if (!SameProperty) return toResultFile(kAllStocks);
        const std::string row = firstRow(kMixAndCell, {StockNo});
        if (row.empty()) return 0;
        // Field 1 is mixflag and field 2 is cellflag, as kMixAndCell selects them: a row of 0 and
        // 1 gives mix 0 and cell 1.
        const std::int16_t mix = wholeNumber(frame::NthField(row, 1, "\t"));
        const std::int16_t cell = wholeNumber(frame::NthField(row, 2, "\t"));
        MixFlag = mix;
        CellFlag = cell;
        return toResultFile(kSameRules, {std::to_string(mix), std::to_string(cell)});
    });
}

// Returns -1 when cellflag is "1", 0 for another value and -2 when no row was read. The result of
// guarded is dropped and the captured answer returned, so what the body had settled decides.
// CellFlag and MixFlag are refreshed as a side effect.
std::int32_t Cls_Stock::IsFreeLocation()
{
    std::int32_t answer = -2;
    guarded("IsFreeLocation", [&] {
        const std::string row = firstRow(kCellAndMix, {StockNo});
        if (row.empty()) return answer;
        // The answer stands before the mixing flag is read.
        answer = frame::NthField(row, 1, "\t") == "1" ? -1 : 0;
        CellFlag = wholeNumber(frame::NthField(row, 1, "\t"));
        MixFlag = wholeNumber(frame::NthField(row, 2, "\t"));
        return answer;
    });
    return answer;
}

// Compares with 1, so a failed look-up reads as "no such cell".
bool Cls_Stock::CheckStockCell()
{
    return guarded("CheckStockCell", [&] { return cellExists(StockNo, CellNo); }) == 1;
}

std::string Cls_Stock::GetStocknName(const std::string& stockcode)
{
    return guardedText("GetStocknName", [&] { return firstField(kName, {stockcode}); });
}

// An unknown warehouse gives 0, the same as a stored maximum of 0.
std::int32_t Cls_Stock::GetStockMaxMix()
{
    return guarded("GetStockMaxMix", [&]() -> std::int32_t {
        const std::string row = firstRow(kMaxMix, {StockNo});
        return row.empty() ? 0 : wholeNumber(row);
    });
}

// Adds one cell row from StockNo, CellNo and MixNo, with usage fixed at '0'. Returns 1 or -1 and
// shows no box of its own.
std::int32_t Cls_Stock::AddTotal()
{
    return guarded("AddTotal", [&] {
        if (!fits("AddTotal", "t_total", {{"cellno", CellNo}})) return -1;
        return execute(kAddTotal, {StockNo, CellNo, std::to_string(MixNo)}) ? 1 : -1;
    });
}

// True when both warehouses exist and agree in cell, FIFO and mixing flags. A NULL flag equals
// nothing in SQL, so such a warehouse does not match even itself.
bool Cls_Stock::IsStocksCompatible(const std::string& stk1, const std::string& stk2)
{
    return !guardedText("IsStocksCompatible", [&] { return firstField(kCompatible, {stk1, stk2}); }).empty();
}

std::string Cls_Stock::GetCellFlag()
{
    return guardedText("GetCellFlag", [&] { return orZero(firstField(kCellFlag, {StockNo})); });
}

std::string Cls_Stock::GetFlag1()
{
    return guardedText("GetFlag1", [&] { return orZero(values::WarehouseKindOf(StockNo)); });
}

// The flag decides which argument counts. When flagOut is true, itemCode finds the lowest-numbered
// warehouse holding that item and kind is ignored; when false, kind is matched against flag1 and
// itemCode is ignored.
std::string Cls_Stock::GetFirstStockByFlag(std::int16_t kind, bool flagOut, const std::string& itemCode)
{
    return guardedText("GetFirstStockByFlag", [&] {
        return flagOut ? firstField(kFirstHolding, {itemCode}) : firstField(kFirstOfKind, {std::to_string(kind)});
    });
}

}  // namespace stores

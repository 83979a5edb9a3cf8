// The class itself, its result file and the look-ups.
#include "warehouse/stock/total.h"

#include "platform/vb.h"
#include "stock_sql.h"
#include "warehouse/frame/program.h"

#include <fstream>
#include <string_view>

namespace stock {
namespace {

using detail::same;

// "Blank or null" is coalesce(trim(x),'') = '': empty, only spaces, or NULL.
const frame::DialectSql kDefaultStockAndCell = same(
    "SELECT stock_no,cellno FROM t_total WHERE coalesce(trim(item_code),'') = '' ORDER BY stock_no,cellno LIMIT 1");
// The type is compared by equality, so an empty MatType finds the rows with an empty type and not
// those of every type.
const frame::DialectSql kStockNoList =
    same("SELECT DISTINCT stock_no FROM t_detail WHERE item_code = ? AND item_type = ? ORDER BY stock_no");
// The constant third column makes each line end in an empty field, as in "A\tT\t".
const frame::DialectSql kItemCodes = same(
    "SELECT DISTINCT item_code,item_type,'' AS blank FROM t_detail WHERE NOT coalesce(trim(item_code),'') = ''  ORDER "
    "BY item_code,item_type");
// Several parts may share a code under different types: the first by type.
const frame::DialectSql kCellStockByCode = same("SELECT cellno,stock_no FROM t_item WHERE code = ? ORDER BY type");
// The inner join leaves out stock whose code and type have no t_item row or whose trackflag is not
// '1'. The text stops after WHERE so that GetCellData can append a lot condition and the order.
const frame::DialectSql kLotCell = same(
    "SELECT d.cellno FROM t_detail d JOIN t_item i ON i.code = d.item_code AND i.type = d.item_type "
    "WHERE d.stock_no = ? AND d.item_code = ? AND d.item_type = ? AND i.trackflag = '1'");
// Reads t_detail alone, so in contrast to kLotCell it also lists the cells of items without a part
// record.
const frame::DialectSql kCellList =
    same("SELECT DISTINCT cellno FROM t_detail WHERE stock_no = ? AND item_code = ? AND item_type = ? ORDER BY cellno");
// The lots' rows, after the columns chosen.
const frame::DialectSql kLotsFrom = same(
    " FROM t_detail d JOIN t_item i ON i.code = d.item_code AND i.type = d.item_type "
    "WHERE d.stock_no = ? AND d.item_code = ? AND d.item_type = ? AND i.trackflag = '1'");
// The stock rows of the lot look-ups, before the item's condition.
const frame::DialectSql kLotsOfItemFrom = same(" FROM t_detail d LEFT JOIN t_stock s ON s.stockno = d.stock_no WHERE ");
// Lots of one cell and lot in two warehouses come by warehouse, and the
// rest of the row settles any further tie, so that the lots of an item
// always come in the same order, alone or among other items' lots.
constexpr const char* kLotOrder = "1,2,9,3,4,5,6,7,8,10,11";
// The first free mixed-load slot of a cell (the warehouse and cell given
// as expressions): a slot that holds no item.
std::string freeSlotOf(std::string_view stockNo, std::string_view cellNo)
{
    // Both arguments are pasted into the statement as SQL, so callers pass "?" or a column name
    // and bind the values themselves.
    return "SELECT trim(m.mixno) FROM t_total m WHERE m.stock_no = " + std::string(stockNo) +
           " AND m.cellno = " + std::string(cellNo) +
           " AND coalesce(trim(m.item_code),'') = '' ORDER BY m.mixno LIMIT 1";
}
// The file database also wants the cell's item slot empty; the server goes
// by the usage flag alone. Each keeps the rule its imports have always
// placed parts by (a stock look-up test states the difference).
const frame::DialectSql kNullCellNo{
    "SELECT t.stock_no,t.cellno FROM t_total t WHERE t.usage <> '1'",
    "SELECT t.stock_no,t.cellno FROM t_total t WHERE t.usage <> '1' AND coalesce(trim(t.item_code),'') = ''"};
// Refers to the alias t of kNullCellNo and therefore only fits into a statement built on it.
const frame::DialectSql kNoPartAtCell =
    same("NOT EXISTS (SELECT 1 FROM t_item i WHERE i.stock_no = t.stock_no AND i.cellno = t.cellno)");

// Turns NULL into an empty text, so a missing date leaves an empty field in the line.
std::string minuteText(const std::string& column)
{
    return "coalesce(" + frame::forms().minuteText(column) + ",'')";
}

}  // namespace

Cls_Total::Cls_Total() : records::RecordBase("Cls_Total") {}

// Redirects the later look-ups of this object; the program's own path is left unchanged.
void Cls_Total::SetSqlFileName(const std::string& filename)
{
    resultFile_ = filename;
}

// Returns to the program's path as it is now, not to whichever name was set before.
void Cls_Total::RestoreSqlFileName()
{
    resultFile_ = frame::program().paths.queryResultFile;
}

// The argument goes into the SQL text as it stands, so it must be a column expression and not a
// value. A NULL date becomes an empty text.
std::string Cls_Total::SqlYmdExpr(const std::string& column)
{
    return "coalesce(" + frame::forms().dateKey(column) + ",'')";
}

std::string Cls_Total::GetDefaultStockAndCell()
{
    return guardedText("GetDefaultStockAndCell", [&] { return firstRow(frame::sqlText(kDefaultStockAndCell), {}); });
}

std::int32_t Cls_Total::GetStockNoList()
{
    return guardedAs("GetStockNoList", 0, [&] {
        return toResultFile(frame::sqlText(kStockNoList), {MatCode, MatType});
    });
}

// The left joins keep the stock row when its part or warehouse is unknown: goods G in warehouse 07
// still give their cell and quantity, with name and warehouse fields empty. The first row by
// warehouse, cell and lot is the answer.
std::string Cls_Total::GetDatForMove()
{
    return guardedText("GetDatForMove", [&] {
        const std::string sql =
            "SELECT d.item_code,d.item_type,coalesce(i.name,''),coalesce(s.stockno,''),"
            "coalesce(s.name,''),d.cellno," +
            frame::forms().numberText("d.realnum", 3) +
            ",d.cellno,coalesce(d.mixno,''),'0' FROM t_detail d "
            "LEFT JOIN t_item i ON i.code = d.item_code AND i.type = d.item_type "
            "LEFT JOIN t_stock s ON s.stockno = d.stock_no "
            "WHERE d.item_code = ? AND d.item_type = ? ORDER BY d.stock_no,d.cellno,d.lotno LIMIT 1";
        return firstRow(sql, {MatCode, MatType});
    });
}

std::int32_t Cls_Total::GetItemCode()
{
    return guardedAs("GetItemCode", 0, [&] { return toResultFile(frame::sqlText(kItemCodes), {}); });
}

// Goes by MatCode alone and ignores MatType, so a code with several types gives one line per part,
// the first type first. No rows and a failed statement both answer with an empty text.
std::string Cls_Total::GetCellStocknoByItemcode()
{
    return guardedText("GetCellStocknoByItemcode", [&] {
        std::string rows;
        if (frame::RunSql(connection_, frame::sqlText(kCellStockByCode), {MatCode}, rows, frame::kPlainBuffer) < 1)
            return std::string();
        return rows;
    });
}

std::string Cls_Total::GetCellData()
{
    return guardedText("GetCellData", [&] {
        records::Filters f;
        // Bound by position: these three belong to the placeholders in kLotCell, and f.add appends
        // the lot after them, just as its condition follows in the text.
        f.params = {Stock_No, MatCode, MatType};
        f.add(LotNo, "d.lotno = ?");
        return firstField(std::string(frame::sqlText(kLotCell)) + f.sql + " ORDER BY d.cellno,d.lotno LIMIT 1",
                          f.params);
    });
}

std::int32_t Cls_Total::GetCellList()
{
    return guardedAs("GetCellList", 0, [&] {
        return toResultFile(frame::sqlText(kCellList), {Stock_No, MatCode, MatType});
    });
}

// Lists one line per stock row without DISTINCT, so with CellNo empty a lot that lies in two cells
// appears twice.
std::int32_t Cls_Total::GetLotData(bool onlylot)
{
    return guardedAs("GetLotData", 0, [&] {
        records::Filters f;
        f.params = {Stock_No, MatCode, MatType};
        f.add(CellNo, "d.cellno = ?");
        // Without onlylot the cell goes beside the lot.
        const std::string sql =
            std::string(onlylot ? "SELECT d.lotno" : "SELECT d.lotno,d.cellno") + frame::sqlText(kLotsFrom);
        return toResultFile(sql + f.sql + " ORDER BY d.cellno,d.lotno", f.params);
    });
}

// Shared by the look-ups for one item and for many, so that both filter alike. It appends
// conditions and their values to f and returns the select list: eleven columns for lots, thirteen
// for the cell list. Values for placeholders that stand earlier in the statement must be in
// f.params before the call.
std::string Cls_Total::lotFilters(bool mode, records::Filters& f) const
{
    f.add(Stock_No, "d.stock_no = ?");
    // A lot without a first-in date fails this comparison, since NULL satisfies none; the upper
    // bound below lets such lots in explicitly.
    f.addDay(FirstInDate, frame::forms().dayAtLeast("d.firstindate"));
    f.addDay(FirstInDateE, "(" + frame::forms().dayAtMost("d.firstindate") + " OR d.firstindate IS NULL)");
    if (!Period.empty()) {
        // The PRAX edition lists what expires within a week from today;
        // Period then only switches the test on.
        const bool prax = frame::program().EditionKey == "PRAX";
        // Dates in yyyymmdd form sort as text in calendar order. The PRAX limit is inclusive: from
        // 2026-02-03 it is 20260210, and a lot that expires on that day is listed. The standard
        // test is strict and leaves out a lot that expires on the Period day itself.
        f.add(prax ? detail::ymdAfterDays(7) : Period,
              prax ? "coalesce(d.period,'') <> '' AND d.period <= ?" : "coalesce(d.period,'') <> '' AND d.period < ?");
    }
    // The cell list skips these ranges, so values left in the fields by an earlier look-up do not
    // narrow it.
    if (mode) {
        f.add(CellNo, "d.cellno >= ?");
        f.add(cellno2, "d.cellno <= ?");
        f.add(lot1, "d.lotno >= ?");
        f.add(lot2, "d.lotno <= ?");
    }
    return mode ? "d.cellno,d.lotno," + frame::forms().numberText("d.realnum", 3) + " AS realnum," +
                      frame::forms().numberText("d.innum", 3) + " AS innum," +
                      frame::forms().numberText("d.outnum", 3) + " AS outnum," + minuteText("d.lastindate") +
                      " AS lastindate," + minuteText("d.lastoutdate") + " AS lastoutdate," + minuteText("d.checkdate") +
                      " AS checkdate,coalesce(s.stockno,'') AS stockno,coalesce(s.name,'') AS name,"
                      "coalesce(d.period,'') AS period"
                : "d.cellno,'' AS c2,'' AS c3,'' AS c4,'' AS c5,'' AS c6,'' AS c7,'' AS c8,'' AS c9,'' AS c10,"
                  "'' AS c11,'' AS c12,'' AS c13";
}

std::int32_t Cls_Total::GetLotAndCellData(bool mode)
{
    return guardedAs("GetLotAndCellData", 0, [&] {
        records::Filters f;
        // Set before lotFilters adds its values, because the item's placeholders come first in the
        // statement.
        f.params = {MatCode, MatType};
        const std::string columns = lotFilters(mode, f);
        // The ORDER BY numbers are positions in the select list, so a change to the columns in
        // lotFilters must be matched in kLotOrder. In the cell list column 1 is the cell; the
        // others are constant.
        return toResultFile("SELECT DISTINCT " + columns + frame::sqlText(kLotsOfItemFrom) +
                                "d.item_code = ? AND d.item_type = ?" + f.sql + " ORDER BY " + (mode ? kLotOrder : "1"),
                            f.params);
    });
}

std::int32_t Cls_Total::lotRowsOfItems(const std::vector<std::string>& codes)
{
    return guardedAs("GetLotAndCellData", 0, [&] {
        // An empty list would produce "IN ()", which PostgreSQL rejects. The answer is 0, and the
        // result file is not written.
        if (codes.empty()) return std::int32_t{0};
        records::Filters f;
        std::string in;
        for (const std::string& code : codes) {
            in += in.empty() ? "?" : ",?";
            // One placeholder per code: three codes give "?,?,?" and three values, placed ahead of
            // those lotFilters adds.
            f.params.push_back(code);
        }
        const std::string columns = lotFilters(true, f);
        // Code and type follow the eleven lot columns as 12 and 13. Sorting by them first keeps an
        // item's lines together, and kLotOrder then puts them in the order that GetLotAndCellData
        // gives for that item.
        return toResultFile("SELECT DISTINCT " + columns + ",d.item_code,d.item_type" +
                                frame::sqlText(kLotsOfItemFrom) + "d.item_code IN (" + in + ")" + f.sql +
                                " ORDER BY 12,13," + kLotOrder,
                            f.params);
    });
}

std::string Cls_Total::GetNullMixNo()
{
    return guardedText("GetNullMixNo", [&] {
        // Built once, since the text depends on neither the values nor the database.
        static const std::string sql = freeSlotOf("?", "?");
        return platform::vb::Trim(firstField(sql, {Stock_No, CellNo}));
    });
}

// An empty starting point adds no condition, so the search begins at the first cell.
std::string Cls_Total::GetNullCellNo()
{
    return GetNullCellNoAfter(std::string());
}

// The bound is compared with the cell number alone, without the warehouse, so continuing after a
// cell makes sense within one chosen warehouse.
std::string Cls_Total::GetNullCellNoAfter(const std::string& after)
{
    return guardedText("GetNullCellNo", [&] {
        records::Filters f;
        f.add(Stock_No, "t.stock_no = ?");
        f.add(CellNo, "t.cellno = ?");
        f.add(after, "t.cellno > ?");
        // Applies when one particular cell is asked about: a cell that a part is assigned to is
        // then refused even if its usage is free. A search across cells does not test this.
        if (!Stock_No.empty() && !CellNo.empty()) f.sql += std::string(" AND ") + frame::sqlText(kNoPartAtCell);
        return platform::vb::Trim(
            firstRow(frame::sqlText(kNullCellNo) + f.sql + " ORDER BY t.stock_no,t.cellno LIMIT 1", f.params));
    });
}

// Gives up to most free cells after the given one, each with its slot, in a single statement. Like
// a search across cells it does not look at assigned parts, and it does not use CellNo. An empty
// optional means that the statement failed, an empty vector that no cell was free.
std::optional<std::vector<Cls_Total::FreeCell>> Cls_Total::GetNullCellsAfter(const std::string& after,
                                                                             std::int32_t most)
{
    std::optional<std::vector<FreeCell>> cells;
    guardedAs("GetNullCellNo", 0, [&] {
        records::Filters f;
        f.add(Stock_No, "t.stock_no = ?");
        f.add(after, "t.cellno > ?");
        // Pushed last because LIMIT ? follows the filters in the text. The limit sits in the inner
        // query, so slots are looked up for the chosen cells alone; the outer ORDER BY is needed
        // because the order of a subquery does not carry over.
        f.params.push_back(frame::SqlValue::integer(most));
        // The cells in the order GetNullCellNoAfter gives them, each with
        // its free slot.
        const std::string sql = "SELECT c.cellno, (" + freeSlotOf("c.stock_no", "c.cellno") + ") FROM (" +
                                frame::sqlText(kNullCellNo) + f.sql +
                                " ORDER BY t.stock_no,t.cellno LIMIT ?) c ORDER BY c.stock_no,c.cellno";
        // Leaves cells without a value, which is how the caller learns of the failure.
        if (toResultFile(sql, f.params) < 0) return 0;
        // Comes before the loop so that a result without lines still gives a vector, if an empty
        // one.
        cells.emplace();
        // The rows are read back from the object's current result file, so a call replaces what an
        // earlier look-up left there.
        for (const std::string& line : frame::QueryResultLines(resultFile_))
            cells->push_back({.cell = platform::vb::Trim(frame::NthField(line, 1, "\t")),
                              .slot = platform::vb::Trim(frame::NthField(line, 2, "\t"))});
        return 0;
    });
    return cells;
}

}  // namespace stock

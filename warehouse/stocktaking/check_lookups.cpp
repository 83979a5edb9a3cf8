// The lot queries and the small look-ups of the stocktaking screens.
#include "check_sql.h"
#include "platform/vb.h"
#include "warehouse/stocktaking/check.h"
#include "wmscore/stockrows/stock_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace stocktaking {
namespace {

using namespace detail;
using frame::SqlValue;

// A NULL flag counts as not deleted. The column carries no alias, so the condition suits
// statements in which one table alone has a deleteflag.
constexpr const char* kNotDeleted = "coalesce(deleteflag, '0') = '0'";
// The full-width colon between a code and its name.
constexpr const char* kColon = "：";

// An unset kind is treated as parts, so an object whose StockType was not filled works on t_item.
bool isParts(const std::string& stockType)
{
    return stockType.empty() || stockType == "0";
}

// The master of a kind of goods: "0" parts, "2" finished, "1" semi-finished.
const Master& masterOfKind(const std::string& stockType)
{
    // The index is not the code: "2" is found at position 1 and "1" at position 2, so reordering
    // kMasters would swap the goods.
    if (stockType == "2") return kMasters[1];
    if (stockType == "1") return kMasters[2];
    return kParts;
}

std::string goodsTable(const std::string& stockType)
{
    return stockType == "2" ? "t_goods" : "t_semigoods";
}

std::string trimmed(std::string t)
{
    // For text of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole text
    // is erased.
    t.erase(t.find_last_not_of(" \t") + 1);
    t.erase(0, std::min(t.find_first_not_of(" \t"), t.size()));
    return t;
}

// Stock rows in the warehouse's picking order: '0' oldest first-in date
// first, '1' newest first, '2' by cell; any other order by lot, so that
// both databases list the same rows alike. NULL dates come last either way.
std::string pickingOrder(const std::string& fifo)
{
    if (fifo == "0") return " ORDER BY firstindate IS NULL, firstindate, lotno, cellno";
    if (fifo == "1") return " ORDER BY firstindate IS NULL, firstindate DESC, lotno, cellno";
    if (fifo == "2") return " ORDER BY cellno, lotno";
    return " ORDER BY lotno, cellno";
}

std::string likePrefix(const std::string& typed)
{
    std::string pattern;
    for (const char c : typed) {
        // Typed wildcards are escaped to stand for themselves: A_1 becomes A\_1%, which does not
        // match AB1. The statement has to say ESCAPE '\'. Empty input gives % alone, which matches
        // whatever code comes first.
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

}  // namespace

std::string Cls_Check::lookup(const char* operation, const std::string& sql, const frame::SqlParams& params)
{
    return guardedText(operation, [&] { return trimmed(firstRow(sql, params)); });
}

std::int32_t Cls_Check::GetAllLotNo()
{
    return guardedAs("GetAllLotNo", 0, [&] {
        // Both halves of the UNION ALL reuse this text, so each needs OrderNo, StockNo and CellNo
        // bound once.
        const std::string lineOf = std::string(" FROM t_check c ") + kParts.join +
                                   " WHERE c.orderno = ? AND c.stock_no = ? AND c.cell_no = ? AND " + kParts.tracked;
        frame::SqlParams p{OrderNo, StockNo, CellNo};
        std::string withLot = "SELECT " + whole("c.realnum") + ", c.indexno, c.lotno, " + kStatus +
                              ", coalesce(c.period, ''), c.stock_no, c.cell_no, coalesce(c.mix_no, '')" + lineOf +
                              " AND coalesce(c.lotno, '') <> ''";
        // Quantity, lot, period and place come from the stock row, the line number and status from
        // the line. The eight columns must stay in step with the first half.
        std::string perStockRow = "SELECT " + whole("d.realnum") + ", c.indexno, d.lotno, " + kStatus +
                                  ", coalesce(d.period, ''), d.stock_no, d.cellno, '1'" + lineOf +
                                  " AND coalesce(c.lotno, '') = ''";
        // The join has to stand before the conditions, so it is put in at the first " WHERE". It
        // links by item alone: stock rows in other warehouses and cells are listed too unless
        // SeachStockNo narrows them.
        perStockRow.insert(perStockRow.find(" WHERE"),
                           " JOIN t_detail d ON d.item_code = c.item_code AND d.item_type = c.item_type");
        frame::SqlParams all = p;
        if (!SeachStockNo.empty()) {
            withLot += " AND c.stock_no = ?";
            all.push_back(SeachStockNo);
        }
        all.insert(all.end(), p.begin(), p.end());
        if (!SeachStockNo.empty()) {
            perStockRow += " AND d.stock_no = ?";
            all.push_back(SeachStockNo);
        }
        return toResultFile(withLot + " UNION ALL " + perStockRow + " ORDER BY 2, 3, 6, 7", all);
    });
}

std::int32_t Cls_Check::GetExsitLotNo()
{
    return guardedAs("GetExsitLotNo", 0, [&] {
        const std::int32_t rows = toResultFile(
            "SELECT lotno, stock_no, cellno FROM t_detail WHERE item_code = ? AND item_type = ? "
            "ORDER BY stock_no, cellno, lotno",
            {Item_Code, Item_Type});
        // A negative result leaves here as well; just an empty list leads on to the item's own
        // warehouse and cell, given with an empty lot to keep three columns.
        if (rows != 0) return rows;
        return toResultFile(
            "SELECT '', coalesce(stock_no, ''), coalesce(cellno, '') FROM t_item WHERE code = ? AND type = ?",
            {Item_Code, Item_Type});
    });
}

std::int32_t Cls_Check::GetLotData()
{
    return guardedAs("GetLotData", 0, [&] {
        records::Filters f;
        f.add(SeachStockNo, "c.stock_no = ?");
        // The number's placeholder stands ahead of the filter text, so its value has to go to the
        // front.
        f.params.insert(f.params.begin(), OrderNo);
        return toResultFile(std::string("SELECT c.indexno, coalesce(c.lotno, ''), ") + whole("c.realnum") +
                                ", coalesce(c.period, ''), c.stock_no, c.cell_no, coalesce(c.mix_no, '') "
                                "FROM t_check c " +
                                kParts.join + " WHERE c.orderno = ? AND " + kParts.tracked + f.sql +
                                " ORDER BY c.indexno, c.lotno",
                            f.params);
    });
}

std::int32_t Cls_Check::GetLotData1()
{
    return guardedAs("GetLotData1", 0, [&] {
        return toResultFile(std::string("SELECT coalesce(c.lotno, ''), ") + whole("c.realnum") +
                                ", coalesce(c.period, ''), c.stock_no, c.cell_no, coalesce(c.mix_no, '') "
                                "FROM t_check c " +
                                kParts.join + " WHERE c.orderno = ? AND c.indexno = ? AND " + kParts.tracked +
                                " ORDER BY c.lotno",
                            {OrderNo, SqlValue::integer(IIndex)});
    });
}

// The picking order of the item's warehouse, and whether it could be read.
static bool pickingOrderOf(const Cls_Check& c,
                           const std::function<std::string(const std::string&, const frame::SqlParams&)>& first,
                           std::string& fifo)
{
    // The appended '|' keeps a found warehouse with an empty flag apart from no row at all: "|"
    // yields an empty fifo and true, "" yields false. For goods any stock row will do, since all
    // those selected are in the same warehouse.
    std::string row =
        isParts(c.StockType)
            ? first(
                  "SELECT coalesce(s.fifoflag, '') || '|' FROM t_item i JOIN t_stock s ON s.stockno = i.stock_no "
                  "WHERE i.code = ? AND i.type = ?",
                  {c.Item_Code, c.Item_Type})
            : first(
                  "SELECT coalesce(s.fifoflag, '') || '|' FROM t_detail d JOIN t_stock s ON s.stockno = d.stock_no "
                  "WHERE d.item_code = ? AND d.stock_no = ? LIMIT 1",
                  {c.Item_Code, c.StockNo});
    if (row.empty()) return false;
    fifo = row.substr(0, row.find('|'));
    return true;
}

// The item's stock rows the lot queries choose from, after the columns.
static std::string itemStockRows(const Cls_Check& c, frame::SqlParams& params)
{
    // Parts are taken from all warehouses, goods from StockNo alone. params is overwritten, so a
    // caller adds its own values after this call, behind the text returned here.
    if (isParts(c.StockType)) {
        params = {c.Item_Code, c.Item_Type};
        return " FROM t_detail WHERE item_code = ? AND item_type = ?";
    }
    params = {c.Item_Code, c.StockNo};
    return " FROM t_detail WHERE item_code = ? AND stock_no = ?";
}

// With exist the answer is the item's stock rows in picking order; otherwise it is the lots on the
// t_output lines of OrderNo, with typeflag '2' if urgent and '0' if not, a NULL typeflag counting
// as '0'.
std::int32_t Cls_Check::GetLotData2(bool exist, bool urgent)
{
    return guardedAs("GetLotData2", 0, [&]() -> std::int32_t {
        std::string fifo;
        const auto first = [this](const std::string& sql, const frame::SqlParams& p) { return firstRow(sql, p); };
        if (!pickingOrderOf(*this, first, fifo)) return 0;
        if (exist) {
            frame::SqlParams p;
            const std::string from = itemStockRows(*this, p);
            // The inner DISTINCT keeps firstindate as a raw column because the picking order may
            // sort by it, while the outer select shows just its text.
            return toResultFile(
                "SELECT lotno, cellno, firstin FROM (SELECT DISTINCT lotno, cellno, firstindate, "
                "coalesce(" +
                    frame::forms().minuteText("firstindate") + ", '') AS firstin" + from + ") x" + pickingOrder(fifo),
                p);
        }
        const std::string item =
            isParts(StockType)
                ? "EXISTS (SELECT 1 FROM t_item i WHERE i.code = o.item_code AND i.type = o.item_type AND "
                  "coalesce(i.trackflag, '') = '1')"
                : "EXISTS (SELECT 1 FROM " + goodsTable(StockType) + " g WHERE g.code = o.item_code)";
        return toResultFile("SELECT o.indexno, o.lotno, " + quantity("o.denotenum") +
                                " FROM t_output o WHERE o.orderno = ? AND coalesce(o.typeflag, '0') = ? AND " + item +
                                " ORDER BY o.indexno, o.lotno",
                            {OrderNo, std::string(urgent ? "2" : "0")});
    });
}

// Finds the place to pick a lot from. With exist the first lot in picking order is used, otherwise
// LotNo; the last query then takes that lot's first stock row in the same order.
std::string Cls_Check::GetLotData3(bool exist, bool urgent)
{
    (void)urgent;  // the stock rows alone answer; the flag stays for callers
    return guardedText("GetLotData3", [&]() -> std::string {
        std::string fifo;
        const auto first = [this](const std::string& sql, const frame::SqlParams& p) { return firstRow(sql, p); };
        if (!pickingOrderOf(*this, first, fifo)) return {};
        frame::SqlParams p;
        const std::string from = itemStockRows(*this, p);
        std::string lot = LotNo;
        if (exist) {
            // The '|' separates a stock row with an empty lot from an item without stock, which
            // ends the call with empty text.
            const std::string row = firstRow("SELECT lotno || '|'" + from + pickingOrder(fifo) + " LIMIT 1", p);
            if (row.empty()) return {};
            lot = row.substr(0, row.find('|'));
        }
        p.push_back(lot);
        return trimmed(
            firstRow("SELECT lotno, stock_no, cellno" + from + " AND lotno = ?" + pickingOrder(fifo) + " LIMIT 1", p));
    });
}

std::int32_t Cls_Check::GetDj()
{
    return guardedAs("GetDj", 0, [&] { return toResultFile("SELECT DISTINCT orderno FROM t_check ORDER BY orderno"); });
}

std::string Cls_Check::GetOrdDate()
{
    return lookup("GetOrdDate",
                  "SELECT coalesce(orderdate, '') FROM t_check WHERE orderno = ? ORDER BY indexno LIMIT 1", {OrderNo});
}

// Returns the next line number, not the highest: 7 gives 8, and a number without lines gives 1. So
// 0 is free to mean failure.
std::int16_t Cls_Check::GetMaxIndex()
{
    return guardedAs<std::int16_t>("GetMaxIndex", 0, [&]() -> std::int16_t {
        // Joins the caller's scope, so that the hold lasts until its insert
        // is committed; without one it guards this read alone. SQLite has
        // only the database's write lock, which the scope claims first.
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        // The lock comes before the read; taken after it, two callers could both read 7 and both
        // answer 8.
        if (const auto lock = stockrows::lockOrder(frame::dialect(), "t_check", OrderNo))
            if (!execute(lock->text, lock->params)) return 0;
        const std::string highest = firstField("SELECT coalesce(max(indexno), 0) FROM t_check WHERE orderno = ?", {OrderNo});
        const double next = std::floor(std::strtod(highest.c_str(), nullptr)) + 1;
        // Checked before the cast: 32767 is still returned, while 32768 does not fit in int16_t.
        if (next > INT16_MAX) throw records::RecordFault("明細番号が 32767 を超えます: " + OrderNo);
        if (!scope.Commit()) return 0;
        return static_cast<std::int16_t>(next);
    });
}

// Counts the confirmed rows of the line; it does not return a quantity.
std::int32_t Cls_Check::GetRealNum()
{
    return guardedAs("GetRealNum", 0, [&]() -> std::int32_t {
        return wholeNumber(firstRow(std::string("SELECT count(*) FROM t_check c WHERE c.orderno = ? AND c.indexno = ? "
                                                "AND ") +
                                        kIsConfirmed,
                                    {OrderNo, SqlValue::integer(IIndex)}));
    });
}

std::string Cls_Check::GetMixNo()
{
    return {};
}

std::int32_t Cls_Check::GetItemData()
{
    return guardedAs("GetItemData", 0,
                     [&] { return toResultFile("SELECT code, type, name FROM t_item ORDER BY code, type"); });
}

std::int32_t Cls_Check::GetItemCode(const std::string& warehouse, const std::string& startCode, bool search)
{
    return guardedAs("GetItemCode", 0, [&] {
        records::Filters f;
        std::string sql;
        if (isParts(StockType)) {
            sql = std::string("SELECT DISTINCT code FROM t_item WHERE ") + kNotDeleted;
            // A choice such as 12：Main is cut to 12. Without a colon find gives npos and the whole
            // text is kept; text that is not numeric sets no warehouse condition.
            const std::string number = warehouse.substr(0, warehouse.find(kColon));
            if (!warehouse.empty() && platform::vb::IsNumeric(number)) f.add(number, "stock_no = ?");
        } else {
            sql = "SELECT DISTINCT code FROM " + goodsTable(StockType) + " WHERE 1 = 1";
            if (StockType == "2")
                f.add(StockNo, "EXISTS (SELECT 1 FROM t_detail d WHERE d.item_code = t_goods.code AND d.stock_no = ?)");
        }
        if (search) f.add(startCode, "code >= ?");
        return toResultFile(sql + f.sql + " ORDER BY code LIMIT 500", f.params);
    });
}

std::int32_t Cls_Check::GetItemType()
{
    return guardedAs("GetItemType", 0, [&] {
        return toResultFile(
            std::string("SELECT DISTINCT type FROM t_item WHERE code = ? AND ") + kNotDeleted + " ORDER BY type",
            {Item_Code});
    });
}

std::string Cls_Check::GetItemName()
{
    return guardedText("GetItemName", [&] {
        std::string rows;
        const std::int32_t n =
            isParts(StockType)
                ? frame::RunSql(connection_,
                                std::string("SELECT name FROM t_item WHERE code = ? AND type = ? AND ") + kNotDeleted,
                                {Item_Code, Item_Type}, rows, frame::kPlainBuffer)
                : frame::RunSql(connection_, "SELECT name FROM " + goodsTable(StockType) + " WHERE code = ?",
                                {Item_Code}, rows, frame::kPlainBuffer);
        if (n < 0) return std::string();
        // The count comes first: one match gives 1：name, none gives 0： with nothing behind it.
        // With several matches the name is that of the first row.
        return std::to_string(n) + kColon + trimmed(rows.substr(0, rows.find('\n')));
    });
}

std::int32_t Cls_Check::GetReasonData()
{
    return guardedAs("GetReasonData", 0, [&] {
        return toResultFile("SELECT code, name FROM t_reason WHERE substr(code, 1, 1) = '3' ORDER BY code");
    });
}

std::string Cls_Check::GetStockData()
{
    return lookup("GetStockData",
                  "SELECT coalesce(stock_no, ''), coalesce(cellno, ''), '1' FROM t_item WHERE code = ? AND type = ?",
                  {Item_Code, Item_Type});
}

std::string Cls_Check::GetTrackFlag()
{
    return lookup("GetTrackFlag", "SELECT coalesce(trackflag, '') FROM t_item WHERE code = ? AND type = ?",
                  {Item_Code, Item_Type});
}

std::int32_t Cls_Check::GetCellNo()
{
    return guardedAs("GetCellNo", 0, [&] {
        return toResultFile("SELECT DISTINCT cellno FROM t_total WHERE stock_no = ? ORDER BY cellno", {StockNo});
    });
}

std::int32_t Cls_Check::GetCellData()
{
    return guardedAs("GetCellData", 0, [&] {
        const bool parts = isParts(StockType);
        const Master& m = masterOfKind(StockType);
        records::Filters f;
        // The fifteen columns follow the first fifteen of the instruction list in GetDatList, with
        // empty text where a stock row has no line data, such as reason, line number and status.
        std::string sql = std::string("SELECT DISTINCT '', d.item_code, d.item_type, m.name, d.lotno, d.stock_no, '") +
                          m.kindText + "', d.cellno, '', '', '', coalesce(d.mixno, ''), '', '', ";
        if (parts) {
            // Parts are listed only if their master has checkflag '1'; goods have no such
            // condition.
            sql +=
                "coalesce(m.trackflag, '') FROM t_detail d JOIN t_item m ON m.code = d.item_code AND "
                "m.type = d.item_type WHERE m.checkflag = '1'";
        } else {
            sql += "? FROM t_detail d JOIN " + goodsTable(StockType) + " m ON m.code = d.item_code WHERE 1 = 1";
            // This placeholder is in the select list, ahead of the filters, so its value must be
            // bound first.
            f.params.push_back(StockCellFlag);
        }
        sql += " AND coalesce(d.item_code, '') <> ''";
        f.add(StockNo, "d.stock_no = ?");
        f.add(SearchCell1, "d.cellno >= ?");
        f.add(SearchCell2, "d.cellno <= ?");
        // Class and department are asked of t_item alone; for goods these two searches have no
        // effect.
        if (parts) {
            f.add(SearchClass, "m.class_code = ?");
            f.add(SearchDept, "m.dept_code = ?");
        }
        f.add(SearchCode1, "m.code >= ?");
        f.add(SearchCode2, "m.code <= ?");
        return toResultFile(sql + f.sql + " ORDER BY 6, 8, 2, 3, 5", f.params);
    });
}

// Completes what was typed, in column 1 to an item code and in column 7 to a reason as code：name,
// with the lowest code that begins with it; other columns get empty text.
std::string Cls_Check::GetCompStr(int column)
{
    return guardedText("GetCompStr", [&]() -> std::string {
        const std::string pattern = likePrefix(CompStr);
        if (column == 1)
            return trimmed(firstRow(std::string("SELECT code FROM t_item WHERE ") + kNotDeleted +
                                        " AND code LIKE ? ESCAPE '\\' ORDER BY code LIMIT 1",
                                    {pattern}));
        // Without coalesce a reason with a NULL name would make the whole joined text NULL.
        if (column == 7)
            return trimmed(firstRow(std::string("SELECT code || '") + kColon +
                                        "' || coalesce(name, '') FROM t_reason WHERE code LIKE ? ESCAPE '\\' "
                                        "ORDER BY code LIMIT 1",
                                    {pattern}));
        return {};
    });
}

// With first the warehouse itself is returned, otherwise the number of rows as text, after the
// rows have gone to the result file. For goods the query just looks StockNo up in t_stock.
std::string Cls_Check::GetDoubleStockNo(bool first)
{
    return guardedText("GetDoubleStockNo", [&]() -> std::string {
        const bool parts = isParts(StockType);
        const std::string sql = parts ? "SELECT coalesce(stock_no, '') FROM t_item WHERE code = ? AND type = ?"
                                      : "SELECT stockno FROM t_stock WHERE stockno = ?";
        const frame::SqlParams p = parts ? frame::SqlParams{Item_Code, Item_Type} : frame::SqlParams{StockNo};
        if (first) return trimmed(firstRow(sql, p));
        return std::to_string(static_cast<std::int16_t>(toResultFile(sql, p)));
    });
}

std::string Cls_Check::GetDoubleCellno(bool first)
{
    return guardedText("GetDoubleCellno", [&]() -> std::string {
        const bool parts = isParts(StockType);
        const std::string sql =
            parts ? "SELECT coalesce(cellno, '') FROM t_item WHERE code = ? AND type = ? AND stock_no = ?"
                  : "SELECT DISTINCT cellno FROM t_detail WHERE item_code = ? AND item_type = ? AND stock_no = ? "
                    "ORDER BY cellno";
        const frame::SqlParams p{Item_Code, Item_Type, StockNo};
        if (first) {
            const std::string cell = trimmed(firstRow(sql, p));
            // A cell A-01 is returned as A-01, a tab and 1; no cell gives empty text without the
            // added column.
            return cell.empty() ? std::string() : cell + "\t1";
        }
        return std::to_string(static_cast<std::int16_t>(toResultFile(sql, p)));
    });
}

// Answers 1 when the item master names this very warehouse and cell. A failed query gives the same
// empty text as no match.
std::string Cls_Check::GetMixNobyStockCell()
{
    return guardedText("GetMixNobyStockCell", [&]() -> std::string {
        return anyRow("SELECT 1 FROM t_item WHERE code = ? AND type = ? AND stock_no = ? AND cellno = ?",
                      {Item_Code, Item_Type, StockNo, CellNo}) == 1
                   ? "1"
                   : "";
    });
}

}  // namespace stocktaking

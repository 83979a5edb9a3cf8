// The lists of Cls_FactLack: goods-out lines shipped short, items whose open
// demand exceeds their stock, the open lines of one item, the allocation
// list by order with its rows, and the clearing of allocations before a
// recalculation. Every list goes into the query result file.
#include "warehouse/goodsout/fact_lack.h"

#include "warehouse/frame/program.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <array>

namespace goodsout {
namespace {

using frame::DialectSql;

// A goods kind of the lines: its master joined on the line's item, the
// kind's word in the lists, and where a stock-short item's warehouse and
// cell come from (the part's default place, or the goods-out line's).
struct GoodsKind {
    const char* master;
    const char* word;
    const char* stockNo;
    const char* cellNo;
};
constexpr std::array<GoodsKind, 3> kKinds{{
    {"t_item m ON m.code = o.item_code AND m.type = o.item_type", "部品", "m.stock_no", "m.cellno"},
    {"t_semigoods m ON m.code = o.item_code", "半製品", "o.stock_no", "o.cell_no"},
    {"t_goods m ON m.code = o.item_code", "製品", "o.stock_no", "o.cell_no"},
}};

// The line's result day as "yyyy-mm-dd".
const DialectSql kResultDay{"to_char(o.realdate, 'YYYY-MM-DD')", "substr(o.realdate, 1, 10)"};

void replaceAll(std::string& text, std::string_view name, const std::string& value)
{
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
}

std::string ofKind(std::string text, const GoodsKind& kind)
{
    replaceAll(text, "{master}", kind.master);
    replaceAll(text, "{word}", kind.word);
    replaceAll(text, "{stock}", kind.stockNo);
    replaceAll(text, "{cell}", kind.cellNo);
    return text;
}

// Quantities of the lists with the parts' decimals, in one form on both
// databases (with none, the whole number, the fraction cut off).
std::string quantity(std::string_view expression)
{
    return frame::forms().numberText(expression, std::clamp<int>(values::QtyDecimals(values::kPartsQty), 0, 3));
}

const char* const kShippedShort =
    "SELECT '' AS mark, '' AS blank, o.orderno, {day} AS realdate, o.item_code, o.item_type, m.name, s.name AS "
    "stock_name, o.stock_no, '{word}' AS kind, o.cell_no, {denote} AS denotenum, {real} AS realnum, {short} AS "
    "lacknum, o.lotno, '' AS tail FROM t_output o JOIN {master} LEFT JOIN t_stock s ON s.stockno = o.stock_no "
    "WHERE o.status >= '3' AND o.realnum < o.denotenum AND m.name IS NOT NULL";
// Demand and stock are summed per item (code and type): a code held under
// two types is two items. The sums are compared at the columns' scale, so
// that the file database's float sums compare as the server's exact ones.
const char* const kStockShort =
    "SELECT '+' AS mark, '' AS blank, count(*) AS lines, '1' AS one, o.item_code, o.item_type, m.name, s.name AS "
    "stock_name, {stock} AS stock_no, '{word}' AS kind, {cell} AS cell_no, {demand} AS denotenum, {stock_q} AS "
    "realnum, {short} AS lacknum, '' AS lotno, '' AS tail FROM t_output o JOIN {master} JOIN (SELECT item_code, "
    "item_type, sum(denotenum) AS q FROM t_output WHERE status < '3' GROUP BY item_code, item_type) dem ON "
    "dem.item_code = o.item_code AND dem.item_type = o.item_type LEFT JOIN (SELECT item_code, item_type, "
    "sum(realnum) AS q FROM t_detail GROUP BY item_code, item_type) st ON st.item_code = o.item_code AND "
    "st.item_type = o.item_type LEFT JOIN t_stock s ON s.stockno = {stock} WHERE m.name IS NOT NULL AND "
    "round(dem.q, 3) > round(coalesce(st.q, 0), 3)";
const char* const kStockShortGroups =
    " GROUP BY o.item_code, o.item_type, dem.q, st.q, m.name, {stock}, {cell}, s.name";

const DialectSql kOpenLinesOfItem = frame::same(
    "SELECT orderno, N(denotenum) AS denotenum FROM t_output WHERE item_code = ? AND item_type = ? AND status < '3' "
    "ORDER BY "
    "item_code, orderno, indexno");
const DialectSql kAllocatedOrders = frame::same(
    "SELECT '+' AS mark, orderno, '' AS item_code, '' AS item_type, '' AS name, '' AS lotno, '' AS stock_no, '' "
    "AS stock_name, '' AS cell_no, '' AS orderdate, '' AS realdate, '' AS denotenum, '' AS realnum, '' AS lacknum, "
    "'' AS status, '' AS statusT, '' AS indexno, '' AS subindexno FROM t_lack WHERE subindexno = 0");
const DialectSql kAllocationRows = frame::same(
    "SELECT l.lotno, l.stock_no, s.name AS stock_name, l.cell_no, N(l.realnum) AS realnum, N(l.denotenum) AS "
    "denotenum, N(l.lacknum) AS lacknum, l.item_code, "
    "l.item_type, coalesce(m.name, '') AS name, l.realdate FROM t_lack l LEFT JOIN t_stock s ON s.stockno = "
    "l.stock_no LEFT JOIN t_item m ON m.code = l.item_code AND m.type = l.item_type WHERE l.subindexno > 0");
const DialectSql kDeleteAllocationRows = frame::same("DELETE FROM t_lack WHERE subindexno > 0");
const DialectSql kOpenOrderLines = frame::same("UPDATE t_lack SET status = '0' WHERE 1 = 1");

// The order and date ranges of the allocation lists: t_lack's realdate is
// the "yyyy/mm/dd" text of its last allocation, compared as text with the
// caller's dates.
records::Filters allocationRanges(const Cls_FactLack& f, const char* alias)
{
    const std::string a = alias;
    records::Filters filters;
    filters.add(f.OrderNoBegin, a + "orderno >= ?");
    filters.add(f.OrderNoEnd, a + "orderno <= ?");
    filters.add(f.RealDateBegin, a + "realdate >= ?");
    // A line not allocated yet has no day, which is no day within a range.
    filters.add(f.RealDateEnd, a + "realdate <= ? AND " + a + "realdate <> ''");
    return filters;
}

}  // namespace

std::int32_t Cls_FactLack::GetDatList(std::int16_t& ListType)
{
    return guardedAs<std::int32_t>("GetDatList", 0, [&]() -> std::int32_t {
        const bool shipped = ListType == -1;
        // Both lists take the order range; the shipped-short lines the
        // result day, the stock-short items the order day, each a whole day.
        records::Filters ranges;
        ranges.add(OrderNoBegin, "o.orderno >= ?");
        ranges.add(OrderNoEnd, "o.orderno <= ?");
        const std::string dated = shipped ? "o.realdate" : "o.orderdate";
        ranges.addDay(RealDateBegin, frame::forms().dayAtLeast(dated));
        ranges.addDay(RealDateEnd, frame::forms().dayAtMost(dated));
        std::string sql;
        frame::SqlParams params;
        for (const GoodsKind& kind : kKinds) {
            if (!sql.empty()) sql += " UNION ";
            std::string part = ofKind(shipped ? kShippedShort : kStockShort, kind) + ranges.sql;
            if (!shipped) part += ofKind(kStockShortGroups, kind);
            sql += part;
            params.insert(params.end(), ranges.params.begin(), ranges.params.end());
        }
        replaceAll(sql, "{day}", frame::sqlText(kResultDay));
        replaceAll(sql, "{denote}", quantity("o.denotenum"));
        replaceAll(sql, "{real}", quantity("o.realnum"));
        replaceAll(sql, "{demand}", quantity("dem.q"));
        replaceAll(sql, "{stock_q}", quantity("coalesce(st.q, 0)"));
        replaceAll(sql, "{short}", quantity(shipped ? "o.denotenum - o.realnum" : "dem.q - coalesce(st.q, 0)"));
        sql += shipped ? " ORDER BY 3, 5, 6, 9, 11, 15" : " ORDER BY 5, 6, 9, 11";
        return toResultFile(sql, params);
    });
}

std::int32_t Cls_FactLack::GetOrderData()
{
    return guardedAs<std::int32_t>("GetOrderData", 0, [&]() -> std::int32_t {
        return toResultFile(frame::forms().expand(frame::sqlText(kOpenLinesOfItem)), {ItemCode, itemtype});
    });
}

std::int32_t Cls_FactLack::GetAllowanceDatList()
{
    return guardedAs<std::int32_t>("GetAllowanceDatList", 0, [&]() -> std::int32_t {
        records::Filters filters = allocationRanges(*this, "");
        filters.add(ItemCode, frame::forms().contains("item_code"));
        return toResultFile(
            std::string(frame::sqlText(kAllocatedOrders)) + filters.sql + " GROUP BY orderno ORDER BY orderno",
            filters.params);
    });
}

std::int32_t Cls_FactLack::allowanceRows(bool withItem)
{
    records::Filters filters;
    filters.add(OrderNo, "l.orderno = ?");
    if (withItem) filters.add(ItemCode, frame::forms().contains("l.item_code"));
    return toResultFile(frame::forms().expand(frame::sqlText(kAllocationRows)) + filters.sql +
                            " ORDER BY l.item_code, l.lacknum, l.indexno, l.subindexno",
                        filters.params);
}

std::int32_t Cls_FactLack::GetAllowanceData()
{
    return guardedAs<std::int32_t>("GetAllowanceData", 0, [&] { return allowanceRows(true); });
}

std::int32_t Cls_FactLack::GetAllowancePrtData()
{
    return guardedAs<std::int32_t>("GetAllowancePrtData", 0, [&] { return allowanceRows(false); });
}

std::int32_t Cls_FactLack::AllowanceClearByOrderno(std::string&)
{
    return guardedAs<std::int32_t>("AllowanceClearByOrderno", 0, [&]() -> std::int32_t {
        // The rows go and their order lines open together, or neither: an
        // order line left allocated without its rows would never be
        // allocated again.
        const records::Filters filters = allocationRanges(*this, "");
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        execute(std::string(frame::sqlText(kDeleteAllocationRows)) + filters.sql, filters.params);
        execute(std::string(frame::sqlText(kOpenOrderLines)) + filters.sql, filters.params);
        return scope.Commit() ? 1 : records::kFailed;
    });
}

std::int32_t Cls_FactLack::AllowanceRecalculate()
{
    return guarded("AllowanceRecalculate", [&]() -> std::int32_t {
        // Both steps join this scope: a run that fails after the clearing
        // takes the clearing back with it.
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        std::string unused;
        if (AllowanceClearByOrderno(unused) != 1) return records::kFailed;
        std::int16_t mode = kShortageAllocation;
        if (AllowanceMake(mode) < 0) return records::kFailed;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

}  // namespace goodsout

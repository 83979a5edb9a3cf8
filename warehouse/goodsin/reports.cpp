// The goods-in reports: the daily work report of a warehouse, the daily
// line list, the progress counts per order and the instruction summary by
// warehouse. Screens and prints read them by column position, so each
// layout is a table stated once.
#include "warehouse/goodsin/input.h"

#include "warehouse/frame/program.h"

#include <span>

namespace goodsin {
namespace {

// One report column: its name and its value (forms as SqlForms::expand reads them).
struct ReportColumn {
    const char* name;
    const char* value;
};

// The daily report of received lots and the daily line list; c is the
// lot's stock row or the line's cell row.
constexpr ReportColumn kDailyColumns[] = {
    {"orderno", "a.orderno"},
    {"item_code", "a.item_code"},
    {"item_type", "a.item_type"},
    {"name", "b.name"},
    {"realnum", "N(a.realnum)"},
    {"denotenum", "N(a.denotenum)"},
    {"difference", "N(a.realnum - a.denotenum)"},
    {"stocknum", "N(c.realnum)"},
    {"orderdate", "K(a.orderdate)"},
    {"supply_name", "d.name"},
    {"reason_name", "e.name"},
    {"groupno", "a.groupno"},
    {"cell_no", "a.cell_no"},
    {"lotno", "a.lotno"},
    {"memo1", "a.memo1"},
    {"memo2", "a.memo2"},
    {"memo3", "a.memo3"},
    {"memo4", "a.memo4"},
    {"stock_no", "a.stock_no"},
};
static_assert(std::size(kDailyColumns) == 19);

// Finished means status 3 and above, open below it: the counts of one
// order always add up.
#define WMS_FINISHED "sum(CASE WHEN a.status >= '3' THEN 1 ELSE 0 END)"
#define WMS_INSPECTED "sum(CASE WHEN a.status = '5' THEN 1 ELSE 0 END)"
constexpr ReportColumn kCounts[] = {
    {"count1", "count(*)"},
    {"count2", WMS_FINISHED},
    {"count3", "sum(CASE WHEN a.status < '3' THEN 1 ELSE 0 END)"},
    {"count4", "sum(CASE WHEN a.realnum < a.denotenum AND a.status >= '3' THEN 1 ELSE 0 END)"},
    {"result", "P(" WMS_FINISHED ")"},
};
// The monitor's per warehouse (b t_stock) or supplier (b t_supply).
constexpr ReportColumn kMonitorByStock[] = {{"orderno", "a.orderno"}, {"stock_name", "b.name"}, {"supply_name", "'0'"}};
constexpr ReportColumn kMonitorBySupply[] = {
    {"orderno", "a.orderno"}, {"stock_name", "'0'"}, {"supply_name", "b.name"}};
constexpr ReportColumn kInspected[] = {{"cont5", WMS_INSPECTED}, {"result2", "P(" WMS_INSPECTED ")"}};
constexpr ReportColumn kSummaryHead[] = {{"orderno", "a.orderno"}};
#undef WMS_FINISHED
#undef WMS_INSPECTED

// The instruction summary counts this many warehouses by name.
constexpr int kSummaryStocks = 10;

std::string columnsOf(std::initializer_list<std::span<const ReportColumn>> parts)
{
    std::string out;
    for (std::span<const ReportColumn> part : parts)
        for (const ReportColumn& c : part)
            out += (out.empty() ? "" : ", ") + frame::forms().expand(c.value) + " AS " + c.name;
    return out;
}

const char* kindOf(std::int16_t kind)
{
    return kind == 0 ? goodslines::kPlannedLine : goodslines::kUrgentLine;
}

std::string today(const std::string& column)
{
    return frame::forms().sameDay(column, "?");
}

constexpr const char* kDailyJoins =
    " LEFT JOIN t_item b ON b.code = a.item_code AND b.type = a.item_type"
    " LEFT JOIN t_supply d ON d.code = a.supply_code LEFT JOIN t_reason e ON e.code = a.reason_code";

}  // namespace

std::int32_t Cls_Input::GetIDayRepo()
{
    return guardedAs<std::int32_t>("GetIDayRepo", 0, [&] {
        const std::string sql = "SELECT " + columnsOf({kDailyColumns}) + " FROM t_input_detail a" + kDailyJoins +
                                " LEFT JOIN t_detail c ON c.item_code = a.item_code AND c.item_type = a.item_type "
                                "AND c.stock_no = a.stock_no AND c.cellno = a.cell_no AND c.lotno = a.lotno "
                                "WHERE a.stock_no = ? AND " +
                                today("a.realdate") + " ORDER BY a.orderno, a.indexno, a.subindex";
        return toResultFile(sql, {StockNo, frame::SqlValue::timestamp(frame::NowText())});
    });
}

std::int32_t Cls_Input::GetInputRepo(std::int16_t kind)
{
    return guardedAs<std::int32_t>("GetInputRepo", 0, [&] {
        const std::string sql = "SELECT " + columnsOf({kDailyColumns}) + " FROM t_input a" + kDailyJoins +
                                " LEFT JOIN t_total c ON c.item_code = a.item_code AND c.item_type = a.item_type "
                                "AND c.stock_no = a.stock_no AND c.cellno = a.cell_no AND c.mixno = a.mix_no "
                                "WHERE a.typeflag = ? AND " +
                                today("a.realdate") + " ORDER BY a.orderno, a.indexno, a.lotno";
        return toResultFile(sql, {kindOf(kind), frame::SqlValue::timestamp(frame::NowText())});
    });
}

std::int32_t Cls_Input::GetIDayNumRepo(std::int16_t kind, bool MoniterFlg, bool IsStock)
{
    return guardedAs<std::int32_t>("GetIDayNumRepo", 0, [&] {
        if (!MoniterFlg)
            return toResultFile("SELECT " + columnsOf({kSummaryHead, kCounts}) +
                                " FROM t_input a GROUP BY a.orderno ORDER BY a.orderno");
        records::Filters f;
        f.params.push_back(kindOf(kind));
        f.add(StartOrderNo, "a.orderno >= ?");
        f.add(EndOrderNo, "a.orderno <= ?");
        f.add(StartStockNo, "a.stock_no >= ?");
        f.add(EndStockNo, "a.stock_no <= ?");
        f.add(StartSupplyCode, "a.supply_code >= ?");
        f.add(EndSupplyCode, "a.supply_code <= ?");
        const std::string sql =
            "SELECT " + columnsOf({IsStock ? kMonitorByStock : kMonitorBySupply, kCounts, kInspected}) +
            " FROM t_input a " +
            (IsStock ? "LEFT JOIN t_stock b ON b.stockno = a.stock_no"
                     : "LEFT JOIN t_supply b ON b.code = a.supply_code") +
            " WHERE a.typeflag = ?" + f.sql + " GROUP BY a.orderno, b.name ORDER BY a.orderno, b.name";
        return toResultFile(sql, f.params);
    });
}

std::int16_t Cls_Input::GetPrintStockNo()
{
    return static_cast<std::int16_t>(toResultFile("SELECT stockno FROM t_stock ORDER BY stockno"));
}

std::int32_t Cls_Input::GetPrintListForIplan()
{
    // The k-th warehouse in number order, or the empty number when there
    // are fewer: its column then counts the lines without a warehouse.
    std::string sql = "SELECT a.orderno";
    for (int k = 1; k <= kSummaryStocks; ++k)
        sql +=
            ", sum(CASE WHEN a.stock_no = coalesce((SELECT s.stockno FROM t_stock s ORDER BY s.stockno LIMIT 1 "
            "OFFSET " +
            std::to_string(k - 1) + "), '') THEN 1 ELSE 0 END) AS what" + std::to_string(k);
    sql += ", count(*) AS whatALL FROM t_input a GROUP BY a.orderno ORDER BY a.orderno";
    return toResultFile(sql);
}

}  // namespace goodsin

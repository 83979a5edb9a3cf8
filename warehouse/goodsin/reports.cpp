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

std::string columnsOf(std::span<const ReportColumn> part)
{
    std::string out;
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
        const std::string sql = "SELECT " + columnsOf(kDailyColumns) + " FROM t_input_detail a" + kDailyJoins +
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
        const std::string sql = "SELECT " + columnsOf(kDailyColumns) + " FROM t_input a" + kDailyJoins +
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
        // The day report counts every line of every order.
        return progressCounts(MoniterFlg ? kindOf(kind) : nullptr, IsStock,
                              {StartOrderNo, EndOrderNo, StartStockNo, EndStockNo, StartSupplyCode, EndSupplyCode});
    });
}

std::int16_t Cls_Input::GetPrintStockNo()
{
    return printStockNumbers();
}

std::int32_t Cls_Input::GetPrintListForIplan()
{
    return warehouseSummary(false);
}

}  // namespace goodsin

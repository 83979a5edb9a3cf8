// The goods-out day reports and progress counts. Prints read them by
// column position, so the day report's layout is a table stated once.
// Today is the database's calendar day of the program's clock on both
// databases; the day report of one warehouse reports its issued lots on
// both (the lines would give one row per line instead of one per lot
// actually taken), with the totals of the same table.
#include "warehouse/goodsout/output.h"

#include "warehouse/frame/program.h"

namespace goodsout {
namespace {

struct ReportColumn {
    const char* name;
    const char* value;
};

// c is the per-location total over the report's source table; the total
// is a whole number with the fraction cut off.
constexpr ReportColumn kDayColumns[] = {
    {"cell_no", "a.cell_no"},
    {"item_code", "a.item_code"},
    {"item_type", "a.item_type"},
    {"name", "coalesce(b.name, '')"},
    {"realnum", "N(a.realnum)"},
    {"denotenum", "N(a.denotenum)"},
    {"difference", "N(a.realnum - a.denotenum)"},
    {"total", "{whole}"},
    {"orderno", "a.orderno"},
    {"orderdate", "K(a.orderdate)"},
    {"memo1", "a.memo1"},
    {"memo2", "a.memo2"},
    {"memo3", "a.memo3"},
    {"memo4", "a.memo4"},
    {"stock_no", "a.stock_no"},
    {"dest_name", "d.name"},
};
static_assert(std::size(kDayColumns) == 16);

// The report rows of table (t_output or t_output_detail) with result date
// today; conditions and the order follow.
std::string dayReport(const std::string& table)
{
    std::string columns;
    for (const ReportColumn& c : kDayColumns) {
        std::string v = c.value == std::string_view("{whole}") ? frame::forms().numberText("c.total", 0) : c.value;
        columns += (columns.empty() ? "" : ", ") + frame::forms().expand(v) + " AS " + c.name;
    }
    return "SELECT " + columns + " FROM " + table +
           " a LEFT JOIN t_item b ON b.code = a.item_code AND b.type = a.item_type LEFT JOIN (SELECT stock_no, "
           "cell_no, item_code, item_type, sum(realnum) AS total FROM " +
           table +
           " GROUP BY stock_no, cell_no, item_code, item_type) c ON c.stock_no = a.stock_no AND c.cell_no = a.cell_no "
           "AND c.item_code = a.item_code AND c.item_type = a.item_type LEFT JOIN t_dest d ON d.code = a.dest_code "
           "WHERE " +
           frame::forms().sameDay("a.realdate", "?");
}

frame::SqlValue now()
{
    return frame::SqlValue::timestamp(frame::NowText());
}

const char* kindOf(bool urgent)
{
    return urgent ? goodslines::kUrgentLine : goodslines::kPlannedLine;
}

}  // namespace

std::int32_t Cls_Output::GetOutputRepo(bool TypeFlag)
{
    return guardedAs<std::int32_t>("GetOutputRepo", 0, [&] {
        return toResultFile(dayReport("t_output") + " AND a.typeflag = ? ORDER BY a.orderno, a.indexno, a.lotno",
                            {now(), kindOf(TypeFlag)});
    });
}

std::int32_t Cls_Output::GetODayRepo(bool IncludingAllDestCode)
{
    return guardedAs<std::int32_t>("GetODayRepo", 0, [&] {
        std::string sql = dayReport("t_output_detail") + " AND a.stock_no = ?";
        frame::SqlParams p{now(), StockNo};
        if (!IncludingAllDestCode) {
            sql += " AND a.dest_code = ?";
            p.push_back(Dest_Code);
        }
        return toResultFile(sql + " ORDER BY a.orderno, a.indexno, a.subindex", p);
    });
}

std::int32_t Cls_Output::GetODayNumRepo(bool TypeFlag, bool MoniterFlg, bool IsStock)
{
    return guardedAs<std::int32_t>("GetODayNumRepo", 0, [&] {
        // The day report counts every line of every order.
        return progressCounts(MoniterFlg ? kindOf(TypeFlag) : nullptr, IsStock,
                              {StartOrderNo, EndOrderNo, StartStockNo, EndStockNo, StartDestCode, EndDestCode});
    });
}

std::int16_t Cls_Output::GetPrintStockNo()
{
    return printStockNumbers();
}

std::int32_t Cls_Output::GetPrintListForOplan()
{
    return warehouseSummary(true);
}

}  // namespace goodsout

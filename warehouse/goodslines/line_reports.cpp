// The progress counts per order and the instruction summary by warehouse,
// the same on both sides: each counts the rows of the side's line table.
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/goods_line.h"

#include <initializer_list>
#include <span>

namespace goodslines {
namespace {

// One report column: its name and its value (forms as SqlForms::expand reads them).
struct CountColumn {
    const char* name;
    const char* value;
};

// Finished means status 3 and above, open below it: the counts of one
// order always add up.
#define WMS_FINISHED "sum(CASE WHEN a.status >= '3' THEN 1 ELSE 0 END)"
#define WMS_INSPECTED "sum(CASE WHEN a.status = '5' THEN 1 ELSE 0 END)"
constexpr CountColumn kCounts[] = {
    {"count1", "count(*)"},
    {"count2", WMS_FINISHED},
    {"count3", "sum(CASE WHEN a.status < '3' THEN 1 ELSE 0 END)"},
    {"count4", "sum(CASE WHEN a.realnum < a.denotenum AND a.status >= '3' THEN 1 ELSE 0 END)"},
    {"result", "P(" WMS_FINISHED ")"},
};
// The monitor's per warehouse (b t_stock) or partner (b the partners).
constexpr CountColumn kMonitorByStock[] = {{"orderno", "a.orderno"}, {"stock_name", "b.name"}, {"{partner}", "'0'"}};
constexpr CountColumn kMonitorByPartner[] = {{"orderno", "a.orderno"}, {"stock_name", "'0'"}, {"{partner}", "b.name"}};
constexpr CountColumn kInspected[] = {{"cont5", WMS_INSPECTED}, {"result2", "P(" WMS_INSPECTED ")"}};
constexpr CountColumn kSummaryHead[] = {{"orderno", "a.orderno"}};
#undef WMS_FINISHED
#undef WMS_INSPECTED

// The instruction summary counts this many warehouses by name.
constexpr int kSummaryStocks = 10;

std::string columnsOf(std::initializer_list<std::span<const CountColumn>> parts, const char* partnerName)
{
    std::string out;
    for (std::span<const CountColumn> part : parts)
        for (const CountColumn& c : part)
            out += (out.empty() ? "" : ", ") + frame::forms().expand(c.value) + " AS " +
                   (std::string_view(c.name) == "{partner}" ? partnerName : c.name);
    return out;
}

}  // namespace

std::int32_t GoodsLine::progressCounts(const char* kind, bool IsStock, const ProgressRanges& r) const
{
    const std::string lines = side_.lines;
    if (!kind)
        return toResultFile("SELECT " + columnsOf({kSummaryHead, kCounts}, side_.partnerName) + " FROM " + lines +
                            " a GROUP BY a.orderno ORDER BY a.orderno");
    records::Filters ranges;
    ranges.params.push_back(kind);
    ranges.add(r.startOrder, "a.orderno >= ?");
    ranges.add(r.endOrder, "a.orderno <= ?");
    ranges.add(r.startStock, "a.stock_no >= ?");
    ranges.add(r.endStock, "a.stock_no <= ?");
    ranges.add(r.startPartner, "a." + std::string(side_.partner) + " >= ?");
    ranges.add(r.endPartner, "a." + std::string(side_.partner) + " <= ?");
    const std::string joined = IsStock
                                   ? std::string("LEFT JOIN t_stock b ON b.stockno = a.stock_no")
                                   : "LEFT JOIN " + std::string(side_.partners) + " b ON b.code = a." + side_.partner;
    const std::string sql =
        "SELECT " + columnsOf({IsStock ? kMonitorByStock : kMonitorByPartner, kCounts, kInspected}, side_.partnerName) +
        " FROM " + lines + " a " + joined + " WHERE a.typeflag = ?" + ranges.sql +
        " GROUP BY a.orderno, b.name ORDER BY a.orderno, b.name";
    return toResultFile(sql, ranges.params);
}

std::int16_t GoodsLine::printStockNumbers() const
{
    return static_cast<std::int16_t>(toResultFile("SELECT stockno FROM t_stock ORDER BY stockno"));
}

std::int32_t GoodsLine::warehouseSummary(bool withPlannedLine) const
{
    // The k-th warehouse in number order, or the empty number when there
    // are fewer: its column then counts the lines without a warehouse.
    std::string sql = "SELECT a.orderno";
    for (int k = 1; k <= kSummaryStocks; ++k)
        sql +=
            ", sum(CASE WHEN a.stock_no = coalesce((SELECT s.stockno FROM t_stock s ORDER BY s.stockno LIMIT 1 "
            "OFFSET " +
            std::to_string(k - 1) + "), '') THEN 1 ELSE 0 END) AS what" + std::to_string(k);
    sql += ", count(*) AS whatALL FROM " + std::string(side_.lines) + " a GROUP BY a.orderno";
    // An order of urgent lines alone is no instruction: it stays out.
    if (withPlannedLine) sql += " HAVING sum(CASE WHEN a.typeflag <> '2' THEN 1 ELSE 0 END) > 0";
    return toResultFile(sql + " ORDER BY a.orderno");
}

}  // namespace goodslines

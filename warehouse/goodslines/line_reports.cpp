// The progress counts per order and the instruction summary by warehouse,
// the same on both sides: each counts the rows of the side's line table.
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/goods_line.h"

#include <string>

namespace goodslines {
namespace {

// One count of a group's lines: its column and the lines it counts (all
// when the condition is empty). Finished means status 3 and above, open
// below it: the counts of one order always add up.
struct LineCount {
    const char* name;
    const char* where;
};
constexpr LineCount kCounts[] = {
    {"count1", ""},
    {"count2", "a.status >= '3'"},
    {"count3", "a.status < '3'"},
    {"count4", "a.realnum < a.denotenum AND a.status >= '3'"},
};
constexpr LineCount kInspected = {"cont5", "a.status = '5'"};
// Each share is of the group's lines, kCounts[0].
constexpr const char* kFinishedShare = "result";
constexpr const char* kInspectedShare = "result2";

// How a level of the statement writes a count: over the lines themselves,
// or as the sum of the counts of a grouped level below (c).
using CountForm = std::string (*)(const LineCount&);

// The file database counts through FILTER, which spares it a CASE per line;
// the server measured no faster with it and keeps the CASE.
std::string countedLines(const LineCount& c)
{
    if (!*c.where) return "count(*)";
    const std::string w(c.where);
    return frame::forms().server() ? "sum(CASE WHEN " + w + " THEN 1 ELSE 0 END)" : "count(*) FILTER (WHERE " + w + ")";
}

std::string groupCount(const LineCount& c)
{
    return countedLines(c) + " AS " + c.name;
}

std::string summedCounts(const LineCount& c)
{
    return "sum(c." + std::string(c.name) + ")";
}

// The report's count columns from kCounts on: the counts, the finished
// share and, for the monitor, the inspected count and its share.
std::string countColumns(CountForm form, bool inspected)
{
    std::string out;
    for (const LineCount& c : kCounts) out += ", " + form(c) + " AS " + c.name;
    const std::string all = form(kCounts[0]);
    out += ", " + frame::forms().percentText(form(kCounts[1]), all) + " AS " + kFinishedShare;
    if (inspected)
        out += ", " + form(kInspected) + " AS " + kInspected.name + ", " +
               frame::forms().percentText(form(kInspected), all) + " AS " + kInspectedShare;
    return out;
}

// The instruction summary counts this many warehouses by name.
constexpr int kSummaryStocks = 10;

}  // namespace

std::int32_t GoodsLine::progressCounts(const char* kind, bool IsStock, const ProgressRanges& r) const
{
    const std::string lines = side_.lines;
    if (!kind)
        return toResultFile("SELECT a.orderno AS orderno" + countColumns(countedLines, false) + " FROM " + lines +
                            " a GROUP BY a.orderno ORDER BY a.orderno");
    records::Filters ranges;
    ranges.params.push_back(kind);
    ranges.add(r.startOrder, "a.orderno >= ?");
    ranges.add(r.endOrder, "a.orderno <= ?");
    ranges.add(r.startStock, "a.stock_no >= ?");
    ranges.add(r.endStock, "a.stock_no <= ?");
    ranges.add(r.startPartner, "a." + std::string(side_.partner) + " >= ?");
    ranges.add(r.endPartner, "a." + std::string(side_.partner) + " <= ?");
    // The report's two name columns, of t_stock or the partners' master as b.
    const std::string key = IsStock ? "stock_no" : side_.partner;
    const std::string named =
        std::string(IsStock ? "b.name AS stock_name, '0' AS " : "'0' AS stock_name, b.name AS ") + side_.partnerName;
    const std::string master = IsStock ? "t_stock b ON b.stockno = " : side_.partners + std::string(" b ON b.code = ");
    const auto names = [&](const char* alias) { return " LEFT JOIN " + master + alias + "." + key; };
    const std::string where = " WHERE a.typeflag = ?" + ranges.sql;
    std::string sql;
    if (frame::forms().server()) {
        // The server hashes the lines once by order and name.
        sql = "SELECT a.orderno AS orderno, " + named + countColumns(countedLines, true) + " FROM " + lines + " a" +
              names("a") + where + " GROUP BY a.orderno, b.name ORDER BY a.orderno, b.name";
    } else {
        // The file database counts the lines per order and code in the
        // order of its index, and joins the names to those few rows; codes
        // of one name, and those the master does not know, then share the
        // name's row.
        std::string grouped = "SELECT a.orderno, a." + key + " AS " + key;
        for (const LineCount& c : kCounts) grouped += ", " + groupCount(c);
        grouped += ", " + groupCount(kInspected) + " FROM " + lines + " a" + where + " GROUP BY a.orderno, a." + key;
        sql = "SELECT c.orderno AS orderno, " + named + countColumns(summedCounts, true) + " FROM (" + grouped + ") c" +
              names("c") + " GROUP BY c.orderno, b.name ORDER BY c.orderno, b.name";
    }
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

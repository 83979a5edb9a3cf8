/*
 * Reads t_output for the slip labels: List writes grouped open lines to the query result file,
 * while Memos returns a single line's memos directly.
 */
#include "slip_labels.h"

#include "warehouse/frame/database.h"

namespace goodsout {

namespace {

// Ends inside the WHERE clause, so that List can append its order condition before the grouping.
constexpr const char* kGroupsFrom =
    "SELECT count(*), a.orderno, a.dest_code, coalesce(d.name, ''), D(a.orderdate) FROM t_output a "
    "LEFT JOIN t_dest d ON d.code = a.dest_code WHERE a.status < '3' AND a.stock_no IN "
    "(SELECT s.stockno FROM t_stock s WHERE s.outmode = ?)";
constexpr const char* kGroupsBy =
    " GROUP BY a.orderno, a.dest_code, d.name, a.orderdate ORDER BY a.orderno, a.dest_code, a.orderdate";
// The date is compared in its D() form, as List puts it out, so orderDate must have that form.
constexpr const char* kMemos =
    "SELECT memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8 FROM t_output "
    "WHERE orderno = ? AND D(orderdate) = ? ORDER BY indexno, lotno";

}  // namespace

SlipLabelRows::SlipLabelRows() : RecordBase("Cls_Output") {}

std::int32_t SlipLabelRows::List(const std::string& orderNo) const
{
    // The outmode value goes in before the order number, because values bind to the question marks
    // in text order.
    return guarded("GetSlipLabels", [&] {
        records::Filters where;
        where.params.push_back("0");  // loose picking
        where.add(orderNo, "a.orderno = ?");
        return toResultFile(frame::forms().expand(kGroupsFrom + where.sql + kGroupsBy), where.params);
    });
}

std::string SlipLabelRows::Memos(const std::string& orderNo, const std::string& orderDate) const
{
    return guardedText("GetSlipMemos", [&] { return firstRow(frame::forms().expand(kMemos), {orderNo, orderDate}); });
}

}  // namespace goodsout

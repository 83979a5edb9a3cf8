/*
 * Counts the open lines (status '0') per order, product, lot, date and quantity, so that lines
 * equal in all of these share one label row. Both product tables are left joined, so a code found
 * in neither still gets its row, with an empty name.
 */
#include "warehouse/production/order_labels.h"

#include "warehouse/frame/database.h"

namespace production {

OrderLabelRows::OrderLabelRows() : RecordBase("Cls_produce") {}

std::int32_t OrderLabelRows::List(const std::string& orderNo)
{
    return guarded("GetLabelList", [&] {
        records::Filters where;
        where.add(orderNo, "p.orderno = ?");
        return toResultFile(
            "SELECT count(*), p.orderno, p.product_code, coalesce(g.name, s.name, ''), p.lotno, " +
                frame::forms().dateText("p.orderdate") + ", " + frame::forms().numberText("p.denotenum", 3) +
                " FROM t_product p LEFT JOIN t_goods g ON g.code = p.product_code "
                "LEFT JOIN t_semigoods s ON s.code = p.product_code WHERE p.status = '0'" +
                where.sql +
                " GROUP BY p.orderno, p.product_code, g.name, s.name, p.lotno, p.orderdate, p.denotenum "
                "ORDER BY p.orderno, p.product_code",
            where.params);
    });
}

}  // namespace production

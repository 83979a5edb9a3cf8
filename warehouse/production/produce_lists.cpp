// The lists of production orders the order screen and its prints read,
// the product look-ups of the order entry, and the rounding of goods-out
// lines up to whole cases.
#include "warehouse/production/produce.h"

#include "platform/vb.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/text.h"

#include <cmath>

namespace production {
namespace {

// Quantities are listed with the table's three decimals, the batch count
// finer, in plain digits on both databases.
constexpr int kQtyDecimals = 3;
constexpr int kBatchDecimals = 6;
// Upper bound on the codes GetGoodsCode returns in one call.
constexpr int kMaxProductCodes = 500;

// The counted recipe weight F of the product in column product, as a
// decimal (the recipe's quantities are doubles).
std::string recipeWeightOf(const std::string& product)
{
    // A recipe row in unit '02' counts a thousandfold, the others as they stand: 2 in unit '02'
    // and 500 in another give 2500. A row whose item is gone is still counted, unscaled, and a
    // product without recipe rows weighs 0. The argument is spliced in as SQL text, so it must be
    // a column name and not a typed value.
    return "(SELECT CAST(coalesce(sum(CASE WHEN i.unit_code = '02' THEN r.num * 1000 ELSE r.num END), 0) AS "
           "numeric) FROM t_relation r LEFT JOIN t_item i ON i.code = r.sub_cd AND i.type = r.sub_tp WHERE "
           "r.parent_cd = " +
           product + " AND (r.mode_flg = '0' OR r.mode_flg = '' OR r.mode_flg IS NULL))";
}

// Gives an SQL expression for the select list, not a formatted value.
std::string qtyText(const std::string& column, int decimals = kQtyDecimals)
{
    return frame::forms().numberText(column, decimals);
}

}  // namespace

// Must follow the same choice of goods or semi-goods as table(), since the lists join the two by
// class code. Any name other than "t_semigoods" falls to the goods classes.
std::string Cls_produce::classTable() const
{
    return TableName == "t_semigoods" ? "t_semigoods_class" : "t_goods_class";
}

// Lists order lines, or one row per order with headsOnly, narrowed by the date given and by the
// OrderNo and Item_Code fields as the caller left them. An empty date lists every day.
std::int32_t Cls_produce::GetDatList(const std::string& date, bool headsOnly)
{
    return guarded("GetDatList", [&] {
        records::Filters where;
        if (!date.empty()) {
            where.sql += " AND p.orderdate = ?";
            where.params.push_back(frame::SqlValue::timestamp(frame::BoundDateTime(date)));
        }
        where.add(OrderNo, "p.orderno = ?");
        where.add(Item_Code, "p.product_code = ?");
        // The recipe weight is worked out in the inner select, so that the outer one can use it as
        // p.f both in the batch count and as a column. The inner join leaves out lines whose
        // product is not in the current product table.
        const std::string from = " FROM (SELECT p.*, " + recipeWeightOf("p.product_code") +
                                 " AS f FROM t_product p) p JOIN " + table() + " g ON g.code = p.product_code ";
        // Constants fill the head rows to the same 24 columns as the full list, so a reader can
        // use the same column positions for both. With nothing else varying, DISTINCT leaves one
        // row per order.
        if (headsOnly)
            return toResultFile(
                "SELECT DISTINCT '+', p.orderno, '', '', '', '', '', '', '', '', '', '', '', '', '', "
                "'', '', '', '', '', '0', '', '0', ''" +
                    from + "WHERE 1 = 1" + where.sql + " ORDER BY p.orderno",
                where.params);
        // Ordered quantity times recipe weight, over the batch weight times 1000 times the
        // standard quantity: 10 ordered at weight 2500, batch weight 5 and standard quantity 1
        // give 25000 / 5000 = 5 batches. A zero divisor gives 0 instead of a failed statement.
        const std::string batches =
            "CASE WHEN p.batchweight = 0 OR g.std_value = 0 THEN 0 ELSE p.denotenum * p.f / (p.batchweight * 1000 * "
            "g.std_value) END";
        // Class, unit and person are left joins, so a line missing one of them still shows. The
        // line's indexno among the columns keeps DISTINCT from merging two otherwise equal lines
        // of an order.
        return toResultFile(
            "SELECT DISTINCT '+', p.orderno, p.product_code, c.name, g.symbol, g.name, p.lotno, " +
                frame::forms().dateText("p.orderdate") + ", " + qtyText("p.batchweight") + ", " +
                qtyText("p.denotenum") + ", " + qtyText(batches, kBatchDecimals) + ", " + qtyText("g.std_value") +
                ", u.name, " + qtyText("p.f") +
                ", p.memo1, p.memo2, p.memo3, p.operateid, w.name, p.status, '0', '', p.indexno, " +
                qtyText("p.denotenum") + from + "LEFT JOIN " + classTable() +
                " c ON c.code = g.class_code LEFT JOIN t_unit u ON u.code = g.unit_code LEFT JOIN t_person w ON "
                "w.id = p.operateid WHERE 1 = 1" +
                where.sql + " ORDER BY p.orderno, p.indexno",
            where.params);
    });
}

std::int32_t Cls_produce::GetAutoOrderNo(const std::string& date)
{
    // GetDatList filters by these fields, so they are emptied for the call and put back
    // afterwards; the caller's own order and product survive.
    const std::string saved = OrderNo, item = Item_Code;
    OrderNo.clear();
    Item_Code.clear();
    const std::int32_t rows = GetDatList(date, true);
    OrderNo = saved;
    Item_Code = item;
    return rows;
}

std::int32_t Cls_produce::GetPrtList(const std::string& date, std::int16_t kind)
{
    // Any other kind answers 0 rows without running a statement.
    if (kind != 1 && kind != 2) return 0;
    return guardedAs<std::int32_t>("GetPrtList", 0, [&] {
        records::Filters where;
        where.addDay(date, frame::forms().dayAtLeast("p.orderdate"));
        where.addDay(date, frame::forms().dayAtMost("p.orderdate"));
        // The second kind leaves out the standard quantity and batch code.
        const std::string last = kind == 1 ? ", p.indexno, " + qtyText("g.std_value") + ", p.lotno" : ", p.indexno";
        return toResultFile("SELECT p.orderno, c.name, p.product_code, g.symbol, g.name, " +
                                frame::forms().dateText("p.orderdate") + ", " + qtyText("p.denotenum") +
                                ", p.memo1, p.memo2, p.memo3, p.status" + last + " FROM t_product p JOIN " + table() +
                                " g ON g.code = p.product_code LEFT JOIN " + classTable() +
                                " c ON c.code = g.class_code WHERE 1 = 1" + where.sql +
                                " ORDER BY g.class_code, p.denotenum DESC, p.orderdate, p.orderno, p.indexno",
                            where.params);
    });
}

std::int32_t Cls_produce::GetUserInfo()
{
    return guarded("GetUserInfo", [&] { return toResultFile("SELECT id, name FROM t_person ORDER BY id"); });
}

// Codes come in ascending order from firstCode on, that code included, so a caller can reach past
// the row limit by asking again from the last code it got.
std::int32_t Cls_produce::GetGoodsCode(const std::string& warehouse, const std::string& firstCode)
{
    return guarded("GetGoodsCode", [&] {
        records::Filters where;
        where.add(firstCode, "code >= ?");
        // The warehouse arrives as combo text, from which the code is taken. An empty or
        // non-numeric code sets no stock filter, and the products of all warehouses are listed.
        const std::string stock = values::ComboCode(warehouse);
        if (!stock.empty() && platform::vb::IsNumeric(stock)) where.add(stock, "stock_no = ?");
        return toResultFile("SELECT DISTINCT code FROM " + table() + " WHERE 1 = 1" + where.sql +
                                " ORDER BY code LIMIT " + std::to_string(kMaxProductCodes),
                            where.params);
    });
}

// Looks up the single product in Item_Code and returns its first row as text. The recipe weight is
// tied to g.code here, as there is no order line to take the product from.
std::string Cls_produce::GetGoodsInfo()
{
    return guardedText("GetGoodsInfo", [&] {
        return firstRow("SELECT c.name, g.symbol, g.name, u.name, " + qtyText("g.std_value") + ", " +
                            qtyText(recipeWeightOf("g.code")) + " FROM " + table() + " g LEFT JOIN " + classTable() +
                            " c ON c.code = g.class_code LEFT JOIN t_unit u ON u.code = g.unit_code WHERE g.code = ?",
                        {Item_Code});
    });
}

// Reads the lines into the result file first, then updates them one by one. Failures are thrown as
// RecordFault and not turned into a return value, so the caller has to catch them.
void Cls_produce::SetOutputDenotenum2Casenum()
{
    const std::int32_t rows = toResultFile(
        "SELECT o.indexno, o.item_code, o.item_type, o.denotenum, i.content FROM t_output o JOIN t_item i ON "
        "i.code = o.item_code AND i.type = o.item_type WHERE o.orderno = ? ORDER BY o.indexno",
        {OutPutOrderNo});
    if (rows < 0) throw records::RecordFault("出庫指示を読めませんでした: " + OutPutOrderNo);
    // Taken off the half added below, so that a whole number of cases stays as it is. With a
    // precision of 3 it is 0.0001.
    const double dropped = std::pow(0.1, frame::program().settings.numPrecision() + 1);
    frame::TransactionScope scope(connection_);
    for (const std::string& row : frame::QueryResultLines(resultFile_)) {
        const auto field = [&](int n) { return frame::NthField(row, n, "\t"); };
        // Rounded before the test, so a content too small for the goods precision counts as 0 too.
        // Such a line keeps its quantity, and the division below never meets a zero.
        const double content = values::RoundQty(values::ToDoubleOrZero(field(5)), values::kGoodsQty);
        if (content == 0) continue;
        // Adding just under a half before rounding to nearest rounds up. With content 10 and
        // 0.0001 dropped, 21 gives 2.1 + 0.4999 = 2.5999, so 3 cases and a quantity of 30, while
        // 20 gives 2.4999 and stays at 2 cases.
        const double cases = std::nearbyint(values::ToDoubleOrZero(field(4)) / content + 0.5 - dropped);
        // One parameter list serves both updates, so their markers must stay in this same order:
        // quantity, order, item code, item type, line.
        const frame::SqlParams at = {decimalValue(values::RoundQty(content * cases, values::kGoodsQty)), OutPutOrderNo,
                                     field(2), field(3), frame::SqlValue::integer(field(1))};
        // The allocation rows below a line keep what they were granted.
        if (!execute("UPDATE t_output SET denotenum = ? WHERE orderno = ? AND item_code = ? AND item_type = ? AND "
                     "indexno = ?",
                     at) ||
            !execute("UPDATE t_lack SET denotenum = ? WHERE orderno = ? AND item_code = ? AND item_type = ? AND "
                     "indexno = ? AND subindexno = 0",
                     at))
            throw records::RecordFault("ケース数に丸められませんでした: " + OutPutOrderNo);
    }
    if (!scope.Commit()) throw records::RecordFault("ケース数に丸められませんでした: " + OutPutOrderNo);
}

}  // namespace production

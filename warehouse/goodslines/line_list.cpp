#include "warehouse/goodslines/line_list.h"

#include "warehouse/frame/program.h"
#include "warehouse/values/text.h"

namespace goodslines {

const ListMaster kItemList{Master::Item, "LEFT JOIN t_item b ON b.code = a.item_code AND b.type = a.item_type",
                           "(b.trackflag = '1' OR f.cellflag = '1')", "(b.trackflag = '0' AND f.cellflag = '0')",
                           "部品"};
const ListMaster kSemiList{Master::SemiGoods, "LEFT JOIN t_semigoods b ON b.code = a.item_code", "f.cellflag = '1'",
                           "f.cellflag = '0'", "半製品"};
const ListMaster kGoodsList{Master::Goods, "LEFT JOIN t_goods b ON b.code = a.item_code", "f.cellflag = '1'",
                            "f.cellflag = '0'", "製品"};

std::string listColumns(std::span<const ListColumn> layout, const ListMaster& m)
{
    std::string out;
    for (const ListColumn& c : layout) {
        std::string value = (m.master != Master::Item && c.goods) ? c.goods : c.parts;
        values::ReplaceText(value, "{x}", m.expandable);
        values::ReplaceText(value, "{plain}", m.plain);
        values::ReplaceText(value, "{kind}", m.kind);
        out += (out.empty() ? "" : ", ") + frame::forms().expand(value) + " AS " + c.name;
    }
    return out;
}

std::string lineSums(const GoodsSide& side)
{
    return std::string(
               "LEFT JOIN (SELECT orderno, indexno, sum(denotenum) AS densum, min(status) AS minstatus, "
               "sum(CASE WHEN status >= '2' THEN realnum ELSE 0 END) AS realdone, sum(realnum) AS realsum, "
               "sum(CASE WHEN status >= '1' THEN realnum ELSE 0 END) AS donesum FROM ") +
           side.lines +
           " WHERE typeflag = ? AND orderno = ? GROUP BY orderno, indexno) e "
           "ON e.orderno = a.orderno AND e.indexno = a.indexno ";
}

std::string listSelect(const GoodsSide& side, std::span<const ListColumn> layout, const ListMaster& m)
{
    return "SELECT DISTINCT " + listColumns(layout, m) + " FROM " + side.lines + " a " + m.join + " LEFT JOIN " +
           side.partners + " c ON c.code = a." + side.partner + " LEFT JOIN t_reason d ON d.code = a.reason_code " +
           lineSums(side) + "LEFT JOIN t_stock f ON f.stockno = a.stock_no " +
           "WHERE a.typeflag = ? AND a.orderno = ? AND b.name IS NOT NULL";
}

// After the call order's own columns, the line and lot: rows equal in
// those come out alike on both databases.
std::string listOrder(const std::string& callOrder)
{
    if (callOrder == "2") return " ORDER BY item_code, indexno, lotno";
    if (callOrder == "3") return " ORDER BY stock_no, cell_no, indexno, lotno";
    if (callOrder == "0" || callOrder == "1" || callOrder == "4") return " ORDER BY indexno, lotno";
    return {};
}

}  // namespace goodslines

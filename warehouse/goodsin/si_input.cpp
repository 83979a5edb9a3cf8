#include "warehouse/goodsin/si_input.h"

#include "warehouse/frame/database.h"

namespace goodsin {

Cls_SIInput::Cls_SIInput() : goodslines::ResultCorrection("Cls_SIInput", goodslines::kGoodsInSide) {}

std::int32_t Cls_SIInput::GetSupply()
{
    return guardedAs<std::int32_t>("GetSupply", 0,
                                   [&] { return toResultFile("SELECT code, name FROM t_supply ORDER BY code ASC"); });
}

std::string Cls_SIInput::orderLots() const
{
    // Past the line, every column in turn, so that a listing reads the
    // same each time and on both databases.
    return "SELECT DISTINCT a.item_code, a.item_type, b.name, a.supply_code, c.name, a.stock_no, a.cell_no, "
           "a.reason_code, d.name, '', a.period, a.memo1, a.memo2, a.memo3, a.memo4, a.mix_no, a.indexno, '', "
           "b.trackflag FROM t_input_detail a LEFT JOIN t_item b ON b.code = a.item_code AND b.type = a.item_type "
           "LEFT JOIN t_supply c ON c.code = a.supply_code LEFT JOIN t_reason d ON d.code = a.reason_code "
           "WHERE a.orderno = ? ORDER BY 17, 1, 2, 4, 6, 7, 8, 11, 12, 13, 14, 15, 16";
}

}  // namespace goodsin

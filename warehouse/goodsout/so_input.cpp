/*
 * Sets up the shared result correction for the goods-out side and adds a query that writes the
 * destinations, by code, to the result file.
 */
#include "warehouse/goodsout/so_input.h"

#include "warehouse/frame/database.h"

namespace goodsout {

Cls_SOInput::Cls_SOInput() : goodslines::ResultCorrection("Cls_SOInput", goodslines::kGoodsOutSide) {}

std::int32_t Cls_SOInput::GetDest()
{
    return guardedAs<std::int32_t>("GetDest", 0,
                                   [&] { return toResultFile("SELECT code, name FROM t_dest ORDER BY code ASC"); });
}

}  // namespace goodsout

// What the parts of the stock inquiry screen share beside its class: the
// grid's column table and the lot look-up's fields.
#pragma once

#include "platform/vb.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/stock/frm_instock.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace stock::instock {

using Column = kit::GridColumn<LotRecord>;
using kit::HideRule;
using platform::ui::CellAlign;

// The headers' trailing blanks widen their columns; a lot row is its
// record's bound properties, the quantities with the plant's decimals.
// clang-format off
constexpr Column kColumns[] = {
    {.id = kNo, .header = "No.", .align = CellAlign::Center},
    {.id = kExpand, .header = "展開", .align = CellAlign::Center},
    {.id = kCode, .header = "コード      "},
    {.id = kType, .header = "型式    ", .hide = HideRule::Always},
    {.id = kName, .header = "名称     "},
    {.id = kPrice, .header = "単価", .align = CellAlign::Right},
    {.id = kQty, .header = "理論在庫数", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals, .property = &LotRecord::Qty},
    {.id = kAmount, .header = "金額      ", .align = CellAlign::Right},
    {.id = kStockNo, .header = "倉庫", .align = CellAlign::Center, .property = &LotRecord::WarehouseNo},
    {.id = kStockName, .header = "倉庫名称  ", .property = &LotRecord::WarehouseName},
    {.id = kKind, .header = "対象", .align = CellAlign::Center},
    {.id = kCell, .header = "棚番  ", .align = CellAlign::Center, .property = &LotRecord::Cell},
    {.id = kLot, .headerKey = "TXT_LOTNO", .hide = HideRule::WithoutTrack, .property = &LotRecord::Lot},
    {.id = kExpiry, .headerKey = "PERIOD", .headerTail = "   ", .align = CellAlign::Center, .hide = HideRule::WithoutTrack, .property = &LotRecord::Expiry},
    {.id = kMonthIn, .header = "今月入庫数", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals, .property = &LotRecord::MonthIn},
    {.id = kMonthOut, .header = "今月出庫数", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals, .property = &LotRecord::MonthOut},
    {.id = kInDate, .header = "最終入庫日", .align = CellAlign::Center, .property = &LotRecord::InDate},
    {.id = kOutDate, .header = "最終出庫日", .align = CellAlign::Center, .property = &LotRecord::OutDate},
    {.id = kCheckDate, .header = "最終棚卸日", .align = CellAlign::Center, .property = &LotRecord::StocktakeDate},
    {.id = kBaseline, .header = "基準在庫", .align = CellAlign::Right},
    {.id = kTrackFlag, .header = "trackflg", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kSupplier, .header = "仕入先    "},
    // The plant editions that keep a memo per cell show it.
    {.id = kMemo1, .header = "memo1", .hide = HideRule::PerEdition, .hideKey = "KAV,ZORE"},
    {.id = kGroup, .header = "index", .align = CellAlign::Center, .hide = HideRule::Always, .property = &LotRecord::GroupIndex},
    {.id = kDelFlag, .header = "delflag", .align = CellAlign::Center, .hide = HideRule::Always},
};
// clang-format on
static_assert(std::size(kColumns) == kInStockCols && kit::ColumnsInOrder(kColumns),
              "the column table is the grid's list layout, column by column");

// The lot look-up's fields: the quantity both as read, for the save's
// check, and as the number the corrections change.
constexpr kit::ResultField<LotRecord> kLotFields[] = {
    {1, &LotRecord::Cell},           {2, &LotRecord::Lot},
    {3, &LotRecord::QtyRead},        {3, &LotRecord::Qty},
    {4, &LotRecord::MonthIn},        {5, &LotRecord::MonthOut},
    {6, &LotRecord::InDate},         {7, &LotRecord::OutDate},
    {8, &LotRecord::StocktakeDate},  {9, &LotRecord::WarehouseNo},
    {10, &LotRecord::WarehouseName}, {11, &LotRecord::Expiry},
};

using kit::PlainNumberText;

// The text without its trailing blanks.
inline std::string rightTrimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace stock::instock

// The count entry screen's tables: the grid's columns and the record fields
// they bind, the status colours, the count editor and where Enter walks.
#pragma once

#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/stocktaking/frm_checkfact1.h"

#include <iterator>

namespace stocktaking::checkfact {

using kit::EditorKind;
using kit::HideRule;
using platform::ui::CellAlign;
using Column = kit::GridColumn<Cls_Check>;

// The headers' trailing blanks widen their columns. The bound columns are
// what a confirmation reads of a line.
constexpr Column kColumns[] = {
    {.id = kNo, .header = "No.", .align = CellAlign::Center},
    {.id = kExpand, .header = "展開", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kCode, .header = "コード              ", .align = CellAlign::Center, .property = &Cls_Check::Item_Code},
    {.id = kType, .header = "型式                    ", .align = CellAlign::Center, .property = &Cls_Check::Item_Type},
    {.id = kName, .header = "名称                                        ", .align = CellAlign::Center},
    {.id = kStock, .header = "倉庫", .align = CellAlign::Center, .property = &Cls_Check::StockNo},
    {.id = kKind, .header = "対象", .align = CellAlign::Center},
    {.id = kCell, .header = "棚番    ", .align = CellAlign::Center, .property = &Cls_Check::CellNo},
    {.id = kBook, .header = "理論在庫数", .align = CellAlign::Right},
    {.id = kCount, .header = "実在庫数", .align = CellAlign::Right, .editor = EditorKind::Text},
    {.id = kLot, .headerKey = "TXT_LOTNO", .align = CellAlign::Center, .property = &Cls_Check::LotNo},
    {.id = kReasonCode,
     .header = "作業理由  ",
     .align = CellAlign::Left,
     .hide = HideRule::Always,
     .property = &Cls_Check::Reason_Code},
    {.id = kReasonName, .header = "作業理由  ", .align = CellAlign::Left},
    {.id = kPeriod, .headerKey = "PERIOD", .headerTail = "  ", .align = CellAlign::Center},
    {.id = kMix, .header = "混載", .align = CellAlign::Center, .hide = HideRule::Always, .property = &Cls_Check::MixNo},
    {.id = kLine,
     .header = "明細番号",
     .align = CellAlign::Center,
     .hide = HideRule::Always,
     .property = &Cls_Check::IIndex},
    {.id = kStatus, .header = "状態", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kTrack, .header = "追跡", .align = CellAlign::Center, .hide = HideRule::Always},
};
static_assert(std::size(kColumns) == kCols && kit::ColumnsInOrder(kColumns),
              "the column table is the line list's layout, column by column");

// The counted quantity's header stands out.
inline constexpr platform::ui::VbColor kCountHeaderColour = 0xFFFF00;

// Lines out at a terminal, saved there and confirmed take their status
// colours; open lines keep the plain look. The words are not shown.
inline constexpr kit::StatusLook kLineLooks[] = {
    {0, "未処理", 0},
    {1, "作業中", 1},
    {2, "保存済", 2},
    {3, "確定済", 3},
};

// Enter in the count editor opens the next row's count.
inline constexpr kit::EditorStep kEditors[] = {
    {kCount, EditorKind::Text, kCount, kCount, true},
};

// Enter on the grid walks the shown fields of a line, then on to the next
// row.
inline constexpr kit::GridStep kEnterSteps[] = {
    {kExpand, kCode}, {kCode, kType},  {kType, kName}, {kName, kStock},
    {kStock, kCell},  {kCell, kCount}, {kCount, kLot}, {kLot, kExpand, true},
};

inline constexpr kit::OrderGridSpec kGridSpec{
    .lineCol = kLine,
    .statusCol = kStatus,
    .statusWordCol = kStatus,  // never written: the screen shows colours only
    .codeCol = kCode,
    .statuses = kLineLooks,
    .editors = kEditors,
    .newRowColour = 0,
    .changedColour = 5,
    .expandCol = kExpand,
    .enterSteps = kEnterSteps,
};

}  // namespace stocktaking::checkfact

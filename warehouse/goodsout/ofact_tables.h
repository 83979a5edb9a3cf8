// The goods-out result screen's tables: the grid's columns, the editors
// and the order Enter walks them in, and the screen's fixed texts.
#pragma once

#include "line_looks.h"
#include "warehouse/goodsout/frm_ofact.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/values/captions.h"

#include <string>

namespace goodsout::ofact {

using kit::EditorKind;
using kit::HideRule;
using platform::ui::CellAlign;
using Column = kit::GridColumn<Cls_Output>;

template <int K>
std::string MemoWord()
{
    return values::NumberedMemoWord("OUTPUTMEMO", K);
}

// The headers' trailing blanks widen their columns.
// clang-format off
constexpr Column kColumns[] = {
    {.id = kNo, .header = "No.", .align = CellAlign::Center},
    {.id = kExpand, .header = "展開", .align = CellAlign::Center},
    {.id = kCode, .header = "コード                  "},
    {.id = kType, .header = "型式                   ", .hide = HideRule::Always},
    {.id = kName, .header = "名称                                       "},
    {.id = kDenote, .header = "指示数", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals},
    {.id = kReal, .header = "実績数", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals},
    {.id = kLot, .headerKey = "TXT_LOTNO"},
    {.id = kDestCode, .headerKey = "TXT_DEST", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kDestName, .headerKey = "TXT_DEST", .headerTail = "    "},
    {.id = kStock, .header = "倉庫 ", .align = CellAlign::Center},
    {.id = kKind, .header = "対象", .align = CellAlign::Center},
    {.id = kCell, .header = "棚番  ", .align = CellAlign::Center},
    {.id = kReasonCode, .header = "作業理由", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kReasonName, .header = "作業理由"},
    {.id = kPeriod, .headerKey = "PERIOD", .headerTail = "  ", .align = CellAlign::Center},
    {.id = kGroup, .headerKey = "GROUPNO", .align = CellAlign::Center},
    {.id = kMemo1, .headerTail = "       ", .headerWord = &MemoWord<1>},
    {.id = kMemo2, .headerTail = "    ", .headerWord = &MemoWord<2>},
    {.id = kMemo3, .headerTail = "    ", .headerWord = &MemoWord<3>},
    {.id = kMemo4, .headerTail = "      ", .headerWord = &MemoWord<4>},
    {.id = kMix, .header = "混載", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kLine, .header = "明細番号", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kStatus, .header = "状態", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kTrack, .header = "追跡", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kStatusWord, .header = "状態  ", .align = CellAlign::Center},
    {.id = kProc, .header = "procflag  ", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kOrderDate, .header = "orderdate", .align = CellAlign::Center, .hide = HideRule::Always},
};
// clang-format on
static_assert(std::size(kColumns) == kCols && kCols == 1 + Cls_Output::kResultEntryListFields &&
                  kit::ColumnsInOrder(kColumns),
              "the column table is the result-entry list's layout, column by column");

// The result quantity's header stands out.
inline constexpr platform::ui::VbColor kRealHeaderColour = 0xFFFF00;

// Enter in an editor: the quantity goes on to the warehouse on a line row
// and to the lot on a lot row, the lot to the warehouse, the warehouse to
// the cell, and the cell to the next open row's quantity.
inline constexpr kit::EditorStep kEditors[] = {
    {kReal, EditorKind::Text, kStock, kLot, false},
    {kLot, EditorKind::CodeList, kStock, kStock, false},
    {kStock, EditorKind::List, kCell, kCell, false},
    {kCell, EditorKind::List, kReal, kReal, true},
};

// Enter on the grid: from the code over the shown columns (the lot after
// the group), and from the status word on to the next row's code.
inline constexpr kit::GridStep kEnterSteps[] = {
    {kCode, kType},
    {kType, kName},
    {kName, kDenote},
    {kDenote, kReal},
    {kReal, kDestName},
    {kDestName, kStock},
    {kStock, kCell},
    {kCell, kReasonName},
    {kReasonName, kPeriod},
    {kPeriod, kGroup},
    {kGroup, kLot},
    {kLot, kMemo1},
    {kMemo1, kMemo2},
    {kMemo2, kMemo3},
    {kMemo3, kMemo4},
    {kMemo4, kStatusWord},
    {kStatusWord, kCode, true},
};

inline constexpr kit::OrderGridSpec kGridSpec{
    .lineCol = kLine,
    .statusCol = kStatus,
    .statusWordCol = kStatusWord,
    .codeCol = kCode,
    .statuses = kLineLooks,
    .editors = kEditors,
    .newRowColour = 0,
    .changedColour = 5,
    .expandCol = kExpand,
    .enterSteps = kEnterSteps,
};

inline constexpr int kQuantityLength = 8;

}  // namespace goodsout::ofact

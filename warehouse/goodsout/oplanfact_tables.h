// The urgent goods-out result screen's tables: the grid's columns bound to
// the urgent list, the status colours, the editors and the walk of Enter.
#pragma once

#include "line_looks.h"
#include "warehouse/goodsout/frm_oplanfact.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/order_screen.h"

#include <iterator>

namespace goodsout::oplanfact {

using kit::EditorKind;
using kit::HideRule;
using platform::ui::CellAlign;
using Column = kit::GridColumn<Cls_Output>;
constexpr CellAlign kCentre = CellAlign::Center;

// Columns 1 to 23 hold the urgent list's fields. Hidden: 3, 7, 12, 15, 20,
// 21, 22 and 23; the memo columns are always shown.
// clang-format off
constexpr Column kColumns[] = {
    {.id = kNo, .header = "No.", .align = kCentre},
    {.id = kExpand, .header = "展開", .align = kCentre},
    {.id = kCode, .header = "コード                       "},
    {.id = kType, .header = "型式                    ", .hide = HideRule::Always},
    {.id = kName, .header = "名称                                             "},
    {.id = kReal, .header = "実績数", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals},
    {.id = kLot, .headerKey = "TXT_LOTNO"},
    {.id = kDestCode, .headerKey = "TXT_DEST", .align = kCentre, .hide = HideRule::Always},
    {.id = kDestName, .headerKey = "TXT_DEST", .headerTail = "    "},
    {.id = kStock, .header = "倉庫", .align = kCentre},
    {.id = kKind, .header = "対象", .align = kCentre},
    {.id = kCell, .header = "棚番   ", .align = kCentre},
    {.id = kReasonCode, .header = "作業理由", .align = kCentre, .hide = HideRule::Always},
    {.id = kReasonName, .header = "作業理由"},
    {.id = kPeriod, .headerKey = "PERIOD", .headerTail = "  ", .align = kCentre},
    {.id = kGroup, .headerKey = "GROUPNO", .align = kCentre, .hide = HideRule::Always},
    {.id = kMemo1, .headerTail = "       ", .headerWord = &OutputMemoWord<1>},
    {.id = kMemo2, .headerTail = "    ", .headerWord = &OutputMemoWord<2>},
    {.id = kMemo3, .headerTail = "    ", .headerWord = &OutputMemoWord<3>},
    {.id = kMemo4, .headerTail = "          ", .headerWord = &OutputMemoWord<4>},
    {.id = kMix, .header = "混載", .align = kCentre, .hide = HideRule::Always},
    {.id = kLine, .header = "明細番号", .align = kCentre, .hide = HideRule::Always},
    {.id = kStatus, .header = "状態", .align = kCentre, .hide = HideRule::Always},
    {.id = kTrack, .header = "追跡", .align = kCentre, .hide = HideRule::Always},
};
// clang-format on
static_assert(std::size(kColumns) == kCols && kCols == 1 + Cls_Output::kUrgentListFields &&
                  kit::ColumnsInOrder(kColumns),
              "the column table is the urgent list's layout, column by column");

// Loaded lines are coloured by their status; the status is not shown.
inline constexpr kit::StatusLook kUrgentLooks[] = {{1, "", 1}, {2, "", 2}, {3, "", 3}};
// The colour of the new-entry row and of the lot rows added on the screen.
inline constexpr int kNewRowColour = 4;
// Lot rows of a line that is no longer open.
inline constexpr platform::ui::VbColor kGrey = 0x808080;

// The editor of each column that has one; where Enter in an editor goes
// on is the screen's (nextEditCell).
inline constexpr kit::EditorStep kEditors[] = {
    {kCode, EditorKind::CodeList, kit::kScreenRule, kit::kScreenRule, false},
    {kType, EditorKind::List, kit::kScreenRule, kit::kScreenRule, false},
    {kReal, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
    {kLot, EditorKind::CodeList, kit::kScreenRule, kit::kScreenRule, false},
    {kDestName, EditorKind::CodeList, kit::kScreenRule, kit::kScreenRule, false},
    {kStock, EditorKind::List, kit::kScreenRule, kit::kScreenRule, false},
    {kCell, EditorKind::List, kit::kScreenRule, kit::kScreenRule, false},
    {kReasonName, EditorKind::CodeList, kit::kScreenRule, kit::kScreenRule, false},
    {kPeriod, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
    {kMemo1, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
    {kMemo2, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
    {kMemo3, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
    {kMemo4, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
};

// Enter on the grid only moves the cell: column by column, the hidden type
// and the read-only name included, and from the last memo on to the next
// row's code.
inline constexpr kit::GridStep kEnterSteps[] = {
    {kCode, kType},        {kType, kName},        {kName, kReal},   {kReal, kLot},     {kLot, kDestName},
    {kDestName, kStock},   {kStock, kCell},       {kCell, kReasonName}, {kReasonName, kPeriod},
    {kPeriod, kMemo1},     {kMemo1, kMemo2},      {kMemo2, kMemo3}, {kMemo3, kMemo4},  {kMemo4, kCode, true},
};

inline constexpr kit::OrderGridSpec kGridSpec{
    .lineCol = kLine,
    .statusCol = kStatus,
    .statusWordCol = kStatus,
    .codeCol = kCode,
    .statuses = kUrgentLooks,
    .editors = kEditors,
    .newRowColour = kNewRowColour,
    .changedColour = kNewRowColour,
    .expandCol = kExpand,
    .enterSteps = kEnterSteps,
};

// Editor limits (characters).
inline constexpr int kQuantityLength = 8;
inline constexpr int kExpiryLength = 10;
inline constexpr int kMemoLengths[] = {32, 16, 16, 16};
// Memo 4 of the "YQ" edition.
inline constexpr int kLongMemoLength = 680;

}  // namespace goodsout::oplanfact

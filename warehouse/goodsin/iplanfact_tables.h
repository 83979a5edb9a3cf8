// The urgent result screen's tables: the grid's columns bound to the
// urgent list, the status colours and the editors.
#pragma once

#include "line_looks.h"
#include "warehouse/goodsin/frm_iplanfact.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/order_screen.h"

#include <iterator>

namespace goodsin::iplanfact {

using kit::EditorKind;
using kit::HideRule;
using platform::ui::CellAlign;
using Column = kit::GridColumn<Cls_Input>;

// Columns 1 to 25 hold fields 1 to 25 of the urgent list; its four empty
// fields after them have no column. Hidden: 9, 3, 14, 22, 23, 24, 25, 17, 5.
constexpr Column kColumns[] = {
    {.id = kNo, .header = "No.", .align = CellAlign::Center},
    {.id = kExpand, .header = "展開", .align = CellAlign::Center},
    {.id = kCode, .header = "コード      "},
    {.id = kType, .header = "型式       ", .hide = HideRule::Always},
    {.id = kName, .header = "名称                                            "},
    {.id = kWeight, .header = "単位重量", .align = CellAlign::Right, .hide = HideRule::Always},
    {.id = kContent, .header = "ケース入数", .align = CellAlign::Right},
    {.id = kReal, .header = "実績数", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals},
    {.id = kLot, .headerKey = "TXT_LOTNO"},
    {.id = kSupCode, .headerKey = "TXT_SUP", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kSupName, .headerKey = "TXT_SUP", .headerTail = "    "},
    {.id = kStock, .header = "倉庫", .align = CellAlign::Center},
    {.id = kKind, .header = "対象", .align = CellAlign::Center},
    {.id = kCell, .header = "棚番  ", .align = CellAlign::Center},
    {.id = kReasonCode, .header = "作業理由", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kReasonName, .header = "作業理由"},
    {.id = kPeriod, .headerKey = "PERIOD", .headerTail = "  ", .align = CellAlign::Center},
    {.id = kGroup, .headerKey = "GROUPNO", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kMemo1, .headerTail = "       ", .headerWord = &InputMemoWord<1>},
    {.id = kMemo2, .headerTail = "         ", .headerWord = &InputMemoWord<2>},
    {.id = kMemo3, .headerTail = "          ", .headerWord = &InputMemoWord<3>},
    {.id = kMemo4, .headerTail = "          ", .headerWord = &InputMemoWord<4>},
    {.id = kMix, .header = "混載", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kLine, .header = "明細番号", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kStatus, .header = "状態", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kTrack, .header = "追跡", .align = CellAlign::Center, .hide = HideRule::Always},
};
// The urgent list's fields: 25 shown in columns 1 to 25, four empty ones.
inline constexpr int kUnshownFields = 4;
static_assert(std::size(kColumns) == kCols && kit::ColumnsInOrder(kColumns),
              "the column table is the urgent list's layout, column by column");
static_assert(kCols - 1 + kUnshownFields == Cls_Input::kUrgentListFields, "columns 1 to 25 are the urgent list's first 25 fields");

// Loaded lines are coloured by their status; the status word is not shown.
inline constexpr kit::StatusLook kUrgentLooks[] = {{1, "", 1}, {2, "", 2}, {3, "", 3}};
// The colour of the new-entry row and of the lines typed on this screen.
inline constexpr int kNewRowColour = 4;

// Lot rows under a line no longer open are drawn grey.
inline constexpr platform::ui::VbColor kGrey = 0x808080;

// The editor of each column that has one.
inline constexpr kit::EditorStep kEditors[] = {
    {kCode, EditorKind::CodeList, kCode, kCode, false},      {kType, EditorKind::List, kType, kType, false},
    {kName, EditorKind::CodeList, kName, kName, false},      {kReal, EditorKind::Text, kReal, kReal, false},
    {kLot, EditorKind::Text, kLot, kLot, false},             {kSupName, EditorKind::CodeList, kSupName, kSupName, false},
    {kStock, EditorKind::List, kStock, kStock, false},       {kCell, EditorKind::List, kCell, kCell, false},
    {kReasonName, EditorKind::CodeList, kReasonName, kReasonName, false},
    {kPeriod, EditorKind::Text, kPeriod, kPeriod, false},    {kMemo1, EditorKind::Text, kMemo1, kMemo1, false},
    {kMemo2, EditorKind::Text, kMemo2, kMemo2, false},       {kMemo3, EditorKind::Text, kMemo3, kMemo3, false},
    {kMemo4, EditorKind::Text, kMemo4, kMemo4, false},
};

// Where Enter in an editor goes on, on the line row of a plain line, on
// the line row of a lot-managed one and on a lot row; kNextRow: to the
// next row's first cell.
inline constexpr int kNextRow = -3;
struct EnterStep {
    int from, plainLine, lotLine, lotRow;
};
inline constexpr EnterStep kEnterWalk[] = {
    {kCode, kName, kName, kName},
    {kName, kReal, kSupName, kSupName},
    {kReal, kLot, kSupName, kLot},
    {kLot, kSupName, kStock, kStock},
    {kSupName, kStock, kReasonName, kStock},
    {kStock, kCell, kCell, kCell},
    {kCell, kReasonName, kReasonName, kPeriod},
    {kReasonName, kPeriod, kMemo1, kPeriod},
    {kPeriod, kMemo1, kMemo1, kNextRow},
    {kMemo1, kMemo2, kMemo2, kMemo2},
    {kMemo2, kMemo3, kMemo3, kMemo3},
    {kMemo3, kMemo4, kMemo4, kMemo4},
    {kMemo4, kNextRow, kNextRow, kNextRow},
};

// Enter on the grid itself moves along the editable columns, the hidden
// type included, and from the last memo to the next row's code.
inline constexpr kit::GridStep kGridEnter[] = {
    {kCode, kType},       {kType, kName},    {kName, kReal},        {kReal, kLot},
    {kLot, kSupName},     {kSupName, kStock}, {kStock, kCell},      {kCell, kReasonName},
    {kReasonName, kPeriod}, {kPeriod, kMemo1}, {kMemo1, kMemo2},    {kMemo2, kMemo3},
    {kMemo3, kMemo4},     {kMemo4, kCode, true},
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
    .enterSteps = kGridEnter,
};

// Editor limits (characters).
inline constexpr int kQuantityLength = 8;
inline constexpr int kLotLength = 16;
inline constexpr int kExpiryLength = 10;
inline constexpr int kMemoLengths[] = {32, 16, 16, 16};
// The columns a lot row opens, and which the line row of a lot-managed
// line leaves to its lots.
inline constexpr int kLotRowCols[] = {kReal, kLot, kStock, kCell, kPeriod};

}  // namespace goodsin::iplanfact

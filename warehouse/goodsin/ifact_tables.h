// The result entry screen's tables: the grid's columns, the status words
// and colours, the editors and the order Enter walks them in.
#pragma once

#include "line_looks.h"
#include "warehouse/goodsin/frm_ifact.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/kit/result_rows.h"

#include <string>

namespace goodsin::ifact {

using kit::EditorKind;
using kit::HideRule;
using platform::ui::CellAlign;
using Column = kit::GridColumn<Cls_Input>;

// The headers' trailing blanks widen their columns.
constexpr Column kColumns[] = {
    {.id = kNo, .header = "No.", .align = CellAlign::Center},
    {.id = kExpand, .header = "展開  ", .align = CellAlign::Center},
    {.id = kCode, .header = "コード  "},
    {.id = kType, .header = "型式", .hide = HideRule::Always},
    {.id = kName, .header = "名称                                        "},
    {.id = kDenote, .header = "指示数", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals},
    {.id = kReal, .header = "実績数", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals},
    {.id = kLot, .headerKey = "TXT_LOTNO"},
    {.id = kSupCode, .headerKey = "TXT_SUP", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kSupName, .headerKey = "TXT_SUP", .headerTail = "     "},
    {.id = kStock, .header = "倉庫 ", .align = CellAlign::Center},
    {.id = kKind, .header = "対象", .align = CellAlign::Center},
    {.id = kCell, .header = "棚番  ", .align = CellAlign::Center},
    {.id = kReasonCode, .header = "作業理由", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kReasonName, .header = "作業理由"},
    {.id = kPeriod, .headerKey = "PERIOD", .headerTail = "   ", .align = CellAlign::Center},
    {.id = kGroup, .headerKey = "GROUPNO", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kMemo1, .headerTail = "         ", .headerWord = &InputMemoWord<1>},
    {.id = kMemo2, .headerTail = "        ", .headerWord = &InputMemoWord<2>},
    {.id = kMemo3, .headerTail = "          ", .headerWord = &InputMemoWord<3>},
    {.id = kMemo4, .headerTail = "          ", .headerWord = &InputMemoWord<4>},
    {.id = kMix, .header = "混載", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kLine, .header = "明細番号", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kStatus, .header = "状態", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kTrack, .header = "追跡", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kStatusWord, .header = "状態   ", .align = CellAlign::Center},
    {.id = kProc, .header = "Procflag  ", .align = CellAlign::Center, .hide = HideRule::Always},
    {.id = kOrderDate, .header = "orderdate", .align = CellAlign::Center, .hide = HideRule::Always},
};
static_assert(std::size(kColumns) == kCols && kCols == 1 + Cls_Input::kResultEntryListFields &&
                  kit::ColumnsInOrder(kColumns),
              "the column table is the result-entry list's layout, column by column");

// The received quantity's header stands out.
inline constexpr platform::ui::VbColor kRealHeaderColour = 0xFFFF00;

// Enter in an editor: on a main row the quantity goes on to the warehouse,
// on a lot row to the lot; the expiry goes to the next open row's quantity.
inline constexpr kit::EditorStep kEditors[] = {
    {kReal, EditorKind::Text, kStock, kLot, false},  {kLot, EditorKind::Text, kStock, kStock, false},
    {kStock, EditorKind::List, kCell, kCell, false}, {kCell, EditorKind::List, kPeriod, kPeriod, false},
    {kPeriod, EditorKind::Text, kReal, kReal, true},
};

// Enter on the grid: the hidden type included, the memos, and from the
// status word on to the next row's code.
inline constexpr kit::GridStep kEnterSteps[] = {
    {kCode, kType},         {kType, kName},     {kName, kDenote},      {kDenote, kReal},
    {kReal, kSupName},      {kSupName, kStock}, {kStock, kCell},       {kCell, kReasonName},
    {kReasonName, kPeriod}, {kPeriod, kLot},    {kLot, kMemo1},        {kMemo1, kMemo2},
    {kMemo2, kMemo3},       {kMemo3, kMemo4},   {kMemo4, kStatusWord}, {kStatusWord, kCode, true},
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

// Editor limits (characters).
inline constexpr int kQuantityLength = 8;
inline constexpr int kLotLength = 16;
inline constexpr int kExpiryLength = 10;

// "#,0" with the parts decimals, as the list shows quantities.
std::string QuantityText(const std::string& field);
using kit::PlainNumberText;

}  // namespace goodsin::ifact

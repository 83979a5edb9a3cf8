// The instruction screen's tables: the grid's columns and the line fields
// they bind, the status colours, the editors and where Enter walks them.
#pragma once

#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/stocktaking/frm_checkplan1.h"

#include <iterator>
#include <string>

namespace stocktaking {

namespace checkplan {

using kit::EditorKind;
using kit::HideRule;
using platform::ui::CellAlign;
using Column = kit::GridColumn<Cls_Check>;
constexpr CellAlign kCentre = CellAlign::Center;

// The headers' trailing blanks widen their columns; the bound columns are
// what a save writes of a line.
// clang-format off
constexpr Column kColumns[] = {
    {.id = kNo, .header = "No.", .align = kCentre},
    {.id = kExpand, .header = "展開", .align = kCentre, .hide = HideRule::Always},
    {.id = kCode, .header = "コード                    ", .property = &Cls_Check::Item_Code},
    {.id = kType, .header = "型式                   ", .hide = HideRule::Always, .property = &Cls_Check::Item_Type},
    {.id = kName, .header = "名称                                       "},
    {.id = kLot, .headerKey = "TXT_LOTNO", .property = &Cls_Check::LotNo},
    {.id = kStock, .header = "倉庫", .align = kCentre, .property = &Cls_Check::StockNo},
    {.id = kKind, .header = "対象", .align = kCentre},
    {.id = kCell, .header = "棚番  ", .align = kCentre, .property = &Cls_Check::CellNo},
    {.id = kReasonCode, .header = "作業理由", .align = CellAlign::Right, .hide = HideRule::Always, .property = &Cls_Check::Reason_Code},
    {.id = kReasonName, .header = "作業理由"},
    {.id = kPeriod, .headerKey = "PERIOD", .headerTail = "  ", .align = kCentre, .property = &Cls_Check::Period, .form = kit::CellForm::Date},
    {.id = kMix, .header = "混載", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Check::MixNo},
    {.id = kLine, .header = "明細番号", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Check::IIndex},
    {.id = kStatus, .header = "状態　", .align = kCentre, .hide = HideRule::Always},
    {.id = kTrack, .header = "追跡", .align = kCentre, .hide = HideRule::Always},
    {.id = kBook, .header = "理論在庫数", .align = kCentre, .hide = HideRule::Always},
};
// clang-format on
static_assert(std::size(kColumns) == kCols && kit::ColumnsInOrder(kColumns),
              "the column table is the line list's layout, column by column");

// Lines out at a terminal, saved there and confirmed take their status
// colours; the status cell keeps its code (the words are the codes).
inline constexpr kit::StatusLook kLineLooks[] = {
    {0, "0", 0},
    {1, "1", 1},
    {2, "2", 2},
    {3, "3", 3},
};

// Column, editor, next column (on every row alike): code, lot, then the
// next row's code; type and cell go on to the reason; the others end.
inline constexpr kit::EditorStep kEditors[] = {
    {kCode, EditorKind::CodeList, kLot, kLot, false},
    {kType, EditorKind::List, kReasonName, kReasonName, false},
    {kLot, EditorKind::CodeList, kCode, kCode, true},
    {kStock, EditorKind::List, 0, 0, false},
    {kCell, EditorKind::List, kReasonName, kReasonName, false},
    {kReasonName, EditorKind::CodeList, 0, 0, false},
    {kPeriod, EditorKind::Text, 0, 0, false},
};

// Enter on the grid: code, type, name, warehouse, cell, reason, period,
// and from the period on to the next row's code.
inline constexpr kit::GridStep kEnterSteps[] = {
    {kCode, kType}, {kType, kName}, {kName, kStock}, {kStock, kCell},
    {kCell, kReasonName}, {kReasonName, kPeriod}, {kPeriod, kCode, true},
};

inline constexpr kit::OrderGridSpec kGridSpec{
    .lineCol = kLine,
    .statusCol = kStatus,
    .statusWordCol = kStatus,
    .codeCol = kCode,
    .statuses = kLineLooks,
    .editors = kEditors,
    .newRowColour = 4,
    .changedColour = 5,
    .expandCol = kExpand,
    .enterSteps = kEnterSteps,
    .stockCol = kStock,
};

// The request list's record: the shown columns and the line number and
// book stock, in column order.
inline constexpr int kListColumns[] = {kCode, kName, kLot, kStock, kKind, kCell, kReasonName, kPeriod, kLine, kBook};

inline constexpr const char* kSaveFailed = "棚卸指示の保存に失敗しました。何も保存されていません。";
inline constexpr const char* kNoStockRows = "入庫実績のある棚番がありません!";
inline constexpr const char* kNothingToPrint = "印刷対象データがありません！";
inline constexpr const char* kNoSlipNumber = "伝票番号がありません。伝票番号を入力して Enter を押してから保存してください。";
inline constexpr const char* kRequestListKey = "CheckRequestList";

// The kind of goods a warehouse's flag1 names; null for any other value.
inline const char* kindWord(const std::string& flag1)
{
    if (flag1 == "0") return "部品";
    if (flag1 == "1") return "半製品";
    if (flag1 == "2") return "製品";
    return nullptr;
}

}  // namespace checkplan
}  // namespace stocktaking

// The instruction screen's tables: columns, their headers and the line
// values they hold, the status words, the editors and the order Enter
// walks them in.
#pragma once

#include "line_looks.h"
#include "warehouse/goodsin/frm_iplan.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/values/captions.h"

#include <array>
#include <string>

namespace goodsin::iplan {

using kit::EditorKind;

// Column, editor, next column on a head row, on a further row, and whether
// the next cell lies on the next open line. kScreenRule: the memo columns
// that are shown decide, and after them a row on a flat shelf, which keeps
// its terminal flag, goes on to the next line.
inline constexpr kit::EditorStep kEditors[] = {
    {kCode, EditorKind::CodeList, kQty, kQty, false},
    {kType, EditorKind::List, kType, kType, false},
    {kQty, EditorKind::Text, kSupName, kLot, false},
    {kLot, EditorKind::Text, kStock, kStock, false},
    {kSupName, EditorKind::List, kStock, kStock, false},
    {kStock, EditorKind::List, kReasonName, kReasonName, false},
    {kCell, EditorKind::List, kReasonName, kPeriod, false},
    {kReasonName, EditorKind::List, kPeriod, kPeriod, false},
    {kPeriod, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
    {kMemo1, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
    {kMemo2, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
    {kMemo3, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
    {kMemo4, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
    {kProcWord, EditorKind::List, kCode, kQty, true},
    {kStatusWord, EditorKind::Status, kStatusWord, kStatusWord, false},
};

// Enter on the grid: column by column, the hidden type included, the memo
// columns that are shown, and from the status on to the next line's code.
inline constexpr kit::GridStep kEnterSteps[] = {
    {kCode, kType},
    {kType, kName},
    {kName, kQty},
    {kQty, kLot},
    {kLot, kSupName},
    {kSupName, kStock},
    {kStock, kCell},
    {kCell, kReasonName},
    {kReasonName, kPeriod},
    {kPeriod, kit::kScreenRule},
    {kMemo1, kit::kScreenRule},
    {kMemo2, kit::kScreenRule},
    {kMemo3, kit::kScreenRule},
    {kMemo4, kProcWord},
    {kProcWord, kStatusWord},
    {kStatusWord, kCode, true},
};

inline constexpr kit::OrderGridSpec kGridSpec{kLine, kStatus, kStatusWord, kCode,  kLineLooks, kEditors, 4,
                                              5,     kExpand, kEnterSteps, kStock, kMemo4,     kProcWord};

using Column = kit::GridColumn<Cls_Input>;
using kit::BindScope;
using kit::HideRule;
using platform::ui::CellAlign;
constexpr CellAlign kCentre = CellAlign::Center;
constexpr const char* kMemoTail = "          ";

// The grid is the plain line list after column 0; a head row gives its
// line's values (BindScope::Line), each row its own. The headers' trailing
// blanks widen their columns; a memo column is hidden while its
// [INSHOWSET] kINPUTSHOW is "1".
// clang-format off
constexpr Column kColumns[] = {
    {.id = kNo, .header = "No.", .align = kCentre},
    {.id = kExpand, .header = "展開", .align = kCentre, .hide = HideRule::Always},
    {.id = kCode, .header = "コード  ", .property = &Cls_Input::Item_Code, .scope = BindScope::Line},
    {.id = kType, .header = "型式 ", .hide = HideRule::Always, .property = &Cls_Input::Item_Type, .scope = BindScope::Line},
    {.id = kName, .header = "名称                                            "},
    {.id = kQty, .header = "指示数", .align = CellAlign::Right, .property = &Cls_Input::DenoteNum},
    {.id = kLot, .headerKey = "TXT_LOTNO", .property = &Cls_Input::LotNo},
    {.id = kSupCode, .headerKey = "TXT_SUP", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Input::Supply_Code, .scope = BindScope::Line},
    {.id = kSupName, .headerKey = "TXT_SUP", .headerTail = "     "},
    {.id = kStock, .header = "倉庫  ", .align = kCentre, .property = &Cls_Input::StockNo},
    {.id = kKind, .header = "対象", .align = kCentre},
    {.id = kCell, .header = "棚番   ", .align = kCentre, .property = &Cls_Input::CellNo},
    {.id = kReasonCode, .header = "作業理由", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Input::Reason_Code, .scope = BindScope::Line},
    {.id = kReasonName, .header = "作業理由"},
    {.id = kPeriod, .headerKey = "PERIOD", .headerTail = "  ", .align = kCentre, .property = &Cls_Input::Period, .form = kit::CellForm::Date},
    {.id = kGroup, .headerKey = "GROUPNO", .align = kCentre, .hide = HideRule::Always},
    {.id = kMemo1, .headerTail = kMemoTail, .headerWord = &InputMemoWord<1>, .hide = HideRule::PerIniKey, .hideKey = "INSHOWSET/1INPUTSHOW", .property = &Cls_Input::memo1, .scope = BindScope::Line},
    {.id = kMemo2, .headerTail = kMemoTail, .headerWord = &InputMemoWord<2>, .hide = HideRule::PerIniKey, .hideKey = "INSHOWSET/2INPUTSHOW", .property = &Cls_Input::Memo2, .scope = BindScope::Line},
    {.id = kMemo3, .headerTail = kMemoTail, .headerWord = &InputMemoWord<3>, .hide = HideRule::PerIniKey, .hideKey = "INSHOWSET/3INPUTSHOW", .property = &Cls_Input::Memo3, .scope = BindScope::Line},
    {.id = kMemo4, .headerTail = kMemoTail, .headerWord = &InputMemoWord<4>, .hide = HideRule::PerIniKey, .hideKey = "INSHOWSET/4INPUTSHOW", .property = &Cls_Input::Memo4, .scope = BindScope::Line},
    {.id = kMix, .header = "混載", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Input::MixNo},
    {.id = kLine, .header = "明細番号", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Input::IIndex, .scope = BindScope::Line},
    {.id = kStatus, .header = "状態", .align = kCentre, .hide = HideRule::Always},
    {.id = kTrack, .header = "追跡", .align = kCentre, .hide = HideRule::Always},
    {.id = kProc, .header = "QM-740送信", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Input::ProcFlag},
    {.id = kProcWord, .header = "QM-740送信", .align = kCentre},
    {.id = kNewStatus, .header = "状態", .align = kCentre, .hide = HideRule::Always},
    {.id = kStatusWord, .header = "状態        ", .align = kCentre},
    {.id = kProcLoaded, .header = "QM-740送信", .hide = HideRule::Always},
};
// clang-format on
static_assert(std::size(kColumns) == kIPlanCols && kIPlanCols == 1 + Cls_Input::kPlainListFields &&
                  kit::ColumnsInOrder(kColumns),
              "the column table is the line list's layout, column by column");

inline constexpr const char* kSaveFailed = "入庫指示の保存に失敗しました。何も保存されていません。";

}  // namespace goodsin::iplan

// The goods-out instruction screen's tables: columns, their headers and the
// line values they hold, the status words, the editors and the order Enter
// walks them in.
#pragma once

#include "line_looks.h"
#include "warehouse/goodsout/frm_oplan.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/values/captions.h"

#include <array>
#include <string>

namespace goodsout::oplan {

using kit::EditorKind;

// The screen's tables name them as their own.
using goodsout::kKindWords;
using goodsout::kLineLooks;
using goodsout::kTargetTables;

// Column, editor, next column on a line's first row, on a further row (a
// lot of the line), and whether the next cell lies on the next open line.
// kScreenRule: the row's lot flag, the shown memo columns or the kind of
// its warehouse decide (nextCell).
inline constexpr kit::EditorStep kEditors[] = {
    {kCode, EditorKind::CodeList, kQty, kQty, false},
    {kType, EditorKind::List, kType, kType, false},
    {kQty, EditorKind::Text, kDestName, kLot, false},
    {kLot, EditorKind::CodeList, kStock, kStock, false},
    {kDestName, EditorKind::CodeList, kit::kScreenRule, kit::kScreenRule, false},
    {kStock, EditorKind::List, kCell, kCell, false},
    {kCell, EditorKind::List, kReasonName, kit::kScreenRule, false},
    {kReasonName, EditorKind::CodeList, kit::kScreenRule, kit::kScreenRule, false},
    {kPeriod, EditorKind::Text, kGroup, kGroup, false},
    {kGroup, EditorKind::Text, kit::kScreenRule, kit::kScreenRule, false},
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
    {kLot, kDestName},
    {kDestName, kStock},
    {kStock, kCell},
    {kCell, kReasonName},
    {kReasonName, kPeriod},
    {kPeriod, kGroup},
    {kGroup, kit::kScreenRule},
    {kMemo1, kit::kScreenRule},
    {kMemo2, kit::kScreenRule},
    {kMemo3, kit::kScreenRule},
    {kMemo4, kProcWord},
    {kProcWord, kStatusWord},
    {kStatusWord, kCode, true},
};

// Every stored row of a line shows its own values (expandCol -1): a split
// line is one row per lot, each with its own quantity.
inline constexpr kit::OrderGridSpec kGridSpec{kLine, kStatus, kStatusWord, kCode,  kLineLooks, kEditors, 4,
                                              5,     -1,      kEnterSteps, kStock, kMemo4,     kProcWord};

using goodsout::OutputMemoWord;

using Column = kit::GridColumn<Cls_Output>;
using kit::BindScope;
using kit::HideRule;
using platform::ui::CellAlign;
constexpr CellAlign kCentre = CellAlign::Center;

// The grid is the plain instruction line list after column 0; a line's
// first row gives the line's values (BindScope::Line), each row its own.
// The headers' trailing blanks widen their columns; a memo column is hidden
// while its [OUTSHOWSET] OUTPUTSHOWn is "1".
// clang-format off
constexpr Column kColumns[] = {
    {.id = kNo, .header = "No.", .align = kCentre},
    {.id = kExpand, .header = "展開", .align = kCentre, .hide = HideRule::Always},
    {.id = kCode, .header = "コード                    ", .property = &Cls_Output::Item_Code, .scope = BindScope::Line},
    {.id = kType, .header = "型式                   ", .hide = HideRule::Always, .property = &Cls_Output::Item_Type, .scope = BindScope::Line},
    {.id = kName, .header = "名称                                       "},
    {.id = kQty, .header = "指示数", .align = CellAlign::Right, .property = &Cls_Output::DenoteNum},
    {.id = kLot, .headerKey = "TXT_LOTNO", .property = &Cls_Output::LotNo},
    {.id = kDestCode, .headerKey = "TXT_DEST", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Output::Dest_Code, .scope = BindScope::Line},
    {.id = kDestName, .headerKey = "TXT_DEST", .headerTail = "    "},
    {.id = kStock, .header = "倉庫", .align = kCentre, .property = &Cls_Output::StockNo},
    {.id = kKind, .header = "対象", .align = kCentre},
    {.id = kCell, .header = "棚番  ", .align = kCentre, .property = &Cls_Output::CellNo},
    {.id = kReasonCode, .header = "作業理由", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Output::Reason_Code, .scope = BindScope::Line},
    {.id = kReasonName, .header = "作業理由"},
    {.id = kPeriod, .headerKey = "PERIOD", .headerTail = "  ", .align = kCentre, .property = &Cls_Output::Period, .form = kit::CellForm::Date},
    {.id = kGroup, .headerKey = "GROUPNO", .align = kCentre, .property = &Cls_Output::GroupNo, .scope = BindScope::Line},
    {.id = kMemo1, .headerTail = "       ", .headerWord = &OutputMemoWord<1>, .hide = HideRule::PerIniKey, .hideKey = "OUTSHOWSET/1OUTPUTSHOW", .property = &Cls_Output::memo1, .scope = BindScope::Line},
    {.id = kMemo2, .headerTail = "    ", .headerWord = &OutputMemoWord<2>, .hide = HideRule::PerIniKey, .hideKey = "OUTSHOWSET/2OUTPUTSHOW", .property = &Cls_Output::Memo2, .scope = BindScope::Line},
    {.id = kMemo3, .headerTail = "    ", .headerWord = &OutputMemoWord<3>, .hide = HideRule::PerIniKey, .hideKey = "OUTSHOWSET/3OUTPUTSHOW", .property = &Cls_Output::Memo3, .scope = BindScope::Line},
    {.id = kMemo4, .headerTail = "      ", .headerWord = &OutputMemoWord<4>, .hide = HideRule::PerIniKey, .hideKey = "OUTSHOWSET/4OUTPUTSHOW", .property = &Cls_Output::Memo4, .scope = BindScope::Line},
    {.id = kMix, .header = "混載", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Output::MixNo},
    {.id = kLine, .header = "明細番号", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Output::IIndex, .scope = BindScope::Line},
    {.id = kStatus, .header = "状態　", .align = kCentre, .hide = HideRule::Always},
    {.id = kTrack, .header = "追跡", .align = kCentre, .hide = HideRule::Always},
    {.id = kProc, .header = "QM-740送信", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Output::ProcFlag},
    {.id = kProcWord, .header = "QM-740送信", .align = kCentre},
    {.id = kNewStatus, .header = "状態　", .align = kCentre, .hide = HideRule::Always},
    {.id = kStatusWord, .header = "状態　", .align = kCentre},
    {.id = kProcLoaded, .header = "QM-740送信", .align = kCentre, .hide = HideRule::Always},
};
// clang-format on
static_assert(std::size(kColumns) == kOPlanCols && kOPlanCols == 1 + Cls_Output::kInstructionListFields &&
                  kit::ColumnsInOrder(kColumns),
              "the column table is the line list's layout, column by column");

// The most characters the text editor takes in a column (0: no limit).
int TextLimit(int col, const std::string& edition);

inline constexpr const char* kSaveFailed = "出庫指示の保存に失敗しました。何も保存されていません。";

}  // namespace goodsout::oplan

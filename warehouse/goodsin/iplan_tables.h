// The instruction screen's tables: columns and their headers, the status
// words, the editors and the order Enter walks them in.
#pragma once

#include "warehouse/goodsin/frm_iplan.h"
#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/order_screen.h"

#include <array>
#include <string>

namespace goodsin::iplan {

using kit::EditorKind;

inline constexpr std::array<const char*, 3> kTargetTables = {"t_item", "t_semigoods", "t_goods"};

inline constexpr kit::StatusLook kStatuses[] = {
    {0, "未処理", 6}, {1, "送信済", 1}, {2, "保存済", 2}, {3, "入庫済", 3}, {4, "検品中", 1}, {5, "検品済", 3},
};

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

inline constexpr kit::OrderGridSpec kGridSpec{kLine,    kStatus, kStatusWord, kCode,   kStatuses,
                                              kEditors, 4,       5,           kExpand, kEnterSteps};

inline constexpr int kHiddenColumns[] = {kExpand, kType,   kSupCode, kReasonCode, kGroup,     kMix,
                                         kLine,   kStatus, kTrack,   kProc,       kNewStatus, kProcLoaded};

// The header layout; the configured field words go in when it is built.
std::string HeaderLayout();
// "する" for "1", "しない" for "0", else nothing.
std::string ProcWord(const std::string& code);

inline constexpr const char* kProcItems[] = {"0：しない", "1：する"};

// The status editor's two items for a line's status code; empty when the
// status cannot be changed here.
std::array<const char*, 2> StatusItems(const std::string& code);

// The value checks of the text editor.
using kit::TextCheck;
TextCheck CheckQuantity(const std::string& typed);
TextCheck CheckExpiry(const std::string& typed);

inline constexpr const char* kLotExists = "指定のロットNoはすでに存在しています！";
inline constexpr const char* kNoSuchPart = "部品データが存在していないので、登録してください。";
inline constexpr const char* kDeleteOrder = "指定した伝票を削除します、よろしいですか？";
inline constexpr const char* kCannotDelete = "削除できません。";
inline constexpr const char* kSaveFailed = "入庫指示の保存に失敗しました。何も保存されていません。";
// Why a save that found a line changed since it was read stopped.
inline constexpr const char* kLineTaken =
    " は読み込んだ後に端末などで変更されました。何も保存されていません。伝票を読み直しました。";

}  // namespace goodsin::iplan

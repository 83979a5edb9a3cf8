// The production order screen's tables: columns and headers, row marks,
// status words, the editors of the editable columns and the order Enter
// walks them in.
#pragma once

#include "pplan_quantities.h"
#include "warehouse/kit/order_screen.h"

#include <array>
#include <cstdint>

namespace production::pplan {

enum PPlanCol : int {
    kNo = 0,
    kExpand,
    kOrderNo,
    kCode,
    kClassName,
    kSymbol,
    kName,
    kLot,
    kDate,
    kWeight = kWeightCol,
    kQuantity = kQuantityCol,
    kBatches = kBatchesCol,
    kStandard = kStandardCol,
    kUnit,
    kRecipe = kRecipeCol,
    kMemo1,
    kMemo2,
    kMemo3,
    kUserId,
    kUser,
    kStatus,
    kGroup,
    kStatusWord,
    kLine,
    kExact = kExactCol,
    kPPlanCols
};
static_assert(kUnit == 13 && kMemo1 == 15 && kStatusWord == 22 && kLine == 23 && kPPlanCols == 25);

// The header lists of both kinds ("^" centres, "<" left-aligns, ">"
// right-aligns; trailing blanks widen a column).
inline constexpr std::array<const char*, 2> kHeaders = {
    "^No.|^展開|^伝票番号  |^製品コード|<製品分類名   |<製品型式　|<製品名             |<ロットＮｏ.　|^予定日    "
    "|>バッチ重量(Kg)|>生産量|>バッチ数  |>基準量|<単位|>基準重量(g)|<備考1    |<備考2    |<備考3    |^担当者ID"
    "|^担当者|^状態  |INDEX|^状態|^subindex|バッチ数",
    "^No.|^展開|^伝票番号  |^半製品コード|<半製品分類名   |<半製品型式　|<半製品名             |<ロットＮｏ.　"
    "|^予定日    |>バッチ重量(Kg)|>生産量|>バッチ数  |>基準量|<単位|>基準重量(g)|<備考1    |<備考2    |<備考3    "
    "|^担当者ID|^担当者|^状態  |INDEX|^状態|^subindex|バッチ数",
};
inline constexpr int kHiddenCols[] = {kStatus, kGroup, kUserId, kLine, kExact, kExpand};
inline constexpr std::array<const char*, 2> kProductTables = {"t_goods", "t_semigoods"};
inline constexpr std::array<const char*, 2> kKindItems = {"0：製品", "1：半製品"};
inline constexpr std::array<const char*, 2> kCodeLabels = {"製品コード：", "半製品コード："};
// The columns shown with the configured decimals; the whole-number edition
// keeps them only for the standard quantity.
inline constexpr int kNumberCols[] = {kWeight, kQuantity, kBatches, kStandard, kRecipe};

// Row marks: 0 saved, 1 new, 2 changed (kit::GridRowState).
inline constexpr int kNewColour = 4;
inline constexpr int kChangedColour = 5;

inline constexpr kit::StatusLook kStatuses[] = {
    {0, "未処理", 6},
    {1, "処理済", 1},
};
inline constexpr std::array<const char*, 2> kStatusItems = {"0：未処理", "1：処理済"};

// The editable cells and their editors; Enter walks them in this order
// and from the status on to the next row's order number.
struct PPlanStep {
    int col;
    kit::EditorKind editor;
    int next;
};
inline constexpr PPlanStep kSteps[] = {
    {kOrderNo, kit::EditorKind::Text, kCode},   {kCode, kit::EditorKind::CodeList, kLot},
    {kLot, kit::EditorKind::Text, kWeight},     {kWeight, kit::EditorKind::Text, kQuantity},
    {kQuantity, kit::EditorKind::Text, kBatches}, {kBatches, kit::EditorKind::Text, kMemo1},
    {kMemo1, kit::EditorKind::Text, kMemo2},    {kMemo2, kit::EditorKind::Text, kMemo3},
    {kMemo3, kit::EditorKind::Text, kUser},     {kUser, kit::EditorKind::List, kStatusWord},
    {kStatusWord, kit::EditorKind::Status, kOrderNo},
};
inline const PPlanStep* StepOf(int col)
{
    for (const PPlanStep& s : kSteps)
        if (s.col == col) return &s;
    return nullptr;
}
inline constexpr int kTextLimit = 16;

// Whether a cell opens an editor: processed rows never, the input row only
// at its order number.
inline bool CellOpens(bool inputRow, double statusNumber, int col)
{
    if (statusNumber != 0) return false;
    if (inputRow) return col == kOrderNo;
    return StepOf(col) != nullptr;
}

inline constexpr const char* kOrderTaken = "指定した伝票番号が既に存在しています！";
inline constexpr const char* kOrderTwice = "指定した伝票番号が重複しています！";
inline constexpr const char* kRowRefused = "保存できなかった行があります。赤い印の行を確認して下さい。";
inline constexpr const char* kDeleteQuestion = "指定したデータを削除します、よろしいですか？";
inline constexpr const char* kCaseAllocated = "出庫指示をケース引当済みです。日次処理を先に行ってください。";
inline constexpr const char* kExportQuestion = "レシピを展開して配合・出庫指示を生成します、よろしいですか？";
inline constexpr const char* kBatchRange = "バッチ数が範囲0-99を超えましたので、「配合･出庫指示生成」はできません。";
inline constexpr const char* kUnsaved = "変更のデータが保存されていません。保存しますか？";

// The expansion's progress step over n data rows: 1 up to 20 rows, else
// n / 20 to the nearest whole number, halves to even.
std::int32_t ProgressStep(std::int32_t rows);
// Whether the bar moves at row i (from 1).
inline bool ProgressMovesAt(std::int32_t i, std::int32_t step)
{
    return i % step == step - 1;
}

}  // namespace production::pplan

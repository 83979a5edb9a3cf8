// The production order screen's tables: columns and headers, row marks,
// status words, the editors of the editable columns and the order Enter
// walks them in.
#pragma once

#include "warehouse/production/produce.h"
#include "warehouse/kit/grid_columns.h"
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

// The headers that name the kind's goods.
struct KindHeaders {
    const char* code;
    const char* className;
    const char* symbol;
    const char* name;
};
inline constexpr KindHeaders kKindHeaders[] = {
    {"製品コード", "製品分類名   ", "製品型式　", "製品名             "},
    {"半製品コード", "半製品分類名   ", "半製品型式　", "半製品名             "},
};

// The grid's columns of a kind, each with the line's value it shows;
// trailing blanks widen a column.
using PPlanColumns = std::array<kit::GridColumn<OrderLine>, kPPlanCols>;
constexpr PPlanColumns ColumnsOf(const KindHeaders& h)
{
    return {{
        {.id = kNo, .header = "No.", .align = platform::ui::CellAlign::Center},
        {.id = kExpand, .header = "展開", .align = platform::ui::CellAlign::Center, .hide = kit::HideRule::Always},
        {.id = kOrderNo, .header = "伝票番号  ", .align = platform::ui::CellAlign::Center, .property = &OrderLine::orderNo},
        {.id = kCode, .header = h.code, .align = platform::ui::CellAlign::Center, .property = &OrderLine::code},
        {.id = kClassName, .header = h.className},
        {.id = kSymbol, .header = h.symbol},
        {.id = kName, .header = h.name},
        {.id = kLot, .header = "ロットＮｏ.　", .property = &OrderLine::lot},
        {.id = kDate, .header = "予定日    ", .align = platform::ui::CellAlign::Center, .property = &OrderLine::date},
        {.id = kWeight, .header = "バッチ重量(Kg)", .align = platform::ui::CellAlign::Right, .property = &OrderLine::weight},
        {.id = kQuantity, .header = "生産量", .align = platform::ui::CellAlign::Right, .property = &OrderLine::quantity},
        {.id = kBatches, .header = "バッチ数  ", .align = platform::ui::CellAlign::Right, .property = &OrderLine::batches},
        {.id = kStandard, .header = "基準量", .align = platform::ui::CellAlign::Right, .property = &OrderLine::standard},
        {.id = kUnit, .header = "単位"},
        {.id = kRecipe, .header = "基準重量(g)", .align = platform::ui::CellAlign::Right, .property = &OrderLine::recipe},
        {.id = kMemo1, .header = "備考1    ", .property = &OrderLine::memo1},
        {.id = kMemo2, .header = "備考2    ", .property = &OrderLine::memo2},
        {.id = kMemo3, .header = "備考3    ", .property = &OrderLine::memo3},
        {.id = kUserId, .header = "担当者ID", .align = platform::ui::CellAlign::Center, .hide = kit::HideRule::Always, .property = &OrderLine::userId},
        {.id = kUser, .header = "担当者", .align = platform::ui::CellAlign::Center},
        {.id = kStatus, .header = "状態  ", .align = platform::ui::CellAlign::Center, .hide = kit::HideRule::Always, .property = &OrderLine::status},
        {.id = kGroup, .header = "INDEX", .align = platform::ui::CellAlign::General, .hide = kit::HideRule::Always},
        {.id = kStatusWord, .header = "状態", .align = platform::ui::CellAlign::Center},
        {.id = kLine, .header = "subindex", .align = platform::ui::CellAlign::Center, .hide = kit::HideRule::Always, .property = &OrderLine::line},
        {.id = kExact, .header = "バッチ数", .align = platform::ui::CellAlign::General, .hide = kit::HideRule::Always, .property = &OrderLine::exact},
    }};
}
inline constexpr std::array<PPlanColumns, 2> kColumns = {ColumnsOf(kKindHeaders[0]), ColumnsOf(kKindHeaders[1])};
static_assert([] {
    for (const PPlanColumns& table : kColumns)
        for (int c = 0; c < kPPlanCols; ++c)
            if (table[static_cast<std::size_t>(c)].id != c) return false;
    return true;
}());
// A row's line as the grid shows it (either kind binds the same values).
inline OrderLine LineOf(const platform::ui::FlexGrid& grid, int row)
{
    OrderLine line;
    kit::RowToRecord<OrderLine>(grid, row, kColumns[0], line);
    return line;
}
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
// Each order is one row and its own line, by its group number.
inline constexpr kit::OrderGridSpec kGridSpec{.lineCol = kGroup,
                                              .statusCol = kStatus,
                                              .statusWordCol = kStatusWord,
                                              .codeCol = kCode,
                                              .statuses = kStatuses,
                                              .editors = {},
                                              .newRowColour = kNewColour,
                                              .changedColour = kChangedColour};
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
inline constexpr const char* kCaseAllocated = "出庫指示をケース引当済みです。日次処理を先に行ってください。";
inline constexpr const char* kExportQuestion = "レシピを展開して配合・出庫指示を生成します、よろしいですか？";
inline constexpr const char* kBatchRange = "バッチ数が範囲0-99を超えましたので、「配合･出庫指示生成」はできません。";
inline constexpr const char* kNothingToExpand = "配合・出庫指示を生成する未処理の生産指示がありません。";
inline constexpr const char* kNotExpanded = "次の生産指示から配合・出庫指示を生成できませんでした：";
inline constexpr const char* kNotExpandedWhy = "製品の基準量、レシピとバッチ重量を確かめて下さい。";

// The expansion's progress step over n data rows: 1 up to 20 rows, else
// n / 20 to the nearest whole number, halves to even.
std::int32_t ProgressStep(std::int32_t rows);
// Whether the bar moves at row i (from 1).
inline bool ProgressMovesAt(std::int32_t i, std::int32_t step)
{
    return i % step == step - 1;
}

}  // namespace production::pplan

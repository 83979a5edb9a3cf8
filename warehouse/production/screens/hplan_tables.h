// The mixing instruction screen's tables: columns and their headers, the
// status looks by status and work flag, the editors, the order Enter walks
// the columns in, and the check of a typed quantity.
#pragma once

#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/production/combination.h"
#include "warehouse/production/screens/frm_hplan.h"

#include <QTemporaryFile>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace production::hplan {

using kit::EditorKind;

// How a line is shown by its status and, for a finished one, its work
// flag; colour is a ColorGridRowByStatus number.
struct StatusLook {
    int status;
    int workFlag;  // kAnyFlag: whatever the flag
    const char* word;
    int colour;
};
inline constexpr int kAnyFlag = -1;
// A finished line that was short of its material.
inline constexpr int kShortFlag = 3;

// clang-format off
inline constexpr StatusLook kStatusLooks[] = {
    {.status = 0, .workFlag = kAnyFlag, .word = "未処理", .colour = 6},
    {.status = 1, .workFlag = kAnyFlag, .word = "処理中", .colour = 1},
    {.status = 2, .workFlag = 0, .word = "処理済", .colour = 3},
    {.status = 2, .workFlag = kShortFlag, .word = "欠品", .colour = 2},
};
// clang-format on

// The look of a line's status code (its leading number, 0 when it has
// none) and work flag (an empty flag counts as 0); null when the line
// keeps its word and colours.
const StatusLook* LookOf(std::string_view status, std::string_view workFlag);

// The statuses a line the terminals hold may be set to, as the status
// choice lists them; empty for a line whose status is not changed here.
std::span<const char* const> StatusChoices(std::string_view status);

// Whether a cell opens an editor, and which: the quantity of an open line
// (a status that reads 0 and is not empty) that is not the entry row, the
// status of a line sent ("1") or under inspection ("4").
EditorKind CellEditor(int col, std::string_view status, bool entryRow);

// A typed quantity: empty is 0; refused when it is no number or above
// 99999999; a negative one is refused silently with the editor showing
// "0"; else the number in the goods' decimals, without separators.
kit::TextCheck CheckQuantity(const std::string& typed);

// The quantity as its editor shows it: the goods' decimals, no separators.
std::string EditedQuantity(const std::string& cell);
// The quantity as the grid lists it: thousands separated, the goods'
// decimals.
std::string ListedQuantity(const std::string& stored);

inline constexpr int kQuantityLength = 8;

// An order label's record: ten quoted fields from a batch of the label
// list (its count first), the standard value in the goods' decimals.
std::string LabelRecord(const kit::ResultRow& row);

// A material of a sheet as the material list gives it: code, name, target,
// material flag, unit name, comment, recipe quantity.
using SheetMaterial = std::array<std::string, 7>;
// A batch's data records and, in the grouped layout, its foot record.
struct SheetRecords {
    std::vector<std::string> data;
    std::optional<std::string> foot;
};
// The standard layout: a record per material, its target as the number's
// plain text.
SheetRecords StandardSheet(std::span<const SheetMaterial> materials);
// The grouped layout (edition "BWRE"): the "センター" group's first row
// names it, a subtotal and a blank record follow the group, the targets
// are weights for the production quantity in kilograms, and the foot
// carries the group's total in kilograms.
SheetRecords GroupedSheet(std::span<const SheetMaterial> materials, double productionQty);
inline constexpr const char* kCentreGroup = "センター";
// The product's first stored picture scaled to fit 100 x 100 as a BMP in
// the program's Tmp folder, under a name of its own (the stored name gives
// only its extension, never a path); the file goes with the object. Null
// when the product has no picture or it could not be made.
std::unique_ptr<QTemporaryFile> SheetPicture(const std::string& code, const std::string& type);
// A number as its plain default text ("0.14", "70", "1e+20").
std::string PlainNumber(double value);

// Enter in an editor: the quantity editor opens again on its own cell, the
// status choice goes back to the grid.
inline constexpr kit::EditorStep kEditors[] = {
    {kHTarget, EditorKind::Text, kit::kStay, kit::kStay, false},
    {kHStatusWord, EditorKind::Status, kit::kStay, kit::kStay, false},
};

// Enter on the grid: through the material's columns to the quantity and
// its batch code, and from the status to the next line's product.
inline constexpr kit::GridStep kEnterSteps[] = {
    {kHMaterial, kHMaterialType}, {kHMaterialType, kHMaterialName}, {kHMaterialName, kHTarget},
    {kHTarget, kHMaterialLot},    {kHStatusWord, kHProduct, true},
};

// Each line is one row, keyed by its line number; the status words are
// the screen's own (they depend on the work flag too).
inline constexpr kit::OrderGridSpec kGridSpec{.lineCol = kHLine,
                                              .statusCol = kHStatus,
                                              .statusWordCol = kHStatusWord,
                                              .codeCol = kHMaterial,
                                              .statuses = {},
                                              .editors = kEditors,
                                              .newRowColour = 4,
                                              .changedColour = 5,
                                              .enterSteps = kEnterSteps};

using Column = kit::GridColumn<Cls_Combination>;
using kit::HideRule;
using platform::ui::CellAlign;
constexpr CellAlign kCentre = CellAlign::Center;
constexpr CellAlign kRight = CellAlign::Right;

// The headers' trailing blanks widen their columns.
// clang-format off
constexpr Column kColumns[] = {
    {.id = kHNo, .header = "No.", .align = kCentre},
    {.id = kHBatch, .header = "バッチ番号", .align = kCentre},
    {.id = kHProduct, .header = "配合コード"},
    {.id = kHProductName, .header = "配合名称"},
    {.id = kHProductLot, .header = "配合ロット"},
    {.id = kHMaterial, .headerKey = "ITEMNAME", .headerTail = "コード                    "},
    {.id = kHMaterialType, .headerKey = "ITEMNAME", .headerTail = "型式       ", .hide = HideRule::Always},
    {.id = kHMaterialName, .headerKey = "ITEMNAME", .headerTail = "名称           "},
    {.id = kHMaterialLot, .headerKey = "TXT_LOTNO", .align = kCentre},
    {.id = kHDate, .header = "配合時間", .align = kCentre},
    {.id = kHTarget, .header = "指示数", .align = kRight, .editor = EditorKind::Text, .property = &Cls_Combination::DenoteNum},
    {.id = kHActual, .header = "実績数", .align = kRight},
    {.id = kHPerson, .header = "担当者", .align = kCentre},
    {.id = kHStatus, .header = "状態id　", .align = kCentre, .hide = HideRule::Always, .property = &Cls_Combination::Status},
    {.id = kHStatusWord, .header = "状態", .align = kCentre, .editor = EditorKind::Status},
    {.id = kHPersonId, .header = "userid", .hide = HideRule::Always},
    {.id = kHLine, .header = "indexno", .hide = HideRule::Always, .property = &Cls_Combination::IIndex},
    {.id = kHWorkFlag, .header = "workflg", .hide = HideRule::Always},
};
// clang-format on
static_assert(std::size(kColumns) == kHPlanCols && kit::ColumnsInOrder(kColumns),
              "the column table is the line list's layout, column by column");

inline constexpr const char* kSaveFailed = "配合指示の保存に失敗しました。何も保存されていません。";
// After "No.n code": the weighing side took that line (and those still
// marked) since the order was read; they keep their edits and marks.
inline constexpr const char* kTakenKept =
    " は読み込んだ後に秤量側で変更されました。この行と印の残る行は保存されていません。ほかの行は保存しました。";
// Lines chosen for deletion that have left the open status.
inline constexpr const char* kStartedKept = "処理が始まった行は削除できません。未処理の行だけを削除しました。";

}  // namespace production::hplan

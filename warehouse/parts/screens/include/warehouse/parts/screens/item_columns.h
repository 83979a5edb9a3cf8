// The parts list's 39 columns as one table: header (or the [MEMOSET] word
// that heads it), alignment, the show switch that hides it, decimals and
// the Cls_Item property it binds. The list lays its grid out from it and
// the edit dialog reads and writes a row through the same bindings. The
// numbered memo words and switches stand under the keys start-up loads
// them by ("ITEMMEMO1", "1ITEMSHOW").
#pragma once

#include "warehouse/kit/grid_columns.h"
#include "warehouse/parts/item.h"

namespace parts::screens {

// Numbers the columns of the parts grid and ties each number to one table entry that says how the
// column is headed, aligned, hidden and bound to the part record. The values run from 0 without
// gaps and match the order of kItemColumns, so a new column goes into the enum and the table at
// the same place; a static_assert stops the build when count or order differ. Some columns come in
// twos: a shown name or mark without a binding, and an always hidden code that carries the
// property, so the bindings move the code and not the shown text.
enum ItemCol : int {
    kNo = 0,
    kCode,
    kType,
    kName,
    // Text only; the class is bound in kClassCode. Whoever changes a row sets both cells, or the
    // list shows another class than the record gets.
    kClassName,
    // The mark for the flag bound in kCheckCode: with a stored "1" this cell shows ● while the
    // hidden one keeps "1".
    kCheckShown,
    kDeptName,
    kUnitName,
    kCaseUnitName,
    kPrice,
    kContent,
    kWeight,
    kTare,
    kScale,
    // Takes its heading from the same word as kSupplyCode, but the SUPSHOW switch acts on this
    // column alone, since the code is hidden in any case.
    kSupplyName,
    kLength,
    kHeight,
    kWidth,
    // The five memos are not adjacent: 1 and 2 stand at 18 and 19, 3 to 5 at 26 to 28. Counting on
    // from here goes wrong at once, as kMemo1 + 2 is 20, kClassCode.
    kMemo1,
    kMemo2,
    kClassCode,
    kCheckCode,
    kDeptCode,
    kUnitCode,
    kCaseUnitCode,
    kSupplyCode,
    kMemo3,
    kMemo4,
    kMemo5,
    // Works with kTrackCode as kCheckShown does with kCheckCode: this one is shown by switch and
    // unbound, the other hidden and bound.
    kTrackShown,
    kTrackCode,
    kQm740,
    kStockNo,
    kCellNo,
    kMixNo,
    kBaseline,
    // Neither standby column has a property, unlike kStockNo and kCellNo, so copying a row through
    // the bindings leaves both cells untouched.
    kStandbyStock,
    kStandbyCell,
    kPeriod,
    // The count, 39, not a column. It must stay last, since the table size is checked against it.
    kItemCols
};

// The four columns kept in view when the grid scrolls sideways.
inline constexpr int kFrozenItemCols = 4;
// The stored flags "0" and "1" as the list shows them.
inline constexpr const char* kFlagCodes = "0：×,1：●";
// The same mark that kFlagCodes pairs with "1"; change the two together, or a comparison with this
// one no longer matches what the list shows.
inline constexpr const char* kFlagOn = "●";

using ItemColumn = kit::GridColumn<Cls_Item>;
using kit::HideRule;
using platform::ui::CellAlign;

// clang-format off
inline constexpr ItemColumn kItemColumns[] = {
    {.id = kNo, .header = "No. ", .align = CellAlign::Center},
    {.id = kCode, .header = "", .headerKey = "ITEMCODE", .headerTail = "                    ", .property = &Cls_Item::Code},
    {.id = kType, .header = "", .headerKey = "ITEMTYPE", .headerTail = "                   ", .property = &Cls_Item::itemtype},
    {.id = kName, .header = "", .headerKey = "ITEMNAME", .headerTail = "名称                                             ", .property = &Cls_Item::Name},
    {.id = kClassName, .header = "所属分類"},
    {.id = kCheckShown, .header = "棚卸", .align = CellAlign::Center, .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/CHECKKUBUNSHOW"},
    {.id = kDeptName, .header = "所属部門"},
    {.id = kUnitName, .header = "単位", .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/UNITSHOW"},
    {.id = kCaseUnitName, .header = "ケース単位", .hide = HideRule::Always},
    {.id = kPrice, .header = "単価(円)", .align = CellAlign::Right, .property = &Cls_Item::Price},
    {.id = kContent, .header = "入数", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals, .property = &Cls_Item::Content},
    {.id = kWeight, .header = "単位重量   ", .align = CellAlign::Right, .decimals = kit::kQuantityDecimals, .property = &Cls_Item::Weight},
    {.id = kTare, .header = "風袋量   ", .align = CellAlign::Right, .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/TARESHOW", .property = &Cls_Item::Tare},
    {.id = kScale, .header = "秤", .align = CellAlign::Center, .hide = HideRule::Always, .property = &Cls_Item::Scaleno},
    {.id = kSupplyName, .header = "", .headerKey = "TXT_SUP", .headerTail = "     ", .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/SUPSHOW"},
    {.id = kLength, .header = "長(mm)", .align = CellAlign::Right, .hide = HideRule::Always, .property = &Cls_Item::Length},
    {.id = kHeight, .header = "高(mm)", .align = CellAlign::Right, .hide = HideRule::Always, .property = &Cls_Item::Height},
    {.id = kWidth, .header = "幅(mm)", .align = CellAlign::Right, .hide = HideRule::Always, .property = &Cls_Item::Width},
    {.id = kMemo1, .header = "", .headerKey = "ITEMMEMO1", .headerTail = "         ", .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/ITEMSHOW1", .property = &Cls_Item::memo1},
    {.id = kMemo2, .header = "", .headerKey = "ITEMMEMO2", .headerTail = "         ", .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/ITEMSHOW2", .property = &Cls_Item::Memo2},
    {.id = kClassCode, .header = "分類", .hide = HideRule::Always, .property = &Cls_Item::Class_Code},
    {.id = kCheckCode, .header = "棚卸", .align = CellAlign::Center, .hide = HideRule::Always, .property = &Cls_Item::CheckFlag},
    {.id = kDeptCode, .header = "部門", .hide = HideRule::Always, .property = &Cls_Item::Dept_Code},
    {.id = kUnitCode, .header = "単位コード", .hide = HideRule::Always, .property = &Cls_Item::Unit_Code},
    {.id = kCaseUnitCode, .header = "ケース単位コード", .hide = HideRule::Always, .property = &Cls_Item::CaseUnit_Code},
    {.id = kSupplyCode, .header = "", .headerKey = "TXT_SUP", .hide = HideRule::Always, .property = &Cls_Item::Supply_Code},
    {.id = kMemo3, .header = "", .headerKey = "ITEMMEMO3", .headerTail = "          ", .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/ITEMSHOW3", .property = &Cls_Item::Memo3},
    {.id = kMemo4, .header = "", .headerKey = "ITEMMEMO4", .headerTail = "           ", .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/ITEMSHOW4", .property = &Cls_Item::Memo4},
    {.id = kMemo5, .header = "", .headerKey = "ITEMMEMO5", .headerTail = "          ", .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/ITEMSHOW5", .property = &Cls_Item::Memo5},
    {.id = kTrackShown, .header = "追跡", .align = CellAlign::Center, .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/TRACKKUBUNSHOW"},
    {.id = kTrackCode, .header = "追跡", .align = CellAlign::Center, .hide = HideRule::Always, .property = &Cls_Item::TrackFlag},
    {.id = kQm740, .header = "QM-740", .headerKey = nullptr, .headerTail = "", .hide = HideRule::Always, .property = &Cls_Item::QM740},
    {.id = kStockNo, .header = "倉庫", .property = &Cls_Item::StockNo},
    {.id = kCellNo, .header = "棚番   ", .property = &Cls_Item::CellNo},
    {.id = kMixNo, .header = "MIXNO", .hide = HideRule::Always, .property = &Cls_Item::MixNo},
    {.id = kBaseline, .header = "  基準在庫数 ", .align = CellAlign::Right, .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/BASELINESHOW", .property = &Cls_Item::baseLine},
    {.id = kStandbyStock, .header = "予備倉庫", .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/BAKSTOCKSHOW"},
    {.id = kStandbyCell, .header = "予備棚番  ", .hide = HideRule::UnlessZero, .hideKey = "MEMOSET/BAKCELLSHOW"},
    {.id = kPeriod, .header = "period", .hide = HideRule::Always, .property = &Cls_Item::Period},
};
// clang-format on
static_assert(std::size(kItemColumns) == kItemCols && kit::ColumnsInOrder(kItemColumns));
// kItemCols includes the running number, which is no part data, and kListColumns does not: 39 - 1
// = 38.
static_assert(kItemCols - 1 == Cls_Item::kListColumns);

}  // namespace parts::screens

// The goods-out result screen's tables: the editors and the order Enter
// walks them in, and the memo columns' words.
#pragma once

#include "line_looks.h"
#include "warehouse/goodsout/frm_ofact.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/values/captions.h"

#include <string>

namespace goodsout::ofact {

using kit::EditorKind;

template <int K>
std::string MemoWord()
{
    return values::NumberedMemoWord("OUTPUTMEMO", K);
}

// Enter in an editor: the quantity goes on to the warehouse on a line row
// and to the lot on a lot row, the lot to the warehouse, the warehouse to
// the cell, and the cell to the next open row's quantity.
inline constexpr kit::EditorStep kEditors[] = {
    {kReal, EditorKind::Text, kStock, kLot, false},
    {kLot, EditorKind::CodeList, kStock, kStock, false},
    {kStock, EditorKind::List, kCell, kCell, false},
    {kCell, EditorKind::List, kReal, kReal, true},
};

// Enter on the grid: from the code over the shown columns (the lot after
// the group), and from the status word on to the next row's code.
inline constexpr kit::GridStep kEnterSteps[] = {
    {kCode, kType},
    {kType, kName},
    {kName, kDenote},
    {kDenote, kReal},
    {kReal, kDestName},
    {kDestName, kStock},
    {kStock, kCell},
    {kCell, kReasonName},
    {kReasonName, kPeriod},
    {kPeriod, kGroup},
    {kGroup, kLot},
    {kLot, kMemo1},
    {kMemo1, kMemo2},
    {kMemo2, kMemo3},
    {kMemo3, kMemo4},
    {kMemo4, kStatusWord},
    {kStatusWord, kCode, true},
};

inline constexpr int kQuantityLength = 8;

}  // namespace goodsout::ofact

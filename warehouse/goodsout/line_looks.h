// What the goods-out screens show alike for a line: its status word and
// colour, and the word of the kind of goods its warehouse keeps.
#pragma once

#include "warehouse/kit/goods_kinds.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/values/captions.h"

#include <string>

namespace goodsout {

// Status words and the ColorGridRowByStatus number of each line status.
inline constexpr kit::StatusLook kLineLooks[] = {
    {0, "未処理", 6}, {1, "送信済", 1}, {2, "保存済", 2}, {3, "出庫済", 3}, {4, "検品中", 1}, {5, "検品済", 3},
};

using kit::kKindWords;
using kit::kTargetTables;

// The header word of memo column k of the goods-out lines.
template <int K>
std::string OutputMemoWord()
{
    return values::NumberedMemoWord("OUTPUTMEMO", K);
}

}  // namespace goodsout

// What the goods-in screens show alike for a line: its status word and
// colour, the word of the kind of goods its warehouse keeps, and the
// words heading its memo columns.
#pragma once

#include "warehouse/kit/goods_kinds.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/values/captions.h"

#include <string>

namespace goodsin {

// Status words and the ColorGridRowByStatus number of each line status.
inline constexpr kit::StatusLook kLineLooks[] = {
    {0, "未処理", 6}, {1, "送信済", 1}, {2, "保存済", 2}, {3, "入庫済", 3}, {4, "検品中", 1}, {5, "検品済", 3},
};

using kit::kKindWords;
using kit::kTargetTables;

// The header word of memo column k: [MEMOSET] INPUTMEMO<k>, read under
// whichever form of the key start-up found.
template <int K>
std::string InputMemoWord()
{
    return values::NumberedMemoWord("INPUTMEMO", K);
}

}  // namespace goodsin

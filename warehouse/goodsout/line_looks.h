// What the goods-out screens show alike for a line: its status word and
// colour, and the word of the kind of goods its warehouse keeps.
#pragma once

#include "warehouse/kit/order_screen.h"

#include <array>

namespace goodsout {

// Status words and the ColorGridRowByStatus number of each line status.
inline constexpr kit::StatusLook kLineLooks[] = {
    {0, "未処理", 6}, {1, "送信済", 1}, {2, "保存済", 2}, {3, "出庫済", 3}, {4, "検品中", 1}, {5, "検品済", 3},
};

// The kinds of goods by a warehouse's flag ("0" to "2"): the master each is
// kept in, and its word.
inline constexpr std::array<const char*, 3> kTargetTables = {"t_item", "t_semigoods", "t_goods"};
inline constexpr std::array<const char*, 3> kKindWords = {"部品", "半製品", "製品"};

}  // namespace goodsout

// The kinds of goods a warehouse keeps, as the line screens show them.
#pragma once

#include <array>
#include <string>

namespace platform::ui {
class FlexGrid;
}  // namespace platform::ui

namespace kit {

// By a warehouse's flag ("0" to "2"): the master each kind is kept in, and
// its word.
inline constexpr std::array<const char*, 3> kTargetTables = {"t_item", "t_semigoods", "t_goods"};
inline constexpr std::array<const char*, 3> kKindWords = {"部品", "半製品", "製品"};

// The word of the kind of goods of the row's warehouse (stockCol) into
// kindCol; a kind outside the three leaves the cell, no warehouse empties
// it.
void ShowWarehouseKind(platform::ui::FlexGrid& grid, int row, int stockCol, int kindCol);

}  // namespace kit

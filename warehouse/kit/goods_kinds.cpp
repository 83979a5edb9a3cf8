/*
 * Writes the kind word of a row's stock number into another column. A blank number clears that
 * cell; a kind other than a single digit 0 to 2 leaves the cell as it was.
 */
#include "warehouse/kit/goods_kinds.h"

#include "platform/ui/flex_grid.h"
#include "platform/vb.h"
#include "warehouse/values/lookups.h"

namespace kit {

void ShowWarehouseKind(platform::ui::FlexGrid& grid, int row, int stockCol, int kindCol)
{
    const std::string stockNo = platform::vb::Trim(grid.textMatrix(row, stockCol));
    if (stockNo.empty()) {
        grid.setTextMatrix(row, kindCol, "");
        return;
    }
    const std::string kind = platform::vb::Trim(values::WarehouseKindOf(stockNo));
    if (kind.size() == 1 && kind[0] >= '0' && kind[0] <= '2')
        grid.setTextMatrix(row, kindCol, kKindWords[static_cast<std::size_t>(kind[0] - '0')]);
}

}  // namespace kit

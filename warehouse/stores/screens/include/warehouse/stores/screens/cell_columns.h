// The columns of the cell list's grid, which its dialogs read and write.
#pragma once

namespace stores::screens {

enum CellColumn { kNo, kCellNo, kSlots, kStockNo, kMixChange, kItemCode, kItemType, kItemName, kMemo, kCellColumns };

}  // namespace stores::screens

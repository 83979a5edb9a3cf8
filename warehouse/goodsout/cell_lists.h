// What the goods-out line screens offer alike in a cell's list: the types of
// a part, the lots in stock, the destinations, the work reasons, the
// warehouses and the cells holding a lot, each from the screen's goods-out
// object as the row set it; and whether a typed item code is on its list.
#pragma once

#include <string>

class QComboBox;

namespace goodsout {

class Cls_Output;

enum class CellList { Type, Lot, Destination, Reason, Warehouse, Cell };

// The list filled anew from the record's look-up (the record's properties
// already taken from the row).
void FillCellList(QComboBox& list, Cls_Output& record, CellList which);

// Whether the trimmed text is one of the list's items, exactly.
bool ListHolds(const QComboBox& list, const std::string& text);

}  // namespace goodsout

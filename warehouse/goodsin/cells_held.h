// What the goods-in result screens leave out of a cell list: the cells
// other rows of the screen take in the same warehouse, by the mixing rule
// the cell query went by; and the query's cells less those, into a list.
#pragma once

#include "platform/ui/flex_grid.h"

#include "warehouse/goodsin/input.h"

#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QString;

namespace goodsin {

// The grid columns the rule reads.
struct HeldCellColumns {
    int stock, cell, lot, code, type, status;
};

// The cells other rows of the row's warehouse take, comma-separated. With
// no mixing (mixflag 0) a row of another line takes its cell unless it
// holds the same item and lot; with mixing by lot (2) unless it holds the
// same item; other rules leave out nothing. Finished rows (status "3" on)
// take none. While a cell is typed (typing) every other row of the
// warehouse takes its cell without mixing, and one of another line with
// mixing by lot. headOf gives the line row of a row.
std::string CellsHeldOnScreen(const platform::ui::FlexGrid& grid, int row, bool typing, int mixflag,
                              const HeldCellColumns& cols, const std::function<int(int)>& headOf);

// The record set for a cell look-up of a row: the item of its line row
// (head) and the row's own warehouse and lot.
void SetItemOfLine(Cls_Input& record, const platform::ui::FlexGrid& grid, int row, int head,
                   const HeldCellColumns& cols);

// The result file's count cells, less the held ones, into the list (its
// items replaced); their number.
int FillCellsLeavingOut(QComboBox& list, int count, const std::string& held);

// The open cell list narrowed to the cells that begin with typed (the
// record set for the row), less those heldBy gives by the rules the look-up
// went by; none found empties it. lastText: the text the list was last
// narrowed to. The rules read, none when no warehouse's rules applied.
std::optional<LocationRules> NarrowCellList(QComboBox& list, const QString& typed, Cls_Input& record,
                                            std::string& lastText,
                                            const std::function<std::string(const std::optional<LocationRules>&)>& heldBy);

}  // namespace goodsin

// The result entry screen's lot row added to a lot-managed line; the next
// save writes the line it marked.
#include "ifact_tables.h"

namespace goodsin {

using namespace ifact;

// The new lot lies in the item's default warehouse until a cell is chosen
// for it; it adds nothing to the line's instructed total.
void Frm_IFact::Cmd_AddRow_Click()
{
    const int head = lineHead(grid()->row());
    if (grid()->col() <= kExpand) return;
    const int r = insertLotRow(head, false);
    if (r < 1) return;
    LotEntry e = defaultPlace(r, head);
    e.CellNo.clear();
    e.MixNo.clear();
    addLot(r, head, std::move(e));
}

}  // namespace goodsin

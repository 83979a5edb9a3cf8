// The result entry screen's row commands: a lot row added to a lot-managed
// line, the instructed quantities copied into the received ones, and one
// lot row deleted. They change the grid and the lot table only; the next
// save writes the lines they marked.
#include "ifact_tables.h"

namespace goodsin {

using namespace ifact;

// The new lot lies in the item's default warehouse until a cell is chosen
// for it; it adds nothing to the line's instructed total.
void Frm_IFact::Cmd_AddRow_Click()
{
    const int head = FirstRowOfLine(grid()->row());
    if (grid()->col() <= kExpand) return;
    const int r = insertLotRow(head, false);
    if (r < 1) return;
    LotEntry e = defaultPlace(r, head);
    e.CellNo.clear();
    e.MixNo.clear();
    addLot(r, head, std::move(e));
}

// Every unprocessed row takes its instructed quantity as received, also
// the lots of collapsed lines, which the grid does not show.
void Frm_IFact::SCmd_Copy_Click()
{
    copyInstructed();
}

// Of the rows selected, the last lot row in the grid's list goes; main
// rows never do.
void Frm_IFact::SCmd_Del_Click()
{
    deleteLotRows(false);
}

}  // namespace goodsin

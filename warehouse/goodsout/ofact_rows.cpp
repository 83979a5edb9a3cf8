// The goods-out result screen's lot row added under a lot-listed open
// line (the next save follows in the database).
#include "ofact_tables.h"
#include "warehouse/kit/result_rows.h"

namespace goodsout {

using namespace ofact;

// The new lot starts at the item's default place, on the first cell and
// lot the line's rows name there; it adds nothing to the instructed total.
void Frm_OFact::Cmd_AddRow_Click()
{
    const int head = lineHead(grid()->row());
    const int r = insertLotRow(head, true);
    if (r < 1) return;
    setLineItem(head);
    LotEntry e = defaultPlace(r, head);
    const Cls_Output::Answer first = record_->GetDoubleCellno(true, false);
    if (const auto* text = std::get_if<std::string>(&first)) {
        e.CellNo = kit::ResultRow(*text).field(1);
        e.LotNo = kit::ResultRow(*text).field(2);
    }
    const std::size_t n = addLot(r, head, std::move(e));
    grid()->setTextMatrix(r, kLot, lots()[n].LotNo);
    grid()->setCellData(r, kLot, lots()[n].LotNo);
}

}  // namespace goodsout

// The goods-out result screen's row commands: a lot row added under a
// lot-listed line, instructed quantities copied into results, and lot
// rows deleted from the screen (the next save follows in the database).
#include "ofact_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/values/text.h"

namespace goodsout {

namespace ui = platform::ui;
using namespace ofact;

void Frm_OFact::Cmd_AddRow_Click()
{
    ui::FlexGrid& g = *grid();
    const int head = LineFirstRow(g.row());
    if (head < 1 || g.row() <= 0 || g.textMatrix(head, kStatus) != "0" || !IsLotListed(head)) return;
    if (g.textMatrix(head, kExpand) == kit::kClosedMark) ToggleRow(head, true);
    const int r = rowAfterLine(head);
    g.gridModel().insertGridRow(r);
    InitNewLotRow(r, head);
    locateLots();
}

// The new lot starts at the item's default place, on the first cell and
// lot the line's rows name there; it adds nothing to the instructed total.
void Frm_OFact::InitNewLotRow(int r, int head)
{
    ui::FlexGrid& g = *grid();
    startLotRow(r, head);
    static const std::string kOpen = "0";
    LotEntry e;
    e.IndexNo = g.textMatrix(r, kLine);
    e.Status = kOpen;
    setLineItem(head);
    const std::string place = output_->GetStockData();
    e.StockNo = frame::NthField(place, 1, "\t");
    e.CellNo = frame::NthField(place, 2, "\t");
    e.MixNo = frame::NthField(place, 3, "\t");
    const bool flat = frame::NthField(place, 4, "\t") == "9";
    e.ProcFlag = std::string(flat ? "0" : "1");
    const Cls_Output::Answer first = output_->GetDoubleCellno(true, false);
    if (const auto* text = std::get_if<std::string>(&first)) {
        e.CellNo = kit::ResultRow(*text).field(1);
        e.LotNo = kit::ResultRow(*text).field(2);
    }
    const std::size_t n = LotEntries_.append(std::move(e));
    const LotEntry& added = LotEntries_[n];
    g.setTextMatrix(head, kDenote, kit::PlainNumberText(values::ToDoubleOrZero(g.textMatrix(head, kDenote))));
    g.setTextMatrix(r, kStock, added.StockNo);
    g.setTextMatrix(r, kCell, added.CellNo);
    g.setTextMatrix(r, kMix, added.MixNo);
    g.setTextMatrix(r, kLot, added.LotNo);
    g.setCellData(r, kLot, added.LotNo);
    g.setTextMatrix(r, kProc, added.ProcFlag == "0" ? "0" : "1");
    g.setCellData(r, kNo, std::to_string(added.SubIndex));
    g.setCellData(r, kExpand, std::to_string(n));
}

// Every open row takes its instructed quantity as its result, also the
// open lots of collapsed lines, which the grid does not show.
void Frm_OFact::Scmd_Copy_Click()
{
    ui::FlexGrid& g = *grid();
    for (int r = 1; r < g.rows(); ++r) {
        if (g.textMatrix(r, kStatus) != "0") continue;
        LastEditedRow = r;
        if (IsLineRow(r)) {
            copyToLineRow(r);
            continue;
        }
        const int head = LineFirstRow(r);
        const double line = values::ToDoubleOrZero(g.textMatrix(head, kReal));
        const double delta =
            values::ToDoubleOrZero(g.textMatrix(r, kDenote)) - values::ToDoubleOrZero(g.textMatrix(r, kReal));
        g.setTextMatrix(head, kReal,
                        values::FormatQtyText(kit::PlainNumberText(values::RoundQty(line + delta, values::kPartsQty)),
                                              1, values::kPartsQty));
        copyToLotRow(r);
    }
    for (std::size_t i = 1; i <= LotEntries_.upper(); ++i) {
        LotEntry& e = LotEntries_[i];
        if (e.Deleted || kit::StatusNumber(e.Status).value_or(-1) != 0) continue;
        e.RealNum = e.DenoteNum;
        e.Selected = true;
    }
}

// Every selected lot row goes, from the last up; line rows never do. The
// line's quantities drop by the lots deleted.
void Frm_OFact::SCmd_Del_Click()
{
    ui::FlexGrid& g = *grid();
    if (!frame::ConfirmBox(kit::kDeleteRows)) {
        g.setFocus();
        return;
    }
    std::vector<int> chosen = g.selectedRowsInOrder();
    if (chosen.empty() && g.row() > 0) chosen.push_back(g.row());
    std::sort(chosen.begin(), chosen.end());
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        const int r = *it;
        if (r < 1 || r >= g.rows() || IsLineRow(r)) continue;
        const std::size_t i = LotEntries_.indexOf(g.cellData(r, kExpand));
        if (i == 0) continue;
        const int head = LineFirstRow(r);
        dropLotRow(r, head, LotEntries_[i]);
        LastEditedRow = head;
        MarkLineChanged(head);
    }
    locateLots();
}

}  // namespace goodsout

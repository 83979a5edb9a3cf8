// The result entry screen's row commands: a lot row added to a lot-managed
// line, the instructed quantities copied into the received ones, and one
// lot row deleted. They change the grid and the lot table only; the next
// save writes the lines they marked.
#include "ifact_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/messages.h"
#include "warehouse/values/text.h"

#include <QPushButton>

namespace goodsin {

namespace ui = platform::ui;
using namespace ifact;

namespace {

// A flat shelf's lots are not sent to the terminals.
constexpr const char* kFlatShelf = "9";
constexpr const char* kNotSent = "0";
constexpr const char* kSent = "1";

}  // namespace

void Frm_IFact::Cmd_AddRow_Click()
{
    ui::FlexGrid& g = *grid();
    const int head = FirstRowOfLine(g.row());
    if (head < 0 || g.col() <= kExpand || g.row() <= 0 || !IsLotManaged(head)) return;
    if (g.textMatrix(head, kExpand) == kit::kClosedMark) ToggleRow(head, true, false, false);
    const int r = rowAfterLine(head);
    g.gridModel().insertGridRow(r);
    AddLotRow(r, head);
    locateLots();
}

// The new lot lies in the item's default warehouse until a cell is chosen
// for it; it adds nothing to the line's instructed total.
void Frm_IFact::AddLotRow(int r, int head)
{
    ui::FlexGrid& g = *grid();
    startLotRow(r, head);
    LotEntry e;
    e.IndexNo = g.textMatrix(r, kLine);
    e.DenoteNum = 0;
    input_->OrderNo = LoadedOrderNo();
    input_->Item_Code = g.textMatrix(head, kCode);
    input_->Item_Type = g.textMatrix(head, kType);
    const std::string place = input_->GetStockData();
    e.StockNo = frame::NthField(place, 1, "\t");
    const bool flat = frame::NthField(place, 4, "\t") == kFlatShelf;
    e.ProcFlag = std::string(flat ? kNotSent : kSent);
    const std::size_t n = LotTable_.append(std::move(e));
    const LotEntry& added = LotTable_[n];
    LotTable_[n].GridRow = static_cast<std::int16_t>(r);
    g.setTextMatrix(head, kDenote,
                    PlainNumberText(values::ToDoubleOrZero(g.textMatrix(head, kDenote)) + added.DenoteNum));
    g.setTextMatrix(r, kStock, added.StockNo);
    g.setTextMatrix(r, kCell, "");
    g.setTextMatrix(r, kMix, added.MixNo);
    g.setTextMatrix(r, kProc, added.ProcFlag);
    g.setCellData(r, kNo, std::to_string(added.Serial));
    g.setCellData(r, kExpand, std::to_string(n));
}

// Every unprocessed row takes its instructed quantity as received, also
// the lots of collapsed lines, which the grid does not show.
void Frm_IFact::SCmd_Copy_Click()
{
    ui::FlexGrid& g = *grid();
    for (int r = 1; r < g.rows(); ++r) {
        if (g.textMatrix(r, kStatus) != "0") continue;
        if (IsLineRow(r)) {
            copyToLineRow(r);
            continue;
        }
        // A row the list gave beside its line's first is no lot of its own.
        if (LotTable_.indexOf(g.cellData(r, kExpand)) == 0) continue;
        const int head = FirstRowOfLine(r);
        const double old = values::RoundQty(values::ToDoubleOrZero(g.textMatrix(head, kReal)), values::kPartsQty);
        const double delta = values::RoundQty(
            values::ToDoubleOrZero(g.textMatrix(r, kDenote)) - values::ToDoubleOrZero(g.textMatrix(r, kReal)),
            values::kPartsQty);
        g.setTextMatrix(head, kReal, values::FormatQty(old + delta, 1, values::kPartsQty));
        copyToLotRow(r);
    }
    for (std::size_t i = 1; i <= LotTable_.upper(); ++i) {
        LotEntry& e = LotTable_[i];
        if (e.Deleted || e.Status != 0) continue;
        e.RealNum = e.DenoteNum;
        e.Counted = true;
    }
}

// Of the rows selected, the last lot row in the grid's list goes; main
// rows never do.
void Frm_IFact::SCmd_Del_Click()
{
    ui::FlexGrid& g = *grid();
    if (!frame::ConfirmBox(kit::kDeleteRows)) {
        g.setFocus();
        return;
    }
    std::vector<int> chosen = g.selectedRowsInOrder();
    if (chosen.empty() && g.row() > 0) chosen.push_back(g.row());
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        const int r = *it;
        if (r < 1 || r >= g.rows() || IsLineRow(r)) continue;
        const std::size_t i = LotTable_.indexOf(g.cellData(r, kExpand));
        if (i == 0) continue;
        const int head = FirstRowOfLine(r);
        dropLotRow(r, head, LotTable_[i]);
        locateLots();
        MarkLineChanged(head);
        return;
    }
}

}  // namespace goodsin

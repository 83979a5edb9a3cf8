// The goods-out result screen's lines and lots: which rows form a line,
// lot rows built from the lot table, expanding one line or all, ticking a
// lot in or out of its line's result, and how the grid answers the mouse
// and the keys.
#include "ofact_tables.h"
#include "platform/vb.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QLineEdit>
#include <QPushButton>

namespace goodsout {

namespace ui = platform::ui;
using namespace ofact;

namespace {

// Sent to a terminal, or finished: no tick of the office changes it.
bool SentOrFinished(const std::string& code)
{
    return code == "1" || kit::StatusNumber(code).value_or(0) >= 3;
}

ui::CellCheck tick(bool on)
{
    return on ? ui::CellCheck::Checked : ui::CellCheck::Unchecked;
}

}  // namespace

int Frm_OFact::LineFirstRow(int row) const
{
    return lines_->GetGroupHeadRow(row);
}

// A warehouse's kind of location is read once per loaded order: every
// row of a line asks it, and the confirmation asks it for every line.
bool Frm_OFact::FreeLocation(const std::string& stockNo) const
{
    const auto known = freeLocations_.find(stockNo);
    if (known != freeLocations_.end()) return known->second;
    stores::Cls_Stock stock;
    stock.StockNo = stockNo;
    return freeLocations_[stockNo] = stock.IsFreeLocation() == -1;
}

bool Frm_OFact::IsLotListed(int row) const
{
    const ui::FlexGrid& g = *grid();
    return g.textMatrix(row, kTrack) == "1" || FreeLocation(g.textMatrix(row, kStock));
}

std::string Frm_OFact::LotListingValue(int row) const
{
    const ui::FlexGrid& g = *grid();
    if (FreeLocation(g.textMatrix(row, kStock))) return "1";
    const int head = LineFirstRow(row);
    return head < 1 ? "0" : g.textMatrix(head, kTrack);
}

bool Frm_OFact::IsRowOpen(int row) const
{
    if (LineFirstRow(row) < 1) return false;
    const std::string code = grid()->textMatrix(row, kStatus);
    return code == "0" || code == "2";
}

// A finished line shows the lots recorded as issued instead of the ones
// loaded with the order, which are detached from every line; an open line
// keeps its entries with their unsaved changes.
void Frm_OFact::LoadLineLots(int head)
{
    const ui::FlexGrid& g = *grid();
    const std::string line = g.textMatrix(head, kLine);
    const std::vector<std::size_t> held = LotEntries_.of(line);
    if (!held.empty() && kit::StatusNumber(g.textMatrix(head, kStatus)).value_or(0) < 3) return;
    static const std::string kNoLine = "0";
    for (const std::size_t i : held) LotEntries_[i].IndexNo = kNoLine;
    output_->IIndex = static_cast<std::int16_t>(values::ToLongOrZero(line));
    output_->Item_Code = g.textMatrix(head, kCode);
    output_->Item_Type = g.textMatrix(head, kType);
    output_->StockNo = g.textMatrix(head, kStock);
    output_->CellNo = g.textMatrix(head, kCell);
    output_->OrderNo = LoadedOrderNo();
    AppendIssuedLots(output_->GetLotDIf(false, false), head);
}

void Frm_OFact::AppendIssuedLots(int count, int head)
{
    const std::string status = grid()->textMatrix(head, kStatus);
    for (const kit::ResultRow row : kit::ResultRows(count)) {
        LotEntry e;
        e.IndexNo = row.field(1);
        e.LotNo = row.field(2);
        e.RealNum = values::ToDoubleOrZero(row.field(3));
        e.Status = row.field(6);
        e.StockNo = row.field(7);
        e.CellNo = row.field(8);
        e.Selected = status == "2" || status == "0" || e.RealNum != 0;
        LotEntries_.append(std::move(e), true);
    }
}

std::vector<std::size_t> Frm_OFact::liveLotsOf(int head)
{
    if (!IsLotListed(head)) return {};
    LoadLineLots(head);
    std::vector<std::size_t> live = LotEntries_.of(grid()->textMatrix(head, kLine));
    std::erase_if(live, [&](std::size_t i) { return LotEntries_[i].Deleted; });
    return live;
}

void Frm_OFact::InsertLotRow(int at, std::size_t i)
{
    ui::FlexGrid& g = *grid();
    LotEntry& e = LotEntries_[i];
    const int head = LineFirstRow(at - 1);
    const std::string real = values::FormatQty(e.RealNum, 1, values::kPartsQty);
    g.setCell(at, kLot, e.LotNo);
    g.setCellData(at, kLot, e.LotNo);
    g.setTextMatrix(at, kLine, e.IndexNo);
    g.setTextMatrix(at, kDenote, values::FormatQty(e.DenoteNum, 1, values::kPartsQty));
    const bool shown = kit::StatusNumber(e.Status).value_or(0) != 0 || e.RealNum > 0;
    g.setTextMatrix(at, kReal, shown ? real : "");
    g.setCellData(at, kReal, real);
    g.setCellData(at, kNo, std::to_string(e.SubIndex));
    if (head >= 1)
        for (int c = 1; c < kCols; ++c) g.setCellForeColor(at, c, g.cellForeColor(head, c));
    g.setCellCheck(at, kExpand, tick(e.Selected));
    std::string period = e.Period;
    values::NormalizeDateText(period, false);
    g.setTextMatrix(at, kPeriod, period);
    g.setTextMatrix(at, kStatus, e.Status);
    showStatus(at, false);
    g.setCell(at, kStock, e.StockNo);
    g.setCell(at, kCell, e.CellNo);
    g.setCell(at, kMix, e.MixNo);
    g.setTextMatrix(at, kProc, e.ProcFlag);
    if (!IsRowOpen(at)) kit::ColorGridRowByStatus(g, at, 3);
    g.setCellData(at, kExpand, std::to_string(i));
    e.GridRow = static_cast<std::int16_t>(at);
}

void Frm_OFact::locateLots()
{
    locateLotRows(LotEntries_);
}

// The line's result is what its selected live lots hold.
void Frm_OFact::showLineTotal(int head)
{
    showLotTotal<&LotEntry::Selected>(head, LotEntries_);
}

// A lot of an open row ticked into or out of its line's result; lots of
// the line with the same number follow.
void Frm_OFact::toggleLot(int row)
{
    ui::FlexGrid& g = *grid();
    const ui::CellCheck box = g.cellCheck(row, kExpand);
    if (box == ui::CellCheck::None || !IsRowOpen(row)) return;
    LastEditedRow = row;
    editors_->setChanged(true);
    MarkLineChanged(row);
    const bool selected = box == ui::CellCheck::Unchecked;
    g.setCellCheck(row, kExpand, tick(selected));
    const std::string line = g.textMatrix(row, kLine), lot = g.textMatrix(row, kLot);
    for (const std::size_t i : LotEntries_.of(line))
        if (!LotEntries_[i].Deleted && LotEntries_[i].LotNo == lot) LotEntries_[i].Selected = selected;
    showLineTotal(LineFirstRow(row));
}

void Frm_OFact::Cmd_Expand_Click()
{
    expandCurrent();
}

void Frm_OFact::cmd_AllExpand_Click()
{
    expandAll(ExpandAllNext);
}

// Column 0 ticks a line for confirmation; on a lot-listed line its lots
// follow the tick.
void Frm_OFact::gridClick(int, int col)
{
    ui::FlexGrid& g = *grid();
    if (col == kNo) {
        const int row = g.rowSel() > 0 ? g.rowSel() : g.row();
        if (row < 1) return;
        g.setRow(row);
        if (SentOrFinished(g.textMatrix(row, kStatus))) return;
        const bool ticked = g.cellCheck(row, kNo) != ui::CellCheck::Checked;
        g.setCellCheck(row, kNo, tick(ticked));
        if (IsLotListed(row)) {
            editors_->setChanged(true);
            LastEditedRow = row;
            const std::string line = g.textMatrix(row, kLine);
            for (int r = row + 1; r < g.rows() && g.textMatrix(r, kLine) == line; ++r)
                g.setCellCheck(r, kExpand, tick(ticked));
            for (const std::size_t i : LotEntries_.of(line)) LotEntries_[i].Selected = ticked;
        }
    }
    ToggleRow(g.row(), false);
}

void Frm_OFact::gridKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Space) return;
    ui::FlexGrid& g = *grid();
    const auto editable = [](const std::string& s) { return s == "0" || s == "3" || s.empty(); };
    if (modifiers == Qt::ShiftModifier) {
        const int row = g.rowSel() > 0 ? g.rowSel() : g.row();
        if (row < 1) return;
        g.setRow(row);
        if (!editable(g.textMatrix(row, kStatus))) return;
        if (IsLineRow(row))
            g.setCellCheck(row, kNo, tick(g.cellCheck(row, kNo) != ui::CellCheck::Checked));
        else
            ToggleRow(row, true);
        return;
    }
    const int row = g.row(), col = g.col();
    if (row <= 0 || col <= 0 || !editable(g.textMatrix(row, kStatus))) return;
    const int head = LineFirstRow(row);
    const bool listed = IsLotListed(head);
    if ((row == head && listed) || (col == kLot && !listed)) return;
    if (lines_->EditorOf(col) == kit::EditorKind::None) return;
    editors_->open(row, col);
}

// Lots are added to a lot-listed line while no quantity is being typed; a
// lot row is deleted only while no terminal has it and it is not finished.
void Frm_OFact::updateRowButtons()
{
    ui::FlexGrid& g = *grid();
    const int row = g.row();
    const bool lots =
        row >= 1 && row < g.rows() && !editors_->isOpen(kit::EditorKind::Text) && LotListingValue(row) == "1";
    const bool lotRow = lots && !IsLineRow(row);
    setRowButtons(lots, lots, lotRow && !SentOrFinished(g.textMatrix(row, kStatus)));
}

}  // namespace goodsout

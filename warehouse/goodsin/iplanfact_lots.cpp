// The urgent result screen's lot rows: the lots of the loaded order in
// the screen's list, a lot-managed line's rows shown and taken away (one
// line or all of them), ticked into the line's quantity, added under a new
// line, and taken off by the row delete.
#include "iplanfact_tables.h"
#include "warehouse/frame/database.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <map>

namespace goodsin {

namespace ui = platform::ui;
using namespace iplanfact;

namespace {

// The line number of an entry dropped from its line.
const std::string kDropped = "0";

double quantityOf(const std::string& text)
{
    return values::ToDoubleOrZero(values::FormatQtyText(text, 1, values::kPartsQty));
}

std::string quantityText(double quantity)
{
    return values::FormatQty(quantity, 1, values::kPartsQty);
}

std::string dateShown(std::string text)
{
    values::NormalizeDateText(text, false);
    return text;
}

}  // namespace

int Frm_IPlanFact::GetGroupHeadRow(int row) const
{
    if (row < 1 || row >= grid()->rows()) return -1;
    return lotRows_->GroupHeadRow(row);
}

bool Frm_IPlanFact::IsGroupUnprocessed(int row) const
{
    const int line = GetGroupHeadRow(row);
    return line >= 1 && grid()->textMatrix(line, kStatus) == "0";
}

LotEntry* Frm_IPlanFact::entryOf(int row)
{
    if (row < 1 || isLineRow(row)) return nullptr;
    return LotTable.shownAt(*grid(), row, kExpand);
}

// The order's stored lots: line, lot, quantity, expiry, warehouse, cell,
// slot; all booked already.
void Frm_IPlanFact::loadLotTable(std::int32_t count)
{
    for (const kit::ResultRow row : kit::ResultRows(count))
        LotTable.appendNumbered<&LotEntry::ID>({.LotNo = row.field(2),
                                                .IndexNo = row.field(1),
                                                .RealNum = quantityOf(row.field(3)),
                                                .Period = row.field(4),
                                                .Status = 3,
                                                .StockNo = row.field(5),
                                                .CellNo = row.field(6),
                                                .MixNo = row.field(7)});
}

// An unfinished line that holds lots in the list shows them, with what was
// done to them here; every other line drops its entries and shows the lots
// stored for it, read again each time.
std::vector<std::size_t> Frm_IPlanFact::PrepareLotRows(int line)
{
    const std::string lineNo = grid()->textMatrix(line, kLine);
    std::vector<std::size_t> held = LotTable.of(lineNo);
    const bool unfinished = !held.empty() && values::ToDoubleOrZero(grid()->textMatrix(line, kStatus)) < 3;
    if (unfinished || fetched_.erase(lineNo) > 0) {
        std::erase_if(held, [this](std::size_t i) { return LotTable[i].Deleted; });
        return held;
    }
    for (const std::size_t i : held) LotTable[i].IndexNo = kDropped;
    QueryLineLots(line);
    std::vector<std::size_t> read = LotTable.of(lineNo);
    std::erase_if(read, [this](std::size_t i) { return LotTable[i].Deleted; });
    return read;
}

// Before every line is opened: the stored lots of the finished closed
// lines in one look-up rather than one a line, each line given the lots of
// its own item.
void Frm_IPlanFact::fetchReceivedLots()
{
    const ui::FlexGrid& g = *grid();
    fetched_.clear();
    std::map<std::string, int> closed;
    for (int r = 1; r < g.rows() - 1; ++r)
        if (isLineRow(r) && g.textMatrix(r, kExpand) == kit::kClosedMark &&
            values::ToDoubleOrZero(g.textMatrix(r, kStatus)) >= 3)
            closed[g.textMatrix(r, kLine)] = r;
    if (closed.empty()) return;
    input_->OrderNo = LoadedOrderNo();
    const kit::ResultRows rows(input_->GetReceivedLotsOfOrder(1));
    for (const auto& [lineNo, r] : closed) {
        for (const std::size_t i : LotTable.of(lineNo)) LotTable[i].IndexNo = kDropped;
        fetched_.insert(lineNo);
    }
    for (const kit::ResultRow row : rows) {
        const auto line = closed.find(row.field(1));
        if (line == closed.end() || row.field(8) != g.textMatrix(line->second, kCode) ||
            row.field(9) != g.textMatrix(line->second, kType))
            continue;
        takeStoredLot(row);
    }
}

// A stored lot as both look-ups list it: line, lot, cell, quantity,
// status, warehouse, expiry.
void Frm_IPlanFact::takeStoredLot(const kit::ResultRow& row)
{
    LotTable.appendNumbered<&LotEntry::ID>({.LotNo = row.field(2),
                                            .IndexNo = row.field(1),
                                            .RealNum = quantityOf(row.field(4)),
                                            .Period = row.field(7),
                                            .Status = static_cast<std::int16_t>(values::ToLongOrZero(row.field(5))),
                                            .StockNo = row.field(6),
                                            .CellNo = row.field(3)});
}

// The lots stored for the line.
void Frm_IPlanFact::QueryLineLots(int line)
{
    const ui::FlexGrid& g = *grid();
    input_->IIndex = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(line, kLine)));
    input_->Item_Code = g.textMatrix(line, kCode);
    input_->Item_Type = g.textMatrix(line, kType);
    input_->StockNo = g.textMatrix(line, kStock);
    input_->CellNo = g.textMatrix(line, kCell);
    input_->OrderNo = LoadedOrderNo();
    for (const kit::ResultRow row : kit::ResultRows(input_->GetLotD(true, 1))) takeStoredLot(row);
}

// A lot row: its lot, quantity, place and expiry; the tick of a booked lot
// or a taken one; the line's mark and colour, grey under a line that is
// not open any more.
void Frm_IPlanFact::buildLotRow(int at, std::size_t lot, int line)
{
    ui::FlexGrid& g = *grid();
    LotEntry& e = LotTable[lot];
    const std::string id = std::to_string(e.ID);
    g.setTextMatrix(at, kLot, e.LotNo);
    g.setCellData(at, kLot, e.LotNo);
    g.setTextMatrix(at, kLine, e.IndexNo);
    g.setTextMatrix(at, kReal, quantityText(e.RealNum));
    g.setCellData(at, kReal, id);
    g.setCellData(at, kNo, id);
    kit::SetRowState(g, at, kit::RowState(g, line));
    if (kit::RowState(g, line) == kit::GridRowState::New) kit::ColorGridRowByStatus(g, at, kNewRowColour);
    const bool ticked = e.Status >= 3 || e.Taken;
    g.setCellCheck(at, kExpand, ticked ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
    g.setTextMatrix(at, kPeriod, dateShown(e.Period));
    g.setTextMatrix(at, kStock, e.StockNo);
    g.setTextMatrix(at, kCell, e.CellNo);
    g.setTextMatrix(at, kMix, e.MixNo);
    g.setCellData(at, kExpand, std::to_string(lot));
    e.GridRow = at;
    g.setTextMatrix(at, kStatus, g.textMatrix(line, kStatus));
    if (g.textMatrix(line, kStatus) != "0")
        for (int c = 0; c < kCols; ++c) g.setCellForeColor(at, c, kGrey);
}

// A click in the expand column opens or closes a lot-managed line, or
// turns the tick of a lot of a line not confirmed yet.
void Frm_IPlanFact::gridClicked(int row, int col)
{
    if (row < 1 || col != kExpand) return;
    if (!isLineRow(row)) {
        toggleTick(row);
        return;
    }
    if (IsLotManagedRow(row)) lotRows_->toggle(row);
}

void Frm_IPlanFact::toggleTick(int row)
{
    ui::FlexGrid& g = *grid();
    LotEntry* e = entryOf(row);
    if (!e || !IsGroupUnprocessed(row)) return;
    e->Taken = g.cellCheck(row, kExpand) != ui::CellCheck::Checked;
    g.setCellCheck(row, kExpand, e->Taken ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
    showLineTotal(GetGroupHeadRow(row));
}

// A line's quantity is what its taken lots hold.
void Frm_IPlanFact::showLineTotal(int line)
{
    if (line < 1) return;
    double sum = 0;
    for (const std::size_t i : LotTable.of(grid()->textMatrix(line, kLine)))
        if (!LotTable[i].Deleted && LotTable[i].Taken) sum += LotTable[i].RealNum;
    grid()->setTextMatrix(line, kReal, quantityText(sum));
}

// The row buttons serve a row of a lot-managed line, while no text is
// being edited.
void Frm_IPlanFact::updateRowButtons()
{
    const int row = grid()->row();
    const int line = GetGroupHeadRow(row);
    const bool lotManaged = line >= 1 && (IsLotManagedRow(line) || IsLotManagedRow(row));
    const bool editing = editors_ && editors_->isOpen(kit::EditorKind::Text);
    for (QPushButton* b : {&ui_->addRow, &ui_->expand}) b->setEnabled(lotManaged && !editing);
}

void Frm_IPlanFact::Cmd_Expand_Click()
{
    toggleCurrentLine(*lotRows_, [this](int line) { return IsLotManagedRow(line); });
}

void Frm_IPlanFact::cmd_AllExpand_Click()
{
    toggleAllLines(*lotRows_, AllExpanded, [this] { fetchReceivedLots(); });
    fetched_.clear();
}

// A new lot row after the line's last one, its lots shown first.
void Frm_IPlanFact::Cmd_AddRow_Click()
{
    int line = 0;
    const int at = insertLotRow(*lotRows_, [this](int l) { return IsLotManagedRow(l); }, line);
    if (at < 0) return;
    InitLotRow(at, line);
    grid()->setCurrentIndex(grid()->gridModel().index(at - 1, kReal));
}

// The added lot takes the line's case quantity, added to the line's, and
// the line's place, or for a part its default place; it is taken.
void Frm_IPlanFact::InitLotRow(int at, int line)
{
    ui::FlexGrid& g = *grid();
    const double qty = quantityOf(g.textMatrix(line, kContent));
    std::string stock = g.textMatrix(line, kStock), cell = g.textMatrix(line, kCell), mix = g.textMatrix(line, kMix);
    if (TargetTable == kit::kTargetTables[0]) {
        input_->Item_Code = g.textMatrix(line, kCode);
        input_->Item_Type = g.textMatrix(line, kType);
        const std::string place = input_->GetStockData();
        stock = frame::NthField(place, 1, "\t");
        cell = frame::NthField(place, 2, "\t");
        mix = frame::NthField(place, 3, "\t");
    }
    const std::size_t lot = LotTable.appendNumbered<&LotEntry::ID>({.Taken = true,
                                                                    .IndexNo = g.textMatrix(line, kLine),
                                                                    .RealNum = qty,
                                                                    .StockNo = stock,
                                                                    .CellNo = cell,
                                                                    .MixNo = mix});
    buildLotRow(at, lot, line);
    kit::ShowWarehouseKind(g, at, kStock, kKind);
    showLineTotal(line);
}

// The lot rows of a deleted line go with it, their lots off the line; a
// lot row of a line not confirmed yet deleted alone goes and leaves its
// line the lots still under it.
void Frm_IPlanFact::rowsDeleted(const std::vector<int>& rows)
{
    removeLotRows(rows, {.aloneGoes = [this](int row) { return IsGroupUnprocessed(row); },
                         .taken =
                             [this](int row, int) {
                                 if (LotEntry* e = entryOf(row)) {
                                     e->GridRow = 0;
                                     e->Deleted = true;
                                 }
                             },
                         .lineLeft = [this](int line) { showLineTotal(line); }});
    for (std::size_t i = 1; i <= LotTable.upper(); ++i) LotTable[i].GridRow = 0;
    for (int r = 1; r < grid()->rows(); ++r)
        if (LotEntry* e = entryOf(r)) e->GridRow = r;
}

}  // namespace goodsin

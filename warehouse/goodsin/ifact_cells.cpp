// The result entry screen's warehouse and cell choice: the warehouses of
// the line's kind of goods, the cells the line's item may go into by the
// rules the cell query went by less the cells other rows on the screen
// take, the list narrowed as the cell is typed, and what a choice brings
// into the row and its lot.
#include "cells_held.h"
#include "ifact_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <set>

namespace goodsin {

namespace ui = platform::ui;
using namespace ifact;
using kit::EditorKind;
using kit::TextCheck;

namespace {

std::string FirstField(const std::string& text)
{
    return platform::vb::Trim(kit::ResultRow(text).field(1));
}

// The columns the cell look-ups read.
constexpr HeldCellColumns kCellColumns{
    .stock = kStock, .cell = kCell, .lot = kLot, .code = kCode, .type = kType, .status = kStatus};

}  // namespace

// The item of the row's line and the row's own warehouse and lot.
void Frm_IFact::setItemOfLine(int row)
{
    SetItemOfLine(*record_, *grid(), row, lineHead(row), kCellColumns);
}

void Frm_IFact::fillWarehouseList(int row)
{
    QComboBox& list = editors_->list(EditorKind::List);
    list.clear();
    const ui::FlexGrid& g = *grid();
    const int head = lineHead(row);
    record_->Item_Code = g.textMatrix(head, kCode);
    record_->Item_Type = g.textMatrix(head, kType);
    record_->StockNo = g.textMatrix(head, kStock);
    const int n = record_->GetDoubleStockNo(false, "other").count;
    kit::FillComboFromResult(list, n, false, false, 0);
    if (n >= 1) kit::FindComboItem(list, g.textMatrix(row, kStock), true);
}

std::string Frm_IFact::cellsHeldOnScreen(int row, bool typing) const
{
    return CellsHeldOnScreen(*grid(), row, typing, cellRules_ ? cellRules_->mixflag : -1, kCellColumns,
                             [this](int r) { return lineHead(r); });
}

// The rules come from the query itself; the cells held on the screen are
// then left out by those rules.
bool Frm_IFact::fillCellList(int row)
{
    ui::FlexGrid& g = *grid();
    setItemOfLine(row);
    const std::string prefix = g.textMatrix(row, kCell).substr(0, 2);
    const LocationChoice cells = record_->GetCellnoEx(prefix, "");
    if (cells.rules) cellRules_ = cells.rules;
    QComboBox& list = editors_->list(EditorKind::List);
    const int n = cells.rules ? FillCellsLeavingOut(list, cells.count, cellsHeldOnScreen(row, false)) : 0;
    if (n < 1) {
        frame::ErrorBox(kit::NoCellText(g.textMatrix(row, kStock), cellRules_ ? cellRules_->cellflag : -1,
                                         cellRules_ ? cellRules_->mixflag : -1));
        g.setTextMatrix(row, kCell, "");
        return false;
    }
    kit::FindComboItem(list, g.textMatrix(row, kCell), true);
    return true;
}

void Frm_IFact::narrowCellList(const QString& typed)
{
    if (!editors_->isOpen(EditorKind::List)) return;
    const ui::CellEditorHost& host = editors_->host(EditorKind::List);
    if (host.col() != kCell || typed.toStdString() == LastCellText) return;
    setItemOfLine(host.row());
    const std::optional<LocationRules> rules = NarrowCellList(
        editors_->list(EditorKind::List), typed, *record_, LastCellText, [&](const std::optional<LocationRules>& read) {
            if (read) cellRules_ = read;
            return cellsHeldOnScreen(host.row(), true);
        });
    if (rules) cellRules_ = rules;
}

TextCheck Frm_IFact::CheckComboEdit(int row, int col, const std::string& text)
{
    if (col == kStock) return takeWarehouse(row, text);
    if (col == kCell) return takeCell(row, text);
    return {};
}

// The warehouse is taken as typed, listed or not; its first free cell and
// its kind of goods come with it.
TextCheck Frm_IFact::takeWarehouse(int row, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    const std::string stockNo = values::ComboCode(text);
    const int head = lineHead(row);
    LotEntry* lot = nullptr;
    if (!IsLineRow(row)) {
        const std::size_t i = lots_.indexOf(g.cellData(row, kExpand));
        if (i < 1) return {.refused = true, .reopen = false};
        lot = &lots_[i];
        lot->StockNo = stockNo;
    }
    record_->Item_Code = g.textMatrix(head, kCode);
    record_->Item_Type = g.textMatrix(head, kType);
    record_->StockNo = stockNo;
    g.setTextMatrix(row, kStock, stockNo);
    g.setTextMatrix(row, kCell, FirstField(record_->GetDoubleCellno(true, false, "").text));
    if (lot) {
        lot->CellNo = g.textMatrix(row, kCell);
        lot->MixNo = g.textMatrix(row, kMix);
    }
    kit::ShowWarehouseKind(g, row, kStock, kKind);
    return {};
}

// Only a listed cell is taken, as the list writes it; a lot row keeps its
// editor for another choice.
TextCheck Frm_IFact::takeCell(int row, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    QComboBox& list = editors_->list(EditorKind::List);
    const bool lotRow = !IsLineRow(row);
    const int found = list.count() > 0 ? kit::FindComboItem(list, text, true) : -1;
    if (found < 0) {
        g.setTextMatrix(row, kCell, "");
        return {.refused = true, .reopen = lotRow};
    }
    g.setTextMatrix(row, kCell, list.itemText(found).toStdString());
    if (!lotRow) return {};
    const int head = lineHead(row);
    record_->StockNo = g.textMatrix(row, kStock);
    record_->CellNo = g.textMatrix(row, kCell);
    record_->Item_Code = g.textMatrix(head, kCode);
    record_->Item_Type = g.textMatrix(head, kType);
    g.setTextMatrix(row, kMix, record_->GetMixNobyStockCell());
    const std::size_t i = lots_.indexOf(g.cellData(row, kExpand));
    if (i < 1) return {.refused = true, .reopen = true};
    lots_[i].CellNo = g.textMatrix(row, kCell);
    lots_[i].MixNo = g.textMatrix(row, kMix);
    return {};
}

}  // namespace goodsin

// The result entry screen's warehouse and cell choice: the warehouses of
// the line's kind of goods, the cells the line's item may go into by the
// rules the cell query went by less the cells other rows on the screen
// take, the list narrowed as the cell is typed, and what a choice brings
// into the row and its lot.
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

}  // namespace

// The item of the row's line and the row's own warehouse and lot.
void Frm_IFact::setItemOfLine(int row)
{
    const ui::FlexGrid& g = *grid();
    const int head = lineHead(row);
    record_->Item_Code = g.textMatrix(head, kCode);
    record_->Item_Type = g.textMatrix(head, kType);
    record_->StockNo = g.textMatrix(row, kStock);
    record_->LotNo = g.textMatrix(row, kLot);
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

// The cells other rows of the warehouse take, by the mixing rule: with no
// mixing a row of another line takes its cell unless it holds the same
// item and lot; with mixing by lot unless it holds the same item. Rows
// that are finished take none. While a cell is typed every other row of
// the warehouse takes its cell without mixing, and one of another line
// with mixing by lot.
std::string Frm_IFact::cellsHeldOnScreen(int row, bool typing) const
{
    const ui::FlexGrid& g = *grid();
    const int mix = cellRules_ ? cellRules_->mixflag : -1;
    if (mix != 0 && mix != 2) return {};
    const int head = lineHead(row);
    const std::string stock = g.textMatrix(row, kStock), lot = g.textMatrix(row, kLot);
    std::string held;
    for (int i = 1; i < g.rows(); ++i) {
        if (i == row || g.textMatrix(i, kStock) != stock || g.textMatrix(i, kCell).empty()) continue;
        const int other = lineHead(i);
        bool takes;
        if (typing) {
            takes = mix == 0 || other != head;
        } else {
            if (g.textMatrix(i, kStatus) >= "3" || other == head) continue;
            const bool sameItem = g.textMatrix(other, kCode) == g.textMatrix(head, kCode) &&
                                  g.textMatrix(other, kType) == g.textMatrix(head, kType);
            takes = !sameItem || (mix == 0 && g.textMatrix(i, kLot) != lot);
        }
        if (takes) held += (held.empty() ? "" : ",") + g.textMatrix(i, kCell);
    }
    return held;
}

namespace {

// The query's cells less the held ones, into the list; their number.
int FillCells(QComboBox& list, int count, const std::string& held)
{
    std::set<std::string> out;
    for (std::size_t from = 0; from < held.size();) {
        const std::size_t comma = std::min(held.find(',', from), held.size());
        out.insert(held.substr(from, comma - from));
        from = comma + 1;
    }
    QStringList cells;
    for (const kit::ResultRow row : kit::ResultRows(count)) {
        const std::string cell = platform::vb::Trim(row.field(1));
        if (!out.contains(cell)) cells << kit::qs(cell);
    }
    list.clear();
    list.addItems(cells);
    return static_cast<int>(cells.size());
}

}  // namespace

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
    const int n = cells.rules ? FillCells(list, cells.count, cellsHeldOnScreen(row, false)) : 0;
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
    const std::string text = typed.toStdString();
    if (host.col() != kCell || text == LastCellText) return;
    setItemOfLine(host.row());
    const LocationChoice cells = record_->GetCellnoEx(text, "");
    if (cells.rules) cellRules_ = cells.rules;
    QComboBox& list = editors_->list(EditorKind::List);
    const int n = cells.count > 0 ? FillCells(list, cells.count, cellsHeldOnScreen(host.row(), true)) : 0;
    if (n <= 0) {
        LastCellText.clear();
        list.clear();
        list.setEditText({});
        return;
    }
    LastCellText = text;
    list.setCurrentIndex(-1);
    list.setEditText(typed);
    list.lineEdit()->end(false);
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

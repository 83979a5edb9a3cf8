// The goods-out result screen's lines and lots: which lines may be ticked,
// ticking a lot in or out of its line's result, and how the grid answers
// the mouse and the keys.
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

// A lot of an open row ticked into or out of its line's result; lots of
// the line with the same number follow.
void Frm_OFact::toggleLot(int row)
{
    const ui::FlexGrid& g = *grid();
    const std::string line = g.textMatrix(row, kLine), lot = g.textMatrix(row, kLot);
    tickLot(row, [&](const LotEntry& e) { return e.IndexNo == line && !e.Deleted && e.LotNo == lot; });
}

// Column 0 ticks a line for confirmation; on a lot-listed line its lots
// follow the tick.
void Frm_OFact::gridClick(int, int col)
{
    tickLine(col, SentOrFinished);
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
    const int head = lineHead(row);
    const bool listed = lotLine(head);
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
        row >= 1 && row < g.rows() && !editors_->isOpen(kit::EditorKind::Text) && lotFlag(row) == "1";
    const bool lotRow = lots && !IsLineRow(row);
    setRowButtons(lots, lots, lotRow && !SentOrFinished(g.textMatrix(row, kStatus)));
}

}  // namespace goodsout

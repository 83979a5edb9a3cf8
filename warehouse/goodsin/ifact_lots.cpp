// The result entry screen's lines and lots: which lines may be chosen,
// taking a lot into or out of its line's result, and how the grid answers
// the mouse and the keys.
#include "ifact_tables.h"
#include "platform/vb.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace goodsin {

namespace ui = platform::ui;
using namespace ifact;

namespace {

// Status codes compare as text: "10" sorts before "3".
bool FinishedOrAtTerminal(const std::string& code)
{
    return code == "1" || code >= "3";
}

}  // namespace

// A lot of an open row taken into or out of its line's result.
void Frm_IFact::toggleLot(int row)
{
    const std::string serial = grid()->cellData(row, kNo);
    tickLot(row, [&](const LotEntry& e) { return std::to_string(e.Serial) == serial; });
}

// Column 0 chooses a line for confirmation; on a lot-managed line its lots
// follow the choice, and the line's result follows its lots.
void Frm_IFact::gridClick(int, int col)
{
    tickLine(col, [](const std::string& code) { return code.empty() || FinishedOrAtTerminal(code); });
}

void Frm_IFact::gridKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Space) return;
    ui::FlexGrid& g = *grid();
    if (modifiers == Qt::ShiftModifier) {
        const int row = g.rowSel() > 0 ? g.rowSel() : g.row();
        g.setRow(row);
        const int head = lineHead(row);
        if (head < 1 || FinishedOrAtTerminal(g.textMatrix(head, kStatus))) return;
        if (row == head) {
            const bool chosen = g.cellCheck(row, kNo) != ui::CellCheck::Checked;
            g.setCellCheck(row, kNo, chosen ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
        } else {
            ToggleRow(row, true);
        }
        return;
    }
    const int row = g.row(), col = g.col();
    if (row <= 0 || col <= 0) return;
    const int head = lineHead(row);
    const std::string lineStatus = g.textMatrix(head, kStatus), own = g.textMatrix(row, kStatus);
    if (lineStatus == "4" || lineStatus == "1" || own == "4" || own == "1") return;
    const bool managed = lotLine(head);
    if ((row == head && managed) || (col == kLot && !managed)) return;
    if (lines_->EditorOf(col) == kit::EditorKind::None) return;
    editors_->open(row, col);
}

bool Frm_IFact::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid() && event->type() == QEvent::KeyPress && typeIntoCell(*static_cast<QKeyEvent*>(event)))
        return true;
    return kit::ResultScreen::eventFilter(watched, event);
}

// Typing on a cell opens its editor as Space does and types into it. The
// result of a lot-managed line is its lots' sum, never typed itself: there
// the line opens and the typing goes to its first open lot.
bool Frm_IFact::typeIntoCell(QKeyEvent& key)
{
    const QString typed = key.text();
    if (typed.isEmpty() || !typed.front().isPrint() || typed == " ") return false;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    ui::FlexGrid& g = *grid();
    int row = g.row();
    const int col = g.col();
    if (row <= 0 || col <= 0 || row >= g.rows()) return false;
    if (col == kReal && row == lineHead(row) && lotLine(row)) {
        if (g.textMatrix(row, kExpand) == kit::kClosedMark) ToggleRow(row, true);
        const std::string line = g.textMatrix(row, kLine);
        int lot = row + 1;
        while (lot < g.rows() && g.textMatrix(lot, kLine) == line && !openRow(lot)) ++lot;
        if (lot >= g.rows() || g.textMatrix(lot, kLine) != line) return true;
        row = lot;
        g.setCurrentIndex(g.gridModel().index(row - 1, col));
    }
    gridKey(Qt::Key_Space, Qt::NoModifier);
    const kit::EditorKind open = editors_->openKind();
    if (open == kit::EditorKind::None) return false;
    QKeyEvent again(key.type(), key.key(), key.modifiers(), typed);
    QCoreApplication::sendEvent(&editors_->editor(open), &again);
    return true;
}

// Lots are added to a lot-managed line while no text is being typed; a
// lot row is deleted only while no terminal has it and it is not finished.
void Frm_IFact::updateRowButtons()
{
    ui::FlexGrid& g = *grid();
    const int row = g.row();
    const bool lots = row >= 1 && lotFlag(row) == "1" && !editors_->isOpen(kit::EditorKind::Text);
    const bool lotRow = row >= 1 && row < g.rows() && !IsLineRow(row);
    setRowButtons(lots, lots, lotRow && !FinishedOrAtTerminal(g.textMatrix(row, kStatus)));
}

}  // namespace goodsin

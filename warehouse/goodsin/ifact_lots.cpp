// The result entry screen's lines and lots: which rows form a line, lot
// rows built from the lot table, expanding one line or all, taking a lot
// into or out of its line's result, and how the grid answers the mouse
// and the keys.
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

bool FreeLocation(const std::string& stockNo)
{
    stores::Cls_Stock stock;
    stock.StockNo = stockNo;
    return stock.IsFreeLocation() == -1;
}

// Status codes compare as text: "10" sorts before "3".
bool FinishedOrAtTerminal(const std::string& code)
{
    return code == "1" || code >= "3";
}

}  // namespace

int Frm_IFact::FirstRowOfLine(int row) const
{
    return lines_->GetGroupHeadRow(row);
}

bool Frm_IFact::IsLotManaged(int row) const
{
    const ui::FlexGrid& g = *grid();
    return g.textMatrix(row, kTrack) == "1" || FreeLocation(g.textMatrix(row, kStock));
}

std::string Frm_IFact::LineLotFlag(int row) const
{
    const ui::FlexGrid& g = *grid();
    const int head = FirstRowOfLine(row);
    if (head < 1) return "0";
    return FreeLocation(g.textMatrix(row, kStock)) ? "1" : g.textMatrix(head, kTrack);
}

bool Frm_IFact::IsOpenRow(int row) const
{
    const std::string code = grid()->textMatrix(row, kStatus);
    return code == "0" || code == "2";
}

// A finished line shows the lots recorded at its confirmation instead of
// its planned ones, which are detached from every line.
void Frm_IFact::prepareLineLots(int head)
{
    const std::string line = grid()->textMatrix(head, kLine);
    const std::vector<std::size_t> held = LotTable_.of(line);
    if (!held.empty() && kit::StatusNumber(grid()->textMatrix(head, kStatus)).value_or(0) < 3) return;
    static const std::string kNoLine = "0";
    for (const std::size_t i : held) LotTable_[i].IndexNo = kNoLine;
    LotTableMark = LotTable_.upper();
    const ui::FlexGrid& g = *grid();
    input_->IIndex = static_cast<std::int16_t>(values::ToLongOrZero(line));
    input_->Item_Code = g.textMatrix(head, kCode);
    input_->Item_Type = g.textMatrix(head, kType);
    input_->StockNo = g.textMatrix(head, kStock);
    input_->CellNo = g.textMatrix(head, kCell);
    input_->OrderNo = LoadedOrderNo();
    appendResultLots(input_->GetLotDIf(false, 0));
}

void Frm_IFact::appendResultLots(int count)
{
    for (const kit::ResultRow row : kit::ResultRows(count)) {
        LotEntry e;
        e.IndexNo = row.field(1);
        e.LotNo = row.field(2);
        e.RealNum = values::ToDoubleOrZero(row.field(3));
        e.DenoteNum = values::ToDoubleOrZero(row.field(4));
        e.Counted = true;
        e.Period = row.field(5);
        e.Status = static_cast<std::int16_t>(values::ToLongOrZero(row.field(6)));
        e.StockNo = row.field(7);
        e.CellNo = row.field(8);
        e.MixNo = row.field(9);
        LotTable_.append(std::move(e));
    }
}

std::vector<std::size_t> Frm_IFact::liveLotsOf(int head)
{
    prepareLineLots(head);
    std::vector<std::size_t> live = LotTable_.of(grid()->textMatrix(head, kLine));
    std::erase_if(live, [&](std::size_t i) { return LotTable_[i].Deleted; });
    return live;
}

void Frm_IFact::buildLotRow(int at, std::size_t i)
{
    ui::FlexGrid& g = *grid();
    LotEntry& e = LotTable_[i];
    g.setCell(at, kLot, e.LotNo);
    g.setCell(at, kLine, e.IndexNo);
    g.setCell(at, kDenote, values::FormatQty(e.DenoteNum, 1, values::kPartsQty));
    g.setCell(at, kReal, e.RealNum > 0 || e.Status != 0 ? values::FormatQty(e.RealNum, 1, values::kPartsQty) : "");
    g.setCellData(at, kNo, std::to_string(e.Serial));
    g.setCellCheck(at, kExpand, e.Counted ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
    g.setCell(at, kStatus, std::to_string(e.Status));
    showStatus(at, false);
    g.setCell(at, kStock, e.StockNo);
    g.setCell(at, kCell, e.CellNo);
    g.setCell(at, kMix, e.MixNo);
    g.setCell(at, kProc, e.ProcFlag);
    std::string period = e.Period;
    values::NormalizeDateText(period, false);
    g.setTextMatrix(at, kPeriod, period);
    g.setCellData(at, kPeriod, e.Period);
    g.setCellData(at, kExpand, std::to_string(i));
    e.GridRow = static_cast<std::int16_t>(at);
}

void Frm_IFact::locateLots()
{
    locateLotRows(LotTable_);
}

// The line's result is what its counted live lots hold.
void Frm_IFact::showLineTotal(int head)
{
    showLotTotal<&LotEntry::Counted>(head, LotTable_);
}

// A lot of an open row taken into or out of its line's result.
void Frm_IFact::toggleLot(int row)
{
    ui::FlexGrid& g = *grid();
    const ui::CellCheck box = g.cellCheck(row, kExpand);
    if (box == ui::CellCheck::None || !IsOpenRow(row)) return;
    editors_->setChanged(true);
    MarkLineChanged(row);
    const bool counted = box == ui::CellCheck::Unchecked;
    g.setCellCheck(row, kExpand, counted ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
    const std::string serial = g.cellData(row, kNo);
    for (std::size_t i = 1; i <= LotTable_.upper(); ++i)
        if (std::to_string(LotTable_[i].Serial) == serial) LotTable_[i].Counted = counted;
    showLineTotal(FirstRowOfLine(row));
}

void Frm_IFact::Cmd_Expand_Click()
{
    expandCurrent();
}

void Frm_IFact::cmd_AllExpand_Click()
{
    expandAll(ExpandAllMode);
}

// Column 0 chooses a line for confirmation; on a lot-managed line its lots
// follow the choice, and the line's result follows its lots.
void Frm_IFact::gridClick(int, int col)
{
    ui::FlexGrid& g = *grid();
    if (col == kNo) {
        const int row = g.rowSel() > 0 ? g.rowSel() : g.row();
        g.setRow(row);
        const std::string code = g.textMatrix(row, kStatus);
        if (row < 1 || code.empty() || FinishedOrAtTerminal(code)) return;
        const bool chosen = g.cellCheck(row, kNo) != ui::CellCheck::Checked;
        g.setCellCheck(row, kNo, chosen ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
        if (IsLotManaged(row)) {
            editors_->setChanged(true);
            const int head = FirstRowOfLine(row);
            const std::string line = g.textMatrix(row, kLine);
            for (int r = row + 1; r < g.rows() && g.textMatrix(r, kLine) == line; ++r)
                g.setCellCheck(r, kExpand, chosen ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
            for (const std::size_t i : LotTable_.of(line)) LotTable_[i].Counted = chosen;
            showLineTotal(head);
        }
    }
    ToggleRow(g.row(), false);
}

void Frm_IFact::gridKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Space) return;
    ui::FlexGrid& g = *grid();
    if (modifiers == Qt::ShiftModifier) {
        const int row = g.rowSel() > 0 ? g.rowSel() : g.row();
        g.setRow(row);
        const int head = FirstRowOfLine(row);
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
    const int head = FirstRowOfLine(row);
    const std::string lineStatus = g.textMatrix(head, kStatus), own = g.textMatrix(row, kStatus);
    if (lineStatus == "4" || lineStatus == "1" || own == "4" || own == "1") return;
    const bool managed = IsLotManaged(head);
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
    if (col == kReal && row == FirstRowOfLine(row) && IsLotManaged(row)) {
        if (g.textMatrix(row, kExpand) == kit::kClosedMark) ToggleRow(row, true);
        const std::string line = g.textMatrix(row, kLine);
        int lot = row + 1;
        while (lot < g.rows() && g.textMatrix(lot, kLine) == line && !IsOpenRow(lot)) ++lot;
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
    const bool lots = row >= 1 && LineLotFlag(row) == "1" && !editors_->isOpen(kit::EditorKind::Text);
    const bool lotRow = row >= 1 && row < g.rows() && !IsLineRow(row);
    setRowButtons(lots, lots, lotRow && !FinishedOrAtTerminal(g.textMatrix(row, kStatus)));
}

}  // namespace goodsin

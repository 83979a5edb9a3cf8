/*
 * Lets the user edit one order at a time in a grid of lines, lot rows beneath them and a closing
 * new-entry row. buildUrgentScreen has to run first, as it sets the grid, order box and buttons
 * the other methods use. A typed number passes the unsaved-edits check in orderTyped and reaches
 * loadOrder, which has fillOrder supply the rows. The confirm button's enabled state doubles as
 * the mark for unsaved edits, so loading clears it, and starting a line or deleting rows sets it
 * anew.
 */
#include "warehouse/kit/urgent_result_screen.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_screen.h"
#include "warehouse/kit/screen_text.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>

#include <algorithm>

namespace kit {

UrgentResultScreen::UrgentResultScreen(const char* formName, const char* caption, const ScreenContext& context,
                                       QWidget* parent)
    : GridScreen(formName, caption, context, parent)
{
}

UrgentResultScreen::~UrgentResultScreen() = default;

void UrgentResultScreen::buildUrgentScreen(const Parts& parts)
{
    numberCol_ = parts.numberCol;
    // The row count is passed as a function because the grid is set only further down and its rows
    // change with every order.
    results_ = std::make_unique<ResultCommand>(*this, [this] { return grid()->rows(); });
    buildControls(parts.controls);
    FlexGrid& g = control<FlexGrid>(parts.gridName);
    setGrid(&g);
    lines_ = std::make_unique<OrderGrid>(g, parts.grid);
    confirm_ = &control<QPushButton>(parts.confirm);
    delete_ = &control<QPushButton>(parts.deleteRows);
    // Connected after lines_ and delete_ are set, since updateDeleteButton uses both at every
    // change of row.
    connect(&g, &FlexGrid::rowColChange, this, [this] { updateDeleteButton(); });
    order_ = MakeOrderBox(
        control<QComboBox>(parts.orderBox), [this] { refillOrderList(); },
        [this](const std::string& typed) { orderTyped(typed); });
    setUnsavedGuard(confirm_, [this] { return confirmEdits(); });
}

void UrgentResultScreen::finishUrgentScreen()
{
    grid()->setRows(1);
    order_->box().setEditText({});
    refillOrderList();
    FormLayout(*this);
}

// Opening loads the order numbered with today's date, an empty one
// included: its grid holds the new-entry row alone.
void UrgentResultScreen::firstShown()
{
    LoadGridWidths(*this, *grid());
    order_->box().setEditText(QDate::currentDate().toString("yyyyMMdd"));
    order_->enter();
    order_->setReady(true);
}

const std::string& UrgentResultScreen::LoadedOrderNo() const
{
    return order_->loaded();
}

bool UrgentResultScreen::unconfirmed() const
{
    return confirm_->isEnabled();
}

bool UrgentResultScreen::enterKey(QWidget* focus)
{
    if (EnterOnOrderBox(*order_, focus)) return true;
    if (focus == grid()) {
        lines_->EnterOnGrid([](int col) { return col; });
        return true;
    }
    return false;
}

void UrgentResultScreen::orderTyped(const std::string& typed)
{
    const OrderCombo::Unsaved settled = SettleTypedOrder(*this, *order_);
    if (settled == OrderCombo::Unsaved::Stay) return;
    // After a save the order just saved is loaded again, not the typed one; otherwise the typed
    // number is cut to the box's limit. The conditional makes a copy, so loadOrder does not hold a
    // reference into order_ while it calls setLoaded.
    loadOrder(settled == OrderCombo::Unsaved::Saved ? LoadedOrderNo() : typed.substr(0, OrderCombo::kMaxLength));
}

void UrgentResultScreen::loadOrder(const std::string& number)
{
    FlexGrid& g = *grid();
    // Editors are closed before the rows they may stand on are dropped.
    if (editors_) editors_->closeAll();
    g.setRedraw(false);
    g.setRows(1);
    fillOrder(number);
    lines_->AppendNewEntryRow();
    g.setRedraw(true);
    numberLines();
    order_->setLoaded(number);
    order_->showLoaded();
    g.setCurrentIndex(g.gridModel().index(g.rows() - 2, lines_->spec().codeCol));
    // Set after the filling, so nothing done while loading counts as an edit.
    confirm_->setEnabled(false);
    updateDeleteButton();
}

void UrgentResultScreen::lineStarted(int row)
{
    if (!lines_->IsNewEntryRow(row)) return;
    // The fresh row must exist first: numberLines passes over the new-entry row, and the started
    // row only gets its number once it is no longer that row.
    lines_->AppendNewEntryRow();
    numberLines();
    confirm_->setEnabled(true);
}

// Deleted lines lose their number and do not use one up: of three lines with the second deleted,
// the first shows 1 and the third 2.
void UrgentResultScreen::numberLines()
{
    FlexGrid& g = *grid();
    int n = 0;
    for (int r = 1; r < g.rows(); ++r) {
        const GridRowState state = RowState(g, r);
        if (!isLineRow(r) || lines_->IsNewEntryRow(r)) continue;
        const bool gone = state == GridRowState::Deleted || state == GridRowState::NewDeleted;
        g.setTextMatrix(r, numberCol_, gone ? std::string() : std::to_string(++n));
    }
}

bool UrgentResultScreen::isLineRow(int row) const
{
    return lines_->IsGroupHeadRow(row);
}

int UrgentResultScreen::lineRowOf(int row) const
{
    return lines_->GetGroupHeadRow(row);
}

void UrgentResultScreen::removeLotRows(const std::vector<int>& rows, const LotRowRemoval& how)
{
    FlexGrid& g = *grid();
    std::vector<int> gone;
    for (const int r : rows) {
        if (r < 1 || r >= g.rows() || lines_->IsNewEntryRow(r)) continue;
        if (!isLineRow(r)) {
            if (!how.aloneGoes || how.aloneGoes(r)) gone.push_back(r);
            continue;
        }
        for (int below = r + 1; below < g.rows() - 1 && !isLineRow(below); ++below) gone.push_back(below);
    }
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    const int statusCol = lines_->spec().statusCol;
    // From the bottom up, so the row numbers still to come stay valid. taken runs while the row is
    // still there; lineLeft runs after each removal, so possibly several times for one line.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        const int line = lineRowOf(*it);
        if (how.taken) how.taken(*it, line);
        g.removeItem(*it);
        if (line >= 1 && g.textMatrix(line, statusCol) == "0" && !g.rowHidden(line) && how.lineLeft) how.lineLeft(line);
    }
}

void UrgentResultScreen::toggleCurrentLine(LotRows& rows, const LotManaged& lotManaged)
{
    const int line = lineRowOf(grid()->row());
    if (line < 1 || !lotManaged(line)) return;
    if (editors_) editors_->closeAll();
    grid()->setRow(line);
    rows.toggle(line);
}

void UrgentResultScreen::toggleAllLines(LotRows& rows, bool& opens, const std::function<void()>& beforeOpening)
{
    if (editors_) editors_->closeAll();
    rows.toggleAll(this, opens, beforeOpening);
    grid()->setFocus();
}

// Returns the new row's number, or -1 when nothing was inserted; line is overwritten either way.
int UrgentResultScreen::insertLotRow(LotRows& rows, const LotManaged& lotManaged, int& line)
{
    FlexGrid& g = *grid();
    line = lineRowOf(g.row());
    if (line < 1 || lines_->IsNewEntryRow(line) || g.textMatrix(line, lines_->spec().statusCol) != "0" ||
        g.col() <= lines_->spec().expandCol || !lotManaged(line))
        return -1;
    if (editors_) editors_->closeAll();
    // A closed line is opened first, so that its lot rows are in place for the search of the
    // insert position.
    if (g.textMatrix(line, lines_->spec().expandCol) == kClosedMark) rows.toggle(line);
    int at = line + 1;
    while (at < g.rows() - 1 && !isLineRow(at)) ++at;
    g.gridModel().insertGridRow(at);
    return at;
}

void UrgentResultScreen::updateDeleteButton()
{
    const int row = grid()->row();
    delete_->setEnabled(row >= 1 && !lines_->IsNewEntryRow(row));
}

// A line sent to a terminal ("1") or finished ("3") is the terminal's or
// the stock's: the delete leaves it shown and as it was.
void UrgentResultScreen::deleteSelectedRows()
{
    if (editors_) editors_->closeAll();
    FlexGrid& g = *grid();
    if (!frame::ConfirmBox(kDeleteRows)) {
        g.setFocus();
        return;
    }
    std::vector<int> rows = g.selectedRows();
    if (rows.empty() && g.row() >= 1) rows.push_back(g.row());
    const int statusCol = lines_->spec().statusCol;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        if (r < 1 || lines_->IsNewEntryRow(r)) continue;
        const std::string status = g.textMatrix(r, statusCol);
        if (RowState(g, r) == GridRowState::New)
            SetRowState(g, r, GridRowState::NewDeleted);
        else if (status != "1" && status != "3")
            SetRowState(g, r, GridRowState::Deleted);
        // Hidden, not removed, so the row and its state stay in the grid for confirming.
        if (status != "1" && status != "3") g.setRowHidden(r, true);
    }
    // Gets the whole selection, including rows the loop above skipped.
    rowsDeleted(rows);
    numberLines();
    if (g.row() == 0) g.setRow(g.rows() - 1);
    g.setFocus();
    // Worked out anew from all rows. A line added and deleted again is NewDeleted and does not
    // count, so with no other change the confirm button goes off.
    bool marked = false;
    for (int r = 1; r < g.rows() - 1; ++r) {
        const GridRowState state = RowState(g, r);
        if (state != GridRowState::Unchanged && state != GridRowState::NewDeleted) marked = true;
    }
    confirm_->setEnabled(marked);
    updateDeleteButton();
}

}  // namespace kit

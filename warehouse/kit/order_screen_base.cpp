/*
 * Carries an order through reading, editing, saving and deleting on a screen with one grid of
 * lines. bindOrder, or bindLines which calls it, must run before the other methods, as it makes
 * the line grid, the cell editors and the order box they use. A typed number goes through
 * orderTyped, which settles unsaved lines and then calls LoadOrder. Edits mark the head row of
 * their line and enable the save button, and that button doubles as the flag for unsaved work.
 * saveOrder writes the marked lines as one batch and reads the order again after a success.
 */
#include "warehouse/kit/order_screen_base.h"

#include "platform/ui/screen.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/records/record.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

namespace kit {

namespace ui = platform::ui;

namespace {
constexpr const char* kChangedOrder = "【修正】";
constexpr const char* kNewOrder = "【新規】";
// The text box's length where a column sets none.
constexpr int kNoTextLimit = 32767;
}  // namespace

// Only stores the names of the controls. They are looked up in bindOrder, so a screen must build
// its controls before calling that.
OrderScreen::OrderScreen(const char* formName, const char* caption, const ScreenContext& context,
                         const OrderGridSpec& spec, OrderControls names, OrderTexts texts, QWidget* parent)
    : GridScreen(formName, caption, context, parent), spec_(spec), names_(names), texts_(texts)
{
}

OrderScreen::~OrderScreen() = default;

// Enabling the button is more than display: orderTyped reads it to learn whether there are unsaved
// lines.
void OrderScreen::markLineChanged(int row)
{
    lines_->MarkRowChanged(row);
    bound_.save->setEnabled(true);
}

// Finds the controls by name and ties the parts together. The search button and the warehouse
// filter may have no name; their pointers are then null, and the code that uses them must test for
// it.
void OrderScreen::bindOrder(CellEditors::Hooks hooks)
{
    const ControlMap& c = controls();
    bound_ = {.save = &c.get<QPushButton>(names_.save),
              .deleteLines = &c.get<QPushButton>(names_.deleteLines),
              .deleteOrder = &c.get<QPushButton>(names_.deleteOrder),
              .search = names_.search ? &c.get<QPushButton>(names_.search) : nullptr,
              .status = &c.get<QLabel>(names_.statusLabel),
              .warehouses = names_.warehouses ? &c.get<QComboBox>(names_.warehouses) : nullptr,
              .orderButtons = {}};
    for (const char* b : names_.orderButtons) bound_.orderButtons.push_back(&c.get<QPushButton>(b));
    FlexGrid& g = c.get<FlexGrid>(names_.grid);
    setGrid(&g);
    lines_ = std::make_unique<OrderGrid>(g, spec_);
    editors_ = std::make_unique<CellEditors>(g, std::move(hooks));
    // Held as a plain pointer: the order box owns the OrderCombo and deletes it, so order_ is
    // valid as long as that box.
    order_ =
        new OrderCombo(c.get<QComboBox>(names_.orderBox), [this](const std::string& typed) { orderTyped(typed); });
    orderDate_ = &c.get<DatePicker>(names_.orderDate);
    setUnsavedGuard(bound_.save, [this] { return saveOrder(); });
    connect(&g, &FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space) OpenCurrentCell();
    });
    connect(&g, &FlexGrid::dblClick, this, [this] { OpenCurrentCell(); });
    // The selection and the current cell can change one without the other, so both signals lead to
    // the same update.
    connect(&g, &FlexGrid::selChange, this, &OrderScreen::UpdateDeleteButton);
    connect(&g, &FlexGrid::rowColChange, this, &OrderScreen::UpdateDeleteButton);
}

// Sorts edits by kind before they reach the screen: text goes to the text hooks, status edits are
// dealt with here, and the remaining kinds go to the choice hooks. The new status column is kept
// in newStatusCol_ as well, because fillCommonEditor needs it later.
void OrderScreen::bindLines(LineHooks hooks)
{
    newStatusCol_ = hooks.newStatusCol;
    bindOrder({
        .fill = std::move(hooks.fill),
        .check =
            [this, text = std::move(hooks.checkText), choice = std::move(hooks.checkChoice)](const CellEdit& e) {
                // The hooks are called only if settleEditCheck asks for them, which it does not do
                // for a status edit.
                return settleEditCheck(e, [&] {
                    return e.kind == EditorKind::Text ? text(e.row, e.col, e.text) : choice(e.row, e.col, e.text);
                });
            },
        .commit =
            [this, text = std::move(hooks.takeText), choice = std::move(hooks.takeChoice),
             statusCol = hooks.newStatusCol](const CellEdit& e, const TextCheck& check) {
                switch (e.kind) {
                    case EditorKind::Status:
                        takeStatusEdit(e, statusCol);
                        return;
                    case EditorKind::Text:
                        text(e.row, e.col, check);
                        return;
                    default:
                        choice(e.row, e.col, e.text);
                        UpdateDeleteButton();
                        return;
                }
            },
        .next = std::move(hooks.next),
    });
}

// Needs bindOrder first, since it uses the date, the order box and the editors made there. Returns
// the code list so that the screen can set it up further.
ui::TypeAheadCombo& OrderScreen::buildLineEditors(const char* stockBox, CodeLookUp codes)
{
    // The date is ticked and its tick hidden, so the user cannot switch the date off.
    orderDate_->setChecked(true);
    orderDate_->tick()->hide();
    bound_.status->setStyleSheet("color: red; font-weight: bold; font-size: 11.25pt;");
    auto* stock = stockBox_ = &controls().get<QComboBox>(stockBox);
    // Typing an order number sets the warehouse choice back to its first entry. textEdited comes
    // only from the user's typing, so a number written by the program leaves the choice alone.
    connect(order_->box().lineEdit(), &QLineEdit::textEdited, this, [stock] { stock->setCurrentIndex(0); });

    auto& list = editors_->make<ui::TypeAheadCombo>(EditorKind::CodeList, "cmb_List", ChangeRule::Typed);
    editors_->make<QComboBox>(EditorKind::List, "cmb_List1", ChangeRule::Chosen);
    editors_->make<QLineEdit>(EditorKind::Text, "edt_List", ChangeRule::Typed);
    editors_->make<QComboBox>(EditorKind::Status, "cmb_Status", ChangeRule::Chosen);
    codeList_ = &list;
    codes_ = std::move(codes);
    // The code list also serves other columns; codes are looked up only while it stands in the
    // code column.
    connect(list.lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (editors_->isOpen(EditorKind::CodeList) && editors_->host(EditorKind::CodeList).col() == spec_.codeCol)
            offerCodes(typed.toStdString());
    });
    return list;
}

// Forgets the last offer first, so that a cell with the same text as the previous one still gets a
// fresh list. setEditText does not emit textEdited, so the codes must be offered here by a direct
// call.
void OrderScreen::openCodeList(const std::string& cell)
{
    offeredFor_.reset();
    codeList_->setEditText(qs(cell));
    offerCodes(cell);
}

// Looks codes up once per text. When the look-up returns nothing, the present list stays and the
// text is not remembered, so the same text is tried again next time.
void OrderScreen::offerCodes(const std::string& typed)
{
    if (offeredFor_ == typed) return;
    std::optional<QStringList> items = codes_(typed);
    if (!items) return;
    offeredFor_ = typed;
    codeList_->replaceItems(*items);
}

// Fills the list before connecting, because adding the first entry already changes the index.
// Setting index 0 again then sends no signal, so chosen is called once by hand to bring the screen
// in line with the first entry.
void OrderScreen::buildKindChoice(const char* kindBox, std::function<void(std::size_t kind)> chosen)
{
    auto* kind = kindBox_ = &controls().get<QComboBox>(kindBox);
    kind->addItems({"0:部品", "1:半製品", "2:製品"});
    connect(kind, &QComboBox::currentIndexChanged, this,
            [chosen](int i) { chosen(static_cast<std::size_t>(std::clamp(i, 0, 2))); });
    kind->setCurrentIndex(0);
    chosen(0);
}

// Marks the line as changed and then runs the screen's check. Status edits pass unchecked and are
// marked in takeStatusEdit, once an entry is really chosen. A refused code is wiped from its cell,
// unless the editor is to open again; refused text is left to the caller.
TextCheck OrderScreen::settleEditCheck(const CellEdit& edit, const std::function<TextCheck()>& check)
{
    if (edit.kind == EditorKind::Status) return {};
    markLineChanged(edit.row);
    const TextCheck checked = check();
    if (checked.refused && edit.kind != EditorKind::Text) {
        if (!checked.reopen && edit.col == spec_.codeCol) grid()->setTextMatrix(edit.row, spec_.codeCol, "");
        UpdateDeleteButton();
    }
    return checked;
}

namespace {

// The status of a line the terminals hold, and the two it may be set to.
struct StatusChoice {
    int status;
    int choices[2];
};
// A line with status 1 may go to 0 or stay 1, and one with status 4 may go to 3 or stay 4. Other
// statuses have no row here, and StatusChoiceOf returns null for them.
constexpr StatusChoice kStatusChoices[] = {{1, {0, 1}}, {4, {3, 4}}};

const StatusChoice* StatusChoiceOf(const std::string& status)
{
    const std::string code = platform::vb::Trim(status);
    for (const StatusChoice& c : kStatusChoices)
        if (code == std::to_string(c.status)) return &c;
    return nullptr;
}

}  // namespace

bool OrderScreen::statusChangeable(int row) const
{
    return StatusChoiceOf(grid()->textMatrix(row, spec_.statusCol)) != nullptr;
}

// Offers each permitted code with its word, and then selects the one in the new status column. A
// code the spec has no word for is left out, and a status that may not be changed leaves the list
// empty.
void OrderScreen::fillStatusEditor(int row, int newStatusCol)
{
    QComboBox& status = editors_->list(EditorKind::Status);
    status.clear();
    if (const StatusChoice* choice = StatusChoiceOf(grid()->textMatrix(row, spec_.statusCol)))
        for (const int code : choice->choices)
            if (const StatusLook* look = lines_->FindStatus(std::to_string(code)))
                status.addItem(qs(std::to_string(code) + std::string(values::kComboColon) + look->word));
    FindComboItem(status, grid()->textMatrix(row, newStatusCol), true);
}

// Fills the editors that work alike on the screens. False tells the caller that it has to fill the
// editor itself, as for a plain list.
bool OrderScreen::fillCommonEditor(EditorKind kind, int row, int col, int textLimit)
{
    const std::string cell = grid()->textMatrix(row, col);
    switch (kind) {
        case EditorKind::CodeList:
            openCodeList(cell);
            return true;
        case EditorKind::Text:
            // The limit is set before the text, because QLineEdit cuts a text to the limit in
            // force; one left over from another column could shorten this cell.
            editors_->text().setMaxLength(textLimit > 0 ? textLimit : kNoTextLimit);
            editors_->text().setText(qs(cell));
            return true;
        case EditorKind::Status:
            fillStatusEditor(row, newStatusCol_);
            return true;
        case EditorKind::List:
        case EditorKind::None:
            break;
    }
    return false;
}

// Turns a row into an open line once something is typed in it. A status already there is kept,
// while the new status starts at 0. If the row was the entry row, a new one is added below.
void OrderScreen::startTypedLine(int row, bool entryRow, int newStatusCol, int noCol)
{
    FlexGrid& g = *grid();
    if (g.textMatrix(row, spec_.statusCol).empty()) g.setTextMatrix(row, spec_.statusCol, "0");
    g.setTextMatrix(row, newStatusCol, "0");
    const StatusLook* open = lines_->FindStatus("0");
    g.setTextMatrix(row, spec_.statusWordCol, open ? open->word : "");
    if (entryRow) lines_->AppendNewEntryRow();
    int above = 0;
    for (int r = row - 1; r >= 1 && above == 0; --r)
        if (lines_->IsGroupHeadRow(r) && !g.rowHidden(r)) above = values::ToLongOrZero(g.textMatrix(r, noCol));
    g.setTextMatrix(row, noCol, std::to_string(above + 1));
}

// With no entry chosen, nothing is written and the line is not marked as changed.
void OrderScreen::takeStatusEdit(const CellEdit& edit, int codeCol)
{
    const QComboBox& status = editors_->list(EditorKind::Status);
    if (status.currentIndex() < 0) return;
    markLineChanged(edit.row);
    SetCodeAndName(*grid(), edit.row, codeCol, spec_.statusWordCol, status.currentText().toStdString());
}

// Goes to the next row with status 0 or a blank status. With status 4 in row 3 and 0 in row 4, row
// 2 leads to row 4. The last row ends the walk whatever its status. A head gets the code column, a
// further row of a line the column given.
GridCell OrderScreen::nextOpenRow(int row, int furtherCol) const
{
    const FlexGrid& g = *grid();
    if (row < g.rows() - 1) ++row;
    while (row < g.rows() - 1 && StatusNumber(g.textMatrix(row, spec_.statusCol)) != 0) ++row;
    return {row, lines_->IsGroupHeadRow(row) ? spec_.codeCol : furtherCol};
}

// A row without a warehouse counts as no, and its type is not looked up.
bool OrderScreen::flatShelf(int row) const
{
    const std::string stock = platform::vb::Trim(grid()->textMatrix(row, spec_.stockCol));
    return !stock.empty() && stockType(stock) == "9";
}

// Gives the first visible memo column from the given one on. When none is left the cell goes to
// the flag column, except on a flat shelf row whose flag is not set, where it goes back to the
// code column.
int OrderScreen::nextShownMemo(int from, bool flagSet, int row) const
{
    for (int c = from; c <= spec_.lastMemoCol; ++c)
        if (!grid()->colHidden(c)) return c;
    if (!flagSet && flatShelf(row)) return spec_.codeCol;
    return spec_.flagCol;
}

const std::string& OrderScreen::LoadedOrderNo() const
{
    return order_->loaded();
}

// The order box is made ready last, so that a choice from its list loads nothing until the filter
// is filled and the widths are set.
void OrderScreen::firstShown()
{
    if (bound_.warehouses) FillWarehouseFilter(*bound_.warehouses);
    LoadGridWidths(*this, *grid());
    order_->setReady(true);
}

// Empties the grid down to its header and reads the list of orders again. The ready flag is put
// back to what it was, since deleteOrder calls this with the flag off.
void OrderScreen::InitOrderCombo()
{
    grid()->setRows(1);
    QComboBox& box = order_->box();
    const bool ready = order_->ready();
    order_->setReady(false);
    FillComboFromResult(box, listOrders(), false, false, 0);
    box.setCurrentIndex(-1);
    box.setEditText({});
    order_->setReady(ready);
}

// Returns true if Enter was dealt with here, so that the caller does nothing more with it.
bool OrderScreen::enterKey(QWidget* focus)
{
    if (focus == grid()) {
        lines_->EnterOnGrid([this](int col) { return enterRule(col); });
        return true;
    }
    if (order_->owns(focus)) {
        order_->enter();
        return true;
    }
    DatePicker* date = orderDate_;
    if (FocusWithin(*date, focus)) {
        grid()->setFocus();
        // Two rows are the header and the entry row, which is an order without lines yet; its
        // first code cell is opened at once for typing.
        if (grid()->rows() == 2) {
            grid()->setCurrentIndex(grid()->gridModel().index(0, spec_.codeCol));
            OpenCurrentCell();
        }
        return true;
    }
    return false;
}

// A number typed for a new order that has unsaved lines names that order;
// any other asks about the unsaved lines first, then reads the order with
// its date (only a new order takes a date of its own).
void OrderScreen::orderTyped(const std::string& typed)
{
    ui::doEvents();
    QComboBox& box = order_->box();
    DatePicker* date = orderDate_;
    // LoadOrder enables the date only for an order that has no stored lines, so an enabled date
    // marks a new order.
    const bool newOrder = date->isEnabled();
    const bool listed = box.findText(qs(typed), Qt::MatchExactly) >= 0;
    const bool unsaved = bound_.save->isEnabled();
    if (unsaved && newOrder && !listed) {
        order_->setLoaded(typed);
        grid()->setFocus();
        return;
    }
    switch (order_->settleUnsaved(unsaved, [this] { return saveOrder(); }, *grid())) {
        case OrderCombo::Unsaved::Saved:
            // After a save the screen stays with the order just saved; the number typed before is
            // not opened.
            if (!newOrder) LoadOrder(LoadedOrderNo());
            return;
        case OrderCombo::Unsaved::Stay:
            return;
        default:
            break;
    }
    // A valid stored date is the sign that the order exists. The date is then locked and the focus
    // goes to the grid; for a new order it goes to the date.
    const std::string when = storedOrderDate(typed);
    const QDate found = StoredDay(when);
    date->setEnabled(!found.isValid());
    order_->readDated(typed, found, *date, [this](const std::string& n) { LoadOrder(n); });
    ui::doEvents();
    if (found.isValid())
        grid()->setFocus();
    else
        date->dateBox()->setFocus();
}

// Replaces the grid's lines by those of the given order and sets buttons and date to match. Marks
// and hidden rows of the previous order are lost, so unsaved lines must be settled before this is
// called.
void OrderScreen::LoadOrder(const std::string& orderNo)
{
    FlexGrid& g = *grid();
    // Editors are closed first, as the rows they stand on are about to go.
    editors_->closeAll();
    g.setRedraw(false);
    g.setRows(1);
    loadLines(orderNo);
    g.setRedraw(true);
    // Runs before the entry row is added: a blank status counts as 0, so that row would get the
    // status word and colour too.
    for (int r = 1; r < g.rows(); ++r) lines_->ShowStatus(r);
    lines_->AppendNewEntryRow();
    // The entry row is already there, so header and entry row make 2, and a third row means the
    // order has stored lines.
    const bool stored = g.rows() > 2;
    bound_.deleteOrder->setEnabled(true);
    bound_.save->setEnabled(false);
    bound_.deleteLines->setEnabled(stored);
    bound_.status->setText(stored ? kChangedOrder : kNewOrder);
    orderDate_->setEnabled(!stored);
    order_->setLoaded(orderNo);
    g.setCurrentIndex(g.gridModel().index(0, spec_.codeCol));
    UpdateDeleteButton();
}

// The header row and the number column 0 never open an editor.
void OrderScreen::OpenCurrentCell()
{
    const int row = grid()->row(), col = grid()->col();
    if (row > 0 && col > 0) editors_->open(row, col);
}

// Only open lines can be deleted.
void OrderScreen::UpdateDeleteButton()
{
    // One selected open line is enough to enable the button; deleteLines passes over the others in
    // the selection.
    bool any = false;
    for (int r : grid()->selectedRows())
        any = any || (!lines_->IsNewEntryRow(r) && StatusNumber(grid()->textMatrix(r, spec_.statusCol)) == 0);
    bound_.deleteLines->setEnabled(any);
}

void OrderScreen::searchOrder(QPushButton& search, const QComboBox& stockBox, int stockCol)
{
    const OffWhileRunning running(search);
    // Loading drops the marks, so unsaved lines are settled first; if that does not succeed, the
    // search ends with the grid untouched.
    if (!settleUnsaved()) return;
    // With an empty order box nothing is read again, and the filter works on the lines already
    // shown.
    if (!order_->box().currentText().isEmpty()) LoadOrder(order_->typed());
    filterByWarehouse(stockBox, stockCol);
    grid()->setFocus();
}

// Every line row is filtered, lot and further rows with their line, so
// that a shown lot row no longer ends the walk.
void OrderScreen::appendStoredRows(int count, const StoredRowColumns& cols, const std::function<void(int row)>& own)
{
    FlexGrid& g = *grid();
    for (const ResultRow row : ResultRows(count)) {
        // The leading tab leaves the number column empty, so the first field of the result lands
        // in column 1.
        g.addItem("\t" + row.line());
        const int r = g.rows() - 1;
        g.setCell(r, cols.no, std::to_string(r));
        g.setCell(r, cols.qty, values::FormatQtyText(g.textMatrix(r, cols.qty), 1, values::kPartsQty));
        std::string period = g.textMatrix(r, cols.period);
        values::NormalizeDateText(period, false);
        g.setCell(r, cols.period, period);
        // The new status starts equal to the stored one, so a line whose status is not edited
        // keeps it.
        g.setCell(r, cols.newStatus, g.textMatrix(r, spec_.statusCol));
        // The screen's own step runs before the lot is kept and the state is set. A lot it
        // rewrites is thus the one remembered, and the row still ends as unchanged.
        if (own) own(r);
        lines_->KeepStoredLot(r, g.textMatrix(r, cols.lot));
        SetRowState(g, r, GridRowState::Unchanged);
    }
}

OrderScreen::OrderTexts InstructionTexts(const char* saveFailed)
{
    return {.deleteOrder = kDeleteOrderQuestion,
            .cannotDelete = kCannotDeleteOrder,
            .saveFailed = saveFailed,
            .lineTaken = kInstructionLineTaken,
            .updateTaken = records::kUpdateFailedBox,
            .deleteTaken = records::kDeleteFailedBox};
}

// A screen that calls this without a search button or warehouse filter has a programming error,
// which is reported by an exception instead of being passed over.
void OrderScreen::searchOrder()
{
    if (!bound_.search || !bound_.warehouses)
        throw std::logic_error(objectName().toStdString() + ": a search needs its button and warehouse filter");
    searchOrder(*bound_.search, *bound_.warehouses, spec_.stockCol);
}

// A reload shows every line again, so the chosen warehouse has to be applied once more.
void OrderScreen::afterReload()
{
    if (bound_.warehouses) filterByWarehouse(*bound_.warehouses, spec_.stockCol);
}

// Hides the lines of other warehouses and renumbers those that remain. Only the code part of the
// cell is compared. Deleted lines are left out, as the filter would otherwise bring them back into
// view, and the entry row is never hidden.
void OrderScreen::filterByWarehouse(const QComboBox& stockBox, int stockCol)
{
    const std::string wanted = SelectedComboCode(stockBox);
    if (wanted.empty() || grid()->rows() < 2) return;
    FlexGrid& g = *grid();
    for (int r = 1; r < lines_->NewEntryRow(); ++r)
        if (RowState(g, r) != GridRowState::Deleted)
            g.setRowHidden(r, values::ComboCode(g.textMatrix(r, stockCol)) != wanted);
    lines_->NumberShownLines();
}

// Writing a line answers 1 for success, 0 when no stored row matched, and another value for a
// failure. This default fails, so a screen that does not override it cannot seem to have saved.
std::int32_t OrderScreen::writeLine(int, GridRowState)
{
    return -1;
}

OrderScreen::LinesSaved OrderScreen::writeInOneWhole(const std::vector<LineWrite>&)
{
    return {-1, 0};
}

// Packs each line into a call that runs only when writeInOneWhole makes it. The calls hold
// progress by reference, so they must have run before writeMarkedLines returns.
OrderScreen::LinesSaved OrderScreen::saveMarkedLines(const std::vector<MarkedLine>& marked, ProgressRun& progress)
{
    const int last = grid()->rows() - 2;
    std::vector<LineWrite> writes;
    for (const MarkedLine& m : marked)
        writes.push_back([this, &progress, m, last] {
            progress.step(m.head, last);
            return writeLine(m.head, m.state);
        });
    return writeInOneWhole(writes);
}

// Collects the marked heads, has them written and turns the result into an outcome with the row it
// concerns.
OrderScreen::SaveWalk OrderScreen::writeMarkedLines()
{
    FlexGrid& g = *grid();
    ProgressRun progress(this);
    // The last grid row is the entry row and is never written: with 6 rows, the lines are 1 to 4
    // and the entry row is 5.
    const int last = g.rows() - 2;
    std::vector<int> rows;
    std::vector<MarkedLine> marked;
    for (int r = 1; r <= last; ++r) {
        if (!lines_->IsGroupHeadRow(r)) continue;
        const GridRowState state = RowState(g, r);
        // NewDeleted lines were typed and deleted before a save, so the database knows nothing of
        // them.
        if (state == GridRowState::Unchanged || state == GridRowState::NewDeleted) continue;
        rows.push_back(r);
        marked.push_back({r, state});
    }
    // stoppedAt counts within the marked lines, not in grid rows. For heads in rows 1, 4 and 6, a
    // stop at 1 means row 4; a value of 3, past the end, is held to row 6.
    const LinesSaved saved = saveMarkedLines(marked, progress);
    if (rows.empty()) return {saved.result == 1 ? SaveOutcome::Saved : SaveOutcome::Failed};
    // A failed commit is named by the last line written.
    const int r = rows[std::min(saved.stoppedAt, rows.size() - 1)];
    const GridRowState state = RowState(g, r);
    if (saved.result == 1) return {SaveOutcome::Saved, r, state};
    // Nothing matched: a terminal took the line, or it went, since the
    // order was read.
    if (saved.result == 0 && saved.stoppedAt < rows.size() && state != GridRowState::New)
        return {SaveOutcome::Taken, r, state};
    return {SaveOutcome::Failed, r, state};
}

// Returns true when the caller may go on, and false when the lines are still unsaved.
// settleUnsaved turns false into staying with the order.
bool OrderScreen::saveOrder()
{
    editors_->closeAll();
    FlexGrid& g = *grid();
    if (LoadedOrderNo().empty()) {
        // Nothing can be written without an order number; the marks go as
        // the save ends.
        for (int r = 1; r < g.rows() - 1; ++r) SetRowState(g, r, GridRowState::Unchanged);
        bound_.save->setEnabled(false);
        return true;
    }
    beforeSave();
    // The row it names is right only until the grid is read again, so the line's number and code
    // for the message are taken before any reload.
    const SaveWalk walk = writeMarkedLines();
    const std::string line =
        walk.row < 0 ? std::string() : "No." + g.textMatrix(walk.row, 0) + " " + g.textMatrix(walk.row, spec_.codeCol);
    // A failed save keeps the marks, so that a second save writes the same
    // lines again.
    const OutcomeBoxes boxes{.failed = texts_.saveFailed,
                             .taken = walk.state == GridRowState::Deleted ? texts_.deleteTaken : texts_.updateTaken,
                             .takenTail = texts_.lineTaken};
    if (!SettleOutcome(walk.outcome, line, boxes, [this] { reloadShown(); })) return false;
    reloadShown();
    bound_.save->setEnabled(false);
    return true;
}

// The order read again, with what the screen shows of it kept.
void OrderScreen::reloadShown()
{
    // Copied, not referenced: the order box is emptied and LoadOrder sets the loaded number again
    // while this text is still needed.
    const std::string orderNo = LoadedOrderNo();
    InitOrderCombo();
    order_->box().setEditText(qs(orderNo));
    LoadOrder(orderNo);
    afterReload();
}

// Only marks and hides the chosen lines; the database changes when the order is saved.
void OrderScreen::deleteLines()
{
    FlexGrid& g = *grid();
    if (!frame::ConfirmBox(kDeleteRows)) {
        g.setFocus();
        return;
    }
    const std::vector<int> chosen = g.selectedRowsInOrder();
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        const int r = *it;
        // Selecting just a further row of a line deletes nothing, since the head has to be in the
        // selection. Lines that are not open and the entry row are passed over as well.
        if (!lines_->IsGroupHeadRow(r) || lines_->IsNewEntryRow(r) ||
            StatusNumber(g.textMatrix(r, spec_.statusCol)) != 0)
            continue;
        // A line never stored has nothing to delete in the database.
        const bool stored = RowState(g, r) != GridRowState::New;
        SetRowState(g, r, stored ? GridRowState::Deleted : GridRowState::NewDeleted);
        // All rows of the line go together, because only the head carries the state and its
        // further rows would otherwise stay visible without it.
        for (int row : lines_->GroupRows(r)) g.setRowHidden(row, true);
    }
    lines_->NumberShownLines();
    // Puts the cell in the entry row, as the current one may just have been hidden.
    g.setCurrentIndex(g.gridModel().index(lines_->NewEntryRow() - 1, spec_.codeCol));
    g.setFocus();
    bound_.deleteLines->setEnabled(false);
    bound_.save->setEnabled(true);
}

// Removes the whole order at once after a question, without waiting for a save.
void OrderScreen::deleteOrder()
{
    if (grid()->rows() <= 1 || !frame::ConfirmBox(texts_.deleteOrder)) return;
    if (!removeOrder(LoadedOrderNo())) {
        frame::WarningBox(texts_.cannotDelete);
        return;
    }
    order_->setReady(false);
    // Empties the grid and reads the list of orders anew. It leaves the ready flag as it finds it,
    // here off, so the flag is turned on again afterwards.
    InitOrderCombo();
    order_->setReady(true);
    order_->box().setCurrentIndex(-1);
    // The marks went with the lines, so a save button left on would wrongly report unsaved work.
    for (QPushButton* b : {bound_.save, bound_.deleteOrder, bound_.deleteLines}) b->setEnabled(false);
    for (QPushButton* b : bound_.orderButtons) b->setEnabled(false);
}

}  // namespace kit

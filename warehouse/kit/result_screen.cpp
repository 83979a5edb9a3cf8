/*
 * Gives order-based result screens their shared behaviour: an order typed into the order box is
 * loaded into a grid whose line rows open into lot rows. buildResultScreen sets the control
 * pointers and helpers, so it has to run before the methods that use them. Changes are marked on
 * the head row of a line by MarkLineChanged, and takesPart reads that mark to tell which lines
 * belong to a save. settleSave and settleConfirm then hand on the outcome together with a callback
 * that loads the order again.
 */
#include "warehouse/kit/result_screen.h"

#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/records/record.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QPushButton>

namespace kit {

namespace ui = platform::ui;

ResultScreen::ResultScreen(const char* formName, const char* caption, const ScreenContext& context, QWidget* parent)
    : GridScreen(formName, caption, context, parent)
{
}

ResultScreen::~ResultScreen() = default;

OrderCombo* MakeOrderBox(QComboBox& box, std::function<void()> refill, std::function<void(const std::string&)> typed)
{
    auto* order = new OrderCombo(box, std::move(typed));
    new BeforeDropDown(order->box(), std::move(refill));
    return order;
}

// The save goes in as a callback, so nothing is saved here unless settleUnsaved calls it.
OrderCombo::Unsaved SettleTypedOrder(GridScreen& screen, OrderCombo& order)
{
    return order.settleUnsaved(screen.unsavedPending(), [&screen] { return screen.saveGuarded(); }, *screen.grid());
}

bool EnterOnOrderBox(OrderCombo& order, const QWidget* focus)
{
    if (!order.owns(focus)) return false;
    order.enter();
    return true;
}

void ResultScreen::buildResultScreen(const Parts& parts)
{
    // The columns are stored first because LotRows below is built from cols_.expand and
    // cols_.line.
    cols_ = parts.columns;
    redrawAfterToggle_ = parts.redrawAfterToggle;
    // The lambda asks for the grid only when it runs, so the command can be made before setGrid.
    results_ = std::make_unique<ResultCommand>(*this, [this] { return grid()->rows(); });
    const ControlMap& map = buildControls(parts.controls);
    FlexGrid& g = map.get<FlexGrid>("vsFG");
    setGrid(&g);
    confirm_ = &map.get<QPushButton>("SCmd_Confirm");
    save_ = &map.get<QPushButton>("SCmd_Save");
    expand_ = &map.get<QPushButton>("Cmd_Expand");
    addRow_ = &map.get<QPushButton>("Cmd_AddRow");
    delete_ = &map.get<QPushButton>("SCmd_Del");
    allExpand_ = &map.get<QPushButton>("cmd_AllExpand");
    stock_ = &map.get<QComboBox>("cmb_Stock");
    plannedDate_ = &map.get<DatePicker>("DTP_ZsDate");
    actualDate_ = &map.get<DatePicker>("DTP_SjDate");
    enterToGrid_ = &map.get<DatePicker>(parts.enterToGrid);
    lines_ = std::make_unique<OrderGrid>(g, parts.grid);
    lotRows_ = std::make_unique<LotRows>(g, LotRows::Columns{.mark = cols_.expand, .group = cols_.line}, parts.lots,
                                         parts.buildLot);
    order_ = MakeOrderBox(
        map.get<QComboBox>("cmb_DJ"), [this] { refillOrderList(); },
        [this](const std::string& typed) { orderTyped(typed); });
    setUnsavedGuard(confirm_, [this] { return saveEdits(); });
    // Both pickers stay ticked and lose their tick box, so the user cannot switch a date off. The
    // planned date is disabled as well and only shows the order's day.
    for (DatePicker* picker : {plannedDate_, actualDate_}) {
        picker->setChecked(true);
        picker->tick()->hide();
    }
    plannedDate_->setEnabled(false);
}

void ResultScreen::finishResultScreen()
{
    FillOrderCombo();
    FormLayout(*this);
}

void ResultScreen::firstShown()
{
    FillWarehouseFilter(*stock_);
    LoadGridWidths(*this, *grid());
    // The order box is made ready last, after the warehouse filter is filled and the column widths
    // are loaded.
    order_->setReady(true);
}

const std::string& ResultScreen::LoadedOrderNo() const
{
    return order_->loaded();
}

void ResultScreen::FillOrderCombo()
{
    // One row is the heading alone, so the lines of the order shown before are gone before the
    // list is refilled.
    grid()->setRows(1);
    order_->box().setEditText({});
    refillOrderList();
}

// Row 1 counts as a line row without a look-up. Any other row must be its own group head: if rows
// 2 and 3 have head 1 and row 4 has head 4, rows 1 and 4 are line rows. The row is not checked
// against the grid's size.
bool ResultScreen::IsLineRow(int row) const
{
    return row == 1 || lines_->GetGroupHeadRow(row) == row;
}

// A lot row may be passed too, since the mark goes to the head of its group. A row without a head
// changes nothing and leaves the confirm button as it was.
void ResultScreen::MarkLineChanged(int row)
{
    const int head = lines_->GetGroupHeadRow(row);
    if (head < 1) return;
    MarkResultLineChanged(*grid(), head, row, cols_.no);
    confirm_->setEnabled(true);
}

// Returns true when Enter was used up here: in the grid it goes to the line editor, in the order
// box it enters the order, and in the chosen date picker it moves to the grid. False leaves the
// key to the caller.
bool ResultScreen::enterKey(QWidget* focus)
{
    if (focus == grid()) {
        lines_->EnterOnGrid([](int col) { return col; });
        return true;
    }
    if (EnterOnOrderBox(*order_, focus)) return true;
    if (FocusWithin(*enterToGrid_, focus)) {
        grid()->setFocus();
        return true;
    }
    return false;
}

// Unsaved edits are settled before anything is loaded. Stay ends here with the old order still
// shown, and Dropped hands the typed text to dropEdits, which takes over from there.
void ResultScreen::orderTyped(const std::string& typed)
{
    const OrderCombo::Unsaved settled = SettleTypedOrder(*this, *order_);
    if (settled == OrderCombo::Unsaved::Stay) return;
    if (settled == OrderCombo::Unsaved::Dropped) {
        dropEdits(typed);
        return;
    }
    // After a save the order already loaded is read again and the typed text is ignored. Otherwise
    // the typed text is cut to the longest length allowed. The result is a copy, so it does not
    // hang on the string that LoadedOrderNo refers to while the order loads.
    const std::string number =
        settled == OrderCombo::Unsaved::Saved ? LoadedOrderNo() : typed.substr(0, OrderCombo::kMaxLength);
    const std::string when = plannedDate(number);
    const QDate found = StoredDay(when);
    order_->readDated(number, found, *plannedDate_, [this](const std::string& n) { loadOrder(n); });
    // Waiting events run before the focus is set, so they cannot move it afterwards. An order with
    // a stored day goes on to the grid, one without to the actual date.
    ui::doEvents();
    if (found.isValid())
        grid()->setFocus();
    else
        actualDate_->dateBox()->setFocus();
    stock_->setCurrentIndex(0);
}

void ResultScreen::bindGridEvents()
{
    FlexGrid& g = *grid();
    connect(&g, &FlexGrid::cellClicked, this, [this](int row, int col) { gridClick(row, col); });
    connect(&g, &FlexGrid::keyDown, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { gridKey(key, modifiers); });
    connect(&g, &FlexGrid::dblClick, this, [this] {
        // A double click counts as the space bar, but not on the heading row or in column 0.
        if (grid()->row() > 0 && grid()->col() > 0) gridKey(Qt::Key_Space, Qt::NoModifier);
    });
    connect(&g, &FlexGrid::rowColChange, this, [this] { updateRowButtons(); });
}

void ResultScreen::makeEditors()
{
    // The commit hook stays empty: the outcome of an edit reaches the screen through the check and
    // ended hooks.
    editors_ = std::make_unique<CellEditors>(*grid(),
                                             CellEditors::Hooks{
                                                 .fill = [this](int row, int col) { return OpenCellEditor(row, col); },
                                                 .check = [this](const CellEdit& e) { return checkEdit(e); },
                                                 .commit = {},
                                                 .next = [this](int row, int col) { return NextEditCell(row, col); },
                                                 .ended = [this](const CellEdit& e) { editEnded(e); },
                                             });
}

void ResultScreen::setRowButtons(bool expand, bool addRow, bool del)
{
    expand_->setEnabled(expand);
    addRow_->setEnabled(addRow);
    delete_->setEnabled(del);
}

// The flag is passed on by reference, so its state lives with the caller from one press to the
// next. The lots are located again after the toggling.
void ResultScreen::expandAll(bool& opens)
{
    lotRows_->toggleAll(this, opens);
    locateLots();
    allExpand_->setText("全て展開(F9)");
    grid()->setFocus();
}

// Works from any row of a group: the head becomes the current row first, and the toggle is forced
// so that the mouse column does not matter.
void ResultScreen::expandCurrent()
{
    const int head = lines_->GetGroupHeadRow(grid()->row());
    if (head <= 0 || !hasLotRows(head)) return;
    grid()->setRow(head);
    ToggleRow(head, true);
}

// Unless forced, only a click in the expand column counts. Without allPass the row flips; with it,
// expandMode true only opens closed rows and false only closes open ones. A closed row met with
// allPass and expandMode false therefore stays closed. A row that neither opens nor closes goes to
// toggleLot if it is a lot row, and is left alone if it is a line row.
void ResultScreen::ToggleRow(int row, bool forced, bool allPass, bool expandMode)
{
    FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows()) return;
    if (!forced && g.mouseCol() != cols_.expand) return;
    const std::string mark = g.textMatrix(row, cols_.expand);
    const bool opens = mark == kClosedMark && (!allPass || expandMode);
    const bool closes = mark == kOpenMark && (!allPass || !expandMode);
    if (opens || closes) {
        if (redrawAfterToggle_) g.setRedraw(false);
        lotRows_->toggle(row, opens);
        locateLots();
        if (redrawAfterToggle_) g.setRedraw(true);
        return;
    }
    if (!IsLineRow(row)) toggleLot(row);
}

std::string ResultScreen::actualDate() const
{
    // The zeros are not format letters in Qt, so the picked day comes out with midnight as its
    // time.
    return actualDate_->date().toString("yyyy-MM-dd 00:00:00").toStdString();
}

// An open group is closed first, so that opening it builds the lot rows anew. A closed group ends
// up open too, and a line without lots is left alone.
void ResultScreen::RefreshLotRows(int head)
{
    if (!hasLotRows(head)) return;
    if (grid()->textMatrix(head, cols_.expand) == kOpenMark) lotRows_->toggle(head, false);
    lotRows_->toggle(head, true);
    locateLots();
    grid()->setRow(head);
}

// True puts the line back to unprocessed (\"0\"), false shows it as saved (\"2\"), and no value
// leaves the status as it is. The colouring follows the status because it depends on it, and the
// lot rows are rebuilt last.
void ResultScreen::showLineSaved(int head, std::optional<bool> open)
{
    FlexGrid& g = *grid();
    if (open) {
        g.setTextMatrix(head, cols_.status, *open ? "0" : "2");
        g.setTextMatrix(head, cols_.statusWord, *open ? "未処理" : "保存済");
    }
    g.setCellData(head, cols_.real, g.textMatrix(head, cols_.real));
    ColorGridRowByStatus(g, head, 2);
    RefreshLotRows(head);
}

// With number 3, code A1 and lot L7 the name is \"No.3 A1\", a blank, the lot caption and
// \":[L7]\". When lotRows is true the brackets appear even for an empty lot. The cells must reach
// as far as the number and code columns, which are read without a check.
std::string ResultScreen::resultLineName(const std::vector<std::string>& cells, bool lotRows,
                                         const std::string& lot) const
{
    std::string name = "No." + cells[cols_.no] + " " + cells[cols_.code];
    if (lotRows || !lot.empty()) name += " " + values::UserFieldCaption("ロットNo") + ":[" + lot + "]";
    return name;
}

// Walks down while the line number stays the same: with head 2 and lots in rows 3 and 4 it returns
// 5. For the last line it returns the row count, one past the end.
int ResultScreen::rowAfterLine(int head) const
{
    const FlexGrid& g = *grid();
    const std::string line = g.textMatrix(head, cols_.line);
    int r = head + 1;
    while (r < g.rows() && g.textMatrix(r, cols_.line) == line) ++r;
    return r;
}

void ResultScreen::startLotRow(int row, int head)
{
    FlexGrid& g = *grid();
    g.setTextMatrix(row, cols_.status, "0");
    g.setTextMatrix(row, cols_.statusWord, "未処理");
    // Taking over the head's line number is what puts the new row into its group, as rowAfterLine
    // compares this column.
    g.setTextMatrix(row, cols_.line, g.textMatrix(head, cols_.line));
    g.setTextMatrix(row, cols_.denote, "0");
    g.setCellCheck(row, cols_.expand, ui::CellCheck::Unchecked);
    ColorGridRowByStatus(g, row, 4);
}

void ResultScreen::copyToLineRow(int row)
{
    FlexGrid& g = *grid();
    // While the lots are open, the line keeps its quantity and only gets its tick and its change
    // mark; the lot rows have quantities of their own.
    if (g.textMatrix(row, cols_.expand) == kClosedMark || !hasLotRows(row))
        g.setTextMatrix(row, cols_.real, g.textMatrix(row, cols_.denote));
    g.setCellCheck(row, cols_.no, ui::CellCheck::Checked);
    MarkLineChanged(row);
}

void ResultScreen::copyToLotRow(int row)
{
    FlexGrid& g = *grid();
    g.setCellCheck(row, cols_.expand, ui::CellCheck::Checked);
    g.setTextMatrix(row, cols_.real, g.textMatrix(row, cols_.denote));
    // The cell data takes the text just written, so the two agree after the copy.
    g.setCellData(row, cols_.real, g.textMatrix(row, cols_.real));
    MarkLineChanged(row);
}

// Takes one lot out of the line's totals: from 12 and 20, dropping 5 and 8 leaves 7 and 12. A real
// total that is no number becomes blank, while such a planned total counts as 0. The row is
// removed last; the head stands above it and keeps its index.
void ResultScreen::dropLotQuantities(int row, int head, double real, double denote)
{
    FlexGrid& g = *grid();
    const std::string total = g.textMatrix(head, cols_.real);
    g.setTextMatrix(head, cols_.real,
                    platform::vb::IsNumeric(total) ? PlainNumberText(values::ToDoubleOrZero(total) - real) : "");
    g.setTextMatrix(head, cols_.denote,
                    PlainNumberText(values::ToDoubleOrZero(g.textMatrix(head, cols_.denote)) - denote));
    g.removeItem(row);
}

void ResultScreen::showLineTotal(int head, double sum)
{
    grid()->setTextMatrix(head, cols_.real, PlainNumberText(values::RoundQty(sum, values::kPartsQty)));
}

bool ResultScreen::settleSave(const ResultCommand::Run& run, const std::string& failedLine, const char* failedText)
{
    return SettleOutcome(run.outcome, failedLine, {failedText, records::kUpdateFailedBox, kLineTakenTail},
                         [this] { loadOrder(LoadedOrderNo()); });
}

// Differs from settleSave in the callback: the order list is filled again too, not just the order
// loaded.
bool ResultScreen::settleConfirm(const ResultCommand::Run& run, const std::string& failedLine, const char* failedText,
                                 const std::string& orderNo)
{
    return SettleOutcome(run.outcome, failedLine, {failedText, records::kUpdateFailedBox, kLineTakenTail},
                         [this, &orderNo] { reloadOrder(orderNo); });
}

void ResultScreen::reloadOrder(const std::string& orderNo)
{
    // Filling the list clears the box's text, so the number has to be put back before the order is
    // loaded.
    FillOrderCombo();
    order_->box().setEditText(qs(orderNo));
    loadOrder(orderNo);
}

// Only line rows carry the change state, so lot rows are skipped. Afterwards takesPart finds no
// changed line until one is marked again, which is why confirming is switched off.
void ResultScreen::showLinesSaved()
{
    FlexGrid& g = *grid();
    for (int r = 1; r < g.rows(); ++r) {
        if (!IsLineRow(r)) continue;
        SetRowState(g, r, GridRowState::Unchanged);
        MarkGridRow(g, r, 0);
    }
    confirm_->setEnabled(false);
    save_->setEnabled(true);
}

// With chosenOnly the tick in the number column decides, otherwise the change state. Lot rows
// never take part, nor does any row while no order is loaded.
bool ResultScreen::takesPart(int row, bool chosenOnly) const
{
    const FlexGrid& g = *grid();
    if (!IsLineRow(row) || LoadedOrderNo().empty()) return false;
    if (chosenOnly) return g.cellCheck(row, cols_.no) == ui::CellCheck::Checked;
    return RowState(g, row) == GridRowState::Changed;
}

bool AdministratorLevel(const std::string& level)
{
    const std::string t = platform::vb::Trim(level);
    // The first two tests are needed because Val gives 0 for blank text and for words alike: \"0\"
    // and \" 0 \" pass, while \"\", \"abc\" and \"1\" do not.
    return !t.empty() && platform::vb::IsNumeric(t) && platform::vb::Val(t) == 0;
}

std::string TrimmedText(const std::string& text)
{
    return platform::vb::Trim(text);
}

bool BlankText(const std::string& text)
{
    return platform::vb::Trim(text).empty();
}

bool NumericText(const std::string& text)
{
    return platform::vb::IsNumeric(text);
}

bool WholeAboveZero(double quantity)
{
    // CLng rounds to the nearest whole number, as in VB, with halves going to the even one: 0.5
    // gives 0 and fails, 0.6 gives 1 and passes.
    return platform::vb::CLng(quantity) > 0;
}

}  // namespace kit

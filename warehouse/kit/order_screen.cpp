/*
 * Holds the grid rules and the order number box of the order screens. Neighbouring rows with the
 * same line number form one line; its first row, the head, carries the state that tells a save
 * what to do. Status codes become words and colours through the table in the spec. The order box
 * loads on Enter or on a choice from its list, remembers the loaded number and puts it back when
 * the focus leaves with another one typed. While its ready flag is off, a choice from the list
 * loads nothing.
 */
#include "warehouse/kit/order_screen.h"

#include "platform/ui/units.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/values/text.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <charconv>

namespace kit {

namespace ui = platform::ui;

namespace {

// Cuts spaces only, not tabs. The result is a view into the argument, so the text passed in must
// stay alive while it is used.
std::string_view Trim(std::string_view t)
{
    const auto first = t.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

}  // namespace

GridRowState RowState(const FlexGrid& grid, int row)
{
    return static_cast<GridRowState>(grid.rowData(row));
}

// The state is kept as the enum's number in the row's data, apart from the cell texts; RowState
// casts it back.
void SetRowState(FlexGrid& grid, int row, GridRowState state)
{
    grid.setRowData(row, static_cast<std::int64_t>(state));
}

// Marks a line whatever its state was, unlike OrderGrid::MarkRowChanged, which touches only
// unchanged lines. State, mark and tick go to the head; the edited row gets just the colour when
// it is a further row.
void MarkResultLineChanged(FlexGrid& grid, int head, int row, int tickCol)
{
    SetRowState(grid, head, GridRowState::Changed);
    MarkGridRow(grid, head, 2);
    ColorGridRowByStatus(grid, head, 5);
    grid.setCellCheck(head, tickCol, platform::ui::CellCheck::Checked);
    if (row != head) ColorGridRowByStatus(grid, row, 5);
}

// Reads a status cell as a number. A blank cell counts as 0, " 4 " is 4, and "4x" gives no number
// because the whole text must be used up. Callers that compare with 0 therefore take a blank
// status as open and an unreadable one as not open.
std::optional<int> StatusNumber(std::string_view code)
{
    const std::string_view t = Trim(code);
    if (t.empty()) return 0;
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc{} || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// Climbs while the row above has the same line number. With the numbers 1, 1, 2, 2 in rows 1 to 4,
// row 4 leads to row 3. The header and rows outside the grid give -1, which callers must test
// before using the result.
int OrderGrid::GetGroupHeadRow(int row) const
{
    if (row <= 0 || row >= grid_.rows()) return -1;
    const std::string line = grid_.textMatrix(row, spec_.lineCol);
    while (row > 1 && grid_.textMatrix(row - 1, spec_.lineCol) == line) --row;
    return row;
}

bool OrderGrid::IsGroupHeadRow(int row) const
{
    return row == 1 || (row > 1 && GetGroupHeadRow(row) == row);
}

// Walks down from the given row only, so a row that is not the head yields just the rest of its
// line.
std::vector<int> OrderGrid::GroupRows(int head) const
{
    std::vector<int> rows;
    if (head < 1 || head >= grid_.rows()) return rows;
    const std::string line = grid_.textMatrix(head, spec_.lineCol);
    for (int r = head; r < grid_.rows() && grid_.textMatrix(r, spec_.lineCol) == line; ++r) rows.push_back(r);
    return rows;
}

// Points into the spec's table; null means a code that is no number or is not listed there.
const StatusLook* OrderGrid::FindStatus(std::string_view code) const
{
    const std::optional<int> n = StatusNumber(code);
    if (!n) return nullptr;
    const auto found =
        std::find_if(spec_.statuses.begin(), spec_.statuses.end(), [&](const StatusLook& s) { return s.code == *n; });
    return found == spec_.statuses.end() ? nullptr : &*found;
}

// An unlisted status leaves the word and the colour of the row as they are.
void OrderGrid::ShowStatus(int row) const
{
    const StatusLook* look = FindStatus(grid_.textMatrix(row, spec_.statusCol));
    if (!look) return;
    grid_.setTextMatrix(row, spec_.statusWordCol, look->word);
    ColorGridRowByStatus(grid_, row, look->colour);
}

// One more than the highest number, not the count of lines: 1, 2 and 7 give 8. Hidden deleted
// lines count too, so a number is not given out twice. Cells that are blank or hold no number are
// passed over, and a grid without lines starts at 1.
int OrderGrid::NextLineNumber() const
{
    long long highest = 0;
    for (int r = 1; r < grid_.rows(); ++r) {
        const std::string text = grid_.textMatrix(r, spec_.lineCol);
        const std::string_view t = Trim(text);
        long long n = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        if (ec == std::errc{} && end == t.data() + t.size()) highest = std::max(highest, n);
    }
    return static_cast<int>(highest + 1);
}

// Adds the empty row in which the next line is typed. Its fresh line number differs from the row
// above, which makes it the head of its own line from the start.
void OrderGrid::AppendNewEntryRow()
{
    const int next = NextLineNumber();
    grid_.setRows(grid_.rows() + 1);
    const int row = NewEntryRow();
    grid_.setCell(row, spec_.lineCol, std::to_string(next));
    SetRowState(grid_, row, GridRowState::New);
    MarkGridRow(grid_, row, 1);
    ColorGridRowByStatus(grid_, row, spec_.newRowColour);
}

// Sets the state on the head, because saving looks at heads only. A line that is already New,
// Changed or Deleted keeps its state; turning New into Changed would lose the fact that it was
// never stored.
void OrderGrid::MarkRowChanged(int row) const
{
    const int head = GetGroupHeadRow(row);
    if (head < 0 || RowState(grid_, head) != GridRowState::Unchanged) return;
    SetRowState(grid_, head, GridRowState::Changed);
    MarkGridRow(grid_, head, 2);
    ColorGridRowByStatus(grid_, head, spec_.changedColour);
    if (row != head) ColorGridRowByStatus(grid_, row, spec_.changedColour);
}

// Keeps the lot as it was read in the data of the line number cell, apart from the visible lot, so
// that typing over the lot cell does not lose it.
void OrderGrid::KeepStoredLot(int row, std::string_view lot) const
{
    grid_.setCellData(row, spec_.lineCol, lot);
}

std::string OrderGrid::StoredLot(int row) const
{
    return grid_.cellData(row, spec_.lineCol);
}

bool OrderGrid::ShowsOwnDetails(int row) const
{
    const int head = GetGroupHeadRow(row);
    // The marker as loaded: a line typed over keeps what the list showed.
    return head > 0 && (spec_.expandCol < 0 || Trim(grid_.cellData(head, spec_.expandCol)) != "+");
}

// A line of a single row shows its own quantity even when its marker is "+", as there are no
// further rows to hold it.
bool OrderGrid::ShowsOwnQuantity(int row) const
{
    const int head = GetGroupHeadRow(row);
    return head > 0 && (ShowsOwnDetails(row) || GroupRows(head).size() == 1);
}

// Counts only heads that are visible: with heads in rows 1, 3 and 4 and row 3 hidden, rows 1 and 4
// get 1 and 2. The entry row at the end gets no number here.
void OrderGrid::NumberShownLines() const
{
    int n = 0;
    for (int r = 1; r < NewEntryRow(); ++r)
        if (IsGroupHeadRow(r) && !grid_.rowHidden(r)) grid_.setTextMatrix(r, 0, std::to_string(++n));
}

// Moves the cell on Enter by the spec's step for the current column. A column without a step leads
// to column 0, and a step marked kScreenRule asks the screen for the column.
void OrderGrid::EnterOnGrid(const std::function<int(int col)>& screenRule) const
{
    int row = grid_.row();
    const int col = grid_.col();
    if (row < 1) return;
    const auto found =
        std::find_if(spec_.enterSteps.begin(), spec_.enterSteps.end(), [&](const GridStep& s) { return s.col == col; });
    const GridStep* step = found == spec_.enterSteps.end() ? nullptr : &*found;
    int next = step ? step->next : 0;
    if (next == kScreenRule) next = screenRule(col);
    // With row 4 hidden, Enter in row 3 goes to row 5. When no visible row is left below, the cell
    // stays where it was, in the same column.
    if (step && step->nextRow) {
        // Deleted lines are hidden; the cell never lands on one.
        int below = row + 1;
        while (below < grid_.rows() && grid_.rowHidden(below)) ++below;
        if (below < grid_.rows())
            row = below;
        else
            next = col;
    }
    // The model does not count the header, so grid row 1 is model row 0.
    const QModelIndex at = grid_.gridModel().index(row - 1, next);
    grid_.setCurrentIndex(at);
    if (next == spec_.codeCol) grid_.horizontalScrollBar()->setValue(grid_.horizontalScrollBar()->minimum());
    grid_.scrollTo(at);
}

const EditorStep* OrderGrid::Step(int col) const
{
    const auto found =
        std::find_if(spec_.editors.begin(), spec_.editors.end(), [&](const EditorStep& s) { return s.col == col; });
    return found == spec_.editors.end() ? nullptr : &*found;
}

EditorKind OrderGrid::EditorOf(int col) const
{
    const EditorStep* step = Step(col);
    return step ? step->editor : EditorKind::None;
}

// The combo box is the parent and deletes this object with itself. Events are watched on the box
// and on its line edit, since keys and focus changes can arrive at either one.
OrderCombo::OrderCombo(QComboBox& box, std::function<void(const std::string&)> load)
    : QObject(&box), box_(box), load_(std::move(load))
{
    box.installEventFilter(this);
    if (box.lineEdit()) box.lineEdit()->installEventFilter(this);
    // The box also reports an item as chosen when its line loses the focus
    // with a listed number; only a choice made while the focus stays in the
    // box (the list's own) loads.
    connect(&box, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (ready_ && owns(QApplication::focusWidget())) enter();
    });
}

// Cut to kMaxLength, so a longer text is never used as an order number.
std::string OrderCombo::typed() const
{
    return box_.currentText().left(kMaxLength).toStdString();
}

bool OrderCombo::owns(const QWidget* widget) const
{
    return widget && (widget == &box_ || widget == box_.lineEdit());
}

void OrderCombo::enter()
{
    const std::string number = typed();
    if (number.empty()) return;
    // A number the box refuses on leaving is never loaded either: loaded,
    // it would become the number the order's lines are saved under.
    if (!values::IsSingleByte(number)) {
        frame::ErrorBox(kSingleByteOnly);
        box_.setFocus(Qt::OtherFocusReason);
        return;
    }
    load_(number);
}

// Shows the loaded number again without loading it. If the list has it, its entry is chosen while
// ready_ is off; otherwise it is only written into the line, and false is returned. The earlier
// value of ready_ is put back instead of true, as the caller may have turned it off already.
bool OrderCombo::showLoaded()
{
    const int at = box_.findText(QString::fromStdString(loaded_), Qt::MatchExactly);
    if (at < 0) {
        box_.setEditText(QString::fromStdString(loaded_));
        return false;
    }
    const bool ready = ready_;
    ready_ = false;
    box_.setCurrentIndex(at);
    ready_ = ready;
    return true;
}

// Asks about unsaved lines before another order is opened. Yes puts the loaded number back before
// saving, because the lines belong to it and not to the number just typed; a failed save means
// Stay. An answer other than Yes or No also restores the number and stays.
OrderCombo::Unsaved OrderCombo::settleUnsaved(bool unsaved, const std::function<bool()>& save, QWidget& grid)
{
    if (!unsaved) return Unsaved::None;
    switch (frame::ConfirmBox3(kUnsavedQuestion)) {
        case ui::Button::Yes:
            box_.setEditText(QString::fromStdString(loaded_));
            return save() ? Unsaved::Saved : Unsaved::Stay;
        case ui::Button::No:
            return Unsaved::Dropped;
        default:
            box_.setEditText(QString::fromStdString(loaded_));
            if (!showLoaded()) grid.setFocus();
            return Unsaved::Stay;
    }
}

// Sets date and number before the read, so that read finds both in place. An invalid stored date
// means a new order, which gets the date a fresh DatePicker starts with.
bool OrderCombo::readDated(const std::string& number, const QDate& stored, DatePicker& date,
                           const std::function<void(const std::string&)>& read)
{
    date.setDate(stored.isValid() ? stored : DatePicker().date());
    box_.setEditText(QString::fromStdString(number));
    read(number);
    return stored.isValid();
}

void OrderCombo::focusGained()
{
    QPalette p = box_.palette();
    p.setColor(QPalette::Base, ui::toQColor(0xFFE0C8));
    box_.setPalette(p);
}

// Returns true when the number was refused and the focus sent back. Otherwise a number that was
// typed but not loaded is replaced: with A1 loaded, typing A2 and leaving shows A1 again. As long
// as nothing is loaded, the typed text stays.
bool OrderCombo::focusLost()
{
    box_.setPalette(QPalette());
    const std::string text = box_.currentText().toStdString();
    if (!values::IsSingleByte(text)) {
        frame::ErrorBox(kSingleByteOnly);
        box_.setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!loaded_.empty() && text != loaded_) box_.setEditText(QString::fromStdString(loaded_));
    return false;
}

bool OrderCombo::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::FocusIn:
            focusGained();
            break;
        case QEvent::FocusOut: {
            // A move between the box and its own line or list is no loss.
            const auto why = static_cast<QFocusEvent*>(event)->reason();
            // The error box in focusLost moves the focus itself; checking_ stops the event that
            // follows from starting the same check again.
            if (why == Qt::PopupFocusReason || checking_) break;
            const QWidget* now = QApplication::focusWidget();
            if (owns(now)) break;
            checking_ = true;
            focusLost();
            checking_ = false;
            break;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QLineEdit* line = box_.lineEdit();
            // Enter that reaches the line itself loads here, once: left to
            // the line it would also choose the list item and load again.
            if (watched == line && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                enter();
                return true;
            }
            // A full line refuses further printable characters by swallowing the key. With a
            // selection the key is let through, as it replaces the selected text.
            const bool typing = !key->text().isEmpty() && key->text()[0].isPrint();
            if (typing && key->key() != Qt::Key_Backspace && line && !line->hasSelectedText() &&
                line->text().size() >= kMaxLength)
                return true;
            break;
        }
        default:
            break;
    }
    return false;
}

// Fills the list anew and keeps what the user typed. Changing the index of an editable combo box
// also changes its text, so the typed text is put back after setCurrentIndex.
void OrderCombo::refill(int count)
{
    const QString typed = box_.currentText();
    const bool ready = ready_;
    ready_ = false;
    FillComboFromResult(box_, count, false, false, 0);
    box_.setCurrentIndex(-1);
    box_.setEditText(typed);
    ready_ = ready;
}

}  // namespace kit

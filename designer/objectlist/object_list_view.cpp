/*
 * Shows the object rows in a table and keeps its selection in step with the workspace, in both
 * directions. RefreshObjectListFnV describes the document anew, gives the rows to the model and
 * then selects what the canvas has selected; a selection made by the user goes the other way
 * through selectionChanged. A press on a selected row may become a drag, whose state passes from
 * mousePressEvent through mouseMoveEvent to endDrag, which moves the objects. Table rows equal
 * object rows, with one final row behind the last object. The jump dialog and the filling of a
 * plain list box are here as well.
 */
#include "object_list_view.h"

#include "designer/arrange.h"
#include "dialog_table.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace designer {

namespace {

constexpr int kColumns = 4;
// The four titles have successive text numbers, so 4056 and 4057 in SetObjectListColumnsFnV are
// the titles of columns 1 and 2.
constexpr int kTitleFirst = 4055;
constexpr int kIdJumpNumber = 17102;
constexpr int kIconSize = 16;

// Row texts are CP932 bytes and must pass through here before Qt shows or measures them.
QString fromCp932(const std::string& bytes)
{
    return QString::fromStdString(platform::text::utf8(bytes));
}

QString cell(const ObjectListRow& r, int column)
{
    switch (column) {
        case 0:
            return fromCp932(r.number);
        case 1:
            return fromCp932(r.kind);
        case 2:
            return fromCp932(r.source);
        default:
            return fromCp932(r.description);
    }
}

// DIALOG_JUMP: the number field and the shared buttons.
const app::ControlRow kJumpRows[] = {
    {0, app::Control::Label, "オブジェクト番号(&N):", {7, 9, 60, 8}},
    {kIdJumpNumber, app::Control::Edit, "", {70, 7, 40, 12}},
};
// The number field's id in these rows must be the one runJumpDialog looks up.
const app::DialogTemplate kJumpTemplate{"DIALOG_JUMP", "オブジェクトへ移動", {170, 50}, kJumpRows, false};

}  // namespace

void ObjectListModel::setRows(std::vector<ObjectListRow> rows)
{
    // A new row count needs a full reset, which also drops the view's selection;
    // RefreshObjectListFnV therefore selects again afterwards.
    if (rows.size() != rows_.size()) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    // With the count unchanged, one span from the first to the last differing row is reported, so
    // selection and scroll position survive. If rows 2 and 5 differ, 2 to 5 are redrawn. In a
    // filled list without a difference, first stays above last and no signal is sent.
    std::size_t first = rows.size(), last = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!(rows[i] == rows_[i])) {
            first = std::min(first, i);
            last = i;
        }
    // Stored before the signal, because the view reads the new texts in answer to it.
    rows_ = std::move(rows);
    if (first <= last) emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), kColumns - 1));
}

int ObjectListModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks for the children of a cell in the same way; a flat table must answer 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ObjectListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant ObjectListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const ObjectListRow& r = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) return cell(r, index.column());
    if (role == Qt::DecorationRole && index.column() == 0) return objectListIcon(r.icon);
    return {};
}

QVariant ObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
    return fromCp932(objectListText(kTitleFirst + section));
}

QPixmap objectListIcon(std::uint32_t icon)
{
    QPixmap p(kIconSize, kIconSize);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 1));
    switch (icon) {
        case kIconPrinted:
        case kIconPrintedJapanese:
            // A sheet with printed lines.
            g.setBrush(Qt::white);
            g.drawRect(2, 1, 11, 13);
            // Draws three lines, at y 4, 7 and 10; the Japanese variant differs only in their
            // shorter length.
            for (int y = 4; y <= 11; y += 3) g.drawLine(4, y, icon == kIconPrinted ? 11 : 9, y);
            break;
        case kIconInsertedLabel:
            g.setBrush(QColor(255, 255, 192));
            g.drawRect(1, 3, 13, 9);
            g.drawLine(1, 7, 14, 7);
            break;
        // Not printed, or an icon number unknown here: a dotted grey outline.
        default:
            g.setPen(QPen(Qt::gray, 1, Qt::DotLine));
            g.drawRect(2, 1, 11, 13);
            break;
    }
    return p;
}

ObjectListView::ObjectListView(Frame& frame, QWidget* parent) : QTableView(parent), frame_(frame)
{
    setObjectName("ObjectList");
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are used as object indexes throughout, so they must stay in document order.
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setFrameShape(QFrame::Box);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setIconSize(QSize(kIconSize, kIconSize));
    // The edit is queued and so starts only after the double click has been handled. With the view
    // as context object, Qt drops the call if the view is gone by then; the frame is held by
    // reference and must still exist.
    editObject = [this](std::size_t row) {
        Frame& f = frame_;
        QMetaObject::invokeMethod(
            this, [&f, row] { f.edit().EditObjectFnV(row, 0); }, Qt::QueuedConnection);
    };
    // Needs setModel to have run, since that creates the selection model used here.
    RefreshObjectListFnV();
    SetObjectListColumnsFnV();
}

void ObjectListView::RefreshObjectListFnV()
{
    const Workspace& w = frame_.workspace();
    // Mode 1 makes the row index equal to the object's row.
    model_.setRows(objectListRows(w.doc, 1, settings));
    selectRows(canvasSelectedRows(w), w.doc.currentRow());
}

void ObjectListView::selectRows(const std::vector<std::size_t>& rows, std::size_t current)
{
    // The select below runs selectionChanged; the guard keeps it from applying the list's rows to
    // the workspace again.
    Suppressed guard(*this);
    QItemSelection s;
    for (std::size_t r : rows)
        if (r < model_.rows().size())
            s.select(model_.index(static_cast<int>(r), 0), model_.index(static_cast<int>(r), kColumns - 1));
    selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
    if (current < model_.rows().size()) {
        const QModelIndex at = model_.index(static_cast<int>(current), 0);
        // NoUpdate moves the current row only; any other flag could disturb the selection just
        // made.
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        scrollTo(at);
    }
}

void ObjectListView::SetObjectListColumnsFnV()
{
    const QFontMetrics m = fontMetrics();
    // The pads hold the icon and the text margins of a report list; a Qt
    // cell also keeps its focus frame's margin on each side.
    const int frame = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    auto width = [&](const std::string& cp932) { return m.horizontalAdvance(fromCp932(cp932)); };
    const int c0 = std::max(m.horizontalAdvance("000"), m.horizontalAdvance("***")) + 26 + frame;
    const int c1 = std::max(width(objectListText(4056)), m.horizontalAdvance("****")) + 12 + frame;
    const int c2 = std::max(width(objectListText(4057)), m.horizontalAdvance("****")) + 12 + frame;
    setColumnWidth(0, c0);
    setColumnWidth(1, c1);
    setColumnWidth(2, c2);
    // The description takes what is left, but at least 250. With 240 used, a viewport of 600 gives
    // 360, while one of 400 gives 250 and the table scrolls sideways.
    setColumnWidth(3, std::max(viewport()->width() - c0 - c1 - c2, 250));
}

void ObjectListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The last column depends on the viewport's width, so the widths are worked out again after a
    // resize.
    SetObjectListColumnsFnV();
}

void ObjectListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // Changes made by selectRows or during a drag are not the user's choice of objects and stop
    // here.
    if (suppressed_ || dragging_) return;
    std::vector<std::size_t> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(static_cast<std::size_t>(i.row()));
    const bool redraw = applyListSelection(frame_.workspace(), rows);
    // The final row goes when objects are selected with it.
    const std::size_t n = frame_.document().count();
    // n is the index of the final row. With 3 objects, choosing rows 1, 2 and 3 brings back the
    // workspace's own selection, while row 3 alone may stay selected.
    if (rows.size() > 1 && std::find(rows.begin(), rows.end(), n) != rows.end())
        selectRows(canvasSelectedRows(frame_.workspace()), frame_.document().currentRow());
    if (selectionApplied) selectionApplied(redraw);
}

void ObjectListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    const std::size_t n = frame_.document().count();
    if (event->button() == Qt::LeftButton && !at.isValid()) {
        // A click on no row means the final row.
        setFocus(Qt::MouseFocusReason);
        // This goes through selectionChanged, so the workspace learns of it as of a click on a
        // row.
        selectionModel()->setCurrentIndex(model_.index(static_cast<int>(n), 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    // The final row is no object and cannot start a drag.
    const bool onSelected =
        at.isValid() && static_cast<std::size_t>(at.row()) < n && selectionModel()->isRowSelected(at.row(), {});
    pressAt_.reset();
    // The base class would at once reduce a multiple selection to the pressed row, leaving nothing
    // more to drag. With Ctrl or Shift the press is meant to change the selection and goes on to
    // it.
    if (event->button() == Qt::LeftButton && onSelected &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // Pressing on a selected row may start a drag of the selection;
        // the selection changes only when the button comes up unmoved.
        pressAt_ = event->position().toPoint();
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QTableView::mousePressEvent(event);
}

std::size_t ObjectListView::dropTargetAt(QPoint at) const
{
    const std::size_t n = frame_.document().count();
    const int row = rowAt(at.y());
    if (row >= 0) return std::min(static_cast<std::size_t>(row), n);
    // rowAt is negative where there is no row: above the rows the target is 0, below them the
    // final row, which stands for the end of the list.
    return at.y() < 0 || (model_.rowCount() > 0 && at.y() < rowViewportPosition(0)) ? 0 : n;
}

void ObjectListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The distance is that of x and y added together, so a small tremble of the hand still counts
    // as a click.
    if (pressAt_ && !dragging_ && (at - *pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        dragging_ = true;
        // Holds the pressed row for a moment, to take its picture; the drop target replaces it
        // further down.
        dropRow_ = static_cast<std::size_t>(std::max(rowAt(pressAt_->y()), 0));
        const QRect row(0, rowViewportPosition(static_cast<int>(dropRow_)), viewport()->width(),
                        rowHeight(static_cast<int>(dropRow_)));
        dragImage_ = viewport()->grab(row);
        dragOffset_ = *pressAt_ - row.topLeft();
        // The mouse and the cursor taken here are given back by endDrag.
        grabMouse();
        viewport()->setCursor(Qt::BlankCursor);
        viewport()->update();
    }
    if (dragging_) {
        dropRow_ = dropTargetAt(at);
        dragAt_ = at;
        viewport()->update();
        return;
    }
    // Pressed but not yet moved far enough: the base class must not see the move, or it could
    // change the selection.
    if (pressAt_) return;
    QTableView::mouseMoveEvent(event);
}

void ObjectListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_) {
        endDrag(true);
        return;
    }
    if (pressAt_) {
        // A press on a selected row without a drag: the row alone.
        const QModelIndex at = indexAt(*pressAt_);
        // The press must be forgotten before the selection changes, and its position was turned
        // into an index above.
        pressAt_.reset();
        if (at.isValid())
            selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void ObjectListView::endDrag(bool drop)
{
    // The drag state is cleared whether or not a drop follows, so without one the view is back to
    // normal and the document untouched.
    dragging_ = false;
    pressAt_.reset();
    dragImage_ = {};
    releaseMouse();
    viewport()->unsetCursor();
    viewport()->update();
    if (!drop) return;
    Workspace& w = frame_.workspace();
    // The order matters: the current row is set, the objects are moved, and only then are the rows
    // read again, since numbers and descriptions depend on the position.
    w.doc.setCurrentRow(dropRow_);
    moveSelectedToRow(w, dropRow_);
    RefreshObjectListFnV();
    if (selectionApplied) selectionApplied(true);
}

void ObjectListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // The row is the current one, set by the click before, and not looked up from the pointer. The
    // final row has nothing to edit and is passed over.
    const QModelIndex at = currentIndex();
    if (at.isValid() && static_cast<std::size_t>(at.row()) < frame_.document().count() && editObject) {
        const auto row = static_cast<std::size_t>(at.row());
        SetCurrentObjectFnV(frame_.workspace(), row);
        editObject(row);
    }
}

void ObjectListView::paintEvent(QPaintEvent* event)
{
    // The table is painted first, so that the drag picture lies over it.
    QTableView::paintEvent(event);
    if (!dragging_) return;
    // The dragged row's picture at the pointer, then the insertion line
    // along the top edge of the drop row over it.
    QPainter p(viewport());
    const int y = dropRow_ < model_.rows().size() ? rowViewportPosition(static_cast<int>(dropRow_)) : 0;
    p.setOpacity(0.5);
    // The offset keeps the row at the point where it was grabbed: pressed at y 45 in a row
    // starting at 40, with the pointer now at 105, it is drawn from 100.
    p.drawPixmap(dragAt_ - dragOffset_, dragImage_);
    p.setOpacity(1);
    p.fillRect(QRect(0, y, viewport()->width(), 2), Qt::black);
}

void ObjectListView::JumpToObjectFnV(int command)
{
    Workspace& w = frame_.workspace();
    std::optional<long> typed;
    if (command == kJumpByNumber && w.doc.count() > 0) {
        typed = askJumpNumber ? askJumpNumber() : std::nullopt;
        // If no number was given, the current row's own number is used, counted from 1.
        if (!typed) typed = static_cast<long>(w.doc.currentRow()) + 1;
    }
    const JumpTarget t = jumpTarget(w.doc, command, typed);
    // Message and validity are separate: a target may bring a message and still be jumped to.
    if (t.message) frame_.edit().messages().error(t.message);
    if (!t.valid) return;
    const bool redraw = jumpTo(w, t.row);
    // The row is read back from the document after jumpTo. selectRows keeps selectionChanged
    // quiet, so selectionApplied has to be called here.
    selectRows({w.doc.currentRow()}, w.doc.currentRow());
    if (selectionApplied) selectionApplied(redraw);
}

std::optional<long> runJumpDialog(QWidget* owner, labelformat::FormatMessages& messages, app::DialogRunner& runner)
{
    QDialog d(owner);
    std::optional<long> number;
    app::buildDialog(d, kJumpTemplate, [&](int id) {
        if (id == app::kIdCancel) {
            d.reject();
            return;
        }
        if (id != app::kIdOk) return;
        // The dialog closes with OK only if the text gives a number; otherwise the error is shown
        // and it stays open for another try.
        number = jumpNumber(platform::ui::itemText(&d, kIdJumpNumber).value_or(""));
        if (number)
            d.accept();
        else
            messages.error(kMsgJumpNotANumber, "1-999");
    });
    if (QWidget* field = platform::ui::dialogItem(&d, kIdJumpNumber)) {
        // Turns the input method off, so that digits go straight into the field.
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
        field->setFocus();
    }
    if (runner.exec(d) != QDialog::Accepted) return std::nullopt;
    return number;
}

void InitObjectListControlFnV(QListWidget* list, const labelformat::FormatDocument& doc, int mode,
                              const DescribeSettings& settings)
{
    // Without a list box there is nothing to fill. Otherwise one item is added per row, so an
    // item's index relates to the object's row as mode sets it in objectListRows.
    if (!list) return;
    list->clear();
    for (const ObjectListRow& r : objectListRows(doc, mode, settings))
        list->addItem(cell(r, 0) + "  " + cell(r, 1) + "  " + cell(r, 2) + "  " + cell(r, 3));
}

}  // namespace designer

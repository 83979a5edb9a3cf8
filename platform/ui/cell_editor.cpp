#include "platform/ui/cell_editor.h"

#include "platform/ui/screen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

namespace platform::ui {

CellEditorHost::CellEditorHost(FlexGrid& grid, QWidget& editor) : QObject(&grid), grid_(grid), editor_(&editor)
{
    editor.setParent(grid.viewport());
    editor.hide();
    editor.setProperty(kCellEditorProperty, true);
    editor.installEventFilter(this);
    // An editable list types into its own line box, which sees the keys.
    if (auto* combo = qobject_cast<QComboBox*>(&editor)) {
        if (combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
        // A cell is narrower than most of the codes offered for it.
        fitDropDownToItems(*combo);
    }
    connect(&grid, &FlexGrid::afterScroll, this, &CellEditorHost::follow);
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, &CellEditorHost::follow);
}

CellEditorHost::~CellEditorHost() = default;

bool CellEditorHost::isOpen() const
{
    return editor_ && editor_->isVisible();
}

void CellEditorHost::open(int row, int col)
{
    if (!editor_) return;
    row_ = row;
    col_ = col;
    active_ = true;
    grid_.setCurrentIndex(grid_.gridModel().index(row - 1, col));
    // The cell's place is current only once the grid has scrolled to it.
    grid_.scrollTo(grid_.gridModel().index(row - 1, col));
    place();
    editor_->show();
    editor_->raise();
    editor_->setFocus(Qt::OtherFocusReason);
}

void CellEditorHost::hide()
{
    active_ = false;
    if (!editor_) return;
    // A focused editor that hides would make the grid move its current
    // cell on, as Tab does: the grid takes the focus first, which ends
    // nothing.
    ReentryGuard parking(parking_);
    if (focusStaysInside()) grid_.setFocus(Qt::OtherFocusReason);
    editor_->hide();
}

void CellEditorHost::follow()
{
    // While the handler runs it decides where the editor goes.
    if (!active_ || !editor_ || ending_) return;
    if (!grid_.cellVisible(row_, col_)) {
        // The keys go to the grid meanwhile. The focus moves there before
        // the editor hides (a hidden focus widget would make the grid move
        // its current cell on, as Tab does), and that move ends nothing.
        ReentryGuard parking(parking_);
        if (focusStaysInside()) grid_.setFocus(Qt::OtherFocusReason);
        editor_->hide();
        return;
    }
    place();
    if (editor_->isVisible()) return;
    const bool gridHadFocus = grid_.hasFocus();
    editor_->show();
    editor_->raise();
    if (gridHadFocus) editor_->setFocus(Qt::OtherFocusReason);
}

void CellEditorHost::place()
{
    const QRect cell = grid_.cellRect(row_, col_);
    if (qobject_cast<QComboBox*>(editor_.data()))
        editor_->setGeometry(cell.x(), cell.y(), cell.width(), std::max(cell.height(), editor_->sizeHint().height()));
    else
        editor_->setGeometry(cell);
}

bool CellEditorHost::focusStaysInside() const
{
    const QWidget* now = QApplication::focusWidget();
    if (!now) return false;
    if (now == editor_ || editor_->isAncestorOf(now)) return true;
    // A list's drop-down is a window of its own, which Alt+Down opens with
    // an ordinary focus move: its items are still the editor's.
    const auto* combo = qobject_cast<const QComboBox*>(editor_.data());
    const QWidget* popup = combo ? combo->view() : nullptr;
    return popup && (now == popup || popup->isAncestorOf(now));
}

void CellEditorHost::end(EditEnd how)
{
    ReentryGuard guard(ending_);
    if (!guard || !isOpen()) return;
    if (handler_) handler_(how);
    // A handler that left the editor hidden has ended the edit.
    if (editor_ && !editor_->isVisible()) active_ = false;
}

bool CellEditorHost::eventFilter(QObject*, QEvent* event)
{
    if (!isOpen()) return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            end(EditEnd::Enter);
            return true;
        }
        if (key == Qt::Key_Escape) {
            end(EditEnd::Escape);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !parking_) {
        // A list's own drop-down, a move between the list and its line box,
        // another program's window and a window that is going (the focus
        // goes nowhere) keep the edit as it is: only a move to another
        // control of the screen ends it.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::PopupFocusReason || why == Qt::ActiveWindowFocusReason || !QApplication::focusWidget() ||
            focusStaysInside())
            return false;
        end(EditEnd::FocusLost);
    }
    return false;
}

}  // namespace platform::ui

/*
 * Finds a dialog's controls by a number kept in a dynamic property of the widget, and reads or
 * changes their text, visibility, state, list selection and place through it. setControlId stores
 * the number and dialogItem looks it up afresh on every call, so no table has to follow widgets
 * that come and go. A number that finds no control, or one of an unsuitable kind, gives false or
 * an empty optional.
 */
#include "platform/ui/dialog_items.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>

namespace platform::ui {

void setControlId(QWidget* control, int id)
{
    if (control) control->setProperty(kControlIdProperty, id);
}

QWidget* dialogItem(QWidget* dialog, int id)
{
    if (!dialog) return nullptr;
    // The search covers the whole tree below the dialog, so controls inside group boxes are found
    // too. If two share a number, the first in findChildren order wins.
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        QVariant v = child->property(kControlIdProperty);
        // A widget without the property gives an invalid QVariant whose toInt() is 0, so without
        // isValid() a search for 0 would match any unnumbered child.
        if (v.isValid() && v.toInt() == id) return child;
    }
    return nullptr;
}

std::optional<std::string> itemText(QWidget* dialog, int id)
{
    QWidget* w = dialogItem(dialog, id);
    if (!w) return std::nullopt;
    QString s;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        s = e->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        s = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        s = b->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        s = c->currentText();
    else if (auto* sp = qobject_cast<QAbstractSpinBox*>(w))
        s = sp->text();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        s = p->toPlainText();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        s = t->toPlainText();
    else
        return std::nullopt;
    return s.toStdString();
}

bool setItemText(QWidget* dialog, int id, const std::string& utf8)
{
    QWidget* w = dialogItem(dialog, id);
    QString s = QString::fromStdString(utf8);
    // A missing control needs no test of its own: qobject_cast of null gives null, so the chain
    // ends in false. A list that is not editable can only select an item it already has, and text
    // that is no number sets a spin box from 0.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(s);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(s);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(s);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->isEditable() ? c->setEditText(s) : c->setCurrentText(s);
    else if (auto* sp = qobject_cast<QSpinBox*>(w))
        sp->setValue(s.toInt());
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(s);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(s);
    else
        return false;
    return true;
}

bool showItem(QWidget* dialog, int id, bool show)
{
    QWidget* w = dialogItem(dialog, id);
    if (!w) return false;
    w->setVisible(show);
    return true;
}

std::optional<bool> itemShown(QWidget* dialog, int id)
{
    QWidget* w = dialogItem(dialog, id);
    if (!w) return std::nullopt;
    // isHidden() tells whether the control itself was hidden; isVisible() would also be false
    // while the dialog is not on screen yet.
    return !w->isHidden();
}

bool enableItem(QWidget* dialog, int id, bool enable)
{
    QWidget* w = dialogItem(dialog, id);
    if (!w) return false;
    w->setEnabled(enable);
    return true;
}

std::optional<bool> itemEnabled(QWidget* dialog, int id)
{
    QWidget* w = dialogItem(dialog, id);
    if (!w) return std::nullopt;
    return w->isEnabled();
}

bool checkItem(QWidget* dialog, int id, bool checked)
{
    auto* b = qobject_cast<QAbstractButton*>(dialogItem(dialog, id));
    if (!b || !b->isCheckable()) return false;
    // Radio buttons of one parent clear each other only when one is set.
    const bool exclusive = b->autoExclusive();
    // Qt refuses to clear the checked button of an auto-exclusive set, so the rule is lifted for
    // the change and then put back.
    if (!checked) b->setAutoExclusive(false);
    b->setChecked(checked);
    b->setAutoExclusive(exclusive);
    return true;
}

std::optional<bool> itemChecked(QWidget* dialog, int id)
{
    auto* b = qobject_cast<QAbstractButton*>(dialogItem(dialog, id));
    if (!b || !b->isCheckable()) return std::nullopt;
    return b->isChecked();
}

bool checkRadio(QWidget* dialog, int first, int last, int id)
{
    // Tested before anything is cleared, so a bad number leaves the group as it was. With 10 to 12
    // and id 11, buttons 10 and 12 are cleared, then 11 is set; gaps in the numbering do no harm.
    if (id < first || id > last || !dialogItem(dialog, id)) return false;
    for (int other = first; other <= last; ++other)
        if (other != id) checkItem(dialog, other, false);
    return checkItem(dialog, id, true);
}

std::optional<int> comboSelection(QWidget* dialog, int id)
{
    auto* c = qobject_cast<QComboBox*>(dialogItem(dialog, id));
    if (!c) return std::nullopt;
    return c->currentIndex();
}

bool setComboSelection(QWidget* dialog, int id, int index)
{
    auto* c = qobject_cast<QComboBox*>(dialogItem(dialog, id));
    // An index of -1 is allowed and clears the selection.
    if (!c || index < -1 || index >= c->count()) return false;
    c->setCurrentIndex(index);
    return true;
}

std::optional<QRect> itemRect(QWidget* dialog, int id)
{
    QWidget* w = dialogItem(dialog, id);
    if (!w) return std::nullopt;
    if (w->parentWidget() == dialog) return w->geometry();
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

bool moveItem(QWidget* dialog, int id, const QRect& rect)
{
    QWidget* w = dialogItem(dialog, id);
    if (!w) return false;
    // The rectangle is in dialog coordinates but setGeometry wants the parent's: with a group box
    // at (20, 30), a target of (25, 40) becomes (5, 10).
    const QPoint origin = w->parentWidget() == dialog || !w->parentWidget()
                              ? rect.topLeft()
                              : w->parentWidget()->mapFrom(dialog, rect.topLeft());
    w->setGeometry(QRect(origin, rect.size()));
    return true;
}

}  // namespace platform::ui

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
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        QVariant v = child->property(kControlIdProperty);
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

}  // namespace platform::ui

/*
 * Completes the code typed into an editable combo box, once per key released. The event filter on
 * the edit line passes the key to complete(), which looks for the first item that begins with the
 * typed text, shows it and selects the part that was added. That selection is the only record of
 * where the typing ended: typedText() reads it back, and the next character typed replaces it.
 */
#include "platform/ui/type_ahead_combo.h"

#include "platform/ui/screen.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <iterator>

namespace platform::ui {

TypeAheadCombo::TypeAheadCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Otherwise Enter would add the typed text to the list as a new item.
    setInsertPolicy(NoInsert);
    // The completion is this box's own, once per key; Qt's completer would
    // complete a second time by its own rule.
    setCompleter(nullptr);
    // The keys go to the edit line and not to the box, hence the filter; setEditable(true) must
    // come first, as it creates that line.
    lineEdit()->installEventFilter(this);
    fitDropDownToItems(*this);
}

// A selection that reaches the end counts as the completed tail: A100：ボルト selected from position 2
// gives "A1". With any other selection, or none, the whole text counts as typed.
QString TypeAheadCombo::typedText() const
{
    const QLineEdit* line = lineEdit();
    return line->hasSelectedText() && line->selectionEnd() == line->text().size()
               ? line->text().left(line->selectionStart())
               : line->text();
}

void TypeAheadCombo::replaceItems(const QStringList& items)
{
    const QString typed = lineEdit()->text();
    const int caret = lineEdit()->cursorPosition();
    // Clearing and refilling changes the current index several times; the box's own signals are
    // held back until the function ends.
    const QSignalBlocker quiet(this);
    clear();
    addItems(items);
    setCurrentIndex(-1);
    lineEdit()->setText(typed);
    lineEdit()->setCursorPosition(caret);
}

void TypeAheadCombo::complete(int key, Qt::KeyboardModifiers modifiers)
{
    static const int kQuiet[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,    Qt::Key_End,      Qt::Key_Left,
                                 Qt::Key_Right,     Qt::Key_Shift,  Qt::Key_Control, Qt::Key_CapsLock, Qt::Key_Return,
                                 Qt::Key_Enter,     Qt::Key_Escape, Qt::Key_Tab,     Qt::Key_Backtab};
    if (std::find(std::begin(kQuiet), std::end(kQuiet), key) != std::end(kQuiet)) return;
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) return;
    const QString typed = typedText();
    // An empty text begins every item and would bring up the first one.
    if (typed.trimmed().isEmpty()) return;
    // Without MatchCaseSensitive the search ignores case, so "a1" finds A100：ボルト.
    const int found = findText(typed, Qt::MatchStartsWith);
    if (found < 0) return;
    setCurrentIndex(found);
    const QString item = itemText(found);
    lineEdit()->setText(item);
    // For "A1" and an item of 8 characters this selects 6 from position 2, up to the end as
    // typedText() expects.
    lineEdit()->setSelection(static_cast<int>(typed.size()), static_cast<int>(item.size() - typed.size()));
}

bool TypeAheadCombo::eventFilter(QObject* watched, QEvent* event)
{
    // At the release the edit line already holds the new character; at the press it does not yet.
    if (watched == lineEdit() && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        complete(key->key(), key->modifiers());
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace platform::ui

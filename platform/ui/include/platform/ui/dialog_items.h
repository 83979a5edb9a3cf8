// Dialog controls by their numeric control id, the way the libraries'
// dialog code names them. A control carries its id in the Qt property
// "controlId"; its text is read and written whatever kind of control it is
// (line edit, label, button, combo box, spin box, text edit).
#pragma once

#include <QRect>

#include <optional>
#include <string>

class QWidget;

namespace platform::ui {

inline constexpr const char* kControlIdProperty = "controlId";

void setControlId(QWidget* control, int id);
// The first descendant of the dialog with the id; nullptr when none.
QWidget* dialogItem(QWidget* dialog, int id);

// The control's text (UTF-8); nothing when there is no such control.
std::optional<std::string> itemText(QWidget* dialog, int id);
// False when there is no such control or it holds no text.
bool setItemText(QWidget* dialog, int id, const std::string& utf8);

// What the dialog code asks of its controls beyond their text. Each gives
// false (or nothing) when there is no such control or it is of a kind the
// question does not fit.
bool showItem(QWidget* dialog, int id, bool show);
std::optional<bool> itemShown(QWidget* dialog, int id);  // not hidden, whatever its parent
bool enableItem(QWidget* dialog, int id, bool enable);
std::optional<bool> itemEnabled(QWidget* dialog, int id);
// Check boxes and radio buttons.
bool checkItem(QWidget* dialog, int id, bool checked);
std::optional<bool> itemChecked(QWidget* dialog, int id);
// Checks `id` and clears the other buttons first..last of the dialog.
bool checkRadio(QWidget* dialog, int first, int last, int id);
// The selected entry of a combo box; -1 when none is selected.
std::optional<int> comboSelection(QWidget* dialog, int id);
bool setComboSelection(QWidget* dialog, int id, int index);
// The control's rectangle in the dialog's coordinates, and moving it there.
std::optional<QRect> itemRect(QWidget* dialog, int id);
bool moveItem(QWidget* dialog, int id, const QRect& rect);

}  // namespace platform::ui

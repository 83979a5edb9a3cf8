// Dialog controls by their numeric control id, the way the libraries'
// dialog code names them. A control carries its id in the Qt property
// "controlId"; its text is read and written whatever kind of control it is
// (line edit, label, button, combo box, spin box, text edit).
#pragma once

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

}  // namespace platform::ui

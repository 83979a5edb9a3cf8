// The screens the main window can open, by form name. A module that builds
// a screen adds one row to the table in screens.cpp; an entry whose screen
// is not there yet tells the user so instead of opening anything.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace mainwindow {

// Makes the screen's window, not yet shown; its objectName is the form
// name and its windowTitle the caption for the tab. A screen opened in a
// mode reads the mode value (modes.h) while it is made. Null when the
// screen could not be made (it has said why).
using ScreenFactory = std::function<QWidget*()>;

// Null when no screen of that name exists.
const ScreenFactory* findScreen(std::string_view form);

// Screens added while the program runs (tests, plug-in modules); they go
// before the table. An empty factory removes the name again.
void registerScreen(const std::string& form, ScreenFactory make);

}  // namespace mainwindow

// The screens the main window can open, by form name. A module that builds
// a screen adds one row to the table in screens.cpp; an entry whose screen
// is not there yet tells the user so instead of opening anything.
#pragma once

#include "warehouse/kit/grid_screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace mainwindow {

// Makes the screen's window, not yet shown; its objectName is the form
// name and its windowTitle the caption for the tab. What the screen needs
// of the program while it is made (the mode it is opened in, the user's
// level, the edition) comes in the context. Null when the screen could not
// be made (it has said why).
using kit::ScreenContext;
using ScreenFactory = std::function<QWidget*(const ScreenContext&)>;

// Null when no screen of that name exists.
const ScreenFactory* findScreen(std::string_view form);
// The same for a screen opened in a mode: also null while the screen does
// not open in that mode yet (the receive screen runs only some imports).
const ScreenFactory* findScreen(std::string_view form, std::int16_t mode);

// The form names of the screen table, in its order (not those added while
// the program runs).
std::vector<std::string> screenForms();

// Screens added while the program runs (tests, plug-in modules); they go
// before the table. An empty factory removes the name again.
void registerScreen(const std::string& form, ScreenFactory make);

}  // namespace mainwindow

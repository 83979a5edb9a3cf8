// The modeless "please wait" window that long library calls put up over
// their caller's window while they work.
#pragma once

#include <string>

class QWidget;

namespace platform::ui {

// Shows the window with the text (UTF-8) over the parent and paints it at
// once; nullptr when the program has no QApplication.
QWidget* openWaitWindow(QWidget* parent, const std::string& text);
// Closes and deletes a window of openWaitWindow; nothing for nullptr.
void closeWaitWindow(QWidget* window);
// The text a wait window shows (UTF-8).
std::string waitWindowText(const QWidget* window);

}  // namespace platform::ui

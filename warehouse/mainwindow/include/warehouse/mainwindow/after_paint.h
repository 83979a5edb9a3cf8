// Work that waits until a window has painted for the first time, so that
// what a person waits to see comes before it.
#pragma once

#include <QWidget>

#include <functional>

namespace mainwindow {

// Runs then once from the event loop, after the window's first paint (its
// own paint handler done). Nothing runs when the window goes before that.
void AfterFirstPaint(QWidget* window, std::function<void()> then);

}  // namespace mainwindow

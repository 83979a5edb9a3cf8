// The colour-pattern popup as a window of its own beside the dialog's
// pattern button: it holds the mouse until a button is released, on a
// cell (the choice, then it closes) or outside it (it closes without one).
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

namespace designer::app {

inline constexpr const char* kPatternPopupClass = "FmtClrPtnClass";

// Opens the popup beside the dialog's control buttonId, tinted with colour;
// chosen gets the pattern index of the cell released on. The popup belongs
// to the dialog and closes with it.
QWidget* openPatternPopup(QWidget* dialog, int buttonId, std::uint32_t colour, bool colourOutput,
                          std::function<void(int index)> chosen);

}  // namespace designer::app

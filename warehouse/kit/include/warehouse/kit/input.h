// Window-side helpers of the screens: key filters for entry boxes, the
// focused-box highlight, centred modal dialogs, the open-file dialog, the
// scheduler's timer switch, and the window behaviours (keep the focus,
// wheel as arrow keys), each held by its own window.
#pragma once

#include "platform/ui/screen.h"

#include <functional>
#include <string>
#include <string_view>

class QDialog;
class QLineEdit;
class QWidget;

namespace kit {

// Character codes; a filter returns the character to let it through, 0 to
// drop it.
enum KeyCode : int { kBackspace = 8, kEnterKey = 13, kEscKey = 27, kMinus = 45, kPoint = 46 };

int NumericKeyFilter(int ch, bool decimals, bool warn, std::string_view boxText, std::string_view selectedText);
int CodeKeyFilter(int ch, bool warn);
int CodeKeyFilterEx(int ch, bool warn);
// Runs a filter on a box's typed characters (Qt key events), so that a
// screen states its filter once: AttachKeyFilter(box, [](int c) { ... }).
void AttachKeyFilter(QLineEdit& box, std::function<int(int ch)> filter);

void HighlightText(QLineEdit& box);

// Centred across and a little above the middle, Tag = tag, shown modal.
// Returns the dialog's result when it closes.
int ShowModalCentered(QDialog& dialog, int tag = -1);

// The open-file dialog: filter pairs as the screens write them
// ("CSV File (*.CSV)\0*.CSV\0"), "All Files (*.*)" added; "Open File" when
// the title is empty. Empty when cancelled. Asked through the ui layer's
// prompts (PromptKind::OpenFile; the filter in Qt's form).
std::string ChooseOpenFile(QWidget* owner, const std::string& folder, std::string_view filterPairs,
                           const std::string& title);

// The save-file dialog of a CSV export: it takes a new name, and starts in
// the installation's folder with the screen's default file name; filter
// "CSV File (*.CSV)" (and all files). Empty when cancelled.
std::string ChooseCsvSaveFile(QWidget* owner, const std::string& defaultName);

// The unattended scheduler's timers, which dialogs switch off while open.
platform::ui::TimerSwitch& SchedulerTimers();
void SwitchTimer(bool on);

// The window keeps the keyboard focus until UnsubclassKeepFocus.
bool SubclassKeepFocus(QWidget& window);
void UnsubclassKeepFocus(QWidget& window);
// A wheel notch anywhere in the window moves the focused control by three
// arrow keys. The grid does this by itself.
void InstallWheelToArrowKeys(QWidget& window);
void RemoveWheelToArrowKeys(QWidget& window);

}  // namespace kit

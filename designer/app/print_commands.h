// The Print, Feed and print-condition commands of the main window: the
// format printed or fed on its own printer through the engine built into
// the designer, with the command's menu item and tool button disabled
// while it runs, and the format's print condition chosen in its dialog.
#pragma once

#include "designer/frame.h"
#include "labelformat/format_document.h"
#include "print.h"

#include <functional>

class QWidget;

namespace designer::app {

class PrintCommands {
public:
    // enable(id, on) enables a command's menu item and tool button;
    // redraw draws the label image again at the canvas's scale.
    PrintCommands(Frame& frame, QWidget* window, std::function<void(int, bool)> enable, std::function<void()> redraw);
    ~PrintCommands();
    // True when the command is one of these (and has run).
    bool run(int id);
    void setSampleTime(const DateTimeRec& sample) { printing_.sampleTime = sample; }

private:
    void condition();

    Frame& frame_;
    QWidget* window_;
    std::function<void(int, bool)> enable_;
    print::EnginePrintLibrary lib_;
    print::Printing printing_;
    labelformat::FormatMessages messages_;
    bool busy_ = false;
};

}  // namespace designer::app

// Dialogs every build of the plug-in tree shows alike: the access codes,
// the help of the running program, and the wait until a job ends.
#pragma once

#include "id_dialog.h"

#include <functional>
#include <string>

namespace rz74 {

// "DIALOG_RZ74_CODES": a new access code after the current one.
void accessCodeDialog(QWidget* owner);

// The help file of the running program ("YvFmt" the designer's, "YvDez"
// the layout tool's, any other the print program's), opened at the
// settings dialog's topic.
std::string helpKey(const std::string& programPath);
void openHelp();

// A job a port runs, as the wait dialog polls and stops it.
struct WaitedJob {
    int index;  // the port
    // The printer's answer: 1 done, 0 or 2 running, -1, -3, -4 ended with
    // an error; the port's error is set.
    std::function<int()> poll;
    std::function<bool()> stop;
    std::function<void()> closeCommand;
};
// "DIALOG_WAIT_FINISH" until the job ends (1) or fails or is stopped (0,
// then the job is stopped, the port's error kept); the command connection
// is closed. Without a job the dialog only waits to be closed.
int waitJobEnd(const WaitedJob* job, void* owner);

}  // namespace rz74

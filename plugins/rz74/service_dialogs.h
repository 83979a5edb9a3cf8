// The deeper dialogs of the maintenance tree: the advanced parameters
// with their torque settings, the printer's own test prints, the access
// codes, and the help the settings dialog opens.
#pragma once

#include "dialog_kit.h"

#include <string>

namespace rz74 {

// "DIALOG_HIGHLEVEL", its values left in the port's block for the
// maintenance dialog to save.
void advancedDialog(const DialogRecord& rec);
// "DIALOG_74SE_TESTPRT".
void testPrintDialog(const DialogRecord& rec);
// "DIALOG_RZ74_CODES": a new access code after the current one.
void accessCodeDialog(QWidget* owner);

// The help file of the running program ("YvFmt" the designer's, "YvDez"
// the layout tool's, any other the print program's), opened at the
// settings dialog's topic.
std::string helpKey(const std::string& programPath);
void openHelp();

}  // namespace rz74

// The deeper dialogs of the maintenance tree: the advanced parameters
// with their torque settings, the printer's own test prints, the access
// codes, and the help the settings dialog opens.
#pragma once

#include "dialog_kit.h"
#include "shared_dialogs.h"

#include <initializer_list>
#include <string>

namespace rz74 {

// The buttons a feed or print disables while it runs.
void enableAll(IdDialog& d, std::initializer_list<int> ids, bool on);
// A print of the job's test label from a service dialog: the printer
// opened and ready, the label sent, the wait dialog until it is out. The
// dialog's values stay in the port's block though opening the printer
// reads the saved settings afresh.
void printFrom(IdDialog& d, const DialogRecord& rec, long count);
// A feed, after opening the printer and asking it ready when openFirst.
void feedFrom(const DialogRecord& rec, bool openFirst);

// "DIALOG_HIGHLEVEL", its values left in the port's block for the
// maintenance dialog to save.
void advancedDialog(const DialogRecord& rec);
// "DIALOG_74SE_TESTPRT".
void testPrintDialog(const DialogRecord& rec);
}  // namespace rz74

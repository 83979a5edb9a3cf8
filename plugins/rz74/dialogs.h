// The plug-in's dialogs, modal on the host's thread: the printer settings
// with its service tree, the wait dialog of a test print, and the
// callback that steers the host's print-condition dialog.
#pragma once

#include "printengine/records.h"

#include <cstdint>

namespace rz74 {

struct Port;

// YvPrPrinterSetup: "DIALOG_RZ74SE"; 0 when the format has no label size.
std::int32_t showPrinterSetup(void* owner, int index, YvPrJobInfo* job);
// YvPrCondDlgCB.
std::int32_t conditionDialogCallback(void* dialog, std::uint32_t message, std::uint32_t command, void* record);
// "DIALOG_WAIT_FINISH" over a port's print: 1 finished or closed, 0 not.
int waitJobEnd(Port* p, void* owner);

}  // namespace rz74

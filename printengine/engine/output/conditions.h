// Print conditions: the settings-file form, the defaults per printer type,
// and the routines that lay out, fill and read back the print-condition
// dialog of the caller (the label designer) through platform/ui's dialog
// items.
// What a program with the engine built into it calls of these stands in
// printengine/builtin.h.
#pragma once

#include "plugin_host.h"
#include "printengine/builtin.h"
#include "printengine/records.h"

#include <cstdint>

namespace printengine {

int IsCondOptionBit10FnBL();
// A record of pointer slots: the third gets the loaded
// format header, the fourth the current condition.
void** GetCondPointersFnPV(void** slotList);

// Messages of the dialog's checks.
inline constexpr std::uint16_t kMsgSpeedTooHigh = 40027, kMsgSpeedTooLow = 40028, kMsgContrastTooHigh = 40029;
inline constexpr std::uint16_t kMsgOverride1 = 40402, kMsgOverride1At24 = 40425, kMsgOverride2 = 40403,
                               kMsgOverride2At24 = 40426, kMsgOverride3 = 40427, kMsgOverride3At24 = 40428;
inline constexpr std::uint16_t kMsgOptionConflict = 40821;

int ShowCondItemGroupFnBL(void* dialog, int group);
int ShowWinPrinterItemsFnBL(void* dialog, std::uint16_t type);
int FitDialogToItemFnBL(void* dialog, int item, int edge, int horizontal, int farSide);

}  // namespace printengine

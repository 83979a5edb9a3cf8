// Print conditions: the settings-file form, the defaults per printer type,
// and the routines that lay out, fill and read back the print-condition
// dialog of the caller (the label designer) through platform/ui's dialog
// items.
#pragma once

#include "plugin_host.h"
#include "printengine/records.h"

#include <cstdint>

namespace printengine {

PrintCondition* LoadPrintCondFnPV(PrintCondition* condition);
void SavePrintCondFnV(const PrintCondition* condition);
std::int32_t GetDefaultCondFnSL(std::uint16_t type, std::uint8_t printerNo, const PrinterPlugIn* plugIn,
                                PrintCondition* condition);

int QueryCondItem21FnBL(std::uint16_t type, const PrinterPlugIn* plugIn);
int QueryCondItem22FnBL(std::uint16_t type, const PrinterPlugIn* plugIn);
int IsCondOptionBit10FnBL();

}  // namespace printengine

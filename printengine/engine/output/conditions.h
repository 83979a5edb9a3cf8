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
// A record of pointer slots: the third gets the loaded
// format header, the fourth the current condition.
void** GetCondPointersFnPV(void** slotList);
void WarnOptionConflictFnV(void* window, std::uint16_t type);

// The condition dialog. `dialog` is the caller's QWidget*; its controls
// carry the item ids below.
namespace cond_item {
inline constexpr int kPrinter = 20714, kPrinterNo = 20505, kSpeed = 20701, kContrast = 20702, kCutNum = 20703;
inline constexpr int kBit2 = 20704, kBit3 = 20705, kPeel = 20706, kBit5 = 20707, kBit6 = 20708, kBit7 = 20713;
inline constexpr int kBit0Clear = 20709, kBit0Set = 20710, kBit1Clear = 20711, kBit1Set = 20712;
inline constexpr int kBits89None = 20716, kBit8 = 20717, kBit9 = 20718, kBit10Clear = 20525, kBit10Set = 20526;
inline constexpr int kOverride1 = 20107, kOverride2 = 20118, kOverride3 = 20117;
inline constexpr int kDefault1 = 20731, kDefault2 = 20732, kDefault3 = 20741;
inline constexpr int kWinPrinter = 20719, kWinPrinterLabel = 21120, kGroupAnchor = 21122;
}  // namespace cond_item

// Messages of the dialog's checks.
inline constexpr std::uint16_t kMsgSpeedTooHigh = 40027, kMsgSpeedTooLow = 40028, kMsgContrastTooHigh = 40029;
inline constexpr std::uint16_t kMsgOverride1 = 40402, kMsgOverride1At24 = 40425, kMsgOverride2 = 40403,
                               kMsgOverride2At24 = 40426, kMsgOverride3 = 40427, kMsgOverride3At24 = 40428;
inline constexpr std::uint16_t kMsgOptionConflict = 40821;

std::int32_t LayoutCondDialogFnSL(void* dialog, std::uint16_t type, const PrintCondition* condition,
                                  const PrinterPlugIn* plugIn);
int ShowCondItemGroupFnBL(void* dialog, int group);
int ShowWinPrinterItemsFnBL(void* dialog, std::uint16_t type);
void SetCondDialogOptionsFnV(void* dialog, const PrintCondition* condition, const PrinterPlugIn* plugIn);
std::int16_t ReadCondDialogFnSW(void* dialog, PrintCondition* condition, char* printerName, int keep,
                                std::int32_t plugInCount, std::int32_t item, PrinterPlugIn* plugIns);
int FitDialogToItemFnBL(void* dialog, int item, int edge, int horizontal, int farSide);

// The printer combo's keys of the built-in types (combo item number + 1),
// beside the offered type ids, as the caller filled its combo.
void SetBuiltInTypeKeyFnV(std::uint16_t type, std::uint16_t key);

}  // namespace printengine

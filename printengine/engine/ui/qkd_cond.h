// The QKD printers' group of the print-condition dialog (items 21101 to
// 21118 with the shared speed, contrast, cut and option items): shown for
// types 14 and 16, filled from and read into the PrintCondition, and its
// load and store commands, which read the condition from the printer or
// send it there.
#pragma once

#include "later_steps.h"
#include "printengine/builtin.h"
#include "printengine/records.h"

#include <cstdint>

namespace printengine {

namespace qkd_item {
inline constexpr int First = 21101, Last = 21118, Normal = 21102, Inverted = 21103, PeelFirst = 21104, PeelLast = 21107,
                     Slip = 21108, CopiesKept = 21109, Load = 21110, Store = 21111, NoMark = 21117, FastStatus = 21118;
}  // namespace qkd_item
inline constexpr std::uint16_t kMsgOutOfRange = 40329;

int QKD3000_ShowCondDlgControls(void* dialog, std::uint16_t type, int unused = 0);
// 1 taken, 0 refused after message 40329 naming the value.
int QKD3000_GetCondDlgControls(void* dialog, PrintCondition& c);

// The QKD step of the condition dialog and the printer data.
QkdSteps& qkdConditionSteps();

}  // namespace printengine

// The print job: what YvPrintLabel and YvGetDELImage run. One job prints
// the current label as sets of copies, with the inserted labels before,
// between or after them, under the print window, and counts what went out.
#pragma once

#include <cstdint>

namespace printengine {

inline constexpr std::uint16_t kMsgQuantityTooLarge = 40107;
inline constexpr std::uint16_t kMostLabelsPerRun = 65535;

// The body of YvPrintLabel: the spool replayed, one job, 0 or -1.
std::int32_t PrintLabelFnSL();
// The body of YvGetDELImage: the job with its raster request.
std::int32_t GetDELImageFnSL(std::int32_t mode, void* buffer, std::int32_t* size);

int RunPrintJobFnSW();
std::uint32_t MainPrintProcFnUL();
std::uint16_t PrintLabelSetFnUW();
std::uint16_t PrintInsertLabelsFnUW(std::uint16_t count);
std::int32_t PrintCopiesFnSW(std::uint16_t count, int firstLabel);
// The format's counters into its file once a label has taken its numbers
// and before it is sent: a process killed while it sends leaves a number
// unused, never one that the next label prints again.
void StoreCountersBeforeSendFnV();
std::int16_t GetInsertCountFnSW();
int GetStopReqFnBL();
// The sets go out one by one, each composed anew: the format has objects
// whose values change from label to label, or the settings ask for it.
bool PrintsLabelByLabelFnBL();

}  // namespace printengine

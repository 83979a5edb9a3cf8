// Every printer operation of a job, handed by the printer type of the
// current printer data to the road that serves it (a row of the road
// table, each road a file of roads/ run on the job's context), or to a
// road not yet built here, which answers "not available" (40990 naming
// the road) rather than pretending to print.
// What a program with the engine built into it calls of these stands in
// printengine/builtin.h.
#pragma once

#include "later_steps.h"

#include "platform/gdi/gdi.h"
#include "printengine/builtin.h"
#include "printengine/plugin_entries.h"
#include "printengine/records.h"
#include "printer_types.h"
#include "road.h"

#include <cstdint>

namespace printengine {

inline constexpr std::uint16_t kRasterType = 170;
// A raster file that could not be written (shown with the file and why).
inline constexpr std::uint16_t kMsgRasterNotWritten = 40016;

// The operations of each output road of the printer-type table; null for
// a road not built here and for types outside every road.
const RoadOps* roadOps(Road road);

// Every label a road took counts in labelsSent.
std::int16_t PrintOneLabelFnSW(std::uint16_t copies, platform::gdi::HBITMAP label);
// After the raster output took a label: the request's memory could not
// hold the picture (or none was given), so that only the picture's size
// was answered. sizeGiven is the request's size before the send.
bool RasterOnlySizedFnB(std::int32_t sizeGiven);
std::int16_t PrintWithRetryFnSW(std::uint16_t copies, platform::gdi::HBITMAP label);
std::int16_t RePrintOneLabelFnSW(platform::gdi::HBITMAP label);
std::uint16_t FeedLabelFnUW();
std::int16_t CutLabelFnSW();
std::int16_t StartPrintFnSW(std::uint16_t copies);
std::int16_t StopPrintFnSW();
std::int32_t IsPrintFinishedFnSL(std::uint16_t* remaining, std::uint32_t* progress);
std::uint16_t GetPrinterErrorFnUW();
// The device preparation of the dispatch by printer type.
DevicePreparation& dispatchDevice();
// The device preparation a selection and the exports use: the dispatch's,
// unless a test put a printer of its own in (null puts the dispatch back).
DevicePreparation& preparedDevice();
void setPreparedDevice(DevicePreparation* device);
std::int16_t InitCurPrintDeviceFnSW(YvPrPrintData& data);
int CloseLinkFnBL(std::uint16_t type);
// The printer test of the ready check, by road.
ReadyAnswer TestPrinterReadyFnSW(std::uint16_t kind);

// The current job's context, as the roads are run on it.
RoadContext currentRoadContext();

// How a road shows its texts in the print window; the ui stage installs it.
void setStatusTextWriter(StatusTextWriter writer);

// Another process holds the print lock.
inline constexpr std::uint16_t kMsgAnotherPrinting = 40307;

// What the job answers the printer operations: whether another process
// holds the print lock (its holder then in *holder), and whether the user
// goes on (1) or stops (0) after a printer error. The job registers both;
// without them no other process holds the lock and an error stops the job.
struct JobAnswers {
    bool (*lockHeldElsewhere)(std::uint32_t* holder) = nullptr;
    int (*confirmError)(std::uint16_t number) = nullptr;
};
void setJobAnswers(JobAnswers answers);
// The job's answer to a printer error that a road asks itself (a road
// that retries within one send): 1 go on, 0 stop.
int confirmJobError(std::uint16_t number);

// The raster output of type 170 on its own: the 50-byte header and the
// rows of the label, to the file or the memory of DelImgReq.
std::int16_t RasterOutputFnSW(std::uint16_t copies, platform::gdi::HBITMAP label);

}  // namespace printengine

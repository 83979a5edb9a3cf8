// Printing on a port: a label, a feed, a stop, the progress reports.
#pragma once

#include "port.h"

#include "printengine/records.h"

namespace rz74 {

LinkResult printLabel(Port& p, std::uint32_t copies, void* bitmap, const YvPrJobInfo& job);
LinkResult feedLabel(Port& p, const YvPrJobInfo& job);
// True when the printer took the stop; the port's error says why not.
bool stopPrint(Port& p);
// 1 finished, 0 printing, 2 keep waiting, -1 error, -2 label to be taken,
// -3 paused on the printer, -4 paused on this side.
int printFinished(Port& p, std::uint32_t mode, std::int32_t& remaining, LinkResult& result);
void closePort(Port& p);

}  // namespace rz74

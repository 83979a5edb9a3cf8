// The plug-in road: every operation goes to the bound plug-in's entry
// point, with the printer number of the print data.
#include "road.h"

#include "common/yvlib.h"
#include "later_steps.h"
#include "peel_frame.h"

#include <algorithm>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

std::uint32_t number(const RoadContext& c)
{
    return c.printData.printerNo;
}

// The job record of a call, with what the driver plug-ins read of it
// beside the context's record (which names the document): the label's
// place on its sheet, handed to the host's page callback (a single label
// has the first), and the call's copies less one, which a driver plug-in
// makes the copy count of a document it opens itself.
YvPrJobInfo jobRecord(const RoadContext& c, std::uint16_t copies)
{
    YvPrJobInfo info = c.job;
    info.pageValue = 0;
    info.copiesLess1 = copies > 0 ? static_cast<std::uint16_t>(copies - 1) : 0;
    return info;
}

std::uint16_t plugInError(RoadContext& c)
{
    if (!c.plugIn.YvPrGetPrintError) return kMsgNotAvailable;
    return static_cast<std::uint16_t>(c.plugIn.YvPrGetPrintError(number(c), nullptr, 0));
}

std::int16_t plugInPrintOne(RoadContext& c, std::uint16_t copies, gdi::HBITMAP label)
{
    if (!c.plugIn.YvPrPrintOneLabel) return -1;
    PeelFrame peel(c);
    YvPrJobInfo info = jobRecord(c, copies);
    return c.plugIn.YvPrPrintOneLabel(number(c), copies, label, &info) == 0 ? 0 : -1;
}

std::int16_t plugInRePrintOne(RoadContext& c, gdi::HBITMAP label)
{
    if (!c.plugIn.YvPrRePrintOneLabel) return -1;
    YvPrJobInfo info = jobRecord(c, 1);
    return static_cast<std::int16_t>(c.plugIn.YvPrRePrintOneLabel(number(c), 1, label, &info));
}

std::uint16_t plugInFeed(RoadContext& c)
{
    if (!c.plugIn.YvPrFeedLabel) return kMsgNotAvailable;
    YvPrJobInfo info = jobRecord(c, 1);
    return c.plugIn.YvPrFeedLabel(number(c), &info) ? 0 : plugInError(c);
}

std::int16_t plugInStart(RoadContext& c, std::uint16_t copies)
{
    if (!c.plugIn.YvPrStartPrint) return -1;
    YvPrJobInfo info = jobRecord(c, copies);
    return static_cast<std::int16_t>(c.plugIn.YvPrStartPrint(number(c), copies, c.label, &info));
}

std::int16_t plugInStop(RoadContext& c)
{
    return c.plugIn.YvPrStopPrint && c.plugIn.YvPrStopPrint(number(c)) ? 0 : -1;
}

std::int32_t plugInIsFinished(RoadContext& c, std::uint16_t* remaining, std::uint32_t* progress)
{
    if (!c.plugIn.YvPrIsPrintFinished) return 1;
    std::int32_t count = remaining ? *remaining : 0;
    const std::int32_t r = c.plugIn.YvPrIsPrintFinished(number(c), &count, 0, c.stopRequest);
    if (progress) *progress = 1;
    if (remaining) *remaining = static_cast<std::uint16_t>(std::clamp(count, 0, 0xFFFF));
    if (r == -4) return 1;
    if (r == 2) return 0;
    if (r == -3) c.stopRequest = 1;
    return r != 0 && r != -2 ? 1 : 0;
}

std::uint16_t plugInWaitFinished(RoadContext& c)
{
    if (c.plugIn.YvPrWaitPrintFinished) c.plugIn.YvPrWaitPrintFinished(number(c), 1);
    return plugInError(c);
}

std::int16_t plugInInit(RoadContext& c, YvPrPrintData&)
{
    if (!c.plugIn.YvPrInitPrinter) return notAvailable("YvPrInitPrinter");
    if (c.plugIn.YvPrSetCallbackFunction && c.drawCallback)
        c.plugIn.YvPrSetCallbackFunction(c.drawCallback, &PrintAbortProc);
    YvPrJobInfo info = jobRecord(c, 1);
    return static_cast<std::int16_t>(c.plugIn.YvPrInitPrinter(number(c), &info));
}

void plugInClose(RoadContext& c)
{
    if (c.plugIn.YvPrClosePrinter) c.plugIn.YvPrClosePrinter(number(c) - 1);
}

ReadyAnswer plugInReady(RoadContext& c, std::uint16_t kind)
{
    // A plug-in that cannot say whether its printer is ready cannot start.
    if (!c.plugIn.YvPrIsPrintReady) {
        notAvailable("YvPrIsPrintReady");
        return {false, 0};
    }
    if (c.plugIn.YvPrIsPrintReady(number(c) - 1, kind)) return {true, 0};
    return {false, plugInError(c)};
}

}  // namespace

const RoadOps kPlugInRoad{.printOne = plugInPrintOne,
                          .rePrintOne = plugInRePrintOne,
                          .feed = plugInFeed,
                          .start = plugInStart,
                          .stop = plugInStop,
                          .isFinished = plugInIsFinished,
                          .waitFinished = plugInWaitFinished,
                          .lastError = plugInError,
                          .init = plugInInit,
                          .close = plugInClose,
                          .ready = plugInReady};

}  // namespace printengine

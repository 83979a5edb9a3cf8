// The network printers' road (type 15): the engine's one link, every
// operation on it.
#include "peel_frame.h"
#include "road.h"
#include "rz_lan.h"

namespace printengine {
namespace gdi = platform::gdi;
namespace {

// The PeelFrame built from the context lives until the link call has returned, so it spans the
// whole print. The closing arguments 0 and 1 are the reverse of the pair rePrintOne passes.
std::int16_t printOne(RoadContext& c, std::uint16_t copies, gdi::HBITMAP label)
{
    PeelFrame peel(c);
    return RZL_P1L(RZL_GetDefaultLan(), copies, label, 0, 1);
}

std::int16_t rePrintOne(RoadContext&, gdi::HBITMAP label)
{
    // A reprint is fixed at one copy and builds no PeelFrame, so the context stays untouched.
    return RZL_P1L(RZL_GetDefaultLan(), 1, label, 1, 0);
}

std::uint16_t feed(RoadContext&)
{
    return RZL_FeedLabelFnUW(RZL_GetDefaultLan(), 0);
}

void feedShowing(RoadContext&)
{
    // Differs from feed in the last argument and drops the result, so the caller learns nothing of
    // a failure from this call.
    RZL_FeedLabelFnUW(RZL_GetDefaultLan(), 1);
}

std::int16_t cut(RoadContext&)
{
    return static_cast<std::int16_t>(RZL_CutLabelFnUW(RZL_GetDefaultLan(), 1));
}

std::int16_t start(RoadContext&, std::uint16_t copies)
{
    // The one operation here that hands over no link.
    return RZL_StartPrintFnSW(copies);
}

std::int16_t stop(RoadContext&)
{
    // The link answers true or false; the road's callers get 0 for success and -1 for failure.
    return RZL_StopPrtFnBL(RZL_GetDefaultLan()) ? 0 : -1;
}

std::int32_t isFinished(RoadContext&, std::uint16_t* remaining, std::uint32_t* progress)
{
    return RZL_IsPrintFinishedFnBL(RZL_GetDefaultLan(), remaining, 0, 0, nullptr, progress);
}

std::uint16_t waitFinished(RoadContext&)
{
    return RZL_WaitPrintFinishedFnUW(RZL_GetDefaultLan());
}

std::uint16_t lastError(RoadContext&)
{
    return RZL_GetPrintErrorFnUW(RZL_GetDefaultLan());
}

std::int16_t init(RoadContext&, YvPrPrintData&)
{
    return RZL_OpenPrinterFnSW(RZL_GetDefaultLan());
}

void close(RoadContext&)
{
    RZL_ClosePrinter(RZL_GetDefaultLan());
}

void closeLink(RoadContext&)
{
    RZL_CloseSocket(RZL_GetDefaultLan());
}

// Not ready with no message of its own: the link's error says why.
ReadyAnswer ready(RoadContext&, std::uint16_t)
{
    // Fetched once, so the error read below belongs to the link that was just tested.
    RzLan* lan = RZL_GetDefaultLan();
    if (RZL_IsPrintReadyFnBL(lan)) return {true, 0};
    std::uint16_t message = 0;
    RZL_GetErrorInfo(lan, nullptr, &message);
    return {false, message};
}

}  // namespace

// The designated initialisers must follow the member order of RoadOps or the table does not
// compile. Unlike the SCSI table, close and closeLink are filled, because this road holds a link.
const RoadOps kRzLanRoad{.printOne = printOne,
                         .rePrintOne = rePrintOne,
                         .feed = feed,
                         .start = start,
                         .stop = stop,
                         .isFinished = isFinished,
                         .waitFinished = waitFinished,
                         .lastError = lastError,
                         .init = init,
                         .close = close,
                         .ready = ready,
                         .cut = cut,
                         .closeLink = closeLink,
                         .feedShowing = feedShowing};

}  // namespace printengine

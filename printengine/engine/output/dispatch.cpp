/*
 * Routes each printer operation to the set of functions that serves the current printer type. An
 * operation looks up its road from the engine's print data, builds a fresh context from the output
 * state and calls through the road's table; where there is no usable road it mostly shows a
 * refusal and returns an error value. The job and the user interface register callbacks here, and
 * those are read when an operation runs, so they can be changed between calls. PrintWithRetryFnSW
 * adds the resend loop on top of the single send.
 */
#include "dispatch.h"

#include "common/yvlib.h"
#include "format_load.h"
#include "later_steps.h"
#include "output_state.h"
#include "plugin_host.h"
#include "port_roads.h"
#include "surface.h"
#include "text_helpers.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

constexpr std::uint16_t kOptionAltError = 1u << 1;  // 40081 is reported as 40085
constexpr std::uint16_t kMsgWiderThanPrinter = 40019;

// Read whenever a context is built, so a newly registered callback takes effect with the next
// operation.
YvPrDrawCallback& drawCallback()
{
    static YvPrDrawCallback callback = nullptr;
    return callback;
}

JobAnswers& jobAnswers()
{
    static JobAnswers answers;
    return answers;
}

bool lockHeldElsewhere(std::uint32_t* holder)
{
    return jobAnswers().lockHeldElsewhere && jobAnswers().lockHeldElsewhere(holder);
}

// Without a registered answer the result is 0, which ends the retry loop after the first error.
int confirmError(std::uint16_t number)
{
    return jobAnswers().confirmError ? jobAnswers().confirmError(number) : 0;
}

OutputState& s()
{
    return outputState();
}

StatusTextWriter& statusTextWriter()
{
    static StatusTextWriter writer = nullptr;
    return writer;
}

// The current job's context for the roads: the engine's own print data,
// condition and plug-in.
RoadContext context()
{
    OutputState& e = s();
    // Zeroed first, because InitPrintJobInfoFnV fills only some of the members.
    YvPrJobInfo info{};
    InitPrintJobInfoFnV(&info);
    info.errorBoxFlag = 1;  // as every caller sets it once the record is filled
    return RoadContext{.printData = e.printData,
                       .condition = e.condition,
                       .plugIn = e.plugIn.entries,
                       .job = info,
                       .label = static_cast<gdi::HBITMAP>(e.hLabelBmp),
                       .statusWindow = e.hPrtWnd,
                       .stopRequest = e.StopReqBL,
                       .drawCallback = drawCallback(),
                       .showStatus = statusTextWriter()};
}

}  // namespace

RoadContext currentRoadContext()
{
    return context();
}

namespace {

struct RoadEntry {
    Road road;
    const char* name;
    const RoadOps* ops;  // null: this engine does not drive the road yet
};

// Both kinds of interface card share one set of operations and differ only in the name shown in a
// refusal. A road without a row here is treated as not driven.
const RoadEntry kRoads[] = {
    {Road::PlugIn, "plug-in", &kPlugInRoad},
    {Road::Raster, "raster output", &kRasterRoad},
    {Road::Scsi, "SCSI", &kScsiRoad},
    {Road::Parallel, "parallel port", &kParallelRoad},
    {Road::Card, "interface card", &kCardRoad},
    {Road::PciCard, "PCI interface card", &kCardRoad},
    {Road::Qkd, "QKD", &kQkdRoad},
    {Road::RzLan, "RZ-LAN", &kRzLanRoad},
    {Road::Postek, "POSTEK", &kMakerLibraryRoad},
    {Road::WindowsDriver, "printer driver", &kDriverRoad},
};

const RoadEntry* entryOf(Road road)
{
    for (const RoadEntry& e : kRoads)
        if (e.road == road) return &e;
    return nullptr;
}

// The operations of the current type's road; null for a road not built, a
// type outside every road, or the plug-in road without a bound plug-in.
const RoadOps* drivenOps()
{
    const Road road = roadOfType(s().printData.type);
    if (road == Road::PlugIn && !s().plugIn.bound()) return nullptr;
    return roadOps(road);
}

// The same, after saying "not available" where there are none.
const RoadOps* opsOrRefuse(const char* operation)
{
    if (const RoadOps* ops = drivenOps()) return ops;
    const std::uint16_t type = s().printData.type;
    const RoadEntry* road = entryOf(roadOfType(type));
    // The text is cut to fit the 95 characters this holds. An unbound plug-in type 300 without a
    // row of its own reads "StopPrintFnSW: plug-in road (printer type 300)".
    char what[96];
    if (road)
        std::snprintf(what, sizeof what, "%s: %s road (printer type %u)", operation, road->name, unsigned(type));
    else
        std::snprintf(what, sizeof what, "%s: printer type %u", operation, unsigned(type));
    notAvailable(what);
    return nullptr;
}

}  // namespace

const RoadOps* roadOps(Road road)
{
    const RoadEntry* e = entryOf(road);
    return e ? e->ops : nullptr;
}

// A row in the printer-type table wins over the number rule, so only an unlisted type from 256 up
// falls to the plug-in road; an unlisted lower type has no road.
Road roadOfType(std::uint16_t type)
{
    if (const PrinterType* row = findPrinterType(type)) return row->road;
    return type >= 256 ? Road::PlugIn : Road::None;
}

std::int16_t PrintOneLabelFnSW(std::uint16_t copies, gdi::HBITMAP label)
{
    const RoadOps* ops = opsOrRefuse("PrintOneLabelFnSW");
    if (!ops) return -1;
    RoadContext c = context();
    const std::int16_t result = ops->printOne(c, copies, label);
    // Only a result of 0 counts, so a refused or failed send does not make the job look as if it
    // had produced a label.
    if (result == 0) ++s().labelsSent;
    return result;
}

bool RasterOnlySizedFnB(std::int32_t sizeGiven)
{
    const OutputState::RasterRequest& r = s().DelImgReq;
    constexpr std::int32_t kMemory = 2;
    // A size that has grown past sizeGiven means the picture did not fit: 1000 given and 1500
    // afterwards answers true. The caller must therefore save the size before sending.
    return r.mode == kMemory && (!r.buffer || r.size > sizeGiven);
}

// Sends the label until it succeeds, the user stops, or nothing is left to resend. Returns 0 only
// after a successful send; a failure that the user or a refused label ends also sets StopReqBL, so
// the rest of the job can see it.
std::int16_t PrintWithRetryFnSW(std::uint16_t copies, gdi::HBITMAP label)
{
    OutputState& e = s();
    e.RemainNumUW = copies;
    for (;;) {
        // Cleared before every attempt, so the test after the send sees only what this attempt
        // reported.
        e.deviceLabelRefused = false;
        const bool sent = PrintOneLabelFnSW(copies, label) == 0;
        // A label the plug-in could not have drawn whole stops the job,
        // whatever the plug-in made of the page: sent again, it would lose
        // the same object.
        if (e.deviceLabelRefused) {
            e.StopReqBL = 1;
            return -1;
        }
        if (sent) return 0;
        // Nothing to resume on a road that is not driven: it has said so.
        if (!drivenOps()) return -1;
        // Only the copies still outstanding are sent again: if 5 were asked and RemainNumUW stands
        // at 2 after the error, the next round sends 2.
        copies = e.RemainNumUW;
        if (confirmError(GetPrintErrorCodeFnUW()) == 0) {
            e.StopReqBL = 1;
            return -1;
        }
        // The error is still put to the user when no copies remain, but going on then has nothing
        // to resend, so this ends with -1 and no stop request.
        if (copies == 0) return -1;
    }
}

// A reprint is tried once and does not add to labelsSent.
std::int16_t RePrintOneLabelFnSW(gdi::HBITMAP label)
{
    const RoadOps* ops = opsOrRefuse("RePrintOneLabelFnSW");
    if (!ops) return -1;
    RoadContext c = context();
    return ops->rePrintOne(c, label);
}

void FeedLabelFnV()
{
    LogFnV("IF", "FeedLabelFnV");
    OutputState& e = s();
    const std::uint16_t labelWidth = e.format.file.header.sheetWidth;
    // A largestWidth of 0 means no limit is known and skips the check. A label exactly as wide as
    // the printer passes.
    if (e.printData.largestWidth && e.printData.largestWidth < labelWidth) {
        ErrorMessageBFnV(e.hParentWnd, kMsgWiderThanPrinter, 0);
        return;
    }
    const RoadOps* ops = opsOrRefuse("FeedLabelFnV");
    if (!ops) return;
    RoadContext c = context();
    // A road with feedShowing is called that way and nothing is shown here afterwards; for the
    // others a nonzero number from feed is turned into a message.
    if (ops->feedShowing)
        ops->feedShowing(c);
    else if (const std::uint16_t message = ops->feed(c))
        ShowPrinterErrorMsgFnV(e.hParentWnd, message, 0);
    if (ops == &kPlugInRoad) LogFnV("IF", "End in dll");
}

// Returns the road's message number without showing it; only a missing road is reported to the
// user here.
std::uint16_t FeedLabelFnUW()
{
    const RoadOps* ops = opsOrRefuse("FeedLabelFnUW");
    if (!ops) return kMsgNotAvailable;
    RoadContext c = context();
    return ops->feed(c);
}

std::int16_t CutLabelFnSW()
{
    // A type without a cut road answers its type number.
    const RoadOps* ops = drivenOps();
    // Looked up without the refusal message, so asking a printer that cannot cut stays silent.
    if (!ops || !ops->cut) return static_cast<std::int16_t>(s().printData.type);
    RoadContext c = context();
    return ops->cut(c);
}

std::int16_t StartPrintFnSW(std::uint16_t copies)
{
    const RoadOps* ops = opsOrRefuse("StartPrintFnSW");
    if (!ops) return -1;
    RoadContext c = context();
    return ops->start(c, copies);
}

std::int16_t StopPrintFnSW()
{
    const RoadOps* ops = opsOrRefuse("StopPrintFnSW");
    if (!ops) return -1;
    RoadContext c = context();
    return ops->stop(c);
}

std::int32_t IsPrintFinishedFnSL(std::uint16_t* remaining, std::uint32_t* progress)
{
    const RoadOps* ops = opsOrRefuse("IsPrintFinishedFnSL");
    if (!ops) return -1;
    RoadContext c = context();
    return ops->isFinished(c, remaining, progress);
}

std::uint16_t WaitPrintFinishedFnUW()
{
    const RoadOps* ops = opsOrRefuse("WaitPrintFinishedFnUW");
    if (!ops) return kMsgNotAvailable;
    RoadContext c = context();
    return ops->waitFinished(c);
}

std::uint16_t GetPrinterErrorFnUW()
{
    const RoadOps* ops = opsOrRefuse("GetPrinterErrorFnUW");
    if (!ops) return kMsgNotAvailable;
    RoadContext c = context();
    return ops->lastError(c);
}

std::uint16_t GetPrintErrorCodeFnUW()
{
    const std::uint16_t message = GetPrinterErrorFnUW();
    // Only 40081 is changed, and only with bit 1 of the option set: an option of 6 gives 40085, an
    // option of 4 leaves 40081.
    return message == 40081 && (s().condition.option & kOptionAltError) ? 40085 : message;
}

// Prepares the printer in a fixed order: fill the data, correct its system flag, make sure no
// other process is printing, then let the road initialise. Any failure before the road is reached
// has already been shown and returns -1.
std::int16_t InitPrintDeviceFnSW(YvPrPrintData& data)
{
    OutputState& e = s();
    LoadPrinterDataFnV(&data);
    constexpr std::uint16_t kNtFlag = 1u << 14;
    // Bit 14 is set or cleared outright, so whatever the loaded data held there does not survive.
    data.flags = static_cast<std::uint16_t>(IsWindowsNTFnB() ? data.flags | kNtFlag : data.flags & ~kNtFlag);
    if (std::uint32_t holder = 0; lockHeldElsewhere(&holder)) {
        char who[32];
        // The holder is written in hexadecimal: 6699 gives "[No.40307] 1A2B".
        std::snprintf(who, sizeof who, "[No.%u] %X", unsigned(kMsgAnotherPrinting), unsigned(holder));
        ErrorMessageBFnV(e.hParentWnd, kMsgAnotherPrinting, YvText(who));
        return -1;
    }
    // The road follows the type in the engine's own print data, while data is what the road's init
    // receives.
    const RoadOps* ops = opsOrRefuse("InitPrintDeviceFnSW");
    if (!ops) return -1;
    RoadContext c = context();
    return ops->init(c, data);
}

std::int16_t InitCurPrintDeviceFnSW(YvPrPrintData& data)
{
    return InitPrintDeviceFnSW(data);
}

// Takes the type as an argument, so the road closed need not be the current one. A road without a
// close function, or a plug-in road with nothing bound, is passed over silently.
void ClosePrintDeviceFnV(std::uint16_t type)
{
    const Road road = roadOfType(type);
    const RoadOps* ops = roadOps(road);
    if (ops && ops->close && (road != Road::PlugIn || s().plugIn.bound())) {
        RoadContext c = context();
        ops->close(c);
    }
}

int CloseLinkFnBL(std::uint16_t type)
{
    const Road road = roadOfType(type);
    const RoadOps* ops = roadOps(road);
    // The plug-in road is left out here, and the answer is 1 whether or not a link was closed.
    if (ops && ops->closeLink && road != Road::PlugIn) {
        RoadContext c = context();
        ops->closeLink(c);
    }
    return 1;
}

ReadyAnswer TestPrinterReadyFnSW(std::uint16_t kind)
{
    const std::uint16_t type = s().printData.type;
    // The spooler's types that no road lists are ready: the spooler takes
    // them whatever they are.
    if (roadOfType(type) == Road::None && type >= 128 && type <= 255) return {true, 0};
    const RoadOps* ops = opsOrRefuse("CheckPrinterReady");
    // The refusal has already been shown, so the answer is just not ready, with 0.
    if (!ops) return ReadyAnswer{false, 0};
    RoadContext c = context();
    return ops->ready(c, kind);
}

void setStatusTextWriter(StatusTextWriter writer)
{
    statusTextWriter() = writer;
}

void setDrawLabelCallback(YvPrDrawCallback callback)
{
    drawCallback() = callback;
}

int confirmJobError(std::uint16_t number)
{
    return confirmError(number);
}

// Replaces both answers together; passing a default JobAnswers removes them.
void setJobAnswers(JobAnswers answers)
{
    jobAnswers() = answers;
}

std::int32_t PrintAbortProc(void*, std::int32_t)
{
    // Handling events here keeps windows responsive while a job runs, but it also means other
    // event handlers can run in the middle of a print call. Without a Qt application there is
    // nothing to process.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    return 1;
}

DevicePreparation& dispatchDevice()
{
    // Roads not yet driven say so themselves.
    class DispatchDevice final : public DevicePreparation {
    public:
        // The namespace must be spelled out: the bare name would find this member and call itself
        // without end.
        int InitPrintDeviceFnSW(YvPrPrintData& data) override { return printengine::InitPrintDeviceFnSW(data); }
    };
    // Never destroyed, so the reference stays usable while other static objects are being torn
    // down.
    static DispatchDevice& device = *new DispatchDevice;
    return device;
}

namespace {

ReplaceableStep<DevicePreparation>& deviceInPlace()
{
    // Created on first use with the dispatch as its starting device.
    static auto& step = *new ReplaceableStep<DevicePreparation>(dispatchDevice());
    return step;
}

}  // namespace

DevicePreparation& preparedDevice()
{
    return deviceInPlace().get();
}

void setPreparedDevice(DevicePreparation* device)
{
    deviceInPlace().put(device);
}

}  // namespace printengine

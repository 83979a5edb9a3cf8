#include "dispatch.h"

#include "common/yvlib.h"
#include "driver_print.h"
#include "error_confirm.h"
#include "format_load.h"
#include "later_steps.h"
#include "maker_library.h"
#include "platform/ui/dialog_items.h"
#include "plugin_host.h"
#include "print_lock.h"
#include "raster_folder.h"
#include "state.h"
#include "surface.h"
#include "text_helpers.h"
#include "write_all.h"

#include <QCoreApplication>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

constexpr std::uint16_t kOptionPeel = 1u << 4;        // each label waits until it is taken
constexpr std::uint16_t kOptionPeelSensor = 1u << 8;  // set while peeling
constexpr std::uint16_t kOptionAltError = 1u << 1;    // 40081 is reported as 40085
constexpr std::uint16_t kPeelSpeed = 100;
constexpr std::uint16_t kMsgPeelPrompt = 30187;
constexpr std::uint16_t kMsgWiderThanPrinter = 40019;
constexpr int kStatusItem = 10207;
constexpr std::size_t kRasterHeaderSize = 50;
constexpr std::size_t kLongestRasterPath = 259;

YvPrDrawCallback& drawCallback()
{
    static YvPrDrawCallback callback = nullptr;
    return callback;
}

EngineState& s()
{
    return state();
}

const PlugInEntries& entries()
{
    return s().plugIn.entries;
}

std::uint32_t number()
{
    return s().printData.printerNo;
}

YvPrJobInfo jobInfo()
{
    YvPrJobInfo info{};
    InitPrintJobInfoFnV(&info);
    return info;
}

// ---- the plug-in road ----

// Peeling: the printer waits at each label for its sensor, at no more than
// the speed the peeler keeps up with. Everything is put back afterwards.
class PeelFrame {
public:
    PeelFrame()
    {
        PrintCondition& c = s().condition;
        active_ = (c.option & kOptionPeel) != 0;
        if (!active_) return;
        char prompt[51] = "";
        LoadStringFnI(kMsgPeelPrompt, prompt, sizeof prompt);
        if (auto* window = static_cast<QWidget*>(s().hPrtWnd)) platform::ui::setItemText(window, kStatusItem, prompt);
        option_ = c.option;
        speed_ = c.speed;
        c.option |= kOptionPeelSensor;
        c.speed = std::min(c.speed, kPeelSpeed);
    }
    ~PeelFrame()
    {
        if (!active_) return;
        PrintCondition& c = s().condition;
        c.option = static_cast<std::uint16_t>((c.option & ~kOptionPeelSensor) | (option_ & kOptionPeelSensor));
        c.speed = speed_;
    }
    PeelFrame(const PeelFrame&) = delete;
    PeelFrame& operator=(const PeelFrame&) = delete;

private:
    bool active_ = false;
    std::uint16_t option_ = 0, speed_ = 0;
};

std::uint16_t plugInError()
{
    if (!entries().YvPrGetPrintError) return kMsgNotAvailable;
    return static_cast<std::uint16_t>(entries().YvPrGetPrintError(number(), nullptr, 0));
}

std::int16_t plugInPrintOne(std::uint16_t copies, gdi::HBITMAP label)
{
    if (!entries().YvPrPrintOneLabel) return -1;
    PeelFrame peel;
    YvPrJobInfo info = jobInfo();
    return entries().YvPrPrintOneLabel(number(), copies, label, &info) == 0 ? 0 : -1;
}

std::int16_t plugInRePrintOne(gdi::HBITMAP label)
{
    if (!entries().YvPrRePrintOneLabel) return -1;
    YvPrJobInfo info = jobInfo();
    return static_cast<std::int16_t>(entries().YvPrRePrintOneLabel(number(), 1, label, &info));
}

std::uint16_t plugInFeed()
{
    if (!entries().YvPrFeedLabel) return kMsgNotAvailable;
    YvPrJobInfo info = jobInfo();
    return entries().YvPrFeedLabel(number(), &info) ? 0 : plugInError();
}

std::int16_t plugInStart(std::uint16_t copies)
{
    if (!entries().YvPrStartPrint) return -1;
    YvPrJobInfo info = jobInfo();
    return static_cast<std::int16_t>(entries().YvPrStartPrint(number(), copies, s().hLabelBmp, &info));
}

std::int16_t plugInStop()
{
    return entries().YvPrStopPrint && entries().YvPrStopPrint(number()) ? 0 : -1;
}

std::int32_t plugInIsFinished(std::uint16_t* remaining, std::uint32_t* progress)
{
    if (!entries().YvPrIsPrintFinished) return 1;
    std::int32_t count = remaining ? *remaining : 0;
    const std::int32_t r = entries().YvPrIsPrintFinished(number(), &count, 0, s().StopReqBL);
    if (progress) *progress = 1;
    if (remaining) *remaining = static_cast<std::uint16_t>(std::clamp(count, 0, 0xFFFF));
    if (r == -4) return 1;
    if (r == 2) return 0;
    if (r == -3) s().StopReqBL = 1;
    return r != 0 && r != -2 ? 1 : 0;
}

std::uint16_t plugInWaitFinished()
{
    if (entries().YvPrWaitPrintFinished) entries().YvPrWaitPrintFinished(number(), 1);
    return plugInError();
}

std::int16_t plugInInit(YvPrPrintData&)
{
    if (!entries().YvPrInitPrinter) return notAvailable("YvPrInitPrinter");
    if (entries().YvPrSetCallbackFunction && drawCallback())
        entries().YvPrSetCallbackFunction(drawCallback(), &PrintAbortProc);
    YvPrJobInfo info = jobInfo();
    return static_cast<std::int16_t>(entries().YvPrInitPrinter(number(), &info));
}

void plugInClose()
{
    if (entries().YvPrClosePrinter) entries().YvPrClosePrinter(number() - 1);
}

ReadyAnswer plugInReady(std::uint16_t kind)
{
    // A plug-in that cannot say whether its printer is ready cannot start.
    if (!entries().YvPrIsPrintReady) {
        notAvailable("YvPrIsPrintReady");
        return {false, 0};
    }
    if (entries().YvPrIsPrintReady(number() - 1, kind)) return {true, 0};
    return {false, plugInError()};
}

const RoadOps kPlugInOps{.printOne = plugInPrintOne,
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

// ---- the raster road (type 170) ----

std::int16_t rasterRePrint(gdi::HBITMAP)
{
    return 0;
}
std::uint16_t nothingToReport()
{
    return 0;
}
std::int16_t cannotRestart(std::uint16_t)
{
    return -1;
}
std::int16_t cannotStop()
{
    return -1;
}
std::int32_t neverReports(std::uint16_t*, std::uint32_t*)
{
    return 0;
}
std::int16_t nothingToPrepare(YvPrPrintData&)
{
    return 0;
}
ReadyAnswer alwaysReady(std::uint16_t)
{
    return {true, 0};
}

// Roads that hand the whole label over at once: nothing to wait for,
// restart, stop or close, and ready whatever the printer is doing (a
// picture in a file or in memory; a spooler's queue, which takes jobs
// whatever its printer does; the maker's library).
constexpr RoadOps sentAtOnce(std::int16_t (*printOne)(std::uint16_t, gdi::HBITMAP), std::uint16_t (*lastError)(),
                             std::int16_t (*init)(YvPrPrintData&))
{
    return RoadOps{.printOne = printOne,
                   .rePrintOne = rasterRePrint,
                   .feed = nothingToReport,
                   .start = cannotRestart,
                   .stop = cannotStop,
                   .isFinished = neverReports,
                   .waitFinished = nothingToReport,
                   .lastError = lastError,
                   .init = init,
                   .close = nullptr,
                   .ready = alwaysReady};
}

// What the last picture not written went wrong with.
std::uint16_t rasterError()
{
    return s().RasterErrUW;
}

// A picture in a file or in memory: the caller's, or one of the print
// folder's for an ordinary job.
const RoadOps kRasterOps = sentAtOnce(RasterPrintOneFnSW, rasterError, nothingToPrepare);
// The maker's library takes the label and reports nothing: no status,
// feed or cut either.
const RoadOps kPostekOps = sentAtOnce(PostekPrintOneLabelFnSW, PostekLastErrorFnUW, nothingToPrepare);
const RoadOps kDriverOps = sentAtOnce(DriverPrintOneLabelFnSW, nothingToReport, DriverInitFnSW);

struct RoadEntry {
    Road road;
    const char* name;
    const RoadOps* ops;  // null: this engine does not drive the road yet
};

const RoadEntry kRoads[] = {
    {Road::PlugIn, "plug-in", &kPlugInOps},
    {Road::Raster, "raster output", &kRasterOps},
    {Road::Scsi, "SCSI", nullptr},
    {Road::Parallel, "parallel port", nullptr},
    {Road::Card, "interface card", nullptr},
    {Road::PciCard, "PCI interface card", nullptr},
    {Road::Qkd, "QKD", nullptr},
    {Road::RzLan, "RZ-LAN", nullptr},
    {Road::Postek, "POSTEK", &kPostekOps},
    {Road::WindowsDriver, "printer driver", &kDriverOps},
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
    char what[96];
    if (road)
        std::snprintf(what, sizeof what, "%s: %s road (printer type %u)", operation, road->name, unsigned(type));
    else
        std::snprintf(what, sizeof what, "%s: printer type %u", operation, unsigned(type));
    notAvailable(what);
    return nullptr;
}

// The picture under a temporary name beside its file, renamed over it
// once it is whole: a full disk, a size limit or a killed process leaves
// the file as it was, never a torn picture. Empty when written, else what
// went wrong, the temporary file removed again.
std::string writeRasterFile(const std::string& path, const std::string& bytes)
{
    static std::atomic<unsigned> serial{0};
    // A name of this process alone, made with the mode a new file gets.
    const std::string temporary =
        path + "." + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1)) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return path + ": " + std::strerror(errno);
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return {};
    if (written) error = errno;
    ::unlink(temporary.c_str());
    return path + ": " + std::strerror(error ? error : EIO);
}

// The header and rows of the label: rows as the printer's bitmap holds
// them, top first; the drawing surface's rows are cut to the bytes of the
// label's dot width (a caller's own bitmap is its width).
std::string rasterBytes(gdi::HBITMAP label)
{
    gdi::BitmapDesc desc;
    if (!gdi::getBitmap(label, &desc) || desc.width <= 0 || desc.height <= 0) return {};
    const bool surface = label == static_cast<gdi::HBITMAP>(s().hLabelBmp);
    const std::int32_t dotWidth =
        surface && drawSurface().dotWidth > 0 ? std::min(drawSurface().dotWidth, desc.width) : desc.width;
    const std::size_t outRow = static_cast<std::size_t>(dotWidth + 7) / 8;
    const std::size_t inRow = gdi::bitmapRowBytes(desc.width, 1);
    std::vector<std::uint8_t> rows(inRow * static_cast<std::size_t>(desc.height));
    if (desc.bitsPixel != 1 || gdi::getBitmapBits(label, static_cast<long>(rows.size()), rows.data()) <= 0) return {};
    std::string out(kRasterHeaderSize, '\0');
    std::snprintf(out.data(), kRasterHeaderSize, "%03d%05d%05d%04d", 100, desc.height, dotWidth,
                  static_cast<int>(outRow));
    out.reserve(kRasterHeaderSize + outRow * static_cast<std::size_t>(desc.height));
    for (std::int32_t y = 0; y < desc.height; ++y)
        out.append(reinterpret_cast<const char*>(rows.data()) + std::size_t(y) * inRow, outRow);
    return out;
}

}  // namespace

const RoadOps* roadOps(Road road)
{
    const RoadEntry* e = entryOf(road);
    return e ? e->ops : nullptr;
}

Road roadOfType(std::uint16_t type)
{
    if (const PrinterType* row = findPrinterType(type)) return row->road;
    return type >= 256 ? Road::PlugIn : Road::None;
}

std::int16_t RasterOutputFnSW(std::uint16_t copies, gdi::HBITMAP label)
{
    EngineState& e = s();
    EngineState::RasterRequest& req = e.DelImgReq;
    e.RasterErrUW = 0;
    e.RasterErrText.clear();
    // One picture holds every copy of the label: each counts as sent, once
    // the picture is out; a picture not made keeps its labels to send.
    const auto sent = [&] {
        e.RemainNumUW =
            static_cast<std::uint16_t>(e.RemainNumUW - std::min(e.RemainNumUW, std::max<std::uint16_t>(copies, 1)));
        return std::int16_t{0};
    };
    if (req.mode != 1 && req.mode != 2) {
        req.buffer = nullptr;
        req.size = 0;
        e.DelImgErrDW = 3;
        return -1;
    }
    const std::string bytes = rasterBytes(label);
    if (bytes.empty()) {
        e.DelImgErrDW = 1;
        return -1;
    }
    if (req.mode == 1) {
        const char* path = static_cast<const char*>(req.buffer);
        if (!path || std::strlen(path) > kLongestRasterPath) {
            e.DelImgErrDW = 2;
            return -1;
        }
        if (std::string why = writeRasterFile(path, bytes); !why.empty()) {
            LogFnV("IF", "raster output not written: %s", why.c_str());
            e.DelImgErrDW = 2;
            e.RasterErrUW = kMsgRasterNotWritten;
            e.RasterErrText = std::move(why);
            return -1;
        }
        req.size = static_cast<std::int32_t>(bytes.size());
        return sent();
    }
    const auto total = static_cast<std::int32_t>(bytes.size());
    if (!req.buffer || req.size < total) {
        // Too small, or only asking: the caller learns the size it needs.
        req.size = total;
        return sent();
    }
    std::memcpy(req.buffer, bytes.data(), bytes.size());
    req.size = total;
    return sent();
}

std::int16_t PrintOneLabelFnSW(std::uint16_t copies, gdi::HBITMAP label)
{
    const RoadOps* ops = opsOrRefuse("PrintOneLabelFnSW");
    return ops ? ops->printOne(copies, label) : -1;
}

std::int16_t PrintWithRetryFnSW(std::uint16_t copies, gdi::HBITMAP label)
{
    EngineState& e = s();
    e.RemainNumUW = copies;
    for (;;) {
        if (PrintOneLabelFnSW(copies, label) == 0) return 0;
        // Nothing to resume on a road that is not driven: it has said so.
        if (!drivenOps()) return -1;
        copies = e.RemainNumUW;
        if (ConfirmPrintErrorFnSW(GetPrintErrorCodeFnUW()) == 0) {
            e.StopReqBL = 1;
            return -1;
        }
        if (copies == 0) return -1;
    }
}

std::int32_t PrintBitmapFnSL(gdi::HBITMAP bitmap, const gdi::BitmapDesc& desc, std::int32_t count)
{
    if (count < 0 || count > 0xFFFF) return -1;
    // Another process's job may not start on the printer meanwhile.
    if (!TakePrintLockFnBL()) {
        ErrorMessageBFnV(s().hParentWnd, kMsgAnotherPrinting, 0);
        return -1;
    }
    const auto dots = [](std::int32_t n) {
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(n, 0, std::numeric_limits<std::int16_t>::max()));
    };
    labelformat::FmtHeader& h = s().format.file.header;
    h = labelformat::FmtHeader{};
    h.sheetWidth = static_cast<std::uint16_t>(PrtDotToMmFnSW(dots(desc.width)));
    h.sheetHeight = static_cast<std::uint16_t>(PrtDotToMmFnSW(dots(desc.height)));
    PublishFmtHeaderFnV();
    const std::int32_t result = count == 0 ? 0 : PrintWithRetryFnSW(static_cast<std::uint16_t>(count), bitmap);
    ReleasePrintLockFnV();
    return result;
}

std::int16_t RePrintOneLabelFnSW(gdi::HBITMAP label)
{
    const RoadOps* ops = opsOrRefuse("RePrintOneLabelFnSW");
    return ops ? ops->rePrintOne(label) : -1;
}

void FeedLabelFnV()
{
    LogFnV("IF", "FeedLabelFnV");
    EngineState& e = s();
    const std::uint16_t labelWidth = e.format.file.header.sheetWidth;
    if (e.printData.largestWidth && e.printData.largestWidth < labelWidth) {
        ErrorMessageBFnV(e.hParentWnd, kMsgWiderThanPrinter, 0);
        return;
    }
    const RoadOps* ops = opsOrRefuse("FeedLabelFnV");
    if (!ops) return;
    if (const std::uint16_t message = ops->feed()) ShowPrinterErrorMsgFnV(e.hParentWnd, message, 0);
    if (ops == &kPlugInOps) LogFnV("IF", "End in dll");
}

std::uint16_t FeedLabelFnUW()
{
    const RoadOps* ops = opsOrRefuse("FeedLabelFnUW");
    return ops ? ops->feed() : kMsgNotAvailable;
}

std::int16_t CutLabelFnSW()
{
    // No road built here cuts by itself: the type number, as for every
    // type without a cut road.
    return static_cast<std::int16_t>(s().printData.type);
}

std::int16_t StartPrintFnSW(std::uint16_t copies)
{
    const RoadOps* ops = opsOrRefuse("StartPrintFnSW");
    return ops ? ops->start(copies) : -1;
}

std::int16_t StopPrintFnSW()
{
    const RoadOps* ops = opsOrRefuse("StopPrintFnSW");
    return ops ? ops->stop() : -1;
}

std::int32_t IsPrintFinishedFnSL(std::uint16_t* remaining, std::uint32_t* progress)
{
    const RoadOps* ops = opsOrRefuse("IsPrintFinishedFnSL");
    return ops ? ops->isFinished(remaining, progress) : -1;
}

std::uint16_t WaitPrintFinishedFnUW()
{
    const RoadOps* ops = opsOrRefuse("WaitPrintFinishedFnUW");
    return ops ? ops->waitFinished() : kMsgNotAvailable;
}

std::uint16_t GetPrinterErrorFnUW()
{
    const RoadOps* ops = opsOrRefuse("GetPrinterErrorFnUW");
    return ops ? ops->lastError() : kMsgNotAvailable;
}

std::uint16_t GetPrintErrorCodeFnUW()
{
    const std::uint16_t message = GetPrinterErrorFnUW();
    return message == 40081 && (s().condition.option & kOptionAltError) ? 40085 : message;
}

std::int16_t InitPrintDeviceFnSW(YvPrPrintData& data)
{
    EngineState& e = s();
    LoadPrinterDataFnV(&data);
    constexpr std::uint16_t kNtFlag = 1u << 14;
    data.flags = static_cast<std::uint16_t>(IsWindowsNTFnB() ? data.flags | kNtFlag : data.flags & ~kNtFlag);
    if (std::uint32_t holder = 0; PrintLockHeldElsewhereFnBL(&holder)) {
        char who[32];
        std::snprintf(who, sizeof who, "[No.%u] %X", unsigned(kMsgAnotherPrinting), unsigned(holder));
        ErrorMessageBFnV(e.hParentWnd, kMsgAnotherPrinting, YvText(who));
        return -1;
    }
    const RoadOps* ops = opsOrRefuse("InitPrintDeviceFnSW");
    return ops ? ops->init(data) : -1;
}

std::int16_t InitCurPrintDeviceFnSW(YvPrPrintData& data)
{
    return InitPrintDeviceFnSW(data);
}

void ClosePrintDeviceFnV(std::uint16_t type)
{
    const Road road = roadOfType(type);
    const RoadOps* ops = roadOps(road);
    if (ops && ops->close && (road != Road::PlugIn || s().plugIn.bound())) ops->close();
}

int CloseLinkFnBL(std::uint16_t)
{
    return 1;
}

ReadyAnswer TestPrinterReadyFnSW(std::uint16_t kind)
{
    const std::uint16_t type = s().printData.type;
    // The spooler's types that no road lists are ready: the spooler takes
    // them whatever they are.
    if (roadOfType(type) == Road::None && type >= 128 && type <= 255) return {true, 0};
    const RoadOps* ops = opsOrRefuse("CheckPrinterReady");
    return ops ? ops->ready(kind) : ReadyAnswer{false, 0};
}

void setDrawLabelCallback(YvPrDrawCallback callback)
{
    drawCallback() = callback;
}

std::int32_t PrintAbortProc(void*, std::int32_t)
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    return 1;
}

}  // namespace printengine

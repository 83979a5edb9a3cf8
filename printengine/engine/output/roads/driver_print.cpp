/*
 * Draws label bitmaps onto single-page PDF documents and sends each through a spooler queue as its
 * own job. The road table at the end leads printing to DriverPrintOneLabelFnSW, which calls
 * PrintDibPageFnUL once per copy; that gets a PrinterJob from CreatePrinterDcFnH, copies the
 * bitmap, ends the page and document, then sends. Queue, paper, scale and title are read from the
 * shared outputState(), so condition and format must be loaded first. Failures travel back as bit
 * flags, which are shown as numbered messages, the first one also being kept in the settings.
 */
#include "driver_print.h"

#include "common/yvlib.h"
#include "format_load.h"
#include "later_steps.h"
#include "output_state.h"
#include "render.h"
#include "settings.h"
#include "text_helpers.h"

#include "platform/gdi/pdf.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace printengine {
namespace gdi = platform::gdi;
namespace spool = platform::spool;
namespace {

constexpr std::uint16_t kAnyPrinterType = 128;
constexpr std::uint32_t kLandscape = 0x200;  // format flags
constexpr std::uint16_t kTextNoFlags = 30200, kTextFirstFlag = 30201;

// The standard papers a format may choose instead of its own size.
struct StandardPaper {
    std::uint16_t choice;
    const char* name;            // PWG media name
    // Portrait sizes; landscape is asked for through the job's orientation, not by swapping these.
    std::int32_t width, height;  // 0.1 mm
};
constexpr StandardPaper kPapers[] = {
    {1, "iso_a3_297x420mm", 2970, 4200}, {2, "jis_b4_257x364mm", 2570, 3640}, {3, "iso_a4_210x297mm", 2100, 2970},
    {4, "jis_b5_182x257mm", 1820, 2570}, {5, "iso_a5_148x210mm", 1480, 2100},
};

// Null for a choice outside 1 to 5, which makes choosePaper fall through to the queue's own paper.
const StandardPaper* standardPaper(std::uint16_t choice)
{
    for (const StandardPaper& p : kPapers)
        if (p.choice == choice) return &p;
    return nullptr;
}

// The driver lines whose default printer must be theirs: by the start of
// what the queue calls its printer.
struct NameCheck {
    std::uint16_t type;
    const char* start;
    std::uint16_t message;
};
constexpr NameCheck kNameChecks[] = {
    {130, "Marquill 200", 40271}, {131, "Marquill 200", 40271}, {140, "Marquill 200", 40271},
    {141, "Marquill 200", 40271}, {142, "Marquill 300", 40274}, {160, "Zebra", 40275},
    {161, "Zebra", 40276},        {162, "Zebra", 40277},
};

// Types whose paper follows the label only when [PRINTER DATA]
// "SetLabelSize" says so (128 also when the format chooses its size).
constexpr std::uint16_t kPaperByChoice[] = {128, 131, 141, 142, 151, 152};

// Types outside the list get true without a settings lookup. For 128 a paper choice of 0 is
// enough; otherwise the setting decides, and its default 0 means no. So type 151 with no setting
// gives false and keeps the queue's paper.
bool paperIsTheLabels(std::uint16_t type, std::uint16_t choice)
{
    if (std::find(std::begin(kPaperByChoice), std::end(kPaperByChoice), type) == std::end(kPaperByChoice)) return true;
    if (type == kAnyPrinterType && choice == 0) return true;
    return settings::integer("PRINTER DATA", "SetLabelSize", 0) != 0;
}

// The header fields are fixed arrays; strnlen stops at the array's end when a name fills it and
// leaves no terminator.
std::string fieldText(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// The queue of the current condition: type 128 prints on the format's
// printer when it names one, every other type on the default printer.
std::string queueName()
{
    const OutputState& e = outputState();
    const auto& h = e.format.file.header;
    if (e.condition.type == kAnyPrinterType) return fieldText(h.printerName, sizeof h.printerName);
    return {};
}

// The reason is gathered locally because it is logged even when the caller passes no why.
std::unique_ptr<spool::Printer> openQueue(std::string* why)
{
    std::string reason;
    auto printer = spool::Printer::open(queueName(), &reason);
    if (!printer) LogFnV("IF", "printer not reached: %s", reason.c_str());
    if (why) *why = reason;
    return printer;
}

// The format's file name without folder and extension: "/a/tag.x" gives "tag". With no format name
// the title is "label".
std::string documentName()
{
    const std::filesystem::path format(outputState().FmtNamePUB);
    return format.stem().string().empty() ? "label" : format.stem().string();
}

// Density is in dots per cm, so 80 gives 8.0 dots per mm. A density of 0 also gives 8.0, which
// keeps the page scale from becoming zero.
double dotsPerMm()
{
    const std::uint16_t density = outputState().printData.density;
    return density ? density / 10.0 : 8.0;
}

// Margins come in 0.01 mm: 423 at 8.0 dots per mm is 33.84, rounded to 34 dots.
std::int32_t hundredthsToDots(std::int32_t hundredths, double dpm)
{
    return static_cast<std::int32_t>(std::lround(hundredths / 100.0 * dpm));
}

// The paper of the job (0.1 mm) and how it is asked of the printer.
struct Paper {
    std::int32_t width = 0, height = 0;
};

// The first case that applies wins: the label's size, the format's standard paper, the queue's
// loaded media, then the bare label size. The first two also write the request into options; the
// others leave the media fields alone. With neither size nor media the result is 0 by 0.
Paper choosePaper(const PageSize* size, const spool::Capabilities& caps, spool::JobOptions& options)
{
    const OutputState& e = outputState();
    const std::uint16_t type = e.printData.type;
    const std::uint16_t choice = e.format.file.header.paperSize;
    // Margins are 0.01 mm and sizes 0.1 mm, hence the division, done after doubling. A 1000 wide
    // label with a left margin of 423 gives 1000 + 846 / 10 = 1084, asked for as 10840 in 0.01 mm.
    if (size && paperIsTheLabels(type, choice)) {
        // The label plus the unprintable margin on both sides.
        const Paper p{size->width + 2 * caps.margins.left / 10, size->height + 2 * caps.margins.top / 10};
        options.mediaWidth = p.width * 10;
        options.mediaLength = p.height * 10;
        return p;
    }
    if (const StandardPaper* standard = type == kAnyPrinterType && size ? standardPaper(choice) : nullptr) {
        options.mediaName = standard->name;
        return {standard->width, standard->height};
    }
    if (caps.mediaWidth > 0 && caps.mediaLength > 0) return {caps.mediaWidth / 10, caps.mediaLength / 10};
    return size ? Paper{size->width, size->height} : Paper{};
}

// A stop asked for while the document goes out cancels the job.
bool stopAsked()
{
    // Runs before the flag is read, so a stop noted during this call already counts.
    PrintAbortProc(nullptr, 0);
    return outputState().StopReqBL != 0;
}

}  // namespace

void refuseDriverJob(void* owner, std::uint16_t message, const std::string& why)
{
    ErrorMessageBFnV(owner, message, why.empty() ? 0 : YvText(why.c_str()));
    // Starts empty so that it is a valid string even if no text gets loaded.
    char text[400] = "";
    LoadStringFnI(message, text, sizeof text);
    std::string kept = std::string(text) + " [No." + std::to_string(message) + "]";
    if (!why.empty()) kept += " " + why;
    std::replace(kept.begin(), kept.end(), '\n', ' ');
    std::replace(kept.begin(), kept.end(), '\r', ' ');
    SetDezMessageFnV("2", kept.c_str());
}

// Runs on every way out, sent or not. The context goes before the file it writes to; both checks
// are needed because a job can be dropped before either exists.
PrinterJob::~PrinterJob()
{
    if (dc) gdi::deleteDC(dc);
    if (!file.empty()) ::unlink(file.c_str());
}

// Call this after endDoc has finished the file. A print result of zero or less counts as failure,
// and stopAsked is handed over so the transfer can be cancelled.
bool PrinterJob::send(std::string* why)
{
    return printer->print(file, options, &stopAsked, why) > 0;
}

std::unique_ptr<PrinterJob> CreatePrinterDcFnH(const PageSize* size, std::uint16_t copies, bool* driverCopies,
                                               std::string* why)
{
    const OutputState& e = outputState();
    // Set before the first early return, so a failed call leaves false rather than an old value.
    if (driverCopies) *driverCopies = false;
    auto job = std::make_unique<PrinterJob>();
    job->printer = openQueue(why);
    if (!job->printer) return nullptr;
    const spool::Capabilities& caps = job->printer->capabilities();
    spool::JobOptions& options = job->options;
    options.title = documentName();
    if (e.printData.type == kAnyPrinterType)
        options.orientation = (e.format.file.header.formatFlags & kLandscape) ? spool::Orientation::Landscape
                                                                              : spool::Orientation::Portrait;
    const Paper paper = choosePaper(size, caps, options);
    // All copies or none: 5 copies on a printer that makes at most 3 gives options.copies 1 and
    // driverCopies false, leaving the repeats to the caller.
    const bool printerCopies = copies > 1 && caps.mostCopies >= copies;
    options.copies = printerCopies ? copies : 1;
    if (driverCopies) *driverCopies = printerCopies;
    char path[256] = "";
    if (!GetTempFileNameFnPUB(path)) {
        if (why) *why = "no temporary file for the document";
        return nullptr;
    }
    // Stored before the PDF is created, so the destructor removes the file even if that fails.
    job->file = path;
    const double dpm = dotsPerMm();
    job->dc = gdi::createPdfDC(job->file,
                               {paper.width / 10.0, paper.height / 10.0, dpm, hundredthsToDots(caps.margins.left, dpm),
                                hundredthsToDots(caps.margins.top, dpm), options.title});
    if (!job->dc) {
        if (why) *why = "the paper leaves nothing to print on";
        return nullptr;
    }
    return job;
}

// The name must begin with the expected text, with case counting; finding it further in is not
// enough. For type 160, "Zebra X" gives 0 and "My Zebra" gives 40275.
std::uint16_t DefaultPrinterMismatchFnUW(std::uint16_t conditionType, const std::string& printerInfo)
{
    for (const NameCheck& c : kNameChecks)
        if (c.type == conditionType) return printerInfo.rfind(c.start, 0) == 0 ? 0 : c.message;
    return 0;
}

// Goes from the lowest bit up: flags 0x410 shows 30205, then 30211. The lowest goes through
// refuseDriverJob and is the one kept; the rest are just shown, so they don't replace it.
void ShowPrintErrorFlagsFnV(void* owner, std::uint32_t flags, const std::string& detail)
{
    const std::uintptr_t extra = detail.empty() ? 0 : YvText(detail.c_str());
    if (flags == 0) {
        ErrorMessageBFnV(owner, kTextNoFlags, extra);
        return;
    }
    bool kept = false;
    for (unsigned bit = 0; bit < 32; ++bit) {
        if (!(flags & (1u << bit))) continue;
        const auto message = static_cast<std::uint16_t>(kTextFirstFlag + bit);
        // The first flag's text is the one YvGetErrorMessage tells.
        if (!kept)
            refuseDriverJob(owner, message, detail);
        else
            ErrorMessageBFnV(owner, message, extra);
        kept = true;
    }
}

std::int32_t SpoolerTypeNotAvailableFnSW(std::uint16_t type)
{
    // The longest text, for type 65535, is 53 characters and fits.
    char what[64];
    std::snprintf(what, sizeof what, "printing through printer drivers (printer type %u)", unsigned(type));
    return notAvailable(what);
}

// The bitmap stays the caller's. Early returns leave the cleanup of context and file to the job's
// destructor.
std::uint32_t PrintDibPageFnUL(gdi::HBITMAP label, const gdi::Rect& rect, const char* document)
{
    gdi::BitmapDesc desc;
    if (!label || !gdi::getBitmap(label, &desc)) return kFlagNoBitmap;
    const PageSize size{PrtDotToMmFnSW(static_cast<std::int16_t>(rect.right - rect.left)),
                        PrtDotToMmFnSW(static_cast<std::int16_t>(rect.bottom - rect.top))};
    std::string why;
    auto job = CreatePrinterDcFnH(&size, 1, nullptr, &why);
    if (!job) {
        ErrorMessageBFnV(outputState().hParentWnd, kMsgNoPrinterContext, YvText(why.c_str()));
        return kFlagNoContext;
    }
    if (document && *document) job->options.title = document;
    if (!gdi::startPage(job->dc)) return kFlagStartPageFailed;
    gdi::HDC source = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP old = gdi::selectObject(source, label);
    // No larger than what the page can print.
    const std::int32_t width = std::min(rect.right - rect.left, gdi::getDeviceCaps(job->dc, gdi::HORZRES));
    const std::int32_t height = std::min(rect.bottom - rect.top, gdi::getDeviceCaps(job->dc, gdi::VERTRES));
    const bool copied = old && gdi::bitBlt(job->dc, 0, 0, width, height, source, rect.left, rect.top, gdi::SRCCOPY);
    // The bitmap has to be out of the memory context before that is deleted, so the caller can go
    // on using it for the next copy.
    if (old) gdi::selectObject(source, old);
    gdi::deleteDC(source);
    std::uint32_t flags = copied ? 0 : kFlagCopyFailed;
    if (!gdi::endPage(job->dc)) flags |= kFlagEndPageFailed;
    // Reached with no flag set, this ends the document before sending it. After any earlier
    // failure neither happens, so no incomplete page is sent.
    if (!flags && (!gdi::endDoc(job->dc) || !job->send(&why))) flags |= kFlagEndDocFailed;
    if (flags) LogFnV("IF", "label page not printed: %s", why.c_str());
    return flags;
}

// Each copy is a separate job. If the second of three fails, the first has already gone,
// RemainNumUW has dropped by one and the result is -1. Zero copies print nothing and return 0.
std::int16_t DriverPrintOneLabelFnSW(std::uint16_t copies, gdi::HBITMAP label)
{
    OutputState& e = outputState();
    const auto& h = e.format.file.header;
    const gdi::Rect rect{0, 0, PrtMmToDotFnSW(static_cast<std::int16_t>(h.sheetWidth - h.leftMargin)),
                         PrtMmToDotFnSW(static_cast<std::int16_t>(h.sheetHeight - h.topMargin))};
    for (std::uint16_t i = 0; i < copies; ++i) {
        const std::uint32_t flags = PrintDibPageFnUL(label, rect, e.FmtNamePUB);
        if (flags) {
            // A page not printed is not reported as sent.
            ShowPrintErrorFlagsFnV(e.hParentWnd, flags);
            return -1;
        }
        // Lowered once per page sent; the check keeps it from going below zero.
        if (e.RemainNumUW) --e.RemainNumUW;
    }
    return 0;
}

// Opens the queue just to read its capabilities. Dots per inch become dots per cm: 203 / 2.54 is
// 79.9, stored as 80. If the printer tells no resolution, data.density stays as it came.
std::int16_t DriverInitFnSW(YvPrPrintData& data)
{
    std::string why;
    const auto printer = openQueue(&why);
    if (!printer) {
        ErrorMessageBFnV(outputState().hParentWnd, kMsgNoPrinterContext, YvText(why.c_str()));
        return -1;
    }
    // Labels are drawn at the printer's own density where it tells it.
    if (const std::int32_t dpi = printer->capabilities().dotsPerInch; dpi > 0)
        data.density = static_cast<std::uint16_t>(std::lround(dpi / 2.54));
    return 0;
}

namespace {

// Fits the road table's signature; the context is not used, since the state comes from
// outputState().
std::int16_t driverPrintOne(RoadContext&, std::uint16_t copies, platform::gdi::HBITMAP label)
{
    return DriverPrintOneLabelFnSW(copies, label);
}

std::int16_t driverInit(RoadContext&, YvPrPrintData& data)
{
    return DriverInitFnSW(data);
}

}  // namespace

// The spooler takes jobs whatever its printer does: the label goes at once.
const RoadOps kDriverRoad{.printOne = driverPrintOne, .init = driverInit};

}  // namespace printengine

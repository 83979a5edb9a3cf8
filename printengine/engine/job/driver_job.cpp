#include "driver_job.h"

#include "composition.h"
#include "driver_print.h"
#include "format_load.h"
#include "job_record.h"
#include "job_run.h"
#include "job_state.h"
#include "render.h"

#include "platform/gdi/pdf.h"
#include "platform/spool/spool.h"

#include <algorithm>
#include <string>

namespace printengine {
namespace gdi = platform::gdi;
namespace spool = platform::spool;

namespace {

// The driver lines whose default printer must be theirs refuse another
// one: the message it gave, 0 when the printer passes.
std::uint16_t defaultPrinterRefused(std::uint16_t conditionType)
{
    if (conditionType < 130 || conditionType > kLastSpoolerType) return 0;
    const auto queue = spool::defaultQueue();
    return DefaultPrinterMismatchFnUW(conditionType, queue ? queue->info : "");
}

// These lines take the label the other way round.
bool turnedLine(std::uint16_t conditionType)
{
    return conditionType >= 130 && conditionType <= kLastSpoolerType && !(conditionType >= 160 && conditionType <= 162);
}

// On the turned lines the whole sheet turns: a label turned inside the page
// lies as far on the other side of the sheet's origin as its place lies
// on this side, so it is drawn twice its place further back. The margins
// keep their sum, and with it the sheet's layout.
class TurnedPlace {
public:
    TurnedPlace(int position, bool active) : h_(jobState().format.file.header), saved_(h_)
    {
        if (!active) return;
        const LabelPlace p = labelPlaceOnSheet(h_, position);
        h_.leftMargin = static_cast<std::int16_t>(h_.leftMargin - 2 * p.x);
        h_.rightMargin = static_cast<std::int16_t>(h_.rightMargin + 2 * p.x);
        h_.topMargin = static_cast<std::int16_t>(h_.topMargin - 2 * p.y);
        h_.bottomMargin = static_cast<std::int16_t>(h_.bottomMargin + 2 * p.y);
    }
    ~TurnedPlace()
    {
        h_.leftMargin = saved_.leftMargin;
        h_.rightMargin = saved_.rightMargin;
        h_.topMargin = saved_.topMargin;
        h_.bottomMargin = saved_.bottomMargin;
    }
    TurnedPlace(const TurnedPlace&) = delete;
    TurnedPlace& operator=(const TurnedPlace&) = delete;

private:
    labelformat::FmtHeader& h_;
    const labelformat::FmtHeader saved_;
};

// One page of the job: the composed label, or on a multi-up sheet every
// waiting label read back from the job-record file and drawn at its
// place, each turned for the line by itself. False when a waiting label
// could not be read back or an object of a label could not be drawn.
bool drawPage(gdi::HDC dc, std::uint16_t labels)
{
    JobState& e = jobState();
    if (e.SheetSizeUW <= 1) return DrawOnPrinterDCFnSW(dc, 0, 0) == 0;
    for (std::uint16_t j = 0; j < labels; ++j) {
        if (LoadJobRecordFnSW(j) == -1) return false;
        if (e.InsertModeBL)
            SelectInsertPartFnSW();
        else
            SelectMainPartFnV();
        const bool turned = turnedLine(e.condition.type);
        const LabelTurn turn(e.condition.type, turned);
        const TurnedPlace place(j, turned);
        if (DrawOnPrinterDCFnSW(dc, j, 0) != 0) return false;
    }
    return true;
}

}  // namespace

std::int16_t PrintByDriverFnSW(std::uint16_t copies, int firstLabel)
{
    JobState& e = jobState();
    if (e.printData.type < kFirstSpoolerType) return 0;
    const bool sheet = e.SheetSizeUW > 1;
    // A sheet's labels were composed as they joined it.
    if (!sheet && ComposeLabelDataFnSW(firstLabel) == -1) return 0;
    if (!sheet) StoreCountersBeforeSendFnV();
    const std::uint16_t conditionType = e.condition.type;
    if (const std::uint16_t message = defaultPrinterRefused(conditionType)) {
        refuseDriverJob(e.hParentWnd, message, {});
        return -1;
    }
    // The format is back as it was whatever way this returns.
    const LabelTurn turn(conditionType, !sheet && turnedLine(conditionType));
    const auto& h = e.format.file.header;
    const PageSize size{h.sheetWidth, h.sheetHeight};
    bool printerCopies = false;
    std::string why;
    // Sheets go out as pages, one a copy.
    const auto job = CreatePrinterDcFnH(&size, sheet ? 1 : copies, &printerCopies, &why);
    if (!job) {
        refuseDriverJob(e.hParentWnd, kMsgNoPrinterContext, why);
        return 0;
    }
    const int pages = printerCopies ? 1 : copies;
    const int perPage = printerCopies ? copies : 1;
    const std::uint16_t labels = std::min(e.SheetCountUW, e.SheetSizeUW);
    std::uint32_t flags = 0;
    bool drawn = true;
    for (int p = 0; p < pages && !flags && drawn; ++p) {
        if (!gdi::startPage(job->dc)) {
            flags |= kFlagStartPageFailed;
            break;
        }
        drawn = drawPage(job->dc, labels);
        if (drawn && !gdi::endPage(job->dc)) flags |= kFlagEndPageFailed;
    }
    // A label that could not be read back stops the job without a flag.
    if (!drawn) return 0;
    // A document not written whole (a full temporary folder) is not sent.
    if (!flags && !gdi::endDoc(job->dc)) {
        flags |= kFlagEndDocFailed;
        why = "the print document " + job->file + " could not be written whole (is its folder full?)";
    }
    if (!flags && !job->send(&why)) flags |= kFlagEndDocFailed;
    if (flags) {
        // The whole job was cancelled: no label of it counts as printed,
        // and the sheet's labels still wait.
        ShowPrintErrorFlagsFnV(e.hParentWnd, flags, why);
        return 0;
    }
    if (sheet)
        e.SheetCountUW =
            static_cast<std::uint16_t>(e.SheetCountUW > e.SheetSizeUW ? e.SheetCountUW - e.SheetSizeUW : 0);
    return static_cast<std::int16_t>(std::min(pages * perPage, 0x7FFF));
}

}  // namespace printengine

#include "sheets.h"

#include "common/yvlib.h"
#include "composition.h"
#include "counters.h"
#include "cut_frame.h"
#include "dispatch.h"
#include "driver_job.h"
#include "driver_print.h"
#include "format_load.h"
#include "format_select.h"
#include "history.h"
#include "job_record.h"
#include "job_state.h"
#include "job_window.h"
#include "later_steps.h"
#include "objects.h"
#include "render.h"
#include "surface.h"

#include <strings.h>

#include <cstdio>
#include <string>

namespace printengine {
namespace {

JobState& s()
{
    return jobState();
}

std::uint32_t sheetsSent = 0;

int sheetSent()
{
    ++sheetsSent;
    return 0;
}

// How a sheet goes out: drawn into the label bitmap and sent by the
// printer type's dispatch, or drawn page by page through a printer driver.
enum class SheetRoad { Bitmap, Driver, None };

SheetRoad sheetRoad(std::uint16_t type)
{
    if (type < 128 || type > 255 || type == kRasterType) return SheetRoad::Bitmap;
    return type <= kLastSpoolerType ? SheetRoad::Driver : SheetRoad::None;
}

// A sheet inside a run is not cut, unless each job ends its own sheet:
// the cut option is off for the length of one print.
bool uncutFrame(bool insideRun)
{
    return insideRun && !(s().condition.option & kSheetPerJobOption);
}

void selectPartOfLabel()
{
    if (s().InsertModeBL)
        SelectInsertPartFnSW();
    else
        SelectMainPartFnV();
}

// Every copy waits on the sheet: nothing is left to send.
std::int32_t allBuffered(std::uint16_t count)
{
    JobState& e = s();
    e.RemainNumUW = 0;
    e.SheetRestSW = 0;
    job_window::showRemaining(0, false);
    return count;
}

// Copies of the current label into the free places of the sheet, at most
// count: the number stored, or -1 - stored when storing failed.
int fillSheet(std::uint32_t count)
{
    JobState& e = s();
    int stored = 0;
    while (e.SheetCountUW < e.SheetSizeUW && static_cast<std::uint32_t>(stored) < count) {
        if (SaveJobRecordFnSW(e.SheetCountUW) == -1) return -1 - stored;
        ++e.SheetCountUW;
        ++stored;
    }
    return stored;
}

bool sheetFull()
{
    return s().SheetCountUW >= s().SheetSizeUW;
}

// Not every copy taken: the job stops and says it failed, and a label
// that went nowhere gives its counter values back.
std::int32_t result(std::int32_t r)
{
    if (r < 1) s().StopReqBL = 1;
    if (r == 0) RestoreCountersFnV();
    return r;
}

// The labels that already waited, completed by the first copies: either
// the call ends with its result, or the sheet went out with `taken` of
// them on it.
struct FirstSheet {
    bool ends;
    std::int32_t result = 0;
    std::uint16_t taken = 0;
};

FirstSheet completeWaitingSheet(std::uint16_t count)
{
    JobState& e = s();
    const std::uint16_t before = e.SheetCountUW;
    const int k = fillSheet(count);
    if (k < 0) return {true, k + 1};
    if (!sheetFull()) return {true, allBuffered(count)};
    e.SheetRestSW = static_cast<std::int16_t>(count - k - e.SheetSizeUW);
    int printed;
    {
        CutFrame frame(uncutFrame(!e.LastLabelBL || e.SheetSizeUW < before + count), false);
        printed = PrintSheetFnSW(1);
    }
    if (printed == -1) {
        if (e.RemainNumUW == 0) return {true, -k};
        e.SheetCountUW = static_cast<std::uint16_t>(e.SheetSizeUW - k);
        return {true, 0};
    }
    return {false, 0, static_cast<std::uint16_t>(k)};
}

}  // namespace

int DrawSheetLabelsFnSW(std::uint16_t count, int raster, bool* printed)
{
    for (std::uint16_t i = 0; i < count; ++i) {
        if (LoadJobRecordFnSW(i) == -1) return -1;
        selectPartOfLabel();
        if (DrawLabelFnSW(i, raster) == -1) return -1;
        if (printed && !IsLabelEmptyFnB()) *printed = true;
    }
    return 0;
}

std::int32_t PrintCopiesOnSheetFnSW(std::uint16_t count, int firstLabel)
{
    JobState& e = s();
    if (count == 0) return 0;
    if (ComposeLabelDataFnSW(firstLabel) == -1) return result(0);
    std::uint16_t k = 0;
    if (e.SheetCountUW > 0) {
        const FirstSheet first = completeWaitingSheet(count);
        if (first.ends) return result(first.result);
        k = first.taken;
    }
    const std::uint32_t left = count - k;
    const int stored = fillSheet(left);
    if (stored < 0) return result(-(k + (-1 - stored)));
    if (!sheetFull()) return allBuffered(count);
    const std::uint32_t size = e.SheetSizeUW, sheets = left / size, rest = left % size;
    e.SheetRestSW = static_cast<std::int16_t>(static_cast<std::int32_t>(rest) - static_cast<std::int32_t>(size));
    int printed;
    {
        // Every place holds the same label now: one sheet, copies times.
        CutFrame frame(uncutFrame(!e.LastLabelBL || (left > size && rest != 0)), false);
        printed = PrintSheetFnSW(static_cast<std::uint16_t>(sheets));
    }
    if (printed == -1) {
        e.SheetCountUW = 0;
        // The sheets that did go out count, with the copies of the first.
        const std::int32_t sheetsSent = static_cast<std::int32_t>(sheets) - e.RemainNumUW;
        return result(-(static_cast<std::int32_t>(k) + sheetsSent * static_cast<std::int32_t>(size)));
    }
    const int next = fillSheet(rest);
    if (next < 0) return result(-static_cast<std::int32_t>(k + sheets * size + static_cast<std::uint32_t>(-1 - next)));
    return allBuffered(count);
}

int PrintSheetFnSW(std::uint16_t copies)
{
    JobState& e = s();
    const std::uint16_t type = e.printData.type;
    switch (sheetRoad(type)) {
        case SheetRoad::None:
            return SpoolerTypeNotAvailableFnSW(type);
        case SheetRoad::Driver: {
            const std::int16_t sent = PrintByDriverFnSW(copies, 1);
            // A failed job is cancelled whole: every sheet is still to go.
            e.RemainNumUW = static_cast<std::uint16_t>(sent < 1 ? copies : 0);
            if (sent < 1) return -1;
            job_window::waitForPrinter();
            return sheetSent();
        }
        case SheetRoad::Bitmap:
            break;
    }
    e.SheetCountUW = 0;
    bool printed = false;
    if (DrawSheetLabelsFnSW(e.SheetSizeUW, type < 128 ? 1 : 0, &printed) == -1) return -1;
    if (!printed)
        e.RemainNumUW = 0;
    else if (PrintWithRetryFnSW(copies, static_cast<platform::gdi::HBITMAP>(e.hLabelBmp)) == -1)
        return -1;
    job_window::waitForPrinter();
    return e.StopReqBL ? -1 : sheetSent();
}

std::uint32_t SheetsSentFnUL()
{
    return sheetsSent;
}

namespace {

// The printer types whose sends finish while the print window polls.
bool polledType(std::uint16_t type)
{
    static constexpr std::uint16_t kPolled[] = {0, 1, 2, 4, 5, 7, 8, 10, 11, 12, 15};
    for (const std::uint16_t t : kPolled)
        if (t == type) return true;
    return false;
}

// The partial sheet out once; the labels stay buffered when the send was
// stopped, or failed with labels still to go.
int sendPartialSheet()
{
    JobState& e = s();
    const std::uint32_t cut = e.LabelCutBL;
    // The plug-ins cut after this sheet when the condition cuts.
    if (e.condition.option & kCutOption) e.LabelCutBL = 1;
    const bool ownWindow = e.hPrtWnd == nullptr;
    if (ownWindow) job_window::open();
    int r = PrintWithRetryFnSW(1, static_cast<platform::gdi::HBITMAP>(e.hLabelBmp));
    if (r == 0) {
        if (polledType(e.printData.type)) job_window::waitForPrinter();
        if (!polledType(e.printData.type) || !e.StopReqBL) e.SheetCountUW = 0;
    } else if (e.RemainNumUW == 0) {
        e.SheetCountUW = 0;
    }
    if (ownWindow) job_window::close();
    e.LabelCutBL = cut;
    return r == 0 ? 0 : -1;
}

}  // namespace

int FlushSheetFnSW()
{
    JobState& e = s();
    if (e.SheetSizeUW <= 1 || e.SheetCountUW == 0) {
        FeedLabelFnV();
        return 0;
    }
    const std::uint16_t type = e.printData.type;
    const SheetRoad road = sheetRoad(type);
    if (road == SheetRoad::None) return SpoolerTypeNotAvailableFnSW(type);
    // The current label and format come back after the buffered ones.
    const std::string format = e.FmtNamePUB;
    const std::uint32_t part = e.InsertModeBL;
    e.FmtKindFlagDW |= kPrintPassBit;
    int sent = -1;
    if (road == SheetRoad::Driver) {
        // A stop left by an earlier job does not cancel a feed asked for
        // after it.
        if (!e.PrintingBL) e.StopReqBL = 0;
        // Drawn on the page as full sheets are, so that a partial sheet
        // comes out like them (turned for the lines that turn).
        sent = PrintByDriverFnSW(1, 1) < 1 ? -1 : 0;
    } else {
        const labelformat::FmtHeader& h = e.format.file.header;
        SetDrawSizeFnV(static_cast<std::int16_t>(h.sheetWidth), static_cast<std::int16_t>(h.sheetHeight));
        if (DrawSheetLabelsFnSW(e.SheetCountUW, type < 128 ? 1 : 0, nullptr) == 0) sent = sendPartialSheet();
    }
    e.FmtKindFlagDW &= ~kPrintPassBit;
    if (strcasecmp(format.c_str(), e.FmtNamePUB) != 0) {
        std::snprintf(e.FmtNamePUB, sizeof e.FmtNamePUB, "%s", format.c_str());
        if (LoadFormatFileFnSW(format.c_str(), 0) == -1) return -1;
    }
    e.InsertModeBL = part;
    selectPartOfLabel();
    // The labels that left the sheet take their history rows along.
    if (e.SheetCountUW == 0) {
        sheetSent();
        MoveSheetHistoryFnV(true);
    }
    return sent;
}

namespace {

// A newly composed label joins those waiting on the sheet.
int drawJoiningSheet(int raster)
{
    // On a sheet the new label joins those waiting, and all are drawn at
    // their places; the current part of the format comes back after.
    JobState& s = jobState();
    if (SaveJobRecordFnSW(s.SheetCountUW) != 0) return -1;
    const LoadedFormat& f = s.format;
    const std::uint16_t first = f.first, end = f.end;
    const std::uint32_t part = s.InsertModeBL;
    const int drawn = DrawSheetLabelsFnSW(static_cast<std::uint16_t>(s.SheetCountUW + 1), raster, nullptr);
    s.format.first = first;
    s.format.end = end;
    s.InsertModeBL = part;
    return drawn;
}

// Rendering draws a multi-up label through the sheet as soon as the
// engine's objects are loaded, in the library and in the test programs.
[[maybe_unused]] const bool kSheetDrawerSet = (setSheetLabelDrawer(drawJoiningSheet), true);

}  // namespace

}  // namespace printengine

#include "job_run.h"

#include "batch.h"
#include "history.h"

#include "common/yvlib.h"
#include "composition.h"
#include "counters.h"
#include "cut_frame.h"
#include "dispatch.h"
#include "driver_job.h"
#include "driver_print.h"
#include "format_load.h"
#include "job_state.h"
#include "job_window.h"
#include "kept_message.h"
#include "label_preview.h"
#include "later_steps.h"
#include "objects.h"
#include "print_data.h"
#include "print_lock.h"
#include "render.h"
#include "scale.h"
#include "settings.h"
#include "sheets.h"
#include "surface.h"
#include "value_pool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace printengine {
namespace {

using labelformat::FmtObjectEntry;
using labelformat::kKindInsertedLabel;
using labelformat::RecordView;

// CondFlagDW bits of the job.
constexpr std::uint32_t kInsertedLabelOn = 0x4;        // the format's inserted label is printed
constexpr std::uint32_t kInsertedAfterSets = 0x2000;   // after the sets rather than before them
constexpr std::uint32_t kStopKeepsTrailer = 0x8000;    // a stop still prints the trailing inserted label
constexpr std::uint32_t kCutNextToInserted = 0x20000;  // cut beside the inserted label
constexpr std::uint32_t kComposeEachLabel = 0x800, kCountersEachLabel = 0x10;
constexpr std::uint32_t kHistoryEachLabel = 0x20;
constexpr std::uint32_t kClearGroup1 = 0x40, kClearGroup0 = 0x80;
// The header's print-method flag: with insert mode 2 each item gets a label.
constexpr std::uint32_t kLabelPerItem = 0x100000;
// Print condition options.
constexpr std::uint16_t kOptionCut = kCutOption, kOptionCutAtEnd = 0x20;
// FmtKindFlagDW: the counter objects whose values the format file keeps.
constexpr std::uint32_t kFormatCounters = 0xC00;
// FmtKindFlagDW: the counter objects of the database links' serial numbers.
constexpr std::uint32_t kLinkSerials = 0x7000;
// Objects whose value changes from label to label.
constexpr std::uint32_t kPerLabelKinds = 0x7FB0;
constexpr std::uint8_t kInsertModeNone = 0xFF;
// An image asked of a job that made no label.
constexpr std::uint16_t kMsgNoLabelImage = 30201;

JobState& s()
{
    return jobState();
}

// The inserted-label object: named by an index above 0, of kind 31.
const FmtObjectEntry* insertedEntry()
{
    const labelformat::FormatFile& f = s().format.file;
    const std::int16_t row = f.header.insertedLabelRow;
    if (row <= 0 || static_cast<std::size_t>(row) >= f.entries.size()) return nullptr;
    const FmtObjectEntry& e = f.entries[static_cast<std::size_t>(row)];
    return e.kind() == kKindInsertedLabel ? &e : nullptr;
}

RecordView insertedRecord(const FmtObjectEntry& e)
{
    return RecordView(s().format.file.data, e.recordOffset, e.recordSize);
}

std::uint8_t insertMode()
{
    const FmtObjectEntry* e = insertedEntry();
    return e ? e->option : kInsertModeNone;
}

// Its record's third byte switches the inserted label off.
bool insertedLabelOn()
{
    const FmtObjectEntry* e = insertedEntry();
    if (!e) return false;
    const RecordView r = insertedRecord(*e);
    return !(r.size() >= 3 && r.u8(2) != 0);
}

bool formatHasInserted()
{
    return (s().FmtKindFlagDW & kHasInsertedLabel) != 0;
}

bool condFlag(std::uint32_t bit)
{
    return (s().CondFlagDW & bit) != 0;
}

bool option(std::uint16_t bits)
{
    return (s().condition.option & bits) == bits;
}

bool insertModePrints()
{
    return insertMode() <= 2;
}

// The sets a quantity makes: a remainder of at least the unit percentage
// (and a quantity below one unit) gets a label of its own.
struct Counting {
    std::uint64_t sets = 0;
    std::uint32_t rest = 0;
    bool roundedUp = false;
    bool perItem = false;
};

Counting countSets()
{
    const JobState& e = s();
    const auto quantity = static_cast<std::uint32_t>(std::max<std::int32_t>(e.PrintNumSL, 0));
    if (insertedEntry() && (e.format.file.header.printMethodFlags & kLabelPerItem) && insertMode() == 2)
        return {quantity, 0, true, true};
    Counting c;
    c.rest = quantity % e.UnitNumUL;
    c.roundedUp = e.UnitNumUL * e.UnitPercentDB / 100 <= c.rest || quantity < e.UnitNumUL;
    c.sets = quantity / e.UnitNumUL + (c.roundedUp && c.rest ? 1 : 0);
    return c;
}

bool tooMany(const Counting& c)
{
    return c.sets > kMostLabelsPerRun || c.sets * (s().CopyNumUW + 1u) > kMostLabelsPerRun;
}

// Prints n sets of the main label as one run of PrintLabelSetFnUW.
std::uint16_t printSets(std::uint16_t n)
{
    JobState& e = s();
    const std::uint16_t all = e.SetNumUW;
    e.SetNumUW = n;
    const std::uint16_t done = PrintLabelSetFnUW();
    e.SetNumUW = all;
    return done;
}

// The labels waiting on a multi-up sheet go out before an inserted label
// comes between them, cut after when asked.
void flushPartialSheet(bool cut)
{
    if (s().SheetSizeUW <= 1 || s().SheetCountUW == 0) return;
    CutFrame frame(cut);
    FlushSheetFnSW();
}

void leadingInsertedLabel()
{
    JobState& e = s();
    if (!formatHasInserted() || !condFlag(kInsertedLabelOn) || condFlag(kInsertedAfterSets)) return;
    {
        const bool cut = e.printData.type == 15 && condFlag(kCutNextToInserted);
        CutFrame frame(cut);
        if (cut) e.LabelCutBL = 1;
        if (insertModePrints()) PrintInsertLabelsFnUW(0);
        e.LabelCutBL = 0;
    }
    if (condFlag(kCutNextToInserted)) flushPartialSheet(true);
    if (option(kOptionCut | kOptionCutAtEnd) && condFlag(kCutNextToInserted)) CutLabelFnSW();
    job_window::showTexts();
}

// Labels of one item each (insert mode 2 with the per-item flag): an
// inserted label after every unit, and a short last unit joined to the one
// before it unless it reaches the percentage.
std::uint32_t printPerItem()
{
    JobState& e = s();
    const auto u = static_cast<std::uint16_t>(e.UnitNumUL);
    if (u == 0 || e.SetNumUW <= u) {
        PrintLabelSetFnUW();
        return std::uint32_t{e.SetNumUW} * e.UnitNumUL;
    }
    const auto lastRest = static_cast<std::uint32_t>(e.PrintNumSL) % e.UnitNumUL;
    const bool restIsUnit = e.UnitNumUL * e.UnitPercentDB / 100 <= lastRest;
    std::uint32_t left = e.SetNumUW, printed = 0;
    while (left > u && !e.StopReqBL) {
        if (left >= 2u * u || restIsUnit) {
            printed += printSets(u);
            left -= u;
            PrintInsertLabelsFnUW(0);
        } else {
            printed += printSets(static_cast<std::uint16_t>(left));
            left = 0;
        }
    }
    if (left && !e.StopReqBL) printed += printSets(static_cast<std::uint16_t>(left));
    return printed;
}

// Insert mode 1: an inserted label after every unit's sets.
std::uint32_t printInUnits()
{
    JobState& e = s();
    const auto u = static_cast<std::uint16_t>(e.UnitNumUL);
    if (u == 0 || e.SetNumUW <= u) {
        PrintLabelSetFnUW();
        return std::uint32_t{e.SetNumUW} * e.UnitNumUL;
    }
    std::uint32_t left = e.SetNumUW, printed = 0;
    while (left > u && !e.StopReqBL) {
        printed += printSets(u);
        left -= u;
        PrintInsertLabelsFnUW(0);
    }
    if (left && !e.StopReqBL) printed += printSets(static_cast<std::uint16_t>(left));
    return printed * e.UnitNumUL;
}

std::uint32_t printAllSets(const Counting& c)
{
    JobState& e = s();
    const bool insertedFollows = formatHasInserted() && condFlag(kInsertedLabelOn);
    const bool cutBeside = condFlag(kInsertedAfterSets) && condFlag(kCutNextToInserted);
    e.LabelCutBL = !insertedFollows || !condFlag(kInsertedAfterSets) || cutBeside ? 1 : 0;
    CutFrame frame(insertedFollows && cutBeside);
    if (c.perItem) return printPerItem();
    if (insertMode() == 1) return printInUnits();
    PrintLabelSetFnUW();
    const std::uint32_t all = std::uint32_t{e.SetNumUW} * e.UnitNumUL;
    if (insertMode() == 3) return all;
    e.LabelCutBL = 0;
    // An unprinted remainder below the percentage counts as done.
    return c.roundedUp ? all : all + c.rest;
}

void trailingInsertedLabel()
{
    JobState& e = s();
    if (!formatHasInserted() || !condFlag(kInsertedLabelOn) || !condFlag(kInsertedAfterSets)) return;
    if (!insertedLabelOn() || condFlag(kCutNextToInserted)) flushPartialSheet(condFlag(kCutNextToInserted));
    if (e.StopReqBL && !condFlag(kStopKeepsTrailer)) return;
    if (option(kOptionCut | kOptionCutAtEnd) && condFlag(kCutNextToInserted)) CutLabelFnSW();
    e.LabelCutBL = 1;
    if (insertModePrints()) PrintInsertLabelsFnUW(0);
    e.LabelCutBL = 0;
}

std::uint32_t perLabelMask()
{
    std::uint32_t mask = kPerLabelKinds;
    if (condFlag(kComposeEachLabel)) mask |= 0x8;
    if (condFlag(kCountersEachLabel)) mask |= 0x10000;
    return mask;
}

}  // namespace

bool PrintsLabelByLabelFnBL()
{
    return (s().FmtKindFlagDW & perLabelMask()) != 0 || settings::integer("Print Condition", "StopPerPiece", 0) != 0;
}

namespace {

// Every set in one send: the printer makes the copies.
void sendAllAtOnce()
{
    JobState& e = s();
    const std::uint32_t copies = e.CopyNumUW + 1u;
    e.LastSetBL = 1;
    e.LastLabelBL = (e.SetDoneUW + 1u == e.SetNumUW && e.LabelCutBL) ? 1 : 0;
    SetLastLabelFlagsFnV(0, e.SetNumUW, 0);
    e.SetIndexUW = 0;
    e.RemainNumUW = static_cast<std::uint16_t>(e.SetNumUW * copies);
    job_window::enableStop(false);
    e.PrintStatusUW = 1;
    const std::int32_t r = PrintCopiesFnSW(e.RemainNumUW, 1);
    job_window::enableStop(true);
    e.SetDoneUW = static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::abs(r)) / copies);
    e.PrintStatusUW = (r < 1 || e.StopReqBL) ? 3 : 2;
}

// One set after another, each composed anew.
void sendLabelByLabel()
{
    JobState& e = s();
    while (e.SetDoneUW < e.SetNumUW) {
        const bool last = e.SetDoneUW + 1u == e.SetNumUW;
        e.LastSetBL = last ? 1 : 0;
        e.LastLabelBL = last && e.LabelCutBL ? 1 : 0;
        const int first = e.SetDoneUW == 0 ? 1 : 0;
        e.FmtKindFlagDW &= ~kPrintPassBit;
        ComposeLabelDataFnSW(first);
        e.FmtKindFlagDW |= kPrintPassBit;
        SetLastLabelFlagsFnV(e.SetDoneUW, e.SetNumUW, 1);
        e.SetIndexUW = e.SetDoneUW;
        job_window::enableStop(false);
        const std::int32_t r = PrintCopiesFnSW(static_cast<std::uint16_t>(e.CopyNumUW + 1u), first);
        job_window::enableStop(true);
        // A send that failed part way still used up its label.
        if (r != 0) ++e.SetDoneUW;
        if (r != 0 && condFlag(kHistoryEachLabel)) WriteSetHistoryFnV(1);
        if (r < 1 || e.StopReqBL) {
            e.PrintStatusUW = 3;
            break;
        }
    }
}

void startDoc()
{
    const JobState& e = s();
    if (e.plugIn.bound() && e.plugIn.entries.YvPrStartDoc)
        e.plugIn.entries.YvPrStartDoc(e.printData.printerNo, e.FmtNamePUB, 0);
}

void endDoc()
{
    const JobState& e = s();
    if (e.plugIn.bound() && e.plugIn.entries.YvPrEndDoc) e.plugIn.entries.YvPrEndDoc(e.printData.printerNo);
}

// The single-label road: one label with its copies and inserted labels.
int runSingleLabel()
{
    JobState& e = s();
    job_window::open();
    LogFnV("PL", "PrintLabel     PrintNumSL=%d      UnitNumUL=%u", e.PrintNumSL, e.UnitNumUL);
    // A quantity of 0 before the first job is no quantity at all, unless the
    // format's print-number object says 0.
    if (e.PrintNumSL > 0 || !HasPrintNoFnB()) {
        startDoc();
        LogFnV("PL", "PrintNumSL -= MainPrintProcFnUL(2)---------     PrintNumSL=%d", e.PrintNumSL);
        e.PrintNumSL = 1;
        e.PrintNumSL -= static_cast<std::int32_t>(MainPrintProcFnUL());
        LogFnV("PL", "---------PrintNumSL -= MainPrintProcFnUL(2)     PrintNumSL=%d", e.PrintNumSL);
        StepIncDecFnSL(0);
        endDoc();
    }
    if (e.PrintNumSL < static_cast<std::int32_t>(e.UnitNumUL)) e.PrintNumSL = static_cast<std::int32_t>(e.UnitNumUL);
    job_window::close();
    return 0;
}

// The batch road: every row of the batch file with its labels.
int runBatch()
{
    JobState& e = s();
    startDoc();
    LogFnV("PL", "PrintDirectBatchFnV---------     PrintNumSL=%d", e.PrintNumSL);
    PrintDirectBatchFnV(e.szBthName);
    LogFnV("PL", "---------PrintDirectBatchFnV     PrintNumSL=%d", e.PrintNumSL);
    endDoc();
    return 0;
}

// A job under the print lock: the format's counters are read again first,
// since another program may have printed the format since it was loaded.
int underPrintLock(int (*road)())
{
    JobState& e = s();
    e.PrintingBL = 1;
    int result = -1;
    if (CheckPrinterReady()) {
        if (e.FmtKindFlagDW & kFormatCounters) ReloadFormatCountersFnSW();
        result = road();
    } else {
        e.PrintStatusUW = 3;
    }
    // Every job gives the print lock back, however it ended.
    ReleasePrintLockFnV();
    e.PrintingBL = 0;
    return result;
}

// The batch file stays locked from the job's first row until it has
// printed; the print lock goes first, so that the program whose rows wait
// finds the printer free.
int runBatchJob()
{
    JobState& e = s();
    const std::string path = e.szBthName;
    // The job's first record was refused: nothing of it prints, and the
    // caller hears why once more.
    if (e.batch.refused) {
        e.batch.refused = false;
        e.PrintStatusUW = 3;
        ShowKeptMessageFnV(e.hParentWnd, kMsgBatchMalformed);
        ReleaseBatchFileFnV();
        return -1;
    }
    int result = -1;
    if (HoldBatchFileFnSW(path.c_str()) == 0 && OpenBatchFileFnSW(path.c_str(), 0) == 0) {
        LogFnV("PL", "OpenBatchFileFnSW     szBthName=%s", e.szBthName);
        result = underPrintLock(runBatch);
    }
    ReleaseBatchFileFnV();
    return result;
}

}  // namespace

std::int16_t GetInsertCountFnSW()
{
    const JobState& e = s();
    if (const FmtObjectEntry* entry = insertedEntry()) {
        const RecordView r = insertedRecord(*entry);
        const std::uint16_t number = r.size() >= 2 ? r.u16(0) : 0;
        if (number >= 1 && number <= e.format.file.entries.size()) {
            const char* value = objectValue(number - 1u);
            const long count = value ? std::atol(value) : 0;
            if (count > 0) return static_cast<std::int16_t>(std::min<long>(count, 0x7FFF));
        }
    }
    return e.InsNumSW;
}

int GetStopReqFnBL()
{
    return s().StopReqBL ? 1 : 0;
}

void StoreCountersBeforeSendFnV()
{
    if (s().FmtKindFlagDW & kFormatCounters) SaveFormatCountersFnSW();
}

std::int32_t PrintCopiesFnSW(std::uint16_t count, int firstLabel)
{
    JobState& e = s();
    if (count == 0) return 0;
    e.StopReqBL = 0;
    if (e.SheetSizeUW > 1) return PrintCopiesOnSheetFnSW(count, firstLabel);
    // A preview takes the label as its picture; nothing goes to a printer.
    if (e.PreviewBL)
        return SaveLabelImagesFnSW(count, firstLabel, e.PreviewReq.width, e.PreviewReq.height,
                                   e.PreviewReq.path.c_str());
    const std::uint16_t type = e.printData.type;
    std::int32_t result = 0;
    if (type < 128 || type > 255 || type == kRasterType) {
        if (ComposeAndDrawFnSW(firstLabel, type < 128 ? 1 : 0) == -1) {
            // Nothing of a label whose composition failed goes out, and the
            // job says it failed.
            e.StopReqBL = 1;
        } else if (IsLabelEmptyFnB() != 0) {
            e.RemainNumUW = 0;
            result = count;
        } else {
            StoreCountersBeforeSendFnV();
            const std::int32_t sizeGiven = e.DelImgReq.size;
            if (PrintWithRetryFnSW(count, static_cast<platform::gdi::HBITMAP>(e.hLabelBmp)) == -1) {
                result = -(count - std::min(count, e.RemainNumUW));
                e.StopReqBL = 1;
            } else if (type == kRasterType && RasterOnlySizedFnB(sizeGiven)) {
                // The caller asked only for the picture's size: it has its
                // answer, no label went out, and the label's numbers are
                // the next one's.
                e.RemainNumUW = count;
                e.StopReqBL = 1;
                e.onlySized = true;
            } else {
                job_window::waitForPrinter();
                result = count - std::min(count, e.RemainNumUW);
            }
        }
    } else if (type <= kLastSpoolerType) {
        result = std::max<std::int32_t>(PrintByDriverFnSW(count, firstLabel), 0);
        // Refused or failed: the job stops, and no label of it counts.
        if (result == 0) e.StopReqBL = 1;
        e.RemainNumUW = static_cast<std::uint16_t>(count - std::min<std::int32_t>(count, result));
    } else {
        SpoolerTypeNotAvailableFnSW(type);
        e.StopReqBL = 1;
    }
    if (result == 0) RestoreCountersFnV();
    return result;
}

// A print pass draws at the printer's own resolution and unturned: the
// surface is sized again for it (kept when it already fits).
void startPrintPass()
{
    JobState& e = s();
    e.FmtKindFlagDW |= kPrintPassBit;
    const labelformat::FmtHeader& h = e.format.file.header;
    SetDrawSizeFnV(static_cast<std::int16_t>(h.sheetWidth), static_cast<std::int16_t>(h.sheetHeight));
}

std::uint16_t PrintLabelSetFnUW()
{
    JobState& e = s();
    startPrintPass();
    SelectMainPartFnV();
    const bool oneByOne = PrintsLabelByLabelFnBL();
    const auto all = static_cast<std::uint32_t>(e.SetNumUW * e.RemainNumUW);
    if (oneByOne) {
        job_window::showRemaining(e.RemainNumUW, false);
    } else if (e.SheetSizeUW > 1) {
        // On a sheet the count is of sheets still to go.
        e.SheetRestSW = static_cast<std::int16_t>(all % e.SheetSizeUW);
        job_window::showRemaining(static_cast<std::uint16_t>(all / e.SheetSizeUW), false);
    } else {
        job_window::showRemaining(static_cast<std::uint16_t>(all), false);
    }
    e.SetDoneUW = 0;
    const std::uint32_t sheetsBefore = SheetsSentFnUL();
    if (oneByOne)
        sendLabelByLabel();
    else
        sendAllAtOnce();
    // One history row for the run, unless each label wrote its own.
    if (!(oneByOne && condFlag(kHistoryEachLabel))) WriteSetHistoryFnV(e.SetDoneUW);
    if (e.FmtKindFlagDW & kFormatCounters) SaveFormatCountersFnSW();
    MoveSheetHistoryFnV(SheetsSentFnUL() != sheetsBefore);
    if (e.FmtKindFlagDW & kLinkSerials) SaveSerialNumbersFnV();
    e.FmtKindFlagDW &= ~kPrintPassBit;
    return e.SetDoneUW;
}

std::uint16_t PrintInsertLabelsFnUW(std::uint16_t count)
{
    JobState& e = s();
    startPrintPass();
    SelectInsertPartFnSW();
    if (count == 0) count = static_cast<std::uint16_t>(std::max<std::int16_t>(GetInsertCountFnSW(), 0));
    e.RemainNumUW = count;
    job_window::showTexts();
    job_window::enableStop(false);
    std::uint16_t printed = count;
    if (insertedLabelOn()) {
        e.LastLabelBL = 1;
        PrintCopiesFnSW(count, 1);
        e.LastLabelBL = 0;
        printed = static_cast<std::uint16_t>(count - std::min(count, e.RemainNumUW));
    }
    job_window::enableStop(true);
    constexpr std::uint32_t kClearTotalsAfterInserted = 0x2;
    if (condFlag(kClearTotalsAfterInserted)) ResetTotalsFnSW();
    if (e.FmtKindFlagDW & kFormatCounters) SaveFormatCountersFnSW();
    e.FmtKindFlagDW &= ~kPrintPassBit;
    e.InsertModeBL = 0;
    return printed;
}

std::uint32_t MainPrintProcFnUL()
{
    JobState& e = s();
    e.InsertModeBL = 0;
    if (e.UnitNumUL == 0) e.UnitNumUL = 1;
    const Counting c = countSets();
    if (tooMany(c)) {
        ErrorMessageBFnV(e.hParentWnd, kMsgQuantityTooLarge, 0);
        return 0;
    }
    e.SetNumUW = static_cast<std::uint16_t>(c.sets);
    e.SetDoneUW = 0;
    job_window::showTexts();
    openScalePorts();
    e.StopReqBL = 0;
    e.LabelCutBL = 0;
    leadingInsertedLabel();
    const std::uint32_t result = e.StopReqBL ? 0 : printAllSets(c);
    trailingInsertedLabel();
    if (condFlag(kClearGroup0)) ClearInputGroupFnV(0);
    if (condFlag(kClearGroup1)) ClearInputGroupFnV(1);
    closeScalePorts();
    const labelformat::FmtHeader& h = e.format.file.header;
    if (option(kOptionCut | kOptionCutAtEnd) && h.rows <= 1 && h.columns <= 1) CutLabelFnSW();
    if (option(kSheetPerJobOption) && e.SheetSizeUW > 1) FlushSheetFnSW();
    return std::min(result, static_cast<std::uint32_t>(std::max<std::int32_t>(e.PrintNumSL, 0)));
}

int RunPrintJobFnSW()
{
    JobState& e = s();
    if (e.PrintingBL) return -1;
    e.DelImgErrDW = 0;
    e.onlySized = false;
    int result = -1;
    result = e.szBthName[0] ? runBatchJob() : underPrintLock(runSingleLabel);
    if (e.format.repeat.RepInputNumUW) ClearRepeatSlotsFnSW();
    // A job stopped by its answer of a picture's size ended well.
    if (e.PrintStatusUW != 3 || e.onlySized) e.PrintStatusUW = 4;
    return result;
}

std::int32_t PrintLabelFnSL()
{
    JobState& e = s();
    const std::string kept = KeptMessageFnS();
    ReplaySpoolFnSW();
    LogFnV("IF", "PrintLabel Left");
    const int job = RunPrintJobFnSW();
    const std::int32_t result = (job == -1 || e.StopReqBL) ? -1 : 0;
    if (result == 0) ClearOldMessageFnV(kept);
    StepIncDecFnSL(1);
    e.ItemCounterSL = 0;
    e.SpoolMaxLenUL = 0;
    return result;
}

std::int32_t GetDELImageFnSL(std::int32_t mode, void* buffer, std::int32_t* size)
{
    JobState& e = s();
    e.DelImgReq = {mode, buffer, size ? *size : 0};
    const std::string kept = KeptMessageFnS();
    const std::uint32_t sentBefore = e.labelsSent;
    const int job = RunPrintJobFnSW();
    const JobState::RasterRequest req = e.DelImgReq;
    // The caller's buffer is its own again: no later job writes into it.
    e.DelImgReq = {};
    if (size) *size = req.size;
    // A label that could not be composed or drawn whole was not made (and
    // its message was shown).
    if (job == -1 || e.DelImgErrDW != 0 || (e.StopReqBL && !e.onlySized)) return -1;
    // Nor was one when the job found nothing to make: no quantity, a label
    // with nothing to print. The caller hears so, not that it has a picture.
    if (e.labelsSent == sentBefore) {
        ShowKeptMessageFnV(e.hParentWnd, kMsgNoLabelImage);
        return -1;
    }
    if (req.size == 0 || !req.buffer) return -1;
    ClearOldMessageFnV(kept);
    return job;
}

}  // namespace printengine

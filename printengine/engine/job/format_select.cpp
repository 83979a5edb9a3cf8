#include "format_select.h"

#include "batch.h"
#include "common/yvlib.h"
#include "dbs_access.h"
#include "dispatch.h"
#include "external_data.h"
#include "format_change.h"
#include "format_load.h"
#include "history.h"
#include "job_state.h"
#include "labelformat/kinds.h"
#include "later_steps.h"
#include "plugin_host.h"
#include "printer_types.h"
#include "render.h"
#include "repeat.h"
#include "value_pool.h"
#include "settings.h"
#include "sheets.h"

#include <cstdio>
#include <optional>
#include <string>

namespace printengine {
namespace {

using labelformat::FmtHeader;

constexpr std::uint32_t kHistoryBit = 0x8u;  // CondFlagDW: print history recorded
constexpr std::uint16_t kNoticeFormat = 30191, kOptionSet = 30192, kOptionClear = 30193;
constexpr int kNoticeTextSize = 81;  // 80 characters and the NUL
constexpr int kYes = 6;

YvHwnd owner()
{
    return static_cast<YvHwnd>(jobState().hParentWnd);
}

std::string resourceText(std::uint16_t number, const char* fallback)
{
    char text[kNoticeTextSize] = {};
    return LoadStringFnI(number, text, sizeof text) > 0 ? std::string(text) : std::string(fallback);
}

// What the operator is told about the coming format: its size, printer
// and option.
std::string noticeText(const FmtHeader& h)
{
    char name[51] = {};
    GetPrinterTypeNameFnB(h.condition.printerType, name, sizeof name);
    const std::string option =
        (h.condition.optionFlags & 1) ? resourceText(kOptionSet, "option 2") : resourceText(kOptionClear, "option 1");
    const std::string format = resourceText(kNoticeFormat, "%.1f x %.1f mm  %s  No.%d  %s");
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), h.sheetWidth / 10.0, h.sheetHeight / 10.0, name,
                  static_cast<int>(h.condition.printerNumber), option.c_str());
    return text;
}

// Format mode: the operator who asked for it is told when the coming
// format prints another layout or on another printer.
int noticeFormatChange(const char* path)
{
    const JobState& s = jobState();
    if ((s.CondFlagDW & kDatabaseModeBit) || !formatLoaded() ||
        settings::integer("System Data", "AskWhenFmtChange", 0) == 0)
        return 0;
    const std::optional<FmtHeader> h = readFormatHeader(path, false);
    if (!h) return -1;
    const bool optionChanged = ((h->condition.optionFlags ^ s.condition.option) & 1) != 0;
    if (sameLayoutAndPrinter(*h) && !optionChanged) return 0;
    ErrorMessageBFnV(owner(), kMsgFormatChanged, YvText(noticeText(*h).c_str()));
    return 0;
}

// The waiting sheet printed: a job needs a format, and without one the
// caller is told to select one.
int flushSheet()
{
    if (!formatLoaded()) {
        ErrorMessageBFnV(owner(), kMsgNoFormat, YvText("FlushSheetFnSW"));
        return -1;
    }
    return FlushSheetFnSW();
}

// The labels that wait on a multi-up sheet are printed before another
// format takes their place, or they stay when the layout is the same.
int flushWaitingSheet(const char* path)
{
    const JobState& s = jobState();
    if (s.SheetSizeUW <= 1 || s.SheetCountUW == 0) return 0;
    if (s.CondFlagDW & kDatabaseModeBit) return flushSheet();
    if ((s.FmtKindFlagDW & kHasHistory) && (s.CondFlagDW & kHistoryBit)) {
        refuseFormat(kMsgHistoryOnSheet, path);
        return flushSheet();
    }
    const int changed = IsLayoutChangedFnSW(path);
    if (changed != 1) return changed;
    if (ConfirmMessageFnSW(owner(), kMsgLayoutChanged, path, 0) != kYes) return -1;
    return flushSheet();
}

int loadFormat(std::optional<labelformat::FormatFile> read, const char* path)
{
    if (!read) return -1;
    // The kind scan sees the table as the file holds it, before the copies.
    LoadedFormat scanned = scanFormatKinds(*read);
    RepeatLayout repeat;
    if (const std::uint16_t refused = ExpandRepeatObjectsFnSW(*read, repeat)) {
        refuseFormat(refused, path);
        return -1;
    }
    const bool printerChanged = takeFormat(std::move(*read), std::move(scanned), repeat, path);
    JobState& s = jobState();
    BindPlugInForFnV(s.condition.type);
    if (printerChanged) LoadPrinterDataFnV(&s.printData);
    ++s.format.loadCount;
    return 0;
}

}  // namespace

int CheckFormatChangeFnSW(const char* path)
{
    if (flushWaitingSheet(path) == -1) return -1;
    return noticeFormatChange(path);
}

int LoadFormatFileFnSW(const char* path, int printerType)
{
    return loadFormat(readFormatFileForLoad(path, printerType), path);
}

int loadFormatBytes(std::string_view bytes, const char* path, int printerType)
{
    return loadFormat(readFormatForLoad(bytes, path, printerType), path);
}

int LoadDbsFormatFnSW(const char* formatPath, const char* dbsPath, int printerType)
{
    if (LoadFormatFileFnSW(formatPath, printerType) == -1) return -1;
    return takeDatabaseLink(formatPath, dbsPath);
}

int LoadFmtDbsFnSW(const char* path, int printerType)
{
    JobState& s = jobState();
    if (!(s.CondFlagDW & kDatabaseModeBit)) return LoadFormatFileFnSW(path, printerType);
    if (checkDatabaseFile(path) == -1) return -1;
    char format[kPathSize] = {};
    GetDbsFmtNameFnV(format, path);
    if (!format[0]) {
        refuseFormat(kMsgDbsNamesNoFormat, path);
        return -1;
    }
    // Paths the records name are looked for beside the database as well.
    std::snprintf(s.DbsNamePUB, kPathSize, "%s", path);
    if (LoadDbsFormatFnSW(format, path, printerType) == 0) return 0;
    s.DbsNamePUB[0] = '\0';
    return -1;
}

int SelectFmtDbsFnSW(const char* path, int printerType)
{
    // The current name lives in the buffers the reset clears.
    std::string name = path ? path : GetFmtDbsNameFnPCH();
    if (name.empty()) name = settings::text("MRU Print List", "FILE1", "", 256);
    if (name.empty()) return -1;
    if (CheckFormatChangeFnSW(name.c_str()) == -1) return -1;
    JobState& s = jobState();
    // Labels still waiting here share the new format's sheet layout (the
    // change check printed them otherwise): they stay on the sheet.
    const std::uint16_t waiting = s.SheetCountUW;
    ResetJobFnV();
    s.format.loadCount = 0;
    s.format.loading = true;
    if (LoadFmtDbsFnSW(name.c_str(), printerType) == -1) {
        s.format.loading = false;
        return -1;
    }
    if (printerType == 0 && preparedDevice().InitPrintDeviceFnSW(s.printData) == -1) {
        s.format.loading = false;
        ResetJobFnV();
        return -1;
    }
    char* current = (s.CondFlagDW & kDatabaseModeBit) ? s.DbsNamePUB : s.FmtNamePUB;
    std::snprintf(current, kPathSize, "%s", name.c_str());
    // The caller's database is prepared once, with the selection.
    s.format.databaseLink = (s.CondFlagDW & kDatabaseModeBit) != 0;
    WarnPrinterSizeFnV();
    if (LoadExtDataFnSW(1) == 0) {
        s.format.loading = false;
        ResetTotalsFnSW();
        SelectMainPartFnV();
        // No link has a current row in a newly selected format.
        s.LinkRecNoSL.fill(-1);
        if (waiting < s.SheetSizeUW) s.SheetCountUW = waiting;
        return 0;
    }
    s.format.loading = false;
    ResetJobFnV();
    return -1;
}

std::int16_t LoadExtDataFnSW(int history)
{
    if (prepareExternalData() != 0 || PrepareValueBuffersFnSW() != 0 || PrepareHistoryFnSW(history) != 0) return -1;
    CopyFormatCountersFnV();
    return 0;
}

namespace {

class EngineSelection final : public FormatSelection {
public:
    int select(const char* path, int mode) override { return SelectFmtDbsFnSW(path, mode); }
};

ReplaceableStep<FormatSelection>& selectionInPlace()
{
    static auto& step = *new ReplaceableStep<FormatSelection>(*new EngineSelection);
    return step;
}

}  // namespace

FormatSelection& formatSelection()
{
    return selectionInPlace().get();
}

void setFormatSelection(FormatSelection* selection)
{
    selectionInPlace().put(selection);
}

void ResetJobFnV()
{
    clearLoadedFormat();
    ForgetHistoryFilesFnV();
    SelectMainPartFnV();
    jobState().LinkRecNoSL.fill(-1);
}

}  // namespace printengine

// The engine's exports. Each writes its trace line first ("IF" unless the
// table of exports says otherwise), then does its work on the engine state;
// what needs a loaded format or runs a job goes to the format roads.
#include "printengine/yvbprdll.h"

#include "bitmap_print.h"
#include "common/yvlib.h"
#include "composition.h"
#include "dispatch.h"
#include "draw/symbols.h"
#include "driver_print.h"
#include "file_names.h"
#include "format_load.h"
#include "format_queries.h"
#include "format_select.h"
#include "job_run.h"
#include "label_preview.h"
#include "later_steps.h"
#include "plugin_host.h"
#include "print_data.h"
#include "settings.h"
#include "sheets.h"
#include "stage_links.h"
#include "state.h"

#include "platform/gdi/gdi.h"

#include <QWidget>

#include <cstring>
#include <string>

using namespace printengine;

namespace {

// Keeps the joining of the stages in every program built from these objects.
[[gnu::used]] const bool* const kStagesJoined = &stagesJoined;

// Gives C callers a flat set of functions over one shared engine state. In the usual course
// YvSetFmtDbs() selects a format, YvSetPrintData() hands over a record, and YvPrintLabel(),
// YvPreviewLabel() or YvGetDELImage() turns the two into output; these three refuse with -1 while
// a job is running or when no format is loaded. YvPrintLabelByBmp() is a road of its own: it needs
// no format, sets printer and settings from its arguments and resets the job afterwards, so a
// format has to be selected again.
constexpr const char* kVersion = "1.1";
constexpr const char* kBuild = "-1";
constexpr std::uint8_t kProductCode = 1;

bool printing()
{
    return state().PrintingBL != 0;
}

// A job needs a format: without one the caller is told to select one,
// naming the call.
bool formatSelected(const char* exportName)
{
    if (formatLoaded()) return true;
    ErrorMessageBFnV(state().hParentWnd, kMsgNoFormat, YvText(exportName));
    return false;
}

}  // namespace

extern "C" {

// Neither argument is used: LoadQRMakerDLL() is called without them.
int32_t YvOpenDezDll(const char*, const char*)
{
    LogFnV("IF", "YvOpenDezDll");
    return LoadQRMakerDLL();
}

int32_t YvCloseDezDll(void)
{
    LogFnV("IF", "YvCloseDezDll");
    return UnLoadQRMakerDLL();
}

int32_t YvSetFmtDbs(const char* path, int32_t printerNo)
{
    // The printer number is only traced: the format's print condition
    // chooses the printer.
    LogFnV("IF", "YvSetFmtDbs   Name=%s    Printer=%d", path ? path : "", static_cast<std::uint16_t>(printerNo));
    // On this short way nothing is selected anew, yet the pointer from YvForceDisp() is dropped
    // just as after a new selection. A failed call leaves that pointer in place.
    if (SkipSameFmtDbsFnBL(path)) {
        state().ForceDispPV = nullptr;
        return 0;
    }
    if (SetFmtDbsPathFnSW(path) != 0) return -1;
    // The selection asks GetFmtDbsNameFnPCH() for the name, so the path has to be set first.
    if (formatSelection().select(GetFmtDbsNameFnPCH(), 0) == -1) return -1;
    state().ForceDispPV = nullptr;
    return 0;
}

void YvSetPrintMode(int32_t mode)
{
    LogFnV("IF", "YvSetPrintMode--%d", mode);
    // One bit changes and the other flags in CondFlagDW stay. Any nonzero mode sets it, so after
    // YvSetPrintMode(5) YvGetPrintMode() returns 1.
    if (mode)
        state().CondFlagDW |= kDatabaseModeBit;
    else
        state().CondFlagDW &= ~kDatabaseModeBit;
}

int32_t YvGetPrintMode(void)
{
    LogFnV("IF", "YvGetPrintMode");
    return (state().CondFlagDW & kDatabaseModeBit) ? 1 : 0;
}

int32_t YvSetPrintHeadData(const char* record)
{
    LogFnV("IF", "YvSetPrintHeadData--%s", tracedRecord(record).c_str());
    return SetPrintHeadDataFnSW(record);
}

int32_t YvSetPrintData(const char* record, int32_t method)
{
    // The trace shows the method cut to 16 bits, so -1 appears as 65535, while SetPrintDataFnSW()
    // gets the value whole.
    LogFnV("SPD", "YvSetPrintData--%d--%s", static_cast<std::uint16_t>(method), tracedRecord(record).c_str());
    return SetPrintDataFnSW(record, method);
}

int32_t YvSetPrintFootData(const char* record)
{
    LogFnV("IF", "YvSetPrintFootData--%s", tracedRecord(record).c_str());
    return SetPrintFootDataFnSW(record);
}

// The second argument is ignored, and unlike the other record calls this one leaves the record out
// of the trace.
int32_t YvSetPrintHstRepData(const char* record, int32_t)
{
    LogFnV("IF", "YvSetPrintHstRepData");
    return SetPrintHstRepDataFnSW(record);
}

void YvSetItemCounter(int32_t value)
{
    LogFnV("IF", "YvSetItemCounter  %d", value);
    state().ItemCounterSL = value;
}

int32_t YvGetReturnData(const char* name, char* buffer)
{
    LogFnV("IF", "YvGetReturnData");
    // A null name counts as not found, and the buffer is then left as it was.
    const char* value = name ? FindReturnDataFnPCH(name) : nullptr;
    if (!value || !buffer) return -1;
    std::strcpy(buffer, value);
    return 0;
}

int32_t YvGetReferredName(int32_t index, char* buffer, uint16_t* count)
{
    LogFnV("IF", "YvGetReferredName");
    return GetReferredNameFnSW(index, buffer, count);
}

void YvGetFormatSize(int16_t* width, int16_t* height)
{
    LogFnV("IF", "YvGetFormatSize");
    GetFormatSizeFnV(width, height);
}

void YvGetInsertLabelStruct(void* header, void* data, void* table)
{
    GetInsertLabelStructFnV(header, data, table);
}

void* YvForceDisp(void* pointer)
{
    // YvSetFmtDbs() clears this when it succeeds, so the pointer has to be passed after the format
    // is selected.
    state().ForceDispPV = pointer;
    return pointer;
}

int32_t YvPrintLabel(void)
{
    LogFnV("IF", "YvPrintLabel");
    // A running job is checked first, so a call during it brings up no message about a format.
    // This return writes no result line to the trace.
    if (printing()) return -1;
    const int32_t result = formatSelected("YvPrintLabel") ? PrintLabelFnSL() : -1;
    LogFnV("IF", "PrintLabel Return=%d", result);
    return result;
}

void YvFeedLabel(void)
{
    if (formatSelected("YvFeedLabel")) FlushSheetFnSW();
}

void YvCutLabel(void)
{
    CutLabelFnSW();
}

int32_t YvPreviewLabel(int32_t width, int32_t height, const char* path)
{
    LogFnV("IF", "YvPreviewLabel");
    if (printing()) return -1;
    if (!formatSelected("YvPreviewLabel")) return -1;
    return PreviewLabelFnSW(width, height, path);
}

int32_t YvGetDELImage(int32_t mode, void* buffer, int32_t* size)
{
    LogFnV("IF", "YvGetDELImage");
    if (printing()) return -1;
    if (!formatSelected("YvGetDELImage")) return -1;
    return GetDELImageFnSL(mode, buffer, size);
}

int32_t YvGetDELImageWithData(const char* path, const char* record, int32_t mode, void* buffer, int32_t* size)
{
    LogFnV("IF", "YvGetDELImageWithData");
    // The steps are the exports themselves, so each adds its own trace line and makes its own
    // checks. The first -1 ends the chain without undoing the steps before it, and any other
    // result of the last one becomes 0.
    if (YvSetFmtDbs(path, 0) == -1) return -1;
    if (YvSetPrintData(record, 0) == -1) return -1;
    return YvGetDELImage(mode, buffer, size) == -1 ? -1 : 0;
}

int32_t YvPrintLabelByBmp(uint32_t type, uint32_t printerNo, uint32_t speed, uint32_t contrast, YvBprBitmap bitmap,
                          int32_t count)
{
    platform::gdi::BitmapDesc desc{};
    // A refused call ends before the trace line and before any state changes. getBitmap() both
    // tests the handle and fills desc for the print.
    if (printing() || !bitmap || !platform::gdi::getBitmap(static_cast<platform::gdi::HBITMAP>(bitmap), &desc))
        return -1;
    // The count has to fit 16 bits: 65535 passes, 65536 does not.
    if (count < 0 || count > 0xFFFF) return -1;
    LogFnV("IF", "YvPrintLabelByBmp");
    EngineState& s = state();
    // Until this is cleared at the end, the calls that check printing() return -1. No return
    // stands in between, so a failed print clears it too.
    s.PrintingBL = 1;
    // The caller's printer and settings: the arguments are what it asked to
    // print with, so no format's condition replaces them.
    s.condition = PrintCondition{};
    s.printData = YvPrPrintData{};
    s.condition.type = s.printData.type = static_cast<std::uint16_t>(type);
    // The printer number is cut to 8 bits, so 257 becomes 1; type, speed and contrast keep 16.
    s.condition.printerNo = s.printData.printerNo = static_cast<std::uint8_t>(printerNo);
    s.condition.speed = static_cast<std::uint16_t>(speed);
    s.condition.contrast = static_cast<std::uint16_t>(contrast);
    // The plug-in is bound by type before preparedDevice() is asked for the device. A failed
    // initialisation skips the print but not the reset below.
    BindPlugInForFnV(s.condition.type);
    int32_t result = preparedDevice().InitPrintDeviceFnSW(s.printData);
    if (result != -1) result = PrintBitmapFnSL(static_cast<platform::gdi::HBITMAP>(bitmap), desc, count);
    // The format loaded before no longer has its printer (nor, after a
    // send, its header): it is let go, and the next job selects one again.
    ResetJobFnV();
    s.PrintingBL = 0;
    return result;
}

YvBprDC YvGetDrawDC(void)
{
    LogFnV("IF", "YvGetDrawDC");
    return state().hDrawDC;
}

int32_t YvGetPrintStatus(int32_t, uint32_t* remaining)
{
    LogFnV("IF", "YvGetPrintStatus");
    // States 1 and 2 are both reported as 1, and only they fill remaining. For state 3, reported
    // as 2, and for the others, reported as 0, the caller's variable keeps its old value.
    switch (state().PrintStatusUW) {
        case 1:
        case 2:
            if (remaining) *remaining = state().RemainNumUW;
            return 1;
        case 3:
            return 2;
        default:
            return 0;
    }
}

int32_t YvIsPrinting(void)
{
    LogFnV("IF", "YvIsPrinting");
    return static_cast<int32_t>(state().PrintingBL);
}

int32_t YvShowDialog(uint32_t mode, YvBprWindow window)
{
    LogFnV("IF", "YvShowDialog");
    EngineState& s = state();
    // Only the low 8 bits choose, so 256 acts as 0. An unknown mode returns 0 before anything is
    // stored.
    switch (static_cast<std::uint8_t>(mode)) {
        case 0:
        case 1:
            s.hParentWnd = window;
            s.hPrtWnd = nullptr;
            break;
        case 2:
            s.hPrtWnd = window;
            // In this mode window is the print window itself and has to be a QWidget, as its
            // parent widget becomes the engine's parent window. That is null for a window without
            // a parent.
            s.hParentWnd = window ? static_cast<QWidget*>(window)->parentWidget() : nullptr;
            break;
        default:
            return 0;
    }
    s.ShowModeUB = static_cast<std::uint8_t>(mode);
    return 1;
}

YvBprWindow YvSetParent(YvBprWindow window)
{
    LogFnV("IF", "YvSetParent");
    state().hParentWnd = window;
    return window;
}

int32_t YvSetErrorMode(int32_t mode)
{
    LogFnV("IF", "YvSetErrorMode");
    // Read before the new mode is set, so that the caller can put the old one back later.
    const int32_t previous = GetErrorModeFnBL();
    SetErrorModeFnV(mode);
    return previous;
}

int32_t YvGetErrorMessage(char* buffer, int32_t size)
{
    LogFnV("IF", "YvGetErrorMessage");
    if (!buffer || size <= 0) return 0;
    const std::string text = settings::text("BackPrinting", "Message", "", static_cast<std::uint32_t>(size));
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    // An empty message still puts a terminator in the buffer, and the 0 tells the caller that
    // there was none.
    return text.empty() ? 0 : 1;
}

void YvGetVersion(uint8_t* code, char* version, char* build)
{
    LogFnV("IF", "YvGetVersion");
    // Each of the three outputs may be null and is then skipped.
    if (code) *code = kProductCode;
    if (version) std::memcpy(version, kVersion, std::strlen(kVersion) + 1);
    if (build) std::memcpy(build, kBuild, std::strlen(kBuild) + 1);
}

}  // extern "C"

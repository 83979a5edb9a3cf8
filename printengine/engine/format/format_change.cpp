#include "format_change.h"

#include "common/yvlib.h"
#include "format_state.h"
#include "labelformat/fmt.h"
#include "later_steps.h"
#include "settings.h"
#include "write_all.h"

#include <cstdio>
#include <optional>
#include <string>

namespace printengine {
namespace {

using labelformat::FmtHeader;

constexpr std::uint32_t kHistoryBit = 0x8u;  // CondFlagDW: print history recorded
constexpr std::uint32_t kFillOrderBits = 0xC;
constexpr std::uint16_t kTypeAlias = 128, kTypeOfAlias = 266;
constexpr std::uint16_t kNoticeFormat = 30191, kOptionSet = 30192, kOptionClear = 30193;
constexpr int kNoticeTextSize = 81;  // 80 characters and the NUL
constexpr int kYes = 6;

using PrinterTypeNamer = int (*)(std::uint16_t type, char* buffer, std::uint16_t size);
PrinterTypeNamer& printerTypeNamer()
{
    static PrinterTypeNamer namer = nullptr;
    return namer;
}

YvHwnd owner()
{
    return static_cast<YvHwnd>(formatState().hParentWnd);
}

void showNamed(std::uint16_t number, const std::string& text)
{
    ErrorMessageBFnV(owner(), number, YvText(text.c_str()));
}

// The file's header as the loader would take it; nullopt after the
// message of a header that is no format's. The common library's open
// shows the system's error with the path.
std::optional<FmtHeader> readHeader(const char* path, bool layoutCheck)
{
    const YvHANDLE file = OpenFileFnHL(path, YV_GENERIC_READ);
    if (file == -1) return std::nullopt;
    const std::string bytes = readUpTo(static_cast<int>(file), labelformat::kHeaderBytes);
    CloseFileFnB(file);
    FmtHeader h = labelformat::decodeHeader(bytes);
    labelformat::Fault fault = labelformat::checkHeader(h);
    // The layout check has always named both old versions by one message.
    if (layoutCheck && fault == labelformat::Fault::Version1) fault = labelformat::Fault::Version2;
    if (fault != labelformat::Fault::None) {
        showNamed(labelformat::messageOf(fault), path);
        return std::nullopt;
    }
    if (h.rows == 0) h.rows = 1;
    if (h.columns == 0) h.columns = 1;
    if (h.condition.printerType == kTypeAlias) h.condition.printerType = kTypeOfAlias;
    return h;
}

// The header fields both comparisons look at, as one row of numbers.
struct Layout {
    std::int32_t values[11];
    bool operator==(const Layout&) const = default;
};

Layout layoutOf(const FmtHeader& h, std::uint16_t type, std::uint8_t printerNo)
{
    return Layout{{h.rightMargin, h.bottomMargin, h.sheetWidth, h.sheetHeight, h.leftMargin, h.topMargin, h.labelGap,
                   h.columns, h.rows, type, printerNo}};
}

Layout loadedLayout()
{
    const FormatState& s = formatState();
    return layoutOf(s.format.file.header, s.condition.type, s.condition.printerNo);
}

Layout newLayout(const FmtHeader& h)
{
    return layoutOf(h, h.condition.printerType, h.condition.printerNumber);
}

bool formatLoaded()
{
    const FmtHeader& h = formatState().format.file.header;
    return h.sheetWidth != 0 && h.sheetHeight != 0;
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
    if (printerTypeNamer()) printerTypeNamer()(h.condition.printerType, name, sizeof name);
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
    const FormatState& s = formatState();
    if ((s.CondFlagDW & kDatabaseModeBit) || !formatLoaded() ||
        settings::integer("System Data", "AskWhenFmtChange", 0) == 0)
        return 0;
    const std::optional<FmtHeader> h = readHeader(path, false);
    if (!h) return -1;
    const bool optionChanged = ((h->condition.optionFlags ^ s.condition.option) & 1) != 0;
    if (newLayout(*h) == loadedLayout() && !optionChanged) return 0;
    ErrorMessageBFnV(owner(), kMsgFormatChanged, YvText(noticeText(*h).c_str()));
    return 0;
}

// The labels that wait on a multi-up sheet are printed before another
// format takes their place, or they stay when the layout is the same.
int flushWaitingSheet(const char* path)
{
    const FormatState& s = formatState();
    if (s.SheetSizeUW <= 1 || s.SheetCountUW == 0) return 0;
    if (s.CondFlagDW & kDatabaseModeBit) return laterSteps().format->run("FlushSheetFnSW");
    if ((s.FmtKindFlagDW & kHasHistory) && (s.CondFlagDW & kHistoryBit)) {
        showNamed(kMsgHistoryOnSheet, path);
        return laterSteps().format->run("FlushSheetFnSW");
    }
    const int changed = IsLayoutChangedFnSW(path);
    if (changed != 1) return changed;
    if (ConfirmMessageFnSW(owner(), kMsgLayoutChanged, path, 0) != kYes) return -1;
    return laterSteps().format->run("FlushSheetFnSW");
}

}  // namespace

int IsLayoutChangedFnSW(const char* path)
{
    const FormatState& s = formatState();
    if (s.SheetSizeUW == 1 || s.SheetCountUW == 0) return 0;
    const std::optional<FmtHeader> h = readHeader(path, true);
    if (!h) return -1;
    const bool fillOrderChanged = ((h->formatFlags ^ s.format.file.header.formatFlags) & kFillOrderBits) != 0;
    return newLayout(*h) == loadedLayout() && !fillOrderChanged ? 0 : 1;
}

int CheckFormatChangeFnSW(const char* path)
{
    if (flushWaitingSheet(path) == -1) return -1;
    return noticeFormatChange(path);
}

void WarnPrinterSizeFnV()
{
    const FormatState& s = formatState();
    const FmtHeader& h = s.format.file.header;
    const char* path = GetFmtDbsNameFnPCH();
    if (s.printData.largestWidth < h.sheetWidth) showNamed(kMsgWiderThanPrinter, path);
    if (s.printData.largestLength < h.sheetHeight) showNamed(kMsgLongerThanPrinter, path);
}

void setPrinterTypeNamer(int (*namer)(std::uint16_t type, char* buffer, std::uint16_t size))
{
    printerTypeNamer() = namer;
}

}  // namespace printengine

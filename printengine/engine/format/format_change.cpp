/*
 * Compares a coming format file with the loaded one, reading only its header block, and checks the
 * loaded label against the printer's limits. Both sides are reduced to the same row of numbers, so
 * one equality test decides. The file's header is first normalised the way loading does it;
 * otherwise a file could differ from its own loaded form. Nothing here alters the format state.
 */
#include "format_change.h"

#include "common/yvlib.h"
#include "format_state.h"
#include "labelformat/fmt.h"
#include "write_all.h"

#include <cstdio>
#include <optional>
#include <string>

namespace printengine {
namespace {

using labelformat::FmtHeader;

constexpr std::uint32_t kFillOrderBits = 0xC;
constexpr std::uint16_t kTypeAlias = 128, kTypeOfAlias = 266;

YvHwnd owner()
{
    return static_cast<YvHwnd>(formatState().hParentWnd);
}

void showNamed(std::uint16_t number, const std::string& text)
{
    ErrorMessageBFnV(owner(), number, YvText(text.c_str()));
}

// The header fields both comparisons look at, as one row of numbers.
struct Layout {
    // Nine sheet measures, then printer type and number; the order matters only in that layoutOf
    // fills both sides alike.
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
    // Type and printer number come from the current print condition, not from the loaded header.
    const FormatState& s = formatState();
    return layoutOf(s.format.file.header, s.condition.type, s.condition.printerNo);
}

Layout newLayout(const FmtHeader& h)
{
    return layoutOf(h, h.condition.printerType, h.condition.printerNumber);
}

}  // namespace

std::optional<FmtHeader> readFormatHeader(const char* path, bool layoutCheck)
{
    const YvHANDLE file = OpenFileFnHL(path, YV_GENERIC_READ);
    if (file == -1) return std::nullopt;
    // The file is closed before the header is checked, so the refusal below leaves no descriptor
    // open.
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
    // takeFormat also turns 0 rows or columns into 1, so 0 in the file matches a loaded 1.
    if (h.rows == 0) h.rows = 1;
    if (h.columns == 0) h.columns = 1;
    if (h.condition.printerType == kTypeAlias) h.condition.printerType = kTypeOfAlias;
    return h;
}

int IsLayoutChangedFnSW(const char* path)
{
    const FormatState& s = formatState();
    // Returns before the file is opened, so a bad path goes unreported here when no labels wait or
    // the sheet holds one.
    if (s.SheetSizeUW == 1 || s.SheetCountUW == 0) return 0;
    const std::optional<FmtHeader> h = readFormatHeader(path, true);
    if (!h) return -1;
    // XOR leaves the differing bits and the mask keeps bits 2 and 3: 0x4 against 0x8 gives 0xC, a
    // change, while 0x1 against 0x0 gives 0.
    const bool fillOrderChanged = ((h->formatFlags ^ s.format.file.header.formatFlags) & kFillOrderBits) != 0;
    return newLayout(*h) == loadedLayout() && !fillOrderChanged ? 0 : 1;
}

bool sameLayoutAndPrinter(const FmtHeader& h)
{
    // Fill order is not compared here, unlike in IsLayoutChangedFnSW.
    return newLayout(h) == loadedLayout();
}

void WarnPrinterSizeFnV()
{
    const FormatState& s = formatState();
    const FmtHeader& h = s.format.file.header;
    const char* path = GetFmtDbsNameFnPCH();
    // A label exactly at the limit passes, and one too large both ways gets both messages.
    if (s.printData.largestWidth < h.sheetWidth) showNamed(kMsgWiderThanPrinter, path);
    if (s.printData.largestLength < h.sheetHeight) showNamed(kMsgLongerThanPrinter, path);
}

}  // namespace printengine

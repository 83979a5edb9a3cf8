#include "render.h"

#include "kept_message.h"

#include "common/yvlib.h"
#include "composed_values.h"
#include "composition.h"
#include "counters.h"
#include "draw/yvdrw.h"
#include "item_jump.h"
#include "later_steps.h"
#include "objects.h"
#include "painters.h"
#include "render_state.h"
#include "surface.h"
#include "text_helpers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

using namespace labelformat;

constexpr std::uint32_t kWithoutPrintBit = 0x2, kCaptionFlag = 0x10;  // shape record flags
constexpr std::size_t kCaptionShownAt = 64 + 4, kCaptionSizeAt = 64 + 54;
constexpr std::uint16_t kCaptionShown = 0x80;
constexpr std::uint32_t kFillOrderMask = 0xC, kFromRight = 0x4, kFromBottom = 0x8;
// Printer types whose device contexts count from the far corner.
constexpr std::uint16_t kNegatedOriginFrom = 130, kNegatedOriginTo = 169;

enum Filter : std::int16_t { kNothing = 1, kFixedOnly = 2, kVariableOnly = 3 };

bool considered(std::int16_t filter, const FmtObjectEntry& e)
{
    switch (filter) {
        case kNothing:
            return false;
        case kFixedOnly:
            return e.source() == kSourceFixed;
        case kVariableOnly:
            return e.source() != kSourceFixed;
        default:
            return true;
    }
}

bool printBit(std::size_t row)
{
    return (entryAt(row).flags & kEntryDrawn) != 0;
}

std::uint32_t shapeFlags(std::size_t row)
{
    return recordAt(row).u32(0);
}

// A line's or circle's caption that is shown and has a size.
bool captionShown(std::size_t row)
{
    const RecordView r = recordAt(row);
    return (r.u32(0) & kCaptionFlag) && (r.u16(kCaptionShownAt) & kCaptionShown) && r.u16(kCaptionSizeAt) != 0;
}

bool isShape(std::uint8_t kind)
{
    return kind == kKindBox || kind == kKindLine || kind == kKindCircle || kind == kKindPolygon;
}

bool isCaptioned(std::uint8_t kind)
{
    return kind == kKindLine || kind == kKindCircle;
}

// Which objects each target draws: the surface also shows shapes that
// only carry a caption flag; a printer's context only a caption that
// would be seen.
bool drawnOnSurface(std::size_t row)
{
    if (isShape(entryAt(row).kind()) && (shapeFlags(row) & (kWithoutPrintBit | kCaptionFlag))) return true;
    return printBit(row);
}

bool drawnOnDevice(std::size_t row)
{
    const std::uint8_t kind = entryAt(row).kind();
    if (printBit(row)) return true;
    if (isCaptioned(kind) && captionShown(row)) return true;
    return isShape(kind) && (shapeFlags(row) & kWithoutPrintBit);
}

bool countsAsPrinted(std::size_t row)
{
    return printBit(row) || (isCaptioned(entryAt(row).kind()) && captionShown(row));
}

// The walk over the current range: item jumps followed by their rule,
// visit(row) for every other object the filter lets through, until visit
// gives false.
template <class Visit>
void walkRange(std::int16_t filter, Visit visit)
{
    const LoadedFormat& f = renderState().format;
    if (filter == kNothing) return;
    const std::size_t end = std::min<std::size_t>(f.end, objectCount());
    ItemJumpWalk jumps(f.first, end);
    for (int i = f.first; i >= 0 && static_cast<std::size_t>(i) < end;) {
        const auto row = static_cast<std::size_t>(i);
        const FmtObjectEntry& e = entryAt(row);
        if (!considered(filter, e)) {
            ++i;
        } else if (e.kind() == kKindItemJump) {
            if (!jumps.jump(&i)) ++i;
        } else {
            if (!visit(row)) return;
            ++i;
        }
    }
}

// The drawing origin (the header's margins) as it was before a drawing
// call moved it, put back however the call ends.
class OriginKept {
public:
    OriginKept()
        : h_(renderState().format.file.header), saved_{h_.leftMargin, h_.topMargin, h_.rightMargin, h_.bottomMargin}
    {
    }
    ~OriginKept()
    {
        h_.leftMargin = saved_[0];
        h_.topMargin = saved_[1];
        h_.rightMargin = saved_[2];
        h_.bottomMargin = saved_[3];
    }
    OriginKept(const OriginKept&) = delete;
    OriginKept& operator=(const OriginKept&) = delete;

private:
    FmtHeader& h_;
    std::int16_t saved_[4];
};

void moveOrigin(std::int32_t dx, std::int32_t dy)
{
    FmtHeader& h = renderState().format.file.header;
    h.leftMargin = static_cast<std::int16_t>(h.leftMargin + dx);
    h.topMargin = static_cast<std::int16_t>(h.topMargin + dy);
}

void moveToPlaceOnSheet(int position)
{
    if (renderState().SheetSizeUW <= 1) return;
    const LabelPlace place = labelPlaceOnSheet(renderState().format.file.header, position);
    moveOrigin(place.x, place.y);
}

// Every painter of the walk. On the screen an object that cannot be drawn
// is left off; a label being printed is not printed without it: the first
// painter's error is shown once with the object's index, and the walk ends
// with false.
bool drawRange(gdi::HDC dc, std::int16_t filter, bool (*drawn)(std::size_t), int raster)
{
    RenderState& s = renderState();
    SetDispRateFnV(1.0);
    SetHeadDpmFnV(s.printData.density);
    bool whole = true;
    walkRange(filter, [&](std::size_t row) {
        s.paintError = 0;
        if (!drawn(row) || PaintObjectFnSW(dc, row, raster) != -1 || !(s.FmtKindFlagDW & kPrintPassBit)) return true;
        // Kept as well: a caller that has turned the boxes off reads why.
        ShowKeptMessageFnV(s.hParentWnd, s.paintError ? s.paintError : GetErrorCodeFnUW(), row);
        whole = false;
        return false;
    });
    return whole;
}

// The room of the symbols for the length of one drawing call.
class SymbolRoomKept {
public:
    explicit SymbolRoomKept(std::optional<DotBox> room) : saved_(renderState().symbolRoom)
    {
        renderState().symbolRoom = room;
    }
    ~SymbolRoomKept() { renderState().symbolRoom = saved_; }
    SymbolRoomKept(const SymbolRoomKept&) = delete;
    SymbolRoomKept& operator=(const SymbolRoomKept&) = delete;

private:
    std::optional<DotBox> saved_;
};

class WaitCursor {
public:
    WaitCursor() { SetWaitCursorFnV(1); }
    ~WaitCursor() { SetWaitCursorFnV(0); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

LabelPlace labelPlaceOnSheet(const FmtHeader& h, int position)
{
    // A header without rows or columns is one label, not a division by 0.
    const int columns = std::max<int>(h.columns, 1), rows = std::max<int>(h.rows, 1);
    const int c = position % columns, r = (position / columns) % rows;
    // Wide enough for any header's numbers; a place off any label's reach
    // is held to what 32 bits hold.
    using Wide = std::int64_t;
    const Wide w = (Wide{h.sheetWidth} - h.leftMargin - h.rightMargin - Wide{columns - 1} * h.columnGap) / columns;
    const Wide l = (Wide{h.sheetHeight} - h.topMargin - h.bottomMargin - Wide{rows - 1} * h.rowGap) / rows;
    const std::uint32_t order = h.formatFlags & kFillOrderMask;
    const int column = (order & kFromRight) ? columns - 1 - c : c;
    const int row = (order & kFromBottom) ? rows - 1 - r : r;
    const auto held = [](Wide v) {
        return static_cast<std::int32_t>(
            std::clamp<Wide>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    };
    return {held(column * (w + h.columnGap)), held(row * (l + h.rowGap))};
}

SheetLabelDrawer& sheetLabelDrawer()
{
    static SheetLabelDrawer drawer = nullptr;
    return drawer;
}

void setSheetLabelDrawer(SheetLabelDrawer drawer)
{
    sheetLabelDrawer() = drawer;
}

int ComposeAndDrawFnSW(int firstLabel, int raster)
{
    WaitCursor wait;
    if (ComposeLabelDataFnSW(firstLabel) == -1) return -1;
    if (renderState().SheetSizeUW <= 1 || !sheetLabelDrawer()) return DrawLabelFnSW(0, raster);
    return sheetLabelDrawer()(raster);
}

int ResetTotalsFnSW()
{
    if (!ClearTotalsFnB()) return 0;
    // Drawn again for display, also between the labels of a job: composing
    // inside the print pass would step the counters for a label that is
    // never printed.
    RenderState& s = renderState();
    const std::uint32_t pass = s.FmtKindFlagDW & kPrintPassBit;
    s.FmtKindFlagDW &= ~kPrintPassBit;
    const int drawn = DisplayLabelFnSW();
    s.FmtKindFlagDW |= pass;
    return drawn;
}

int DisplayLabelFnSW()
{
    if (renderState().FmtKindFlagDW & kPrintPassBit) return 0;
    WaitCursor wait;
    if (ComposeLabelDataFnSW(1) == -1) return -1;
    return DrawLabelFnSW(0, 0);
}

int DrawLabelFnSW(int position, int raster)
{
    OriginKept kept;
    // On a sheet the labels drawn at later positions add to the picture.
    if (renderState().SheetSizeUW <= 1 || position == 0) PaintSheetBackgroundFnSW();
    moveToPlaceOnSheet(position);
    SymbolRoomKept room(
        DotBox{.left = 0, .top = 0, .right = drawSurface().dotWidth, .bottom = drawSurface().dotLength});
    // A surface that could not be made (40003 was shown) takes nothing.
    if (auto* dc = static_cast<gdi::HDC>(renderState().hDrawDC); dc && !drawRange(dc, 0, &drawnOnSurface, raster))
        return -1;
    return 0;
}

namespace {

// The label onto a printer's context: moved by the unprintable margins,
// which the printer cannot reach, at the engine's head density; drawn from
// the far corner for the turned driver lines when asked.
bool drawOnDevice(gdi::HDC dc, int position, std::int16_t filter, bool fromFarCorner)
{
    OriginKept kept;
    FmtHeader& h = renderState().format.file.header;
    const std::int16_t offX =
        dc ? PrtDotToMmFnSW(static_cast<std::int16_t>(gdi::getDeviceCaps(dc, gdi::PHYSICALOFFSETX))) : 0;
    const std::int16_t offY =
        dc ? PrtDotToMmFnSW(static_cast<std::int16_t>(gdi::getDeviceCaps(dc, gdi::PHYSICALOFFSETY))) : 0;
    moveOrigin(-offX, -offY);
    h.rightMargin = static_cast<std::int16_t>(h.rightMargin + offX);
    h.bottomMargin = static_cast<std::int16_t>(h.bottomMargin + offY);
    // The label where the unprintable margins put it on the page.
    const auto dots = [](std::int32_t tenths) {
        return std::int32_t{PrtMmToDotFnSW(static_cast<std::int16_t>(std::clamp<std::int32_t>(tenths, -32768, 32767)))};
    };
    SymbolRoomKept room(fromFarCorner ? std::nullopt
                                      : std::optional<DotBox>(DotBox{.left = dots(-offX),
                                                                     .top = dots(-offY),
                                                                     .right = dots(h.sheetWidth - offX),
                                                                     .bottom = dots(h.sheetHeight - offY)}));
    moveToPlaceOnSheet(position);
    if (fromFarCorner) {
        h.leftMargin = static_cast<std::int16_t>(-h.leftMargin);
        h.topMargin = static_cast<std::int16_t>(-h.topMargin);
    }
    return !dc || drawRange(dc, filter, &drawnOnDevice, 0);
}

}  // namespace

std::int16_t DrawLabelCallback(void* context, std::uint16_t position, void* filterWord)
{
    // Plug-ins pass the filter in the pointer's low 16 bits; a real
    // pointer's low bits are any other value and draw everything.
    const auto filter = static_cast<std::int16_t>(reinterpret_cast<std::uintptr_t>(filterWord) & 0xFFFF);
    RenderState& s = renderState();
    const std::uint16_t type = s.condition.type;
    if (drawOnDevice(static_cast<gdi::HDC>(context), position, filter,
                     type >= kNegatedOriginFrom && type <= kNegatedOriginTo))
        return 0;
    // The plug-in gives up the page at -1: a label short of an object is not
    // printed.
    s.deviceLabelRefused = true;
    return kDrawCallbackCancels;
}

int DrawOnPrinterDCFnSW(gdi::HDC dc, int position, std::int16_t filter)
{
    return drawOnDevice(dc, position, filter, false) ? 0 : -1;
}

int IsLabelEmptyFnB()
{
    bool empty = true;
    walkRange(0, [&](std::size_t row) {
        if (countsAsPrinted(row)) empty = false;
        return empty;
    });
    return empty ? 1 : 0;
}

std::int32_t GetObjectTopY(std::size_t row)
{
    if (row >= objectCount()) return 0;
    const RecordView r = recordAt(row);
    switch (r.u16(12) & 3) {
        case 1:
            return r.i16(6) - r.i16(8);
        case 2:
            return r.i16(6) - r.i16(10);
        default:
            return r.i16(6);
    }
}

}  // namespace printengine

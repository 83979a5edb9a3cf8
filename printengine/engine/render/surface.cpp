#include "surface.h"

#include "common/yvlib.h"
#include "render_state.h"
#include "sheet_preview.h"
#include "text_helpers.h"
#include "value_pool.h"
#include "write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

constexpr std::uint16_t kMsgNoSurface = 40003;
constexpr std::uint32_t kPrintPassBit = 0x40000000u;  // FmtKindFlagDW
constexpr std::size_t kZeroBlock = 4096;

std::size_t& mappedFrom()
{
    static std::size_t bytes = kMappedSurfaceFrom;
    return bytes;
}

gdi::HDC drawDC()
{
    return static_cast<gdi::HDC>(renderState().hDrawDC);
}

gdi::HBITMAP labelBitmap()
{
    return static_cast<gdi::HBITMAP>(renderState().hLabelBmp);
}

// A print pass or a print window: labels are drawn as the printer takes
// them, whatever the preview's display rotation.
bool printing()
{
    const RenderState& s = renderState();
    return (s.FmtKindFlagDW & kPrintPassBit) || s.hPrtWnd;
}

ColorOutputQuery& colorOutputQuery()
{
    static ColorOutputQuery query = nullptr;
    return query;
}

gdi::BitmapInfo surfaceInfo(std::int32_t width, std::int32_t height, std::uint16_t type)
{
    gdi::BitmapInfo info;
    info.header.width = width;
    info.header.height = height;  // positive: rows bottom-up
    info.header.planes = 1;
    if (colorOutputQuery() && colorOutputQuery()(type)) {
        info.header.bitCount = static_cast<std::uint16_t>(gdi::getDeviceCaps(gdi::getScreenDC(), gdi::BITSPIXEL));
    } else {
        // Colour 0 black and colour 1 white: the transports send the rows
        // as they are, 0 bits printing.
        info.header.bitCount = 1;
        info.colors = {gdi::RgbQuad{0, 0, 0, 0}, gdi::RgbQuad{255, 255, 255, 0}};
    }
    info.header.sizeImage = static_cast<std::uint32_t>(gdi::dibImageBytes(info.header));
    return info;
}

// A new file in the private temporary folder, filled with zeros to size
// and already unlinked: the mapping keeps it, and it vanishes with the
// surface however the process ends.
int zeroedTempFile(std::size_t size)
{
    const std::string folder = GetTempPathFnPUB();
    if (folder.empty()) return -1;
    std::string name = folder + "/BufXXXXXX.TMP";
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) return -1;
    ::unlink(name.c_str());
    // Zeros written, not a hole: a full disk shows here rather than as a
    // fault while a label is drawn.
    static const std::array<char, kZeroBlock> zeros{};
    for (std::size_t done = 0; done < size; done += kZeroBlock) {
        if (!writeAll(fd, std::string_view(zeros.data(), std::min(kZeroBlock, size - done)))) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

gdi::HBITMAP mappedSection(const gdi::BitmapInfo& info, void** bits)
{
    const int fd = zeroedTempFile(info.header.sizeImage);
    if (fd < 0) return nullptr;
    gdi::HFILEMAPPING mapping = gdi::createFileMapping(fd, info.header.sizeImage);
    gdi::HBITMAP section =
        mapping ? gdi::createDIBSection(gdi::getScreenDC(), info, gdi::DIB_RGB_COLORS, bits, mapping, 0) : nullptr;
    // The section holds its own view of the file.
    gdi::closeFileMapping(mapping);
    ::close(fd);
    return section;
}

bool makeSurface(std::int32_t width, std::int32_t height, std::uint16_t type)
{
    RenderState& s = renderState();
    DrawSurface& d = drawSurface();
    gdi::HDC dc = gdi::createCompatibleDC(gdi::getScreenDC());
    if (!dc) return false;
    s.hDrawDC = dc;
    const gdi::BitmapInfo info = surfaceInfo(width, height, type);
    d.mapped = info.header.sizeImage >= mappedFrom();
    gdi::HBITMAP bitmap = d.mapped ? mappedSection(info, &d.bits)
                                   : gdi::createDIBSection(gdi::getScreenDC(), info, gdi::DIB_RGB_COLORS, &d.bits);
    if (!bitmap) return false;
    s.hLabelBmp = bitmap;
    d.previous = gdi::selectObject(dc, bitmap);
    gdi::setBkMode(dc, gdi::TRANSPARENT);
    gdi::setStretchBltMode(dc, gdi::BLACKONWHITE);
    return true;
}

unsigned displayTurns()
{
    return printing() ? 0 : (renderState().SysFlagDW >> 10) & 3u;
}

// What a quarter turn does to each kind of record besides moving it.
enum class Turn { Barcode, Shape, Arc, Image, Polygon, Unchanged, Text };

Turn turnOf(std::uint16_t kind)
{
    struct Row {
        std::uint16_t kind;
        Turn turn;
    };
    static constexpr Row kRows[] = {
        {2, Turn::Barcode},    {20, Turn::Barcode},   {21, Turn::Barcode},   {26, Turn::Barcode},
        {3, Turn::Shape},      {15, Turn::Arc},       {17, Turn::Arc},       {6, Turn::Image},
        {18, Turn::Polygon},   {14, Turn::Unchanged}, {16, Turn::Unchanged}, {22, Turn::Unchanged},
        {23, Turn::Unchanged}, {24, Turn::Unchanged}, {25, Turn::Unchanged},
    };
    for (const Row& r : kRows)
        if (r.kind == kind) return r.turn;
    return Turn::Text;
}

// (x, y) becomes (y, E - x).
void turnPoint(std::int16_t& x, std::int16_t& y, std::int16_t edge)
{
    const std::int16_t oldX = x;
    x = y;
    y = static_cast<std::int16_t>(edge - oldX);
}

void turnPosition(labelformat::Record& r, std::int16_t edge)
{
    std::int16_t x = r.i16(4), y = r.i16(6);
    turnPoint(x, y, edge);
    r.setI16(4, x);
    r.setI16(6, y);
}

void turnRotationWord(labelformat::Record& r, std::size_t at)
{
    r.setU16(at, static_cast<std::uint16_t>((r.u16(at) + 1) & 3));
}

// Boxes, lines and circles: the extent turns with the place.
void turnShape(labelformat::Record& r)
{
    const std::int16_t width = r.i16(8), height = r.i16(10);
    r.setI16(8, height);
    r.setI16(10, static_cast<std::int16_t>(-width));
}

// A circle's arc keeps its sweep from its turned start (lines carry the
// same two words). Not a box's: there the first word is its corner radius.
void turnArc(labelformat::Record& r)
{
    const int start = r.i16(16), sweep = r.i16(18) - start;
    int newStart = (start + 2700) % 3600;
    if (sweep < 0 && newStart + sweep < 0) newStart += 3600;
    r.setI16(16, static_cast<std::int16_t>(newStart));
    r.setI16(18, static_cast<std::int16_t>(newStart + sweep));
}

void turnOnce(Turn turn, labelformat::Record& r, std::span<std::int16_t> vertices, std::int16_t edge)
{
    switch (turn) {
        case Turn::Unchanged:
            return;
        case Turn::Polygon:
            for (std::size_t i = 0; i + 1 < vertices.size(); i += 2) turnPoint(vertices[i], vertices[i + 1], edge);
            return;
        case Turn::Barcode:
            turnRotationWord(r, 12);
            break;
        case Turn::Shape:
            turnShape(r);
            break;
        case Turn::Arc:
            turnShape(r);
            turnArc(r);
            break;
        case Turn::Image: {
            turnRotationWord(r, 20);
            const std::uint16_t width = r.u16(8);
            r.setU16(8, r.u16(10));
            r.setU16(10, width);
            break;
        }
        case Turn::Text:
            turnRotationWord(r, 46);
            break;
    }
    turnPosition(r, edge);
}

}  // namespace

void RotateObjForDisplayFnV(std::uint16_t kind, labelformat::Record& record, std::span<std::int16_t> vertices)
{
    const labelformat::FmtHeader& h = renderState().format.file.header;
    const Turn turn = turnOf(kind);
    for (unsigned i = 0; i < displayTurns(); ++i)
        turnOnce(turn, record, vertices, static_cast<std::int16_t>(i % 2 == 0 ? h.sheetWidth : h.sheetHeight));
}

DrawSurface& drawSurface()
{
    static DrawSurface& surface = *new DrawSurface;
    return surface;
}

std::size_t setMappedSurfaceFrom(std::size_t bytes)
{
    return std::exchange(mappedFrom(), bytes);
}

void setColorOutputQuery(ColorOutputQuery query)
{
    colorOutputQuery() = query;
}

void SetDrawSizeFnV(std::int16_t width, std::int16_t length)
{
    if (width == 0 || length == 0) return;
    const YvPrPrintData& p = renderState().printData;
    if (p.largestWidth) width = static_cast<std::int16_t>(std::min<int>(width, p.largestWidth));
    if (p.largestLength) length = static_cast<std::int16_t>(std::min<int>(length, p.largestLength));
    DrawSurface& d = drawSurface();
    d.dotWidth = PrtMmToDotFnSW(width);
    d.dotLength = PrtMmToDotFnSW(length);
    CreateDrawSurfaceFnV();
}

void CreateDrawSurfaceFnV()
{
    RenderState& s = renderState();
    DrawSurface& d = drawSurface();
    // Printers take whole 16-dot words per row; a preview turned by an odd
    // number of quarter turns shows the label lying on its side.
    const bool upright = printing() || !(s.SysFlagDW & 0x400);
    const std::int32_t width = upright ? (d.dotWidth + 15) / 16 * 16 : d.dotLength;
    const std::int32_t height = upright ? d.dotLength : d.dotWidth;
    const std::uint16_t type = s.printData.type;
    if (labelBitmap() && width == d.width && height == d.height && type == d.type) return;
    SetWaitCursorFnV(1);
    FreeDrawSurfaceFnV();
    d.width = width;
    d.height = height;
    d.type = type;
    const bool made = makeSurface(width, height, type);
    if (!made) FreeDrawSurfaceFnV();
    SetWaitCursorFnV(0);
    if (!made) {
        LogFnV("IF", "drawing surface of %d x %d dots not made", width, height);
        ErrorMessageBFnV(s.hParentWnd, kMsgNoSurface, 0);
    }
}

void FreeDrawSurfaceFnV()
{
    RenderState& s = renderState();
    DrawSurface& d = drawSurface();
    if (gdi::HDC dc = drawDC()) {
        if (labelBitmap() && d.previous) gdi::selectObject(dc, d.previous);
        gdi::deleteDC(dc);
    }
    if (gdi::HBITMAP bitmap = labelBitmap()) gdi::deleteObject(bitmap);
    s.hDrawDC = nullptr;
    s.hLabelBmp = nullptr;
    d.previous = nullptr;
    d.bits = nullptr;
    d.mapped = false;
    d.width = d.height = 0;
}

int PaintSheetBackgroundFnSW()
{
    gdi::HDC dc = drawDC();
    if (!dc || !labelBitmap()) return -1;
    const DrawSurface& d = drawSurface();
    gdi::patBlt(dc, 0, 0, d.width, d.height, gdi::WHITENESS);
    // A preview of a sheet shows which positions earlier labels took.
    const unsigned turns = displayTurns();
    if (!printing())
        PaintSheetPreviewFnV(dc, turnedSheet(renderState().format.file.header, turns), renderState().SheetCountUW,
                             turns % 2 == 1);
    return 0;
}

namespace {

// Preparing a format's values sizes the surface as soon as the engine's
// objects are loaded, in the library and in the test programs.
[[maybe_unused]] const bool kLabelSizeSetterSet = (setLabelSizeSetter(SetDrawSizeFnV), true);

}  // namespace

}  // namespace printengine

/*
 * Keeps the one bitmap and memory device context that labels are drawn into. SetDrawSizeFnV limits
 * a size and converts it to dots, then CreateDrawSurfaceFnV keeps a matching surface or frees the
 * old one and builds another, in memory or over a mapped file. The handles live in the engine
 * state and the rest in DrawSurface, so both must change together. PaintSheetBackgroundFnSW needs
 * a surface made before it.
 */
#include "surface.h"

#include "common/yvlib.h"
#include "printer_types.h"
#include "state.h"
#include "text_helpers.h"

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
    return static_cast<gdi::HDC>(state().hDrawDC);
}

gdi::HBITMAP labelBitmap()
{
    return static_cast<gdi::HBITMAP>(state().hLabelBmp);
}

// A print pass or a print window: labels are drawn as the printer takes
// them, whatever the preview's display rotation.
bool printing()
{
    const EngineState& s = state();
    return (s.FmtKindFlagDW & kPrintPassBit) || s.hPrtWnd;
}

gdi::BitmapInfo surfaceInfo(std::int32_t width, std::int32_t height, std::uint16_t type)
{
    gdi::BitmapInfo info;
    info.header.width = width;
    info.header.height = height;  // positive: rows bottom-up
    info.header.planes = 1;
    if (IsColorOutputFnB(type)) {
        info.header.bitCount = static_cast<std::uint16_t>(gdi::getDeviceCaps(gdi::getScreenDC(), gdi::BITSPIXEL));
    } else {
        // Colour 0 black and colour 1 white: the transports send the rows
        // as they are, 0 bits printing.
        info.header.bitCount = 1;
        info.colors = {gdi::RgbQuad{0, 0, 0, 0}, gdi::RgbQuad{255, 255, 255, 0}};
    }
    // Computed last because it depends on the size and bit count set above; it also decides
    // whether the rows are mapped and gives the file its length.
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
    // The 4 is the length of .TMP after the six X characters. The call writes the chosen name into
    // the string, which unlink then uses.
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) return -1;
    ::unlink(name.c_str());
    static const std::array<char, kZeroBlock> zeros{};
    // Writing real zeros makes a full disk fail here, not later when drawing touches the mapping.
    // 10000 bytes take writes of 4096, 4096 and 1808, and a short write advances only by what was
    // taken.
    for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min(kZeroBlock, size - done);
        const ssize_t wrote = ::write(fd, zeros.data(), n);
        if (wrote <= 0) {
            ::close(fd);
            return -1;
        }
        done += static_cast<std::size_t>(wrote);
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

// A false return can leave the new context in the state, so the caller must then call
// FreeDrawSurfaceFnV.
bool makeSurface(std::int32_t width, std::int32_t height, std::uint16_t type)
{
    EngineState& s = state();
    DrawSurface& d = drawSurface();
    gdi::HDC dc = gdi::createCompatibleDC(gdi::getScreenDC());
    if (!dc) return false;
    s.hDrawDC = dc;
    const gdi::BitmapInfo info = surfaceInfo(width, height, type);
    // A surface of exactly the threshold, 8388608 bytes by default, is mapped too.
    d.mapped = info.header.sizeImage >= mappedFrom();
    gdi::HBITMAP bitmap = d.mapped ? mappedSection(info, &d.bits)
                                   : gdi::createDIBSection(gdi::getScreenDC(), info, gdi::DIB_RGB_COLORS, &d.bits);
    if (!bitmap) return false;
    s.hLabelBmp = bitmap;
    // The context's first bitmap is kept because GDI does not delete a bitmap that is still
    // selected; freeing selects this one back first.
    d.previous = gdi::selectObject(dc, bitmap);
    gdi::setBkMode(dc, gdi::TRANSPARENT);
    gdi::setStretchBltMode(dc, gdi::BLACKONWHITE);
    return true;
}

}  // namespace

DrawSurface& drawSurface()
{
    static DrawSurface& surface = *new DrawSurface;
    return surface;
}

std::size_t setMappedSurfaceFrom(std::size_t bytes)
{
    return std::exchange(mappedFrom(), bytes);
}

void SetDrawSizeFnV(std::int16_t width, std::int16_t length)
{
    if (width == 0 || length == 0) return;
    const YvPrPrintData& p = state().printData;
    // A limit of 0 means no limit. Limits apply before the conversion to dots: a width of 1200
    // against 1040 becomes 1040.
    if (p.largestWidth) width = static_cast<std::int16_t>(std::min<int>(width, p.largestWidth));
    if (p.largestLength) length = static_cast<std::int16_t>(std::min<int>(length, p.largestLength));
    DrawSurface& d = drawSurface();
    d.dotWidth = PrtMmToDotFnSW(width);
    d.dotLength = PrtMmToDotFnSW(length);
    CreateDrawSurfaceFnV();
}

void CreateDrawSurfaceFnV()
{
    EngineState& s = state();
    DrawSurface& d = drawSurface();
    // Printers take whole 16-dot words per row; a preview turned by an odd
    // number of quarter turns shows the label lying on its side.
    const bool upright = printing() || !(s.SysFlagDW & 0x400);
    // A width of 833 dots rounds up to 848, while 832 stays as it is.
    const std::int32_t width = upright ? (d.dotWidth + 15) / 16 * 16 : d.dotLength;
    const std::int32_t height = upright ? d.dotLength : d.dotWidth;
    const std::uint16_t type = s.printData.type;
    // After a failure there is no bitmap, so the next call tries again even for the same size.
    if (labelBitmap() && width == d.width && height == d.height && type == d.type) return;
    SetWaitCursorFnV(1);
    FreeDrawSurfaceFnV();
    // Set after freeing, which zeroes the width and height.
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

// Also clears a half-made surface, and a second call finds nothing left to free. The label size in
// dots stays, so CreateDrawSurfaceFnV can build from it again.
void FreeDrawSurfaceFnV()
{
    EngineState& s = state();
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
    return 0;
}

}  // namespace printengine

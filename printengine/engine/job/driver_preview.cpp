#include "label_preview.h"

#include "composition.h"
#include "format_load.h"
#include "render.h"
#include "render_state.h"
#include "sheets.h"
#include "surface.h"

#include "imaging/dib.h"

#include <algorithm>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

constexpr std::uint16_t kFirstDriverType = 128;

// The label drawn into the surface: composed alone, or the sheet's
// waiting labels read back and drawn at their places.
bool drawPreview(int firstLabel)
{
    RenderState& e = renderState();
    const int raster = e.printData.type < kFirstDriverType ? 1 : 0;
    if (e.SheetSizeUW <= 1) return ComposeLabelDataFnSW(firstLabel) != -1 && DrawLabelFnSW(0, raster) != -1;
    const auto waiting = std::min(e.SheetCountUW, e.SheetSizeUW);
    return DrawSheetLabelsFnSW(waiting, raster, nullptr) != -1;
}

// The label's own dots of the surface: an upright surface's rows run on
// to whole 16-dot words, and that padding is no part of the picture.
std::int32_t labelDotsAcross(const gdi::BitmapDesc& surface)
{
    const DrawSurface& d = drawSurface();
    const bool upright = surface.height == d.dotLength;
    return upright && d.dotWidth > 0 ? std::min(surface.width, d.dotWidth) : surface.width;
}

// The drawn surface stretched into a new picture and written to the path.
bool writeStretched(const PreviewSize& size, const char* path)
{
    auto* surface = static_cast<gdi::HDC>(renderState().hDrawDC);
    gdi::BitmapDesc label;
    if (!surface || !gdi::getBitmap(static_cast<gdi::HBITMAP>(renderState().hLabelBmp), &label)) return false;
    gdi::HDC memory = gdi::createCompatibleDC(surface);
    gdi::HBITMAP picture = memory ? gdi::createCompatibleBitmap(surface, size.width, size.height) : nullptr;
    bool written = false;
    if (picture) {
        gdi::HBITMAP old = gdi::selectObject(memory, picture);
        const bool copied = gdi::stretchBlt(memory, 0, 0, size.width, size.height, surface, 0, 0,
                                            labelDotsAcross(label), label.height, gdi::SRCCOPY);
        gdi::selectObject(memory, old);
        written = copied && SaveBitmapFileFnB(picture, path, nullptr) != 0;
        gdi::deleteObject(picture);
    }
    if (memory) gdi::deleteDC(memory);
    return written;
}

}  // namespace

PreviewSize previewSize(std::uint16_t width, std::uint16_t height, std::int32_t sheetWidth, std::int32_t sheetLength,
                        std::uint16_t density)
{
    // A sheet without an extent has no proportions to keep.
    if (sheetWidth <= 0 || sheetLength <= 0) return {};
    std::int32_t w = width, h = height;
    if (w == 0 && h == 0) {
        // Whole millimetres times whole dots per millimetre.
        h = (sheetLength / 10) * (density / 10);
        w = (sheetWidth / 10) * (density / 10);
    } else if (w == 0) {
        w = h * sheetWidth / sheetLength;
    } else if (h == 0) {
        h = w * sheetLength / sheetWidth;
    } else if (h * sheetWidth / w > sheetLength) {
        h = w * sheetLength / sheetWidth;
    } else {
        w = h * sheetWidth / sheetLength;
    }
    if (w <= 0 || h <= 0) return {};
    return {w, h};
}

bool WriteLabelImagesFnB(std::uint16_t count, int firstLabel, std::uint16_t width, std::uint16_t height,
                         const char* bmpPath)
{
    const RenderState& e = renderState();
    if (!bmpPath || !*bmpPath || !formatLoaded()) return false;
    const auto& h = e.format.file.header;
    // Worked out once: every image of the call has the same size.
    const PreviewSize size = previewSize(width, height, h.sheetWidth, h.sheetHeight, e.printData.density);
    if (size.width == 0) return false;
    for (std::uint16_t i = 0; i < count; ++i)
        if (!drawPreview(firstLabel) || !writeStretched(size, bmpPath)) return false;
    return count > 0;
}

std::int16_t SaveLabelImagesFnSW(std::uint16_t count, int firstLabel, std::uint16_t width, std::uint16_t height,
                                 const char* bmpPath)
{
    WriteLabelImagesFnB(count, firstLabel, width, height, bmpPath);
    return -1;
}

std::int32_t PreviewLabelFnSW(std::int32_t width, std::int32_t height, const char* bmpPath)
{
    constexpr std::int32_t kLargest = 0xFFFF;
    if (width < 0 || height < 0 || width > kLargest || height > kLargest || !bmpPath) return -1;
    RenderState& e = renderState();
    e.PreviewBL = 1;
    e.PreviewReq = {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), bmpPath};
    e.PrintingBL = 1;
    const bool written = WriteLabelImagesFnB(1, 1, e.PreviewReq.width, e.PreviewReq.height, e.PreviewReq.path.c_str());
    e.PrintingBL = 0;
    e.PreviewBL = 0;
    e.PreviewReq = {};
    return written ? 0 : -1;
}

}  // namespace printengine

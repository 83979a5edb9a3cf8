// Image objects of a label: the bitmap loaded (colour, or black and white
// with halftone), inverted, placed in its frame by the rotation's anchor
// corner and fitted by one of four rules, at the printer's density or the
// designer's zoom.
#include "common/yvlib.h"
#include "draw/bitmap.h"
#include "image_io.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace draw::bitmap {

namespace gdi = platform::gdi;

namespace {

constexpr std::uint8_t kHandleMark = 0xFF;

gdi::HBITMAP acquireBitmap(const ImageObjectRec& rec, const char* source)
{
    if (static_cast<unsigned char>(source[0]) == kHandleMark) {
        // A bitmap of the caller's behind the mark, pointer-sized here.
        gdi::HBITMAP handle = nullptr;
        std::memcpy(&handle, source + 1, sizeof handle);
        if (!handle) setLastError(kErrorMemory);
        return handle;
    }
    const unsigned rotation = rec.rotation % 4;
    if (!(rec.flags & kImageBlackAndWhite)) return loadColorBitmap(source, rotation);
    const std::int16_t type = GetImageFileTypeFnSW(source);
    if (type < 0) {
        setLastError(kErrorOpen);  // the common library has shown its box
        return nullptr;
    }
    if (type == 1) return LoadImageFnHB(source, std::uint8_t(rotation), rec.flags, rec.halftone);
    // GIF and JPEG reach black and white through a BMP of their colour
    // bitmap, kept in memory rather than in a temporary file.
    gdi::HBITMAP colour = loadColorBitmap(source, rotation);
    if (!colour) return nullptr;
    const std::vector<std::uint8_t> file = bmpFileOf(colour);
    gdi::deleteObject(colour);
    if (file.empty()) {
        setLastError(kErrorMemory);
        return nullptr;
    }
    return loadMonoBitmap(file, 0, rec.flags, rec.halftone);
}

// The frame in dots, from its top-left corner, and the bitmap's size.
struct Placement {
    std::int32_t x = 0, y = 0, fw = 0, fh = 0;
    std::int32_t bw = 0, bh = 0;
    unsigned rotation = 0;
    // The image sits against the anchor corner: the bottom for rotations
    // 1 and 2, the right for 2 and 3.
    bool anchorBottom() const { return rotation == 1 || rotation == 2; }
    bool anchorRight() const { return rotation == 2 || rotation == 3; }
};

struct Destination {
    std::int32_t x, y, width, height;
};
struct SourceRect {
    std::int32_t x, y, width, height;  // rows counted from the top
};

class Painter {
public:
    Painter(gdi::HDC target, gdi::HDC memory, std::int32_t bitmapHeight) : target_(target), bh_(bitmapHeight)
    {
        source_.dc = memory;
    }
    void useDib(const void* bits, const gdi::BitmapInfo* info)
    {
        source_.bits = bits;
        source_.info = info;
    }
    void setZoom(double zoom) { zoom_ = zoom; }

    void blit(int kind, Destination d, SourceRect s) const
    {
        if (zoom_) {
            // Positions and sizes on the designer's canvas, truncated.
            d = {zoomed(d.x), zoomed(d.y), zoomed(d.width), zoomed(d.height)};
        }
        // DIB rows are counted from the bottom, as the DIB functions do.
        const std::int32_t sy = kind == 3 ? bh_ - s.y - s.height : s.y;
        bltUser(target_, d.x, d.y, d.width, d.height, source_, s.x, sy, s.width, s.height, kind, frame().rep);
    }

private:
    std::int32_t zoomed(std::int32_t v) const { return static_cast<std::int32_t>(v * zoom_); }

    gdi::HDC target_;
    std::int32_t bh_;
    BlitSource source_;
    double zoom_ = 0;  // 0: one to one
};

Destination proportional(const Placement& p)
{
    const double s = std::min(double(p.fw) / p.bw, double(p.fh) / p.bh);
    const auto dw = std::int32_t(p.bw * s + 0.5), dh = std::int32_t(p.bh * s + 0.5);
    return {p.x + (p.anchorRight() ? p.fw - dw : 0), p.y + (p.anchorBottom() ? p.fh - dh : 0), dw, dh};
}

void tile(const Painter& painter, const Placement& p, int kind)
{
    for (std::int32_t ty = 0; ty < p.fh; ty += p.bh)
        for (std::int32_t tx = 0; tx < p.fw; tx += p.bw) {
            const std::int32_t tw = std::min(p.fw - tx, p.bw), th = std::min(p.fh - ty, p.bh);
            painter.blit(kind, {p.x + tx, p.y + ty, tw, th}, {0, 0, tw, th});
        }
}

void natural(const Painter& painter, const Placement& p, int kind)
{
    Destination d{p.x, p.y, std::min(p.fw, p.bw), std::min(p.fh, p.bh)};
    SourceRect s{0, 0, d.width, d.height};
    if (p.anchorBottom()) (p.bh < p.fh ? d.y : s.y) += p.bh < p.fh ? p.fh - p.bh : p.bh - p.fh;
    if (p.anchorRight()) (p.bw < p.fw ? d.x : s.x) += p.bw < p.fw ? p.fw - p.bw : p.bw - p.fw;
    painter.blit(kind, d, s);
}

// The printer at zoom 1: one image pixel covers k dots, k = density / 12.
void naturalOnPrinter(const Painter& painter, const Placement& p, double k)
{
    Destination d{p.x, p.y, std::min(p.fw, std::int32_t(k * p.bw)), std::min(p.fh, std::int32_t(k * p.bh))};
    SourceRect s{0, 0, std::min(std::int32_t(p.fw / k), p.bw), std::min(std::int32_t(p.fh / k), p.bh)};
    if (p.anchorBottom()) {
        if (p.fh > k * p.bh)
            d.y += std::int32_t(p.fh - k * p.bh);
        else
            s.y = std::int32_t(p.bh - p.fh / k);
    }
    if (p.anchorRight()) {
        if (p.fw > k * p.bw)
            d.x += std::int32_t(p.fw - k * p.bw);
        else
            s.x = std::int32_t(p.bw - p.fw / k);
    }
    painter.blit(3, d, s);
}

void tileOnPrinter(const Painter& painter, const Placement& p, double k)
{
    // A step of at least one dot, so that a tiny density still ends.
    const std::int32_t stepX = std::max(1, std::int32_t(k * p.bw)), stepY = std::max(1, std::int32_t(k * p.bh));
    for (std::int32_t ty = 0; ty < p.fh; ty += stepY)
        for (std::int32_t tx = 0; tx < p.fw; tx += stepX) {
            const std::int32_t rw = p.fw - tx, rh = p.fh - ty;
            const SourceRect s{0, 0, std::min(std::int32_t(rw / k), p.bw), std::min(std::int32_t(rh / k), p.bh)};
            painter.blit(3, {p.x + tx, p.y + ty, std::min(rw, stepX), std::min(rh, stepY)}, s);
        }
}

void drawFitted(const Painter& painter, const Placement& p, std::uint32_t fit, int copyKind, int stretchKind)
{
    const SourceRect whole{0, 0, p.bw, p.bh};
    if (p.fw == p.bw && p.fh == p.bh)
        painter.blit(copyKind, {p.x, p.y, p.fw, p.fh}, whole);
    else if (fit == kImageFitStretch)
        painter.blit(stretchKind, {p.x, p.y, p.fw, p.fh}, whole);
    else if (fit == kImageFitProportional)
        painter.blit(stretchKind, proportional(p), whole);
    else if (fit == kImageFitTile)
        tile(painter, p, copyKind);
    else
        natural(painter, p, copyKind);
}

void drawOnPrinter(Painter& painter, gdi::HBITMAP bitmap, const Placement& p, std::uint32_t fit)
{
    platform::HGLOBAL block = gdi::bitmapToPackedDib(bitmap);
    if (!block) return;
    const auto* bytes = static_cast<const std::uint8_t*>(platform::globalLock(block));
    const auto view = gdi::parsePackedDib(bytes, platform::globalSize(block));
    if (view) {
        painter.useDib(view->bits, &view->info);
        const double k = frame().dotsPerMm / 12.0;
        const bool sameSize = p.fw == p.bw && p.fh == p.bh;
        if (!sameSize && fit == kImageFitNatural)
            naturalOnPrinter(painter, p, k);
        else if (!sameSize && fit == kImageFitTile)
            tileOnPrinter(painter, p, k);
        else
            drawFitted(painter, p, fit, 3, 3);
    }
    platform::globalUnlock(block);
    platform::globalFree(block);
}

// Frame corner and drawn size by the rotation; the record's position keeps
// the anchor corner.
Placement place(ImageObjectRec& rec, std::int32_t bw, std::int32_t bh)
{
    Placement p;
    p.rotation = rec.rotation % 4;
    p.bw = bw;
    p.bh = bh;
    p.fw = rec.frameWidth;
    p.fh = rec.frameHeight;
    if (p.rotation % 2) std::swap(p.fw, p.fh);
    if (p.fw == 0) p.fw = bw;
    if (p.fh == 0) p.fh = bh;
    p.x = rec.x - (p.anchorRight() ? p.fw : 0);
    p.y = rec.y - (p.anchorBottom() ? p.fh : 0);
    rec.drawnWidth = static_cast<std::int16_t>(p.anchorRight() ? -p.fw : p.fw);
    rec.drawnHeight = static_cast<std::int16_t>(p.anchorBottom() ? -p.fh : p.fh);
    return p;
}

}  // namespace

}  // namespace draw::bitmap

extern "C" std::int16_t DrawImageFnSW(platform::gdi::HDC target, ImageObjectRec* rec, const char* source,
                                      std::int32_t grey)
{
    using namespace draw::bitmap;
    if (!target || !rec || !source) {
        setLastError(kErrorMemory);
        return -1;
    }
    rec->x = tenthMmToDot(rec->x);
    rec->y = tenthMmToDot(rec->y);
    rec->frameWidth = tenthMmToDot(rec->frameWidth);
    rec->frameHeight = tenthMmToDot(rec->frameHeight);

    gdi::HBITMAP bitmap = acquireBitmap(*rec, source);
    if (!bitmap) return -1;
    gdi::HDC memory = gdi::createCompatibleDC(gdi::getScreenDC());
    gdi::HBITMAP previous = memory ? gdi::selectObject(memory, bitmap) : nullptr;
    gdi::BitmapDesc desc;
    if (!previous || !gdi::getBitmap(bitmap, &desc)) {
        if (memory) gdi::deleteDC(memory);
        gdi::deleteObject(bitmap);
        setLastError(kErrorMemory);
        return -1;
    }
    if (rec->flags & kImageInvert) gdi::patBlt(memory, 0, 0, desc.width, desc.height, gdi::DSTINVERT);

    const Placement p = place(*rec, desc.width, desc.height);
    const int oldMode = gdi::setStretchBltMode(target, gdi::COLORONCOLOR);
    const gdi::COLORREF oldText = gdi::getTextColor(target);
    if (grey) gdi::setTextColor(target, gdi::rgb(128, 128, 128));

    Painter painter(target, memory, desc.height);
    const double zoom = frame().zoom;
    const std::uint32_t fit = rec->flags & kImageFitMask;
    if (!(zoom > 0.99999 && zoom < 1.00001)) {
        painter.setZoom(zoom);
        drawFitted(painter, p, fit, 2, 2);
    } else if (gdi::getDeviceCaps(target, gdi::TECHNOLOGY) == gdi::DT_RASPRINTER) {
        drawOnPrinter(painter, bitmap, p, fit);
    } else {
        drawFitted(painter, p, fit, 1, 2);
    }

    gdi::setTextColor(target, oldText);
    gdi::setStretchBltMode(target, oldMode);
    gdi::selectObject(memory, previous);
    gdi::deleteDC(memory);
    gdi::deleteObject(bitmap);
    return 0;
}

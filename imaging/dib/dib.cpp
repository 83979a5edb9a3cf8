// Packed DIBs of bitmaps and the arithmetic of their headers, on the
// device-context layer's DIB helpers.
#include "imaging/dib.h"

#include "dib_header.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace gdi = platform::gdi;

namespace imaging::dib {

std::optional<gdi::BitmapInfoHeader> headerOf(const void* dib, std::size_t available)
{
    const auto* p = static_cast<const std::uint8_t*>(dib);
    if (!p || available < 4) return std::nullopt;
    const std::uint32_t size =
        std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    if (size == gdi::kInfoHeaderSize) return gdi::readInfoHeader(p, available);
    if (available < gdi::kCoreHeaderSize) return std::nullopt;
    std::uint8_t core[gdi::kCoreHeaderSize] = {std::uint8_t(gdi::kCoreHeaderSize)};
    std::memcpy(core + 4, p + 4, sizeof core - 4);
    auto h = gdi::readInfoHeader(core, sizeof core);
    h->size = size;
    return h;
}

namespace {

// The depth a DIB of a bitmap gets: 1, 4, 8 or 24 bits.
std::uint16_t dibDepth(std::int32_t wanted)
{
    constexpr std::uint16_t kDepths[] = {1, 4, 8};
    for (std::uint16_t depth : kDepths)
        if (wanted <= depth) return depth;
    return 24;
}

// Deletes the device context and frees the block at the end of a step.
struct MonoWork {
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    platform::HGLOBAL dib = nullptr;
    ~MonoWork()
    {
        if (dib) platform::globalFree(dib);
        if (dc) gdi::deleteDC(dc);
    }
};

// Copies the DIB's rows onto the bitmap through a memory context, which
// maps each colour to black or white.
bool drawMono(gdi::HDC dc, platform::HGLOBAL dib, gdi::HBITMAP mono)
{
    const void* bytes = platform::globalLock(dib);
    const auto view = gdi::parsePackedDib(bytes, platform::globalSize(dib));
    bool drawn = false;
    gdi::HBITMAP old = view ? gdi::selectObject(dc, mono) : nullptr;
    if (old) {
        const gdi::BitmapInfoHeader& h = view->info.header;
        const auto rows = unsigned(h.height < 0 ? -h.height : h.height);
        drawn = gdi::setDIBitsToDevice(dc, 0, 0, std::uint32_t(h.width), rows, 0, 0, 0, rows, view->bits, view->info,
                                       gdi::DIB_RGB_COLORS) != 0;
        gdi::selectObject(dc, old);
    }
    platform::globalUnlock(dib);
    return drawn;
}

}  // namespace

bool describeBitmap(gdi::HBITMAP bitmap, YvBitmapDesc* desc)
{
    gdi::BitmapDesc d;
    if (!desc || !gdi::getBitmap(bitmap, &d)) return false;
    *desc = {0, d.width, d.height, d.widthBytes, std::uint16_t(d.planes), std::uint16_t(d.bitsPixel), d.bits};
    return true;
}

}  // namespace imaging::dib

using namespace imaging::dib;

extern "C" {

void* FindDIBBits(void* dib)
{
    const auto h = headerOf(dib);
    return h ? static_cast<std::uint8_t*>(dib) + h->size + gdi::dibColorTableBytes(*h) : nullptr;
}

std::uint16_t DIBNumColors(const void* dib)
{
    const auto h = headerOf(dib);
    return h ? std::uint16_t(gdi::dibColorCount(*h)) : 0;
}

std::uint16_t PaletteSize(const void* dib)
{
    const auto h = headerOf(dib);
    return h ? std::uint16_t(gdi::dibColorTableBytes(*h)) : 0;
}

void InitBitmapInfoHeader(void* header, std::uint32_t width, std::int32_t height, std::int32_t bitsPerPixel)
{
    if (!header) return;
    gdi::BitmapInfoHeader h;
    h.width = std::int32_t(width);
    h.height = height;
    h.bitCount = dibDepth(bitsPerPixel);
    // Counted from the unsigned width and the height's size, so that a
    // top-down height does not wrap round to a huge image.
    const std::uint64_t rows = height < 0 ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height);
    h.sizeImage = std::uint32_t(gdi::dibRowBytes(std::int64_t(width), h.bitCount) * rows);
    gdi::writeInfoHeader(static_cast<std::uint8_t*>(header), h);
}

platform::HGLOBAL BitmapToDIB(gdi::HBITMAP bitmap, gdi::HPALETTE palette)
{
    gdi::BitmapDesc d;
    if (!bitmap || !gdi::getBitmap(bitmap, &d)) return nullptr;
    return gdi::bitmapToPackedDib(bitmap, palette, dibDepth(std::int32_t(d.planes * d.bitsPixel)));
}

gdi::HPALETTE CreateMonoPaletteFnH(void)
{
    try {
        return gdi::createPalette({gdi::RgbQuad{0, 0, 0, 0}, gdi::RgbQuad{255, 255, 255, 0}});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

gdi::HBITMAP ToMonoBitmapFnHB(gdi::HBITMAP bitmap)
{
    MonoWork work;
    gdi::BitmapDesc d;
    if (!work.dc || !gdi::getBitmap(bitmap, &d)) return nullptr;
    work.dib = BitmapToDIB(bitmap, nullptr);
    if (!work.dib) return nullptr;
    gdi::HBITMAP mono = gdi::createBitmap(d.width, d.height, 1, 1, nullptr);
    if (mono && !drawMono(work.dc, work.dib, mono)) {
        gdi::deleteObject(mono);
        mono = nullptr;
    }
    return mono;
}

}  // extern "C"

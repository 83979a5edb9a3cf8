// Moving pixels between bitmaps and device-independent rows.
#include "internal.h"
#include "raster.h"

#include <algorithm>
#include <cstring>

namespace platform::gdi {

namespace {

// The colour table a bitmap's rows get in a DIB of another depth when no
// palette is given: black and white, the 16 VGA colours, or a 6 x 6 x 6
// colour cube followed by greys.
std::vector<RgbQuad> defaultTable(unsigned bpp)
{
    if (bpp == 1) return monoColors();
    std::vector<RgbQuad> t;
    if (bpp == 4) {
        const std::uint8_t vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                         {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                         {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                         {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (const auto& c : vga) t.push_back(toRgbQuad(rgb(c[0], c[1], c[2])));
        return t;
    }
    // Blue varies fastest, so a cube colour sits at index 36 * r + 6 * g + b, with levels 0, 51,
    // 102, 153, 204 and 255.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                t.push_back(toRgbQuad(rgb(std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51))));
    // The cube takes 216 entries, leaving 40 greys that run from 8 to 8 + 39 * 6 = 242, so the
    // value never overflows a byte.
    for (int i = 0; t.size() < 256; ++i) {
        auto v = std::uint8_t(8 + i * 6);
        t.push_back({v, v, v, 0});
    }
    return t;
}

// Copies pixels between two pictures of equal width, row for row,
// converting through colours unless both store the same values.
void copyRows(const Bitmap& from, std::int32_t fromRow, Bitmap& to, std::int32_t toRow, std::int32_t rows)
{
    // Up to 8 bits a pixel is an index, so equal depth is not enough: the same index means the
    // same colour only if the tables match too.
    const bool same = from.bpp == to.bpp && (from.bpp > 8 || from.colors == to.colors);
    std::vector<std::uint32_t> lut;
    if (!same && from.bpp <= 8) {
        // A shallow source has at most 256 values, so each is converted once up front and the
        // pixel loop only looks it up.
        lut.resize(std::size_t(1) << from.bpp);
        for (std::uint32_t i = 0; i < lut.size(); ++i) lut[i] = to.valueOf(from.colorOf(i));
    }
    std::uint32_t lastIn = 0xFFFFFFFFu, lastOut = 0;
    for (std::int32_t r = 0; r < rows; ++r) {
        if (same) {
            // The shorter of the two row lengths bounds the copy, so neither row is overrun.
            std::memcpy(to.row(toRow + r), from.row(fromRow + r), std::min(from.rowBytes(), to.rowBytes()));
            continue;
        }
        for (std::int32_t x = 0; x < std::min(from.width, to.width); ++x) {
            const std::uint32_t v = from.pixel(x, fromRow + r);
            std::uint32_t out;
            if (!lut.empty()) {
                out = lut[v];
            } else if (v == lastIn) {
                out = lastOut;
            } else {
                out = to.valueOf(from.colorOf(v));
                lastIn = v;
                lastOut = out;
            }
            to.setPixel(x, toRow + r, out);
        }
    }
}

// The part of a DIB that holds scans start .. start + count - 1 (counted
// from the bottom for a bottom-up DIB), as a picture of its own.
std::unique_ptr<Bitmap> viewScans(const BitmapInfo& info, const void* bits, unsigned count)
{
    // Only the height changes and its sign is kept, so the part has the same row order as the
    // whole. bits must point at the first scan of the part, not of the full image. getDIBits
    // writes its result through the returned picture, so that must stay a view of the caller's
    // memory.
    BitmapInfo part = info;
    part.header.height = info.header.height < 0 ? -std::int32_t(count) : std::int32_t(count);
    return viewBitmap(part, bits);
}

}  // namespace

int stretchDIBits(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t srcX,
                  std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight, const void* bits,
                  const BitmapInfo& info, unsigned usage, std::uint32_t rop)
{
    if (!dest || usage != DIB_RGB_COLORS) return 0;
    auto src = viewBitmap(info, bits);
    if (!src) return 0;
    // A negative source height means a mirrored copy. The rectangle is turned into the same rows
    // with a positive height, and the flip moves to the destination: srcY 10 with height -4
    // becomes srcY 6 with height 4. This has to precede the bottom-up conversion, which expects a
    // positive height.
    if (srcHeight < 0) {
        srcY += srcHeight;
        srcHeight = -srcHeight;
        height = -height;
    }
    BlitRequest req = destinationRequest(*dest, x, y, width, height, rop);
    req.srcX = srcX;
    // A bottom-up DIB counts its source rectangle from the bottom row.
    req.srcY = src->bottomUp ? src->height - srcY - srcHeight : srcY;
    req.srcWidth = srcWidth;
    req.srcHeight = srcHeight;
    req.sourceIsDib = true;
    blit(*dest, src.get(), req);
    return srcHeight;
}

int setDIBitsToDevice(HDC dest, std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height,
                      std::int32_t srcX, std::int32_t srcY, unsigned startScan, unsigned scanLines, const void* bits,
                      const BitmapInfo& info, unsigned usage)
{
    if (!dest || usage != DIB_RGB_COLORS || scanLines == 0) return 0;
    auto src = viewScans(info, bits, scanLines);
    if (!src) return 0;
    // One dot of the DIB is one dot of the device, whatever the mapping.
    BlitRequest req = destinationRequest(*dest, x, y, 0, 0, SRCCOPY);
    // The size is set here directly in dots instead of being passed to destinationRequest, which
    // gets only the position.
    req.width = std::int32_t(width);
    req.height = std::int32_t(height);
    req.srcX = srcX;
    // Scans are numbered from the bottom; the part holds startScan upwards.
    req.srcY = src->bottomUp ? std::int32_t(scanLines) - srcY - std::int32_t(height) + std::int32_t(startScan)
                             : srcY - std::int32_t(startScan);
    req.srcWidth = std::int32_t(width);
    req.srcHeight = std::int32_t(height);
    req.sourceIsDib = true;
    blit(*dest, src.get(), req);
    return int(scanLines);
}

int getDIBits(HDC, HBITMAP bitmap, unsigned startScan, unsigned scanLines, void* bits, BitmapInfo* info, unsigned usage,
              HPALETTE palette)
{
    if (!bitmap || !info || usage != DIB_RGB_COLORS) return 0;
    BitmapInfoHeader& h = info->header;
    // The header is both input and output: the sign of height and the bitCount are requests, so
    // the sign must be read before height is overwritten below.
    const bool topDown = h.height < 0;
    if (h.bitCount == 0) h.bitCount = std::uint16_t(bitmap->bpp);
    if (!supportedDepth(h.bitCount)) return 0;
    h.size = kInfoHeaderSize;
    h.width = bitmap->width;
    h.height = topDown ? -bitmap->height : bitmap->height;
    h.planes = 1;
    h.compression = BI_RGB;
    h.sizeImage = std::uint32_t(dibImageBytes(h));
    // With zero here, dibColorCount goes by the depth, which fits the full-length table set below.
    h.clrUsed = 0;
    h.clrImportant = 0;
    if (h.bitCount <= 8) {
        // A given palette wins even when the depths match; copyRows then converts the pixels
        // unless the two tables are equal.
        if (palette)
            info->colors = palette->entries;
        else if (h.bitCount == bitmap->bpp)
            info->colors = bitmap->colors;
        else
            info->colors = defaultTable(h.bitCount);
        // Pads a short palette or cuts a long one, so that every index of this depth has an entry.
        // The table must be final before viewScans, because the rows are converted to the colours
        // in info.
        info->colors.resize(std::size_t(1) << h.bitCount);
    } else {
        info->colors.clear();
    }
    // Without a buffer this is a query: header and colours are filled in and the full height is
    // returned, whatever scanLines says.
    if (!bits) return int(bitmap->height);
    // Also keeps the unsigned subtraction on the next line from wrapping.
    if (startScan >= unsigned(bitmap->height)) return 0;
    const unsigned count = std::min(scanLines, unsigned(bitmap->height) - startScan);
    auto out = viewScans(*info, bits, count);
    if (!out) return 0;
    // Scan s is row height - 1 - s of the picture when rows go bottom-up.
    for (unsigned s = startScan; s < startScan + count; ++s) {
        // For a bottom-up bitmap of height 10 with startScan 2 and count 3, scan 2 goes from
        // picture row 7 to output row 2, and scan 4 from row 5 to row 0.
        const std::int32_t pictureRow = topDown ? std::int32_t(s) : bitmap->height - 1 - std::int32_t(s);
        const std::int32_t outRow = topDown ? std::int32_t(s - startScan) : std::int32_t(count - 1 - (s - startScan));
        copyRows(*bitmap, pictureRow, *out, outRow, 1);
    }
    return int(count);
}

int setDIBits(HDC, HBITMAP bitmap, unsigned startScan, unsigned scanLines, const void* bits, const BitmapInfo& info,
              unsigned usage)
{
    if (!bitmap || !bits || usage != DIB_RGB_COLORS || scanLines == 0) return 0;
    // Rows are copied without scaling, so the widths must agree. Of the DIB's height only the sign
    // is used; scanLines says how many rows there are.
    if (info.header.width != bitmap->width) return 0;
    auto in = viewScans(info, bits, scanLines);
    if (!in) return 0;
    const bool topDown = info.header.height < 0;
    int done = 0;
    for (unsigned i = 0; i < scanLines; ++i) {
        const unsigned s = startScan + i;
        // Scans beyond the bitmap's top are dropped and not counted. With height 10, startScan 8
        // and four scans, scans 8 and 9 land in rows 1 and 0 of a bottom-up copy and the result is
        // 2.
        if (s >= unsigned(bitmap->height)) break;
        const std::int32_t pictureRow = topDown ? std::int32_t(s) : bitmap->height - 1 - std::int32_t(s);
        // Counts from scanLines and not from the rows actually used, since the view spans
        // everything the caller passed.
        const std::int32_t inRow = topDown ? std::int32_t(i) : std::int32_t(scanLines - 1 - i);
        copyRows(*in, inRow, *bitmap, pictureRow, 1);
        ++done;
    }
    return done;
}

platform::HGLOBAL bitmapToPackedDib(HBITMAP bitmap, HPALETTE palette, unsigned bitCount)
{
    if (!bitmap) return nullptr;
    BitmapInfo info;
    info.header.bitCount = std::uint16_t(bitCount ? bitCount : bitmap->bpp);
    // The first of two calls passes no buffer, so it only fills in the header and colours that the
    // block's size depends on. A bitCount of 0 has already been replaced by the bitmap's own
    // depth.
    if (!getDIBits(nullptr, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS, palette)) return nullptr;
    const std::size_t tableBytes = dibColorTableBytes(info.header);
    // For 100 x 50 dots at 8 bits this is 40 + 1024 + 5000 = 6064 bytes.
    const std::size_t total = kInfoHeaderSize + tableBytes + info.header.sizeImage;
    platform::HGLOBAL block = platform::globalAlloc(platform::kGlobalMoveable | platform::kGlobalZeroInit, total);
    if (!block) return nullptr;
    auto* p = static_cast<std::uint8_t*>(platform::globalLock(block));
    writeInfoHeader(p, info.header);
    // The fourth byte of each entry stays zero because the block was allocated zeroed.
    for (std::size_t i = 0; i < info.colors.size(); ++i) {
        std::uint8_t* e = p + kInfoHeaderSize + i * 4;
        e[0] = info.colors[i].blue;
        e[1] = info.colors[i].green;
        e[2] = info.colors[i].red;
    }
    // The second call reuses info, whose depth and height sign are already settled, so the pixels
    // match the header written above.
    const int rows = getDIBits(nullptr, bitmap, 0, unsigned(bitmap->height), p + kInfoHeaderSize + tableBytes, &info,
                               DIB_RGB_COLORS, palette);
    // Unlocked before the row check, so both the success and the failure path leave the block
    // without a lock.
    platform::globalUnlock(block);
    if (rows != bitmap->height) {
        platform::globalFree(block);
        return nullptr;
    }
    // The caller now owns the block and has to free it.
    return block;
}

HBITMAP packedDibToBitmap(HDC dc, const void* packedDib, std::size_t size)
{
    auto view = parsePackedDib(packedDib, size);
    if (!view) return nullptr;
    // The view still points into packedDib, so that memory must stay valid until this call
    // returns. A null dc falls back to the screen's.
    return createDIBitmap(dc ? dc : getScreenDC(), view->info.header, true, view->bits, view->info, DIB_RGB_COLORS);
}

}  // namespace platform::gdi

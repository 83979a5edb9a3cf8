// BMP files as monochrome bitmaps: each pixel's grey turned into black or
// white by a threshold or into a cell of a halftone pattern, then turned
// and mirrored as the image object asks.
#include "common/yvlib.h"
#include "draw/bitmap.h"
#include "image_io.h"

#include <array>
#include <cstring>
#include <new>

namespace draw::bitmap {

namespace gdi = platform::gdi;

namespace {

// Patterns by level: bit r x n + c is cell row r, column c; 1 is white.
constexpr std::uint16_t kCell2[] = {0x0000, 0x0001, 0x0005, 0x000B, 0x000F};
constexpr std::uint16_t kCell3[] = {0x0000, 0x0001, 0x0028, 0x010A, 0x00AA, 0x00BD, 0x0155, 0x00F7, 0x00FF, 0x01FF};
constexpr std::uint16_t kCell4[] = {0x0000, 0x0400, 0x0401, 0x0501, 0x0505, 0x0525, 0xA425, 0xA4A5, 0xA5A5,
                                    0xA7A5, 0xE5B5, 0xF5B6, 0xF5F5, 0xF5FD, 0xF7FD, 0xF7FF, 0xFFFF};

const std::uint16_t* patterns(unsigned n)
{
    return n == 2 ? kCell2 : n == 3 ? kCell3 : kCell4;
}

// The grey of a colour-table entry and of a true-colour pixel: the same
// weights, summed in different orders, as the two readers always have.
int tableGrey(const gdi::RgbQuad& q)
{
    return static_cast<int>(0.11 * q.blue + 0.30 * q.red + 0.59 * q.green);
}
int pixelGrey(std::uint8_t blue, std::uint8_t green, std::uint8_t red)
{
    return static_cast<int>(0.59 * green + 0.30 * red + 0.11 * blue);
}

// The picture before turning: n x n cells per image pixel (one dot per
// pixel for 1 bit), rows top-down, one bool per dot, true for black.
struct Dots {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> black;
    void set(std::int32_t x, std::int32_t y) { black[std::size_t(y) * width + x] = 1; }
};

// Fills the cell of image pixel (x, y) from the pattern of a level.
void putCell(Dots& dots, std::int32_t x, std::int32_t y, unsigned n, unsigned level, int threshold)
{
    if (n == 1) {
        if (level <= unsigned(threshold)) dots.set(x, y);
        return;
    }
    const std::uint16_t pattern = patterns(n)[std::min(level, n * n)];
    for (unsigned r = 0; r < n; ++r)
        for (unsigned c = 0; c < n; ++c)
            if (!((pattern >> (r * n + c)) & 1)) dots.set(x * std::int32_t(n) + c, y * std::int32_t(n) + r);
}

unsigned indexAt(const std::uint8_t* row, std::int32_t x, unsigned bits)
{
    const unsigned perByte = 8 / bits;
    const unsigned shift = 8 - bits * (unsigned(x) % perByte + 1);
    return (row[unsigned(x) / perByte] >> shift) & ((1u << bits) - 1);
}

bool readDots(const Dib& dib, unsigned n, Dots& dots)
{
    const unsigned bits = dib.info.header.bitCount;
    const std::int32_t w = dib.width(), h = dib.height();
    const unsigned cell = bits == 1 ? 1 : n;
    dots.width = w * std::int32_t(cell);
    dots.height = h * std::int32_t(cell);
    if (dots.width > 65535 || dots.height > 65535) return false;
    dots.black.assign(std::size_t(dots.width) * std::size_t(dots.height), 0);
    const unsigned levels = n * n;
    // Levels of the colour-table entries; indexes past the table are white.
    std::vector<unsigned> entryLevel(256, levels);
    for (std::size_t i = 0; i < dib.info.colors.size() && i < entryLevel.size(); ++i)
        entryLevel[i] = unsigned((tableGrey(dib.info.colors[i]) * int(levels) + 128) / 255);
    const bool invertOne = dib.info.colors.size() >= 2 && gdi::toColorRef(dib.info.colors[1]) == gdi::rgb(0, 0, 0);
    const std::size_t stride = gdi::dibRowBytes(w, bits);
    for (std::int32_t y = 0; y < h; ++y) {
        const std::uint8_t* row = dib.bits.data() + std::size_t(h - 1 - y) * stride;
        for (std::int32_t x = 0; x < w; ++x) {
            if (bits == 1) {
                // The bit itself, 0 black; a table whose second entry is
                // black has its picture the other way round.
                if ((indexAt(row, x, 1) == 0) != invertOne) dots.set(x, y);
            } else if (bits <= 8) {
                putCell(dots, x, y, n, entryLevel[indexAt(row, x, bits)], 0);
            } else {
                const std::uint8_t* p = row + std::size_t(x) * (bits / 8);
                const int grey = pixelGrey(p[0], p[1], p[2]);
                if (n == 1)
                    putCell(dots, x, y, 1, grey <= 144 ? 0 : 1, 0);
                else
                    putCell(dots, x, y, n, unsigned((grey * int(levels) + 128) / 255), 0);
            }
        }
    }
    return true;
}

// The dots turned by quarter turns counter-clockwise into a raster of
// 16-bit-padded rows (0 black, 1 white), as a monochrome bitmap takes it.
struct Raster {
    std::int32_t width = 0, height = 0;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> bits;
};

Raster turnDots(const Dots& dots, unsigned rotation)
{
    Raster r;
    const bool odd = rotation % 2 == 1;
    r.width = odd ? dots.height : dots.width;
    r.height = odd ? dots.width : dots.height;
    r.rowBytes = (std::size_t(r.width) + 15) / 16 * 2;
    r.bits.assign(r.rowBytes * std::size_t(r.height), 0xFF);
    const std::int32_t w = dots.width, h = dots.height;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            if (!dots.black[std::size_t(y) * w + x]) continue;
            std::int32_t row = y, col = x;
            if (rotation == 1) row = w - 1 - x, col = y;
            if (rotation == 2) row = h - 1 - y, col = w - 1 - x;
            if (rotation == 3) row = x, col = h - 1 - y;
            r.bits[std::size_t(row) * r.rowBytes + std::size_t(col) / 8] &= std::uint8_t(~(0x80 >> (col % 8)));
        }
    return r;
}

}  // namespace

gdi::HBITMAP loadMonoBitmap(const std::vector<std::uint8_t>& file, unsigned rotation, std::uint32_t flags,
                            unsigned halftone)
{
    DibResult loaded = readBmpFile(file);
    if (!loaded.dib) {
        setLastError(loaded.error);
        return nullptr;
    }
    const unsigned n = halftone <= 3 ? halftone + 1 : 1;
    const unsigned bits = loaded.dib->info.header.bitCount;
    // A 16-bit file has been widened to 24 bits on reading; the
    // monochrome readers know 1, 4, 8, 24 and 32 bits only.
    if (file.size() > 29 && (file[28] | (file[29] << 8)) == 16) return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
    Dots dots;
    Raster raster;
    try {
        if (!readDots(*loaded.dib, n, dots)) {
            setLastError(kErrorMemory);
            return nullptr;
        }
        raster = turnDots(dots, rotation % 4);
    } catch (const std::bad_alloc&) {
        setLastError(kErrorMemory);
        return nullptr;
    }
    if (flags & kImageMirrorLeftRight)
        MirrorImageFnV(std::uint16_t(raster.width), std::uint16_t(raster.height), 0, raster.bits.data(),
                       std::uint16_t(raster.rowBytes));
    if (flags & kImageMirrorTopBottom)
        MirrorImageFnV(std::uint16_t(raster.width), std::uint16_t(raster.height), 1, raster.bits.data(),
                       std::uint16_t(raster.rowBytes));
    gdi::HBITMAP bitmap = gdi::createBitmap(raster.width, raster.height, 1, 1, raster.bits.data());
    if (!bitmap) setLastError(kErrorMemory);
    return bitmap;
}

}  // namespace draw::bitmap

extern "C" platform::gdi::HBITMAP LoadImageFnHB(const char* path, std::uint8_t rotation, std::uint32_t flags,
                                                std::uint8_t halftone)
{
    draw::bitmap::FileBytes file = draw::bitmap::readImageFile(path);
    if (file.error) {
        draw::bitmap::setLastError(file.error);
        return nullptr;
    }
    return draw::bitmap::loadMonoBitmap(file.bytes, rotation, flags, halftone);
}

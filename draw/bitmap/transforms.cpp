// Monochrome raster transforms and the single-colour copy of a bitmap.
#include "draw/bitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace gdi = platform::gdi;

namespace {

bool bitAt(const std::uint8_t* row, std::size_t x)
{
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

void setBit(std::uint8_t* row, std::size_t x, bool on)
{
    const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
    row[x / 8] = on ? (row[x / 8] | mask) : (row[x / 8] & ~mask);
}

// Rows of a device-dependent monochrome bitmap: whole 16-bit words.
std::size_t wordRowBytes(std::size_t width)
{
    return (width + 15) / 16 * 2;
}

}  // namespace

extern "C" {

void MirrorImageFnV(std::uint16_t width, std::uint16_t height, std::uint32_t vertical, std::uint8_t* pixels,
                    std::uint16_t bytesPerRow)
{
    if (!pixels) return;
    if (vertical) {
        // Whole rows of the caller's length change places, an odd last
        // byte included, so rasters of byte-padded rows come out right.
        std::vector<std::uint8_t> keep(bytesPerRow);
        for (std::size_t i = 0; i + 1 < height - i; ++i) {
            std::uint8_t* a = pixels + i * bytesPerRow;
            std::uint8_t* b = pixels + (height - 1 - i) * std::size_t{bytesPerRow};
            std::memcpy(keep.data(), a, bytesPerRow);
            std::memcpy(a, b, bytesPerRow);
            std::memcpy(b, keep.data(), bytesPerRow);
        }
        return;
    }
    // The byte index is a full-width one: label rows at 24 dots/mm run far
    // past 2048 pixels.
    for (std::size_t r = 0; r < height; ++r) {
        std::uint8_t* row = pixels + r * bytesPerRow;
        for (std::size_t j = 0; j + 1 < width - j; ++j) {
            const std::size_t k = width - 1 - j;
            const bool a = bitAt(row, j);
            setBit(row, j, bitAt(row, k));
            setBit(row, k, a);
        }
    }
}

void RotateImageFnV(std::uint16_t width, std::uint16_t height, const std::uint8_t* source, std::uint8_t* target,
                    std::uint8_t direction)
{
    if (!source || !target || direction < 1 || direction > 3) return;
    const std::size_t w = width, h = height;
    const std::size_t sourceRow = wordRowBytes(w);
    const bool turned = direction != 2;
    const std::size_t targetRow = turned ? wordRowBytes(h) : sourceRow;
    std::memset(target, 0xFF, targetRow * (turned ? w : h));
    for (std::size_t r = 0; r < h; ++r) {
        const std::uint8_t* row = source + r * sourceRow;
        for (std::size_t c = 0; c < w; ++c) {
            if (bitAt(row, c)) continue;
            // Where source pixel (row r, column c) lands.
            std::size_t i, j;
            if (direction == 1) {
                i = w - 1 - c;
                j = r;
            } else if (direction == 2) {
                i = h - 1 - r;
                j = w - 1 - c;
            } else {
                i = c;
                j = h - 1 - r;
            }
            setBit(target + i * targetRow, j, false);
        }
    }
}

gdi::HBITMAP ReplaceColor(gdi::HBITMAP bitmap, std::uint32_t color)
{
    gdi::BitmapDesc desc;
    if (!bitmap || !gdi::getBitmap(bitmap, &desc)) return nullptr;
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    if (!dc) return nullptr;
    gdi::BitmapInfo info;
    info.header.width = desc.width;
    info.header.height = desc.height;
    info.header.bitCount = 32;
    void* bits = nullptr;
    gdi::HBITMAP result = gdi::createDIBSection(dc, info, gdi::DIB_RGB_COLORS, &bits);
    if (result && bits) {
        // DIB pixels are blue, green, red: the colour's red and blue change
        // places.
        const std::uint32_t pixel = gdi::blueOf(color) | (gdi::greenOf(color) << 8) | (gdi::redOf(color) << 16);
        auto* p = static_cast<std::uint32_t*>(bits);
        std::fill(p, p + std::size_t(desc.width) * std::size_t(desc.height), pixel);
    }
    gdi::deleteDC(dc);
    return result;
}

}  // extern "C"

// Bitmaps the module's tests are made of: 1-bit device-dependent bitmaps
// built from their rows, owned for the length of a test.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace imaging::dib::testing {

namespace gdi = platform::gdi;

struct BitmapDeleter {
    void operator()(gdi::Bitmap* b) const { gdi::deleteObject(b); }
};
using OwnedBitmap = std::unique_ptr<gdi::Bitmap, BitmapDeleter>;

// Rows top-down, padded to 16-bit words, as the layer's bitmaps take them;
// every bit set (white).
struct MonoRows {
    std::int32_t width, height;
    std::size_t rowBytes;
    std::vector<std::uint8_t> bytes;
    MonoRows(std::int32_t w, std::int32_t h)
        : width(w), height(h), rowBytes(gdi::bitmapRowBytes(w, 1)), bytes(rowBytes * std::size_t(h), 0xFF)
    {
    }
    std::uint8_t& byteAt(std::int32_t x, std::int32_t y)
    {
        return bytes[std::size_t(y) * rowBytes + std::size_t(x) / 8];
    }
    void black(std::int32_t x, std::int32_t y) { byteAt(x, y) &= std::uint8_t(~(0x80 >> (x % 8))); }
    bool isBlack(std::int32_t x, std::int32_t y) { return !(byteAt(x, y) & (0x80 >> (x % 8))); }
    OwnedBitmap bitmap() const { return OwnedBitmap(gdi::createBitmap(width, height, 1, 1, bytes.data())); }
};

struct Dot {
    std::int32_t x, y;
};

inline OwnedBitmap monoBitmap(std::int32_t width, std::int32_t height, std::initializer_list<Dot> black = {})
{
    MonoRows rows(width, height);
    for (const Dot& d : black) rows.black(d.x, d.y);
    return rows.bitmap();
}

}  // namespace imaging::dib::testing

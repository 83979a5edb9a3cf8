// Labels drawn by the tests: 1-bit rows with symbols of zint on them, as
// the host hands a plug-in its label bitmap.
#pragma once

#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <string>
#include <vector>

namespace rz74::testing {

namespace gdi = platform::gdi;

// A label image of the build's density: paper everywhere (set bits).
struct Canvas {
    int width, height;
    std::size_t rowBytes;
    std::vector<std::uint8_t> bits;
    Canvas(int w, int h)
        : width(w), height(h), rowBytes(gdi::bitmapRowBytes(w, 1)), bits(rowBytes * std::size_t(h), 0xFF)
    {
    }
    void ink(int x, int y) { bits[std::size_t(y) * rowBytes + std::size_t(x / 8)] &= std::uint8_t(~(0x80 >> (x % 8))); }
    // A symbol of zint at x, y, each module scale dots.
    void symbol(int type, const std::string& data, int x, int y, int scale)
    {
        zint_symbol* s = ZBarcode_Create();
        s->symbology = type;
        s->scale = 1;
        s->show_hrt = 0;
        ASSERT_LT(
            ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(data.data()), int(data.size()), 0),
            ZINT_ERROR)
            << s->errtxt;
        for (int row = 0; row < s->bitmap_height; ++row)
            for (int col = 0; col < s->bitmap_width; ++col) {
                const unsigned char* px = s->bitmap + (std::size_t(row) * s->bitmap_width + col) * 3;
                if (px[0] > 128) continue;
                for (int dy = 0; dy < scale / 2; ++dy)
                    for (int dx = 0; dx < scale / 2; ++dx) {
                        const int cx = x + col * scale / 2 + dx, cy = y + row * scale / 2 + dy;
                        if (cx < width && cy < height) ink(cx, cy);
                    }
            }
        ZBarcode_Delete(s);
    }
    gdi::HBITMAP bitmap() const { return gdi::createBitmap(width, height, 1, 1, bits.data()); }
};

struct Deleter {
    void operator()(gdi::HBITMAP b) const { gdi::deleteObject(b); }
};
using Bitmap = std::unique_ptr<std::remove_pointer_t<gdi::HBITMAP>, Deleter>;

}  // namespace rz74::testing

// A small drawing surface for the tests: a memory device context with a
// bitmap of its own, cleared white, and its pixels as text ('#' black, '.'
// white, 'o' any other colour) so that a failing case shows the picture.
#pragma once

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace gdi_test {

using namespace platform::gdi;

class Canvas {
public:
    Canvas(std::int32_t width, std::int32_t height, unsigned bpp = 1)
    {
        dc = createCompatibleDC(nullptr);
        bitmap = bpp == 1 ? createBitmap(width, height, 1, 1, nullptr) : makeDib(width, height, bpp);
        old = selectObject(dc, bitmap);
        patBlt(dc, 0, 0, width, height, WHITENESS);
    }
    ~Canvas()
    {
        selectObject(dc, old);
        deleteObject(bitmap);
        deleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Pixels are read in device units, whatever mapping a test has set.
    COLORREF at(std::int32_t x, std::int32_t y) const
    {
        const int saved = saveDC(dc);
        setMapMode(dc, MM_TEXT);
        setWindowOrgEx(dc, 0, 0, nullptr);
        setViewportOrgEx(dc, 0, 0, nullptr);
        const COLORREF c = getPixel(dc, x, y);
        restoreDC(dc, saved);
        return c;
    }
    std::string picture() const
    {
        BitmapDesc d;
        getBitmap(bitmap, &d);
        std::string out;
        for (std::int32_t y = 0; y < d.height; ++y) {
            for (std::int32_t x = 0; x < d.width; ++x) {
                const COLORREF c = at(x, y);
                out += c == rgb(0, 0, 0) ? '#' : c == rgb(255, 255, 255) ? '.' : 'o';
            }
            out += '\n';
        }
        return out;
    }
    bool black(std::int32_t x, std::int32_t y) const { return at(x, y) == rgb(0, 0, 0); }
    int count(COLORREF c) const
    {
        BitmapDesc d;
        getBitmap(bitmap, &d);
        int n = 0;
        for (std::int32_t y = 0; y < d.height; ++y)
            for (std::int32_t x = 0; x < d.width; ++x) n += at(x, y) == c;
        return n;
    }
    // The smallest rectangle holding every pixel of colour c (empty when none).
    Rect bounds(COLORREF c = rgb(0, 0, 0)) const
    {
        BitmapDesc d;
        getBitmap(bitmap, &d);
        Rect r{d.width, d.height, 0, 0};
        for (std::int32_t y = 0; y < d.height; ++y)
            for (std::int32_t x = 0; x < d.width; ++x)
                if (at(x, y) == c) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r.left < r.right ? r : Rect{};
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;

private:
    static HBITMAP makeDib(std::int32_t width, std::int32_t height, unsigned bpp)
    {
        BitmapInfo info;
        info.header.width = width;
        info.header.height = height;
        info.header.bitCount = std::uint16_t(bpp);
        void* bits = nullptr;
        return createDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
    }
    HBITMAP old = nullptr;
};

// The header and black-and-white table of a 1-bit DIB.
inline BitmapInfo monoInfo(std::int32_t width, std::int32_t height)
{
    BitmapInfo info;
    info.header.width = width;
    info.header.height = height;
    info.header.bitCount = 1;
    info.colors = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
    return info;
}

// Rows of a picture joined with line ends, for readable expectations.
inline std::string rows(std::initializer_list<const char*> lines)
{
    std::string out;
    for (const char* l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

}  // namespace gdi_test

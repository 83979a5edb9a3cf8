/*
 * Builds barcode records and gives tests a one-bit memory bitmap to draw them on. A test passes
 * the record and the page's DC to the drawing call, which writes position and signed size back
 * into the record. drawnBox turns these into a plain rectangle for inkIn to count.
 */
#include "page.h"

#include "platform/gdi/picture.h"

#include <algorithm>

namespace draw::barcode_draw::testing {

Record barcodeRecord(std::uint8_t type, std::uint32_t flags, int rotation, std::size_t length, int x, int y,
                     int moduleMicrometres, int barHeight)
{
    Record r{};
    // The 32-bit flags are stored as two 16-bit halves, low half first.
    rec::put16(r.data(), rec::kFlags, std::int32_t(flags & 0xFFFF));
    rec::put16(r.data(), rec::kFlags + 2, std::int32_t(flags >> 16));
    rec::put16(r.data(), rec::kX, x);
    rec::put16(r.data(), rec::kY, y);
    rec::put16(r.data(), rec::kRotation, rotation);
    r[rec::kType] = type;
    // In tenths: 25 is a wide to narrow ratio of 2.5.
    rec::put16(r.data(), rec::kRatio, 25);
    rec::put16(r.data(), rec::kModuleWidth, moduleMicrometres);
    rec::put16(r.data(), rec::kBarHeight, barHeight);
    rec::put16(r.data(), rec::kDataLength, int(length));
    return r;
}

Page::Page(int size)
    : dc_(gdi::createCompatibleDC(nullptr)), bitmap_(gdi::createBitmap(size, size, 1, 1, nullptr)), size_(size)
{
    old_ = gdi::selectObject(dc_, bitmap_);
    // A bitmap created without bits has undefined contents, so it is whitened before ink is
    // counted.
    gdi::patBlt(dc_, 0, 0, size, size, gdi::WHITENESS);
}

Page::~Page()
{
    // The bitmap is selected out first, since one still selected into a DC cannot be deleted.
    gdi::selectObject(dc_, old_);
    gdi::deleteDC(dc_);
    gdi::deleteObject(bitmap_);
}

bool Page::ink(int x, int y) const
{
    // Points off the page count as blank, so inkIn accepts rectangles that reach past its edges.
    return x >= 0 && y >= 0 && x < size_ && y < size_ && gdi::getPixel(dc_, x, y) == gdi::rgb(0, 0, 0);
}

int Page::inkIn(const gdi::Rect& r) const
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += ink(x, y);
    return n;
}

bool Page::save(const std::string& png, const gdi::Rect& r, int margin) const
{
    const int w = r.right - r.left + 2 * margin, h = r.bottom - r.top + 2 * margin;
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP part = gdi::createBitmap(w, h, 1, 1, nullptr);
    gdi::HBITMAP old = gdi::selectObject(dc, part);
    gdi::bitBlt(dc, 0, 0, w, h, dc_, r.left - margin, r.top - margin, gdi::SRCCOPY);
    gdi::selectObject(dc, old);
    gdi::deleteDC(dc);
    const bool saved = gdi::savePng(part, png);
    gdi::deleteObject(part);
    return saved;
}

// Width 120 and height -351 from anchor (1200, 1200) give left 1200, top 849, right 1320, bottom
// 1200.
gdi::Rect drawnBox(const Record& r)
{
    const int x = rec::i16(r.data(), rec::kX), y = rec::i16(r.data(), rec::kY);
    const int w = rec::i16(r.data(), rec::kWidth), h = rec::i16(r.data(), rec::kHeight);
    return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

}  // namespace draw::barcode_draw::testing

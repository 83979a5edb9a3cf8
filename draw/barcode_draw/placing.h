// What the bars and the text band of a barcode share: the quarter turns
// of the object, the memory bitmap each is drawn into, and the blit of
// that bitmap onto the target through the drawing library's repeat blit.
#pragma once

#include "draw/barcode.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <span>
#include <string>

namespace draw::barcode_draw {

namespace gdi = platform::gdi;

// A rectangle of the unturned object (along the symbol, across it) inside
// an object of length by thickness, as it lies after the turn.
gdi::Rect turned(int rotation, int length, int thickness, int along, int across, int alongSize, int acrossSize);

// The page size of an object of length by thickness.
inline gdi::Size pageSize(int rotation, int length, int thickness)
{
    return rotation & 1 ? gdi::Size{thickness, length} : gdi::Size{length, thickness};
}

// One dot along the bars, away from the top of the unturned symbol.
gdi::Point downBars(int rotation);

// The anchor (top-left of the unturned object) made the top-left corner of
// the turned one of page size.
gdi::Point topLeft(gdi::Point anchor, int rotation, gdi::Size size);

// A one-bit bitmap selected into a memory context, white.
class MonoBitmap {
public:
    MonoBitmap(gdi::Size size);
    // White with the rectangles black, which lie inside the size: the
    // thread's picture of the last bars of this size, written again, while
    // no other bars hold it.
    MonoBitmap(gdi::Size size, std::span<const gdi::Rect> black);
    // Takes a bitmap made elsewhere (the DataBar symbols).
    explicit MonoBitmap(gdi::HBITMAP bitmap);
    ~MonoBitmap();
    MonoBitmap(const MonoBitmap&) = delete;
    MonoBitmap& operator=(const MonoBitmap&) = delete;

    bool ok() const { return old_ != nullptr; }
    gdi::HDC dc() const { return dc_; }
    gdi::Size size() const { return size_; }
    // Onto the target at x, y by AND, scaled by the display zoom when it is
    // not 1, as DIB rows on a raster printer, repeated by the repeat
    // parameters.
    void blitTo(gdi::HDC target, gdi::Point at) const;

private:
    struct Kept;
    void own(gdi::HBITMAP bitmap);
    gdi::HDC dc_ = nullptr;
    gdi::HBITMAP bitmap_ = nullptr;
    gdi::HBITMAP old_ = nullptr;
    gdi::Size size_{};
    Kept* kept_ = nullptr;  // the thread's bars picture, given back at the end
};

// The target's rectangle made white, or inverted (position and size times
// the display zoom).
void clearOnTarget(gdi::HDC target, gdi::Point at, gdi::Size size);
void invertOnTarget(gdi::HDC target, gdi::Point at, gdi::Size size);

// The human-readable text of a barcode, in dots.
struct TextRequest {
    gdi::HDC target = nullptr;
    std::uint32_t flags = 0;
    gdi::Point anchor{};
    int rotation = 0;
    barcode::BarcodeType type{};  // as drawn (EAN-13 data of EAN-8 length: EAN-8)
    int moduleDots = 1;
    int barDots = 0;
    int length = 0;  // of the symbol, quiet zones included
    std::string text;
};
// The band's thickness plus the 4-dot gap, or 0 when there is no text.
int drawText(const TextRequest& request);

}  // namespace draw::barcode_draw

// A one-bit label page for the barcode drawing tests, and barcode records.
#pragma once

#include "draw/barcode_draw.h"
#include "platform/gdi/gdi.h"
#include "symbols/record.h"

#include <array>
#include <cstdint>
#include <string>

namespace draw::barcode_draw::testing {

namespace gdi = platform::gdi;
namespace rec = draw::symbols::record;

using Record = std::array<std::uint8_t, rec::kSize>;

// x, y, bar height in 0.1 mm, module width in micrometres.
Record barcodeRecord(std::uint8_t type, std::uint32_t flags, int rotation, std::size_t length, int x = 1500,
                     int y = 1500, int moduleMicrometres = 375, int barHeight = 150);

// The box a drawing wrote back (anchor and signed size), in dots.
gdi::Rect drawnBox(const Record& r);

class Page {
public:
    explicit Page(int size = 3000);
    ~Page();
    gdi::HDC dc() const { return dc_; }
    gdi::HBITMAP bitmap() const { return bitmap_; }
    bool ink(int x, int y) const;
    // Dark pixels in the rectangle.
    int inkIn(const gdi::Rect& r) const;
    // The rectangle with margin dots around it.
    bool save(const std::string& png, const gdi::Rect& r, int margin = 40) const;

private:
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    gdi::HBITMAP old_;
    int size_;
};

}  // namespace draw::barcode_draw::testing

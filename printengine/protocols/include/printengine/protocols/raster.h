// The shared raster every printer protocol starts from: a label as 1-bit
// rows, top row first, 1 = a dot to print, each row packed from its most
// significant bit and padded to whole bytes. Plain data, so that a
// protocol is a pure function of it and of the job's settings.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace printengine::protocols {

struct MonoRaster {
    int width = 0;   // dots
    int height = 0;  // rows
    std::vector<std::uint8_t> bits;

    std::size_t rowBytes() const { return static_cast<std::size_t>((width + 7) / 8); }
    const std::uint8_t* row(int y) const { return bits.data() + static_cast<std::size_t>(y) * rowBytes(); }
    bool ink(int x, int y) const { return row(y)[x / 8] & (0x80 >> (x % 8)); }
};

// The raster of a 1-bit label bitmap (black 0, white 1, as the engine
// draws it); nothing for a bitmap that is not one bit deep or not readable.
std::optional<MonoRaster> rasterOf(platform::gdi::HBITMAP label);

}  // namespace printengine::protocols

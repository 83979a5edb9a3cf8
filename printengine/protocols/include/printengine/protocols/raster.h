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

// The rows of the parallel-port and card drivers (and of the direct card
// road): the label bitmap's rows (0 = a dot), padded to whole 16-dot
// words, go out from the last row to the first, each byte inverted and
// bit-reversed and each row from its last byte, with a right-edge mask on
// the row's last byte pair.
//
// The mask is the printers' own: NOT(0xFFFF >> (width mod 16)), ANDed in
// after the reversal without being reversed itself, so for a width of 100
// it clears dots 96-99 and keeps the padding dots 100-103. The printers
// receive exactly these bytes, and the direct road and the plug-ins send
// the same; it stays so until every road changes at once.
std::size_t driverRowBytes(std::uint32_t width);
std::uint16_t driverEdgeMask(std::uint32_t width);
// NOT(bit-reverse(b)).
std::uint8_t driverByte(std::uint8_t b);
// One row transformed into `out` (same size, row order); when mask is not
// 0 the byte at maskOffset is ANDed with its high byte and the next with
// its low byte (the caller checks that both lie in the row).
void driverRow(const std::uint8_t* row, std::size_t bytes, std::size_t maskOffset, std::uint16_t mask,
               std::uint8_t* out);

}  // namespace printengine::protocols

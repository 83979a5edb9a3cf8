// A module matrix drawn into a one-bit packed DIB (black modules on white)
// at a whole number of dots per module, with the dot adjustment and a turn
// by quarter turns clockwise applied.
#pragma once

#include "cubemark/encoder.h"
#include "platform/memory.h"

#include <cstdint>
#include <vector>

namespace cubemark {

// The largest symbol picture drawn, in dots: 64 Mi (8192 x 8192, an 8 MiB
// one-bit picture), over twenty times a 100 x 150 mm label at 24 dots per
// mm. A larger one comes only from a module size no label can hold, and is
// refused before anything of its size is allocated.
inline constexpr std::int64_t kMaxSymbolDots = std::int64_t{1} << 26;

struct RasterSpec {
    // Dots of each column and of each row of the matrix.
    std::vector<int> columnDots;
    std::vector<int> rowDots;
    // Signed dots added to every dark area on its right and bottom edges
    // (negative: taken off them), so the picture grows or shrinks by it.
    int dotAdjust = 0;
    int quarterTurnsClockwise = 0;
    int dotsPerInch = 0;  // recorded in the header; 0 leaves it out
};

// Every column moduleDots wide and every row its height in modules times
// moduleDots (at least one dot).
RasterSpec uniformRaster(const ModuleMatrix& matrix, int moduleDots);

// A moveable global block holding the packed DIB (40-byte header, black
// and white colour table, rows bottom-up), unlocked; the receiver frees it.
// Null when the spec does not fit the matrix (a count of dots for each
// column and row, none negative), when the picture would be empty or over
// kMaxSymbolDots, or when memory is short.
platform::HGLOBAL rasterPackedDib(const ModuleMatrix& matrix, const RasterSpec& spec);

}  // namespace cubemark

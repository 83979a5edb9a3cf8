// A module matrix drawn into a one-bit packed DIB (black modules on white)
// at a whole number of dots per module, with the dot adjustment and a turn
// by quarter turns clockwise applied.
#pragma once

#include "cubemark/encoder.h"
#include "platform/memory.h"

#include <vector>

namespace cubemark {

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
// Null when the picture would be empty or memory is short.
platform::HGLOBAL rasterPackedDib(const ModuleMatrix& matrix, const RasterSpec& spec);

}  // namespace cubemark

// The painters: one per kind of placed object, each handing a copy of its
// object's record, moved to the drawing origin (the loaded header's left
// and top margin) and turned for the preview, to the drawing library. The
// library writes drawn sizes back into the copy, never into the format.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace printengine {

// Each gives the drawing library's result: 0, or -1 on a drawing error
// (GetErrorCodeFnUW tells which); 0 when there is nothing to draw.
int DrawTextObjFnSW(platform::gdi::HDC dc, std::size_t row);
int DrawImageObjFnSW(platform::gdi::HDC dc, std::size_t row, int reserved);
int DrawBarcodeObjFnSW(platform::gdi::HDC dc, std::size_t row);
int DrawDataMatrixObjFnSW(platform::gdi::HDC dc, std::size_t row);
int DrawQrCodeObjFnSW(platform::gdi::HDC dc, std::size_t row);
int DrawPdfCodeObjFnSW(platform::gdi::HDC dc, std::size_t row);
// raster: fill patterns meant for direct raster output (1) or for printer
// drivers (0).
int DrawShapeObjFnSW(platform::gdi::HDC dc, std::size_t row, int raster, int reserved);

// The painter of the object's kind: 0 for kinds that draw nothing
// themselves (sub-label, repeat, item jump).
int PaintObjectFnSW(platform::gdi::HDC dc, std::size_t row, int raster);

}  // namespace printengine

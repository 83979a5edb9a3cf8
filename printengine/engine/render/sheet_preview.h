// What a preview of a multi-up sheet shows beneath the labels: the
// positions already used on the sheet hatched, and a dotted line in the
// middle of every gap, all turned with the preview's display rotation.
#pragma once

#include "labelformat/fmt.h"
#include "platform/gdi/gdi.h"

#include <cstdint>

namespace printengine {

// A sheet in dots, as the preview shows it.
struct SheetGeometry {
    std::int32_t width = 0, length = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // margins
    std::int32_t columnGap = 0, rowGap = 0;
    std::int32_t rows = 1, columns = 1;
    unsigned corner = 0;  // where filling starts: 0 top left, 1 bottom left, 2 bottom right, 3 top right
};

// The format's sheet in dots, turned forward by quarter turns.
SheetGeometry turnedSheet(const labelformat::FmtHeader& header, unsigned turns);
// Hatches the first `used` positions in fill order (whole rows first, or
// whole columns on a sheet turned by an odd number of quarter turns) and
// draws the gap lines.
void PaintSheetPreviewFnV(platform::gdi::HDC dc, const SheetGeometry& sheet, unsigned used, bool byColumns);

}  // namespace printengine

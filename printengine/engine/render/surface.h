// The drawing surface: the 1-bit DIB section (or, for colour printers, one
// of the screen's depth) that rendering draws the label into, one per
// engine, sized to the label in printer dots. The transports and plug-ins
// print its pixels, the preview and image exports save it.
#pragma once

#include "labelformat/fmt.h"
#include "platform/gdi/gdi.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace printengine {

struct DrawSurface {
    // The label in dots, as SetDrawSizeFnV last set it.
    std::int32_t dotWidth = 0, dotLength = 0;
    // The bitmap that exists: its size and the printer type it was made for.
    std::int32_t width = 0, height = 0;
    std::uint16_t type = 0;
    platform::gdi::HBITMAP previous = nullptr;  // the context's bitmap before ours
    void* bits = nullptr;                       // the rows, bottom row first
    bool mapped = false;                        // the rows live in a file mapping
};

DrawSurface& drawSurface();

// Whether a printer type prints in colour, which the printer types answer
// once registered; until then every surface is the 1-bit one.
using ColorOutputQuery = int (*)(std::uint16_t type);
void setColorOutputQuery(ColorOutputQuery query);

// The label size in 0.1 mm, limited to what the printer takes; nothing when
// either is 0.
void SetDrawSizeFnV(std::int16_t width, std::int16_t length);
// Makes the surface for the label size in dots, unless one of the same size
// for the same printer type exists; message 40003 when it cannot be made.
void CreateDrawSurfaceFnV();
void FreeDrawSurfaceFnV();
// Clears the surface white before a label is drawn.
int PaintSheetBackgroundFnSW();

// Turns a painter's record copy (and a polygon's vertices, x and y pairs)
// by the preview's display rotation; nothing while printing.
void RotateObjForDisplayFnV(std::uint16_t kind, labelformat::Record& record, std::span<std::int16_t> vertices = {});

// Surfaces of at least this many bytes keep their rows in a file of the
// private temporary folder rather than in process memory.
inline constexpr std::size_t kMappedSurfaceFrom = std::size_t(8) << 20;
// Tests move the threshold to reach both kinds; returns the old one.
std::size_t setMappedSurfaceFrom(std::size_t bytes);

}  // namespace printengine

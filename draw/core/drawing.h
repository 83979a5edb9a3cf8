// What every drawing function of the library shares: the library-wide
// settings, the conversion of stored lengths to dots, the last error code,
// the repeat offsets, and the bitmaps of the resource module.
#pragma once

#include "draw/yvdrw.h"

#include <cstdint>

namespace yvdrw {

namespace gdi = platform::gdi;

struct RepPara {
    std::uint16_t count = 0;
    std::int16_t pitch = 0;       // 0.1 mm
    std::uint16_t direction = 0;  // 1 right, 2 up, 3 left, else down
    std::uint32_t grey = 0;
};

struct Settings {
    double dotsPerMm = 0.0;
    double zoom = 0.0;
    std::uint16_t lastError = 0;
    RepPara rep;
};
Settings& settings();

inline constexpr gdi::COLORREF kRepeatGrey = gdi::rgb(210, 210, 210);

void setError(std::uint16_t code);
// value in units of 10^-decimals mm to dots, halves away from zero.
std::int16_t unitToDot(std::int16_t value, std::uint8_t decimals);
std::int16_t tenthMmToDot(std::int16_t value);
inline bool zoomIsExactlyOne()
{
    return settings().zoom == 1.0;
}
inline bool zoomInOneBand()
{
    const double z = settings().zoom;
    return z > 0.99999 && z < 1.00001;
}
// A converted length times the zoom, truncated.
std::int16_t zoomed(std::int32_t dots);
// A line width times the zoom, rounded, at least 1.
std::int16_t zoomedWidth(std::int32_t dots);
// The repeat step in dots (pitch converted, times the zoom).
double repeatStep();
// Offset of repeat copy i (1 <= i < count): i x step truncated, as an
// unsigned 16-bit distance, in the direction of the repeat.
gdi::Point repeatOffset(int i, double step, std::uint16_t direction);
// The same with a whole-dot step (the circle and polygon drawers).
gdi::Point wholeStepOffset(int i, std::int32_t step, std::uint16_t direction);
bool isRasterPrinter(YvHDC dc);

// ---- the resource module ----
// Numbers of the bitmaps that the drawers load.
enum : std::uint16_t {
    kPatternStripFixed = 2532,     // 64 x 64 tiles of the patterns from 24 on
    kPatternStripColoured = 2533,  // 64 x 64 tiles of the patterns 0 to 23
    kPrintPatternBase = 2537,      // print set, 2537 + pattern (0-23)
    kDisplayPatternBase = 2561,    // display set, 2561 + pattern (1-23)
    kFixedPatternBase = 19577,     // both sets, 19577 + pattern (24 and up)
};
inline constexpr int kColouredPatterns = 24;
inline constexpr int kFixedPatterns = 8;
// A new bitmap (compatible with the screen) of resource number, or null
// when the module has none of that number. The caller deletes it.
gdi::HBITMAP loadResourceBitmap(std::uint16_t number);

}  // namespace yvdrw

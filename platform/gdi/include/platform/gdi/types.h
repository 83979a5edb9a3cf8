// Plain values of the device-context layer: colours, points, rectangles and
// the numeric codes (raster operations, modes, styles) that the label
// drawing code passes around exactly as the Windows graphics interface
// defines them, so that stored settings and computed codes keep their
// meaning.
#pragma once

#include <cstdint>

namespace platform::gdi {

// 0x00BBGGRR, as colours are stored in label formats.
using COLORREF = std::uint32_t;

constexpr COLORREF rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr std::uint8_t redOf(COLORREF c)
{
    return std::uint8_t(c);
}
constexpr std::uint8_t greenOf(COLORREF c)
{
    return std::uint8_t(c >> 8);
}
constexpr std::uint8_t blueOf(COLORREF c)
{
    return std::uint8_t(c >> 16);
}

inline constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are outside the rectangle, as everywhere in GDI.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Ternary raster operations: the high word's low byte is the truth table
// over pattern (0xF0), source (0xCC) and destination (0xAA).
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t SRCPAINT = 0x00EE0086;
inline constexpr std::uint32_t SRCAND = 0x008800C6;
inline constexpr std::uint32_t SRCINVERT = 0x00660046;
inline constexpr std::uint32_t SRCERASE = 0x00440328;
inline constexpr std::uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr std::uint32_t NOTSRCERASE = 0x001100A6;
inline constexpr std::uint32_t MERGECOPY = 0x00C000CA;
inline constexpr std::uint32_t MERGEPAINT = 0x00BB0226;
inline constexpr std::uint32_t PATCOPY = 0x00F00021;
inline constexpr std::uint32_t PATPAINT = 0x00FB0A09;
inline constexpr std::uint32_t PATINVERT = 0x005A0049;
inline constexpr std::uint32_t DSTINVERT = 0x00550009;
inline constexpr std::uint32_t BLACKNESS = 0x00000042;
inline constexpr std::uint32_t WHITENESS = 0x00FF0062;
// Pattern or not source: paints the brush where the source is black.
inline constexpr std::uint32_t PSNOTOR = 0x00F3022A;

constexpr std::uint8_t ropTable(std::uint32_t rop3)
{
    return std::uint8_t(rop3 >> 16);
}

// Binary raster operations (mix modes) of pens and brushes.
enum Rop2 : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

enum StretchMode : int {
    BLACKONWHITE = 1,  // shrinking keeps black: eliminated pixels are ANDed
    WHITEONBLACK = 2,  // eliminated pixels are ORed
    COLORONCOLOR = 3,  // eliminated pixels are dropped
    HALFTONE = 4,      // treated as COLORONCOLOR
};

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };

enum PolyFillMode : int { ALTERNATE = 1, WINDING = 2 };

enum PenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };

// Mapping modes: MM_TEXT is one logical unit per dot with y down;
// MM_LOMETRIC is 0.1 mm per unit with y up, at the device's own density.
enum MapMode : int { MM_TEXT = 1, MM_LOMETRIC = 2, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };

enum TextAlign : unsigned {
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

// GetDeviceCaps indexes and the technology values the drawing code tests.
enum DeviceCap : int {
    TECHNOLOGY = 2,
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};
enum Technology : int { DT_PLOTTER = 0, DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };

// Colour use of DIB functions.
enum DibColors : unsigned { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };

// Compression of a DIB.
enum DibCompression : std::uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// Character sets of a font record.
enum CharSet : std::uint8_t { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128 };

enum FontWeight : std::int32_t { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };

enum StockObject : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    SYSTEM_FONT = 13,
    DEFAULT_GUI_FONT = 17,
};

}  // namespace platform::gdi

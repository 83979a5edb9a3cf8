// The bitmap utilities that every output road shares: packed DIBs of
// bitmaps and their colour-table arithmetic, BMP files, the bands in which
// one label image differs from the one before (so that a printer link sends
// only those), and head protection, which breaks long runs of heated dots
// down a fine print head.
//
// The module is linked into every library that prints (the print engine,
// the drawing library, the designer, the RZ53 plug-in); each of them exports
// the first seven functions under these names. The others serve the
// libraries that link the module and are not exported.
//
// A packed DIB is a global block of platform/memory: the header (40-byte
// information header, or the 12-byte core header for any other first
// field), the colour table, the pixel rows. Functions that take its bytes
// take them locked.
#pragma once

#include "platform/export.h"
#include "platform/gdi/gdi.h"
#include "platform/memory.h"

#include <cstddef>
#include <cstdint>
#include <string>

// One band in which two label images differ, in pixels from the top-left
// corner. CompareBitmapFnSW hands an array of them to its caller, which
// frees it with free().
struct ChangedRect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};
static_assert(sizeof(ChangedRect) == 16);

// A bitmap's description as the plug-ins pass it by value: type (0), size,
// bytes per row, planes, bits per pixel and the bits (for DIB sections).
// The fixed part is the 20 bytes of the system's record; the pointer is as
// wide as this machine's.
struct YvBitmapDesc {
    std::int32_t type;
    std::int32_t width;
    std::int32_t height;
    std::int32_t widthBytes;
    std::uint16_t planes;
    std::uint16_t bitsPixel;
    void* bits;
};
static_assert(offsetof(YvBitmapDesc, widthBytes) == 12 && offsetof(YvBitmapDesc, planes) == 16 &&
              offsetof(YvBitmapDesc, bitsPixel) == 18 && offsetof(YvBitmapDesc, bits) % sizeof(void*) == 0);

extern "C" {

// The first pixel row of a packed DIB: behind its header and colour table.
WMS_EXPORT void* FindDIBBits(void* dib);
// Colour-table entries: colours used (low 16 bits) when set, 3 bit-field
// masks, else 2, 16 or 256 by bit count; a core header by bit count alone.
WMS_EXPORT std::uint16_t DIBNumColors(const void* dib);
// Bytes of the colour table: entries x 4 (information header) or x 3 (core).
WMS_EXPORT std::uint16_t PaletteSize(const void* dib);
// Fills a 40-byte information header: the depth rounded up to 1, 4, 8 or
// 24 bits, the image size of rows padded to 32 bits, all else 0.
WMS_EXPORT void InitBitmapInfoHeader(void* header, std::uint32_t width, std::int32_t height, std::int32_t bitsPerPixel);
// A new packed DIB block (unlocked; the caller frees it) of the bitmap at
// the depth InitBitmapInfoHeader gives its planes x bits, the colour table
// from palette when one is given; null when the bitmap cannot be read.
WMS_EXPORT platform::HGLOBAL BitmapToDIB(platform::gdi::HBITMAP bitmap, platform::gdi::HPALETTE palette);
// The bands in which two bitmaps of one size and depth differ: their count
// (0 when none; *rects then keeps its value), or -1 when the sizes or
// depths differ or more than 10000 cells of 8 x 8 pixels changed.
WMS_EXPORT std::int16_t CompareBitmapFnSW(platform::gdi::HBITMAP previous, platform::gdi::HBITMAP next,
                                          ChangedRect** rects);
// Sets one dot of every long run of clear (heated) dots down each column of
// a 1-bit raster, as [Maintenance] RZ7_SW_TUNE of the suite's settings
// asks; uses the bits, the height and the bytes per row of desc.
WMS_EXPORT void PrintHeadProtectFnV(void* bits, YvBitmapDesc desc);

// ---- in the libraries that link the module, not exported ----

// A two-entry palette, black then white; null when it cannot be made (the
// caller shows error kErrorPalette).
platform::gdi::HPALETTE CreateMonoPaletteFnH(void);
// Shows the module's error text for the number in an error box; only in
// the programs that link imaging_dib_box.
void ShowDibErrorFnV(int error);
// Writes the packed DIB as a BMP file (an existing file is replaced); 1
// when written, else 0, without a message.
int SaveDibFileFnB(const char* path, platform::HGLOBAL dib);
// Writes the bitmap as a BMP file; without a path as Bmp0000.bmp,
// Bmp0001.bmp ... in the common library's private temporary folder.
int SaveBitmapFileFnB(platform::gdi::HBITMAP bitmap, const char* path, platform::gdi::HPALETTE palette);
// A new 1-bit bitmap of the same size, each colour mapped to black or
// white; the source is left as it is. Null when a step fails.
platform::gdi::HBITMAP ToMonoBitmapFnHB(platform::gdi::HBITMAP bitmap);

}  // extern "C"

namespace imaging::dib {

// The module's error numbers that its own functions report.
inline constexpr int kErrorPalette = 5;
// The text of an error number, as the error box shows it (UTF-8); a number
// without a text of its own gets the text of an unknown error.
std::string errorText(int error);

// The description a plug-in passes to PrintHeadProtectFnV, from a bitmap;
// false when the bitmap cannot be described.
bool describeBitmap(platform::gdi::HBITMAP bitmap, YvBitmapDesc* desc);

}  // namespace imaging::dib

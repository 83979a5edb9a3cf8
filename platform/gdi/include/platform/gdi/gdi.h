// The device-context layer: GDI's raster behaviour on bitmaps of our own.
//
// Device contexts, bitmaps, pens, brushes, fonts and palettes are objects of
// this layer reached through opaque handles. Drawing follows GDI's pixel
// rules (a line leaves out its end point, a rectangle leaves out its right
// and bottom edges, arcs run counter-clockwise from the start radial point,
// every raster operation works bitwise on the stored pixel values), so that
// labels come out dot for dot as the label formats expect. Bitmaps hold 1,
// 4, 8, 24 or 32 bits per pixel in DIB row layout (rows padded to 4 bytes).
//
// "Compatible" follows GDI: a new memory device context holds a 1 x 1
// monochrome bitmap, so a bitmap compatible with it is monochrome; a bitmap
// compatible with the screen has the screen's 32 bits per pixel; a bitmap
// compatible with a context that holds a DIB section has that section's
// format.
//
// Text is CP932 bytes; it is decoded once per character and drawn with the
// fonts of font.h. One thread draws at a time per device context; the font
// engine behind all contexts is guarded.
#pragma once

#include "platform/export.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/font.h"
#include "platform/gdi/types.h"
#include "platform/memory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

struct DeviceContext;
struct Bitmap;
struct Pen;
struct Brush;
struct Font;
struct Palette;
using HDC = DeviceContext*;
using HBITMAP = Bitmap*;
using HPEN = Pen*;
using HBRUSH = Brush*;
using HFONT = Font*;
using HPALETTE = Palette*;

// ---- device contexts ----

// The screen: 32 bits per pixel, 96 dots per inch. It has no surface of its
// own (drawing on it does nothing); it is what "compatible with the screen"
// refers to. Never deleted.
WMS_EXPORT HDC getScreenDC();
// A memory device context compatible with dc (the screen when null),
// holding a 1 x 1 monochrome bitmap until one is selected.
WMS_EXPORT HDC createCompatibleDC(HDC dc);

// A raster printer's page: a device context whose technology is
// DT_RASPRINTER, with its own page bitmap (white at creation), its
// density and the unprintable margins that PHYSICALOFFSETX/Y report.
struct PrinterSpec {
    std::int32_t widthDots = 0;  // printable width and height
    std::int32_t heightDots = 0;
    double dotsPerMm = 8.0;
    std::int32_t offsetXDots = 0;
    std::int32_t offsetYDots = 0;
    unsigned bitsPerPixel = 1;
};
WMS_EXPORT HDC createPrinterDC(const PrinterSpec& spec);
// The page bitmap of a printer context (owned by it), else null.
WMS_EXPORT HBITMAP printerPage(HDC dc);

WMS_EXPORT bool deleteDC(HDC dc);
WMS_EXPORT int getDeviceCaps(HDC dc, int index);
// The density that the 0.1 mm mapping and the page size use; memory
// contexts start at the screen's 96 dpi.
WMS_EXPORT double dotsPerMm(HDC dc);
WMS_EXPORT void setDotsPerMm(HDC dc, double dotsPerMm);

// Saves the drawing state (objects, colours, modes, mapping, position);
// restoreDC(dc, -1) returns to the last saved one.
WMS_EXPORT int saveDC(HDC dc);
WMS_EXPORT bool restoreDC(HDC dc, int saved);

// ---- objects ----

// A device-dependent bitmap: planes x bitCount bits per pixel (1 gives
// black 0 / white 1); bits, when given, are rows top-down padded to 16-bit
// words, as getBitmapBits gives them.
WMS_EXPORT HBITMAP createBitmap(std::int32_t width, std::int32_t height, unsigned planes, unsigned bitCount,
                                const void* bits);
WMS_EXPORT HBITMAP createCompatibleBitmap(HDC dc, std::int32_t width, std::int32_t height);
// A DIB section: the pixel rows are reachable through *bits in the DIB's
// own layout (bottom-up for a positive height) for as long as it lives.
WMS_EXPORT HBITMAP createDIBSection(HDC dc, const BitmapInfo& info, unsigned usage, void** bits);
// A file mapping: the bytes of an open file, for DIB sections that keep
// their rows in a file rather than in process memory (large labels at high
// head densities). The mapping holds its own handle to the file, and a DIB
// section made over it holds its own view: closing the file or the mapping
// does not end the section, deleting the section does not end the mapping.
struct FileMapping;
using HFILEMAPPING = FileMapping*;
// Read and write over the first size bytes of the open file fd; a shorter
// file grows to size with zero bytes. Null when it cannot be mapped.
WMS_EXPORT HFILEMAPPING createFileMapping(int fd, std::size_t size);
WMS_EXPORT bool closeFileMapping(HFILEMAPPING mapping);
// A DIB section whose rows are the mapping's bytes from offset on (a
// multiple of 4); with a null mapping, one in memory as above. Null when
// the rows do not fit inside the mapping.
WMS_EXPORT HBITMAP createDIBSection(HDC dc, const BitmapInfo& info, unsigned usage, void** bits, HFILEMAPPING mapping,
                                    std::size_t offset);
// A bitmap compatible with dc, optionally initialised from DIB rows.
WMS_EXPORT HBITMAP createDIBitmap(HDC dc, const BitmapInfoHeader& header, bool init, const void* bits,
                                  const BitmapInfo& info, unsigned usage);

struct BitmapDesc {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t widthBytes = 0;  // DDB: rows padded to 16 bits; DIB section: to 32 bits
    unsigned planes = 1;
    unsigned bitsPixel = 0;
    void* bits = nullptr;  // DIB sections only
    bool dibSection = false;
};
WMS_EXPORT bool getBitmap(HBITMAP bitmap, BitmapDesc* desc);
// Bytes of one row of a device-dependent bitmap as getBitmapBits and
// createBitmap lay them out: bits rounded up to whole 16-bit words.
constexpr std::size_t bitmapRowBytes(std::int64_t width, unsigned bitCount)
{
    return std::size_t(((std::uint64_t(width < 0 ? -width : width) * bitCount + 15) / 16) * 2);
}
// Rows top-down, padded to 16-bit words; count bytes at most; bytes copied.
WMS_EXPORT long getBitmapBits(HBITMAP bitmap, long count, void* bits);
WMS_EXPORT long setBitmapBits(HBITMAP bitmap, long count, const void* bits);
// The colour table of a bitmap of 8 bits or fewer (a DDB's is black, white).
WMS_EXPORT std::vector<RgbQuad> bitmapColors(HBITMAP bitmap);

WMS_EXPORT HPEN createPen(int style, std::int32_t width, COLORREF color);
WMS_EXPORT HBRUSH createSolidBrush(COLORREF color);
// A pattern brush from a bitmap (copied; a monochrome bitmap paints in the
// target's text and background colours).
WMS_EXPORT HBRUSH createPatternBrush(HBITMAP bitmap);
// A pattern brush from a packed DIB (copied); usage DIB_RGB_COLORS.
WMS_EXPORT HBRUSH createDIBPatternBrushPt(const void* packedDib, std::size_t size, unsigned usage);
WMS_EXPORT HBRUSH createDIBPatternBrush(platform::HGLOBAL packedDib, unsigned usage);
WMS_EXPORT HFONT createFontIndirect(const LogFont& font);
WMS_EXPORT bool getLogFont(HFONT font, LogFont* out);

// Stock objects (never deleted; deleteObject on them does nothing).
WMS_EXPORT HPEN stockPen(int which);
WMS_EXPORT HBRUSH stockBrush(int which);
WMS_EXPORT HFONT stockFont(int which);

// Deleting an object that is selected into a context fails (false).
WMS_EXPORT bool deleteObject(HBITMAP object);
WMS_EXPORT bool deleteObject(HPEN object);
WMS_EXPORT bool deleteObject(HBRUSH object);
WMS_EXPORT bool deleteObject(HFONT object);
WMS_EXPORT bool deleteObject(HPALETTE object);

// Each returns the object it replaced, null on failure (for a bitmap: not
// a memory context, a bitmap already selected elsewhere, or a format the
// context cannot hold).
WMS_EXPORT HBITMAP selectObject(HDC dc, HBITMAP object);
WMS_EXPORT HPEN selectObject(HDC dc, HPEN object);
WMS_EXPORT HBRUSH selectObject(HDC dc, HBRUSH object);
WMS_EXPORT HFONT selectObject(HDC dc, HFONT object);
WMS_EXPORT HBITMAP currentBitmap(HDC dc);
WMS_EXPORT HPEN currentPen(HDC dc);
WMS_EXPORT HBRUSH currentBrush(HDC dc);
WMS_EXPORT HFONT currentFont(HDC dc);

// Logical palettes: what a colour table becomes while a DIB is drawn.
WMS_EXPORT HPALETTE createPalette(const std::vector<RgbQuad>& entries);
WMS_EXPORT std::vector<RgbQuad> paletteEntries(HPALETTE palette);
WMS_EXPORT unsigned nearestPaletteIndex(HPALETTE palette, COLORREF color);

// ---- state ----

WMS_EXPORT COLORREF setTextColor(HDC dc, COLORREF color);
WMS_EXPORT COLORREF getTextColor(HDC dc);
WMS_EXPORT COLORREF setBkColor(HDC dc, COLORREF color);
WMS_EXPORT COLORREF getBkColor(HDC dc);
WMS_EXPORT int setBkMode(HDC dc, int mode);
WMS_EXPORT int getBkMode(HDC dc);
WMS_EXPORT int setROP2(HDC dc, int rop2);
WMS_EXPORT int getROP2(HDC dc);
WMS_EXPORT int setStretchBltMode(HDC dc, int mode);
WMS_EXPORT int getStretchBltMode(HDC dc);
WMS_EXPORT int setPolyFillMode(HDC dc, int mode);
WMS_EXPORT unsigned setTextAlign(HDC dc, unsigned align);
WMS_EXPORT unsigned getTextAlign(HDC dc);
WMS_EXPORT bool setBrushOrgEx(HDC dc, std::int32_t x, std::int32_t y, Point* old);

// Mapping: device = (logical - window origin) x viewport extent / window
// extent + viewport origin. MM_TEXT fixes the extents at 1:1; MM_LOMETRIC
// at 0.1 mm per unit, y up, at the context's dotsPerMm.
WMS_EXPORT int setMapMode(HDC dc, int mode);
WMS_EXPORT int getMapMode(HDC dc);
WMS_EXPORT bool setWindowOrgEx(HDC dc, std::int32_t x, std::int32_t y, Point* old);
WMS_EXPORT bool setViewportOrgEx(HDC dc, std::int32_t x, std::int32_t y, Point* old);
WMS_EXPORT bool setWindowExtEx(HDC dc, std::int32_t x, std::int32_t y, Size* old);
WMS_EXPORT bool setViewportExtEx(HDC dc, std::int32_t x, std::int32_t y, Size* old);
WMS_EXPORT Point windowOrg(HDC dc);
WMS_EXPORT Point viewportOrg(HDC dc);
WMS_EXPORT bool lpToDp(HDC dc, Point* points, int count);
WMS_EXPORT bool dpToLp(HDC dc, Point* points, int count);

// A clip rectangle in logical units intersected with the current one;
// selectClipRect(dc, nullptr) removes clipping.
WMS_EXPORT bool intersectClipRect(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
WMS_EXPORT bool selectClipRect(HDC dc, const Rect* rect);

// ---- drawing (logical coordinates) ----

WMS_EXPORT bool moveToEx(HDC dc, std::int32_t x, std::int32_t y, Point* old);
WMS_EXPORT Point currentPosition(HDC dc);
WMS_EXPORT bool lineTo(HDC dc, std::int32_t x, std::int32_t y);
WMS_EXPORT bool polyline(HDC dc, const Point* points, int count);
WMS_EXPORT bool polygon(HDC dc, const Point* points, int count);
WMS_EXPORT bool rectangle(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
WMS_EXPORT bool roundRect(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                          std::int32_t ellipseWidth, std::int32_t ellipseHeight);
WMS_EXPORT bool ellipse(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// The curve runs counter-clockwise from where the ray from the centre
// through (xStart, yStart) meets the ellipse to where the ray through
// (xEnd, yEnd) does; equal rays give the whole ellipse.
WMS_EXPORT bool arc(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd);
WMS_EXPORT bool chord(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                      std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd);
WMS_EXPORT bool pie(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd);
// Fills left..right-1, top..bottom-1 with the brush (R2_COPYPEN).
WMS_EXPORT bool fillRect(HDC dc, const Rect& rect, HBRUSH brush);
WMS_EXPORT COLORREF setPixel(HDC dc, std::int32_t x, std::int32_t y, COLORREF color);
WMS_EXPORT COLORREF getPixel(HDC dc, std::int32_t x, std::int32_t y);

WMS_EXPORT bool patBlt(HDC dc, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::uint32_t rop);
WMS_EXPORT bool bitBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HDC src,
                       std::int32_t srcX, std::int32_t srcY, std::uint32_t rop);
// Negative widths or heights mirror; the context's stretch mode decides
// what happens to pixels that a shrink drops.
WMS_EXPORT bool stretchBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HDC src,
                           std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight,
                           std::uint32_t rop);
// DIB rows onto a context. srcY counts from the DIB's bottom row for a
// bottom-up DIB, as GDI does. Returns the rows drawn, 0 on failure.
WMS_EXPORT int stretchDIBits(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                             std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight,
                             const void* bits, const BitmapInfo& info, unsigned usage, std::uint32_t rop);
WMS_EXPORT int setDIBitsToDevice(HDC dest, std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height,
                                 std::int32_t srcX, std::int32_t srcY, unsigned startScan, unsigned scanLines,
                                 const void* bits, const BitmapInfo& info, unsigned usage);

// Bitmap rows as a DIB: fills info (header and colour table, from palette
// when one is given for 8 bits or fewer) and, when bits is not null, the
// rows startScan .. startScan + scanLines - 1 counted from the bottom for a
// bottom-up header. The format asked for is info's header (its bit count;
// 0 asks for the bitmap's own and fills the header only). Returns the rows
// copied.
WMS_EXPORT int getDIBits(HDC dc, HBITMAP bitmap, unsigned startScan, unsigned scanLines, void* bits, BitmapInfo* info,
                         unsigned usage, HPALETTE palette = nullptr);
WMS_EXPORT int setDIBits(HDC dc, HBITMAP bitmap, unsigned startScan, unsigned scanLines, const void* bits,
                         const BitmapInfo& info, unsigned usage);

// A packed DIB of the bitmap in a new zero-filled moveable global block
// (unlocked; the receiver frees it), null on failure. bitCount 0 keeps the
// bitmap's own depth; 1, 4, 8, 24 or 32 asks for rows of that depth.
WMS_EXPORT platform::HGLOBAL bitmapToPackedDib(HBITMAP bitmap, HPALETTE palette = nullptr, unsigned bitCount = 0);
// A bitmap compatible with dc (the screen when null) from a packed DIB.
WMS_EXPORT HBITMAP packedDibToBitmap(HDC dc, const void* packedDib, std::size_t size);

// ---- text (CP932 bytes) ----

WMS_EXPORT bool textOut(HDC dc, std::int32_t x, std::int32_t y, const char* text, int count);
WMS_EXPORT bool textOut(HDC dc, std::int32_t x, std::int32_t y, std::string_view text);
// Width along the line and the cell height, in logical units.
WMS_EXPORT bool getTextExtentPoint32(HDC dc, const char* text, int count, Size* size);
WMS_EXPORT Size textExtent(HDC dc, std::string_view text);
WMS_EXPORT bool getTextMetrics(HDC dc, TextMetric* metric);
// The face name of the selected font as asked for (CP932) and the family
// that draws it.
WMS_EXPORT std::string textFace(HDC dc);
WMS_EXPORT std::string textFamily(HDC dc);

}  // namespace platform::gdi

// Bitmaps of the drawing library: transforms of monochrome rasters and BMP
// files, turning DIB pixel rows by any angle at every bit depth, loading
// BMP, GIF and JPEG files into bitmaps, and drawing image objects.
//
// Monochrome rasters hold one bit per pixel, the leftmost pixel in the most
// significant bit, 0 black and 1 white. DIB pixel rows are bottom-up and
// padded to 4 bytes. Bitmaps and device contexts are platform::gdi's.
#pragma once

#include "core/drawing.h"
#include "platform/export.h"
#include "platform/gdi/gdi.h"

#include <cstddef>
#include <cstdint>

// The fixed part of an image object as stored in a label format.
struct ImageObjectRec {
    std::uint32_t flags;  // see the kImage* bits
    std::int16_t x;       // anchor corner, 0.1 mm in, dots out
    std::int16_t y;
    std::int16_t drawnWidth;  // written back: dots, signed by the rotation
    std::int16_t drawnHeight;
    std::int16_t frameWidth;  // 0.1 mm in, dots out; 0 is the bitmap's own size
    std::int16_t frameHeight;
    std::uint8_t halftone;  // 0 threshold, 1 2 x 2, 2 3 x 3, 3 4 x 4
    std::uint8_t reserved1[3];
    std::uint16_t rotation;  // quarter turns counter-clockwise, 0-3
    std::uint8_t reserved2[10];
};
static_assert(sizeof(ImageObjectRec) == 32);
static_assert(offsetof(ImageObjectRec, x) == 4 && offsetof(ImageObjectRec, drawnWidth) == 8);
static_assert(offsetof(ImageObjectRec, frameWidth) == 12 && offsetof(ImageObjectRec, halftone) == 16);
static_assert(offsetof(ImageObjectRec, rotation) == 20);

inline constexpr std::uint32_t kImageInvert = 0x01;
inline constexpr std::uint32_t kImageFitMask = 0x06;
inline constexpr std::uint32_t kImageFitNatural = 0x00;
inline constexpr std::uint32_t kImageFitStretch = 0x02;
inline constexpr std::uint32_t kImageFitProportional = 0x04;
inline constexpr std::uint32_t kImageFitTile = 0x06;
inline constexpr std::uint32_t kImageMirrorLeftRight = 0x08;
inline constexpr std::uint32_t kImageMirrorTopBottom = 0x10;
inline constexpr std::uint32_t kImageBlackAndWhite = 0x40;

// The progress hook of RotateFile: a percentage in, nonzero to go on.
typedef int (*RotateProgressFn)(int percent);

extern "C" {

// Mirrors a monochrome raster in place: rows exchanged (vertical nonzero)
// or pixels within each row. bytesPerRow is the caller's row length.
WMS_EXPORT void MirrorImageFnV(std::uint16_t width, std::uint16_t height, std::uint32_t vertical, std::uint8_t* pixels,
                               std::uint16_t bytesPerRow);
// Rotates a monochrome raster with rows padded to 16-bit words: direction 1
// a quarter turn counter-clockwise, 2 a half turn, 3 a quarter turn
// clockwise. The target holds ((height + 15) / 16) x 2 x width bytes for
// directions 1 and 3 and the source's size for 2.
WMS_EXPORT void RotateImageFnV(std::uint16_t width, std::uint16_t height, const std::uint8_t* source,
                               std::uint8_t* target, std::uint8_t direction);
// Writes a copy of an uncompressed BMP file scaled by factor (nearest
// neighbour); 0, or a message number.
WMS_EXPORT std::uint16_t StrentchBitmapFnUW(const char* sourcePath, const char* targetPath, double factor);
// A new 32-bit bitmap of the bitmap's size filled with the colour
// (0x00BBGGRR); null for a null bitmap. The bitmap given is not changed.
WMS_EXPORT platform::gdi::HBITMAP ReplaceColor(platform::gdi::HBITMAP bitmap, std::uint32_t color);

// Turns DIB pixel rows (1, 2, 4, 8, 16, 24 or 32 bits per pixel) by angle
// degrees, clockwise as displayed. On success *outPixels is a new buffer
// (the caller frees it with std::free) and the result 0; -1 otherwise. The
// palette gives the colours of 1 to 8 bits per pixel.
WMS_EXPORT std::int16_t RotateFile(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                                   std::uint8_t** outPixels, std::int32_t* outWidth, std::int32_t* outHeight,
                                   std::int32_t bitsPerPixel, platform::gdi::HPALETTE palette, double angle);
WMS_EXPORT int DefaultRotateProgress(int percent);

// 1 BMP, 2 JPEG, 3 GIF, 0 anything else, -1 when the file cannot be opened.
WMS_EXPORT std::int16_t GetImageFileTypeFnSW(const char* path);
// A BMP, GIF or JPEG file as a bitmap compatible with the screen, turned
// by rotation quarter turns counter-clockwise; null with the last error
// code set.
WMS_EXPORT platform::gdi::HBITMAP LoadImageFileFnHB(const char* path, std::uint16_t rotation);
// A BMP file as a monochrome bitmap: threshold or halftone, turned and
// mirrored by the image flags; null with the last error code set.
WMS_EXPORT platform::gdi::HBITMAP LoadImageFnHB(const char* path, std::uint8_t rotation, std::uint32_t flags,
                                                std::uint8_t halftone);
// Draws an image object. source is a file path, or 0xFF followed by a
// bitmap handle (drawn as it is and deleted). 0, or -1 with the last error
// code set.
WMS_EXPORT std::int16_t DrawImageFnSW(platform::gdi::HDC target, ImageObjectRec* rec, const char* source,
                                      std::int32_t grey);
}

namespace draw::bitmap {

// Message numbers the loaders leave as the last error code.
inline constexpr std::uint16_t kErrorMemory = 40003;
inline constexpr std::uint16_t kErrorOpen = 40004;
inline constexpr std::uint16_t kErrorFormat = 40005;
inline constexpr std::uint16_t kErrorCompression = 40006;
inline constexpr std::uint16_t kErrorRead = 40015;
inline constexpr std::uint16_t kErrorWrite = 40016;
inline constexpr std::uint16_t kErrorTarget = 40047;
inline constexpr std::uint16_t kErrorJpeg = 40175;
inline constexpr std::uint16_t kErrorGif = 40176;

// RotateFile with a progress hook of the caller's (tests stop it with one).
std::int16_t rotatePixels(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, std::uint8_t** outPixels,
                          std::int32_t* outWidth, std::int32_t* outHeight, std::int32_t bitsPerPixel,
                          platform::gdi::HPALETTE palette, double angle, RotateProgressFn progress);

// What the image drawer needs of the drawing library's frame: its settings
// (head density, display zoom, repeat parameters, last error code) and the
// 0.1 mm conversion.
using RepeatParams = yvdrw::RepPara;
using FrameState = yvdrw::Settings;
FrameState& frame();
void setLastError(std::uint16_t code);
// 0.1 mm to dots at the head density, halves away from zero.
std::int16_t tenthMmToDot(std::int16_t value);

// One object bitmap onto the target with the repeat parameters, combined
// by AND (the frame's BltUserFnBL). kind 1 copies from source one to one, 2 stretches from source, 3
// stretches from DIB rows (srcY counted from the DIB's bottom row).
struct BlitSource {
    platform::gdi::HDC dc = nullptr;
    const void* bits = nullptr;
    const platform::gdi::BitmapInfo* info = nullptr;
};
int bltUser(platform::gdi::HDC target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            const BlitSource& source, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
            std::int32_t srcHeight, int kind, const RepeatParams& repeat);

}  // namespace draw::bitmap

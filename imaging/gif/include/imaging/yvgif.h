// The GIF reader of the label suite (GIF87a and GIF89a). The drawing library
// loads GIF images as packed DIBs through it, the designer asks it for their
// size. Every call reads the file, hands back its result and keeps nothing.
#pragma once

#include "platform/export.h"
#include "platform/gdi/gdi.h"
#include "platform/memory.h"

#include <cstdint>

extern "C" {
// The image as a bitmap compatible with the screen (the caller deletes it
// with platform::gdi::deleteObject); null on every failure of the GIF
// reading or when no bitmap can be made.
WMS_EXPORT platform::gdi::HBITMAP LoadGifImageFnHB(const char* path);

// The image as a 24-bit packed DIB of the logical screen's size (a movable
// block, unlocked, the caller frees it); null when the file cannot be read,
// is no GIF, an image reaches past the logical screen or its image data
// cannot be decoded.
WMS_EXPORT platform::HGLOBAL LoadGifImageMemFnHB(const char* path);

// Writes the logical screen's width and height and returns 0; -1 with the
// outputs untouched when the file cannot be read or is no GIF. Reads the
// header and the logical screen descriptor only.
WMS_EXPORT std::int16_t GetGifImageSizeFnSW(const char* path, std::int16_t* width, std::int16_t* height);

// Writes the image as a 32-bit BMP file at bmpPath (created or replaced).
// 0 when written; -1 when the GIF cannot be read or the file not written,
// and then no file is left at bmpPath.
WMS_EXPORT int ConvertGIF2BMP(const char* gifPath, const char* bmpPath);
}

// The JPEG reader of the label suite, over libjpeg-turbo. The drawing
// library loads JPEG images as packed DIBs through it, the designer asks it
// for their size. Each call keeps nothing once it returns.
#pragma once

#include "platform/export.h"
#include "platform/gdi/gdi.h"
#include "platform/memory.h"

#include <cstdint>

extern "C" {
// The image as a bitmap compatible with the screen (the caller deletes it
// with platform::gdi::deleteObject); null on every failure of the JPEG
// reading or when no bitmap can be made.
WMS_EXPORT platform::gdi::HBITMAP LoadJpgImageFnHB(const char* path);

// The image as a 24-bit packed DIB (a movable block, unlocked, the caller
// frees it); null when the file cannot be read, is no JPEG, is damaged or
// too large. Grey and CMYK images come out as blue-green-red too.
WMS_EXPORT platform::HGLOBAL ReadJPEGFile(const char* path);

// Writes the image's width and height and returns 0; -1 with the outputs
// untouched when the header cannot be read.
WMS_EXPORT std::int16_t GetJpgImageSizeFnSW(const char* path, std::int16_t* width, std::int16_t* height);

// Kept for callers that bind it; does nothing.
WMS_EXPORT void ConvertJpg2BMP();
}
